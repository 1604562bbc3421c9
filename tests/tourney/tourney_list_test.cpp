// The shown order of the tournament window's lists.
#include "tourney/tourney_list.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint64_t> ids(const std::vector<tlist_row_t>& rows)
{
  std::vector<uint64_t> out;
  for (const tlist_row_t& r : rows) out.push_back(r.id);
  return out;
}

TEST(TourneyListOrder, GroupFirstThenSortValueStable)
{
  // The player list: ranked players by rank, unranked (32) in list order,
  // finished players (group 2) last by place.
  const std::vector<tlist_row_t> rows = {
      {1, {}, {0, 32, 32}, 0, 0},     {2, {}, {0, 100019, 100019}, 2, 0}, {3, {}, {0, 2, 2}, 0, 0},
      {4, {}, {0, 32, 32}, 0, 0},     {5, {}, {0, 100018, 100018}, 2, 0}, {6, {}, {0, 1, 1}, 0, 0},
      {7, {}, {}, 0, 0},  // no sort values: 0
  };
  struct {
    int column;
    bool ascending;
    std::vector<uint64_t> order;
  } cases[] = {
      {2, true, {7, 6, 3, 1, 4, 5, 2}},
      {2, false, {1, 4, 3, 6, 7, 2, 5}},
      {-1, true, {1, 3, 4, 6, 7, 2, 5}},  // no sort column: groups only, given order
      {9, true, {1, 3, 4, 6, 7, 2, 5}},   // a column beyond every row's values: all 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.ascending);
    std::vector<tlist_row_t> r = rows;
    sort_tlist_rows(r, c.column, c.ascending);
    EXPECT_EQ(ids(r), c.order);
  }
}

}  // namespace
