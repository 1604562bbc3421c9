// Where a box comes on the screen: inside the work area, off the dialog the
// player types in when the room opened it, and clear of the other boxes'
// text and buttons always.
#include "ui/box_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const screen_rect_t kScreen{0, 0, 1280, 1024};
const screen_rect_t kSmallScreen{0, 0, 800, 600};
const screen_rect_t kBox{500, 420, 280, 140};
// A box's text and its button within it, as a message box lays them out.
const std::vector<screen_rect_t> kParts{{16, 16, 248, 60}, {98, 100, 84, 26}};

placed_box_t at(const screen_rect_t& r, const std::vector<screen_rect_t>& parts = {}) { return {r, parts}; }

// The text and buttons of `a` that `b` covers, or of `b` that `a` covers.
bool hides(const placed_box_t& a, const placed_box_t& b)
{
  const auto covers = [](const screen_rect_t& r, const placed_box_t& o) {
    if (o.parts.empty()) return r.intersects(o.rect);
    for (const screen_rect_t& p : o.parts)
      if (r.intersects({o.rect.x + p.x, o.rect.y + p.y, p.width, p.height})) return true;
    return false;
  };
  return covers(a.rect, b) || covers(b.rect, a);
}

struct place_case_t {
  const char* name;
  placed_box_t box;
  screen_rect_t area;
  std::vector<screen_rect_t> in_use;
  std::vector<placed_box_t> boxes;
  screen_rect_t expected;
};

class BoxPlace : public testing::TestWithParam<place_case_t> {};

TEST_P(BoxPlace, KeysStayWithTheDialogTheBoxOpensBesideIt)
{
  const place_case_t& c = GetParam();
  const screen_rect_t got = place_box(c.box, c.area, c.in_use, c.boxes);
  EXPECT_EQ(got.x, c.expected.x);
  EXPECT_EQ(got.y, c.expected.y);
  EXPECT_EQ(got.width, c.box.rect.width);
  EXPECT_EQ(got.height, c.box.rect.height);
  // Whatever the case, the box lies inside the screen, and a place found
  // off the dialogs is off every one of them; no box hides another's text
  // or buttons.
  EXPECT_TRUE(c.area.empty() || got.inside(c.area));
  if (!c.in_use.empty() && got != c.box.rect) {
    for (const screen_rect_t& d : c.in_use) EXPECT_FALSE(got.intersects(d));
  }
  for (const placed_box_t& b : c.boxes) EXPECT_FALSE(hides({got, c.box.parts}, b));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPlace,
    testing::Values(
        // Nothing in the way: where it was to come.
        place_case_t{"Free", at(kBox), kScreen, {}, {}, kBox},
        // A dialog elsewhere on the screen does not move it.
        place_case_t{"DialogElsewhere", at(kBox), kScreen, {{0, 0, 300, 200}}, {}, kBox},
        // Centred on the buy-in: to its right.
        place_case_t{"RightOfTheDialog", at(kBox), kScreen, {{430, 360, 420, 290}}, {}, {862, 420, 280, 140}},
        // No room to the right: to its left.
        place_case_t{"LeftOfTheDialog", at(kBox), kScreen, {{330, 360, 820, 290}}, {}, {38, 420, 280, 140}},
        // The dialog as wide as the screen: below it.
        place_case_t{"BelowTheDialog", at(kBox), kScreen, {{0, 300, 1280, 400}}, {}, {500, 712, 280, 140}},
        // No room below either: above it.
        place_case_t{"AboveTheDialog", at(kBox), kScreen, {{0, 300, 1280, 650}}, {}, {500, 148, 280, 140}},
        // The dialog fills the screen: over it, as there is nowhere else.
        place_case_t{"NowhereElse", at(kBox), kScreen, {{0, 0, 1280, 1024}}, {}, kBox},
        // Beside, it is moved into the screen the other way.
        place_case_t{"BesideAndIntoTheScreen", at({500, 900, 280, 140}), kScreen, {{430, 800, 420, 200}}, {},
                     {862, 884, 280, 140}},
        // Two dialogs side by side: beside the one it would cover, where
        // it covers neither.
        place_case_t{"BesideTwoDialogs", at(kBox), kScreen, {{430, 360, 300, 290}, {735, 380, 200, 200}}, {},
                     {138, 420, 280, 140}},
        // Over both: beside the two as one.
        place_case_t{"BesideTwoDialogsItCovers", at(kBox), kScreen, {{430, 360, 300, 290}, {700, 380, 200, 200}}, {},
                     {912, 420, 280, 140}},
        // Another box at the same place: just below it.
        place_case_t{"OffAnotherBox", at(kBox), kScreen, {}, {at(kBox)}, {500, 572, 280, 140}},
        // A box a little lower than another would hide its text and
        // buttons (one that only misses its title bar, too).
        place_case_t{"SlightlyLowerThanAnother", at({500, 440, 280, 140}, kParts), kScreen, {}, {at(kBox, kParts)},
                     {500, 572, 280, 140}},
        place_case_t{"LowerByAStep", at({528, 448, 280, 140}, kParts), kScreen, {}, {at(kBox, kParts)},
                     {528, 572, 280, 140}},
        // A small box inside a larger one: off it, above it as that is
        // nearer.
        place_case_t{"InsideAnother", at({560, 470, 160, 60}), kScreen, {}, {at({460, 400, 360, 220}, kParts)},
                     {560, 328, 160, 60}},
        // Over no text and no button of the other (its margin only): where
        // it was to come.
        place_case_t{"OverAMarginOnly", at({500, 550, 280, 140}, kParts), kScreen, {}, {at(kBox, kParts)},
                     {500, 550, 280, 140}},
        // Beside the dialog, where another box already is: below that box,
        // still off the dialog.
        place_case_t{"BesideTheDialogOffAnotherBox", at(kBox), kScreen, {{430, 360, 420, 290}},
                     {at({862, 420, 280, 140})}, {862, 572, 280, 140}},
        // Off another box near the bottom of the screen: above it, never off
        // the screen.
        place_case_t{"OffAnotherBoxAtTheBottom", at({260, 440, 280, 140}), kSmallScreen, {},
                     {at({260, 440, 280, 140})}, {260, 288, 280, 140}},
        // Coming off the screen: moved into it.
        place_case_t{"IntoTheScreen", at({700, 520, 280, 140}), kSmallScreen, {}, {}, {520, 460, 280, 140}},
        // Off another box, not onto the dialog the player types in.
        place_case_t{"OffAnotherBoxNotOntoTheDialog", at(kBox), kScreen, {{430, 572, 420, 290}}, {at(kBox)},
                     {500, 268, 280, 140}},
        // A box already up when the player opens a larger dialog over it
        // (the cashier over a broadcast): beside the dialog.
        place_case_t{"InsideALaterDialog", at(kBox), kScreen, {{340, 260, 600, 500}}, {}, {952, 420, 280, 140}},
        // No bounds known: to the dialog's right all the same.
        place_case_t{"NoScreenKnown", at(kBox), {}, {{430, 360, 420, 290}}, {}, {862, 420, 280, 140}}),
    [](const testing::TestParamInfo<place_case_t>& info) { return std::string(info.param.name); });

// Boxes that come one after another at the centre of a small screen (the
// room's notices): each lies inside the screen, clear of the text and the
// buttons of the others; where a box finds no such place beside the
// others, they are laid out afresh in rows. Where the screen holds no more
// so, inside it all the same.
TEST(BoxPlaceOnASmallScreen, EachBoxStaysOnTheScreenClearOfTheOthers)
{
  for (const int count : {4, 8, 12}) {
    SCOPED_TRACE(count);
    std::vector<placed_box_t> placed;
    const screen_rect_t centre{250, 230, 300, 140};
    for (int i = 0; i < count; ++i) {
      const std::vector<screen_rect_t> places = place_boxes(at(centre, kParts), kSmallScreen, {}, placed);
      ASSERT_EQ(places.size(), placed.size() + 1);
      for (size_t j = 0; j < placed.size(); ++j) placed[j].rect = places[j];
      placed.push_back({places.back(), kParts});
      for (size_t j = 0; j < placed.size(); ++j) {
        const screen_rect_t& r = placed[j].rect;
        EXPECT_TRUE(r.inside(kSmallScreen)) << "box " << j << " of " << i + 1 << " at " << r.x << "," << r.y;
        // Eight of these fit: four rows of two.
        for (size_t k = j + 1; k < placed.size() && i < 8; ++k)
          EXPECT_FALSE(hides(placed[j], placed[k])) << "boxes " << j << " and " << k << " of " << i + 1;
      }
    }
  }
  // A box larger than the screen keeps its top-left corner on it.
  const screen_rect_t huge = place_box(at({-50, -40, 900, 700}), kSmallScreen, {}, {});
  EXPECT_EQ(huge.x, 0);
  EXPECT_EQ(huge.y, 0);
}

// Laid out afresh only where the new box finds no clear place: boxes that
// fit beside each other stay where they are.
TEST(BoxPlaceOnASmallScreen, BoxesStayWhereANewOneFitsBesideThem)
{
  const std::vector<placed_box_t> before{at({250, 230, 300, 140}, kParts), at({250, 382, 300, 140}, kParts)};
  const std::vector<screen_rect_t> places = place_boxes(at({250, 230, 300, 140}, kParts), kSmallScreen, {}, before);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], before[0].rect);
  EXPECT_EQ(places[1], before[1].rect);
  EXPECT_EQ(places[2], (screen_rect_t{250, 78, 300, 140}));
  // Not over the dialog the player types in, though: the new box then
  // hides the least it can.
  const std::vector<screen_rect_t> dialog{{0, 0, 800, 200}};
  const std::vector<placed_box_t> three{at({250, 230, 300, 140}, kParts), at({250, 382, 300, 140}, kParts),
                                        at({0, 230, 240, 140}, kParts)};
  const std::vector<screen_rect_t> kept = place_boxes(at({250, 230, 300, 140}, kParts), kSmallScreen, dialog, three);
  ASSERT_EQ(kept.size(), 4u);
  for (size_t i = 0; i < three.size(); ++i) EXPECT_EQ(kept[i], three[i].rect);
  EXPECT_FALSE(kept[3].intersects(dialog[0]));
}

}  // namespace
