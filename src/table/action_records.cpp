/*
 * Turns a player action record into a checked structure and derives from it what the table shows:
 * the state plate, the totals of a raise and the hand-history line. Decoding comes first and
 * refuses a bad seat, so the other functions work on the decoded action alone. They keep no state;
 * the chips in front and behind come from the caller, as they were before the action.
 */
#include "table/action_records.h"

#include "common/debug.h"
#include "net/msg_ids.h"
#include "table/history_text.h"
#include "table/record_words.h"

bool player_action_t::keeps_cards() const { return msg == MSG_USER_FOLDED && amount != 0; }

bool player_action_t::disconnect_protection() const { return msg == MSG_USER_CALLED && amount < 1; }

std::optional<player_action_t> decode_player_action(const tableEventOut& h, int seats)
{
  auto seat = header_seat(h, 3, seats);
  if (!seat) {
    debug_print("action %d: seat %d refused\n", h.msg(), h.w[3]);
    return std::nullopt;
  }
  player_action_t a;
  a.msg = h.msg();
  a.seat = *seat;
  a.amount = h.w[4];
  // Word 5 is read for a raise only; other actions get 0.
  a.call_part = h.msg() == MSG_USER_RAISED ? h.w[5] : 0;
  return a;
}

int action_plate(int msg)
{
  switch (msg) {
    case MSG_USER_BROUGHT_IN: return 7;
    case MSG_USER_BET: return 8;
    case MSG_USER_CALLED: return 9;
    case MSG_USER_CHECKED: return 10;
    case MSG_USER_FOLDED: return 11;
    case MSG_USER_RAISED: return 13;
  }
  return 0;
}

raise_totals_t raise_totals(const player_action_t& a, money_t in_front)
{
  // With 20 in front, a call part of 30 and an amount of 80, the raise goes from 50 to 100.
  return {clamp_money(int64_t(in_front) + a.call_part), clamp_money(int64_t(in_front) + a.amount)};
}

wxString action_history_line(const player_action_t& a, const wxString& name, money_t in_front,
                             money_t chips, bool real_money)
{
  const wxString who = hh_name(name);
  // Compared with the chips held before the action; passing the count left afterwards would break
  // the test.
  const wxString all_in = a.amount == chips ? " and is all-in" : "";
  switch (a.msg) {
    case MSG_USER_FOLDED: return who + ": folds\r\n";
    case MSG_USER_CHECKED: return who + ": checks\r\n";
    case MSG_USER_CALLED:
      if (a.disconnect_protection()) return who + ": is disconnected and is considered all-in\r\n";
      return who + ": calls " + format_money(a.amount, real_money) + all_in + "\r\n";
    case MSG_USER_BET: return who + ": bets " + format_money(a.amount, real_money) + all_in + "\r\n";
    case MSG_USER_RAISED: {
      // The raise's size leaves out the call part: 80 - 30 prints "raises 50 to 100" when 20 was
      // in front.
      const money_t size = clamp_money(int64_t(a.amount) - a.call_part);
      return who + ": raises " + format_money(size, real_money) + " to " +
             format_money(raise_totals(a, in_front).to, real_money) + all_in + "\r\n";
    }
    case MSG_USER_BROUGHT_IN: return who + ": brings in for " + format_money(a.amount, real_money) + "\r\n";
  }
  return wxString();
}
