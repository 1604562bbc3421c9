// What the table window asks or announces on its own: the question before
// leaving, the rebuy or add-on offer of a tournament table, the lobby's
// broadcast (banner and chat line) and the time texts of the action clock
// and the time bank. Pure functions; the window shows the boxes and sprites.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "common/money_text.h"

struct pokerTableState;

// A message box to show: text (mark-up), caption and style (the message
// box's style bits); `seconds` > 0 ends it by itself with No.
struct offer_box_t {
  wxString text;
  wxString caption;
  int style = 0;
  int seconds = 0;
  bool asks = false;  // Yes and No: Yes takes the offer
};

// Message-box styles of the offers: Yes/No with the question icon, and OK
// alone with the error icon.
inline constexpr int kStyleYesNoAsk = 1034;
inline constexpr int kStyleOkError = 516;

// The question before leaving the table: nothing for a watcher, the fold
// warning first while the own seat is in the hand.
wxString leave_question_text(bool seated, bool in_hand);

// Balances that pay a rebuy or add-on.
struct rebuy_balances_t {
  money_t real_money = 0;
  money_t tourney_money = 0;
  money_t points = 0;
};
// The rebuy or add-on offer (the table state's rebuy kind, price, extra and
// tournament flags; the own seat's chips); seconds 0: no time limit.
offer_box_t rebuy_offer_box(const pokerTableState& table, money_t own_chips, const rebuy_balances_t& balances,
                            int seconds);

// A broadcast: "sender\message" (no backslash: the whole text is both).
struct broadcast_text_t {
  wxString banner;    // heading and message; empty when no banner shows
  int seconds = 0;    // how long the banner shows
  wxString chat;      // the chat line: heading and the message on one line
};
broadcast_text_t split_broadcast(const wxString& text, int32_t flags);

// "m:ss" of a number of seconds, the sign first when negative.
wxString minutes_seconds_text(int32_t seconds);
