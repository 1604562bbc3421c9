// The table model around a hand: the stakes a tournament's new level brings
// at the next hand, the table cleared when a hand ends, the seat records
// that take a seat out of the hand (sitting out, waiting for the big blind)
// and the "Sit out next hand" box that follows them, and the seat kept
// from a waiting list while the window was closed.
#include "table/table_model.h"

#include "hands/hand.h"
#include "table/history_lines.h"

// A new level (or the end of a break) reaches the table state at the next
// hand: the history header, the bet unit, the slider and the title then
// read the new stakes. At a ring table the level mirrors the table's stakes,
// so only a break flag can bring this about there.
void CTableModel::take_level_stakes(table_effects_t& fx)
{
  pokerTableState& t = m_table;
  const tourneyLevelInfo& l = m_level;
  if (t.break_state == 0 && t.small_bet == l.small_bet && t.ante == l.ante && t.bring_in == l.bring_in &&
      t.small_blind == l.small_blind)
    return;
  t.small_bet = l.small_bet;
  t.big_bet = l.big_bet;
  t.ante = l.ante;
  t.small_blind = l.small_blind;
  t.big_blind = l.big_blind;
  t.bring_in = l.bring_in;
  t.break_state = 0;
  fx.push_back({table_effect_kind::title});
  fx.push_back({table_effect_kind::info});
}

// 1043: after the summary, nothing of the hand stays on the table: no pot,
// no rake, no board, no cards, no bets in front, no stage.
void CTableModel::clear_hand_end(table_effects_t& fx)
{
  m_table.pot = 0;
  m_table.rake = 0;
  m_table.board = {kCardEnd, kCardEnd, kCardEnd, kCardEnd, kCardEnd};
  for (int i = 0; i < m_table.seats; ++i) {
    seat_view_t& v = m_seats[size_t(i)];
    keep_own_cards(i);  // the own cards stay at hand for the hover
    v.state.cards.clear();
    v.state.in_front = 0;
    v.acting = false;
    v.dealt_in = false;
    v.showed = false;
  }
  m_dealt_in = 0;
  m_own_cards.clear();
  m_table.pot_count = 0;
  m_table.pots = {};
  m_table.stage = STAGE_NONE;
  m_best_shown.reset();
  m_best_seat = -1;
  m_first_shown = true;
  fx.push_back({table_effect_kind::all_seats});
  fx.push_back({table_effect_kind::board});
  fx.push_back({table_effect_kind::pots});
}

void CTableModel::set_sit_out_next(table_effects_t& fx, bool ticked)
{
  if (m_option_ticks.sit_out_next == ticked) return;
  m_option_ticks.sit_out_next = ticked;
  fx.push_back({table_effect_kind::preactions});
}

// 1053: kind 3 sets only the seat's sit-out mark; any other kind sits the
// player out, which also takes the seat out of the hand. Either way the
// seat no longer acts, and at the own seat only the return to the game is
// offered and "Sit out next hand" shows ticked.
void CTableModel::on_sit_out(table_effects_t& fx, int seat, bool mark_only)
{
  seat_view_t& v = m_seats[size_t(seat)];
  v.state.sitting_out = true;
  if (!mark_only) {
    v.state.state = SEAT_SITTING_OUT;
    v.show_plate(14);
    v.dealt_in = false;
    m_dealt_in &= ~(1u << seat);
  }
  v.acting = false;
  if (seat == m_my_seat) {
    turn_context_t ctx;
    m_turn_flags = TURN_BACK;
    m_buttons = make_action_buttons(TURN_BACK, m_turn, ctx);
    m_time_bank_button = false;
    fx.push_back({table_effect_kind::buttons});
    set_sit_out_next(fx, true);
    fx.push_back({table_effect_kind::leave_turn_list});
  }
  history(hh_sitting_out_line(v.state.name));
  fx.push_back({table_effect_kind::seat, seat});
}

// 1060: the seat waits for the big blind and is not in this hand; the own
// table no longer waits for an action.
void CTableModel::on_waits_for_bb(table_effects_t& fx, int seat)
{
  m_seats[size_t(seat)].dealt_in = false;
  m_dealt_in &= ~(1u << seat);
  if (seat == m_my_seat) fx.push_back({table_effect_kind::leave_turn_list});
}

// A seat the player accepted from a waiting list while this table had no
// window: once the snapshot is shown, straight to the buy-in dialog.
void CTableModel::take_reserved_seat(table_effects_t& fx)
{
  if (!m_lobby.is_logged_in()) return;
  int32_t seat = -1;
  money_t minimum = 0;
  if (!m_lobby.take_seat_reservation(m_id, seat, minimum)) return;
  const table_effects_t taken = take_seat(seat, minimum);
  fx.insert(fx.end(), taken.begin(), taken.end());
}
