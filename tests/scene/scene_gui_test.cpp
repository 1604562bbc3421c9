// Scene pieces that need a display: drawing on device contexts, device
// bitmaps, real toolkit timers.
#include "scene/frames.h"
#include "scene/scene_bitmap.h"
#include "scene/scene_wx_timers.h"

#include "pixels.h"
#include "support/gui_app.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <cstdlib>

namespace {

TEST(SceneGui, BevelBoxAndFillOnADeviceContext)
{
  // One pixel larger than the box on each side, so that drawing outside it would show.
  wxBitmap bmp(10, 9, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(wxColour(1, 1, 1)));
  dc.Clear();
  draw_bevel_box(dc, wxRect(1, 1, 8, 7), wxColour(50, 100, 200), 30, 30);
  // Drawing the box may leave no pen or a transparent one, but not the pen of its lines. The style
  // is asked for after IsOk(), as an invalid pen has none.
  EXPECT_FALSE(dc.GetPen().IsOk() && dc.GetPen().GetStyle() != wxPENSTYLE_TRANSPARENT);
  const wxPen pen(*wxRED, 3);
  dc.SetPen(pen);
  fill_rect(dc, wxRect(0, 0, 1, 1), wxColour(9, 9, 9));
  EXPECT_EQ(dc.GetPen().GetWidth(), 3);
  // The bitmap has to leave the device context before its pixels are read.
  dc.SelectObject(wxNullBitmap);

  // Device contexts smooth line ends, so only the pixels away from the line
  // ends are compared with the exact image version.
  CMyBitmap want = solid_image(10, 9, 0x010101);
  draw_bevel_box(want, wxRect(1, 1, 8, 7), wxColour(50, 100, 200), 30, 30);
  const wxImage got = bmp.ConvertToImage();
  // (0, 0) is left out because fill_rect painted it on the bitmap but not in the reference image.
  const wxPoint inner[] = {{4, 4}, {3, 1}, {1, 3}, {3, 2}, {2, 4}, {8, 4}, {7, 4}, {4, 7}, {4, 6}, {5, 0}, {0, 4}};
  for (const wxPoint& p : inner) EXPECT_EQ(px(got, p.x, p.y), px(want, p.x, p.y)) << p.x << "," << p.y;
}

TEST(SceneGui, SpriteFromDeviceBitmaps)
{
  CMyScene scene(nullptr);
  auto* s = new CSceneBitmap(&scene);
  wxBitmap img(4, 3, 24), mask(4, 3, 24);
  {
    // The end of the block destroys the device context and so frees the bitmaps for set_bitmaps.
    wxMemoryDC dc(img);
    dc.SetBackground(wxBrush(wxColour(10, 20, 30)));
    dc.Clear();
    dc.SelectObject(mask);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }
  EXPECT_TRUE(s->set_bitmaps(img, mask));
  EXPECT_EQ(s->rect(), wxRect(0, 0, 4, 3));
  // px() puts red in the low byte: 10, 20, 30 is 0x0A, 0x14, 0x1E.
  EXPECT_EQ(px(s->image(), 3, 2), 0x1E140Au);
  EXPECT_EQ(px(s->mask(), 0, 0), 0u);
  s->release();
}

// A window whose scene runs on real toolkit timers.
class TimerWindow : public CSceneOwner {
public:
  TimerWindow() : frame(new wxFrame(nullptr, wxID_ANY, "scene")), timers(frame), scene(this)
  {
    // The timers are built before the scene, following the member order, so they get its address
    // here.
    timers.set_scene(&scene);
    scene.backdrop().create(20, 20, true, 0);
    scene.screen().create(20, 20, true, 0);
  }
  // Destroy() on a top-level window deletes it later, from the event loop, so the frame outlives
  // the scene and timers that are destroyed after this body.
  ~TimerWindow() override { frame->Destroy(); }

  void invalidate_rect(const wxRect& r) override { frame->RefreshRect(r, false); }
  void start_scene_timer(int id, int ms, bool one_shot) override { timers.start(id, ms, one_shot); }
  void stop_scene_timer(int id) override { timers.stop(id); }
  void post_show_done(int) override {}
  void hide_tooltip() override {}

  wxFrame* frame;
  CSceneWxTimers timers;
  CMyScene scene;
};

TEST(SceneGui, FadeRunsOnToolkitTimers)
{
  TimerWindow w;
  auto* s = new CSceneBitmap(&w.scene);
  s->set_mybitmaps(solid_image(5, 5, 0xFFFFFF), solid_image(5, 5, 0), false, false, false);
  s->show_at(2, 2);
  s->fade_out(1, 60);
  EXPECT_TRUE(w.timers.is_running(s->timer_id()));
  wxStopWatch watch;
  // The time limit turns a fade that does not end into a failed check instead of a hang.
  while (s->is_visible() && watch.Time() < 10000) {
    pump_events();
    wxMilliSleep(2);
  }
  EXPECT_FALSE(s->is_visible());
  EXPECT_EQ(s->transparency(), 254);
  EXPECT_EQ(w.scene.busy_timers(), 0);
  EXPECT_EQ(px(w.scene.screen(), 3, 3), 0u);
  s->release();
}

}  // namespace
