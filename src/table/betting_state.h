// The betting bookkeeping of a hand that the own turn and the pre-selection
// boxes work from: the highest bet in front, the last raise, the raise step,
// the seat that keeps the big blind's option, the blind seats, the bet unit,
// and whether the boxes follow every next-to-act record.
#pragma once

#include "table/action_records.h"
#include "table/forced_bets.h"
#include "table/table_state.h"

struct betting_state_t {
  money_t highest_bet = 0;
  money_t last_raise = 0;
  money_t min_raise_step = 0;
  money_t bet_unit = 0;
  int option_seat = -1;
  int small_blind_seat = -1;
  int big_blind_seat = -1;
  bool preactions_live = false;
};

// 1030: a new hand at the table's stakes (the stage becomes 1).
void betting_new_hand(betting_state_t& b, pokerTableState& table);

// 1044. The boxes are refreshed when the highest bet changed or while they
// are live; `changed` unticks the boxes carrying an amount.
struct next_to_act_effect_t {
  bool refresh = false;
  bool changed = false;
};
next_to_act_effect_t betting_next_to_act(betting_state_t& b, const next_to_act_t& n);

// 1051..1060: the pot (dead money into the first pot), the blind seats, the
// option seat and the first betting round on the big blind; the boxes go
// live when the own seat posted a blind. Returns the pot count before (the
// count shown until the pots are redrawn; unchanged but for dead money).
int betting_forced_bet(betting_state_t& b, pokerTableState& table, const forced_bet_t& bet, bool own_seat);

// 1046..1052 after the seat's chips moved: the pot grows by what went in, a
// raise ends the big blind's option, a bring-in starts third-street betting.
// A call below 1 (disconnect protection) changes nothing.
void betting_player_action(betting_state_t& b, pokerTableState& table, const player_action_t& a);

// 1035 / 1038: the bet unit becomes the big bet from the turn (fifth street).
inline void betting_big_streets(betting_state_t& b, const pokerTableState& table) { b.bet_unit = table.big_bet; }

// 45: a new street starts with nothing in front.
void betting_collect(betting_state_t& b);
