/*
 * Decodes the next-to-act and forced-bet records and turns a forced bet into a state plate, a
 * history line and a change to the pots. Both decoders pass the seat through header_seat first and
 * return nothing when it is refused, so the caller must test the result before using it. The plate
 * and the text are chosen by message number, while post_dead_money sees only the table and an
 * amount.
 */
#include "table/forced_bets.h"

#include "common/debug.h"
#include "net/msg_ids.h"
#include "table/history_text.h"
#include "table/record_words.h"

std::optional<next_to_act_t> decode_next_to_act(const tableEventOut& h, int seats)
{
  auto seat = header_seat(h, 3, seats);
  if (!seat) {
    debug_print("next to act: seat %d refused\n", h.w[3]);
    return std::nullopt;
  }
  next_to_act_t n;
  n.seat = *seat;
  n.highest_bet = h.w[5];
  // The subtraction runs in 64 bits so that extreme words cannot overflow it. With w5 = 20 and w6
  // = 50 the last raise is 30 and is also the step; with w6 = 20 it is 0 and w7 becomes the step.
  n.last_raise = clamp_money(int64_t(h.w[6]) - h.w[5]);
  n.min_raise_step = n.last_raise > 0 ? n.last_raise : h.w[7];
  return n;
}

std::optional<forced_bet_t> decode_forced_bet(const tableEventOut& h, int seats)
{
  auto seat = header_seat(h, 3, seats);
  if (!seat) {
    debug_print("forced bet %d: seat %d refused\n", h.msg(), h.w[3]);
    return std::nullopt;
  }
  forced_bet_t b;
  b.msg = h.msg();
  b.seat = *seat;
  b.amount = h.w[4];
  b.live = h.msg() == MSG_USER_POSTED_SBBB_DEBT ? h.w[5] : 0;
  return b;
}

int forced_bet_plate(int msg)
{
  switch (msg) {
    case MSG_USER_POSTED_ANTE: return 2;
    case MSG_USER_POSTED_SB:
    case MSG_USER_POSTED_SB_DEBT: return 3;
    case MSG_USER_POSTED_SBBB_DEBT: return 4;
    case MSG_USER_POSTED_BB:
    case MSG_USER_POSTED_BB_DEBT: return 5;
    case MSG_USER_WAITS_FOR_BB: return 6;
  }
  return 0;
}

wxString forced_bet_history_line(const forced_bet_t& bet, const wxString& name, bool real_money)
{
  const wxString who = hh_name(name);
  const wxString amount = format_money(bet.amount, real_money);
  switch (bet.msg) {
    case MSG_USER_POSTED_ANTE: return who + ": posts the ante " + amount + "\r\n";
    case MSG_USER_POSTED_SB:
    case MSG_USER_POSTED_SB_DEBT: return who + ": posts small blind " + amount + "\r\n";
    case MSG_USER_POSTED_BB:
    case MSG_USER_POSTED_BB_DEBT: return who + ": posts big blind " + amount + "\r\n";
    // The line shows one sum: 5 dead and 10 live read as 15.
    case MSG_USER_POSTED_SBBB_DEBT:
      return who + ": posts small blind + big blind " +
             format_money(clamp_money(int64_t(bet.amount) + bet.live), real_money) + "\r\n";
    case MSG_USER_WAITS_FOR_BB: return who + ": waits for big blind\r\n";
  }
  return wxString();
}

int post_dead_money(pokerTableState& table, money_t amount)
{
  // Must be read before the next line overwrites it, as it is the return value.
  const int before = table.pot_count;
  table.pot_count = 1;
  table.pots[0] = add_money(table.pots[0], amount);
  table.pot = add_money(table.pot, amount);
  return before;
}
