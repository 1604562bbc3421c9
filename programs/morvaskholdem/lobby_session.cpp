// The lobby's side of the connection and the login: connect and disconnect,
// the version check, the login dialog and reply, refusals, the automatic
// re-login, the keep-alive, the account notices and the orderly exit.
#include "lobby_window.h"

#include "app/settings.h"
#include "app/settings_password.h"
#include "common/debug.h"
#include "controls/image_button.h"
#include "controls/list_ctrl.h"
#include "controls/msg_box.h"
#include "controls/progress_dialog.h"
#include "lobby/jackpot_panel.h"
#include "lobby/record_dispatch.h"
#include "login_dialog.h"
#include "net/connect_thread.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "net/timer_thread.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>

namespace {

const wxString kRegistry = "registry";

}  // namespace

// --- connection ---------------------------------------------------------------------

void CDlgLobby::OnConnected()
{
  m_connected = true;
  m_progress_pending = false;
  // The ticks that fell due while the link was down are not run on the new
  // link (they would read the old link's silence and drop it at once).
  m_keep_alive.start_link(get_tick_count64());
  if (m_progress) {
    m_progress->Destroy();
    m_progress = nullptr;
  }
  // Every list is emptied and asked again: what the server lists now fills
  // them, so a table that closed while the link was down is gone. The
  // player panel forgets its table.
  empty_lists();
  for (const tableEventIn& request : m_list_requests.connect_start()) send(request, {});
  debug_print("lobby: CONNECTED\n");
  debug_print("ok connection: logged_in=%d\n", int(is_logged_in()));
  if (m_session.on_connected()) {
    // The player was logged in: the stored credentials went out again; the
    // menus stay logged-out until the reply.
    m_relogin_pending = true;
    update_menus();
  } else {
    rejoin_tables();
  }
  m_keep_alive.start_schedule(get_tick_count64(), uint64_t(keep_alive_period_ms()));
  schedule_keep_alive();
}

void CDlgLobby::empty_lists()
{
  int rows = 0;
  for (CMyListCtrl* list : m_table_lists) {
    if (!list) continue;
    rows += list->get_item_count();
    list->delete_all_items(true);
  }
  m_list_pending.fill(false);
  // No row counts towards a column's decimals any more.
  m_list_cents.fill(list_cents_t{});
  m_table_map.for_each([](lobby_table_t& r, auto*, void*) {
    r.cents = 0;
    return true;
  });
  debug_print("lobby: lists emptied (%d rows)\n", rows);
  show_table_players(0);
  // No row is selected any more.
  if (m_buttons[0]) m_buttons[0]->Show(false);
  if (m_buttons[1]) m_buttons[1]->Show(false);
}

void CDlgLobby::OnDisconnected()
{
  debug_print("lobby: DISCONNECTED\n");
  m_connected = false;
  m_keep_alive.end_link();
  m_cashier->on_disconnected();
  m_pictures->on_disconnected();
  // Dialogs waiting for an answer are usable again: none will come.
  notify_waiters_disconnected();
  // The link is always down at start: the lobby's first frame goes to the
  // screen before the progress dialog is made, and when the link is up by
  // then, no dialog is needed at all.
  if (m_first_frame_shown) show_progress();
  else m_progress_pending = true;
  m_table_map.for_each([](lobby_table_t& t, table_map_t::node_t*, void*) {
    t.clear();
    return true;
  });
  m_jackpot.card_mask = 0;
  update_jackpot_panel(m_jackpot, true);
}

void CDlgLobby::show_progress()
{
  if (m_progress || m_closing || !backdrop_ready()) return;
  // It comes when the link drops: the room's, not the player's.
  m_progress = new CDlgProgress(this, cause_t::room);
  m_progress->Show();
}

// --- version and login ------------------------------------------------------------------

// Record 18 (MSG_VERSION): words 1-2 the server's protocol version (major,
// minor), word 4 the server time in seconds.
void CDlgLobby::OnSrv_Version(const tableEventOut& h, const char*, uint32_t)
{
  bool show_login = false;
  if (!m_session.on_version(h.w[1], h.w[2], show_login)) {
    debug_print("lobby: version mismatch %d.%d\n", h.w[1], h.w[2]);
    // The room's notice runs no loop of its own: the client ends once it is
    // answered.
    room_notice_box(this, version_mismatch_text(h.w[1], h.w[2]), _("Error"), MB_ICON_ERR, [this] { do_exit(); });
    return;
  }
  m_clock.set_base(h.w[4], get_tick_count64());
  update_clock();
  schedule_clock_tick();
  if (show_login) main_frame_post(wxPokerEvent(POKER_EVT_SHOW_LOGIN));
}

void CDlgLobby::OnShowLogin(const wxPokerEvent& event)
{
  // The client is quitting: a dialog opened now would still run when the
  // lobby goes.
  if (m_closing) return;
  uint64_t table_id = 0;
  if (event.get_blob_size() == int(sizeof table_id)) std::memcpy(&table_id, event.get_blob(), sizeof table_id);
  if (!find_table_window(table_id)) table_id = 0;
  CMyBase* owner = owner_for(table_id);
  if (is_logged_in()) {
    my_message_box(owner, wxString::Format(_("You are already logged in as '%s'"), get_login_name()), _("Error"),
                   MB_ICON_ERR, cause_t::player);
    return;
  }
  if (CDlgLogin::get_instance_count() > 0) {
    my_message_box(owner, _("Login in progress..."), _("Error"), MB_ICON_ERR, cause_t::player);
    return;
  }
  m_session.on_dialog_shown();
  login_form_t form;
  form.name = settings_get("last_loginname", kRegistry);
  form.password = unprotect_password(settings_get("last_password", kRegistry));
  int result = 0;
  {
    CDlgLogin dialog(owner, cause_t::player, form);
    debug_print("lobby: login dialog\n");
    result = show_modal(&dialog, owner);
    form = dialog.get_form();
  }
  switch (result) {
  case wxID_OK:
    settings_set("last_loginname", form.name, kRegistry);
    settings_set("last_password", protect_password(form.remember ? form.password : wxString()), kRegistry);
    m_session.on_dialog_ok(form.name, form.password, table_id);
    break;
  case ID_LOGIN_REGISTER:
  case ID_LOGIN_ACTIVATE:
  case ID_LOGIN_FORGOT: {
    m_session.on_dialog_closed();
    const int command = result == ID_LOGIN_REGISTER ? 510 : result == ID_LOGIN_ACTIVATE ? 511 : 514;
    wxCommandEvent menu(wxEVT_MENU, command);
    wxQueueEvent(GetEventHandler(), menu.Clone());
    break;
  }
  default: m_session.on_dialog_closed(); break;
  }
  // Wipe the dialog's copy of the password.
  for (size_t i = 0; i < form.password.length(); ++i) form.password[i] = ' ';
}

void CDlgLobby::request_login()
{
  m_session.request_login();
  main_frame_post(wxPokerEvent(POKER_EVT_SHOW_LOGIN));
}

// Record 1019 (MSG_LOGIN_OK): words 1-2 the session id, 3 the account flags,
// 5 the user id; payload: 11 NUL-terminated account texts.
void CDlgLobby::OnSrv_LoginOk(const tableEventOut& h, const char* p, uint32_t n)
{
  const login_reply_t reply = parse_login_ok(h, p, n);
  m_account.apply(reply);
  const bool relogin = m_session.on_login_ok(reply.texts[8]);
  m_account.account_texts[0] = m_session.login_name();
  if (relogin) rejoin_tables();
  login_ok();
  send(enrolled_tourneys_request(2), {});
}

void CDlgLobby::login_ok()
{
  m_notify_logged_in = true;
  m_relogin_pending = false;
  update_menus();
  debug_print("login_ok()\n");
  update_title();
  update_money_panel();
  send(login_ack_record(), {});
  if (forget_password_for(m_account.account_flags)) settings_set("last_password", wxString(), kRegistry);
  // Once the login record's handling is over.
  if (m_account.needs_birth_date()) CallAfter([this] { ask_birth_date(); });
}

// Record 20047 (MSG_LOGIN_FAILED): word 1 the reason.
void CDlgLobby::OnSrv_LoginFailed(const tableEventOut& h, const char*, uint32_t)
{
  const login_refusal_t r = m_session.on_login_failed(h.w[1]);
  if (!r.logged_out) return;  // retried (at once or after a pause)
  if (!r.repeated) {
    m_relogin_pending = false;
    update_menus();
    update_title();
    update_money_panel();
  }
  if (r.clear_saved_password) settings_set("last_password", wxString(), kRegistry);
  // The refusal answers the player's own login.
  if (r.show_box) error_box(r.message, cause_t::player, r.owner_table_id);
  if (r.reopen_login) {
    wxPokerEvent again(POKER_EVT_SHOW_LOGIN);
    if (r.owner_table_id) {
      again.resize_blob(int(sizeof r.owner_table_id));
      std::memcpy(again.get_blob(), &r.owner_table_id, sizeof r.owner_table_id);
    }
    main_frame_post(again);
  }
  if (r.rejoin_tables) rejoin_tables();
}

// Record 1122 (MSG_ENROLLED_TOURNEYS): word 1 the mode; payload: 64-bit ids.
void CDlgLobby::OnSrv_EnrolledTourneys(const tableEventOut& h, const char* p, uint32_t n)
{
  const std::vector<int64_t> ids = parse_enrolled_ids(p, n);
  if (h.w[1] == 1) {
    m_leave_wait.stop();
    if (m_leave_wait_over) {
      debug_print("lobby: late answer about the tourneys dropped\n");
      return;
    }
    const wxString text = enrolled_tourneys_text(ids);
    if (text.empty() || my_message_box(this, text, _("Confirm leave"), MB_YES_RESULTS | MB_ICON_ASK, cause_t::player) == wxID_YES)
      do_exit();
  } else if (h.w[1] == 2) {
    for (const enrolled_action_t& a : enrolled_tourneys_actions(ids)) {
      if (a.to_my_table) send(to_my_table_record(a.id), {});
      else open_table_for(a.id, cause_t::room);
    }
  }
}

// Record 20053 (MSG_ACCOUNT_DATA_ERROR): no words read.
void CDlgLobby::OnSrv_AccountDataError(const tableEventOut&, const char*, uint32_t)
{
  error_box(_("Error while retrieving account data from server."), cause_t::room);
}

// Record 20061 (MSG_IP_BLOCKED): no words read. The connection stays paused.
void CDlgLobby::OnSrv_IPBlocked(const tableEventOut&, const char*, uint32_t)
{
  connect_pause();
  error_box(_("The IP address you're connecting from has been blocked!\nPlease contact support."), cause_t::room);
}

// Record 1134 (MSG_DUPLICATE_ACCOUNT): word 1 = 1 blocks the account.
void CDlgLobby::OnSrv_DuplicateAccount(const tableEventOut& h, const char*, uint32_t)
{
  if (h.w[1] != 1) return;
  m_session.on_duplicate_account();
  CMyBase* owner = notice_owner_for(0);
  debug_print("lobby: notice %d over the %s\n", h.msg(), owner_name(owner));
  my_message_box(owner,
                 _("/center/Your account has been blocked because\nsomebody has already deposited with the same "
                   "account.\nPlease contact our support!"),
                 _("Error"), MB_ICON_ERR, cause_t::room);
}

// Record 1135 (MSG_ACCOUNT_FLAGS): word 1 the new account flags.
void CDlgLobby::OnSrv_AccountFlags(const tableEventOut& h, const char*, uint32_t)
{
  const uint32_t flags = uint32_t(h.w[1]);
  if (account_flags_disconnect(flags)) connect_shutdown();
  m_account.account_flags = flags;
}

// Record 1141 (MSG_PING): words 1-2 are sent back.
void CDlgLobby::OnSrv_Ping(const tableEventOut& h, const char*, uint32_t)
{
  send(ping_echo(h), {});
  debug_print("ytping...\n");
}

// --- timers -------------------------------------------------------------------------------

void CDlgLobby::OnKeepAliveTimer(wxTimerEvent&)
{
  run_keep_alive_ticks();
  schedule_keep_alive();
}

void CDlgLobby::run_keep_alive_ticks()
{
  // A keep-alive sent here resets the countdown through connect_send, which
  // comes back here: that call only resets.
  if (m_in_keep_alive) return;
  m_in_keep_alive = true;
  m_keep_alive.run_due(get_tick_count64(), connect_is_connected(), [this](const CKeepAlive::tick_t& t) {
    m_session.tick();
    if (t.send_keep_alive) {
      debug_print("lobby: keep-alive sent (silence %d, idle %d)\n", t.silence, m_keep_alive.idle());
      send(keep_alive_record(), {});
    }
    if (t.drop) {
      debug_print("lobby: the server is silent; dropping the link\n");
      connect_shutdown();
    }
  });
  m_in_keep_alive = false;
}

void CDlgLobby::schedule_keep_alive()
{
  if (!m_keep_alive.scheduled()) return;
  // An idle link wakes the lobby once in twelve ticks, not every tick;
  // without a link nothing is counted and nothing wakes it.
  const bool retry_waits = m_session.get_state() == CLoginSession::state_t::retry_waiting;
  if ((!connect_is_connected() || !m_keep_alive.counting()) && !retry_waits) {
    m_keepalive_timer.Stop();
    return;
  }
  const uint64_t now = get_tick_count64();
  const uint64_t wait = std::clamp<uint64_t>(
      m_keep_alive.wait_ms(now, retry_waits ? 1 : m_keep_alive.ticks_to_decision()), 1, 60'000);
  // Every record puts the decision later: a timer already set for sooner
  // stays (it runs the ticks then due and is set again for the rest), so a
  // fast table does not set it anew for each of its records.
  if (m_keepalive_timer.IsRunning() && now + wait >= m_keepalive_due) return;
  m_keepalive_due = now + wait;
  m_keepalive_timer.StartOnce(int(wait));
}

void CDlgLobby::on_clock_timer()
{
  // The clock and the countdown go onto the screen on this wake.
  begin_changes();
  update_clock();
  tick_jackpot_time();
  end_changes();
  schedule_clock_tick();
}

void CDlgLobby::schedule_clock_tick()
{
  // The timer fires only when the clock's minute or the jackpot's second
  // turns; an idle lobby wakes once a minute for its clock.
  const uint64_t wait = lobby_clock_wait_ms(m_clock, m_jackpot_shown, m_jackpot_since, get_tick_count64());
  if (wait == 0) {
    m_clock_timer.stop();
    return;
  }
  m_clock_timer.start_once(int(std::min<uint64_t>(wait, 60'000)));
}

// --- exit ---------------------------------------------------------------------------------

void CDlgLobby::OnClose(wxCloseEvent& event)
{
  if (m_closing) {
    if (!event.CanVeto()) OnDieNow();
    else event.Veto();
    return;
  }
  if (event.CanVeto()) event.Veto();
  switch (close_request(m_close_tries, m_connected, is_logged_in())) {
  case close_action_t::ask_server:
    send(enrolled_tourneys_request(1), {});
    m_leave_wait.start_once(kLeaveAnswerWaitMs);
    debug_print("lobby: asked the room about the player's tourneys\n");
    break;
  case close_action_t::do_exit: do_exit(); break;
  case close_action_t::nothing: break;
  }
}

void CDlgLobby::on_leave_answer_late()
{
  if (m_closing) return;
  m_leave_wait_over = true;
  debug_print("lobby: the room did not answer about the tourneys: leaving\n");
  do_exit();
}

void CDlgLobby::request_close()
{
  if (modal_count() > 0) {
    set_notify_at_zero(true);
    return;
  }
  set_notify_at_zero(false);
  wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
  close.SetEventObject(this);
  close.SetCanVeto(true);
  wxQueueEvent(GetEventHandler(), close.Clone());
}

void CDlgLobby::quit()
{
  if (m_closing) return;
  m_closing = true;
  debug_print("lobby: quit\n");
  connect_stop_posting();
  cancel_all_modals();
  save_filters();
}

void CDlgLobby::do_exit()
{
  if (m_closing) return;
  bool seated = false;
  for (const auto* node = table_windows().first(); node; node = node->next)
    if (auto* window = dynamic_cast<CTableTmpl*>(node->data)) seated = seated || window->get_my_seat() >= 0;
  if (seated &&
      my_message_box(this,
                     _("You are currently seated at one or more tables.\nIf you exit now, you forfeit your interest in "
                       "the hands you might be in.\nAre you sure you want to do this?"),
                     _("Warning"), MB_YES_RESULTS | MB_ICON_WARN, cause_t::player) != wxID_YES) {
    // The player's next Exit asks again at once.
    close_declined_while_seated(m_close_tries);
    return;
  }
  quit();
}

void CDlgLobby::OnDieNow()
{
  if (modal_stack_count() != 0) {
    debug_print("lobby: DIE_NOW with %d dialogs running: cancelled, it comes again\n", modal_stack_count());
    die_now_with_dialogs_running();
    return;
  }
  m_closing = true;
  // Every table and tournament window closes at once; each leaves the
  // registry as it goes.
  while (const CList<CRoutedWindow*>::node_t* node = table_windows().first()) {
    auto* window = dynamic_cast<CTableTmpl*>(node->data);
    if (!window) {
      unregister_table_window(node->data);
      continue;
    }
    wxPokerEvent close(POKER_EVT_CLOSE);
    window->GetEventHandler()->ProcessEvent(close);
    unregister_table_window(window);
  }
  m_cashier->close();
  m_session.wipe_credentials();
  if (m_progress) {
    m_progress->Destroy();
    m_progress = nullptr;
  }
  m_list_timer.Stop();
  main_frame_close();  // no thread posts to us from here on
  debug_print("lobby: closing\n");
  Destroy();
}
