#include "scene/frames.h"

#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// 60 x 20 with 4-pixel borders: distinct corner pixels, edges that vary only
// across their stretch, one centre colour.
CMyBitmap button_picture()
{
  CMyBitmap b = pattern_image(60, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 4; x < 56; ++x) set_px(b, x, y, 0xC80000u | (y << 8));
  for (int y = 4; y < 16; ++y)
    for (int x = 0; x < 60; ++x) set_px(b, x, y, 0x640000u | x);
  b.SolidFill(4, 4, 52, 12, wxColour(0x33, 0x33, 0x33));
  return b;
}

TEST(Frames, NinePatchKeepsCornersAndStretchesTheRest)
{
  const CMyBitmap src = button_picture();
  CMyBitmap dst;
  stretch_nine_patch(wxRect(4, 4, 4, 4), wxRect(0, 0, 60, 20), 200, 30, src, dst);
  ASSERT_EQ(dst.width(), 200);
  ASSERT_EQ(dst.height(), 30);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(px(dst, x, y), px(src, x, y));
      EXPECT_EQ(px(dst, 196 + x, y), px(src, 56 + x, y));
      EXPECT_EQ(px(dst, x, 26 + y), px(src, x, 16 + y));
      EXPECT_EQ(px(dst, 196 + x, 26 + y), px(src, 56 + x, 16 + y));
    }
  for (int x = 4; x < 196; ++x)
    for (int y = 0; y < 4; ++y) {
      ASSERT_EQ(px(dst, x, y), px(src, 4, y)) << x;
      ASSERT_EQ(px(dst, x, 26 + y), px(src, 4, 16 + y)) << x;
    }
  for (int y = 4; y < 26; ++y)
    for (int x = 0; x < 4; ++x) {
      ASSERT_EQ(px(dst, x, y), px(src, x, 4)) << y;
      ASSERT_EQ(px(dst, 196 + x, y), px(src, 56 + x, 4)) << y;
    }
  for (int y = 4; y < 26; ++y)
    for (int x = 4; x < 196; ++x) ASSERT_EQ(px(dst, x, y), 0x333333u);
}

TEST(Frames, NinePatchOddInputs)
{
  const CMyBitmap src = button_picture();
  CMyBitmap plain;
  stretch_nine_patch(wxRect(0, 0, 0, 0), wxRect(0, 0, 60, 20), 90, 25, src, plain);
  EXPECT_TRUE(same_pixels(plain, src.image().Scale(90, 25, wxIMAGE_QUALITY_NORMAL)));

  CMyBitmap kept = solid_image(3, 3, 0x123456);
  stretch_nine_patch(wxRect(4, 4, 4, 4), wxRect(0, 0, 60, 20), 0, 30, src, kept);
  EXPECT_EQ(kept.width(), 3);
  EXPECT_EQ(px(kept, 1, 1), 0x123456u);

  // Insets larger than the source or the target: no crash, the right size.
  CMyBitmap big;
  stretch_nine_patch(wxRect(50, 15, 50, 15), wxRect(0, 0, 60, 20), 30, 10, src, big);
  EXPECT_EQ(big.width(), 30);
  EXPECT_EQ(big.height(), 10);
  EXPECT_EQ(px(big, 0, 0), px(src, 0, 0));
  // A source rectangle partly outside the picture is cut to it.
  CMyBitmap cut;
  stretch_nine_patch(wxRect(2, 2, 2, 2), wxRect(50, 10, 40, 40), 20, 20, src, cut);
  EXPECT_EQ(px(cut, 0, 0), px(src, 50, 10));
  EXPECT_EQ(px(cut, 19, 19), px(src, 59, 19));
  CMyBitmap outside;
  stretch_nine_patch(wxRect(2, 2, 2, 2), wxRect(100, 100, 5, 5), 4, 4, src, outside);
  EXPECT_EQ(px(outside, 3, 3), 0xFFFFFFu);  // nothing lands: transparent in a mask
}

// Pieces that come out empty (zero insets, a source used up by its insets)
// add nothing: the target stays white there (transparent in a mask), never
// an opaque black bar; everything else comes from the source.
TEST(Frames, NinePatchEmptyPiecesAddNothing)
{
  const CMyBitmap src = solid_image(60, 20, 0x808080);
  struct Case {
    wxRect insets;
    int w, h;
    wxRect empty;  // the part no piece covers
  } cases[] = {
      {wxRect(0, 0, 0, 0), 90, 25, wxRect()},
      {wxRect(4, 4, 4, 0), 200, 30, wxRect()},
      {wxRect(0, 4, 0, 4), 200, 30, wxRect()},
      {wxRect(4, 0, 4, 0), 200, 30, wxRect()},
      {wxRect(0, 0, 4, 4), 8, 8, wxRect()},
      {wxRect(30, 4, 30, 4), 200, 30, wxRect(30, 0, 140, 30)},  // no source middle across
      {wxRect(4, 20, 4, 0), 200, 30, wxRect(0, 20, 200, 10)},   // bottom inset 0, top uses it all
  };
  for (const Case& c : cases) {
    CMyBitmap dst;
    stretch_nine_patch(c.insets, wxRect(0, 0, 60, 20), c.w, c.h, src, dst);
    ASSERT_EQ(dst.width(), c.w);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        wrong += px(dst, x, y) != (c.empty.Contains(x, y) ? 0xFFFFFFu : 0x808080u);
    EXPECT_EQ(wrong, 0) << c.insets.x << "," << c.insets.y << "," << c.insets.width << "," << c.insets.height;
  }
}

TEST(Frames, ColourShading)
{
  EXPECT_EQ(colour_lighter(wxColour(250, 100, 10), 15), wxColour(255, 115, 25));
  EXPECT_EQ(colour_darker(wxColour(10, 100, 250), 15), wxColour(0, 85, 235));
  EXPECT_EQ(colour_lighter(wxColour(0, 0, 0, 10), 0).Alpha(), 255);
  EXPECT_EQ(colour_darker(wxColour(255, 255, 255), 300), wxColour(0, 0, 0));
}

TEST(Frames, BevelBoxInAnImage)
{
  CMyBitmap img = solid_image(8, 7, 0x010101);
  const wxColour c(100, 100, 100);
  draw_bevel_box(img, wxRect(1, 1, 6, 5), c, 30, 40);
  const std::uint32_t L = 0x828282, D = 0x3C3C3C, C = 0x646464, O = 0x010101;
  const std::uint32_t want[7][8] = {
      {O, O, O, O, O, O, O, O},
      {O, L, L, L, L, L, D, O},
      {O, L, L, L, L, D, D, O},
      {O, L, L, C, C, D, D, O},
      {O, L, D, D, D, D, D, O},
      {O, D, D, D, D, D, D, O},
      {O, O, O, O, O, O, O, O},
  };
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px(img, x, y), want[y][x]) << x << "," << y;
}

}  // namespace
