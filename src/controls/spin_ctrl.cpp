/*
 * Keeps an integer inside a range while showing it in a text field with two arrow buttons beside
 * it. The text is the store of the value: get_value parses it on every call and set_value writes
 * it back, so typed input needs no separate tracking. Create makes this control the event target
 * of both arrows; a click arrives in OnButton, goes through spin_step and set_value, and ends as
 * an event queued to the parent. Moves and resizes change the text part first and then realign the
 * arrows to it.
 */
#include "controls/spin_ctrl.h"

#include "controls/image_button.h"
#include "controls/text_validator.h"

#include <wx/spinctrl.h>

#include <climits>

int spin_parse(const wxString& text)
{
  size_t i = 0;
  const size_t n = text.length();
  // Reading past the end yields 0, which is no blank, sign or digit, so the loops below stop there
  // without a length check of their own.
  auto at = [&](size_t k) { return k < n ? text[k].GetValue() : wxUint32(0); };
  while (i < n && (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))) ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
  }
  long long v = 0;
  for (; at(i) >= '0' && at(i) <= '9'; ++i) {
    v = v * 10 + (at(i) - '0');
    // The cap is one above INT_MAX so that a minus sign can still give INT_MIN. A further digit
    // makes at most ten times the cap plus 9, which fits in 64 bits.
    if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;  // saturate, keep reading
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

bool spin_step(int value, int minimum, int maximum, bool up, int& next)
{
  if (up ? value >= maximum : value <= minimum) return false;
  // One step, then into the range: a typed value beyond the range still
  // shows and reports the same number.
  next = up ? value + 1 : value - 1;
  // With a range of 0 to 10 and a typed 50, down gives 49 and then 10, while up was already
  // refused above.
  if (next < minimum) next = minimum;
  if (next > maximum) next = maximum;
  return true;
}

CMySpinCtrl::CMySpinCtrl() : CMyTextCtrl(kSpinArrowWidth) {}

CMySpinCtrl::~CMySpinCtrl()
{
  // A weak reference turns null when the window has deleted the button first, so nothing is
  // destroyed twice.
  if (m_up) m_up->Destroy();
  if (m_down) m_down->Destroy();
}

bool CMySpinCtrl::Create(CMyBase* owner, wxWindowID id, const wxString& text, const wxPoint& pos,
                         const wxSize& size, long style, int minimum, int maximum, int initial)
{
  const wxSize whole = size.x < 0 || size.y < 0 ? wxSize(100, 20) : size;
  if (!CMyTextCtrl::Create(owner, id, text, pos, wxSize(whole.x - kSpinArrowWidth, whole.y), style,
                           wxDefaultValidator, "text"))
    return false;
  m_min = minimum;
  m_max = maximum;
  if (initial < minimum) initial = minimum;
  if (initial > maximum) initial = maximum;
  // The limits must be stored by now: set_value refuses anything outside m_min and m_max, which
  // both start at 0.
  set_value(initial);
  Bind(wxEVT_BUTTON, &CMySpinCtrl::OnButton, this);
  const char* styles[2] = {"spinup", "spindown"};
  wxWeakRef<CImageButton>* buttons[2] = {&m_up, &m_down};
  for (int i = 0; i < 2; ++i) {
    auto* b = new CImageButton;
    if (!b->Create(owner, wxID_ANY, wxDefaultPosition, wxSize(kSpinArrowWidth, kSpinArrowHeight), wxString())) {
      delete b;
      // The reference for this arrow stays null, and the later uses test for that, so the control
      // works on without it.
      continue;
    }
    *buttons[i] = b;
  }
  place_arrows();
  for (int i = 0; i < 2; ++i)
    if (CImageButton* b = buttons[i]->get()) {
      b->load_skin(styles[i], BUTTON_PUSH);
      b->set_event_target(this);
    }
  set_font_size(11);
  SetValidator(digits_validator(nullptr, -1));
  return true;
}

void CMySpinCtrl::place_arrows()
{
  const wxPoint p = GetPosition();
  const wxSize s = GetSize();
  const int x = p.x + s.x - 1;
  // Moved as whole controls, so that their frames follow.
  if (m_up) move_control(m_up.get(), x, p.y + s.y / 2 - kSpinArrowHeight, true);
  if (m_down) move_control(m_down.get(), x, p.y + s.y / 2, true);
}

void CMySpinCtrl::set_value(int value)
{
  if (value < m_min || value > m_max) return;
  CMyTextCtrl::set_value(wxString::Format("%d", value));
}

void CMySpinCtrl::set_range(int minimum, int maximum)
{
  if (minimum >= maximum) return;
  m_min = minimum;
  m_max = maximum;
  const int v = get_value();
  if (v < m_min) set_value(m_min);
  if (v > m_max) set_value(m_max);
}

bool CMySpinCtrl::Show(bool show)
{
  if (m_up) m_up->Show(show);
  if (m_down) m_down->Show(show);
  return CMyTextCtrl::Show(show);
}

bool CMySpinCtrl::Enable(bool enable)
{
  if (m_down) m_down->Enable(enable);
  if (m_up) m_up->Enable(enable);
  return CMyTextCtrl::Enable(enable);
}

void CMySpinCtrl::move(int x, int y)
{
  CMyTextCtrl::move(x, y);
  place_arrows();
}

void CMySpinCtrl::set_size(int w, int h)
{
  CMyTextCtrl::set_size(w - kSpinArrowWidth, h);
  place_arrows();
}

void CMySpinCtrl::OnButton(wxCommandEvent& event)
{
  const bool up = m_up && event.GetId() == m_up->GetId();
  const bool down = m_down && event.GetId() == m_down->GetId();
  if (!up && !down) {
    event.Skip();
    return;
  }
  int next = 0;
  if (!spin_step(get_value(), m_min, m_max, up, next)) return;
  set_value(next);
  if (wxWindow* parent = GetParent()) {
    auto* e = new wxSpinEvent(wxEVT_SPINCTRL, GetId());
    e->SetEventObject(this);
    e->SetPosition(next);
    // wxQueueEvent takes ownership of the event and delivers it later, after this handler has
    // returned.
    wxQueueEvent(parent->GetEventHandler(), e);
  }
}
