/*
 * Checks the table side of a tournament window: the rows of CTourneyTables, the cached seats of
 * each table, the player rows made from them, and the limit on how often tables are asked for. A
 * tables record is compared with the rows already held, and the result names the rows removed,
 * changed and appended and says whether to sort again. The same call keeps the cache in step,
 * while table-user records change only tables that are already cached. Expected values build on
 * the calls before them in the same test, so steps cannot be reordered freely.
 */
#include "tourney/tourney_tables.h"

#include "net/msg_ids.h"
#include "net/payload.h"
#include "support/language_fixture.h"

#include "controls/list_model.h"
#include "common/money_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using TourneyTables = LanguageTest;

constexpr uint64_t kTourney = 5120;

// Packs a table the way the record does: index in the low ten bits, players from bit 10 up.
// item(1, 5) is 1 + 5 * 1024 = 0x1401. An index above 1023 would spill into the players.
uint16_t item(int index, int players) { return uint16_t(index | (players << 10)); }

// Each item is 10 bytes with the largest stack before the smallest, while the rows built from it
// hold the smallest first. Keep this in mind when comparing the item and row literals below.
std::vector<uint8_t> tables_payload(const std::vector<tourney_table_t>& items)
{
  CRecordWriter w;
  for (const tourney_table_t& t : items) {
    CRecordWriter one(10);
    one.put_u16(0, t.index_players);
    one.put_i32(2, t.max_chips);
    one.put_i32(6, t.min_chips);
    w.append_bytes(one.data().data(), 10);
  }
  return w.data();
}

tableEventOut header(int msg, uint64_t id, int32_t w3, int32_t w4 = 0, int32_t w5 = 0, int32_t w6 = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.set_id(id);
  h.w[3] = w3;
  h.w[4] = w4;
  h.w[5] = w5;
  h.w[6] = w6;
  return h;
}

// Sends the true number of items in w3, so an empty list means a record that declares no tables.
// The test for a wrong count has to build its own header.
ttables_diff_t apply(CTourneyTables& t, CTableUsersCache& cache, const std::vector<tourney_table_t>& items,
                     int sort_column = 0)
{
  std::vector<uint8_t> p = tables_payload(items);
  return t.on_tourney_tables(header(MSG_TOURNEY_TABLES, kTourney, int32_t(items.size())), p.data(), p.size(), cache,
                             sort_column);
}

TEST_F(TourneyTables, LabelsAndReset)
{
  // The label is the id divided by 1024, then the remainder: 5121 = 5 * 1024 + 1. The largest id
  // checks that all 64 bits are used, with the low ten giving 1023.
  EXPECT_EQ(table_label(5121), "5 1");
  EXPECT_EQ(table_label(0xffffffffffffffffull), "18014398509481983 1023");

  CTableUsersCache cache;
  tourney_table_users_t seated;
  seated.table_id = 5122;
  seated.observers = 4;
  seated.seats[3].name = "kept";
  cache.put_table_users(seated);

  CTourneyTables t;
  t.reset(kTourney, {{item(0, 6), 900, 100}, {item(1, 5), 800, 200}}, cache);
  ASSERT_EQ(t.rows().size(), 2u);
  EXPECT_EQ(t.rows()[0], (ttable_row_t{5121, "5 1", 6, 100, 900}));
  EXPECT_EQ(t.rows()[1].table_id, 5122u);
  tourney_table_users_t e = cache.get_table_users(5122);
  EXPECT_EQ(e.players, 5);
  EXPECT_EQ(e.observers, 0);  // the reset forgets the observers...
  EXPECT_EQ(e.seats[3].name, "kept");  // ...but keeps the seats
  // A table that is not cached comes back as an entry whose id is UINT64_MAX, so callers must
  // check for that value or ask cached() first.
  EXPECT_EQ(cache.get_table_users(7777).table_id, UINT64_MAX);
}

TEST_F(TourneyTables, DiffingTheTablesRecord)
{
  CTableUsersCache cache;
  CTourneyTables t;
  t.reset(kTourney, {{item(0, 6), 900, 100}, {item(1, 5), 800, 200}, {item(2, 4), 700, 300}}, cache);
  // The entry is a local copy, so the edits reach the cache only through put_table_users.
  tourney_table_users_t e = cache.get_table_users(5122);
  e.observers = 2;
  e.seats[0].name = "sam";
  cache.put_table_users(e);

  // Table 2 (index 1) is gone, table 1 changed its largest stack, table 4 is new.
  ttables_diff_t d = apply(t, cache, {{item(0, 6), 950, 100}, {item(2, 4), 700, 300}, {item(3, 2), 10, 5}}, 2);
  EXPECT_FALSE(d.cleared);
  // Removed rows are given by their position in the old list: 5122 was row 1. Once it is gone 5123
  // moves up, and the new 5124 lands at row 2.
  EXPECT_EQ(d.removed, (std::vector<size_t>{1}));
  ASSERT_EQ(d.changed.size(), 1u);
  EXPECT_EQ(d.changed[0].row, 0u);
  // Columns count from the label: 0 label, 1 players, 2 smallest stack, 3 largest stack. The
  // change from 900 to 950 is therefore column 3.
  EXPECT_EQ(d.changed[0].column, 3);
  EXPECT_EQ(d.appended, 1u);
  EXPECT_TRUE(d.resort);  // rows were added
  EXPECT_EQ(d.table_count, 3);
  ASSERT_EQ(t.rows().size(), 3u);
  EXPECT_EQ(t.rows()[2], (ttable_row_t{5124, "5 4", 2, 5, 10}));
  EXPECT_EQ(cache.get_table_users(5121).max_chips, 950);

  // Only a change in the sort column resorts.
  d = apply(t, cache, {{item(0, 6), 960, 100}, {item(2, 4), 700, 300}, {item(3, 2), 10, 5}}, 2);
  EXPECT_FALSE(d.resort);
  EXPECT_EQ(d.changed.size(), 1u);
  // The smallest stack goes from 100 to 90, which is column 2, the one the list is sorted by. The
  // step before changed column 3 only and left the order alone.
  d = apply(t, cache, {{item(0, 6), 960, 90}, {item(2, 4), 700, 300}, {item(3, 2), 10, 5}}, 2);
  EXPECT_TRUE(d.resort);
  d = apply(t, cache, {{item(0, 6), 960, 90}, {item(2, 4), 700, 300}, {item(3, 2), 10, 5}}, 2);
  EXPECT_TRUE(d.changed.empty());
  EXPECT_FALSE(d.resort);

  // A table that comes back is learnt anew, with its seats kept.
  d = apply(t, cache, {{item(1, 3), 1, 1}}, 0);
  EXPECT_EQ(d.removed.size(), 3u);
  EXPECT_EQ(d.appended, 1u);
  // The cache entry outlives its row: 5122 left the list two records ago, yet sam still sits in
  // seat 0. Only the players and the observers start afresh.
  e = cache.get_table_users(5122);
  EXPECT_EQ(e.players, 3);
  EXPECT_EQ(e.seats[0].name, "sam");
  EXPECT_EQ(e.observers, 0);

  // No tables: both lists are emptied.
  d = apply(t, cache, {}, 0);
  EXPECT_TRUE(d.cleared);
  EXPECT_TRUE(t.rows().empty());
}

TEST_F(TourneyTables, RepeatedAndCutItems)
{
  CTableUsersCache cache;
  CTourneyTables t;
  t.reset(kTourney, {}, cache);
  // The same table twice in one record: one row, however often it comes.
  for (int round = 0; round < 3; ++round) apply(t, cache, {{item(1, 3), 5, 1}, {item(1, 4), 6, 2}});
  ASSERT_EQ(t.rows().size(), 1u);
  // The first item for a table wins: 3 players, not the 4 of its repeat.
  EXPECT_EQ(t.rows()[0].players, 3);
  // A count beyond the payload: the items present.
  std::vector<uint8_t> p = tables_payload({{item(2, 1), 1, 1}, {item(3, 1), 1, 1}});
  // The header declares 1000 tables, but 19 bytes hold just one whole 10-byte item. The cut second
  // item is dropped, and table_count reports what was read, not what was declared.
  ttables_diff_t d =
      t.on_tourney_tables(header(MSG_TOURNEY_TABLES, kTourney, 1000), p.data(), p.size() - 1, cache, 0);
  EXPECT_EQ(d.table_count, 1);
  EXPECT_EQ(t.rows().size(), 1u);
  EXPECT_EQ(t.rows()[0].table_id, 5123u);
}

std::vector<uint8_t> delta(std::initializer_list<std::vector<uint8_t>> parts)
{
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The + 1 keeps the terminating NUL, which marks where a text ends inside the record.
std::vector<uint8_t> text(const char* s) { return std::vector<uint8_t>(s, s + strlen(s) + 1); }
std::vector<uint8_t> i32(int32_t v)
{
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
}

TEST_F(TourneyTables, TableUsersRecordUpdatesTheCache)
{
  CTableUsersCache cache;
  // Not cached: nothing happens.
  std::vector<uint8_t> p = delta({{0x07, 2}, text("ann"), text("Pécs"), i32(1500)});
  EXPECT_FALSE(cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, 1, 0, 3), p.data(), p.size()));
  EXPECT_FALSE(cache.cached(5121));

  tourney_table_users_t e;
  e.table_id = 5121;
  e.seats[5].name = "leaving";
  cache.put_table_users(e);
  // A skipped header text, a full entry, an emptied seat, a chips-only entry.
  p = delta({{0x40}, text("skip me"), {0x07, 2}, text("ann"), text("Pecs"), i32(1500), {0x00, 5}, {0x04, 2}, i32(1400)});
  // w4 and w5 add up to the three seat entries, 2 + 1; the skipped text is not counted. w6 is the
  // number of observers. The entries apply in order, so seat 2 ends with 1400 chips, not 1500, and
  // keeps its name and city.
  EXPECT_TRUE(cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, 2, 1, 3), p.data(), p.size()));
  e = cache.get_table_users(5121);
  EXPECT_EQ(e.seats[2].name, "ann");
  EXPECT_EQ(e.seats[2].city, "Pecs");
  EXPECT_EQ(e.seats[2].amount, 1400);
  EXPECT_TRUE(e.seats[5].name.empty());
  EXPECT_EQ(e.observers, 3);

  // A seat outside 0-9 or a waiting-list kind ends the record; the entries
  // before it and the observers are kept.
  p = delta({{0x01, 1}, text("bob"), {0x01, 10}, text("evil"), {0x01, 3}, text("late")});
  EXPECT_FALSE(cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, 3, 0, 7), p.data(), p.size()));
  e = cache.get_table_users(5121);
  EXPECT_EQ(e.seats[1].name, "bob");
  EXPECT_TRUE(e.seats[3].name.empty());
  EXPECT_EQ(e.observers, 7);
  p = delta({{0x08, 1}});
  EXPECT_FALSE(cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, 1), p.data(), p.size()));
  // A cut entry changes nothing of its seat.
  p = delta({{0x05, 4}, text("cut")});
  // The flags promise chips, but the payload ends after the name. Not even the name is stored, so
  // an entry must be read whole before its seat is touched.
  EXPECT_FALSE(cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, 1), p.data(), p.size()));
  EXPECT_TRUE(cache.get_table_users(5121).seats[4].name.empty());

  std::mt19937 rng(1072);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(rng() % 120);
    // About a third of the bytes are drawn from 0 to 11, so that plausible flags and seats,
    // including some just past 9, turn up often enough to get beyond the first checks.
    for (uint8_t& b : bytes) b = uint8_t(rng() % 3 == 0 ? rng() % 12 : rng());
    std::unique_ptr<uint8_t[]> heap(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), heap.get());
    cache.update_tuser_list(header(MSG_TABLE_USERS, 5121, 0, int32_t(rng() % 40), int32_t(rng()) % 3, 1),
                            heap.get(), bytes.size());
  }
  // Whatever the random records held, none of them added a table to the cache or dropped the one
  // in it.
  EXPECT_EQ(cache.count(), 1);
}

TEST_F(TourneyTables, TablePlayerRows)
{
  tourney_table_users_t e;
  e.table_id = 5121;
  e.observers = 2;
  e.seats[4] = {"[x]", "c", 2500};
  e.seats[1] = {"amy", "c", 100};
  std::vector<table_player_row_t> rows = table_player_rows(e);
  // Two taken seats in seat order, whatever order they were filled in, then two closing rows in
  // groups 3 and 4. Empty seats give no row.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "amy");
  EXPECT_EQ(rows[0].data, 1);
  // Brackets in a player's name are escaped, because the list's own labels use them as markup, as
  // the observers row below does.
  EXPECT_EQ(rows[1].name, "\\[x\\]");
  EXPECT_EQ(rows[1].chips, "2,500");
  EXPECT_EQ(rows[1].data, 4);
  EXPECT_EQ(rows[2].group, 3);
  EXPECT_EQ(rows[3].group, 4);
  EXPECT_EQ(rows[3].name, "[b  Observers:]");
  EXPECT_EQ(rows[3].chips, "2");
  // data depends on the row: the seat number for a player, the number of observers here.
  EXPECT_EQ(rows[3].data, 2);
}

// The chips of the selected table's players sort by value in every
// language, grouped as the screen shows them ("1.500" below "800" as text).
TEST_F(TourneyTables, SortTablePlayerChipsByValueInEveryLanguage)
{
  tourney_table_users_t e;
  e.table_id = 5121;
  e.observers = 3;
  e.seats[0] = {"a", "c", 1500};
  e.seats[1] = {"b", "c", 800};
  e.seats[2] = {"c", "c", 1234567};
  e.seats[3] = {"d", "c", 999};
  for (const char* code : {"en", "de", "ro", "hu", "bg"}) {
    SCOPED_TRACE(code);
    set_text_language(code);
    ListModel list;
    list.set_client_size(300, 200);
    list.add_column("name", 1);
    list.add_column("chips", 1);
    list.set_auto_update(false, false);
    // As the window hands them to its list: texts, sort values, group.
    for (const table_player_row_t& r : table_player_rows(e)) {
      const int row = list.append_item(r.name, false);
      list.set_item_text(row, 1, r.chips);
      // The sort value travels beside the text. Without it the order would rest on grouped text,
      // which differs between languages.
      list.set_item_sort(row, 1, r.sort);
      list.set_item_group(row, r.group);
      list.set_item_id(row, uint64_t(r.data));
    }
    list.set_auto_update(true, true);
    list.set_sort(1, true);
    // Only group 0 is collected, since the closing rows carry ids that are not seats. By value 800
    // < 999 < 1500 < 1234567, which is seats 1, 3, 0, 2.
    std::vector<uint64_t> seats;
    for (int i = 0; i < list.get_item_count(); ++i)
      if (list.get_item_group(i) == 0) seats.push_back(list.get_item_id(i));
    EXPECT_EQ(seats, (std::vector<uint64_t>{1, 3, 0, 2}));
  }
  set_text_language("en");
}

TEST_F(TourneyTables, TablesRequestThrottle)
{
  CTablesThrottle t;
  const uint64_t now = 1000000;
  EXPECT_TRUE(t.should_update(false, true, now));
  EXPECT_FALSE(t.should_update(false, true, now + 4999));  // 4 whole seconds: not more than 4
  EXPECT_FALSE(t.should_update(false, false, now + 60000));  // inactive: nothing
  // The five seconds run from the last accepted request at now. The refused call at now + 4999 did
  // not move that time, or this one would be refused too.
  EXPECT_TRUE(t.should_update(false, true, now + 5000));
  EXPECT_TRUE(t.should_update(true, false, now + 5001));  // forced: always
  // A forced request also counts as the last one, so the wait for unforced requests starts again
  // from it.
  EXPECT_EQ(t.last_update(), now + 5001);
}

}  // namespace
