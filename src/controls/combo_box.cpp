/*
 * Joins three windows into one control: the text field that this class is, a drop button that is
 * its sibling under the owner, and a pop-up list that exists only while open. show_popup hands the
 * list a copy of the item texts, and a close reports back through on_popup_closed, which drops
 * m_popup. Letters typed into the list come back through forward_key to OnChar, the same path as
 * typing into the text. Create has to run first, since the pop-up and the button's scale depend on
 * m_owner.
 */
#include "controls/combo_box.h"

#include "common/debug.h"
#include "controls/image_button.h"
#include "platform/monotonic_clock.h"
#include "scene/my_scene.h"
#include "ui/my_base.h"

#include <wx/display.h>

#include <utility>

namespace {
// How long after the list lost the focus a press on the drop button counts
// as the press that took it.
constexpr uint64_t kFocusCloseWindowMs = 300;
}  // namespace

CMyComboBox::CMyComboBox() : CMyTextCtrl(kComboButtonSize) {}

CMyComboBox::~CMyComboBox()
{
  m_typing_timer.Stop();
  if (CMyComboBoxPopup* p = std::exchange(m_popup, nullptr)) p->detach();
  // The button is a child of the owner, so it would outlive this control. The weak reference is
  // null already if the owner deleted the button first.
  if (m_button) m_button->Destroy();
}

bool CMyComboBox::Create(CMyBase* owner, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, int count, const wxString* texts, long style)
{
  m_owner = owner;
  m_choice = (style & wxCB_READONLY) != 0;
  const wxSize text_size = size.x < 0 || size.y < 0 ? size : wxSize(size.x - kComboButtonSize, size.y);
  if (!CMyTextCtrl::Create(owner, id, value, pos, text_size, m_choice ? wxTE_READONLY : 0, wxDefaultValidator,
                           "text"))
    return false;
  Bind(wxEVT_CHAR, &CMyComboBox::OnChar, this);  // before the text control's own
  Bind(wxEVT_BUTTON, &CMyComboBox::OnButton, this);
  Bind(wxEVT_TIMER, &CMyComboBox::OnTimer, this, kComboTypingTimerId);

  auto* b = new CImageButton;
  if (!IsShown()) b->wxWindow::Show(false);  // a box made hidden: its button too
  const wxPoint at = GetPosition();
  const wxSize sz = GetSize();
  if (b->Create(owner, wxID_ANY, wxPoint(at.x + sz.x, at.y + sz.y / 2 - kComboButtonSize / 2),
                wxSize(kComboButtonSize, kComboButtonSize), wxString())) {
    b->load_skin("combo", BUTTON_PUSH);
    b->set_event_target(this);
    b->Bind(wxEVT_LEFT_DOWN, &CMyComboBox::OnButtonPress, this);
    b->Bind(wxEVT_LEFT_DCLICK, &CMyComboBox::OnButtonPress, this);
    m_button = b;
  } else {
    delete b;
  }
  // The typing timer starts with the first letter typed (see OnChar).
  m_typing_timer.SetOwner(this, kComboTypingTimerId);
  for (int i = 0; texts && i < count; ++i) append(texts[i]);
  return true;
}

int CMyComboBox::append(const wxString& text, uint32_t data_low, uint32_t data_high)
{
  m_items.append(text, data_low, data_high);
  return 0;
}

void CMyComboBox::set_selection(int index)
{
  if (!m_items.valid(index)) return;
  set_value(m_items.text(index));
  m_selection = index;
  if (m_popup) m_popup->set_selection(index);
}

int CMyComboBox::button_side() const
{
  return m_owner ? m_owner->get_scene().scale(kComboButtonSize) : kComboButtonSize;
}

void CMyComboBox::place_button(int x, int y, int text_w, int h)
{
  if (!m_button) return;
  const int s = button_side();
  const bool shown = m_button->IsShown();
  m_button->Hide();
  m_button->SetSize(x + text_w, y + h / 2 - s / 2, s, s);
  m_button->load_skin("combo", BUTTON_PUSH);
  if (shown) m_button->Show();
}

void CMyComboBox::move(int x, int y)
{
  set_extra_width(button_side());
  CMyTextCtrl::move(x, y);
  place_button(x, y, GetSize().x, GetSize().y);
}

void CMyComboBox::set_size(int w, int h)
{
  const int s = button_side();
  set_extra_width(s);
  // `w` covers text and button. The floor of 1 keeps a width below the button's side from going
  // negative, as 10 - 18 would.
  CMyTextCtrl::set_size(std::max(w - s, 1), h);
  const wxPoint at = GetPosition();
  place_button(at.x, at.y, GetSize().x, GetSize().y);
}

bool CMyComboBox::Show(bool show)
{
  if (m_button) m_button->Show(show);
  return CMyTextCtrl::Show(show);
}

bool CMyComboBox::Enable(bool enable)
{
  if (m_button) m_button->Enable(enable);
  return CMyTextCtrl::Enable(enable);
}

void CMyComboBox::post_selected()
{
  wxWindow* parent = GetParent();
  if (!parent) return;
  auto* e = new wxCommandEvent(wxEVT_COMBOBOX, GetId());
  e->SetEventObject(this);
  e->SetString(get_value());
  // Queued, so the parent's handler runs after the current one has returned. wxQueueEvent takes
  // ownership of the event.
  wxQueueEvent(parent->GetEventHandler(), e);
}

// --- the pop-up -----------------------------------------------------------------

void CMyComboBox::show_popup()
{
  MV_DEBUG_ASSERT(!m_popup);
  if (m_popup || !m_owner || !m_owner->get_window()) return;
  const wxRect control(m_owner->get_window()->ClientToScreen(GetPosition()), GetSize());
  const int display = wxDisplay::GetFromPoint(control.GetPosition());
  const wxRect screen = display == wxNOT_FOUND ? wxRect() : wxDisplay(unsigned(display)).GetClientArea();
  const int button_w = m_button ? m_button->GetSize().x : kComboButtonSize;
  const wxRect r = combo_popup_rect(control, button_w, m_items.count(), screen);
  m_popup = new CMyComboBoxPopup(m_owner, r, m_selection, this, m_items.count());
  for (int i = 0; i < m_items.count(); ++i) m_popup->append(m_items.text(i));
  m_popup->Show();
  // Each append sets the row count anew, starting from 1, so a highlight the constructor put on
  // row 5 cannot last and is set again once the rows are there. With -1 this also clears the first
  // row, which the constructor highlights.
  m_popup->set_selection(m_selection);
}

// A close without a pick reports the selection from the opening: opened on 2, moved to 5 by
// typing, Escape brings back 2. m_popup is cleared first, so whatever the new text or focus sets
// off finds no open list. The pop-up destroys itself only after this call, so `closing` can still
// be read.
void CMyComboBox::on_popup_closed(int index)
{
  CMyComboBoxPopup* closing = std::exchange(m_popup, nullptr);
  if (!closing) return;  // a second close of the same pop-up
  if (closing->closed_by_focus_loss()) m_focus_closed_at = monotonic_ms();
  m_selection = index;
  if (index != -1) {
    set_value(m_items.text(index));
    post_selected();
  }
  SetFocus();
  CMyTextCtrl::set_selection(-1, -1);
}

void CMyComboBox::forward_key(wxKeyEvent& event)
{
  wxKeyEvent copy(event);
  copy.SetEventObject(this);
  copy.SetId(GetId());
  GetEventHandler()->ProcessEvent(copy);
}

void CMyComboBox::popup_gone(CMyComboBoxPopup* popup)
{
  if (m_popup == popup) m_popup = nullptr;
}

// --- input ----------------------------------------------------------------------

void CMyComboBox::OnChar(wxKeyEvent& event)
{
  const int code = event.GetKeyCode();
  const int uc = int(event.GetUnicodeKey());
  const bool printable = uc != WXK_NONE && uc >= 32 && uc != 127;
  // Deleting must not lead to completion: with "London" completed from "Lon", a Backspace that
  // removes the added "don" leaves "Lon", and completion would put "London" straight back.
  if (!printable && (code == WXK_DELETE || code == WXK_BACK || code == WXK_TAB)) {
    event.Skip();
    return;
  }
  // With completion on, this branch takes every remaining key, Enter included, so nothing below it
  // runs.
  if (m_autocomplete) {
    // The text control applies the key first; completion runs after it.
    m_last_text = get_value();
    CallAfter(&CMyComboBox::complete);
    event.Skip();
    return;
  }
  if (!printable) {
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
      const bool selected = m_selection != -1;
      if (selected) post_selected();
      if (m_popup) m_popup->close(selected);
      return;
    }
    event.Skip();
    return;
  }
  if (!m_choice) {
    event.Skip();
    return;
  }
  // Choice mode: the letters typed so far pick the first item beginning
  // with them; a letter that matches nothing is swallowed.
  const int found = m_items.find_prefix(m_type_ahead.add(wxUniChar(uc)));
  // A running timer is not restarted by further letters. After a first letter at 0 ms, the tick at
  // 2500 ms only marks the pause and the one at 5000 ms empties the buffer; a second letter at
  // 2400 ms changes neither time.
  if (!m_typing_timer.IsRunning()) m_typing_timer.Start(kComboTypingMs);
  if (found < 0) return;
  set_selection(found);
  if (!m_popup) post_selected();
}

void CMyComboBox::complete()
{
  const wxString text = get_value();
  const int i = completion_for(m_items, text, m_last_text);
  if (i < 0) return;
  set_value(m_items.text(i));
  // For "Lo" and the item "London" the selection starts at 2, so that the next letter typed
  // replaces the added part.
  CMyTextCtrl::set_selection(int(text.length()), -1);
}

// The pop-up's event filter can close the list before the button receives the press. m_popup is
// null by then, so the time since that close decides: 1 ms after it counts, 300 ms after it does
// not.
void CMyComboBox::OnButtonPress(wxMouseEvent& event)
{
  // With the list open, the press itself closes it (the list loses the
  // focus to the button); the click that follows must not reopen it.
  m_press_closes = m_popup != nullptr || monotonic_ms() - m_focus_closed_at < kFocusCloseWindowMs;
  event.Skip();
}

void CMyComboBox::OnButton(wxCommandEvent& event)
{
  if (!m_button || event.GetId() != m_button->GetId()) {
    event.Skip();
    return;
  }
  const bool press_closed = std::exchange(m_press_closes, false);
  if (m_popup) m_popup->close(false);
  else if (!press_closed) show_popup();
}

void CMyComboBox::typing_tick()
{
  if (!m_type_ahead.tick()) m_typing_timer.Stop();
}

void CMyComboBox::OnTimer(wxTimerEvent&) { typing_tick(); }
