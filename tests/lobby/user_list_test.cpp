/*
 * Runs byte streams through the user-list parser and checks the seats, waiting list and note they
 * leave on a table, then what the player panel and presence cache make of such a table. The work
 * has two steps: parse_user_list turns bytes into operations without seeing a table, and
 * apply_user_list carries them out in order. The observer count is not in the stream and is passed
 * in separately.
 */
#include "lobby/user_list.h"

#include "payload_bytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Works on a copy, so a caller must assign the result to keep the change.
lobby_table_t apply(lobby_table_t t, const payload_bytes& p, int observers = 0)
{
  apply_user_list(t, parse_user_list(p.data(), p.size()), observers);
  return t;
}

}  // namespace

TEST(UserList, SeatEntriesChangeOnlyTheFlaggedFields)
{
  lobby_table_t t;
  t.seats[3] = {"old", "Cluj", 10};
  payload_bytes p;
  // Flags 0x05 announce a name (0x01) and an amount (0x04). City (0x02) is not announced, so no
  // bytes follow for it and "Cluj" stays.
  p.u8(0x05).u8(3).str("anna").u32(1500);
  t = apply(t, p, 4);
  EXPECT_EQ(t.seats[3].name, "anna");
  EXPECT_EQ(t.seats[3].city, "Cluj");
  EXPECT_EQ(t.seats[3].amount, 1500);
  EXPECT_EQ(t.observers, 4);

  payload_bytes empty;
  // An entry with no flags empties the seat; it does not mean "no change".
  empty.u8(0).u8(3);
  EXPECT_TRUE(apply(t, empty).seats[3].name.empty());
}

TEST(UserList, WaitingListJoinsRemovalsAndSkips)
{
  lobby_table_t t;
  payload_bytes p;
  // The byte after 0x10 has no effect on the result: 0xEE and 0 both add a waiter.
  p.u8(0x10).u8(0xEE).str("a").str("A").u8(0x10).u8(0).str("b").str("B").u8(0x10).u8(0).str("c").str("C");
  p.u8(0x20).u8(1).u8(2);     // two bytes skipped
  // Positions count from 1 in the list as it stands at that moment.
  p.u8(0x08).u8(2);           // removes "b"
  p.u8(0x08).u8(5);           // fewer than 5: nothing
  t = apply(t, p);
  ASSERT_EQ(t.waiting_list.size(), 2u);
  EXPECT_EQ(t.waiting_list[0].name, "a");
  EXPECT_EQ(t.waiting_list[1].name, "c");
  EXPECT_EQ(t.waiting_list[1].amount, 0);
}

TEST(UserList, NoteOnlyAsFirstByteAndBadSeatsSkippedInStep)
{
  payload_bytes p;
  // Seat 12 does not exist, but its two strings must still be read past. Otherwise the entry for
  // seat 9 would be read from the wrong place.
  p.u8(0x40).str("note").u8(0x03).u8(12).str("ghost").str("nowhere").u8(0x01).u8(9).str("nine");
  auto parsed = parse_user_list(p.data(), p.size());
  EXPECT_TRUE(parsed.has_note);
  EXPECT_EQ(parsed.note, "note");
  EXPECT_EQ(parsed.bad_seats, 1);
  EXPECT_FALSE(parsed.truncated);
  lobby_table_t t;
  apply_user_list(t, parsed, 0);
  EXPECT_EQ(t.seats[9].name, "nine");
  EXPECT_EQ(t.user_list_note, "note");
}

TEST(UserList, TruncatedAndRandomStreamsStayInside)
{
  payload_bytes p;
  // The first entry takes 1 + 1 + 6 + 5 + 4 = 17 bytes, each string being one byte longer than its
  // text.
  p.u8(0x07).u8(1).str("first").str("city").u32(5).u8(0x07).u8(2).str("second").str("c").u32(6);
  for (size_t n = 0; n < p.size(); ++n) {
    // Each prefix gets its own buffer, so a read past its end leaves the vector instead of finding
    // the rest of p.
    std::vector<uint8_t> prefix(p.b.begin(), p.b.begin() + long(n));
    auto parsed = parse_user_list(prefix.data(), n);
    EXPECT_LE(parsed.ops.size(), 1u);
    // Only the end of the first entry (17 bytes) is a clean cut.
    EXPECT_EQ(parsed.truncated, n != 0 && n != 17) << n;
  }
  // The fixed seed repeats the same streams on every run. One table is kept across all rounds, so
  // operations also meet seats and waiters left by earlier ones.
  std::mt19937 rng(24);
  lobby_table_t t;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(rng() % 120);
    for (auto& c : bytes) c = uint8_t(rng());
    apply_user_list(t, parse_user_list(bytes.data(), bytes.size()), 0);
  }
}

TEST(PlayerPanel, RowsInGroupOrderWithEscapedNames)
{
  lobby_table_t t;
  t.real_money = true;
  // Square brackets are markup in the list, so those in names and cities must come out escaped.
  t.seats[4] = {"[b]ob", "Ia[s]i", 12345};
  t.observers = 3;
  auto rows = panel_rows(t);
  ASSERT_EQ(rows.size(), 3u);  // no waiting heading without waiters
  EXPECT_EQ(rows[0].col0, "\\[b\\]ob");
  EXPECT_EQ(rows[0].col1, "Ia\\[s\\]i");
  EXPECT_EQ(rows[0].data, 4);
  EXPECT_EQ(rows[1].group, kPanelGroupBlank);
  EXPECT_EQ(rows[2].group, kPanelGroupObservers);
  EXPECT_EQ(rows[2].col1, "3");

  t.waiting_list = {{"w1", "x", 0}, {"w2", "y", 0}};
  rows = panel_rows(t);
  // One seat, the waiting heading, two waiters, the blank row and the observers. A seated row
  // carries its seat number as data, a waiter its position negated, so the second is -2.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].group, kPanelGroupWaitingHeading);
  EXPECT_EQ(rows[2].group, kPanelGroupWaiter + 1);
  EXPECT_EQ(rows[3].data, -2);
  EXPECT_EQ(rows[3].col2, "");
}

// States are 0 for absent, 1 for seated and 2 for waiting. The state is worked out only when an
// entry is first asked for; later calls return the same entry unchanged.
TEST(Presence, WorkedOutOnceThenFollowsEvents)
{
  lobby_table_t t;
  t.seats[0].name = "Anna";
  t.waiting_list = {{"bob", "", 0}};
  CPresenceCache cache;
  EXPECT_EQ(cache.get_table_presence(1, &t, true, "anna")->state, 0);  // case differs
  EXPECT_EQ(cache.get_table_presence(2, &t, true, "Anna")->state, 1);
  EXPECT_EQ(cache.get_table_presence(3, &t, true, "bob")->state, 2);
  table_presence_t* out = cache.get_table_presence(4, &t, false, "Anna");
  EXPECT_EQ(out->state, 0);  // created while logged out
  EXPECT_EQ(cache.get_table_presence(4, &t, true, "Anna"), out);
  // Anna is seated and now logged in, yet the entry keeps the 0 it was created with. From here
  // only an event that writes to it can change it.
  EXPECT_EQ(out->state, 0);
  out->state = 2;  // record 1062
  EXPECT_EQ(cache.find(4)->state, 2);
  EXPECT_EQ(cache.get_table_presence(5, nullptr, true, "Anna")->state, 0);
}

TEST(PlayerPanel, MarkupToPlain)
{
  EXPECT_EQ(markup_to_plain("[bBig] table"), "Big table");
  EXPECT_EQ(markup_to_plain("plain"), "plain");
}

TEST(UserList, WaitingListIsCappedSoRemovalsStayLinear)
{
  payload_bytes p;
  for (int i = 0; i < 20000; ++i) p.u8(0x10).u8(0).str("w").str("");
  for (int i = 0; i < 20000; ++i) p.u8(0x08).u8(1);
  lobby_table_t t;
  const auto parsed = parse_user_list(p.data(), p.size());
  // The parser keeps every operation; the limit on waiters is enforced when they are applied.
  EXPECT_EQ(parsed.ops.size(), 40000u);
  apply_user_list(t, parsed, 0);
  EXPECT_TRUE(t.waiting_list.empty());
  payload_bytes joins;
  for (size_t i = 0; i < kMaxWaitingList + 10; ++i) joins.u8(0x10).u8(0).str("w").str("");
  apply_user_list(t, parse_user_list(joins.data(), joins.size()), 0);
  // Joins beyond the limit are dropped. Removing the first waiter moves all the others up, so the
  // limit also bounds the cost of each removal.
  EXPECT_EQ(t.waiting_list.size(), kMaxWaitingList);
}
