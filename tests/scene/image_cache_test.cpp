/*
 * Saves small pictures to a temporary folder, loads them into sprites with Initialize and checks
 * the pixels, the masks and the cache. A loaded sprite holds a picture and a separate mask, white
 * where it is transparent and black where it is opaque. The mask comes from the picture's alpha
 * channel, its mask colour or a mask file. The cache is shared by the whole process and lasts
 * until it is freed, so the fixture empties it after each test.
 */
#include "scene/image_cache.h"

#include "fake_owner.h"
#include "sprite_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Pictures written into a fresh folder for each test.
class ImageCache : public ::testing::Test {
protected:
  // Without this, pictures from one test would still count in image_cache_size() in the next.
  void TearDown() override { free_image_cache(); }

  wxString save(const std::string& name, const wxImage& img)
  {
    const wxString path = wxString::FromUTF8(dir.file(name));
    EXPECT_TRUE(img.SaveFile(path));
    return path;
  }
  wxString save_solid(const std::string& name, int w, int h, std::uint32_t rgb)
  {
    return save(name, solid_image(w, h, rgb).image());
  }

  TempDir dir;
  CMyScene scene{nullptr};
};

TEST_F(ImageCache, AlphaWinsOverTheMaskFile)
{
  wxImage pic(3, 1);
  pic.SetRGB(wxRect(0, 0, 3, 1), 10, 20, 30);
  pic.SetAlpha();
  pic.SetAlpha(0, 0, 0);
  pic.SetAlpha(1, 0, 255);
  pic.SetAlpha(2, 0, 100);
  const wxString file = save("alpha.png", pic);
  // This file is black, opaque everywhere, so a white pixel in the sprite's mask can only come
  // from the alpha channel.
  const wxString mask = save_solid("mask.png", 3, 1, 0);
  auto* s = new CSceneBitmap(&scene);
  s->x() = 4;
  ASSERT_TRUE(s->Initialize(file, mask));
  EXPECT_EQ(s->rect(), wxRect(4, 0, 3, 1));
  EXPECT_EQ(s->layer(), LAYER_BACKGROUND);
  EXPECT_EQ(scene.sprites().size(), 1u);
  EXPECT_EQ(px(s->mask(), 0, 0), 0xFFFFFFu);
  EXPECT_EQ(px(s->mask(), 1, 0), 0u);
  // The mask is the inverse of alpha: 255 - 100 = 155 in each channel.
  EXPECT_EQ(px(s->mask(), 2, 0), 155u * 0x010101u);
  EXPECT_EQ(px(s->image(), 0, 0), 0x1E140Au);
  EXPECT_FALSE(s->image().image().HasAlpha());
  s->release();
}

TEST_F(ImageCache, TheFirstMaskOfAPictureWins)
{
  const wxString file = save_solid("pic.png", 2, 2, 0x445566);
  const wxString black = save_solid("black.png", 2, 2, 0);
  const wxString white = save_solid("white.png", 2, 2, 0xFFFFFF);
  auto* a = new CSceneBitmap(&scene);
  auto* b = new CSceneBitmap(&scene);
  ASSERT_TRUE(a->Initialize(file, white));
  ASSERT_TRUE(b->Initialize(file, black));
  // The entry made for the first sprite already has its white mask, so the black file named here
  // has no effect.
  EXPECT_EQ(px(b->mask(), 0, 0), 0xFFFFFFu);
  EXPECT_EQ(image_cache_size(), 1u);
  // Each sprite holds its own pixels: drawing into one leaves the cache.
  a->image().SolidFill(0, 0, 2, 2, *wxBLACK);
  auto* c = new CSceneBitmap(&scene);
  // Loaded from the cache after the first sprite was painted black; the old colour shows that the
  // cached pixels were not touched.
  ASSERT_TRUE(c->Initialize(file, ""));
  EXPECT_EQ(px(c->image(), 1, 1), 0x445566u);
  for (CSceneBitmap* s : {a, b, c}) s->release();
}

TEST_F(ImageCache, MissingFilesAndOddMasks)
{
  auto* s = new CSceneBitmap(&scene);
  EXPECT_FALSE(s->Initialize(wxString::FromUTF8(dir.file("none.png")), ""));
  EXPECT_FALSE(s->image().is_ok());
  EXPECT_FALSE(s->mask().is_ok());
  // A failed load leaves the sprite out of the scene's list and adds no cache entry, and the same
  // sprite can be initialised again.
  EXPECT_TRUE(scene.sprites().empty());
  EXPECT_EQ(image_cache_size(), 0u);

  // A missing mask: opaque everywhere.
  const wxString file = save_solid("pic.png", 3, 2, 0x010203);
  ASSERT_TRUE(s->Initialize(file, wxString::FromUTF8(dir.file("nomask.png"))));
  EXPECT_EQ(px(s->mask(), 2, 1), 0u);

  // A mask of another size: cropped, and padded with white.
  CMyBitmap m = solid_image(2, 5, 0);
  const wxString wrong = save("wrong.png", m.image());
  const wxString pic2 = save_solid("pic2.png", 4, 3, 0x010203);
  auto* t = new CSceneBitmap(&scene);
  ASSERT_TRUE(t->Initialize(pic2, wrong));
  EXPECT_EQ(t->mask().width(), 4);
  EXPECT_EQ(t->mask().height(), 3);
  // The 2 x 5 mask loses its rows 3 and 4, and columns 2 and 3 of the 4 x 3 result are the white
  // padding.
  EXPECT_EQ(px(t->mask(), 1, 2), 0u);
  EXPECT_EQ(px(t->mask(), 2, 0), 0xFFFFFFu);
  EXPECT_EQ(scene.hit_test(wxPoint(3, 2)), nullptr);  // hit test stays inside the mask
  s->release();
  t->release();
}

TEST_F(ImageCache, AMaskColourBecomesTheMask)
{
  wxImage pic = solid_image(2, 1, 0xFF00FF).image().Copy();
  // Pixel 0 keeps the mask colour and must turn white in the mask; pixel 1 gets another colour and
  // must turn black.
  pic.SetRGB(1, 0, 1, 2, 3);
  pic.SetMaskColour(255, 0, 255);
  const wxString file = save("masked.xpm", pic);
  auto* s = new CSceneBitmap(&scene);
  ASSERT_TRUE(s->Initialize(file, ""));
  EXPECT_EQ(px(s->mask(), 0, 0), 0xFFFFFFu);
  EXPECT_EQ(px(s->mask(), 1, 0), 0u);
  s->release();
}

}  // namespace
