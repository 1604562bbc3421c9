#include "fake_owner.h"
#include "sprite_helpers.h"

#include <gtest/gtest.h>

namespace {

// A scene on a fake window whose timers are ticked by hand.
class SpriteEffects : public ::testing::Test {
protected:
  SpriteEffects() { init_screen(scene, 40, 30); }

  // The one running timer (fails when there is not exactly one).
  int only_timer()
  {
    EXPECT_EQ(owner.timers.size(), 1u);
    return owner.timers.empty() ? 0 : owner.timers.begin()->first;
  }
  void tick() { scene.on_timer(only_timer()); }

  FakeOwner owner;
  CMyScene scene{&owner};
};

TEST_F(SpriteEffects, TimedShowHidesThenTellsTheWindow)
{
  CSceneBitmap* s = make_sprite(&scene, 6, 6, 0xFFFFFF);
  s->show_timed(5, true, 107);
  EXPECT_TRUE(s->is_visible());
  const int id = only_timer();
  EXPECT_EQ(owner.timers[id].ms, 5000);
  EXPECT_TRUE(owner.timers[id].one_shot);
  owner.log.clear();
  tick();
  EXPECT_FALSE(s->is_visible());
  EXPECT_EQ(owner.posted, std::vector<int>{107});
  EXPECT_EQ(owner.log, (std::vector<std::string>{"invalidate", "show_done"}));  // after the hide
  EXPECT_TRUE(owner.timers.empty());
  EXPECT_EQ(s->timer_id(), 0);
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));

  // Placed variants: centred adds the origin, _at does not.
  s->origin_x() = 10;
  s->show_timed_centred(2, 20, 10, false, 1);
  EXPECT_EQ(s->rect(), wxRect(27, 7, 6, 6));
  s->hide();
  s->show_timed_at(3, 20, 10, false, 2);
  EXPECT_EQ(s->rect(), wxRect(20, 10, 6, 6));
  EXPECT_EQ(scene.busy_timers(), 1);  // each start stopped the previous timer
  s->release();
  EXPECT_EQ(scene.busy_timers(), 0);
}

TEST_F(SpriteEffects, FlashSchedule)
{
  CSceneBitmap* s = make_sprite(&scene, 6, 6, 0);
  s->show();
  s->start_flashing();
  EXPECT_EQ(owner.timers[only_timer()].ms, 500);
  EXPECT_FALSE(owner.timers[only_timer()].one_shot);
  // Visible after each 500 ms tick: hidden 500-1000 and 1500-2000, visible
  // 2000-4000, hidden 4000-4500 and 5000-5500, visible 5500-7500, ...
  const bool want[16] = {false, true, false, true, true, true, true, false,
                         true,  false, true, true, true, true, false, true};
  for (int i = 0; i < 16; ++i) {
    tick();
    EXPECT_EQ(s->is_visible(), want[i]) << "after " << (i + 1) * 500 << " ms";
  }
  // A restart begins a fresh cycle (no pause left from before).
  tick();  // 8500: hidden
  s->show();
  s->start_flashing();
  tick();
  EXPECT_FALSE(s->is_visible());
  tick();
  EXPECT_TRUE(s->is_visible());
  // Stopping leaves whatever the last tick gave.
  tick();
  s->stop_timer();
  EXPECT_FALSE(s->is_visible());
  EXPECT_TRUE(owner.timers.empty());
  s->release();
}

TEST_F(SpriteEffects, FadeOut)
{
  CSceneBitmap* s = make_sprite(&scene, 6, 6, 0xFFFFFF);
  s->show_at(1, 1);
  s->fade_out(1, 600);
  EXPECT_EQ(owner.timers[only_timer()].ms, 1);
  EXPECT_TRUE(owner.timers[only_timer()].one_shot);
  tick();  // the delay ends: the fade starts on a repeating 50 ms timer
  EXPECT_EQ(owner.timers[only_timer()].ms, 50);
  EXPECT_FALSE(owner.timers[only_timer()].one_shot);
  std::vector<int> seen;
  while (!owner.timers.empty() && seen.size() < 20) {
    tick();
    seen.push_back(s->transparency());
    if (s->is_visible()) {
      EXPECT_TRUE(same_pixels(scene.screen(), [&] {
        CMyBitmap ref;
        ref.copy(scene.backdrop());
        ref.MaskBlt(1, 1, 6, 6, s->image(), 0, 0, s->mask(), 0, 0, s->transparency());
        return ref;
      }()));
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 254}));
  EXPECT_FALSE(s->is_visible());
  EXPECT_EQ(scene.busy_timers(), 0);
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));
  s->release();
}

TEST_F(SpriteEffects, FadeIn)
{
  CSceneBitmap* s = make_sprite(&scene, 6, 6, 0xFFFFFF);
  s->show_at(0, 0);
  s->fade_in_at(10, 10, 1, 200);
  // A visible sprite was erased where it stood before it moved.
  EXPECT_EQ(px(scene.screen(), 0, 0), px(scene.backdrop(), 0, 0));
  EXPECT_TRUE(s->is_visible());
  EXPECT_EQ(s->transparency(), 250);
  tick();
  EXPECT_EQ(owner.timers[only_timer()].ms, 16);
  std::vector<int> seen;
  while (!owner.timers.empty() && seen.size() < 20) {
    tick();
    seen.push_back(s->transparency());
  }
  EXPECT_EQ(seen, (std::vector<int>{230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10, 0}));
  EXPECT_TRUE(s->is_visible());
  EXPECT_EQ(px(scene.screen(), 12, 12), 0xFFFFFFu);
  s->release();
}

TEST_F(SpriteEffects, ShortFadesNeverRunAZeroMillisecondTimer)
{
  CSceneBitmap* s = make_sprite(&scene, 2, 2, 0);
  s->fade_out(0, 5);
  EXPECT_EQ(owner.timers[only_timer()].ms, 1);
  tick();
  EXPECT_EQ(owner.timers[only_timer()].ms, 1);
  s->release();
}

TEST_F(SpriteEffects, SlotsAndStaleTicks)
{
  CSceneBitmap* s = make_sprite(&scene, 2, 2, 0);
  std::vector<int> ids;
  for (int i = 0; i < SCENE_TIMER_COUNT; ++i) ids.push_back(scene.set_timer(100, s, i, false));
  EXPECT_EQ(ids.front(), 3100);
  EXPECT_EQ(ids.back(), 3199);
  EXPECT_EQ(scene.set_timer(100, s, 0, false), 0);  // the 101st
  EXPECT_EQ(scene.busy_timers(), 100);
  EXPECT_EQ(s->ref_count(), 101);
  scene.kill_timer(3150);
  scene.on_timer(3150);  // queued before the kill: ignored
  scene.on_timer(42);    // not a scene timer
  EXPECT_EQ(scene.busy_timers(), 99);
  EXPECT_EQ(scene.set_timer(7, s, 0, true), 3150);  // the lowest free slot
  for (int id : ids) scene.kill_timer(id);
  EXPECT_EQ(s->ref_count(), 1);

  // A one-shot timer ends after its tick even when the step asks for more.
  s->show();
  s->start_flashing();
  s->stop_timer();
  const int once = scene.set_timer(10, s, 0, true);
  scene.on_timer(once);
  EXPECT_EQ(scene.busy_timers(), 0);
  s->release();
}

TEST_F(SpriteEffects, TheTimerMayHoldTheLastReference)
{
  int deleted = 0;
  auto* s = new CountedSprite(&scene, &deleted);
  s->set_mybitmaps(solid_image(4, 4, 0xFFFFFF), solid_image(4, 4, 0), false, false, false);
  s->show_timed(3, true, 5);
  s->unref();  // the owner lets go without release(): only the timer holds it
  EXPECT_EQ(deleted, 0);
  tick();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(owner.posted.empty());  // its step never ran
  EXPECT_TRUE(scene.sprites().empty());
  EXPECT_TRUE(same_pixels(scene.screen(), scene.backdrop()));

  // Released while its effect runs: the timer stops and the sprite goes.
  auto* t = new CountedSprite(&scene, &deleted);
  t->set_mybitmaps(solid_image(4, 4, 0), solid_image(4, 4, 0), false, false, false);
  t->show();
  t->start_flashing();
  t->release();
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(owner.timers.empty());
}

TEST_F(SpriteEffects, TimedShowWithTheToolTipOnIt)
{
  int deleted = 0;
  auto* s = new CountedSprite(&scene, &deleted);
  s->set_mybitmaps(solid_image(4, 4, 0), solid_image(4, 4, 0), false, false, false);
  s->show_timed(2, true, 9);
  owner.show_tooltip(s);
  s->release();  // hides (taking the tool tip down) and stops the timer
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(owner.tooltip_downs, 1);

  auto* t = new CountedSprite(&scene, &deleted);
  t->set_mybitmaps(solid_image(4, 4, 0), solid_image(4, 4, 0), false, false, false);
  t->show_timed(2, true, 9);
  owner.show_tooltip(t);
  tick();  // the display ends: the tool tip goes with it
  EXPECT_EQ(owner.tooltip, nullptr);
  EXPECT_EQ(owner.posted, std::vector<int>{9});
  EXPECT_EQ(deleted, 1);
  t->release();
  EXPECT_EQ(deleted, 2);
}

TEST_F(SpriteEffects, SceneDestroyedWithTimersRunning)
{
  int deleted = 0;
  auto* other = new CMyScene(&owner);
  init_screen(*other, 10, 10);
  auto* s = new CountedSprite(other, &deleted);
  s->set_mybitmaps(solid_image(4, 4, 0), solid_image(4, 4, 0), false, false, false);
  s->show();
  s->fade_out(10, 600);
  s->unref();  // only the timer holds it
  const size_t before = owner.invalidated.size();
  delete other;
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(owner.invalidated.size(), before);  // the window is not asked for anything
}

}  // namespace
