/*
 * Checks where a sprite ends up on the scene, how it takes, scales and shares its picture and
 * mask, how its hot regions answer, and when it is deleted. The scale factor belongs to the scene,
 * so tests set it there before they call the sprite. Sprites are reference counted: a test gives
 * up its own reference with release() or unref(), and a tool tip may hold another. In masks black
 * shows the picture and white hides it.
 */
#include "scene/scene_bitmap.h"

#include "fake_owner.h"
#include "sprite_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneBitmap, AnchoredPlacement)
{
  CMyScene scene(nullptr);
  struct pcase {
    const char* name;
    void (CSceneBitmap::*op)(int, int, bool);
    // The origin before the call and the expected corner after it. The odd size 21 by 11 fixes the
    // rounding: right alignment gives 100 - 21 = 79, and centring takes off 21 / 2 = 10, giving
    // 90.
    int ox, oy, wx, wy;
  } cases[] = {
      {"show_at", &CSceneBitmap::show_at, 0, 0, 100, 50},
      {"top right", &CSceneBitmap::show_at_top_right, 0, 0, 79, 50},
      {"bottom left", &CSceneBitmap::show_at_bottom_left, 0, 0, 100, 39},
      {"centred", &CSceneBitmap::show_centred_at, 0, 0, 90, 45},
      {"bottom centre", &CSceneBitmap::show_at_bottom_centre, 0, 0, 90, 39},
      {"unscaled", &CSceneBitmap::show_at_unscaled, 0, 0, 100, 50},
      {"centred with origin", &CSceneBitmap::show_centred_at, 3, -4, 93, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSceneBitmap* s = make_sprite(&scene, 21, 11, 0);
    s->origin_x() = c.ox;
    s->origin_y() = c.oy;
    (s->*c.op)(100, 50, false);
    EXPECT_EQ(s->x(), c.wx);
    EXPECT_EQ(s->y(), c.wy);
    EXPECT_TRUE(s->is_visible());
    s->release();
  }
  // Scaled: the position scales, the origin does not.
  scene.set_scale(50, 100);
  CSceneBitmap* s = make_sprite(&scene, 21, 11, 0);
  s->origin_x() = 7;
  s->show_at(100, 50, false);
  // 100 * 50 / 100 + 7 = 57 across and 50 * 50 / 100 = 25 down; the size stays because placing a
  // sprite does not rescale its pictures.
  EXPECT_EQ(s->rect(), wxRect(57, 25, 21, 11));
  s->show_at_unscaled(100, 50, false);  // visible: only the rectangle moves
  EXPECT_EQ(s->x(), 107);
  s->release();
}

TEST(SceneBitmap, ScaleHelpersAndApplyScale)
{
  CMyScene scene(nullptr);
  CSceneBitmap* s = make_sprite(&scene, 20, 10, 0x808080);
  s->x() = 10;
  s->y() = 10;
  scene.set_scale(1001, 1000);
  s->apply_scale();  // counts as 1
  EXPECT_EQ(s->rect(), wxRect(10, 10, 20, 10));
  scene.set_scale(150, 100);
  s->apply_scale();
  EXPECT_EQ(s->rect(), wxRect(15, 15, 30, 15));
  EXPECT_EQ(s->mask().width(), 30);
  EXPECT_EQ(px(s->image(), 29, 14), 0x808080u);
  EXPECT_EQ(s->scale(10), 15);
  EXPECT_EQ(s->unscale(15), 10);
  int a = 2, b = 4;
  s->scale_pair(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 6);

  scene.set_scale(50, 100);
  EXPECT_EQ(s->scale_size(0), 0);
  // At half scale 40000 would become 20000, yet it comes back unchanged, and 1 stays 1 instead of
  // dropping to 0.
  EXPECT_EQ(s->scale_size(40000), 40000);
  EXPECT_EQ(s->scale_size(1), 1);
  s->resize(8, 4);
  // The new size is taken as given, while the corner follows the scale: 15 * 50 / 100 = 7.5 is cut
  // to 7.
  EXPECT_EQ(s->rect(), wxRect(7, 7, 8, 4));
  // Scaled to nothing: a 1x1 transparent picture, never an empty image.
  scene.set_scale(1, 100);
  s->apply_scale();
  EXPECT_EQ(s->width(), 1);
  EXPECT_EQ(s->height(), 1);
  EXPECT_EQ(px(s->mask(), 0, 0), 0xFFFFFFu);
  s->release();
}

TEST(SceneBitmap, SetImagesSharesCopiesOrScales)
{
  CMyScene scene(nullptr);
  const CMyBitmap pic = solid_image(4, 2, 0x112233), mask = solid_image(4, 2, 0);
  auto* s = new CSceneBitmap(&scene);
  s->x() = 5;
  // A layer other than the background, so the layer check below shows that new pictures move the
  // sprite.
  s->set_layer(LAYER_CARDS);
  EXPECT_TRUE(s->set_mybitmaps(pic, mask, true, false, true));  // factor 1: no scaling
  EXPECT_TRUE(s->image_shared());
  EXPECT_FALSE(s->mask_shared());
  // Compares the buffer addresses, since a copy would have equal pixels too.
  EXPECT_EQ(s->image().image().GetData(), pic.image().GetData());
  EXPECT_NE(s->mask().image().GetData(), mask.image().GetData());
  EXPECT_EQ(s->layer(), LAYER_BACKGROUND);  // new pictures go on top of layer 0
  EXPECT_EQ(s->rect(), wxRect(5, 0, 4, 2));
  // Drawing into a shared picture leaves the caller's untouched.
  s->image().put_pixel(0, 0, *wxWHITE);
  EXPECT_EQ(px(pic, 0, 0), 0x112233u);

  scene.set_scale(200, 100);
  s->set_mybitmaps(pic, mask, true, true, true);
  // Scaling needs pixels of its own, so the request to share no longer holds.
  EXPECT_FALSE(s->image_shared());
  EXPECT_EQ(s->width(), 8);
  EXPECT_EQ(s->mask().height(), 4);
  // A mask of another size is padded with white to the picture's size.
  s->set_mybitmaps(pic, solid_image(2, 2, 0), false, false, false);
  EXPECT_EQ(s->mask().width(), 4);
  EXPECT_EQ(px(s->mask(), 3, 1), 0xFFFFFFu);
  s->set_images(wxImage(), wxImage(), false, false, false);
  EXPECT_EQ(s->width(), 1);
  s->release();
}

TEST(SceneBitmap, HotRegions)
{
  CMyScene scene(nullptr);
  CSceneBitmap* s = make_sprite(&scene, 40, 20, 0);
  const wxCursor hand(wxCURSOR_HAND), cross(wxCURSOR_CROSS);
  s->set_cursor(cross);
  s->add_hot_region("first", wxRect(0, 0, 10, 10), "", hand, 1, 300);
  s->add_hot_region("second", wxRect(5, 5, 10, 10), "hand:7", wxCursor(), 2);
  wxRect r;
  int delay = 0;
  EXPECT_EQ(s->hot_tooltip_at(wxPoint(6, 6), &r, &delay), "first");
  EXPECT_EQ(r, wxRect(0, 0, 10, 10));
  EXPECT_EQ(delay, 300);
  EXPECT_EQ(s->hot_id_at(wxPoint(12, 12), &r), 2);
  EXPECT_EQ(s->hot_target_at(wxPoint(12, 12)), "hand:7");
  // The first region added wins where two overlap, even when its target is empty: (6, 6) also lies
  // in the second, whose target is not returned.
  EXPECT_EQ(s->hot_target_at(wxPoint(6, 6)), "");
  EXPECT_EQ(s->hot_id_at(wxPoint(30, 3)), -1);
  EXPECT_EQ(s->hot_tooltip_at(wxPoint(30, 3)), "");
  // The right edge is exclusive: a region 10 wide from 0 ends at x = 9.
  EXPECT_EQ(s->hot_region_at(wxPoint(10, 0)), nullptr);
  EXPECT_TRUE(s->cursor_at(wxPoint(30, 3)).IsSameAs(cross));
  EXPECT_TRUE(s->cursor_at(wxPoint(1, 1)).IsSameAs(hand));
  s->set_hot_region("all", 9, wxCursor());
  EXPECT_EQ(s->hot_id_at(wxPoint(39, 19), &r), 9);
  EXPECT_EQ(r, wxRect(0, 0, 40, 20));
  s->clear_hot_regions();
  EXPECT_EQ(s->hot_id_at(wxPoint(1, 1)), -1);
  s->release();
}

TEST(SceneBitmap, ReleaseWhileTheToolTipHoldsIt)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  // Makes the screen equal to the backdrop, so that comparing them later shows whether the sprite
  // was erased.
  init_screen(scene, 20, 20);
  int deleted = 0;
  auto* s = new CountedSprite(&scene, &deleted);
  s->set_mybitmaps(solid_image(5, 5, 0), solid_image(5, 5, 0), false, false, false);
  s->set_flags(SBF_HIT_WHEN_HIDDEN);  // hiding keeps the tool tip
  s->show();
  owner.show_tooltip(s);
  s->release();
  EXPECT_TRUE(scene.sprites().empty());  // left the scene at once
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));
  // The tool tip's reference keeps the sprite alive after it has left the scene.
  EXPECT_EQ(deleted, 0);
  owner.hide_tooltip();
  EXPECT_EQ(deleted, 1);

  // Without the flag, hiding takes the tool tip down and frees the sprite
  // with the owner's release.
  auto* t = new CountedSprite(&scene, &deleted);
  t->set_mybitmaps(solid_image(5, 5, 0), solid_image(5, 5, 0), false, false, false);
  t->show();
  owner.show_tooltip(t);
  t->hide();
  EXPECT_FALSE(t->tooltip_flag());
  EXPECT_EQ(owner.tooltip, nullptr);
  t->release();
  EXPECT_EQ(deleted, 2);
}

TEST(SceneBitmap, LastUnrefLeavesTheScene)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 20, 20);
  int deleted = 0;
  auto* s = new CountedSprite(&scene, &deleted);
  s->set_mybitmaps(solid_image(5, 5, 0xFFFFFF), solid_image(5, 5, 0), false, false, false);
  s->show_at(2, 2);
  s->unref();  // not release(): the sprite still unregisters and hides itself
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(scene.sprites().empty());
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));
  // (3, 3) was inside the sprite, which covered 2 to 6 both ways; the scene must not find the
  // freed object.
  EXPECT_EQ(scene.hit_test(wxPoint(3, 3)), nullptr);
}

}  // namespace
