// The dealer's comments on the forced bets, the players' actions, the
// uncalled bet and the muck, each with the level at which the chat's
// dealer-level box shows it (1 "Silent", 2 "Normal", 3 "All"). Names are
// mark-up already (escaped); amounts are written bold.
#pragma once

#include <wx/string.h>

#include "table/action_records.h"
#include "table/forced_bets.h"

struct dealer_line_t {
  wxString text;  // empty: nothing is said
  int level = 3;
};

// 1051, 1055..1060: "%1$s posts ante." .. "%1$s waits for BB.", level 3.
dealer_line_t forced_bet_dealer_line(int msg, const wxString& name);

// 1046..1050, 1052: "%1$s folds." .. "%1$s: brings in.", level 3; the
// disconnect protection of a call at level 2. `totals` are a raise's from
// and to amounts.
dealer_line_t action_dealer_line(const player_action_t& a, const wxString& name, const raise_totals_t& totals,
                                 bool cents);

// 44: "%1$s gets back %2$s.", level 3.
dealer_line_t uncalled_bet_dealer_line(const wxString& name, money_t amount, bool cents);

// 47: "%1$s mucked.", level 3.
dealer_line_t mucked_dealer_line(const wxString& name);
