/*
 * Checks how skin file names are joined to the skin directory and how a mask is made for a
 * picture. In a mask, white marks the see-through pixels and black the solid ones. The sources are
 * tried on small pictures: alpha, mask colour, mask file, and all black when none of these serves.
 */
#include "common/skin_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

unsigned char grey(const wxImage& m, int x, int y)
{
  EXPECT_EQ(m.GetRed(x, y), m.GetGreen(x, y));
  EXPECT_EQ(m.GetRed(x, y), m.GetBlue(x, y));
  return m.GetRed(x, y);
}

// The three channels differ on purpose: a mask that merely copied the picture would fail the
// equal-channel checks in grey().
wxImage picture(int w, int h)
{
  wxImage p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetRGB(x, y, 10, 20, 30);
  return p;
}

}  // namespace

TEST(SkinPath, JoinsTheSkinDirectory)
{
  EXPECT_EQ(skin_native_path("a/b/c.png"), "a/b/c.png");
  EXPECT_EQ(skin_native_path("c.png"), "c.png");
  EXPECT_EQ(skin_get_path("skin.ini"), "skin.ini");  // no directory yet: relative
  skin_set_dir("/game/gfx");
  EXPECT_EQ(skin_get_dir(), "/game/gfx");
  EXPECT_EQ(skin_get_path("small/skin.ini"), "/game/gfx/small/skin.ini");
  EXPECT_EQ(skin_get_path("cardback.png"), "/game/gfx/cardback.png");
  // The directory outlives the test, and the relative result expected above needs it empty at the
  // start.
  skin_set_dir("");
}

TEST(SkinMask, FromAlpha)
{
  wxImage p = picture(3, 1);
  p.InitAlpha();
  p.SetAlpha(0, 0, 0);
  p.SetAlpha(1, 0, 255);
  p.SetAlpha(2, 0, 128);
  wxImage m;
  skin_make_mask(m, p, "", "", 1);
  ASSERT_TRUE(m.IsOk());
  ASSERT_EQ(m.GetSize(), wxSize(3, 1));
  EXPECT_EQ(grey(m, 0, 0), 255);
  EXPECT_EQ(grey(m, 1, 0), 0);
  // Alpha is inverted: 255 - 128 = 127.
  EXPECT_EQ(grey(m, 2, 0), 127);
}

TEST(SkinMask, FromMaskColourCoversTheFirstFrame)
{
  wxImage p = picture(4, 2);
  p.SetRGB(0, 0, 255, 0, 255);
  p.SetRGB(1, 1, 255, 0, 255);
  p.SetRGB(2, 0, 255, 0, 255);  // second frame: not in the mask
  p.SetMaskColour(255, 0, 255);
  wxImage m;
  // Two frames in a width of 4 give a mask 2 wide.
  skin_make_mask(m, p, "", "", 2);
  ASSERT_EQ(m.GetSize(), wxSize(2, 2));
  EXPECT_EQ(grey(m, 0, 0), 255);
  EXPECT_EQ(grey(m, 1, 0), 0);
  EXPECT_EQ(grey(m, 0, 1), 0);
  EXPECT_EQ(grey(m, 1, 1), 255);
}

TEST(SkinMask, FromMaskFileElseAllBlackElseEmpty)
{
  TempDir dir;
  wxImage file_mask(2, 2);
  file_mask.SetRGB(1, 1, 255, 255, 255);
  ASSERT_TRUE(file_mask.SaveFile(dir.file("m.bmp"), wxBITMAP_TYPE_BMP));
  dir.write("broken.png", "not a picture");

  wxImage m;
  skin_make_mask(m, picture(2, 2), "m.bmp", dir.path(), 1);
  ASSERT_TRUE(m.IsOk());
  EXPECT_EQ(grey(m, 1, 1), 255);
  EXPECT_EQ(grey(m, 0, 0), 0);

  for (const char* name : {"", "none.bmp", "broken.png"}) {
    SCOPED_TRACE(name);
    // The picture is 3x2, unlike the 2x2 mask loaded above, so a stale result left in m would
    // show.
    skin_make_mask(m, picture(3, 2), name, dir.path(), 1);
    ASSERT_TRUE(m.IsOk());
    ASSERT_EQ(m.GetSize(), wxSize(3, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(grey(m, x, y), 0);
  }

  // Without a valid picture, m must lose its earlier image even though the mask file itself loads.
  skin_make_mask(m, wxImage(), "m.bmp", dir.path(), 1);
  EXPECT_FALSE(m.IsOk());
}
