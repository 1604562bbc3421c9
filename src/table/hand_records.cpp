/*
 * Decodes the records that start a hand and deal its cards, and builds the list of steps that
 * deals them to the seats. Decoders return nothing for a record they refuse, while unusable
 * private or up cards are passed through sanitize_card instead. The step builders take the seat
 * mask and the decoded cards, and put real codes only where the player may see them: own cards and
 * up cards. Hold'em and Omaha steps follow deal_order, stud steps go by seat index.
 */
#include "table/hand_records.h"

#include <algorithm>

#include "common/debug.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "table/record_words.h"

std::optional<new_hand_t> decode_new_hand(const tableEventOut& h, int seats)
{
  auto button = header_seat(h, 5, seats);
  if (!button) {
    debug_print("new hand: button seat %d refused\n", h.w[5]);
    return std::nullopt;
  }
  new_hand_t n;
  n.hand_id = h.w[3];
  n.prev_hand_id = h.w[4];
  n.button = *button;
  // Shifting a 32-bit value by 32 is undefined, so 32 seats or more take the full mask. For 6
  // seats the mask is 63, which keeps bits 0 to 5.
  const uint32_t all = seats >= 32 ? ~0u : (1u << seats) - 1;
  n.dealt_in = uint32_t(h.w[6]) & all;
  return n;
}

std::vector<uint8_t> decode_hole_cards(const tableEventOut& h)
{
  // Every message other than the Omaha one is read as two cards.
  const int count = h.msg() == MSG_OMAHA_HOLE_CARDS ? 4 : 2;
  std::vector<uint8_t> cards;
  for (int i = 0; i < count; ++i) cards.push_back(sanitize_card(header_byte(h, 12 + i)));
  return cards;
}

namespace {

std::optional<std::vector<uint8_t>> per_seat_bytes(const void* payload, size_t size, int seats)
{
  // seats is tested before the cast, since a negative count would turn into a huge size_t. Once
  // this passes, the loop below stays inside the payload; bytes beyond the seat count are ignored.
  if (!payload || seats < 1 || size < size_t(seats)) {
    debug_print("street record: %zu bytes for %d seats refused\n", size, seats);
    return std::nullopt;
  }
  CPayloadReader r(payload, size);
  std::vector<uint8_t> cards;
  for (int i = 0; i < seats; ++i) cards.push_back(sanitize_card(r.u8(size_t(i))));
  return cards;
}

}  // namespace

std::optional<third_street_t> decode_third_street(const tableEventOut& h, const void* payload,
                                                  size_t size, int seats)
{
  // The payload is checked first; a short one refuses the whole record, down cards included.
  auto up = per_seat_bytes(payload, size, seats);
  if (!up) return std::nullopt;
  third_street_t t;
  t.down = {sanitize_card(header_byte(h, 20)), sanitize_card(header_byte(h, 21))};
  t.up = std::move(*up);
  return t;
}

std::optional<std::vector<uint8_t>> decode_street_cards(const void* payload, size_t size, int seats)
{
  return per_seat_bytes(payload, size, seats);
}

std::optional<std::vector<uint8_t>> decode_board_cards(const tableEventOut& h)
{
  const int count = h.msg() == MSG_FLOP ? 3 : 1;
  std::vector<uint8_t> cards;
  for (int i = 0; i < count; ++i) {
    uint8_t c = header_byte(h, 12 + i);
    // Stricter than the hole cards: a single bad byte drops the whole record, so a partial board
    // is never returned.
    if (c >= 52) {
      debug_print("board record %d: card %u refused\n", h.msg(), unsigned(c));
      return std::nullopt;
    }
    cards.push_back(c);
  }
  return cards;
}

std::optional<seventh_street_t> decode_seventh_street(const tableEventOut& h)
{
  seventh_street_t s;
  s.community = h.w[4] != 0;
  // An own card with a bad byte still gives a result, as sanitize_card replaces it; only the
  // community case below refuses.
  s.card = sanitize_card(header_byte(h, 20));
  // A card dealt to the table for everybody must be a face.
  if (s.community && s.card >= 52) {
    debug_print("seventh street: community card %u refused\n", unsigned(s.card));
    return std::nullopt;
  }
  return s;
}

std::vector<int> deal_order(int button, int seats, uint32_t in_hand)
{
  std::vector<int> order;
  // Also keeps the modulo below from dividing by zero and the shift within the mask.
  if (seats < 1 || seats > kMaxSeats) return order;
  // With 6 seats and the button at 4 the round is 5, 0, 1, 2, 3, 4, so the button comes last; if
  // only seats 0, 1 and 4 are in the hand, the order is 0, 1, 4. A button outside the table starts
  // the round at seat 0.
  int first = button >= 0 && button < seats ? (button + 1) % seats : 0;
  for (int k = 0; k < seats; ++k) {
    int seat = (first + k) % seats;
    if ((in_hand >> seat) & 1) order.push_back(seat);
  }
  return order;
}

std::vector<deal_step_t> hole_card_steps(int button, int seats, uint32_t in_hand, int count, int my_seat,
                                         const std::vector<uint8_t>& own_cards)
{
  std::vector<deal_step_t> steps;
  // Keeps the index below within the fixed card array of a step.
  count = std::clamp(count, 1, kMaxSeatCards);
  for (int seat : deal_order(button, seats, in_hand)) {
    deal_step_t s;
    s.seat = seat;
    s.count = count;
    // The own seat also gets hidden cards where own_cards is too short. Entries from count onwards
    // keep their default, kCardBack.
    for (int i = 0; i < count; ++i)
      s.cards[size_t(i)] = seat == my_seat && size_t(i) < own_cards.size() ? own_cards[size_t(i)]
                                                                            : kCardHidden;
    steps.push_back(s);
  }
  return steps;
}

namespace {

// One step per seat in the hand, from seat 0 upwards; `fill` sets its cards.
template <class Fill>
std::vector<deal_step_t> stud_steps(int seats, uint32_t in_hand, Fill fill)
{
  std::vector<deal_step_t> steps;
  for (int seat = 0; seat < seats && seat < kMaxSeats; ++seat) {
    if (!((in_hand >> seat) & 1)) continue;
    deal_step_t s;
    s.seat = seat;
    // The seat must be set before this call, because the callers' lambdas read it to find the
    // cards; they in turn must set count, which starts at 0.
    fill(s);
    steps.push_back(s);
  }
  return steps;
}

}  // namespace

std::vector<deal_step_t> third_street_steps(int seats, uint32_t in_hand, int my_seat,
                                            const third_street_t& street)
{
  return stud_steps(seats, in_hand, [&](deal_step_t& s) {
    s.count = 3;
    const bool own = s.seat == my_seat;
    s.cards[0] = own ? street.down[0] : kCardBack;
    s.cards[1] = own ? street.down[1] : kCardBack;
    // A seat beyond the end of the up list gets a card back instead of an out-of-range read.
    s.cards[2] = size_t(s.seat) < street.up.size() ? street.up[size_t(s.seat)] : kCardBack;
  });
}

std::vector<deal_step_t> up_card_steps(int seats, uint32_t in_hand, const std::vector<uint8_t>& cards)
{
  return stud_steps(seats, in_hand, [&](deal_step_t& s) {
    s.count = 1;
    s.cards[0] = size_t(s.seat) < cards.size() ? cards[size_t(s.seat)] : kCardBack;
  });
}

std::vector<deal_step_t> seventh_street_steps(int seats, uint32_t in_hand, int my_seat, uint8_t card)
{
  return stud_steps(seats, in_hand, [&](deal_step_t& s) {
    s.count = 1;
    s.cards[0] = s.seat == my_seat ? card : kCardBack;
  });
}
