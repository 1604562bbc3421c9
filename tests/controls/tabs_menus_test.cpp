// Tab strip and menu arithmetic without a display: adding tabs, hit tests,
// menu geometry, check and radio state, the press and release rules.
#include "controls/tab_strip.h"

#include <gtest/gtest.h>

namespace {

TEST(TabStrip, AddRefusesDuplicatePagesAndATwentyFirstTab)
{
  CTabStrip s;
  int page1 = 0, page2 = 0;
  EXPECT_EQ(s.add(&page1, "Tables"), 0);
  EXPECT_EQ(s.add(&page1, "Again"), -1);  // the same page twice
  EXPECT_EQ(s.add(nullptr, "No page"), 1);
  EXPECT_EQ(s.add(nullptr, "No page either"), 2);  // tabs without pages are never duplicates
  EXPECT_EQ(s.add(&page2, "Players"), 3);
  for (int i = 4; i < CTabStrip::kMaxTabs; ++i) EXPECT_EQ(s.add(nullptr, "t"), i);
  EXPECT_EQ(s.add(nullptr, "21st"), -1);
  EXPECT_EQ(s.count(), CTabStrip::kMaxTabs);
  EXPECT_EQ(s.selection(), -1);  // adding selects nothing by itself
  EXPECT_EQ(s.title(3), "Players");
  EXPECT_EQ(s.title(25), "");
  EXPECT_EQ(s.title(-1), "");
}

TEST(TabStrip, HitTestGivesTheSharedBorderToTheLeftTab)
{
  CTabStrip s;
  s.add(nullptr, "a");
  s.add(nullptr, "b");
  s.add(nullptr, "c");
  s.set_width(0, 40);
  s.set_width(1, 60);
  s.set_width(2, 30);
  struct row_t {
    int x, tab;
  } rows[] = {{-1, -1}, {0, 0}, {39, 0}, {40, 0}, {41, 1}, {100, 1}, {101, 2}, {130, 2}, {131, -1}};
  for (const row_t& r : rows) EXPECT_EQ(s.hit_test(r.x), r.tab) << r.x;
  EXPECT_EQ(s.tab_x(2), 100);
  CTabStrip empty;
  EXPECT_EQ(empty.hit_test(0), -1);
}

}  // namespace
