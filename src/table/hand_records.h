// Decoders of the records that start a hand and deal its cards, and the
// order in which the hole cards go round the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/records.h"
#include "table/table_state.h"

// 1030 MSG_NEW_HAND: w3 hand number, w4 previous hand number, w5 button
// seat, w6 dealt-in mask (bit i: seat i is dealt in). Refused when the
// button is not a seat of the table; mask bits of seats beyond the seat
// count are dropped.
struct new_hand_t {
  int32_t hand_id = 0;
  int32_t prev_hand_id = 0;
  int button = 0;
  uint32_t dealt_in = 0;

  bool is_dealt_in(int seat) const { return seat >= 0 && seat < 32 && (dealt_in >> seat) & 1; }
};
std::optional<new_hand_t> decode_new_hand(const tableEventOut& h, int seats);

// 1031 MSG_HOLE_CARDS: bytes 12, 13. 1032 MSG_OMAHA_HOLE_CARDS: bytes 12..15.
// Card bytes that are no card become face-down cards (sanitize_card).
std::vector<uint8_t> decode_hole_cards(const tableEventOut& h);

// 1033 MSG_THIRD_STREET: bytes 20, 21 the own down cards; payload one up
// card per seat index (at least the seat count).
struct third_street_t {
  std::array<uint8_t, 2> down{kCardBack, kCardBack};
  std::vector<uint8_t> up;  // one per seat index
};
std::optional<third_street_t> decode_third_street(const tableEventOut& h, const void* payload,
                                                  size_t size, int seats);

// 1037..1039 MSG_FOURTH/FIFTH/SIXTH_STREET: payload one new up card per seat
// index (at least the seat count).
std::optional<std::vector<uint8_t>> decode_street_cards(const void* payload, size_t size, int seats);

// 1034 MSG_FLOP: bytes 12, 13, 14. 1035 MSG_TURN, 1036 MSG_RIVER: byte 12.
// Board cards must be faces (0..51): a record with another byte is refused.
std::optional<std::vector<uint8_t>> decode_board_cards(const tableEventOut& h);

// 1040 MSG_SEVENTH_STREET: w4 community flag, byte 20 the card.
struct seventh_street_t {
  bool community = false;
  uint8_t card = kCardBack;
};
std::optional<seventh_street_t> decode_seventh_street(const tableEventOut& h);

// The seats that get cards, in dealing order: from the seat after the
// button round the table once, every seat whose bit in `in_hand` is set.
std::vector<int> deal_order(int button, int seats, uint32_t in_hand);

// One seat's share of a card deal: its seat index, 1 to 7 cards, and the
// card codes (255 = none).
struct deal_step_t {
  int seat = -1;
  int count = 0;
  std::array<uint8_t, kMaxSeatCards> cards{kCardBack, kCardBack, kCardBack, kCardBack,
                                           kCardBack, kCardBack, kCardBack};
};

// The steps of the hole-card deal: `count` cards (2 Hold'em, 4 Omaha) to
// each seat in dealing order, the own seat's from `own_cards`, every other
// seat's hidden (253).
std::vector<deal_step_t> hole_card_steps(int button, int seats, uint32_t in_hand, int count, int my_seat,
                                         const std::vector<uint8_t>& own_cards);

// Stud deals go round from seat 0 to every seat whose bit in `in_hand` is set.
// Third street: the two down cards (the own ones, 255 at other seats), then
// the seat's up card.
std::vector<deal_step_t> third_street_steps(int seats, uint32_t in_hand, int my_seat,
                                            const third_street_t& street);
// Fourth to sixth street: each seat's new up card.
std::vector<deal_step_t> up_card_steps(int seats, uint32_t in_hand, const std::vector<uint8_t>& cards);
// Seventh street dealt face down: the own card, 255 at other seats.
std::vector<deal_step_t> seventh_street_steps(int seats, uint32_t in_hand, int my_seat, uint8_t card);

// After the river (or the seventh street) no betting follows when at most
// one seat in the hand has chips behind: the stage then goes to showdown.
inline int32_t stage_after_last_card(int32_t stage, int seats_in_hand_with_chips)
{
  return seats_in_hand_with_chips <= 1 ? int32_t(STAGE_SHOWDOWN) : stage;
}
