// The account menu entries (Change Profile, Forgot Password, Resend
// activation code, Upload Player Image), the birth date after the login, and
// the account dialogs' link to the lobby.
#include "lobby_account.h"

#include "account/dlg_change_profile.h"
#include "account/dlg_dob.h"
#include "account/dlg_forgot.h"
#include "account/dlg_resend.h"
#include "account/dlg_user_pict.h"
#include "account/forgot_resend.h"
#include "common/debug.h"
#include "controls/msg_box.h"
#include "lobby/session.h"
#include "lobby_window.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"

#include <wx/intl.h>

// --- CLobbyAccount ----------------------------------------------------------------

wxString CLobbyAccount::login_name() const { return m_lobby.get_login_name(); }

wxString CLobbyAccount::email() const { return m_lobby.account().get_email(); }

void CLobbyAccount::set_email(const wxString& address) { m_lobby.set_email(address); }

int32_t CLobbyAccount::server_time() const { return m_lobby.get_server_time(); }

// Returns false without touching the connection when the lobby is offline; otherwise the result is
// that of connect_send. The callers here turn false into the "Not connected" box, so a new caller
// must check it too.
bool CLobbyAccount::send(const tableEventIn& header, const std::vector<uint8_t>& payload)
{
  if (!m_lobby.is_connected()) return false;
  // An empty payload goes out as a null pointer with size 0, since data() of an empty vector need
  // not be null.
  return connect_send(&header, payload.empty() ? nullptr : payload.data(), int(payload.size()));
}

int CLobbyAccount::message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style)
{
  // The account dialogs' boxes answer the player's own requests.
  return my_message_box(owner ? owner : &m_lobby, text, caption, style, cause_t::player);
}

// --- the lobby's commands -------------------------------------------------------------

void CDlgLobby::set_email(const wxString& address)
{
  // Slot 8 is the same one CLobbyCashier::account() hands out as the e-mail, so it must be set
  // before the refresh. The refresh does nothing while no cashier window is open.
  m_account.account_texts[8] = address;
  m_cashier->refresh();
}

// Reached from the account menu with the lobby as owner, and from the cashier with the owner it
// passes on; null falls back to the lobby.
void CDlgLobby::change_profile(CMyBase* owner)
{
  CDlgChangeProfile dialog(owner ? owner : this, cause_t::player, *m_account_host);
  show_modal(&dialog, owner ? owner : this);
}

void CDlgLobby::OnMenuAccount(int id)
{
  switch (id) {
  case 513:
    change_profile(this);
    break;
  case 514: {
    CDlgForgot dialog(this, cause_t::player, *m_account_host);
    if (show_modal(&dialog, this) != wxID_OK) break;
    // The answer (1083) comes to OnSrv_ForgotPassword.
    if (!m_account_host->send(forgot_password_header(),
                              forgot_password_payload(dialog.get_name(), dialog.get_email())))
      error_box(_("Not connected. Nothing was sent."), cause_t::player);
    break;
  }
  case 515: {
    CDlgResend dialog(this, cause_t::player, *m_account_host);
    show_modal(&dialog, this);
    break;
  }
  case 512: {
    CDlgUserPict dialog(this, cause_t::player, *m_account_host);
    // OK alone is not enough: without a valid image nothing is uploaded.
    if (show_modal(&dialog, this) != wxID_OK || !dialog.result().IsOk()) break;
    upload_player_picture(dialog.result());
    break;
  }
  default: break;
  }
}

void CDlgLobby::ask_birth_date()
{
  // The modal dialog keeps handling events, so this can be called again while it is open; the flag
  // stops a second dialog from stacking on the first.
  if (!m_account.needs_birth_date() || m_asking_birth_date) return;
  m_asking_birth_date = true;
  debug_print("lobby: birth date dialog\n");
  // Asked on the reply to the player's own login.
  CDlgDOB dialog(this, cause_t::player, *m_account_host);
  const int code = show_modal(&dialog, this);
  // Cleared before the result is looked at, so a cancelled dialog does not block the question for
  // good.
  m_asking_birth_date = false;
  if (code != wxID_OK) return;
  tableEventIn h;
  h.w[0] = MSG_DATE_OF_BIRTH;
  // On failure the stored texts stay as they were, because they are written only after a
  // successful send.
  if (!m_account_host->send(h, date_of_birth_payload(dialog.birth_date, dialog.phone))) {
    error_box(_("Not connected. Nothing was sent."), cause_t::player);
    return;
  }
  // The account has both now: a re-login does not ask again.
  m_account.account_texts[10] = dialog.birth_date;
  m_account.account_texts[11] = dialog.phone;
}

void CDlgLobby::notify_waiters_disconnected()
{
  for (CDlgBase* dialog : waiting_dialogs()) {
    wxPokerEvent lost(POKER_EVT_DISCONNECTED);
    // ProcessEvent runs the handlers at once, before the next dialog gets its own fresh event.
    dialog->GetEventHandler()->ProcessEvent(lost);
  }
}
