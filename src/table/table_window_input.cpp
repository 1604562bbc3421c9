// The table window's keyboard and the question before a needless fold:
// characters typed anywhere in the window go to the chat edit (the program
// hands every typed character to the active window first, as
// POKER_EVT_KEY), the chat edit takes the focus when the window becomes
// active, and folding while checking is free asks first.
#include "table/table_window.h"

#include <wx/intl.h>

#include "controls/text_ctrl.h"
#include "net/events.h"
#include "table/table_offers.h"
#include "ui/keyboard_owner.h"

namespace {

// Tab and Enter move between and trigger controls; Ctrl shortcuts (copying
// a line of the chat list) belong to the focused control. Ctrl with Alt is
// how some keyboards type characters, which go to the chat like any other.
bool stays_with_focus(const wxKeyEvent& key)
{
  const int code = key.GetKeyCode();
  if (code == WXK_TAB || code == WXK_RETURN || code == WXK_NUMPAD_ENTER) return true;
  return key.ControlDown() && !key.AltDown();
}

}  // namespace

void CDlgTabl::OnKey(wxPokerEvent& event)
{
  auto* key = dynamic_cast<wxKeyEvent*>(reinterpret_cast<wxEvent*>(event.get_data()));
  wxWindow* focus = wxWindow::FindFocus();
  // A key already meant for the chat edit (the one moved there below) is
  // its own, wherever the focus went meanwhile: never moved twice.
  if (!key || !m_chat_edit || !m_chat_edit->IsShown() || m_leaving || stays_with_focus(*key) ||
      key->GetEventObject() == m_chat_edit || focus == m_chat_edit || (m_raise_edit && focus == m_raise_edit)) {
    event.Skip();
    return;
  }
  m_chat_edit->SetFocus();
  m_chat_edit->set_selection(int(m_chat_edit->get_value().length()), -1);
  // The character lands in the chat edit once the focus is there.
  auto* typed = static_cast<wxKeyEvent*>(key->Clone());
  typed->SetEventObject(m_chat_edit);
  typed->SetId(m_chat_edit->GetId());
  wxQueueEvent(m_chat_edit->GetEventHandler(), typed);
}

void CDlgTabl::OnActivate(wxActivateEvent& event)
{
  if (event.GetActive() && m_chat_edit && m_chat_edit->IsShown() && !m_leaving) {
    // An amount half typed into the raise edit when a box took the keyboard
    // goes on there when the keyboard comes back.
    wxWindow* last = last_focus_inside(this);
    if (m_raise_edit && last == m_raise_edit && m_raise_edit->IsShownOnScreen())
      m_raise_edit->SetFocus();
    else
      m_chat_edit->SetFocus();
  }
  event.Skip();
}

// A button takes the keyboard focus with a press. When it then goes (an
// action button hides once its action is sent), the window is left without
// a focused control, and the toolkit hands typed keys to no one: neither the
// program's key filter nor the chat would see them. The chat edit takes the
// focus instead, as it does when the window becomes active. A shown control
// with the focus keeps it: OnKey moves what is typed there into the chat.
void CDlgTabl::keep_typing_target()
{
  if (m_leaving || !m_chat_edit || !m_chat_edit->IsShown()) return;
  wxWindow* focus = wxWindow::FindFocus();
  if (focus && (focus->IsShownOnScreen() || wxGetTopLevelParent(focus) != this)) return;
  m_chat_edit->SetFocus();
}

bool CDlgTabl::confirm_fold()
{
  const action_buttons_t asked = m_model.buttons();
  const int answer = m_ask(_("Are you sure you want to fold? It's free to check."), _("Fold?"), kStyleYesNoAsk, 0,
                           cause_t::player);
  // The turn may have ended or changed while the box was open: the answer
  // was about the buttons the player saw.
  return answer == 5103 && !m_leaving && m_model.buttons().words == asked.words;
}
