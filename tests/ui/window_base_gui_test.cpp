// The window base on real dialogs and frames: initialisation order, backdrop
// composition, tool tips, cursors and entropy, modal count, painting.
#include "window_fixture.h"

#include "app/entropy.h"
#include "net/events.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "ui/dialog_ini.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>
#include <wx/stockitem.h>

#include <memory>

namespace {

using Calls = std::vector<std::string>;

// Goes through Destroy() rather than delete, since wxWidgets deletes a top-level window later,
// from the event loop. The pump afterwards lets that happen before the deleter returns, so a test
// can check right after reset() what the dying window gave back.
struct Destroyer {
  void operator()(wxWindow* w) const
  {
    if (w) w->Destroy();
    pump_events();
  }
};
template <class W>
using window_ptr = std::unique_ptr<W, Destroyer>;

class WindowBase : public ::testing::Test {
protected:
  // Must stay declared ahead of the two pictures: their initialisers write into it, and members
  // are initialised in order of declaration.
  TempDir dir;
  std::string bg100 = save_png(dir, "bg100.png", coord_image(100, 100));
  std::string bg800 = save_png(dir, "bg800.png", coord_image(800, 600));
  void TearDown() override { use_dialogs_ini(wxString()); }
};

TEST_F(WindowBase, InitSequenceRunsHooksInOrderAndCountsEveryRun)
{
  window_ptr<RecordingDlg> d(new RecordingDlg(cause_t::player));
  // The hooks run inside Create, so the picture and the flags have to be set between construction
  // and Create.
  d->bg = bg100;
  d->flags = SCENE_BG_IMAGE;
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(50, 50)));
  EXPECT_EQ(d->log.calls, (Calls{"init_background", "create_controls", "layout", "post_initialize"}));
  EXPECT_EQ(d->get_init_count(), 1);
  EXPECT_EQ(d->GetClientSize(), wxSize(100, 100));  // takes the picture's size
  EXPECT_EQ(d->skin_buttons().size(), 1u);

  // Again (language or size change): no new controls, the button list is
  // emptied before the layout, the window neither moves nor resizes.
  d->log.calls.clear();
  // A size other than the picture's 100 x 100, so that a second run that took the picture's size
  // again would show.
  d->SetClientSize(140, 120);
  d->Move(33, 44);
  const wxPoint at = d->GetPosition();
  EXPECT_TRUE(d->init_window(false));
  EXPECT_EQ(d->log.calls, (Calls{"init_background", "layout", "post_initialize"}));
  EXPECT_EQ(d->buttons_at_layout, 0u);
  EXPECT_EQ(d->GetClientSize(), wxSize(140, 120));
  EXPECT_EQ(d->GetPosition(), at);
  EXPECT_EQ(d->get_init_count(), 2);
}

TEST_F(WindowBase, NoBackgroundStillCountsButCreatesNothing)
{
  window_ptr<RecordingDlg> d(new RecordingDlg(cause_t::player));
  // Without a background the sequence ends after the first hook, yet the run is counted.
  // init_window still returns true below: having no background is not a failure, unlike a picture
  // that can't be loaded.
  d->background = false;
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(60, 40)));
  EXPECT_EQ(d->log.calls, (Calls{"init_background"}));
  EXPECT_EQ(d->get_init_count(), 1);
  EXPECT_FALSE(d->backdrop_ready());
  EXPECT_TRUE(d->init_window(false));
  EXPECT_EQ(d->get_init_count(), 2);
}

TEST_F(WindowBase, MissingPictureFailsCompositionButStillInitialises)
{
  window_ptr<RecordingDlg> d(new RecordingDlg(cause_t::player));
  // Only the name is made here; no file is written under it, so loading fails.
  d->bg = dir.file("missing.png");
  d->flags = SCENE_BG_IMAGE;
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(60, 40)));
  EXPECT_EQ(d->log.calls, (Calls{"init_background", "create_controls", "layout", "post_initialize"}));
  EXPECT_FALSE(d->backdrop_ready());
  // The result tells whether the backdrop was composed, not whether the hooks ran; all four ran in
  // Create above.
  EXPECT_FALSE(d->init_window(false));
  d->Show();
  d->Refresh();
  d->Update();  // paints nothing, crashes nothing
}

TEST_F(WindowBase, TiledBackdropFromTheLayoutSection)
{
  use_dialogs_ini(wxString::FromUTF8(dir.write("dialogs.ini", "[dlgtest]\ndialog_size=250, 130\ndialog_title=Tiles\n")));
  window_ptr<RecordingDlg> d(new RecordingDlg(cause_t::player));
  d->set_layout_section("dlgtest");
  d->bg = bg100;
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "ignored"));
  EXPECT_EQ(d->get_scene().bg_flags(), SCENE_BG_IMAGE | SCENE_BG_TILE);
  // The title from the section replaces the one passed to Create.
  EXPECT_EQ(d->GetTitle(), "Tiles");
  EXPECT_EQ(d->GetClientSize(), wxSize(250, 130));
  const wxImage& screen = d->get_scene().screen().image();
  ASSERT_EQ(screen.GetSize(), wxSize(250, 130));
  // These are the corners of the 100 x 100 cells in a 250 x 130 window: the third column is cut
  // after 50 pixels and the second row after 30. In coord_image red is x, green is y and blue is
  // 7, so 20 right and 9 down in any cell reads 0x140907.
  for (int cx : {0, 100, 200})
    for (int cy : {0, 100}) {
      SCOPED_TRACE(testing::Message() << cx << "," << cy);
      EXPECT_EQ(rgb_at(screen, cx, cy), 0x000007u);
      EXPECT_EQ(rgb_at(screen, cx + 20, cy + 9), 0x140907u);
    }
  // The last pixel lies in the cut corner cell: 249 - 200 = 49 and 129 - 100 = 29.
  EXPECT_EQ(rgb_at(screen, 249, 129), (49u << 16) | (29u << 8) | 7u);
  // A tiled backdrop reports no design size, while the scaled one below reports its picture's 800
  // x 600.
  EXPECT_EQ(d->design_size(), wxSize(-1, -1));
  EXPECT_EQ(rgb_at(d->get_scene().backdrop().image(), 120, 110), rgb_at(screen, 120, 110));
}

TEST_F(WindowBase, MissingLayoutSectionFallsBackToAUsableSize)
{
  // The file exists but holds a different section, so neither size nor title can come from it. The
  // title ends up empty although Create was given one.
  use_dialogs_ini(wxString::FromUTF8(dir.write("dialogs.ini", "[other]\ndialog_size=300,200\n")));
  window_ptr<RecordingDlg> d(new RecordingDlg(cause_t::player));
  d->set_layout_section("dlgnone");
  d->background = false;
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "t"));
  EXPECT_EQ(d->GetClientSize(), wxSize(kMinDialogWidth, kMinDialogHeight));
  EXPECT_EQ(d->GetTitle(), "");
}

TEST_F(WindowBase, ScaledBackdropKeepsTheDesignSize)
{
  window_ptr<RecordingFrame> f(new RecordingFrame);
  f->bg = bg800;
  f->flags = SCENE_BG_IMAGE;
  // Three quarters of 800 x 600 gives 600 x 450 for the window and the screen image; the design
  // size stays unscaled.
  f->scale_num = 3;
  f->scale_den = 4;
  ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "scaled"));
  EXPECT_EQ(f->design_size(), wxSize(800, 600));
  EXPECT_EQ(f->GetClientSize(), wxSize(600, 450));
  EXPECT_EQ(f->get_scene().screen().image().GetSize(), wxSize(600, 450));
}

TEST_F(WindowBase, OverlayBlendsByAlphaOrByItsMask)
{
  const std::string red = save_png(dir, "red.png", solid(40, 30, 200, 0, 0));
  // Overlay with half alpha over the whole picture.
  const std::string half = save_png(dir, "half.png", [] {
    wxImage img = solid(20, 10, 0, 0, 200);
    // Allocates the alpha channel, which must exist before single values can be set; the loop then
    // fills every pixel.
    img.SetAlpha();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) img.SetAlpha(x, y, 128);
    return img;
  }());
  // Overlay without alpha and a mask: black (opaque) left half, white right.
  const std::string blue = save_png(dir, "blue.png", solid(20, 10, 0, 0, 200));
  wxImage mask = solid(20, 10, 255, 255, 255);
  mask.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 0);
  const std::string mask_file = save_png(dir, "mask.png", mask);

  window_ptr<RecordingFrame> a(new RecordingFrame);
  a->bg = red;
  a->overlay = half;
  a->flags = SCENE_BG_IMAGE | SCENE_BG_OVERLAY;
  ASSERT_TRUE(a->Create(nullptr, wxID_ANY, "alpha"));
  const wxImage& sa = a->get_scene().screen().image();
  // Alpha 128 of 255 mixes about half of red 200 with half of blue 200, near 100 each. The wide
  // bounds leave room for rounding.
  EXPECT_GT(sa.GetRed(5, 5), 60);
  EXPECT_LT(sa.GetRed(5, 5), 140);
  EXPECT_GT(sa.GetBlue(5, 5), 60);
  // The overlay covers only the top left 20 x 10 pixels and isn't stretched, so this point keeps
  // the plain red.
  EXPECT_EQ(rgb_at(sa, 30, 20), 0xC80000u);

  window_ptr<RecordingFrame> m(new RecordingFrame);
  m->bg = red;
  m->overlay = blue;
  m->overlay_mask = mask_file;
  m->flags = SCENE_BG_IMAGE | SCENE_BG_OVERLAY;
  ASSERT_TRUE(m->Create(nullptr, wxID_ANY, "mask"));
  const wxImage& sm = m->get_scene().screen().image();
  EXPECT_EQ(rgb_at(sm, 3, 3), 0x0000C8u);
  EXPECT_EQ(rgb_at(sm, 15, 3), 0xC80000u);

  // A tiled dialog blends the overlay into every cell.
  use_dialogs_ini(wxString::FromUTF8(dir.write("dialogs.ini", "[t]\ndialog_size=50,25\n")));
  window_ptr<RecordingDlg> t(new RecordingDlg(cause_t::player));
  t->set_layout_section("t");
  t->bg = save_png(dir, "cell.png", solid(20, 10, 200, 0, 0));
  t->overlay = blue;
  t->overlay_mask = mask_file;
  t->flags = SCENE_BG_IMAGE | SCENE_BG_OVERLAY | SCENE_BG_TILE;
  ASSERT_TRUE(t->Create(nullptr, wxID_ANY, "tiles"));
  const wxImage& st = t->get_scene().screen().image();
  // Cells are 20 x 10, so y = 12 is two pixels into the second row. The third column starts at 40
  // and is cut at 50: its masked half can be read at 42, but 55 lies outside the image, hence the
  // guard.
  for (int cx : {0, 20, 40}) {
    EXPECT_EQ(rgb_at(st, cx + 2, 12), 0x0000C8u) << cx;
    if (cx + 15 < 50) { EXPECT_EQ(rgb_at(st, cx + 15, 12), 0xC80000u) << cx; }
  }
}

// A frame whose scene holds two sprites with hot regions.
class HotFrame : public WindowBase {
protected:
  // Sprite a has two regions side by side, x 10 to 29 with one text and 30 to 39 with another;
  // sprite b covers x 60 to 89 and y 60 to 69.
  void SetUp() override
  {
    f.reset(new RecordingFrame);
    f->bg = bg100;
    f->flags = SCENE_BG_IMAGE;
    ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "hot"));
    a = sprite(10, 10, "first", "trny:42");
    a->add_hot_region("other", wxRect(20, 0, 10, 10), wxString(), wxNullCursor);
    b = sprite(60, 60, wxString(), wxString());
  }
  // Gives back the test's own references, then destroys the frame. A test that releases a or b
  // itself must set the pointer to null, or it would be released twice here.
  void TearDown() override
  {
    if (a) a->release();
    if (b) b->release();
    f.reset();
    WindowBase::TearDown();
  }
  // The caller owes one release() for the sprite returned. The region covers the left 20 of the
  // sprite's 30 pixels, so the last 10 are on the sprite but outside this region.
  CSceneBitmap* sprite(int x, int y, const wxString& tip, const wxString& target)
  {
    auto* s = new CSceneBitmap(&f->get_scene());
    s->set_images(solid(30, 10, 1, 2, 3), solid(30, 10, 0, 0, 0), false, false, false);
    s->x() = x;
    s->y() = y;
    s->add_hot_region(tip, wxRect(0, 0, 20, 10), target, wxCursor(wxCURSOR_HAND));
    f->get_scene().register_bitmap(s, LAYER_CONTROLS);
    s->show(false);
    return s;
  }
  // Calls the handler directly with window coordinates, so the outcome can be checked at once,
  // without a real pointer or an event loop.
  void move(int x, int y)
  {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetPosition(wxPoint(x, y));
    f->OnMouseMove(e);
  }
  window_ptr<RecordingFrame> f;
  CSceneBitmap* a = nullptr;
  CSceneBitmap* b = nullptr;
};

TEST_F(HotFrame, ToolTipFollowsTheHotRegions)
{
  move(12, 12);
  ASSERT_TRUE(f->has_tooltip());
  EXPECT_EQ(f->tooltip_text(), "first");
  EXPECT_EQ(f->tooltip_sprite(), a);
  EXPECT_TRUE(a->tooltip_flag());
  // The shown tip holds a reference of its own besides the test's, hence 2. It must be given back
  // whenever the tip goes, which the later counts check.
  EXPECT_EQ(a->ref_count(), 2);

  move(15, 15);  // same text: kept
  EXPECT_EQ(f->tooltip_sprite(), a);
  EXPECT_EQ(a->ref_count(), 2);

  // 32 - 10 = 22 falls in the second region. The count stays at 2 because the old tip's reference
  // goes as the new one is taken.
  move(32, 12);  // another region of the same sprite, another text
  EXPECT_EQ(f->tooltip_text(), "other");
  EXPECT_EQ(a->ref_count(), 2);

  move(65, 65);  // a sprite without text
  EXPECT_FALSE(f->has_tooltip());
  EXPECT_EQ(a->ref_count(), 1);

  move(12, 12);
  move(90, 5);  // empty space
  EXPECT_FALSE(f->has_tooltip());

  move(12, 12);
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  f->OnMouseLeave(leave);
  EXPECT_FALSE(f->has_tooltip());

  // Hiding the marked sprite takes the tip down through the scene.
  move(12, 12);
  a->hide(true);
  EXPECT_FALSE(f->has_tooltip());
  EXPECT_EQ(a->ref_count(), 1);
}

TEST_F(HotFrame, ReleasingOverALinkFollowsIt)
{
  // The 2 after the colon arrives as the event's value. TearDown knows only a and b, so this
  // sprite is released at the end of the test.
  CSceneBitmap* link = sprite(10, 40, "command", "sbcmd:2");
  std::vector<int> values;
  f->Bind(wxEVT_POKER, [&](wxPokerEvent& e) {
    if (e.get_code() == POKER_EVT_SBCMD) values.push_back(e.get_value());
  });
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(wxPoint(12, 42));
  f->OnLeftUp(up);
  EXPECT_TRUE(values.empty());  // queued, not processed at once
  pump_events();
  EXPECT_EQ(values, (std::vector<int>{2}));
  // 35 - 10 = 25 is past the region's 20 pixels but within the sprite's 30.
  up.SetPosition(wxPoint(35, 42));  // the sprite, outside its region
  f->OnLeftUp(up);
  pump_events();
  EXPECT_EQ(values.size(), 1u);
  link->release();
}

TEST_F(HotFrame, EveryMoveFeedsOneEntropyByte)
{
  // Empty the pool: whole words out, then top it up to one more word.
  for (int i = 0; i < 20; ++i) entropy_take();
  // The pool outlives a single test, so its fill is unknown here. Eleven bytes of three bits make
  // 33, enough for a 32-bit word from any fill. Feeding 7 means that bits left over are ones, like
  // those the moves add.
  for (int i = 0; i < 11; ++i) {
    entropy_add(7);
    if (entropy_take() != 0) break;
  }
  ASSERT_EQ(entropy_take(), 0u);
  // x ^ y == 7: all three low bits set. Ten moves are not enough for a word.
  for (int i = 0; i < 10; ++i) move(i == 0 ? 7 : 90, i == 0 ? 0 : 93);
  EXPECT_EQ(entropy_take(), 0u);
  // 5 ^ 2 is 7 again; the eleventh move completes the word, and all its bits are ones.
  move(5, 2);  // over empty space too
  EXPECT_EQ(entropy_take(), 0xFFFFFFFFu);
}

TEST_F(HotFrame, TooltipStateDiesWithTheWindow)
{
  move(12, 12);
  ASSERT_TRUE(f->has_tooltip());
  f.reset();  // destroyed with the tip shown: the reference goes back
  // Reading the count after the window has gone is valid only because the test still holds its own
  // reference.
  EXPECT_EQ(a->ref_count(), 1);
  a->release();
  b->release();
  // Keeps TearDown from releasing them a second time.
  a = b = nullptr;
}

TEST_F(WindowBase, ModalCountNotifiesOnlyWithTheFlag)
{
  window_ptr<RecordingFrame> f(new RecordingFrame);
  f->background = false;
  ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "count", wxDefaultPosition, wxSize(80, 60)));
  int done = 0;
  // Adds 1 for the wanted code and 0 for any other poker event.
  f->Bind(wxEVT_POKER, [&](wxPokerEvent& e) { done += e.get_code() == POKER_EVT_MODAL_DONE; });

  f->inc_modal();
  // The count does reach 0 here, but without the flag that is neither reported nor posted.
  EXPECT_FALSE(f->dec_modal());
  pump_events();
  EXPECT_EQ(done, 0);

  f->set_notify_at_zero(true);
  f->inc_modal();
  f->inc_modal();
  // Two were counted: the first call goes from 2 to 1 and returns false, the second reaches 0,
  // returns true and posts the event.
  EXPECT_FALSE(f->dec_modal());
  EXPECT_TRUE(f->dec_modal());
  pump_events();
  EXPECT_EQ(done, 1);

  EXPECT_FALSE(f->dec_modal());  // unmatched: stays at 0, nothing posted
  EXPECT_EQ(f->modal_count(), 0);
  pump_events();
  EXPECT_EQ(done, 1);
}

TEST_F(WindowBase, MinimiseIsRefusedWhileADialogRuns)
{
  window_ptr<RecordingFrame> f(new RecordingFrame);
  f->background = false;
  ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "min", wxDefaultPosition, wxSize(80, 60)));
  f->Show();
  f->inc_modal();
  f->minimize();
  // Iconising may take effect only once events are handled, so pump before checking that it did
  // not happen.
  pump_events();
  EXPECT_FALSE(f->IsIconized());
  f->dec_modal();
}

TEST_F(WindowBase, PaintingAWindowLargerThanItsPicture)
{
  // Nothing is compared in this test; it passes if each paint completes. Update() forces the paint
  // at once, while the state just set is still in place.
  window_ptr<RecordingFrame> f(new RecordingFrame);
  f->bg = bg100;
  f->flags = SCENE_BG_IMAGE;
  ASSERT_TRUE(f->Create(nullptr, wxID_ANY, "paint"));
  f->Show();
  f->SetClientSize(300, 200);  // beyond the 100 x 100 screen image
  f->Refresh();
  f->Update();
  pump_events();
  // A stretched resize snapshot, also for a zero-sized snapshot.
  f->set_resize_snapshot(std::make_unique<wxBitmap>(coord_image(50, 40)));
  f->Refresh();
  f->Update();
  f->set_resize_snapshot(std::make_unique<wxBitmap>());
  f->Refresh();
  f->Update();
  // The frame owns the snapshot handed to it; null takes it away again.
  f->set_resize_snapshot(nullptr);
  pump_events();
}

TEST(WindowStyle, SkinnedWindowsNeverResizeOrMaximise)
{
  // Mixes bits that must be dropped with one that must survive. The child clipping and no-parent
  // bits checked below are not among them, so the function has to add those.
  const long asked = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxSTAY_ON_TOP;
  const long d = dialog_window_style(asked);
  EXPECT_EQ(d & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
  EXPECT_EQ(d & (wxCLIP_CHILDREN | wxDIALOG_NO_PARENT), long(wxCLIP_CHILDREN | wxDIALOG_NO_PARENT));
  EXPECT_EQ(d & wxCENTRE, 0);  // the old literal 0x0001 is the centre flag now
  EXPECT_NE(d & wxSTAY_ON_TOP, 0);
  EXPECT_NE(d & wxCAPTION, 0);

  // The default frame style already contains the resize border and the maximise box, so their
  // absence shows that they are removed.
  const long fr = frame_window_style(wxDEFAULT_FRAME_STYLE);
  EXPECT_EQ(fr & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
  EXPECT_EQ(fr & (wxCLIP_CHILDREN | wxTAB_TRAVERSAL), long(wxCLIP_CHILDREN | wxTAB_TRAVERSAL));
  EXPECT_NE(fr & wxMINIMIZE_BOX, 0);
  // Stops command events from travelling up to a parent window. wxWidgets sets this for dialogs
  // but not for frames, so it has to be added.
  EXPECT_NE(frame_extra_style(0) & wxWS_EX_BLOCK_EVENTS, 0);
}

}  // namespace
