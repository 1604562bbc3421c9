// The lobby's notices and balances: the player's money, free play chips,
// tournament seating, the room's broadcasts, jackpot notices, e-mail and
// password answers, bonuses and bounties. The texts and decisions come from
// lobby/notices.h; here they become boxes over the right window.
#include "lobby_window.h"

#include "common/debug.h"
#include "controls/msg_box.h"
#include "controls/notice_gate.h"
#include "lobby/user_list.h"
#include "net/msg_ids.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"

#include <wx/intl.h>

#include <cstring>

namespace {

int box_style(const notice_box_t& box) { return box.yes_no ? int(MB_YES_RESULTS | MB_ICON_ASK) : 0; }

}  // namespace

const char* CDlgLobby::owner_name(CMyBase* owner)
{
  if (owner == this) return "lobby";
  if (owner && owner == dynamic_cast<CMyBase*>(m_cashier->window())) return "cashier";
  return "table";
}

CMyBase* CDlgLobby::notice_owner_for(uint64_t table_id)
{
  auto* table = table_id ? dynamic_cast<CTableTmpl*>(find_table_window(table_id)) : nullptr;
  auto* cashier = dynamic_cast<CMyBase*>(m_cashier->window());
  switch (notice_owner(table != nullptr, cashier != nullptr)) {
  case notice_owner_t::table: return table;
  case notice_owner_t::cashier: return cashier;
  case notice_owner_t::lobby: break;
  }
  return this;
}

// Records 1025 (MSG_BALANCE) and 56 (MSG_BALANCE_UPDATE): words 1 play money,
// 3 real money, 4 in play, 5 tourney money, 6 points.
void CDlgLobby::OnSrv_Balance(const tableEventOut& h, const char*, uint32_t)
{
  m_balances = balances_from_record(h);
  update_money_panel();
  if (!m_notify_logged_in) return;
  m_notify_logged_in = false;
  // The first balance after a login tells every open window, in order.
  for (const auto* node = table_windows().first(); node; node = node->next) {
    if (auto* window = dynamic_cast<CTableTmpl*>(node->data)) {
      wxPokerEvent logged_in(POKER_EVT_LOGGED_IN);
      window->GetEventHandler()->ProcessEvent(logged_in);
    }
  }
}

void CDlgLobby::OnSrv_BalanceUpdate(const tableEventOut& h, const char*, uint32_t)
{
  m_balances = balances_from_record(h);
  update_money_panel();
}

// Record 1114 (MSG_BALANCE_DELTA): word 1 the signed change of the real money.
void CDlgLobby::OnSrv_BalanceDelta(const tableEventOut& h, const char*, uint32_t)
{
  apply_balance_delta(m_balances, h);
  update_money_panel();
}

// Record 1061 (MSG_PLAY_CHIPS_ADDED): words 1-2 the table id (0: none), 3 the chips.
void CDlgLobby::OnSrv_PlayChipsAdded(const tableEventOut& h, const char*, uint32_t)
{
  const notice_box_t box = play_chips_added_box(h.w[3]);
  auto* window = dynamic_cast<CTableTmpl*>(h.id() ? find_table_window(h.id()) : nullptr);
  CMyBase* owner = notice_owner_for(h.id());
  debug_print("lobby: notice %d over the %s\n", h.msg(), owner_name(owner));
  // Once the player has read it, the table asks for the chips; the window
  // may have closed meanwhile: it is looked up again.
  const uint64_t id = h.id();
  room_notice_box(owner, box.text, box.caption, 0, [this, id, window] {
    if (window && find_table_window(id) == window) window->post_event(wxPokerEvent(POKER_EVT_BUYIN));
  });
}

// Record 20055 (MSG_PLAY_CHIPS_REFUSED): words 1-2 the table id, 3 the
// requests allowed per hour, 4 the reason.
void CDlgLobby::OnSrv_PlayChipsRefused(const tableEventOut& h, const char*, uint32_t)
{
  if (const auto box = play_chips_refused_box(h.w[4], h.w[3])) {
    CMyBase* owner = notice_owner_for(h.id());
    debug_print("lobby: notice %d over the %s\n", h.msg(), owner_name(owner));
    my_message_box(owner, box->text, box->caption, 0, cause_t::player);
  }
}

// Record 1102 (MSG_TOURNEY_SEATING): words 1-2 the tournament id.
void CDlgLobby::OnSrv_TourneySeating(const tableEventOut& h, const char*, uint32_t)
{
  send(to_my_table_record(h.id()), {});
  const notice_box_t box = tourney_seating_box(h.id());
  show_message_box_timed(this, box.text, box.caption, 0, 10, cause_t::room);
}

// Record 1117 (MSG_BROADCAST): word 1 the flags; with flag 8, words 2-3 the
// tournament id and word 4 the minutes. Payload: the text.
void CDlgLobby::OnSrv_Broadcast(const tableEventOut& h, const char* p, uint32_t n)
{
  uint32_t flags = uint32_t(h.w[1]);
  wxString text = broadcast_payload_text(p, n);
  if (flags & 8) {
    const uint64_t tourney = uint64_t(uint32_t(h.w[2])) | (uint64_t(uint32_t(h.w[3])) << 32);
    const lobby_table_t* row = find_table(tourney);
    if (!row) return;
    text = tourney_reminder_text(markup_to_plain(row->name), tourney, h.w[4]);
    flags = kReminderFlags;
  }
  switch (broadcast_target(flags, table_windows().first() != nullptr)) {
  case broadcast_target_t::lobby_box:
    debug_print("s='%s'\n", static_cast<const char*>(text.utf8_str()));
    // One box at a time: a flood replaces it now and then, never piles up.
    show_message_box(this, broadcast_lobby_text(text), _("Broadcast Message"), 0, cause_t::room);
    break;
  case broadcast_target_t::windows: {
    const wxScopedCharBuffer bytes = text.utf8_str();
    for (const auto* node = table_windows().first(); node; node = node->next) {
      auto* window = dynamic_cast<CTableTmpl*>(node->data);
      if (!window) continue;
      wxPokerEvent event(POKER_EVT_BROADCAST);
      event.set_value(int32_t(flags));
      event.resize_blob(int(bytes.length()) + 1);
      std::memcpy(event.get_blob(), bytes.data(), bytes.length());
      window->post_event(event);
    }
    break;
  }
  case broadcast_target_t::nothing: break;
  }
}

// Record 1093 (MSG_HIGH_HAND): word 1 the kind, 2-3 the card mask, 4 the
// share in percent, 5 the amount in cents.
void CDlgLobby::OnSrv_HighHand(const tableEventOut& h, const char*, uint32_t)
{
  const uint64_t mask = uint64_t(uint32_t(h.w[2])) | (uint64_t(uint32_t(h.w[3])) << 32);
  if (const auto box = high_hand_box(h.w[1], get_login_name(), mask, h.w[4], h.w[5]))
    show_message_box(this, box->text, box->caption, 0, cause_t::room);
}

// Records 1082 (MSG_VERIFY_EMAIL_RESULT) and 20060: word 1 the result.
void CDlgLobby::OnSrv_VerifyEmail(const tableEventOut& h, const char*, uint32_t)
{
  const notice_box_t box = verify_email_box(h.w[1]);
  const bool verified = h.w[1] == 0;
  // The room's question: asked after an open box of its kind (once, however
  // often the room repeats it), never answered for the player.
  // It runs no loop of its own: what the player answers meanwhile acts at
  // once.
  gated_room_question(this, box.caption, box_style(box), box.text, [this, box, verified] {
    if (!box.yes_no) {
      my_message_box(this, box.text, box.caption, box_style(box), cause_t::room);
      return;
    }
    room_question_box(this, box.text, box.caption, box_style(box), 0, wxID_NO, [this, verified](int answer) {
      if (answer != wxID_YES) return;
      if (verified) {
        main_frame_post(wxPokerEvent(POKER_EVT_SHOW_LOGIN));
      } else {
        wxCommandEvent activate(wxEVT_MENU, 511);
        wxQueueEvent(GetEventHandler(), activate.Clone());
      }
    });
  });
}

// Record 1083 (MSG_FORGOT_PASSWORD): word 1 the result.
void CDlgLobby::OnSrv_ForgotPassword(const tableEventOut& h, const char*, uint32_t)
{
  const notice_box_t box = forgot_password_box(h.w[1]);
  // It comes by e-mail's pace, often after the player went on elsewhere.
  my_message_box(this, box.text, box.caption, 0, cause_t::room);
}

// Record 1145 (MSG_BONUS_RECEIVED): word 1 the amount in cents, 3 the state.
void CDlgLobby::OnSrv_BonusReceived(const tableEventOut& h, const char*, uint32_t)
{
  const notice_box_t box = bonus_received_box(h.w[1], h.w[3]);
  CMyBase* owner = notice_owner_for(0);
  debug_print("lobby: notice %d over the %s\n", h.msg(), owner_name(owner));
  my_message_box(owner, box.text, box.caption, 0, cause_t::room);
}

// Record 1143 (MSG_BOUNTY_WON): words 1-2 the table id, 3 the amount in
// cents. Payload: the knocked-out players, each name followed by "\n".
void CDlgLobby::OnSrv_BountyWon(const tableEventOut& h, const char* p, uint32_t n)
{
  const notice_box_t box = bounty_won_box(get_login_name(), h.w[3], p, n);
  my_message_box(owner_for(h.id()), box.text, box.caption, 0, cause_t::room);
}
