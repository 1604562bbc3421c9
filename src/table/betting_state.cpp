/*
 * Keeps the hand's betting figures in step with the records: each function applies one kind of
 * record to the betting state, and some also move the table's pot and stage. A new hand resets the
 * seats and the highest bet, forced bets and player actions then add to the pot, and collecting
 * clears the street. The live flag set along the way decides whether the next-to-act step asks for
 * a refresh.
 */
#include "table/betting_state.h"

#include "net/msg_ids.h"

void betting_new_hand(betting_state_t& b, pokerTableState& table)
{
  b.bet_unit = table.small_bet;
  b.highest_bet = 0;
  b.big_blind_seat = b.small_blind_seat = b.option_seat = -1;
  b.preactions_live = true;
  table.stage = STAGE_STARTED;
}

next_to_act_effect_t betting_next_to_act(betting_state_t& b, const next_to_act_t& n)
{
  // Compared before the new value overwrites the old one.
  const bool changed = n.highest_bet != b.highest_bet;
  b.highest_bet = n.highest_bet;
  b.last_raise = n.last_raise;
  b.min_raise_step = n.min_raise_step;
  next_to_act_effect_t e;
  if (changed || b.preactions_live) {
    // A changed bet makes the boxes live, so later records refresh them even when the highest bet
    // stays the same.
    b.preactions_live = true;
    e.refresh = true;
    e.changed = changed;
  }
  return e;
}

int betting_forced_bet(betting_state_t& b, pokerTableState& table, const forced_bet_t& bet, bool own_seat)
{
  // Taken before any dead money is posted; only the two dead-money cases replace it.
  int shown = table.pot_count;
  switch (bet.msg) {
    case MSG_USER_POSTED_ANTE: table.pot = add_money(table.pot, bet.amount); break;
    case MSG_USER_POSTED_SB:
      table.pot = add_money(table.pot, bet.amount);
      b.small_blind_seat = bet.seat;
      break;
    case MSG_USER_POSTED_BB:
      table.pot = add_money(table.pot, bet.amount);
      table.stage = STAGE_PREFLOP;
      b.option_seat = b.big_blind_seat = bet.seat;
      break;
    case MSG_USER_POSTED_BB_DEBT: table.pot = add_money(table.pot, bet.amount); break;
    case MSG_USER_POSTED_SB_DEBT: shown = post_dead_money(table, bet.amount); break;
    case MSG_USER_POSTED_SBBB_DEBT:
      shown = post_dead_money(table, bet.amount);
      // Only the live part is added here; the dead part has gone through post_dead_money.
      table.pot = add_money(table.pot, bet.live);
      break;
  }
  if (own_seat && bet.msg != MSG_USER_POSTED_ANTE && bet.msg != MSG_USER_WAITS_FOR_BB) b.preactions_live = true;
  return shown;
}

void betting_player_action(betting_state_t& b, pokerTableState& table, const player_action_t& a)
{
  switch (a.msg) {
    case MSG_USER_CALLED:
      // Returns before the pot is touched, as no chips went in. Folds and checks match no case and
      // change nothing either.
      if (a.disconnect_protection()) return;
      [[fallthrough]];
    case MSG_USER_BET: table.pot = add_money(table.pot, a.amount); break;
    case MSG_USER_RAISED:
      table.pot = add_money(table.pot, a.amount);
      b.option_seat = -1;
      break;
    case MSG_USER_BROUGHT_IN:
      table.pot = add_money(table.pot, a.amount);
      table.stage = STAGE_PREFLOP;
      break;
  }
}

void betting_collect(betting_state_t& b)
{
  // The next street's first bet then counts as a change, and the live flag brings a refresh even
  // if the highest bet is still 0.
  b.highest_bet = 0;
  b.option_seat = -1;
  b.preactions_live = true;
}
