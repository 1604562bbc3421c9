// The numbers and texts of the buy-in dialog, without the dialog: the
// bounds of the amount, the amount the edit starts with, the maximum or
// use-all button, which controls can be used, and the check of the typed
// amount. Taking a seat (chips -1) and adding chips at the table share it.
#pragma once

#include <wx/string.h>

#include <optional>

#include "common/money_text.h"
#include "table/table_state.h"

struct buyin_t {
  money_t maximum = 0;      // the larger of the table's maximum and the given minimum
  money_t minimum = 0;      // the larger of the table's minimum and the given minimum
  money_t suggested = 0;    // 50 small bets (fixed limit) or 50 small blinds, at least the minimum
  money_t start = 0;        // the smaller of the balance and the suggested amount
  money_t balance = 0;      // the lobby's balance of the table's kind of money
  money_t chips = 0;        // at the table (0 when taking a seat)
  money_t least = 0;        // the smallest amount: the minimum, or 1 when adding chips
  money_t max_button = 0;   // what button 1002 enters
  bool real_money = false;
  bool decimals = false;    // every amount of the dialog with cents (some has them), or none
  bool password_table = false;
  bool adding = false;      // the player is already seated
  wxString info;            // mark-up text of the dialog's head
  wxString max_label;       // "Maximum (%s)" or "Use all (%s)"
  bool can_buy = true;      // balance at least the minimum: button 1002, the edit and OK usable
  bool free_chips = false;  // button 201 usable: play money and a play balance below 500
};

// The dialog's numbers for the table; chips -1 takes a seat, else the
// player's chips at the table; server_minimum is the minimum buy-in the
// server asked for (0 when none).
buyin_t make_buyin(const pokerTableState& table, money_t chips, money_t server_minimum, money_t balance);

// The check of the typed amount when OK is pressed: the amount (ok), or the
// error box's text and caption (the dialog stays open).
struct buyin_check_t {
  bool ok = false;
  money_t amount = 0;  // as parsed; -1 when the text is no amount
  wxString text;
  wxString caption;
};
buyin_check_t check_buyin_amount(const buyin_t& b, const wxString& typed);
