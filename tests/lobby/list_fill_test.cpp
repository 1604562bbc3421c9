// A table list kept up to date by the server's deltas and by filter changes
// holds what a list rebuilt from scratch holds: each shown table once, under
// its id, with its cells and group, and every column's order sorted.
#include "lobby/list_fill.h"

#include "controls/list_compare.h"
#include "controls/list_model.h"
#include "lobby/table_rows.h"
#include "support/list_order.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const wxColour kReal(0, 0, 0), kPlay(0, 0, 128);

// The lobby's cash list: eight columns, players descending, ties by players
// and stakes.
void make_columns(ListModel& list)
{
  list.set_client_size(560, 300);
  for (int c = 0; c < 8; ++c) list.add_column("c", 1);
  list.set_sort(3, false);
  list.add_sort_column(3);
  list.add_sort_column(1);
}

struct shown_row_t {
  std::vector<wxString> texts;
  std::vector<int> sorts;
  int group = 0;
};

// Every row by its id; a second row with the same id fails the test.
std::map<uint64_t, shown_row_t> rows_by_id(const ListModel& list)
{
  std::map<uint64_t, shown_row_t> out;
  for (int i = 0; i < list.get_item_count(); ++i) {
    shown_row_t row;
    // Column 0 of a table is written when its row is made (a rename keeps it).
    const bool heading = is_heading_group(list.get_item_group(i));
    for (int c = 0; c < 8; ++c) {
      row.texts.push_back(c > 0 || heading ? list.get_item_text(i, c) : wxString());
      row.sorts.push_back(list.get_item_sort(i, c));
    }
    row.group = list.get_item_group(i);
    EXPECT_TRUE(out.emplace(list.get_item_id(i), row).second) << "id " << list.get_item_id(i) << " twice";
  }
  return out;
}

void expect_every_order_sorted(ListModel& list)
{
  const int shown = list.current_column();
  const bool up = list.ascending();
  for (int c = 0; c < 8; ++c) {
    list.set_sort(c, true);
    for (int i = 1; i < list.get_item_count(); ++i)
      ASSERT_LE(reference_compare(*list.get_row(i - 1, false), *list.get_row(i, false), c, {3, 1}), 0) << "column " << c << " row " << i;
  }
  list.set_sort(shown, up);
}

}  // namespace

TEST(ListFill, DeltasAndFilterChangesKeepTheListAsARebuildMakesIt)
{
  table_map_t map;
  init_table_map(map);
  std::mt19937 rng(37);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  auto set_fields = [&](lobby_table_t& t) {
    t.small_blind = 1 + pick(80);
    t.big_blind = t.small_blind * 2;
    t.small_bet = t.big_blind;
    t.big_bet = t.big_blind * 2;
    t.limit = 1 + pick(3);
    t.max_seats = 2 + pick(9);
    t.seated = pick(t.max_seats + 1);
    t.waiting = pick(4);
    t.avg_pot = pick(3) ? pick(50000) : 0;
    t.flop_percent = pick(3) ? pick(100) : 0;
    t.hands_per_hour = pick(3) ? pick(120) : 0;
    t.real_money = pick(2) == 0;
    t.name = wxString::Format("Table %d", pick(40));  // many equal names
  };
  auto table = [&](int n) -> lobby_table_t& {
    const uint64_t id = uint64_t(n + 1) << 10;
    if (lobby_table_t* t = map.find(id)) return *t;
    lobby_table_t fresh;
    fresh.id = id;
    fresh.list = n % 9 == 0 ? 2 : 1;  // some tables of another list
    set_fields(fresh);
    map.insert(fresh);
    return *map.find(id);
  };
  for (int n = 0; n < 400; ++n) table(n);

  ListModel kept;
  make_columns(kept);
  filter_sel_t sel{};
  fill_table_list(kept, map, 1, {}, sel, 0, kReal, kPlay);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    if (round % 8 == 7) {
      // A filter picked: the list is rebuilt from the map.
      sel = {pick(4), pick(5), pick(4), 0};
      fill_table_list(kept, map, 1, {}, sel, 0, kReal, kPlay);
    } else {
      // A record of deltas: changed, new, deleted and repeated tables.
      std::vector<uint64_t> touched;
      for (int k = 1 + pick(12); k > 0; --k) {
        lobby_table_t& t = table(pick(460));
        switch (pick(5)) {
        case 0:
          t.deleted = true;
          break;
        case 1:
          t.seated = pick(t.max_seats + 1);  // only the players
          break;
        default:
          set_fields(t);
          break;
        }
        touched.push_back(t.id);
        if (pick(6) == 0) touched.push_back(t.id);
      }
      fill_table_list(kept, map, 1, touched, sel, 0, kReal, kPlay);
    }
    std::string why;
    ASSERT_TRUE(kept.check_consistency(&why)) << why;
    ListModel rebuilt;
    make_columns(rebuilt);
    fill_table_list(rebuilt, map, 1, {}, sel, 0, kReal, kPlay);
    const auto shown = rows_by_id(kept);
    const auto expected = rows_by_id(rebuilt);
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& [id, row] : expected) {
      const auto it = shown.find(id);
      ASSERT_NE(it, shown.end()) << "id " << id << " not shown";
      for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(it->second.texts[size_t(c)], row.texts[size_t(c)]) << "id " << id << " column " << c;
        EXPECT_EQ(it->second.sorts[size_t(c)], row.sorts[size_t(c)]) << "id " << id << " column " << c;
      }
      EXPECT_EQ(it->second.group, row.group) << "id " << id;
    }
    // The records know whether they are listed.
    map.for_each([&](lobby_table_t& t, auto*, void*) {
      if (t.list == 1) {
        EXPECT_EQ(t.in_list, shown.count(t.id) == 1) << t.id;
      }
      return true;
    });
    expect_every_order_sorted(kept);
  }
}
