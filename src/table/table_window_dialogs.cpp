// The table window's statistics window (button 211) and hand-history
// request (button 212).
#include "table/table_window.h"

#include "app/backend_address.h"
#include "common/debug.h"
#include "controls/image_button.h"
#include "platform/open_url.h"
#include "table/dlg_hh.h"
#include "table/dlg_stats.h"
#include "ui/modal_stack.h"

// Keeps at most one statistics window per table window through m_stats_dlg, refreshed when the
// model's figures are reset and forgotten when it closes, and builds the hand-history address from
// the login and the player's request.
void CDlgTabl::reset_stats()
{
  m_model.reset_stats();
  show_stats_text();
}

void CDlgTabl::stats_closed(CDlgStats* window)
{
  // Only the window on record clears the pointer, so a call from any other one leaves it in place.
  if (m_stats_dlg == window) m_stats_dlg = nullptr;
}

void CDlgTabl::show_stats_text()
{
  if (m_stats_dlg) m_stats_dlg->update_text();
}

void CDlgTabl::show_stats()
{
  if (m_stats_dlg) {
    m_stats_dlg->bring_to_front(cause_t::player);
    return;
  }
  m_stats_dlg = new CDlgStats(this, cause_t::player);
  m_stats_dlg->Show();
}

void CDlgTabl::enable_history_button()
{
  if (CImageButton* b = button(ID_TBL_HISTORY)) b->Enable(m_lobby.is_logged_in());
}

void CDlgTabl::request_hand_history()
{
  if (!m_lobby.is_logged_in()) return;
  CDlgHH dlg(this, cause_t::player);
  // Any answer but OK ends the request before an address is built.
  if (show_modal(&dlg, this) != wxID_OK) return;
  const wxString url = hand_history_url(backend_address(), m_lobby.user_id(), m_lobby.session_id(), dlg.request());
  // The address carries the session id: it never reaches the debug output.
  if (checked_url(url).empty()) {
    debug_print("table: the hand-history address was refused\n");
    return;
  }
  open_url(url);
}
