#include "scene/my_scene.h"

#include "fake_owner.h"
#include "sprite_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The screen as it must be: the backdrop with every visible sprite blended
// over it, bottom to top.
CMyBitmap full_recomposition(CMyScene& scene)
{
  CMyBitmap out;
  out.copy(scene.backdrop());
  for (CSceneBitmap* s : scene.sprites())
    if (s->is_visible())
      out.MaskBlt(s->x(), s->y(), s->width(), s->height(), s->image(), 0, 0, s->mask(), 0, 0,
                  s->transparency());
  return out;
}

CMyBitmap random_image(std::mt19937& rng, int w, int h)
{
  CMyBitmap b;
  b.create(w, h, false, 0);
  unsigned char* p = b.image().GetData();
  for (int i = 0; i < w * h * 3; ++i) p[i] = static_cast<unsigned char>(rng());
  return b;
}

// Masks of every kind: opaque, with white corners, random grey, mixed black,
// white and grey.
CMyBitmap random_mask(std::mt19937& rng, int w, int h)
{
  CMyBitmap m;
  switch (rng() % 4) {
  case 0: m.create(w, h, true, 0); break;
  case 1:
    m.create(w, h, true, 0);
    m.put_pixel(0, 0, *wxWHITE);
    m.put_pixel(w - 1, h - 1, *wxWHITE);
    m.SolidFill(0, 0, w / 3, h / 2, *wxWHITE);
    break;
  case 2:  // masks are grey: a red byte of 255 means white
    m.create(w, h, false, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char v = static_cast<unsigned char>(rng());
        m.put_pixel(x, y, wxColour(v, v, v));
      }
    break;
  default:
    m.create(w, h, false, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int k = rng() % 3;
        const unsigned char v = k == 0 ? 0 : k == 1 ? 255 : static_cast<unsigned char>(rng());
        m.put_pixel(x, y, wxColour(v, v, v));
      }
  }
  return m;
}

TEST(MyScene, RandomOperationsMatchAFullRecomposition)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 64, 48);
  std::mt19937 rng(20261214);
  const auto make = [&] {
    const int w = 1 + rng() % 40, h = 1 + rng() % 30;
    auto* s = new CSceneBitmap(&scene);
    s->set_mybitmaps(random_image(rng, w, h), random_mask(rng, w, h), false, false, false);
    s->set_layer(rng() % LAYER_COUNT);
    s->x() = static_cast<int>(rng() % 90) - 20;  // some stick out of the window
    s->y() = static_cast<int>(rng() % 70) - 15;
    return s;
  };
  // More sprites than one block of the scene's list holds.
  std::vector<CSceneBitmap*> sprites;
  for (int i = 0; i < 70; ++i) sprites.push_back(make());
  for (int step = 0; step < 1200; ++step) {
    const size_t index = rng() % sprites.size();
    CSceneBitmap* s = sprites[index];
    const bool was = s->is_visible();
    switch (rng() % 8) {
    case 0: s->show(true); break;
    case 1: s->hide(true); break;
    case 2:  // move
      s->hide(true);
      s->x() = static_cast<int>(rng() % 90) - 20;
      s->y() = static_cast<int>(rng() % 70) - 15;
      if (was) s->show(true);
      break;
    case 3:  // another layer, or next to another sprite
      s->hide(true);
      if (rng() % 2)
        s->set_layer(rng() % LAYER_COUNT);
      else if (rng() % 2)
        s->place_above(sprites[rng() % sprites.size()]);
      else
        s->place_below(sprites[rng() % sprites.size()]);
      if (was) s->show(true);
      break;
    case 4: s->set_transparency(rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(rng() % 255)); break;
    case 5: {  // one label for another in a single pass, the new one placed first
      CSceneBitmap* other = sprites[rng() % sprites.size()];
      if (other == s) break;
      if (!was) std::swap(s, other);
      if (other->is_visible()) other->hide(true);
      other->place_at(static_cast<int>(rng() % 64) - 10, static_cast<int>(rng() % 48) - 10);
      scene.replace(s->is_visible() ? s : nullptr, other, true);
      EXPECT_FALSE(s->is_visible());
      EXPECT_TRUE(other->is_visible());
      break;
    }
    case 6:  // a sprite goes and a new one comes (a label drawn afresh)
      s->hide(true);
      s->release();
      sprites[index] = make();
      if (was) sprites[index]->show(true);
      break;
    default:  // owners hide before they place: show_at on a visible sprite only moves its rectangle
      s->hide(true);
      s->show_at_unscaled(static_cast<int>(rng() % 64) - 10, static_cast<int>(rng() % 48) - 10);
      break;
    }
    EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene))) << "step " << step;
    if (HasFailure()) break;
  }
  for (CSceneBitmap* s : sprites) s->release();
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));
}

// A window initialised again draws its backdrop afresh over the whole
// screen: the sprites on show come back over it, with nothing invalidated,
// and hiding one afterwards restores the new backdrop under it.
TEST(MyScene, ANewBackdropKeepsTheSpritesOnShow)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 64, 48);
  std::mt19937 rng(20261216);
  std::vector<CSceneBitmap*> sprites;
  for (int i = 0; i < 8; ++i) {
    const int w = 1 + rng() % 40, h = 1 + rng() % 30;
    auto* s = new CSceneBitmap(&scene);
    s->set_mybitmaps(random_image(rng, w, h), random_mask(rng, w, h), false, false, false);
    s->set_layer(rng() % LAYER_COUNT);
    s->set_transparency(i % 3 == 0 ? static_cast<std::uint8_t>(rng() % 255) : 0, false);
    if (i % 4 != 3) s->show_at_unscaled(static_cast<int>(rng() % 80) - 10, static_cast<int>(rng() % 60) - 10);
    sprites.push_back(s);
  }
  const size_t invalidated = owner.invalidated.size();
  scene.backdrop() = random_image(rng, 64, 48);
  scene.screen().copy(scene.backdrop());
  scene.recompose_screen();
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  EXPECT_EQ(owner.invalidated.size(), invalidated);
  for (CSceneBitmap* s : sprites) {
    s->hide(true);
    EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  }
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));
  for (CSceneBitmap* s : sprites) s->release();
}

// A picture replaced by another of the same place and size (a countdown's
// next second): only the pixels in which the two differ are composed and
// refreshed, none when they are the same, the whole of both rectangles when
// a sprite over that place lies between the two in the stack.
TEST(MyScene, ReplacingAPictureRefreshesOnlyWhatChanged)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 64, 48);
  std::mt19937 rng(37);
  auto label = [&](const CMyBitmap& image, const CMyBitmap& mask, int layer) {
    auto* s = new CSceneBitmap(&scene);
    s->set_mybitmaps(image, mask, false, false, false);
    s->set_layer(layer);
    s->place_at(10, 12);
    return s;
  };
  const CMyBitmap image = random_image(rng, 20, 10);
  const CMyBitmap mask = random_mask(rng, 20, 10);
  CSceneBitmap* below = make_sprite(&scene, 30, 20, 0x336699, 0x808080);
  below->set_layer(LAYER_BACKGROUND);
  below->show_at_unscaled(5, 5);
  CSceneBitmap* shown = label(image, mask, LAYER_PANELS);
  shown->show(true);

  // Two pixels of the picture and one of the mask change.
  CMyBitmap image2, mask2;
  image2.copy(image.image());
  mask2.copy(mask.image());
  image2.put_pixel(3, 2, wxColour(1, 2, 3));
  image2.put_pixel(7, 4, wxColour(250, 0, 0));
  mask2.put_pixel(5, 8, wxColour(17, 17, 17));
  CSceneBitmap* next = label(image2, mask2, LAYER_PANELS);
  owner.invalidated.clear();
  scene.replace(shown, next, true);
  EXPECT_TRUE(next->is_visible());
  EXPECT_FALSE(shown->is_visible());
  EXPECT_EQ(owner.invalidated, (std::vector<wxRect>{wxRect(13, 14, 5, 7)}));
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  shown->release();

  // The same picture again: nothing to compose.
  CSceneBitmap* same = label(image2, mask2, LAYER_PANELS);
  owner.invalidated.clear();
  scene.replace(next, same, true);
  EXPECT_TRUE(same->is_visible());
  EXPECT_TRUE(owner.invalidated.empty());
  next->release();

  // A sprite over the place between the two in the stack: both rectangles.
  CSceneBitmap* between = make_sprite(&scene, 4, 4, 0xff00ff, 0x404040);
  between->set_layer(LAYER_PANELS);
  between->show_at_unscaled(12, 14);
  CSceneBitmap* top = label(image, mask, LAYER_PANELS);
  ASSERT_EQ(scene.sprites().back(), top);
  owner.invalidated.clear();
  scene.replace(same, top, true);
  EXPECT_EQ(owner.invalidated, (std::vector<wxRect>{wxRect(10, 12, 20, 10)}));
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  same->release();

  // Another size or another transparency: both rectangles too.
  CSceneBitmap* wider = make_sprite(&scene, 21, 10, 0x123456);
  wider->set_layer(LAYER_PANELS);
  wider->place_at(10, 12);
  owner.invalidated.clear();
  scene.replace(top, wider, true);
  EXPECT_EQ(owner.invalidated, (std::vector<wxRect>{wxRect(10, 12, 21, 10)}));
  CSceneBitmap* faded = make_sprite(&scene, 21, 10, 0x123456);
  faded->set_layer(LAYER_PANELS);
  faded->set_transparency(128, false);
  faded->place_at(10, 12);
  owner.invalidated.clear();
  scene.replace(wider, faded, true);
  EXPECT_EQ(owner.invalidated, (std::vector<wxRect>{wxRect(10, 12, 21, 10)}));
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  for (CSceneBitmap* s : {top, wider, faded, between, below}) s->release();
}

TEST(MyScene, LayersAndOrder)
{
  CMyScene scene(nullptr);
  CSceneBitmap* a = make_sprite(&scene, 2, 2, 0);
  CSceneBitmap* b = make_sprite(&scene, 2, 2, 0);
  CSceneBitmap* c = make_sprite(&scene, 2, 2, 0);
  a->set_layer(LAYER_CONTROLS);
  b->set_layer(LAYER_CONTROLS);
  c->set_layer(LAYER_BACKGROUND);
  EXPECT_EQ(scene.sprites(), (std::vector<CSceneBitmap*>{c, a, b}));
  EXPECT_TRUE(c->place_above(b));
  EXPECT_EQ(c->layer(), LAYER_CONTROLS);
  EXPECT_EQ(scene.sprites(), (std::vector<CSceneBitmap*>{a, b, c}));
  EXPECT_TRUE(c->place_below(a));
  EXPECT_EQ(scene.sprites(), (std::vector<CSceneBitmap*>{c, a, b}));

  // The other sprite is not in the list: on top of its layer, false.
  CSceneBitmap* loose = make_sprite(&scene, 2, 2, 0);
  loose->set_layer(LAYER_CARDS);
  loose->unregister();
  EXPECT_FALSE(a->place_below(loose));
  EXPECT_EQ(a->layer(), LAYER_CARDS);
  EXPECT_EQ(scene.sprites(), (std::vector<CSceneBitmap*>{c, b, a}));

  CSceneBitmap* sceneless = make_sprite(nullptr, 2, 2, 0);
  EXPECT_FALSE(sceneless->place_above(b));
  EXPECT_EQ(sceneless->layer(), LAYER_CONTROLS);
  for (CSceneBitmap* s : {a, b, c, loose, sceneless}) s->release();
  EXPECT_TRUE(scene.sprites().empty());
}

TEST(MyScene, HidingUnderCoverAndTranslucency)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 20, 20);
  CSceneBitmap* low = make_sprite(&scene, 10, 10, 0x0000FF);
  CSceneBitmap* cover = make_sprite(&scene, 12, 12, 0x00FF00);
  cover->set_layer(LAYER_CARDS);
  low->show_at(2, 2);
  cover->show_at(1, 1);
  CMyBitmap before;
  before.copy(scene.screen());
  low->hide();
  EXPECT_TRUE(same_pixels(scene.screen(), before));  // fully covered: nothing changes

  cover->set_transparency(128);
  low->show();
  low->hide();
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));  // no ghost under the glass
  cover->hide();
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));

  // White mask corners keep the screen's pixels exactly.
  CMyBitmap mask = solid_image(4, 4, 0);
  set_px(mask, 0, 0, 0xFFFFFF);
  set_px(mask, 3, 3, 0xFFFFFF);
  CSceneBitmap* corners = new CSceneBitmap(&scene);
  corners->set_mybitmaps(solid_image(4, 4, 0x123456), mask, false, false, false);
  corners->show_at(5, 5);
  EXPECT_EQ(px(scene.screen(), 5, 5), px(scene.backdrop(), 5, 5));
  EXPECT_EQ(px(scene.screen(), 8, 8), px(scene.backdrop(), 8, 8));
  EXPECT_EQ(px(scene.screen(), 6, 5), 0x123456u);
  for (CSceneBitmap* s : {low, cover, corners}) s->release();
}

TEST(MyScene, RefreshAndOddSprites)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 20, 20);
  CSceneBitmap* s = make_sprite(&scene, 5, 4, 0xFFFFFF);
  s->show_at(-2, 18);  // mostly outside the window
  ASSERT_EQ(owner.invalidated.size(), 1u);
  EXPECT_EQ(owner.invalidated[0], wxRect(-2, 18, 5, 4));
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  s->hide(false);
  EXPECT_EQ(owner.invalidated.size(), 1u);
  scene.set_auto_refresh(false);
  s->show(true);
  EXPECT_TRUE(s->is_visible());
  EXPECT_EQ(owner.invalidated.size(), 1u);
  EXPECT_EQ(px(scene.screen(), 0, 19), 0xFFFFFFu);
  s->hide(true);
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));

  // Not registered: nothing changes, not even the flag.
  s->unregister();
  s->show(true);
  EXPECT_FALSE(s->is_visible());

  // No screen image (the background failed to load): only the flag moves.
  CMyScene bare(&owner);
  CSceneBitmap* t = make_sprite(&bare, 3, 3, 0);
  t->show();
  EXPECT_TRUE(t->is_visible());
  t->release();
  s->release();
}

// A step of a fade (a visible sprite's transparency changing) composes and
// repaints the sprite's rectangle once, and the screen is what a full
// composition gives.
TEST(MyScene, TransparencyStepRepaintsItsRectangleOnce)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 40, 30);
  CSceneBitmap* below = make_sprite(&scene, 20, 20, 0x336699);
  below->show_at(0, 0);
  CSceneBitmap* banner = make_sprite(&scene, 12, 6, 0xF0E0D0);
  banner->set_layer(LAYER_PANELS);
  banner->show_at(10, 8);
  owner.invalidated.clear();
  for (std::uint8_t t : {250, 230, 120, 0}) {
    banner->set_transparency(t);
    ASSERT_EQ(owner.invalidated.size(), 1u) << int(t);
    EXPECT_EQ(owner.invalidated[0], wxRect(10, 8, 12, 6));
    EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene))) << int(t);
    owner.invalidated.clear();
  }
  banner->hide(true);
  owner.invalidated.clear();
  banner->set_transparency(40);  // hidden: nothing is composed
  EXPECT_TRUE(owner.invalidated.empty());
  banner->release();
  below->release();
}

// Fade steps on one tick (news going out while the next comes in, two
// banners crossing) repaint at once but compose when the screen is next
// asked for; shows, hides and releases in between leave no trace, and what
// a window draws into the screen afterwards stays.
TEST(MyScene, FadeStepsComposeWhenTheScreenIsAskedFor)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 40, 30);
  CSceneBitmap* below = make_sprite(&scene, 30, 20, 0x336699);
  below->show_at(0, 0);
  CSceneBitmap* going = make_sprite(&scene, 12, 6, 0xF0E0D0);
  CSceneBitmap* coming = make_sprite(&scene, 14, 8, 0x102030);
  CSceneBitmap* other = make_sprite(&scene, 10, 10, 0x00FF00);
  for (CSceneBitmap* s : {going, coming}) s->set_layer(LAYER_PANELS);
  going->show_at(10, 8);
  coming->show_at(9, 7);
  other->show_at(15, 10);
  owner.invalidated.clear();
  for (int step = 0; step < 13; ++step) {
    owner.invalidated.clear();
    going->set_transparency(static_cast<std::uint8_t>(std::min(254, 20 * (step + 1))));
    coming->set_transparency(static_cast<std::uint8_t>(std::max(0, 230 - 20 * step)));
    ASSERT_EQ(owner.invalidated.size(), 2u) << step;
    EXPECT_EQ(owner.invalidated[0], wxRect(10, 8, 12, 6));
    EXPECT_EQ(owner.invalidated[1], wxRect(9, 7, 14, 8));
    if (step == 4) other->hide(true);
    if (step == 7) other->show(true);
    if (step == 9) {
      other->release();
      other = nullptr;
    }
    if (step % 3 == 2) {
      EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene))) << step;
    }
  }
  going->hide(true);
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  // A picture the window draws into the screen itself after a step is not
  // composed over later.
  coming->set_transparency(90);
  scene.screen().SolidFill(9, 7, 4, 4, *wxRED);
  const wxImage drawn = scene.screen().image().Copy();
  EXPECT_TRUE(same_pixels(scene.screen(), drawn));
  for (CSceneBitmap* s : {going, coming, below}) s->release();
}

// What is recomposed without refresh is kept as damage, clipped to the
// screen, until the window takes it to invalidate the batch at once; a
// refresh invalidates at once and leaves no damage.
TEST(MyScene, DamageOfABatchWaitsForTheWindow)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 40, 30);
  CSceneBitmap* a = make_sprite(&scene, 6, 4, 0xFF0000);
  CSceneBitmap* b = make_sprite(&scene, 6, 4, 0x00FF00);
  a->show_at(2, 2, false);
  a->hide(false);
  a->show_at(20, 10, false);
  b->show_at(36, 28, false);  // sticks out: only the part on the screen
  EXPECT_TRUE(owner.invalidated.empty());
  EXPECT_EQ(scene.damage(), (std::vector<wxRect>{wxRect(2, 2, 6, 4), wxRect(20, 10, 6, 4), wxRect(36, 28, 4, 2)}));
  const std::vector<wxRect> taken = scene.take_damage();
  EXPECT_EQ(taken.size(), 3u);
  EXPECT_TRUE(scene.damage().empty());

  a->hide(true);
  EXPECT_EQ(owner.invalidated, (std::vector<wxRect>{wxRect(20, 10, 6, 4)}));
  EXPECT_TRUE(scene.damage().empty());

  // A rectangle inside another is not kept twice; a long batch stays a
  // bounded list that covers all of it.
  scene.add_damage(wxRect(0, 0, 10, 10));
  scene.add_damage(wxRect(2, 2, 3, 3));
  EXPECT_EQ(scene.damage().size(), 1u);
  for (int i = 0; i < 100; ++i) scene.add_damage(wxRect(i % 40, i % 30, 1, 1));
  EXPECT_LE(scene.damage().size(), 64u);
  wxRect box;
  for (const wxRect& r : scene.damage()) box = box.IsEmpty() ? r : box.Union(r);
  EXPECT_EQ(box, wxRect(0, 0, 40, 30));
  a->release();
  b->release();
}

// A long batch in two far corners of a large window stays two small areas,
// not one box over the window; every damaged pixel is still covered.
TEST(MyScene, LongBatchInTwoCornersKeepsTwoSmallAreas)
{
  CMyScene scene(nullptr);
  std::vector<wxRect> added;
  for (int i = 0; i < 100; ++i) {
    added.emplace_back(10 + (i % 10) * 12, 10 + (i / 10) * 9, 8, 6);
    added.emplace_back(650 + (i % 10) * 12, 450 + (i / 10) * 9, 8, 6);
  }
  for (const wxRect& r : added) scene.add_damage(r);
  const std::vector<wxRect>& kept = scene.damage();
  EXPECT_LE(kept.size(), 64u);
  int64_t area = 0;
  for (const wxRect& r : kept) area += int64_t(r.width) * r.height;
  EXPECT_LE(area, 2 * 130 * 100);  // each cluster is about 128 x 96
  for (const wxRect& r : added) {
    bool covered = false;
    for (const wxRect& k : kept) covered = covered || k.Contains(r);
    EXPECT_TRUE(covered) << r.x << "," << r.y;
  }
}

TEST(MyScene, HitTest)
{
  CMyScene scene(nullptr);
  init_screen(scene, 50, 50);
  CSceneBitmap* below = make_sprite(&scene, 20, 20, 0);
  CMyBitmap mask = solid_image(20, 20, 0);
  set_px(mask, 5, 5, 0xFAFAFA);  // 250: lets the mouse through
  set_px(mask, 6, 5, 0xFFFFF5);  // one channel below 246: solid
  auto* top = new CSceneBitmap(&scene);
  top->set_mybitmaps(solid_image(20, 20, 0), mask, false, false, false);
  top->set_layer(LAYER_PANELS);
  below->show_at(0, 0);
  top->show_at(0, 0);
  EXPECT_EQ(scene.hit_test(wxPoint(5, 5)), below);
  EXPECT_EQ(scene.hit_test(wxPoint(6, 5)), top);
  EXPECT_EQ(scene.hit_test(wxPoint(20, 5)), nullptr);
  EXPECT_EQ(scene.hit_test(wxPoint(-1, 5)), nullptr);

  top->set_flags(SBF_NO_HIT);
  EXPECT_EQ(scene.hit_test(wxPoint(6, 5)), below);
  top->set_flags(0);
  top->hide();
  EXPECT_EQ(scene.hit_test(wxPoint(6, 5)), below);
  top->set_flags(SBF_HIT_WHEN_HIDDEN);
  EXPECT_EQ(scene.hit_test(wxPoint(6, 5)), top);
  EXPECT_EQ(scene.hit_test(wxPoint(5, 5)), below);
  top->set_flags(SBF_HIT_WHEN_HIDDEN | SBF_HIT_WHOLE_RECT);
  EXPECT_EQ(scene.hit_test(wxPoint(5, 5)), top);

  // A transparent pixel inside a link region still hits.
  top->set_flags(SBF_HIT_WHEN_HIDDEN);
  top->add_hot_region("tip", wxRect(4, 4, 3, 3), "trny:12", wxCursor());
  EXPECT_EQ(scene.hit_test(wxPoint(5, 5)), top);

  // A mask smaller than the picture: outside it the sprite is transparent.
  auto* odd = new CSceneBitmap(&scene);
  odd->set_mybitmaps(solid_image(10, 10, 0), solid_image(10, 10, 0), false, false, false);
  odd->mask() = solid_image(3, 3, 0);
  odd->set_layer(LAYER_MENUS);
  odd->set_flags(SBF_HIT_WHEN_HIDDEN);
  odd->x() = 30;
  EXPECT_EQ(scene.hit_test(wxPoint(31, 1)), odd);
  EXPECT_EQ(scene.hit_test(wxPoint(35, 5)), nullptr);
  for (CSceneBitmap* s : {below, top, odd}) s->release();
}

TEST(MyScene, ScaleHelpers)
{
  CMyScene scene(nullptr);
  EXPECT_FALSE(scene.is_scaled());
  scene.set_scale(50, 100);
  EXPECT_EQ(scene.scale_size(0), 0);
  EXPECT_EQ(scene.scale_size(40000), 40000);
  EXPECT_EQ(scene.scale_size(1), 1);
  EXPECT_EQ(scene.scale(7), 3);
  EXPECT_EQ(scene.unscale(3), 6);
  scene.set_scale(0, 100);  // a minimised window: the factor stays
  scene.set_scale(100, -1);
  EXPECT_EQ(scene.scale_numerator(), 50);
  EXPECT_EQ(scene.scale_denominator(), 100);
  scene.set_scale(3, 2);
  EXPECT_EQ(scene.scale(2000000000), 2147483647);  // no overflow
  wxRect r(2, 4, 6, 8);
  scene.scale_rect(r);
  EXPECT_EQ(r, wxRect(3, 6, 9, 12));
  CMyBitmap img = solid_image(4, 2, 0x404040);
  scene.scale_image(img);
  EXPECT_EQ(img.width(), 6);
  EXPECT_EQ(img.height(), 3);
  scene.set_scale(1, 10);
  scene.scale_image(img);  // 0 by 0: empty, not a crash
  EXPECT_FALSE(img.is_ok());

  wxRect out;
  EXPECT_TRUE(intersect_rects(out, wxRect(0, 0, 10, 10), wxRect(5, 8, 10, 10)));
  EXPECT_EQ(out, wxRect(5, 8, 5, 2));
  EXPECT_FALSE(intersect_rects(out, wxRect(0, 0, 10, 10), wxRect(10, 0, 5, 5)));
  EXPECT_FALSE(intersect_rects(out, wxRect(0, 0, 0, 10), wxRect(0, 0, 5, 5)));
}

TEST(MyScene, DestructionDetachesLeftoverSprites)
{
  auto* scene = new CMyScene(nullptr);
  init_screen(*scene, 10, 10);
  CSceneBitmap* s = make_sprite(scene, 3, 3, 0);
  s->show();
  delete scene;
  EXPECT_EQ(s->scene(), nullptr);
  EXPECT_FALSE(s->is_visible());
  s->release();  // no scene left to touch
}

}  // namespace

// Out of sight, changes (shows, hides, a fade's steps) compose nothing and
// ask for no repaint; a paint of a part composes only that part, and the
// screen asked for whole shows what stands now.
TEST(MyScene, OutOfSightChangesWaitForThePaintThatShowsThem)
{
  FakeOwner owner;
  CMyScene scene(&owner);
  init_screen(scene, 64, 48);
  CSceneBitmap* a = make_sprite(&scene, 20, 10, 0xFF0000);
  CSceneBitmap* b = make_sprite(&scene, 20, 10, 0x00FF00);
  a->show_at_unscaled(2, 2, true);
  const CMyBitmap before = CMyBitmap(scene.screen().image().Copy());
  const size_t invalidated = owner.invalidated.size();

  scene.set_out_of_sight(true);
  a->set_transparency(120, true);
  b->show_at_unscaled(40, 30, true);
  a->hide(true);
  a->show_at_unscaled(4, 20, true);
  EXPECT_EQ(owner.invalidated.size(), invalidated);
  EXPECT_TRUE(same_pixels(scene.screen_in(wxRect()), before));
  EXPECT_FALSE(scene.pending().empty());

  // A paint of the left half: that half as it stands, the right still old.
  const wxRect left(0, 0, 32, 48);
  scene.screen_in(left);
  const CMyBitmap now = full_recomposition(scene);
  for (const wxPoint& p : {wxPoint(5, 5), wxPoint(10, 25)})
    EXPECT_EQ(scene.screen_in(wxRect()).get_pixel(p.x, p.y), now.get_pixel(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_EQ(scene.screen_in(wxRect()).get_pixel(45, 35), before.get_pixel(45, 35));
  for (const wxRect& r : scene.pending()) EXPECT_FALSE(r.Intersects(left));

  scene.set_out_of_sight(false);
  EXPECT_TRUE(same_pixels(scene.screen(), full_recomposition(scene)));
  EXPECT_TRUE(scene.pending().empty());
  a->release();
  b->release();
}
