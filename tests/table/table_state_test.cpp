/*
 * Feeds hand-built join messages to decode_join_ok, then checks the clamped money sum and the seat
 * rotation arithmetic. join_ok_bytes supplies a well-formed message, and the tests overwrite
 * single bytes at fixed offsets, so a change of the message layout means changing those offsets
 * too. A wrong length or count makes the decoder return nothing, while a bad value inside a field
 * is replaced and the rest of the message kept. The tests share nothing but constants and a string
 * helper, so they run in any order.
 */
#include "table/table_state.h"

#include <gtest/gtest.h>

#include <random>

#include "table/seat_rotation.h"
#include "table_bytes.h"

namespace {

// The two ids, 5120 and 5121, differ in the lowest bit alone, and the id decides which layout the
// decoder expects: bytes accepted under one are refused under the other.
const uint64_t kRing = 5 << 10;
const uint64_t kTourneyTable = (5 << 10) | 1;

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

TEST(JoinOk, RingTableSnapshot)
{
  // Two of six seats are filled; the other four must still come out as entries, free and without
  // cards.
  auto bytes = join_ok_bytes(6, {{"Alice", 1000, 0, 2, {50, 45}, 30}, {"Bob", 990, 10, 2, {255, 255}}});
  auto j = decode_join_ok(kRing, bytes.data(), bytes.size());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->table.seats, 6);
  EXPECT_EQ(utf8(j->table.name), "Oak");
  EXPECT_EQ(j->table.small_blind, 5);
  EXPECT_EQ(j->table.big_blind, 10);
  EXPECT_EQ(j->table.minutes_to_break, 45);
  EXPECT_EQ(j->table.minutes_to_level, 12);
  EXPECT_EQ(j->table.to_act, -1);
  EXPECT_EQ(j->table.button, 0);
  EXPECT_TRUE(j->table.board_cards().empty());
  ASSERT_EQ(j->seats.size(), 6u);
  EXPECT_EQ(utf8(j->seats[0].name), "Alice");
  EXPECT_EQ(j->seats[0].chips, 1000);
  EXPECT_EQ(j->seats[0].cards, (std::vector<uint8_t>{50, 45}));
  EXPECT_EQ(j->seats[0].time_bank, 30);
  EXPECT_EQ(utf8(j->seats[0].city), "Cluj");
  EXPECT_EQ(j->seats[1].in_front, 10);
  EXPECT_TRUE(j->seats[2].is_free());
  EXPECT_TRUE(j->seats[2].cards.empty());
  // A ring table's levels mirror its stakes, level 0.
  EXPECT_EQ(j->level, level_of_table(j->table));
  EXPECT_EQ(j->next_level, j->level);
  EXPECT_EQ(j->level.small_blind, 5);
  EXPECT_EQ(j->level.level, 0);
}

TEST(JoinOk, TournamentTableCarriesTwoLevels)
{
  // The final true adds the two levels. Their expected values differ from field to field, 100 to
  // 106 in the first and 202 to 206 in the second, so a mixed-up field or level shows.
  auto bytes = join_ok_bytes(4, {{"Alice", 1500, 0, 0, {}}}, true);
  auto j = decode_join_ok(kTourneyTable, bytes.data(), bytes.size());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->seats.size(), 4u);
  EXPECT_EQ(j->level.ante, 100);
  EXPECT_EQ(j->level.big_bet, 105);
  EXPECT_EQ(j->level.level, 106);
  EXPECT_EQ(j->next_level.small_blind, 202);
  EXPECT_EQ(j->next_level.level, 206);
}

TEST(JoinOk, RefusesWhatTheLayoutDoesNotAllow)
{
  struct Case {
    const char* name;
    uint64_t id;
    std::vector<uint8_t> bytes;
  };
  auto ring6 = join_ok_bytes(6, {});
  // Patches a copy, so ring6 stays valid for the other cases. A count of 7 is within the allowed 1
  // to 10 and is refused because the bytes hold six seats.
  auto with_seats = [&](int8_t seats) {
    auto b = ring6;
    b[226] = uint8_t(seats);
    return b;
  };
  auto with_pots = [&](int8_t pots) {
    auto b = ring6;
    b[227] = uint8_t(pots);
    return b;
  };
  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
  };
  // The length must match exactly: one spare byte is refused just like a missing one.
  auto longer = ring6;
  longer.push_back(0);
  std::vector<Case> cases = {
      {"empty", kRing, {}},
      {"table state cut", kRing, cut(ring6, 316)},
      {"last seat cut", kRing, cut(ring6, ring6.size() - 1)},
      {"one byte too many", kRing, longer},
      {"seat count 0", kRing, with_seats(0)},
      {"seat count 11", kRing, with_seats(11)},
      {"seat count -1", kRing, with_seats(-1)},
      {"seat count 7 on 6 seats of bytes", kRing, with_seats(7)},
      {"pot count 12", kRing, with_pots(12)},
      {"pot count -1", kRing, with_pots(-1)},
      {"tournament without levels", kTourneyTable, ring6},
      {"ring table with levels", kRing, join_ok_bytes(6, {}, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty case passes a real null pointer, since data() of an empty vector need not be null.
    EXPECT_FALSE(decode_join_ok(c.id, c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size()));
  }
}

TEST(JoinOk, HostileFieldsAreBoundedAndChecked)
{
  std::string long_name(20, 'N');  // no NUL inside the 20-byte field
  auto bytes = join_ok_bytes(2, {{long_name, 100, 0, 2, {1, 2, 3, 4, 5, 6, 7, 8}}, {"Bob", 5, 0, 2, {60, 200, 253}}});
  // Table name without a NUL over its whole field; button and seat to act
  // outside the table; a board with a bad card in the middle.
  std::fill(bytes.begin() + 41, bytes.begin() + 181, 'T');
  // Seats here are 0 and 1, so both 9 and the nearest wrong value, 2, must become -1.
  bytes[12] = 9;
  bytes[16] = 2;
  // The board ends at the first bad code: 99 stops it after 12 and 13, and the 14 behind it is
  // dropped, not moved up.
  const uint8_t board[5] = {12, 13, 99, 14, 254};
  std::copy(board, board + 5, bytes.begin() + 36);
  auto j = decode_join_ok(kRing, bytes.data(), bytes.size());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->table.name.length(), 140u);
  EXPECT_EQ(j->table.to_act, -1);
  EXPECT_EQ(j->table.button, -1);
  EXPECT_EQ(j->table.board_cards(), (std::vector<uint8_t>{12, 13}));
  EXPECT_EQ(utf8(j->seats[0].name), long_name);
  // Eight cards without an end mark: seven kept.
  EXPECT_EQ(j->seats[0].cards, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  // Codes that are no card are held as face-down cards.
  EXPECT_EQ(j->seats[1].cards, (std::vector<uint8_t>{255, 255, 253}));
}

TEST(JoinOk, PotsBeyondThePotCountAreEmpty)
{
  auto bytes = join_ok_bytes(2, {});
  bytes[227] = 2;
  // Sets the low byte of all eleven four-byte pots to 10, 11, 12 and so on. With a count of 2 the
  // third pot must read 0 although its bytes say 12.
  for (size_t i = 0; i < 11; ++i) bytes[233 + 4 * i] = uint8_t(10 + i);
  auto j = decode_join_ok(kRing, bytes.data(), bytes.size());
  ASSERT_TRUE(j);
  EXPECT_EQ(j->table.pots[0], 10);
  EXPECT_EQ(j->table.pots[1], 11);
  EXPECT_EQ(j->table.pots[2], 0);
}

TEST(JoinOk, RandomBytesNeverReadOutside)
{
  // The fixed seed repeats the same 3000 messages on every run, so a failure can be reproduced.
  std::mt19937 rng(20);
  for (int round = 0; round < 3000; ++round) {
    const int seats = int(rng() % 13) - 1;
    std::vector<uint8_t> bytes = join_ok_bytes(std::clamp(seats, 1, 10), {}, rng() % 2);
    for (int k = 0; k < 20; ++k) bytes[rng() % bytes.size()] = uint8_t(rng());
    // The new length runs from 0 to 19 bytes past the old one, giving cut, exact and overlong
    // messages.
    bytes.resize(rng() % (bytes.size() + 20));
    auto j = decode_join_ok(rng() % 2 ? kRing : kTourneyTable, bytes.data(), bytes.size());
    if (j) {
      EXPECT_GE(j->table.seats, 1);
      EXPECT_LE(j->table.seats, 10);
      EXPECT_EQ(j->seats.size(), size_t(j->table.seats));
      EXPECT_LE(j->table.pot_count, 11);
      for (const auto& s : j->seats) EXPECT_LE(s.cards.size(), 7u);
    }
  }
}

TEST(Money, SumsAreClamped)
{
  // The true sum, 4000000000, does not fit 32 bits and must stop at the limit instead of wrapping
  // to a negative amount.
  EXPECT_EQ(add_money(2000000000, 2000000000), INT32_MAX);
  EXPECT_EQ(add_money(-2000000000, -2000000000), INT32_MIN);
  EXPECT_EQ(add_money(5, -7), -2);
}

TEST(SeatRotation, PlacesFromThePreferredPlace)
{
  // Preferred place 0, own seat 3 at ten seats: rotation -3.
  const int rotation = rotation_for_place(0, 3, 10);
  EXPECT_EQ(rotation, -3);
  // A place is the seat plus the rotation, wrapped into the table: 3 - 3 is 0, 0 - 3 wraps to 7,
  // and 9 - 3 is 6.
  EXPECT_EQ(seat_place(3, 10, 3, rotation), 0);
  EXPECT_EQ(seat_place(0, 10, 3, rotation), 7);
  EXPECT_EQ(seat_place(9, 10, 3, rotation), 6);
  // A watcher sees every seat at its own index.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(seat_place(i, 10, -1, rotation), i);
  // Any stored integer is a place.
  EXPECT_EQ(rotation_for_place(-1, 0, 6), 5);
  // The place wraps before the own seat is subtracted: 13 at six seats is place 1, and 1 - 2 gives
  // -1.
  EXPECT_EQ(rotation_for_place(13, 2, 6), -1);
  EXPECT_EQ(rotation_for_place(INT32_MIN, 0, 10), wrap_place(INT32_MIN, 10));
  // Without an own seat there is nothing to rotate, whatever place is preferred.
  EXPECT_EQ(rotation_for_place(4, -1, 6), 0);
  // Places stay inside the table for every rotation.
  for (int rot = -25; rot <= 25; ++rot)
    for (int i = 0; i < 6; ++i) {
      // Own seat 0 keeps the rotation in force, as a watcher's -1 would bypass it.
      const int p = seat_place(i, 6, 0, rot);
      EXPECT_TRUE(p >= 0 && p < 6) << rot << " " << i;
    }
}

}  // namespace
