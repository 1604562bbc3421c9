// The table model's answers to the window's own events: the login, the
// waiting-list offer, the lobby's broadcast, the end of a timed status and
// the question before leaving.
#include "table/table_model.h"

#include <wx/intl.h>

#include <cstring>

#include "net/events.h"
#include "net/main_frame.h"
#include "net/msg_ids.h"
#include "table/table_offers.h"

void CTableLobbyLink::show_login(uint64_t id)
{
  wxPokerEvent show(POKER_EVT_SHOW_LOGIN);
  show.resize_blob(int(sizeof id));
  std::memcpy(show.get_blob(), &id, sizeof id);
  main_frame_post(show);
}

table_effects_t CTableModel::logged_in()
{
  table_effects_t fx;
  if (!m_has_snapshot || !m_lobby.is_logged_in()) return fx;
  const wxString login = m_lobby.login_name();
  for (int i = 0; i < m_table.seats; ++i) {
    if (!login.empty() && m_seats[size_t(i)].state.name == login) {
      m_my_seat = i;
      fx.push_back({table_effect_kind::all_seats});
      refresh_option_boxes(fx);
      break;
    }
  }
  // "Join to waitlist" pressed before the login: done now.
  if (m_join_after_login) {
    m_join_after_login = false;
    if (m_buttons.words[2] & TURN_JOIN_WAITLIST) {
      const table_effects_t sent = click(207);
      fx.insert(fx.end(), sent.begin(), sent.end());
    }
  }
  // A seat asked for before the login is asked for again.
  if (m_requested_seat >= 0) request_seat(fx);
  return fx;
}

table_effects_t CTableModel::update_seat_buttons(bool offer)
{
  table_effects_t fx;
  if (!m_has_snapshot || is_tournament_table(m_id)) return fx;
  const uint32_t waitlist = TURN_JOIN_WAITLIST | TURN_LEAVE_WAITLIST;
  if (!offer) {
    if (m_buttons.words[2] & waitlist) hide_buttons(fx);
    return fx;
  }
  // During the own turn the turn's buttons stay.
  if (m_buttons.any() && !(m_buttons.words[2] & waitlist)) return fx;
  uint32_t flag = 0;
  if (m_lobby.table_presence(m_id) == 2) {
    flag = TURN_LEAVE_WAITLIST;
  } else {
    const wxString login = m_lobby.is_logged_in() ? m_lobby.login_name() : wxString();
    for (int i = 0; i < m_table.seats; ++i) {
      const pokerSeatState& s = m_seats[size_t(i)].state;
      if (s.is_free() || (!login.empty() && s.name == login)) return fx;
    }
    flag = TURN_JOIN_WAITLIST;
  }
  m_buttons = make_action_buttons(flag, m_turn, turn_context());
  fx.push_back({table_effect_kind::buttons});
  return fx;
}

table_effects_t CTableModel::broadcast(const wxString& text, int32_t flags, wxString& banner, int& seconds)
{
  table_effects_t fx;
  const broadcast_text_t b = split_broadcast(text, flags);
  banner = b.banner;
  seconds = b.seconds;
  add_chat(fx, chat_entry_t{b.chat, 1});
  return fx;
}

table_effects_t CTableModel::show_done(int value)
{
  table_effects_t fx;
  const int seat = value - 100;
  if (seat < 0 || seat >= kMaxSeats || value >= 200) return fx;
  // The timed line 2 ran out; the time bank's status stays.
  m_seats[size_t(seat)].set_timed_status(wxString(), 0);
  fx.push_back({table_effect_kind::seat, seat});
  return fx;
}

wxString CTableModel::leave_question() const
{
  const bool seated = m_my_seat >= 0;
  const bool in_hand =
      seated && m_hand_running && m_seats[size_t(m_my_seat)].dealt_in && !m_seats[size_t(m_my_seat)].folded;
  return leave_question_text(seated, in_hand);
}

offer_box_t CTableModel::rebuy_offer(int seconds) const
{
  rebuy_balances_t b;
  b.real_money = m_lobby.real_money_balance();
  b.tourney_money = m_lobby.tourney_money_balance();
  b.points = m_lobby.points_balance();
  const money_t chips = m_my_seat >= 0 ? m_seats[size_t(m_my_seat)].state.chips : 0;
  return rebuy_offer_box(m_table, chips, b, seconds);
}

table_effects_t CTableModel::take_rebuy()
{
  table_effects_t fx;
  if (!m_has_snapshot) return fx;
  // 1090: word 3 the rebuy selector; words 4 and 5 zero.
  send(fx, MSG_ADD_MORE_MONEY, m_table.rebuy_selector, false);
  return fx;
}
