/*
 * Checks how lobby records are filtered, turned into list cells and planned into list updates,
 * using records built by hand. Ring games and tourneys share lobby_table_t, and several fields
 * change meaning with the list: for a tourney small_bet is the start time, seated the buy-in and
 * the low byte of avg_pot the state. Filters take the current time as an argument, so their
 * results do not depend on the clock. The fill plan works on a table_map_t and writes its marks
 * back into it, so the second plan starts from what the first one left.
 */
#include "lobby/table_rows.h"

#include "app/local_time.h"

#include <gtest/gtest.h>

namespace {

lobby_table_t ring(int32_t small_bet, int limit, int seats)
{
  lobby_table_t t;
  t.list = 1;
  t.small_bet = small_bet;
  t.limit = limit;
  t.max_seats = seats;
  return t;
}

// The tourney number sits above the low ten bits of the id, so 123 << 10 is listed as "123". The
// start time goes in small_bet.
lobby_table_t tourney(int list, int32_t start = 0)
{
  lobby_table_t t;
  t.list = list;
  t.id = uint64_t(123) << 10;
  t.small_bet = start;
  return t;
}

}  // namespace

// The first three selectors are stakes, limit and seats, and 0 lets everything through. Stakes are
// split by small_bet: 5 is the last value of item 1, 50 the last of item 2, and 51 belongs to item
// 3. The third seats item takes 8 and 11 seats but not 7.
TEST(Filters, RingBoundaries)
{
  struct row_t {
    lobby_table_t t;
    filter_sel_t sel;
    bool pass;
  };
  const row_t rows[] = {
      {ring(5, 1, 9), {1, 0, 0, 0}, true},   {ring(6, 1, 9), {1, 0, 0, 0}, false},
      {ring(6, 1, 9), {2, 0, 0, 0}, true},   {ring(50, 1, 9), {2, 0, 0, 0}, true},
      {ring(51, 1, 9), {2, 0, 0, 0}, false}, {ring(51, 1, 9), {3, 0, 0, 0}, true},
      {ring(5, 2, 9), {0, 3, 0, 0}, true},   {ring(5, 3, 9), {0, 3, 0, 0}, false},
      {ring(5, 3, 9), {0, 4, 0, 0}, true},   {ring(5, 1, 2), {0, 0, 1, 0}, true},
      {ring(5, 1, 6), {0, 0, 2, 0}, true},   {ring(5, 1, 7), {0, 0, 3, 0}, false},
      {ring(5, 1, 8), {0, 0, 3, 0}, true},   {ring(5, 1, 11), {0, 0, 3, 0}, true},
      {ring(5, 1, 7), {0, 0, 9, 0}, true},  // an item not named passes
  };
  for (const auto& r : rows)
    EXPECT_EQ(filter_table(r.t, r.sel, 0), r.pass) << r.t.small_bet << "/" << r.t.limit << "/" << r.t.max_seats;
}

TEST(Filters, TourneyBoundaries)
{
  lobby_table_t sng = tourney(6);
  sng.max_seats = 10;
  EXPECT_TRUE(filter_table(sng, {3, 0, 0, 0}, 0));
  EXPECT_TRUE(filter_table(sng, {4, 0, 0, 0}, 0));
  sng.max_seats = 7;
  EXPECT_FALSE(filter_table(sng, {3, 0, 0, 0}, 0));

  const int32_t now = 1718000000;  // a Monday, 06:13 UTC
  // Days and weeks are whole multiples since the epoch in UTC. The epoch was a Thursday, so the
  // week of this Monday ends at 1718236800, Thursday 00:00 UTC, not on the following Monday.
  const int32_t day_end = (now / 86400 + 1) * 86400;
  const int32_t week_end = (now / 604800 + 1) * 604800;
  // Item 1 covers the next three hours (10800 s). Like the day and week limits, it includes its
  // last second.
  EXPECT_TRUE(filter_table(tourney(7, now + 10800), {1, 0, 0, 0}, now));
  EXPECT_FALSE(filter_table(tourney(7, now + 10801), {1, 0, 0, 0}, now));
  EXPECT_TRUE(filter_table(tourney(7, day_end), {2, 0, 0, 0}, now));
  EXPECT_FALSE(filter_table(tourney(7, day_end + 1), {2, 0, 0, 0}, now));
  EXPECT_TRUE(filter_table(tourney(7, week_end), {3, 0, 0, 0}, now));
  EXPECT_FALSE(filter_table(tourney(7, week_end + 1), {3, 0, 0, 0}, now));
  EXPECT_TRUE(filter_table(tourney(7, INT32_MAX), {0, 0, 0, 0}, INT32_MAX));
  // Now plus 10800 does not fit in 32 bits here. A limit that wrapped would turn negative and
  // wrongly refuse the tourney.
  EXPECT_TRUE(filter_table(tourney(7, INT32_MAX), {1, 0, 0, 0}, INT32_MAX - 5));

  lobby_table_t t = tourney(7);
  // A free tourney passes both item 1 and item 2, since item 2 has only an upper limit of 500. 501
  // is the first price for item 3.
  for (int32_t buyin : {0, 500, 501}) {
    t.seated = buyin;
    EXPECT_EQ(filter_table(t, {0, 0, 1, 0}, 0), buyin == 0);
    EXPECT_EQ(filter_table(t, {0, 0, 2, 0}, 0), buyin <= 500);
    EXPECT_EQ(filter_table(t, {0, 0, 3, 0}, 0), buyin > 500);
  }
  EXPECT_FALSE(filter_table(t, {0, 0, 4, 0}, 0));
  // Item 4 follows flag 0x8 and not the price: seated is still 501 from the loop.
  t.flags = 0x8;
  EXPECT_TRUE(filter_table(t, {0, 0, 4, 0}, 0));
  // Indexed by state, giving the one item that shows it. States 2 and 3 share item 2; 4, 6 and 7
  // have no item of their own and show only under 0.
  const int state_item_for[10] = {0, 1, 2, 2, 0, 3, 0, 0, 4, 5};
  for (int st = 1; st <= 9; ++st) {
    // The state shares avg_pot with the 4 in the next byte, so the filter must mask it out before
    // comparing.
    t.avg_pot = (4 << 8) | st;
    for (int item = 1; item <= 5; ++item)
      EXPECT_EQ(filter_table(t, {0, 0, 0, item}, 0), state_item_for[st] == item) << st << " " << item;
    EXPECT_TRUE(filter_table(t, {0, 3, 0, 0}, 0));
    EXPECT_FALSE(filter_table(t, {0, 1, 0, 0}, 0));
  }
  lobby_table_t nowhere;
  nowhere.list = 0;
  // A record in no list fails even when no filter is set.
  EXPECT_FALSE(filter_table(nowhere, {0, 0, 0, 0}, 0));
}

TEST(Filters, ItemsKeysAndStoredValues)
{
  EXPECT_EQ(filter_items(1, 1).size(), 5u);
  EXPECT_EQ(filter_items(6, 0).size(), 5u);
  EXPECT_EQ(filter_items(7, 3).size(), 6u);
  EXPECT_TRUE(filter_items(1, 3).empty());
  // The key uses the list number less one, so list 7 is stored under 6.
  EXPECT_EQ(filter_key(7, 3), "filter_6_3");
  EXPECT_EQ(filter_value("", 5), 0);
  EXPECT_EQ(filter_value("4", 5), 4);
  // A stored value must be an index below the item count. Anything else, text included, falls back
  // to 0, which filters nothing.
  EXPECT_EQ(filter_value("5", 5), 0);
  EXPECT_EQ(filter_value("-1", 5), 0);
  EXPECT_EQ(filter_value("x", 5), 0);
}

TEST(Rows, RingCells)
{
  lobby_table_t t = ring(10, 1, 9);
  t.name = "Alpha";
  t.small_blind = 5;
  t.big_blind = 10;
  t.big_bet = 20;
  t.real_money = true;
  t.avg_pot = 1234;
  t.seated = 4;
  t.waiting = 2;
  t.flop_percent = 35;
  auto cells = row_cells(t);
  EXPECT_EQ(cells.cells[0].text, "[i0301]Alpha");
  EXPECT_EQ(cells.cells[1].text, wxString(euro_sign) + "0.05/" + euro_sign + "0.10");
  // Sort keys are one above the number they stand for: 21 for a big bet of 20, and 1235 below for
  // a pot of 1234.
  EXPECT_EQ(cells.cells[1].sort, 21);
  EXPECT_EQ(cells.cells[2].text, "NL");
  EXPECT_EQ(cells.cells[3].text, "4/9");
  EXPECT_EQ(cells.cells[5].text, wxString(euro_sign) + "12");
  EXPECT_EQ(cells.cells[5].sort, 1235);
  EXPECT_EQ(cells.cells[6].text, "35%");
  EXPECT_EQ(cells.cells[7].text, "");
  EXPECT_EQ(cells.group, kGroupReal);
  t.avg_pot = 99;
  t.real_money = false;
  t.locked = true;
  t.limit = 3;
  cells = row_cells(t);
  EXPECT_EQ(cells.cells[0].text, "[i0300]Alpha");
  // With limit 3 and play money the cell shows the bets, 10/20, instead of the blinds 5/10, and
  // the amounts are no longer divided by 100.
  EXPECT_EQ(cells.cells[1].text, "10/20");
  EXPECT_EQ(cells.cells[5].text, "99");
  EXPECT_EQ(cells.group, kGroupPlay);
}

TEST(Rows, TourneyCells)
{
  // row_cells takes no time zone, so the zone must be set before the start time is checked at the
  // end.
  set_central_european_time();
  lobby_table_t t = tourney(6);
  EXPECT_EQ(row_cells(t).cells[0].text, "123");
  EXPECT_EQ(row_cells(t).cells[4].text, "Freeroll");
  // No start time yet (0): an empty cell, never "Jan 01 01:00" of 1970.
  EXPECT_EQ(row_cells(t).cells[1].text, "");
  EXPECT_EQ(row_cells(tourney(7)).cells[1].text, "");
  EXPECT_FALSE(row_cells(tourney(7, 1797193800)).cells[1].text.empty());
  t.flags = 0x8;
  t.seated = 100;
  t.waiting = 10;
  EXPECT_EQ(row_cells(t).cells[4].text, "100 + 10 MPs");
  t.flags = 0;
  t.seated = 1100;
  t.flop_percent = 500;
  // seated is the whole buy-in and includes the 500 in flop_percent: 1100 - 500 = 600, then 500,
  // then the fee of 10 in waiting. The fee needs decimals, so all three parts get them.
  EXPECT_EQ(row_cells(t).cells[4].text,
            wxString(euro_sign) + "6.00+" + euro_sign + "5.00+" + euro_sign + "0.10");  // decimals for all or none
  t.hands_per_hour = 3;
  t.max_seats = 9;
  EXPECT_EQ(row_cells(t).cells[7].text, "3 of 9");
  t.paused = true;
  EXPECT_EQ(row_cells(t).cells[5].text, "Paused");
  lobby_table_t s = tourney(7, 1718000000);
  EXPECT_EQ(row_cells(s).cells[1].sort, 1718000001);
  // 06:13 UTC is 08:13 in Central European summer time.
  EXPECT_NE(row_cells(s).cells[1].text.Find("08:13"), wxNOT_FOUND);
}

TEST(Rows, FillPlanDeltaAndFullRebuild)
{
  table_map_t map;
  init_table_map(map);
  const auto add = [&](uint64_t id, int list, int32_t sb, bool in_list, bool deleted) {
    lobby_table_t t = ring(sb, 1, 9);
    t.id = id;
    t.list = list;
    t.in_list = in_list;
    t.deleted = deleted;
    map.insert(t);
  };
  add(1, 1, 5, true, true);    // touched, in the list, deleted: removed
  add(2, 1, 100, true, false); // touched, fails "Micro": removed
  add(3, 1, 5, true, false);   // untouched: left
  add(4, 1, 5, false, false);  // touched, passes: written
  add(5, 2, 5, true, true);    // another list
  // Only the ids named here are looked at, which is why record 3 stays although it is in the list.
  auto plan = plan_fill_tables(map, 1, {4, 2, 1}, {1, 0, 0, 0}, 0);
  ASSERT_EQ(plan.write.size(), 1u);
  EXPECT_EQ(plan.write[0]->id, 4u);
  ASSERT_EQ(plan.remove.size(), 2u);
  // Planning changes the map too: removed records get the row mark and lose in_list.
  EXPECT_EQ(map.find(1)->row, kRowRemove);
  EXPECT_FALSE(map.find(2)->in_list);
  EXPECT_TRUE(map.find(3)->in_list);

  // No ids means a full rebuild. Records 1 to 4 are written, the deleted 1 among them; 5 belongs
  // to list 2.
  auto full = plan_fill_tables(map, 1, {}, {0, 0, 0, 0}, 0);
  EXPECT_EQ(full.write.size(), 4u);  // a full rebuild passes deleted records to the filter
  EXPECT_TRUE(heading_text(kGroupBlank).empty());
  EXPECT_EQ(heading_text(kGroupRealHeading), "[s08Real money tables:]");
}
