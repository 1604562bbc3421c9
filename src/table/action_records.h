// The player action records: fold, check, call, bet, raise and the stud
// bring-in, and the hand-history line each writes.
#pragma once

#include <optional>

#include <wx/string.h>

#include "net/records.h"
#include "table/table_state.h"

// 1046 MSG_USER_FOLDED: w3 seat, w4 0 = the seat's cards leave the table.
// 1047 MSG_USER_CHECKED: w3 seat.
// 1048 MSG_USER_CALLED: w3 seat, w4 amount (below 1: disconnect protection).
// 1049 MSG_USER_BET: w3 seat, w4 amount.
// 1050 MSG_USER_RAISED: w3 seat, w4 amount put in now, w5 the call part.
// 1052 MSG_USER_BROUGHT_IN: w3 seat, w4 amount.
struct player_action_t {
  int msg = 0;
  int seat = -1;
  money_t amount = 0;     // w4
  money_t call_part = 0;  // w5 (raise)

  bool keeps_cards() const;             // fold with w4 not 0
  bool disconnect_protection() const;   // call below 1: no chips move
};
std::optional<player_action_t> decode_player_action(const tableEventOut& h, int seats);

// The seat's state plate (7 bring-in, 8 bet, 9 call, 10 check, 11 fold,
// 13 raise).
int action_plate(int msg);

// The hand-history line. `in_front` is what the seat had in front before the
// action, `chips` its chips behind before the action ("and is all-in" when
// the amount put in equals them).
wxString action_history_line(const player_action_t& a, const wxString& name, money_t in_front,
                             money_t chips, bool real_money);

// The totals of a raise as the chat names them: from (in front + call part)
// to (in front + amount), summed in 64 bits and clamped.
struct raise_totals_t {
  money_t from = 0;
  money_t to = 0;
};
raise_totals_t raise_totals(const player_action_t& a, money_t in_front);
