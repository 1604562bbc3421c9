// Where a box comes on the screen: off the dialog the player types in when
// the room opened it, off the other boxes always.
#include "ui/box_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const screen_rect_t kScreen{0, 0, 1280, 1024};
const screen_rect_t kBox{500, 420, 280, 140};

struct place_case_t {
  const char* name;
  screen_rect_t box;
  screen_rect_t area;
  std::vector<screen_rect_t> in_use;
  std::vector<screen_rect_t> boxes;
  screen_rect_t expected;
};

class BoxPlace : public testing::TestWithParam<place_case_t> {};

TEST_P(BoxPlace, KeysStayWithTheDialogTheBoxOpensBesideIt)
{
  const place_case_t& c = GetParam();
  const screen_rect_t at = place_box(c.box, c.area, c.in_use, c.boxes);
  EXPECT_EQ(at.x, c.expected.x);
  EXPECT_EQ(at.y, c.expected.y);
  EXPECT_EQ(at.width, c.box.width);
  EXPECT_EQ(at.height, c.box.height);
  // Whatever the case, a place found off the dialogs is inside the screen.
  if (!c.in_use.empty() && at != c.box) {
    EXPECT_TRUE(c.area.empty() || at.inside(c.area));
    for (const screen_rect_t& d : c.in_use) EXPECT_FALSE(at.intersects(d)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPlace,
    testing::Values(
        // Nothing in the way: where it was to come.
        place_case_t{"Free", kBox, kScreen, {}, {}, kBox},
        // A dialog elsewhere on the screen does not move it.
        place_case_t{"DialogElsewhere", kBox, kScreen, {{0, 0, 300, 200}}, {}, kBox},
        // Centred on the buy-in: to its right.
        place_case_t{"RightOfTheDialog", kBox, kScreen, {{430, 360, 420, 290}}, {}, {862, 420, 280, 140}},
        // No room to the right: to its left.
        place_case_t{"LeftOfTheDialog", kBox, kScreen, {{330, 360, 820, 290}}, {}, {38, 420, 280, 140}},
        // The dialog as wide as the screen: below it.
        place_case_t{"BelowTheDialog", kBox, kScreen, {{0, 300, 1280, 400}}, {}, {500, 712, 280, 140}},
        // No room below either: above it.
        place_case_t{"AboveTheDialog", kBox, kScreen, {{0, 300, 1280, 650}}, {}, {500, 148, 280, 140}},
        // The dialog fills the screen: over it, as there is nowhere else.
        place_case_t{"NowhereElse", kBox, kScreen, {{0, 0, 1280, 1024}}, {}, kBox},
        // Beside, it is moved into the screen the other way.
        place_case_t{"BesideAndIntoTheScreen", {500, 900, 280, 140}, kScreen, {{430, 800, 420, 200}}, {},
                     {862, 884, 280, 140}},
        // Two dialogs side by side: beside the one it would cover, where
        // it covers neither.
        place_case_t{"BesideTwoDialogs", kBox, kScreen, {{430, 360, 300, 290}, {735, 380, 200, 200}}, {},
                     {138, 420, 280, 140}},
        // Over both: beside the two as one.
        place_case_t{"BesideTwoDialogsItCovers", kBox, kScreen, {{430, 360, 300, 290}, {700, 380, 200, 200}}, {},
                     {912, 420, 280, 140}},
        // Another box at the same place: down and right.
        place_case_t{"OffAnotherBox", kBox, kScreen, {}, {kBox}, {528, 448, 280, 140}},
        // Beside the dialog, where another box already is: down and right
        // of it, still off the dialog.
        place_case_t{"BesideTheDialogOffAnotherBox", kBox, kScreen, {{430, 360, 420, 290}}, {{862, 420, 280, 140}},
                     {890, 448, 280, 140}},
        // A box already up when the player opens a larger dialog over it
        // (the cashier over a broadcast): beside the dialog.
        place_case_t{"InsideALaterDialog", kBox, kScreen, {{340, 260, 600, 500}}, {}, {952, 420, 280, 140}},
        // No bounds known: to the dialog's right all the same.
        place_case_t{"NoScreenKnown", kBox, {}, {{430, 360, 420, 290}}, {}, {862, 420, 280, 140}}),
    [](const testing::TestParamInfo<place_case_t>& info) { return std::string(info.param.name); });

}  // namespace
