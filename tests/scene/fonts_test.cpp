// Pixel sizes to point sizes and the scene-scaled font size: pure maths.
#include "scene/fonts.h"
#include "scene/my_scene.h"

#include "fake_owner.h"

#include <gtest/gtest.h>

namespace {

TEST(Fonts, PixelsToPointsAt96Ppi)
{
  const struct {
    int px, pt;
  } table[] = {{9, 7}, {10, 8}, {11, 8}, {12, 9}, {13, 10}, {14, 11}, {16, 12}, {20, 15}};
  // Points are pixels * 72 / ppi rounded to the nearest, halves up: 10 px gives 7.5 and so 8, 11
  // px gives 8.25 and so 8.
  for (const auto& row : table) EXPECT_EQ(font_point_size(row.px, 96), row.pt) << row.px << " px";
}

TEST(Fonts, BadResolutionAndHugeSizesAreBounded)
{
  // A resolution of 0 or less (a bad device) counts as 96.
  EXPECT_EQ(font_point_size(13, 0), 10);
  EXPECT_EQ(font_point_size(13, -5), 10);
  // 13 * 72 / 120 = 7.8, rounded to 8.
  EXPECT_EQ(font_point_size(13, 120), 8);
  // Sizes are clamped to 1..max_font_pixels.
  EXPECT_EQ(font_point_size(1000000, 96), font_point_size(max_font_pixels, 96));
  EXPECT_EQ(font_point_size(-3, 96), font_point_size(1, 96));
}

TEST(Fonts, TheCachedResolutionIsWhatPaintsStored)
{
  // The stored resolution outlives a test, so it is put back at the end for those that run later.
  const wxSize before = screen_ppi();
  set_screen_ppi(wxSize(120, 110));
  EXPECT_EQ(screen_ppi(), wxSize(120, 110));
  // The two axes differ on purpose: the conversion takes the horizontal 120, not 110.
  EXPECT_EQ(conversion_ppi(), 120);
  set_screen_ppi(wxSize(0, 0));
  EXPECT_EQ(conversion_ppi(), 96);
  set_screen_ppi(before);
}

TEST(Fonts, SceneFontSizeIsScaledAndAtLeastNine)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  EXPECT_EQ(scene_font_size(12, &scene), 12);
  // The floor of 9 holds even at the unscaled size.
  EXPECT_EQ(scene_font_size(5, &scene), 9);
  scene.set_scale(60, 100);
  // 12 * 60 / 100 = 7.2, which the floor raises to 9.
  EXPECT_EQ(scene_font_size(12, &scene), 9);  // 7 -> 9
  EXPECT_EQ(scene_font_size(20, &scene), 12);
  scene.set_scale(150, 100);
  EXPECT_EQ(scene_font_size(20, &scene), 30);
  EXPECT_EQ(scene_font_size(100000, &scene), max_font_pixels);
  EXPECT_EQ(scene_font_size(12, nullptr), 12);
  CSceneBitmap* s = new CSceneBitmap(&scene);
  // The sprite's size is scaled through its scene: 20 * 150 / 100 = 30.
  EXPECT_EQ(sprite_font_size(20, s), 30);
  s->release();
}

}  // namespace
