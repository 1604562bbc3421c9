// The record naming the seat to act and the forced-bet records: antes,
// blinds, missed blinds made up, waiting for the big blind.
#pragma once

#include <optional>

#include <wx/string.h>

#include "net/records.h"
#include "table/table_state.h"

// 1044 MSG_NEXT_TO_ACT: w3 seat to act, w5 the highest amount in front on
// this street, w6 - w5 the size of the street's last raise (none when not
// positive), w7 the raise step to use when there was no raise.
struct next_to_act_t {
  int seat = -1;
  money_t highest_bet = 0;
  money_t last_raise = 0;
  money_t min_raise_step = 0;
};
std::optional<next_to_act_t> decode_next_to_act(const tableEventOut& h, int seats);

// 1051 ante, 1055 small blind, 1056 big blind, 1057 missed small blind (dead),
// 1058 missed big blind (live), 1059 missed small blind (dead, w4) and big
// blind (live, w5), 1060 waits for the big blind: w3 seat, w4 amount.
struct forced_bet_t {
  int msg = 0;
  int seat = -1;
  money_t amount = 0;  // w4
  money_t live = 0;    // w5, 1059 only
};
std::optional<forced_bet_t> decode_forced_bet(const tableEventOut& h, int seats);

// The seat's state plate for the record (2 ante, 3 small blind, 4 both
// blinds, 5 big blind, 6 waits for the big blind).
int forced_bet_plate(int msg);

// The hand-history line ("Bob: posts big blind 10\r\n"); `name` is the
// seat's player name, amounts in the table's money.
wxString forced_bet_history_line(const forced_bet_t& bet, const wxString& name, bool real_money);

// Dead money (1057 and the small blind of 1059) goes straight into the first
// pot: the pot count becomes 1, the first pot and the pot total grow.
// Returns the pot count before (the count shown until the pots are redrawn).
int post_dead_money(pokerTableState& table, money_t amount);
