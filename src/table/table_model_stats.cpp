// The table model's part in the player's statistics (table_stats.h): the
// records of the own seat set the per-hand flags, the end of the hand folds
// them into the counters.
#include "table/table_model.h"

#include "net/msg_ids.h"
#include "table/action_records.h"
#include "table/forced_bets.h"
#include "table/pot_records.h"
#include "table/seat_records.h"

// Must run before the record is applied, since it reads the stage and the own seat's marks as they
// stood. For example, on_sit_out clears dealt_in, after which in_hand would be false and the
// sit-out would go uncounted.
void CTableModel::stats_before(const tableEventOut& h, const void* p, size_t n)
{
  if (!m_has_snapshot) return;
  // Without the payload flag, a record matches the same case whether or not it carries a payload.
  const int msg = int(uint32_t(h.w[0]) & ~kPayloadFlag);
  const int street = stats_street_of_stage(m_table.stage);
  // The upper bound matters too, as the seat indexes m_seats in the next line.
  const bool seated = m_my_seat >= 0 && m_my_seat < m_table.seats;
  const bool in_hand = seated && m_seats[size_t(m_my_seat)].dealt_in && !m_seats[size_t(m_my_seat)].folded;
  switch (msg) {
    case MSG_NEW_HAND: {
      const auto hand = decode_new_hand(h, m_table.seats);
      // Reported even without an own seat, then with both values false; the && keeps seat -1 from
      // reaching is_dealt_in.
      if (hand) m_stats.hand_started(seated, seated && hand->is_dealt_in(m_my_seat));
      break;
    }
    case MSG_FLOP:
    case MSG_FOURTH_STREET:
    case MSG_FIFTH_STREET:
    case MSG_SIXTH_STREET:
      if (in_hand) m_stats.later_street();
      break;
    case MSG_USER_WAITS_FOR_BB: {
      const auto bet = decode_forced_bet(h, m_table.seats);
      if (bet && seated && bet->seat == m_my_seat) m_stats.not_dealt_in();
      break;
    }
    case MSG_USER_SIT_OUT: {
      const auto out = decode_user_sit_out(h, m_table.seats);
      // in_hand implies an own seat, so no separate seated test is needed.
      if (out && out->seat == m_my_seat && in_hand) m_stats.not_dealt_in();
      break;
    }
    case MSG_COLLECT_BETS: m_stats.bets_collected(street, in_hand); break;
    case MSG_USER_FOLDED:
    case MSG_USER_CHECKED:
    case MSG_USER_CALLED:
    case MSG_USER_BET:
    case MSG_USER_RAISED: {
      const auto a = decode_player_action(h, m_table.seats);
      if (a && seated && a->seat == m_my_seat) m_stats.action(msg, street);
      break;
    }
    case MSG_POT_WON: {
      if (!seated) break;
      const pot_won_t won = decode_pot_won(h, p, n, m_table.seats);
      for (const pot_win_t& w : won.winners)
        if (w.seat == m_my_seat) {
          // Leaving the loop at the first match counts a record once, even if it lists the own
          // seat twice.
          m_stats.pot_won();
          break;
        }
      break;
    }
    default: break;
  }
}

// The counterpart for after the record: on joining, the stage must already come from the new
// snapshot. At the hand's end the per-hand flags are complete and can be added up.
void CTableModel::stats_after(table_effects_t& fx, int msg)
{
  if (msg == MSG_JOIN_OK && m_has_snapshot) {
    m_stats.set_collect_street(stats_street_of_stage(m_table.stage));
  } else if (msg == MSG_HAND_END) {
    m_stats.accumulate();
    fx.push_back({table_effect_kind::stats});
  }
}
