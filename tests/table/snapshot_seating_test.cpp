#include "table/snapshot_seating.h"

#include <gtest/gtest.h>

#include "table_bytes.h"

namespace {

join_ok_t ten_seats_alice_at(int seat)
{
  std::vector<seat_bytes> taken(10);
  taken[size_t(seat)] = {"Alice", 500, 20, 2, {}};
  taken[(size_t(seat) + 1) % 10] = {"alice", 500, 40, 2, {}};  // another player: names are compared exactly
  auto bytes = join_ok_bytes(10, taken);
  return *decode_join_ok(5 << 10, bytes.data(), bytes.size());
}

TEST(SnapshotSeating, OwnSeatAndRotation)
{
  const join_ok_t j = ten_seats_alice_at(3);
  auto s = snapshot_seating(j, true, "Alice", "0", -1, 0);
  EXPECT_EQ(s.my_seat, 3);
  EXPECT_EQ(s.preferred_place, 0);
  EXPECT_EQ(s.rotation, -3);
  EXPECT_EQ(s.highest_bet, 40);
  EXPECT_EQ(s.bet_unit, 10);
  EXPECT_FALSE(s.own_sitting_out);
  // A later snapshot keeps the rotation set before.
  s = snapshot_seating(j, true, "Alice", "0", 0, -3);
  EXPECT_EQ(s.rotation, -3);
  s = snapshot_seating(j, true, "Alice", "5", 0, -3);
  EXPECT_EQ(s.rotation, -3);
  EXPECT_EQ(s.preferred_place, 5);
  // Logged out, or another name: a watcher.
  EXPECT_EQ(snapshot_seating(j, false, "Alice", "0", -1, 0).my_seat, -1);
  EXPECT_EQ(snapshot_seating(j, true, "Bob", "0", -1, 0).rotation, 0);
  // No stored place, or one that is no number: none, nothing turned.
  s = snapshot_seating(j, true, "Alice", "", -1, 0);
  EXPECT_EQ(s.preferred_place, -1);
  EXPECT_EQ(s.rotation, 0);
  EXPECT_EQ(snapshot_seating(j, true, "Alice", "left", -1, 0).preferred_place, -1);
  EXPECT_EQ(snapshot_seating(j, true, "Alice", "-2", -1, 0).rotation, 0);
  // A place beyond the table is taken mod the seat count.
  EXPECT_EQ(snapshot_seating(j, true, "Alice", "13", -1, 0).rotation, 0);
  EXPECT_EQ(snapshot_seating(j, true, "Alice", "99999999999", -1, 0).preferred_place, -1);
}

TEST(SnapshotSeating, SittingOutAndBetUnit)
{
  std::vector<seat_bytes> taken(6);
  taken[2] = {"Alice", 500, 0, 1, {}};
  auto bytes = join_ok_bytes(6, taken);
  bytes[8] = 7;  // the turn: the big bet
  auto j = decode_join_ok(5 << 10, bytes.data(), bytes.size());
  ASSERT_TRUE(j);
  auto s = snapshot_seating(*j, true, "Alice", "", -1, 0);
  EXPECT_TRUE(s.own_sitting_out);
  EXPECT_EQ(s.bet_unit, 20);
}

}  // namespace
