// Texts of the seat requests and of chips added at the table: the server's
// refusals of a seat (record 20052) and the lines of record 1090.
#pragma once

#include <wx/string.h>

#include "common/money_text.h"

// Record 20052's reason 1..7 as a box text and a dealer line (both
// translated; the rejoin minimum of reason 6 in bold mark-up in the dealer
// line, plain in the box). An unknown reason gives a dealer line naming the
// reason and no box text.
struct seat_refusal_t {
  wxString box;
  wxString dealer;  // mark-up
};
seat_refusal_t seat_refusal_texts(int32_t reason, money_t amount, bool cents);

// Record 1090: the chat line (mark-up, name escaped) and the hand-history
// line of a player who added chips, rebought or added on.
struct added_money_t {
  wxString chat;
  wxString history;
};
// tournament: a tournament table; rebuy_kind the table's (1 rebuy, else
// add-on); price the rebuy price (money).
added_money_t added_money_lines(const wxString& name, money_t amount, bool tournament, int32_t rebuy_kind,
                                money_t price, bool cents);
