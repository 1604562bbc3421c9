/*
 * Tests the path of a table-list record from raw payload to the lobby's map, and the pacing of the
 * requests that ask for such lists. A payload built with payload_bytes and a header from
 * list_header go through parse_table_list, and apply_table_list then updates the map and returns
 * the ids it applied. Parsing needs no map, so some cases check the parsed result alone.
 * CListRequests is tested separately, through its pending counter and its single parked list.
 */
#include "lobby/lobby_table.h"

#include "net/msg_ids.h"
#include "payload_bytes.h"
#include "support/numbered.h"

#include <gtest/gtest.h>

#include <random>

namespace {

tableEventOut list_header(int list, int count)
{
  tableEventOut h;
  // Words 3 and 4 hold distinct values that must come back as stats[0] and stats[1]. The count is
  // only what the header claims; the payload may hold fewer entries.
  h.w[0] = MSG_TABLE_LIST;
  h.w[1] = list;
  h.w[2] = count;
  h.w[3] = 12;
  h.w[4] = 345;
  return h;
}

struct TableMap : testing::Test {
  TableMap() { init_table_map(map); }
  table_map_t map;
};

}  // namespace

TEST_F(TableMap, ValuesFollowTheFixedFieldOrder)
{
  // 0x20041: flags, then small_blind (0x20000 comes after 0x20), then extra_40.
  payload_bytes p;
  // The leading 0 is the list's own mask: no jackpot values follow, so the first entry starts at
  // once with id, field mask and values.
  p.u32(0).u64(77).u32(0x20041).u32(0x5).u32(25).u32(99);
  p.u64(78).u32(kFieldName).str("Name only");
  auto parsed = parse_table_list(list_header(1, 2), p.data(), p.size(), {});
  ASSERT_FALSE(parsed.truncated);
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_EQ(apply_table_list(map, parsed), (std::vector<uint64_t>{77, 78}));
  const lobby_table_t* t = map.find(77);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->flags, 0x5u);
  EXPECT_EQ(t->small_blind, 25);
  EXPECT_EQ(t->extra_40, 99);
  EXPECT_TRUE(t->real_money);
  EXPECT_TRUE(t->locked);
  EXPECT_FALSE(t->paused);
  EXPECT_EQ(map.find(78)->name, "Name only");
  EXPECT_EQ(map.find(78)->flags, 0u);
  EXPECT_EQ(parsed.stats[0], 12);
  EXPECT_EQ(parsed.stats[1], 345);
}

TEST_F(TableMap, FlagsAreDecodedByTheRecordsList)
{
  // Bits 31, 1 and 0 are set. With bit 0 ignored and bit 1 meaning locked, paused comes from bit
  // 31 here, whereas on list 1 below bit 1 gives it.
  payload_bytes p;
  p.u32(0).u64(1 << 10).u32(0x1 | kFieldName).u32(0x80000003u).str("Sunday");
  apply_table_list(map, parse_table_list(list_header(7, 1), p.data(), p.size(), {}));
  const lobby_table_t* t = map.find(1 << 10);
  EXPECT_TRUE(t->paused);
  EXPECT_FALSE(t->real_money);  // bit 0 means nothing on the tourney lists
  EXPECT_TRUE(t->locked);       // bit 1
  EXPECT_EQ(t->tourney_name, "Sunday");

  payload_bytes q;
  q.u32(0).u64(5).u32(0x1).u32(0x2);
  apply_table_list(map, parse_table_list(list_header(1, 1), q.data(), q.size(), {}));
  EXPECT_TRUE(map.find(5)->paused);
  EXPECT_FALSE(map.find(5)->real_money);
  EXPECT_TRUE(map.find(5)->tourney_name.empty());
}

TEST_F(TableMap, MaskZeroDeletesAndAnUpdateKeepsTheMark)
{
  // A zero mask creates an entry even for an id the map has not seen, marked deleted and with its
  // list still 0.
  payload_bytes p;
  p.u32(0).u64(9).u32(0);
  apply_table_list(map, parse_table_list(list_header(2, 1), p.data(), p.size(), {}));
  ASSERT_TRUE(map.find(9));
  EXPECT_TRUE(map.find(9)->deleted);
  EXPECT_EQ(map.find(9)->list, 0);

  // A later update fills in the list but leaves the deleted mark; clear() then removes the mark
  // and keeps the list.
  payload_bytes q;
  q.u32(0).u64(9).u32(0x2).u32(2);
  apply_table_list(map, parse_table_list(list_header(2, 1), q.data(), q.size(), {}));
  EXPECT_TRUE(map.find(9)->deleted);
  EXPECT_EQ(map.find(9)->list, 2);
  map.find(9)->clear();
  EXPECT_FALSE(map.find(9)->deleted);
  EXPECT_EQ(map.find(9)->list, 2);
}

TEST_F(TableMap, JackpotValuesAbsentAreTakenFromTheCurrentOnes)
{
  jackpot_values_t current{100, 0xF000, 60, "old"};
  payload_bytes none;
  none.u32(0);
  EXPECT_EQ(parse_table_list(list_header(1, 0), none.data(), none.size(), current).jackpot, current);

  // Values come in the order amount, mask (64 bits), seconds, leader, each only if its bit is set.
  // Here 5000 replaces 100 and the rest stays as in current.
  payload_bytes amount;
  amount.u32(kListHasAmount).u32(5000);
  auto j = parse_table_list(list_header(1, 0), amount.data(), amount.size(), current).jackpot;
  EXPECT_EQ(j.amount, 5000);
  EXPECT_EQ(j.card_mask, 0xF000u);
  EXPECT_EQ(j.leader, "old");

  payload_bytes all;
  all.u32(kListHasAmount | kListHasMask | kListHasSeconds | kListHasLeader).u32(7).u64(0x3).u32(59).str("[x]");
  j = parse_table_list(list_header(1, 0), all.data(), all.size(), current).jackpot;
  EXPECT_EQ(j, (jackpot_values_t{7, 0x3, 59, "[x]"}));
}

TEST_F(TableMap, ListOutsideOneToSevenAppliesNothing)
{
  payload_bytes p;
  p.u32(0).u64(3).u32(0x2).u32(1);
  for (int list : {0, 8, -1}) {
    auto parsed = parse_table_list(list_header(list, 1), p.data(), p.size(), {});
    EXPECT_TRUE(apply_table_list(map, parsed).empty());
  }
  EXPECT_EQ(map.count(), 0);
}

TEST_F(TableMap, TruncatedPayloadsKeepTheCompleteEntries)
{
  payload_bytes p;
  p.u32(kListHasAmount).u32(10);
  for (uint64_t id = 1; id <= 4; ++id) p.u64(id).u32(0x2 | 0x10 | kFieldName).u32(1).u32(5).str(numbered("T", id));
  const auto full = parse_table_list(list_header(1, 4), p.data(), p.size(), {});
  ASSERT_EQ(full.entries.size(), 4u);
  ASSERT_FALSE(full.truncated);
  // Holds the entry count of the previous prefix: one more byte may complete an entry but must not
  // lose one. The longest prefix lacks the final byte, so entry 4 stays incomplete and the loop
  // ends at 3.
  size_t last = 0;
  for (size_t n = 0; n < p.size(); ++n) {
    // An exact-size copy, so the sanitizer sees any read past the end.
    std::vector<uint8_t> prefix(p.b.begin(), p.b.begin() + long(n));
    auto parsed = parse_table_list(list_header(1, 4), prefix.empty() ? nullptr : prefix.data(), n, {});
    EXPECT_TRUE(parsed.truncated) << n;
    EXPECT_GE(parsed.entries.size(), last);
    last = parsed.entries.size();
    for (size_t i = 0; i < parsed.entries.size(); ++i) EXPECT_EQ(parsed.entries[i].name, full.entries[i].name);
  }
  EXPECT_EQ(last, 3u);
}

TEST_F(TableMap, HostileCountsAndRandomBytesStayInside)
{
  payload_bytes p;
  p.u32(0).u64(1).u32(0x2).u32(1);
  // The header claims about two billion entries, so parsing has to stop where the payload ends,
  // after one.
  auto parsed = parse_table_list(list_header(1, int(0x7fffffff)), p.data(), p.size(), {});
  EXPECT_EQ(parsed.entries.size(), 1u);
  EXPECT_TRUE(parsed.truncated);

  std::mt19937 rng(1023);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(rng() % 200);
    for (auto& c : bytes) c = uint8_t(rng());
    auto r = parse_table_list(list_header(int(rng() % 9), int(rng() % 50)), bytes.data(), bytes.size(), {});
    apply_table_list(map, r);
  }
}

TEST_F(TableMap, ManyEntriesInOneRecord)
{
  payload_bytes p;
  p.u32(0);
  const int n = 20000;
  // Multiplying by 7919 keeps the ids distinct. The first is 0, which must count as a normal id
  // for the totals to match.
  for (int i = 0; i < n; ++i) p.u64(uint64_t(i) * 7919).u32(0x2 | 0x10 | kFieldName).u32(3).u32(uint32_t(i)).str("Table");
  auto parsed = parse_table_list(list_header(3, n), p.data(), p.size(), {});
  EXPECT_EQ(apply_table_list(map, parsed).size(), size_t(n));
  EXPECT_EQ(map.count(), n);
}

TEST(ListRequests, OnePendingReplyParksTheLastRequest)
{
  CListRequests req;
  auto start = req.connect_start();
  ASSERT_EQ(start.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(start[size_t(i)].w[0], MSG_GET_TABLE_LIST);
    EXPECT_EQ(start[size_t(i)].w[3], i + 1);
  }
  // Six of seven replies leave one pending, enough to hold back new requests. Only one list can be
  // parked, so 6 replaces 2. The last reply just reports 6, and the caller then makes the request
  // itself.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(req.on_reply(), 0);
  EXPECT_EQ(req.pending(), 1);
  EXPECT_FALSE(req.request(2, 11));
  EXPECT_FALSE(req.request(6, 12));
  EXPECT_EQ(req.parked(), 6);
  EXPECT_EQ(req.on_reply(), 6);
  auto sent = req.request(6, 13);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->id(), 13u);
  EXPECT_EQ(req.pending(), 1);

  // A reconnect asks for all seven whatever is pending.
  EXPECT_EQ(req.connect_start().size(), 7u);
  EXPECT_EQ(req.parked(), 0);
  // Unasked replies drive the counter below zero; requests then go at once.
  for (int i = 0; i < 9; ++i) req.on_reply();
  EXPECT_TRUE(req.request(1, 0));
}
