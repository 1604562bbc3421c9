// The player picture's arithmetic: fitting into the crop area, the frame's
// first size, the rules of a frame change, the resize by edges and corners,
// the cut of the result, and sizes that would otherwise be zero.
#include "account/pict_frame.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <climits>

namespace {

TEST(PictFrame, FitsThePictureIntoTheCropArea)
{
  const struct {
    wxSize picture, area, fitted;
  } cases[] = {
      {{200, 100}, {300, 300}, {200, 100}},  // fits: kept
      {{300, 300}, {300, 300}, {300, 300}},
      {{600, 300}, {300, 300}, {300, 150}},
      {{400, 500}, {300, 300}, {240, 300}},
      {{400, 600}, {100, 300}, {100, 150}},  // both sides fit in a narrow area
      {{600, 400}, {300, 100}, {150, 100}},
      {{30, 3000}, {300, 300}, {3, 300}},    // thin pictures keep a pixel
      {{3000, 30}, {300, 300}, {300, 3}},
      {{100000, 30}, {300, 300}, {300, 1}},
      {{400, 400}, {0, 0}, {1, 1}},           // no crop area in the skin
  };
  for (const auto& c : cases) {
    const wxSize got = fit_picture(c.picture, c.area);
    EXPECT_EQ(got, c.fitted) << c.picture.x << "x" << c.picture.y << " in " << c.area.x << "x" << c.area.y;
    EXPECT_GE(got.x, 1);
    EXPECT_GE(got.y, 1);
  }
}

TEST(PictFrame, FirstFrameIsThePlateAtThePictureScale)
{
  EXPECT_EQ(first_frame_size({96, 20}, {300, 150}, {600, 300}), wxSize(48, 10));
  EXPECT_EQ(first_frame_size({96, 20}, {200, 100}, {200, 100}), wxSize(96, 20));
  // A plate as large as the picture leaves 4 pixels.
  EXPECT_EQ(first_frame_size({96, 20}, {96, 50}, {96, 50}), wxSize(92, 20));
  // Degenerate: never below 1, never above the picture.
  EXPECT_EQ(first_frame_size({96, 20}, {3, 300}, {30, 3000}), wxSize(1, 2));
  EXPECT_EQ(first_frame_size({96, 20}, {1, 1}, {400, 400}), wxSize(1, 1));
  EXPECT_EQ(first_frame_size({0, 0}, {100, 100}, {100, 100}), wxSize(1, 1));
}

TEST(PictFrame, FrameChangesKeepTheRules)
{
  const wxRect picture(50, 40, 200, 100);
  const wxRect now(60, 50, 40, 20);  // frame sprite in the dialog
  // Accepted: relative to the picture.
  EXPECT_EQ(frame_request(picture, now, 70, 60, -1, -1), wxRect(20, 20, 40, 20));
  EXPECT_EQ(frame_request(picture, now, -1, -1, 15, 15), wxRect(10, 10, 15, 15));
  EXPECT_EQ(frame_request(picture, now, 210, 120, 40, 20), std::nullopt);  // jump longer than the frame
  const struct {
    int x, y, w, h;
    const char* why;
  } refused[] = {
      {60, 50, 14, 20, "narrower than 15"},  {60, 50, 40, 14, "lower than 15"},
      {49, 50, -1, -1, "left of the picture"}, {60, 39, -1, -1, "above the picture"},
      {211, 50, -1, -1, "past the right edge"}, {60, 121, -1, -1, "past the bottom"},
      {101, 50, -1, -1, "a step longer than the width"}, {60, 71, -1, -1, "a step longer than the height"},
  };
  for (const auto& r : refused) EXPECT_EQ(frame_request(picture, now, r.x, r.y, r.w, r.h), std::nullopt) << r.why;
  // A frame made smaller than 15 cannot even stay where it is; a resize
  // that brings both sides to 15 is taken.
  const wxRect tiny(50, 40, 10, 5);
  EXPECT_EQ(frame_request(picture, tiny, 52, 40, -1, -1), std::nullopt);
  EXPECT_EQ(frame_request(picture, tiny, 50, 40, 15, 15), wxRect(0, 0, 15, 15));
}

TEST(PictFrame, ResizeByEdgesAndCorners)
{
  // Frame 40 x 20 at (10, 10) of the picture; its sprite at (60, 50).
  const wxRect frame(10, 10, 40, 20), sprite(60, 50, 40, 20);
  const wxSize start(40, 20);
  // Bottom-right locked: the ratio of the press (2:1) holds.
  EXPECT_EQ(resize_frame(frame, sprite, {120, 70}, FRAME_RIGHT | FRAME_BOTTOM, start, true),
            wxRect(10, 10, 60, 30));
  // Unlocked (Ctrl): width and height follow the pointer on their own.
  EXPECT_EQ(resize_frame(frame, sprite, {120, 90}, FRAME_RIGHT | FRAME_BOTTOM, start, false),
            wxRect(10, 10, 60, 40));
  // Top-left locked: the bottom edge stays at 30.
  const wxRect tl = resize_frame(frame, sprite, {40, 30}, FRAME_LEFT | FRAME_TOP, start, true);
  EXPECT_EQ(tl, wxRect(-10, 0, 60, 30));
  EXPECT_EQ(tl.y + tl.height, frame.y + frame.height);
  // Top edge alone, locked: the height changes and the width with it, the
  // left edge fixed.
  EXPECT_EQ(resize_frame(frame, sprite, {70, 40}, FRAME_TOP, start, true), wxRect(10, 0, 60, 30));
  EXPECT_EQ(resize_frame(frame, sprite, {70, 40}, FRAME_TOP, start, false), wxRect(0 + 10, 0, 40, 30));
  // Left edge unlocked: the height stays.
  EXPECT_EQ(resize_frame(frame, sprite, {70, 90}, FRAME_LEFT, start, false), wxRect(20, 10, 30, 20));
  // Bottom alone, locked.
  EXPECT_EQ(resize_frame(frame, sprite, {70, 80}, FRAME_BOTTOM, start, true), wxRect(10, 10, 60, 30));
  // A zero start size divides by nothing.
  const wxRect odd = resize_frame(frame, sprite, {70, 80}, FRAME_BOTTOM, {0, 0}, true);
  EXPECT_EQ(odd.height, 30);
}

TEST(PictFrame, HotRegionsOfTinyFramesStayNonNegative)
{
  for (const wxSize s : {wxSize(40, 20), wxSize(1, 1), wxSize(5, 3)}) {
    const auto regions = frame_regions(s.x, s.y);
    ASSERT_EQ(regions.size(), 9u);
    for (const frame_region_t& r : regions) {
      EXPECT_GE(r.rect.width, 0);
      EXPECT_GE(r.rect.height, 0);
    }
    EXPECT_EQ(regions.back().id, FRAME_MOVE);
    EXPECT_EQ(regions.back().rect, wxRect(0, 0, s.x, s.y));
  }
  EXPECT_EQ(frame_regions(40, 20)[5].rect, wxRect(36, 16, 4, 4));
  EXPECT_EQ(frame_regions(40, 20)[5].id, FRAME_RIGHT | FRAME_BOTTOM);
}

TEST(PictFrame, ResultIsTheFramedPortionAtTheTableSize)
{
  wxInitializer init;
  ASSERT_TRUE(init.IsOk());
  // Left half red, right half blue; working picture at half size.
  wxImage source(600, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 600; ++x) source.SetRGB(x, y, x < 300 ? 255 : 0, 0, x < 300 ? 0 : 255);
  EXPECT_EQ(frame_on_source({150, 0, 150, 150}, {300, 150}, {600, 300}), wxRect(300, 0, 300, 300));
  const wxImage right = cut_picture(source, {150, 0, 150, 150}, {300, 150}, {96, 20});
  ASSERT_TRUE(right.IsOk());
  EXPECT_EQ(right.GetSize(), wxSize(96, 20));
  EXPECT_EQ(right.GetBlue(48, 10), 255);
  EXPECT_EQ(right.GetRed(48, 10), 0);
  // A frame past the picture, or of no size, is clipped to a pixel inside.
  EXPECT_EQ(frame_on_source({290, 140, 50, 50}, {300, 150}, {600, 300}), wxRect(580, 280, 20, 20));
  EXPECT_EQ(frame_on_source({0, 0, 0, 0}, {300, 150}, {600, 300}), wxRect(0, 0, 1, 1));
  EXPECT_EQ(frame_on_source({5, 5, 1, 1}, {1, 1}, {30, 3000}).GetSize(), wxSize(1, 1));
  EXPECT_FALSE(cut_picture(wxImage(), {0, 0, 10, 10}, {10, 10}, {96, 20}).IsOk());
  // Without a table size the cut keeps its own.
  EXPECT_EQ(cut_picture(source, {0, 0, 30, 15}, {300, 150}, {0, 0}).GetSize(), wxSize(60, 30));
}

TEST(PictFrame, FrameImagesDashTheBorderAndDarkenInside)
{
  wxInitializer init;
  wxImage image, mask;
  draw_frame_images(40, 20, image, mask);
  ASSERT_EQ(image.GetSize(), wxSize(40, 20));
  EXPECT_EQ(mask.GetRed(20, 10), 150);  // inside: shows the picture darkened
  EXPECT_EQ(image.GetRed(20, 10), 0);
  EXPECT_EQ(image.GetRed(0, 0), 255);   // bit 1 of 0 clear: white
  EXPECT_EQ(image.GetRed(2, 0), 0);     // bit 1 of 2 set: black
  EXPECT_EQ(mask.GetRed(1, 0), 230);    // odd: shows through
  EXPECT_EQ(mask.GetRed(2, 0), 0);
  EXPECT_EQ(image.GetRed(39, 3), 0);    // right column by y
  draw_frame_images(0, -5, image, mask);
  EXPECT_EQ(image.GetSize(), wxSize(1, 1));
}

}  // namespace
