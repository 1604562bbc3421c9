#include "controls/combo_popup.h"

#include "common/ini_cache.h"
#include "controls/combo_model.h"
#include "scene/fonts.h"
#include "ui/my_base.h"

#include <wx/dc.h>

#include <algorithm>
#include <utility>

combo_colours_t load_combo_colours()
{
  combo_colours_t c;
  c.text = ini_get_colour("combo", "col_text", "skin.ini", c.text);
  c.back = ini_get_colour("combo", "col_back", "skin.ini", c.back);
  c.sel = ini_get_colour("combo", "col_sel", "skin.ini", c.sel);
  return c;
}

// --- the list -------------------------------------------------------------------

CMyVListBox::CMyVListBox() : m_colours(load_combo_colours()) {}

bool CMyVListBox::Create(CMyComboBoxPopup* popup, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxString& name)
{
  m_popup = popup;
  if (!wxVListBox::Create(popup, id, pos, size, style, name)) return false;
  m_font = get_font(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
  SetBackgroundColour(m_colours.back);
  Bind(wxEVT_MOTION, &CMyVListBox::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &CMyVListBox::OnLeftUp, this);
  Bind(wxEVT_CHAR, &CMyVListBox::OnChar, this);
  Bind(wxEVT_KILL_FOCUS, &CMyVListBox::OnKillFocus, this);
  return true;
}

void CMyVListBox::init(int selection)
{
  if (selection >= 0 && size_t(selection) < GetItemCount()) SetSelection(selection);
  else if (GetItemCount() > 0) SetSelection(0);
  SetBackgroundColour(m_colours.back);
  m_armed = true;
}

void CMyVListBox::append(const wxString& text)
{
  m_texts.push_back(text);
  SetItemCount(m_texts.size());
}

int CMyVListBox::row_at(const wxPoint& p) const
{
  if (p.x < 0 || p.x >= GetClientSize().x) return -1;
  const int row = VirtualHitTest(p.y);
  return row == wxNOT_FOUND ? -1 : row;
}

void CMyVListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
  if (n >= m_texts.size()) return;
  dc.SetFont(m_font);
  dc.SetTextForeground(m_colours.text);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(m_texts[n], rect.x + 2, rect.y);
}

void CMyVListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
  // The toolkit would paint the highlight in the system colour.
  const wxColour& c = IsSelected(n) ? m_colours.sel : m_colours.back;
  dc.SetBrush(wxBrush(c));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect);
}

wxCoord CMyVListBox::OnMeasureItem(size_t) const { return kComboRowHeight; }

void CMyVListBox::OnMouseMove(wxMouseEvent& event)
{
  const int row = row_at(event.GetPosition());
  if (row >= 0 && row != GetSelection()) SetSelection(row);
  event.Skip();
}

void CMyVListBox::OnLeftUp(wxMouseEvent& event)
{
  if (m_popup) m_popup->close(row_at(event.GetPosition()) >= 0);
}

void CMyVListBox::OnChar(wxKeyEvent& event)
{
  if (!m_popup) return;
  if (event.GetKeyCode() == WXK_ESCAPE) m_popup->close(false);
  else m_popup->forward_key(event);
}

void CMyVListBox::OnKillFocus(wxFocusEvent& event)
{
  if (m_armed && m_popup) m_popup->focus_lost();
  event.Skip();
}

// --- the pop-up -----------------------------------------------------------------

CMyComboBoxPopup::CMyComboBoxPopup(CMyBase* owner, const wxRect& rect, int selection, CComboPopupHost* host,
                                   int rows)
    : m_rect(rect), m_result(selection), m_host(host)
{
  wxDialog::Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString(), rect.GetPosition(),
                   rect.GetSize(), wxBORDER_NONE, "dialog");
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_MOVE, &CMyComboBoxPopup::OnMove, this);
  m_list = new CMyVListBox;
  m_list->Create(this, wxID_ANY, wxPoint(0, 0), rect.GetSize(), wxBORDER_SIMPLE | wxLB_SINGLE, "wxVListBox");
  m_list->SetItemCount(size_t(std::max(rows, 0)));
  m_list->SetFocus();
  m_list->init(selection);
  m_outside = std::make_unique<CComboOutsideClick>(*this);
}

CMyComboBoxPopup::~CMyComboBoxPopup()
{
  m_outside.reset();
  m_list->disarm();
  if (CComboPopupHost* host = std::exchange(m_host, nullptr)) host->popup_gone(this);
}

bool CMyComboBoxPopup::Show(bool show)
{
  if (show) m_corrections = 0;
  const bool changed = wxDialog::Show(show);
  if (show) SetSize(m_rect);
  return changed;
}

// GTK gives a transient top-level its place only when it maps it (centred on
// its parent), after our own placement, and tells us by a move. The toolkit
// then knows where the window really is, so a move back takes. A window
// manager that insists on its own place is not fought for ever.
void CMyComboBoxPopup::OnMove(wxMoveEvent& event)
{
  event.Skip();
  if (m_closed || !IsShown() || m_corrections >= kMaxCorrections) return;
  if (GetPosition() == m_rect.GetPosition()) return;
  ++m_corrections;
  CallAfter([this] {
    if (!m_closed && IsShown() && GetPosition() != m_rect.GetPosition()) Move(m_rect.GetPosition());
  });
}

void CMyComboBoxPopup::set_selection(int index)
{
  if (index >= 0 && size_t(index) < m_list->GetItemCount()) m_list->SetSelection(index);
  else m_list->SetSelection(wxNOT_FOUND);
}

void CMyComboBoxPopup::close(bool pick)
{
  if (m_closed) return;
  m_closed = true;
  m_list->disarm();
  if (pick) m_result = m_list->GetSelection();  // wxNOT_FOUND is -1
  // Detached before the host hears of it: whatever the host does next
  // (focus back to the combo box, or deleting it) cannot reach us again.
  if (CComboPopupHost* host = std::exchange(m_host, nullptr)) host->on_popup_closed(m_result);
  Destroy();  // hidden now, deleted when idle
  Disable();
}

void CMyComboBoxPopup::focus_lost()
{
  if (m_closed) return;
  m_focus_lost = true;
  close(false);
}

void CMyComboBoxPopup::forward_key(wxKeyEvent& event)
{
  if (m_host && !m_closed) m_host->forward_key(event);
}

void CMyComboBoxPopup::detach()
{
  m_host = nullptr;
  m_closed = true;
  m_list->disarm();
  Destroy();
}

// --- presses outside ------------------------------------------------------------

CComboOutsideClick::CComboOutsideClick(CMyComboBoxPopup& popup) : m_popup(popup) { wxEvtHandler::AddFilter(this); }

CComboOutsideClick::~CComboOutsideClick() { wxEvtHandler::RemoveFilter(this); }

int CComboOutsideClick::FilterEvent(wxEvent& event)
{
  const wxEventType t = event.GetEventType();
  if (t != wxEVT_LEFT_DOWN && t != wxEVT_RIGHT_DOWN && t != wxEVT_MIDDLE_DOWN && t != wxEVT_LEFT_DCLICK &&
      t != wxEVT_RIGHT_DCLICK)
    return Event_Skip;
  auto* w = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!w || m_popup.is_closed()) return Event_Skip;
  for (wxWindow* p = w; p; p = p->GetParent())
    if (p == &m_popup) return Event_Skip;  // inside: the list's own press
  // Closed at once, so that what the press reaches next (a field taking
  // the focus) comes after the combo box took it back; the combo box's drop
  // button knows that its press closed the list. The filter stays (idle)
  // until the pop-up is deleted, never inside the filter walk.
  m_popup.focus_lost();
  return Event_Skip;
}
