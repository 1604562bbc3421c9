// Partial repaints of a skinned window: a changed sprite repaints only its
// rectangle (on the window and on a control over it), a control that comes
// and goes only its own, and a long sequence of moves painted that way
// leaves the screen exactly as a full repaint does.
#include "window_fixture.h"

#include "platform/child_window.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "ui/paint_stats.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// A control over the window that paints its part of the window's scene, as
// the skinned controls do.
class SceneChild : public wxWindow {
public:
  SceneChild(wxWindow* parent, CMyBase& owner, const wxRect& r)
      : wxWindow(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxBORDER_NONE), m_owner(owner)
  {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
      if (m_owner.paint(e)) m_owner.paint_buffered(this, GetPosition());
    });
  }

private:
  CMyBase& m_owner;
};

// Runs events until the paint count passes `paints` (or two seconds go by),
// then a little longer so that every queued paint is done.
void wait_for_paints(wxWindow* w, int64_t paints)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (paint_stats_t::global().paints <= paints && std::chrono::steady_clock::now() < deadline) {
    w->Update();
    wxYield();
    pump_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 5; ++i) {
    w->Update();
    wxYield();
    pump_events();
  }
}

// A 30 x 20 sprite in one colour whose corners are transparent.
CSceneBitmap* make_sprite(CMyScene& scene, unsigned char r, unsigned char g, unsigned char b, int layer)
{
  wxImage mask = solid(30, 20, 0, 0, 0);
  for (int y : {0, 19})
    for (int x : {0, 1, 28, 29}) mask.SetRGB(x, y, 255, 255, 255);
  auto* s = new CSceneBitmap(&scene);
  s->set_images(solid(30, 20, r, g, b), mask, false, false, false);
  s->set_layer(layer);
  return s;
}

int differing_pixels(const wxImage& a, const wxImage& b)
{
  if (a.GetSize() != b.GetSize()) return -1;
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (rgb_at(a, x, y) != rgb_at(b, x, y)) ++n;
  return n;
}

class PartialRepaint : public ::testing::Test {
protected:
  void SetUp() override
  {
    f = new RecordingFrame;
    f->bg = save_png(dir, "bg.png", coord_image(300, 200));
    f->flags = SCENE_BG_IMAGE;
    ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "partial repaint"));
    child = new SceneChild(f, *f, wxRect(150, 50, 100, 80));
    f->Move(40, 40);
    f->Show();
    ASSERT_TRUE(screenshot_has_content(grab_window_image(f)));  // shown and painted whole
  }
  void TearDown() override
  {
    for (CSceneBitmap* s : sprites) s->release();
    f->Destroy();
    pump_events();
  }
  TempDir dir;
  RecordingFrame* f = nullptr;
  SceneChild* child = nullptr;
  std::vector<CSceneBitmap*> sprites;
};

TEST_F(PartialRepaint, OneSpritePaintsOnlyItsRectangle)
{
  CSceneBitmap* s = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  sprites.push_back(s);
  s->x() = 20;
  s->y() = 20;

  // Shown with refresh: only the sprite's 30 x 20 reach the screen, not the
  // 300 x 200 window. (The toolkit may deliver one invalidation as two
  // paints while the test forces updates: at most twice the area.)
  paint_stats_t::global().reset();
  s->show(true);
  wait_for_paints(f, 0);
  EXPECT_GT(paint_stats_t::global().paints, 0);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 30 * 20) << paint_stats_t::global().paints << " paints";

  // Over the control: the window's part and the control's part (the window
  // may paint under the control too), still far from the whole window.
  s->hide(true);
  wait_for_paints(f, paint_stats_t::global().paints);
  paint_stats_t::global().reset();
  s->x() = 140;
  s->y() = 40;
  s->show(true);
  wait_for_paints(f, 0);
  EXPECT_GE(paint_stats_t::global().paints, 1);
  EXPECT_LE(paint_stats_t::global().pixels, 4 * 30 * 20);

  // Drawn without refresh, then flushed as one batch: the two rectangles,
  // not the box around them (the toolkit's update region is that box).
  paint_stats_t::global().reset();
  s->hide(false);
  s->x() = 60;
  s->y() = 100;
  s->show(false);
  EXPECT_EQ(f->get_scene().damage().size(), 2u);
  f->flush_damage();
  EXPECT_TRUE(f->get_scene().damage().empty());
  wait_for_paints(f, 0);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 2 * 30 * 20);
  EXPECT_EQ(differing_pixels(grab_window_pixels(f), f->get_scene().screen().image().GetSubImage(wxRect(0, 0, 300, 200))), 0);
}

// A sprite's change away from the controls goes onto the screen without a
// paint of the toolkit (none of its paint events comes), once the handler
// that made it has returned; one under a control is left to the paint,
// which draws the control over it.
TEST_F(PartialRepaint, ChangesAwayFromControlsReachTheScreenWithoutAPaint)
{
  child->SetSize(150, 50, 100, 80);
  wait_for_paints(f, paint_stats_t::global().paints);
  int window_paints = 0, child_paints = 0;
  f->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    ++window_paints;
    e.Skip();
  });
  child->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    ++child_paints;
    e.Skip();
  });
  const auto screen_shows_scene = [&] {
    return differing_pixels(grab_window_pixels(f), f->get_scene().screen().image().GetSubImage(wxRect(0, 0, 300, 200))) == 0;
  };
  const auto settle = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      wxYield();
      pump_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  CSceneBitmap* s = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  CSceneBitmap* s2 = make_sprite(f->get_scene(), 10, 250, 10, LAYER_CONTROLS);
  sprites.push_back(s);
  sprites.push_back(s2);
  // A fade's steps, two sprites stepping together (one copy for both): each
  // step on the screen as it is made.
  paint_stats_t::global().reset();
  s->show_at_unscaled(20, 20, true);
  s2->show_at_unscaled(20, 140, true);
  for (int t : {200, 120, 40, 0}) {
    s->set_transparency(static_cast<std::uint8_t>(t));
    s2->set_transparency(static_cast<std::uint8_t>(t));
    settle(screen_shows_scene);
    EXPECT_TRUE(screen_shows_scene()) << "transparency " << t;
  }
  EXPECT_EQ(window_paints, 0);
  EXPECT_EQ(child_paints, 0);
  EXPECT_GE(paint_stats_t::global().paints, 4);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 5 * 30 * 20);

  // Under the control: its paint draws it, over the window's new pixels.
  s->hide(true);
  s->show_at_unscaled(140, 40, true);
  settle([&] { return child_paints > 0; });
  EXPECT_GT(child_paints, 0);
  settle(screen_shows_scene);
  EXPECT_TRUE(screen_shows_scene());
}

// A fade's steps reach the screen at most once a frame (28 ms): a 200 ms
// fade steps every 16 ms, and each step put on its own would be a frame of
// 62 a second. The fade still ends on the screen as its last step left it,
// and a change that is not a step (a sprite shown) goes at once.
TEST_F(PartialRepaint, AFadeReachesTheScreenAtMostOnceAFrame)
{
  const auto settle = [&](const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      wxYield();
      pump_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  const auto screen_shows_scene = [&] {
    return differing_pixels(grab_window_pixels(f), f->get_scene().screen().image().GetSubImage(wxRect(0, 0, 300, 200))) == 0;
  };
  child->SetSize(150, 50, 100, 80);  // clear of the sprites
  wait_for_paints(f, paint_stats_t::global().paints);
  CSceneBitmap* s = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  CSceneBitmap* s2 = make_sprite(f->get_scene(), 10, 250, 10, LAYER_CONTROLS);
  sprites.push_back(s);
  sprites.push_back(s2);
  paint_stats_t::global().reset();
  const auto start = std::chrono::steady_clock::now();
  s->fade_in_at(20, 20, 1, 200);
  settle([&] { return s->transparency() == 0 && s->timer_id() == 0; }, 2000);
  settle([] { return false; }, 100);  // the last frame, if it waits
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(s->transparency(), 0);
  // 13 steps over 208 ms and the sprite's first showing: every other step
  // is put, the last one by the frame timer; one more for a late wake.
  EXPECT_GE(paint_stats_t::global().paints, 3);
  EXPECT_LE(paint_stats_t::global().paints, 9) << "over " << ms << " ms";
  EXPECT_TRUE(screen_shows_scene());
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 35, 30), 0xFA0A0Au);

  // Straight after a frame, a sprite shown is on the screen without waiting
  // for the next one.
  s->set_transparency(40);
  s2->show_at_unscaled(20, 140, true);
  wxYield();
  pump_events();
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 35, 150), 0x0AFA0Au);
  settle(screen_shows_scene, 500);
  EXPECT_TRUE(screen_shows_scene());
}

// Damage in two far corners repaints the two corners, not the window
// between them.
TEST_F(PartialRepaint, DamageInTwoCornersPaintsOnlyTheCorners)
{
  CSceneBitmap* a = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  CSceneBitmap* b = make_sprite(f->get_scene(), 10, 250, 10, LAYER_CONTROLS);
  sprites = {a, b};
  wait_for_paints(f, paint_stats_t::global().paints);
  paint_stats_t::global().reset();
  a->show_at_unscaled(2, 2, false);
  b->show_at_unscaled(265, 175, false);
  f->flush_damage();
  wait_for_paints(f, 0);
  EXPECT_GT(paint_stats_t::global().paints, 0);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 2 * 30 * 20) << paint_stats_t::global().paints << " paints";
  EXPECT_EQ(differing_pixels(grab_window_pixels(f), f->get_scene().screen().image().GetSubImage(wxRect(0, 0, 300, 200))), 0);
}

// A control that goes away or comes back repaints its own rectangle: the
// toolkit's hide and show of a child would repaint the parent's whole client
// area.
TEST_F(PartialRepaint, HidingAndShowingAControlPaintsOnlyItsRectangle)
{
  // The frame stretched its only child over the client area: back to the
  // control's own 100 x 80.
  child->SetSize(150, 50, 100, 80);
  wait_for_paints(f, paint_stats_t::global().paints);
  ASSERT_EQ(child->GetRect(), wxRect(150, 50, 100, 80));
  int shown_events = 0;
  child->Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
    ++shown_events;
    e.Skip();
  });
  paint_stats_t::global().reset();
  EXPECT_TRUE(show_child_in_place(*child, false));
  EXPECT_FALSE(child->IsShown());
  EXPECT_FALSE(show_child_in_place(*child, false));  // already hidden
  wait_for_paints(f, 0);
  EXPECT_GT(paint_stats_t::global().paints, 0);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 100 * 80) << paint_stats_t::global().paints << " paints";
  // Hidden, it takes no clicks: the window under it does.
  int child_clicks = 0, window_clicks = 0;
  child->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++child_clicks; });
  f->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++window_clicks; });
  wxUIActionSimulator sim;
  sim.MouseMove(f->ClientToScreen(wxPoint(200, 90)));
  pump_events();
  sim.MouseClick();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (window_clicks + child_clicks == 0 && std::chrono::steady_clock::now() < deadline) {
    wxYield();
    pump_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(window_clicks, 1);
  EXPECT_EQ(child_clicks, 0);

  paint_stats_t::global().reset();
  EXPECT_TRUE(show_child_in_place(*child, true));
  EXPECT_TRUE(child->IsShown());
  wait_for_paints(f, 0);
  EXPECT_LE(paint_stats_t::global().pixels, 2 * 2 * 100 * 80) << paint_stats_t::global().paints << " paints";
  EXPECT_EQ(shown_events, 2);
  EXPECT_EQ(differing_pixels(grab_window_pixels(f), grab_window_image(f)), 0);
}

TEST_F(PartialRepaint, MovesPaintedInPartsLeaveWhatAFullRepaintShows)
{
  CMyScene& scene = f->get_scene();
  sprites.push_back(make_sprite(scene, 250, 10, 10, LAYER_CARDS));
  sprites.push_back(make_sprite(scene, 10, 250, 10, LAYER_CHIPS));
  sprites.push_back(make_sprite(scene, 10, 10, 250, LAYER_CONTROLS));
  sprites.push_back(make_sprite(scene, 240, 240, 20, LAYER_PANELS));
  sprites[3]->set_transparency(120, false);
  for (size_t i = 0; i < sprites.size(); ++i) {
    sprites[i]->x() = 10 + int(i) * 25;
    sprites[i]->y() = 10 + int(i) * 15;
    sprites[i]->show(i % 2 == 0);
  }
  f->flush_damage();
  // Chips fly to the pot and cards across the control, one tick at a time:
  // each tick hides at the old place, shows at the new one, and the window
  // repaints the damage of the tick only.
  for (int tick = 0; tick < 40; ++tick) {
    for (size_t i = 0; i < sprites.size(); ++i) {
      CSceneBitmap* s = sprites[i];
      s->hide(false);
      s->x() = (s->x() + 7 + int(i) * 3) % 280 - 10;
      s->y() = (s->y() + 5 + int(i) * 2) % 190 - 5;
      if ((tick + int(i)) % 9 != 0) s->show(false);  // now and then one stays away
    }
    const int64_t before = paint_stats_t::global().paints;
    f->flush_damage();
    wait_for_paints(f, before);
  }
  for (CSceneBitmap* s : sprites) s->show(true);
  wait_for_paints(f, paint_stats_t::global().paints);

  const wxImage partial = grab_window_pixels(f);
  ASSERT_TRUE(partial.IsOk());
  const wxImage full = grab_window_image(f);  // the whole window painted afresh
  EXPECT_EQ(differing_pixels(partial, full), 0);
  EXPECT_EQ(differing_pixels(full, scene.screen().image().GetSubImage(wxRect(wxPoint(0, 0), full.GetSize()))), 0);
  save_image_screenshot(partial, "partial_repaint_moves");
}

}  // namespace

// A window that follows whether it can be seen: wholly covered by another
// window, or hidden, a fade on it composes nothing and paints nothing; once
// it shows again it shows the picture as it stands then, composed once.
TEST_F(PartialRepaint, ACoveredOrHiddenWindowComposesNothingUntilItShows)
{
  f->follow_sight();
  const auto settle = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      wxYield();
      pump_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  const auto composed = [&](int x, int y) { return rgb_at(f->get_scene().screen_in(wxRect()).image(), x, y); };
  const unsigned backdrop = rgb_at(coord_image(300, 200), 35, 30);
  ASSERT_TRUE(f->in_sight());

  // Another window over the whole of it.
  auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", f->GetScreenPosition() - wxPoint(10, 10),
                            f->GetSize() + wxSize(20, 20), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
  cover->SetBackgroundColour(*wxBLUE);
  cover->Show();
  settle([&] { return !f->in_sight(); });
  ASSERT_FALSE(f->in_sight()) << "the X server did not report the window covered";

  CSceneBitmap* s = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  sprites.push_back(s);
  paint_stats_t::global().reset();
  s->fade_in_at(20, 20, 1, 240);
  settle([] { return false; });  // the fade's whole course, and more
  EXPECT_EQ(s->transparency(), 0);  // the fade ran to its end
  EXPECT_EQ(paint_stats_t::global().pixels, 0);
  EXPECT_EQ(composed(35, 30), backdrop) << "composed while covered";
  EXPECT_FALSE(f->get_scene().pending().empty());

  // Uncovered: the sprite as it stands now, and the screen shows it.
  cover->Destroy();
  settle([&] { return f->in_sight(); });
  ASSERT_TRUE(f->in_sight());
  settle([&] { return rgb_at(grab_window_pixels(f), 35, 30) == 0xFA0A0Au; });
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 35, 30), 0xFA0A0Au);
  EXPECT_EQ(composed(35, 30), 0xFA0A0Au);
  save_window_screenshot(f, "partial_repaint_uncovered_shows_the_sprite");

  // Hidden: the sprite goes without a composition; shown again, it is gone.
  f->Hide();
  EXPECT_FALSE(f->in_sight());
  s->hide(true);
  EXPECT_EQ(composed(35, 30), 0xFA0A0Au);
  f->Show();
  EXPECT_TRUE(f->in_sight());
  settle([&] { return rgb_at(grab_window_pixels(f), 35, 30) == backdrop; });
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 35, 30), backdrop);
  EXPECT_TRUE(f->get_scene().pending().empty());
}

// Partly covered: a change under the other window is neither composed nor
// put; one beside it reaches the screen as always. The covered change
// shows once that part comes out from under the other window.
TEST_F(PartialRepaint, ACoveredPartComposesNothingUntilItShows)
{
  f->follow_sight();
  const auto settle = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      wxYield();
      pump_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  const auto composed = [&](int x, int y) { return rgb_at(f->get_scene().screen_in(wxRect()).image(), x, y); };
  // Another window over the left half.
  const wxPoint at = f->GetScreenPosition();
  auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", at - wxPoint(10, 10), wxSize(130, 230),
                            wxBORDER_NONE | wxFRAME_NO_TASKBAR);
  cover->Show();
  settle([&] { return false; });
  ASSERT_TRUE(f->in_sight());

  CSceneBitmap* under = make_sprite(f->get_scene(), 250, 10, 10, LAYER_CONTROLS);
  CSceneBitmap* beside = make_sprite(f->get_scene(), 10, 250, 10, LAYER_CONTROLS);
  sprites.push_back(under);
  sprites.push_back(beside);
  under->fade_in_at(20, 20, 1, 240);
  beside->fade_in_at(220, 20, 1, 240);
  settle([] { return false; });
  // Only the fade's first step (the sprite shown nearly transparent) was
  // composed under the other window.
  EXPECT_NE(composed(35, 30), 0xFA0A0Au) << "the fade composed under the other window";
  EXPECT_EQ(composed(235, 30), 0x0AFA0Au);
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 235, 30), 0x0AFA0Au);

  cover->Destroy();
  settle([&] { return rgb_at(grab_window_pixels(f), 35, 30) == 0xFA0A0Au; });
  EXPECT_EQ(rgb_at(grab_window_pixels(f), 35, 30), 0xFA0A0Au);
  EXPECT_EQ(composed(35, 30), 0xFA0A0Au);
  save_window_screenshot(f, "partial_repaint_uncovered_part_shows_the_sprite");
}
