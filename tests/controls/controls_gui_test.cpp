// The skinned controls on real windows under Xvfb: simulated clicks and
// drags, capture loss, the message box in its three modes, the progress
// dialog, the tool tip; screenshots for inspection.
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/progress_dialog.h"
#include "controls/scroll_bar.h"
#include "controls/static_text.h"
#include "controls/tooltip.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The event the toolkit sends when the system takes the mouse away. The
// handler must not release (the toolkit's own state still names the window
// here, so the test lets go for it afterwards).
void lose_capture(wxWindow* w)
{
  wxMouseCaptureLostEvent e(w->GetId());
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
  EXPECT_TRUE(w->HasCapture());  // the handler released nothing
  if (w->HasCapture()) w->ReleaseMouse();
}

// A pointer event handed to the window's own event processing, as the
// toolkit delivers it (the simulator's pointer events do not reach windows
// in this harness; see the report).
void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION) e.m_leftDown = type == wxEVT_LEFT_DOWN;
  w->GetEventHandler()->ProcessEvent(e);
}

class Controls : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    lobby = new PlainTestFrame;
    ASSERT_TRUE(lobby->Create(nullptr, wxID_ANY, "lobby", wxPoint(40, 40), wxSize(500, 400)));
    lobby->Show();
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows)
      if (w != lobby) w->Destroy();
    lobby->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  TiledTestDlg* dialog(const wxSize& size)
  {
    auto* d = new TiledTestDlg(cause_t::player);
    EXPECT_TRUE(d->Create(lobby, wxID_ANY, "controls", wxDefaultPosition, size));
    d->Show();
    pump_events();
    return d;
  }
  CImageButton* button(CMyBase* owner, int id, const wxRect& r, const wxString& label, int kind = BUTTON_PUSH)
  {
    auto* b = new CImageButton;
    EXPECT_TRUE(b->Create(owner, id, r.GetPosition(), r.GetSize(), label));
    EXPECT_TRUE(b->load_skin("default", kind));
    return b;
  }
  PlainTestFrame* lobby = nullptr;
};

TEST_F(Controls, AFrameKeepsItsClientSizeThroughTheFirstShow)
{
  pump_events();
  EXPECT_EQ(lobby->GetClientSize(), wxSize(500, 400));
  auto* other = new PlainTestFrame;
  ASSERT_TRUE(other->Create(lobby, wxID_ANY, "table", wxPoint(60, 60), wxSize(320, 240)));
  other->Show();
  pump_events();
  EXPECT_EQ(other->GetClientSize(), wxSize(320, 240));
  other->Destroy();
}

TEST_F(Controls, ARealClickQueuesExactlyOneButtonEvent)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  CImageButton* b = button(d, 7001, wxRect(40, 40, 120, 30), "Press me");
  int clicks = 0, id = 0;
  d->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
    ++clicks;
    id = e.GetId();
    EXPECT_EQ(e.GetEventObject(), b);
  }, 7001);
  d->Raise();
  pump_events();
  const wxPoint mid(60, 15);
  mouse(b, wxEVT_MOTION, mid);
  EXPECT_EQ(b->state(), BS_HOVER);
  mouse(b, wxEVT_LEFT_DOWN, mid);
  EXPECT_EQ(b->state(), BS_PRESSED);
  EXPECT_TRUE(b->HasCapture());
  // off the button and back while held: pressed again
  mouse(b, wxEVT_LEAVE_WINDOW, wxPoint(200, 15));
  EXPECT_EQ(b->state(), BS_NORMAL);
  mouse(b, wxEVT_MOTION, mid);
  EXPECT_EQ(b->state(), BS_PRESSED);
  pump_events();
  EXPECT_EQ(clicks, 0);  // nothing before the release
  mouse(b, wxEVT_LEFT_UP, mid);
  EXPECT_EQ(clicks, 0);  // queued, not called
  pump_events();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(id, 7001);
  // Space on the focused button: one more
  wxKeyEvent space(wxEVT_KEY_DOWN);
  space.m_keyCode = WXK_SPACE;
  space.SetEventObject(b);
  b->GetEventHandler()->ProcessEvent(space);
  space.SetEventType(wxEVT_KEY_UP);
  b->GetEventHandler()->ProcessEvent(space);
  pump_events();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(b->HasCapture());
  // Enable(false) twice: the second changes nothing
  EXPECT_TRUE(b->Enable(false));
  EXPECT_FALSE(b->Enable(false));
  EXPECT_EQ(b->state(), BS_DISABLED);
  d->Destroy();
}

TEST_F(Controls, CaptureLossEndsThePressWithoutAnAssert)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  CImageButton* b = button(d, 7002, wxRect(40, 40, 120, 30), "Hold");
  int clicks = 0;
  d->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; }, 7002);
  b->logic().motion(button_hit::shape);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(60, 15));
  b->GetEventHandler()->ProcessEvent(down);
  ASSERT_TRUE(b->HasCapture());
  // the system takes the mouse away: the button is told and lets go
  lose_capture(b);
  pump_events();
  EXPECT_FALSE(b->logic().mouse_down());
  EXPECT_EQ(b->state(), BS_NORMAL);
  wxMouseEvent up(wxEVT_LEFT_UP);
  b->GetEventHandler()->ProcessEvent(up);
  pump_events();
  EXPECT_EQ(clicks, 0);
  // destroyed while holding the capture: released first
  b->GetEventHandler()->ProcessEvent(down);
  EXPECT_TRUE(b->HasCapture());
  b->Destroy();
  pump_events();
  d->Destroy();
}

TEST_F(Controls, DisablingAHeldRepeatingButtonStopsItsClicks)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  auto* b = new CImageButton;
  ASSERT_TRUE(b->Create(d, 7003, wxPoint(20, 20), wxSize(16, 16), ""));
  // the arrow style repeats
  ASSERT_TRUE(b->load_skin("scroll_up", BUTTON_PUSH));
  EXPECT_GT(b->logic().repeat(), 0);
  int clicks = 0;
  d->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; }, 7003);
  b->logic().left_down(button_hit::shape);
  EXPECT_TRUE(b->repeat_running());
  b->repeat_tick();  // the first tick switches to the interval
  b->repeat_tick();
  pump_events();
  // The button's own timer may tick too while events run: at least one click.
  EXPECT_GE(clicks, 1);
  b->Enable(false);
  EXPECT_FALSE(b->repeat_running());
  EXPECT_FALSE(b->HasCapture());
  const int held_clicks = clicks;
  b->repeat_tick();
  pump_events();
  EXPECT_EQ(clicks, held_clicks);
  d->Destroy();
}

TEST_F(Controls, CheckBoxDependentsAndRadioGroup)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  CImageButton* check = button(d, 7010, wxRect(20, 20, 150, 20), "Auto", BUTTON_CHECK);
  CImageButton* dep = button(d, 7011, wxRect(20, 50, 100, 26), "Go");
  EXPECT_TRUE(check->add_dependent(dep, true));
  EXPECT_FALSE(check->add_dependent(dep, true));
  EXPECT_FALSE(dep->IsEnabled());
  check->set_checked(true);
  EXPECT_TRUE(dep->IsEnabled());
  check->Enable(false);
  EXPECT_FALSE(dep->IsEnabled());
  check->Enable(true);
  EXPECT_TRUE(dep->IsEnabled());
  EXPECT_FALSE(dep->set_checked(true));  // a push button has no checked state

  CImageButton* radios[3];
  for (int i = 0; i < 3; ++i) radios[i] = button(d, 7020 + i, wxRect(20, 90 + 24 * i, 150, 20), "R", BUTTON_RADIO);
  link_radio_buttons(3, radios);
  radios[0]->set_checked(true);
  radios[2]->logic().motion(button_hit::shape);
  radios[2]->logic().left_down(button_hit::shape);
  radios[2]->logic().left_up();
  EXPECT_FALSE(radios[0]->is_checked());
  EXPECT_TRUE(radios[2]->is_checked());
  // the checked mark frame is shown over the state frame
  EXPECT_TRUE(radios[2]->frame(1)->is_visible());
  EXPECT_FALSE(radios[0]->frame(1)->is_visible());
  d->Destroy();
}

// Rows and columns of the frame's mask that hold a visible pixel, within
// the first `span` columns.
wxSize opaque_extent(const CSceneBitmap* f, int span)
{
  const wxImage& m = f->mask().image();
  int top = m.GetHeight(), bottom = -1, left = span, right = -1;
  for (int y = 0; y < m.GetHeight(); ++y)
    for (int x = 0; x < std::min(span, m.GetWidth()); ++x)
      if (m.GetRed(x, y) != 255) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return wxSize(right - left + 1, bottom - top + 1);
}

TEST_F(Controls, CheckAndRadioPicturesKeepTheirShapeInTallerButtons)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  for (int kind : {BUTTON_RADIO, BUTTON_CHECK}) {
    SCOPED_TRACE(kind);
    for (int h : {16, 20, 30}) {
      CImageButton* b = button(d, wxID_ANY, wxRect(20, 20, 150, h), "Label", kind);
      const CSceneBitmap* f = b->frame(0);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->height(), h);
      // as wide as high: a circle stays round, a box square
      const wxSize e = opaque_extent(f, 18);
      EXPECT_EQ(e.x, e.y) << "height " << h;
      EXPECT_LE(e.y, 16);
      b->Destroy();
    }
  }
  d->Destroy();
}

TEST_F(Controls, ScrollBarDragAndArrows)
{
  TiledTestDlg* d = dialog(wxSize(300, 260));
  auto* bar = new CMyScrollBar;
  ASSERT_TRUE(bar->Create(d, 7100, wxPoint(250, 20), wxSize(16, 200), SB_STYLE_VERTICAL));
  bar->set_range(11, true);
  EXPECT_EQ(bar->model().track(), 200 - 32);
  // The thumb's picture is made again only when it changes: not for a
  // range that keeps its length (the shortest, 10 pixels, from range 54 on).
  const int builds = bar->thumb_builds();
  bar->set_range(11, true);
  EXPECT_EQ(bar->thumb_builds(), builds);
  bar->set_range(60, true);
  EXPECT_EQ(bar->thumb_builds(), builds + 1);
  bar->set_range(70, true);
  bar->set_range(80, true);
  EXPECT_EQ(bar->thumb_builds(), builds + 1);
  EXPECT_EQ(bar->model().thumb_length(), ScrollModel::kMinThumb);
  bar->set_range(11, true);
  EXPECT_EQ(bar->thumb_builds(), builds + 2);
  EXPECT_LT(bar->first_button()->GetId(), 0);  // automatic ids, never the stock range
  EXPECT_NE(bar->first_button()->GetId(), bar->second_button()->GetId());
  std::vector<int> seen;
  d->Bind(wxEVT_SCROLL_CHANGED, [&](wxScrollEvent& e) {
    seen.push_back(e.GetPosition());
    EXPECT_EQ(e.GetOrientation(), wxVERTICAL);
  });
  mouse(bar, wxEVT_ENTER_WINDOW, wxPoint(8, 20));
  EXPECT_EQ(bar->thumb_frame(), 3);  // hovered
  mouse(bar, wxEVT_LEFT_DOWN, wxPoint(8, 20));  // on the thumb (168 - 30 = 138 long)
  EXPECT_TRUE(bar->dragging());
  EXPECT_TRUE(bar->HasCapture());
  EXPECT_EQ(bar->thumb_frame(), 1);
  mouse(bar, wxEVT_MOTION, wxPoint(8, 20));
  EXPECT_TRUE(seen.empty());  // grabbing and not moving changes nothing
  mouse(bar, wxEVT_MOTION, wxPoint(8, 35));  // 15 of 30 pixels: position 5
  EXPECT_EQ(bar->get_position(), 5);
  mouse(bar, wxEVT_MOTION, wxPoint(8, 400));
  EXPECT_EQ(bar->get_position(), 10);
  EXPECT_EQ(seen, (std::vector<int>{5, 10}));
  mouse(bar, wxEVT_LEFT_UP, wxPoint(8, 400));
  EXPECT_FALSE(bar->dragging());
  EXPECT_FALSE(bar->HasCapture());
  EXPECT_EQ(seen.size(), 2u);  // the release sends nothing more
  // a click on the track above the thumb pages up: 11 x 15 / 100 + 1 = 2
  mouse(bar, wxEVT_LEFT_DOWN, wxPoint(8, 5));
  mouse(bar, wxEVT_LEFT_UP, wxPoint(8, 5));
  EXPECT_EQ(bar->get_position(), 8);
  // an arrow click queues to the bar, which scrolls by one
  CImageButton* up = bar->first_button();
  mouse(up, wxEVT_MOTION, wxPoint(8, 8));
  mouse(up, wxEVT_LEFT_DOWN, wxPoint(8, 8));
  mouse(up, wxEVT_LEFT_UP, wxPoint(8, 8));
  pump_events();
  EXPECT_EQ(bar->get_position(), 7);
  EXPECT_EQ(seen.back(), 7);
  bar->set_position(9, true, false);
  // a smaller range moves the position and says so once
  seen.clear();
  bar->set_range(5, true);
  EXPECT_EQ(seen, (std::vector<int>{4}));
  // a target that sets the position from inside its handler terminates
  d->Bind(wxEVT_SCROLL_CHANGED, [&](wxScrollEvent& e) {
    EXPECT_FALSE(bar->set_position(e.GetPosition(), true, true));
    e.Skip();
  });
  EXPECT_TRUE(bar->scroll_by(-2));
  // capture lost mid-drag: the drag ends, no assert
  mouse(bar, wxEVT_LEFT_DOWN, wxPoint(8, bar->model().thumb_offset() + 2));
  ASSERT_TRUE(bar->dragging());
  lose_capture(bar);
  pump_events();
  EXPECT_FALSE(bar->dragging());
  EXPECT_NE(bar->thumb_frame(), 1);
  d->Destroy();
}

TEST_F(Controls, ADialogOfControlsAsAPlayerSeesIt)
{
  TiledTestDlg* d = dialog(wxSize(360, 260));
  CMyStaticGroup group;
  group.Create(d, wxID_ANY, wxPoint(12, 18), wxSize(300, 110), "Seat options");
  group.Show(true);
  CImageButton* check1 = button(d, wxID_ANY, wxRect(24, 36, 200, 20), "Post blinds automatically", BUTTON_CHECK);
  button(d, wxID_ANY, wxRect(24, 60, 200, 20), "Muck losing hands", BUTTON_CHECK);
  check1->set_checked(true);
  CImageButton* r1 = button(d, wxID_ANY, wxRect(24, 86, 120, 20), "Fold", BUTTON_RADIO);
  CImageButton* r2 = button(d, wxID_ANY, wxRect(150, 86, 120, 20), "Call", BUTTON_RADIO);
  CImageButton* rs[2] = {r1, r2};
  link_radio_buttons(2, rs);
  r2->set_checked(true);
  CMyStaticText label;
  label.Create(d, wxID_ANY, "Buy-in:", wxPoint(12, 142), wxSize(100, 20), ST_ALIGN_RIGHT);
  label.Show(true);
  CMyStaticText note;
  note.Create(d, wxID_ANY, "A centred note that is long enough to wrap inside its box", wxPoint(120, 140),
              wxSize(180, 40), 0x900);
  note.Show(true);
  CImageButton* ok = button(d, wxID_OK, wxRect(60, 210, 100, 28), "OK");
  CImageButton* cancel = button(d, wxID_CANCEL, wxRect(180, 210, 100, 28), "Cancel");
  cancel->Enable(false);
  auto* bar = new CMyScrollBar;
  ASSERT_TRUE(bar->Create(d, wxID_ANY, wxPoint(330, 12), wxSize(16, 230), SB_STYLE_VERTICAL));
  bar->set_range(20, true);
  bar->set_position(6, true, false);
  ok->SetFocus();
  ASSERT_TRUE(wait_painted(d));
  // the size set at creation survives the first show
  EXPECT_EQ(d->GetClientSize(), wxSize(360, 260));
  // No native widget of the dialog is shown: one shown (even outside the
  // client area) kept GTK from drawing the dialog's own scene, so the
  // window showed only its child controls on grey.
  for (wxWindow* child : d->GetChildren())
    if (dynamic_cast<wxButton*>(child)) { EXPECT_FALSE(child->IsShown()); }
  EXPECT_TRUE(save_window_screenshot(d, "controls_dialog"));
  EXPECT_TRUE(save_image_screenshot(d->get_scene().screen().image(), "controls_dialog_scene"));
  d->Destroy();
}

// Answers the message box on screen with `id` once its modal loop runs.
void answer_later(int id)
{
  wxTheApp->CallAfter([id] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* box = dynamic_cast<CMsgBox*>(w)) {
        if (!box->modal_loop() || box->IsBeingDeleted()) continue;
        if (id == WXK_RETURN) {
          box->on_enter();
        } else if (id == WXK_ESCAPE) {
          // As the toolkit hands the key to the dialog first.
          wxKeyEvent esc(wxEVT_CHAR_HOOK);
          esc.m_keyCode = WXK_ESCAPE;
          esc.SetEventObject(box);
          box->GetEventHandler()->ProcessEvent(esc);
        } else
          wxQueueEvent(box, new wxCommandEvent(wxEVT_BUTTON, id));
        return;
      }
    answer_later(id);  // not running yet: try again
  });
}

TEST_F(Controls, MessageBoxStyleTable)
{
  struct row_t {
    int style;
    int answer;
    int result;
  } rows[] = {
      {0, ID_MSGBOX_FIRST, 5100},      {0xa | 0x400, ID_MSGBOX_FIRST, 5103}, {0xa | 0x400, ID_MSGBOX_SECOND, 5104},
      {0x10, ID_MSGBOX_FIRST, 5100},   {0x10, ID_MSGBOX_SECOND, 5101},       {0x8, ID_MSGBOX_FIRST, 5100},
      {0x8, ID_MSGBOX_SECOND, 5101},   {0xa, WXK_RETURN, 5103},
      // Escape answers No (or Cancel); a box with one button, OK.
      {0xa | 0x400, WXK_ESCAPE, 5104}, {0x10, WXK_ESCAPE, 5101},             {0, WXK_ESCAPE, 5100},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.style << " " << r.answer);
    answer_later(r.answer);
    EXPECT_EQ(my_message_box(lobby, "Do you want to leave the table?", "Leave", r.style, cause_t::player), r.result);
  }
  // labels and visibility
  CMsgBox one(lobby, "One", "Info", 0, cause_t::player);
  pump_events();
  EXPECT_EQ(one.first_button()->GetLabel(), "OK");
  EXPECT_FALSE(one.second_button()->IsShown());
  EXPECT_FALSE(one.second_button()->IsEnabled());
  CMsgBox yes(lobby, "Two", "Ask", 0x8, cause_t::player);
  EXPECT_EQ(yes.first_button()->GetLabel(), "Yes");
  EXPECT_EQ(yes.second_button()->GetLabel(), "No");
  CMsgBox ok(lobby, "Two", "Ask", 0x10, cause_t::player);
  pump_events();
  EXPECT_EQ(ok.second_button()->GetLabel(), "Cancel");
  EXPECT_TRUE(ok.second_button()->IsShown());
  // the two buttons sit side by side on one line, inside the box
  EXPECT_EQ(ok.first_button()->GetPosition().y, ok.second_button()->GetPosition().y);
  EXPECT_LT(ok.first_button()->GetRect().GetRight(), ok.second_button()->GetPosition().x);
  EXPECT_LE(ok.second_button()->GetRect().GetRight(), ok.box_layout().width);
}

// Information, question, warning and error boxes show the skin's one icon
// set (the same size, the skin's pictures), whatever icon theme the desktop
// has; each box's screenshot shows its icon on the dialogs' dark ground.
TEST_F(Controls, MessageBoxesShowTheSkinsIconSet)
{
  struct row_t {
    int style;
    const char* file;
    const char* shot;
  } rows[] = {
      {0, "msg_info.png", "message_box_info"},
      {0xa | 0x400, "msg_question.png", "message_box_question"},
      {0x100, "msg_warning.png", "message_box_warning"},
      {0x200, "msg_error.png", "message_box_error"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.file);
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(skin_get_path(r.file), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(show_message_box(lobby, "The table is full. Please try another table.", "Notice", r.style, cause_t::player));
    wxWeakRef<CMsgBox> box = last_modeless_box();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->icon().IsOk());
    EXPECT_EQ(box->icon_size(), expected.GetSize());
    EXPECT_EQ(memcmp(box->icon().GetData(), expected.GetData(), size_t(expected.GetWidth() * expected.GetHeight() * 3)), 0);
    ASSERT_TRUE(wait_painted(box.get()));
    EXPECT_TRUE(save_window_screenshot(box.get(), r.shot));
    wxQueueEvent(box.get(), new wxCommandEvent(wxEVT_BUTTON, ID_MSGBOX_FIRST));
    ASSERT_TRUE(run_until([&] { return !box; }));
  }
}

TEST_F(Controls, TimedMessageBox)
{
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(my_message_box_timed(lobby, "The table closes soon.", "Notice", 0x10, 1, 5101, cause_t::player), 5101);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // a button first: its answer, and the timer is stopped
  std::function<void()> press = [&press] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* box = dynamic_cast<CMsgBox*>(w)) {
        if (!box->modal_loop() || box->IsBeingDeleted()) continue;
        EXPECT_TRUE(box->timer_running());
        box->answer(ID_MSGBOX_FIRST);
        EXPECT_FALSE(box->timer_running());
        return;
      }
    wxTheApp->CallAfter(press);
  };
  wxTheApp->CallAfter(press);
  EXPECT_EQ(my_message_box_timed(lobby, "Rebuy?", "Rebuy", 0xa, 30, 5104, cause_t::player), 5103);
  // a huge time-out does not overflow into an instant one
  CMsgBox huge(lobby, "x", "x", 0, 2000000000, 5101, cause_t::player);
  EXPECT_TRUE(huge.timer_running());
}

TEST_F(Controls, ModelessMessageBox)
{
  EXPECT_TRUE(show_message_box(lobby, "You have been seated at table 12. Good luck!", "Seated", 0, cause_t::player));
  wxWeakRef<CMsgBox> box = last_modeless_box();
  ASSERT_TRUE(box);
  ASSERT_TRUE(wait_painted(box.get()));
  EXPECT_EQ(box->GetClientSize(), box->get_scene().screen().image().GetSize());
  EXPECT_TRUE(save_window_screenshot(box.get(), "message_box"));
  EXPECT_TRUE(save_image_screenshot(box->get_scene().screen().image(), "message_box_scene"));
  // the close box does nothing
  box->Close(false);
  pump_events();
  ASSERT_TRUE(box);
  // its button destroys it
  wxQueueEvent(box.get(), new wxCommandEvent(wxEVT_BUTTON, ID_MSGBOX_FIRST));
  ASSERT_TRUE(run_until([&] { return !box; }));
  // a forced close (shut-down) destroys it too
  show_message_box(lobby, "Connection lost.", "Error", 0x200 | 0x10, cause_t::player);
  box = last_modeless_box();
  ASSERT_TRUE(box);
  box->Close(true);
  ASSERT_TRUE(run_until([&] { return !box; }));
  // a timed one goes by itself
  show_message_box_timed(lobby, "Gone in a second", "Notice", 0, 1, cause_t::player);
  box = last_modeless_box();
  ASSERT_TRUE(run_until([&] { return !box; }, 4000));
  // and one still open when its owner dies goes with it
  show_message_box(lobby, "Still here", "Notice", 0x400 | 0xa, cause_t::player);
  box = last_modeless_box();
  ASSERT_TRUE(box);
}

TEST_F(Controls, ProgressDialog)
{
  int quits = 0;
  lobby->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++quits; }, ID_PROGRESS_QUIT);
  wxWeakRef<CDlgProgress> dlg = new CDlgProgress(lobby, cause_t::room);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->GetClientSize(), wxSize(250, 100));
  // the group lies 4 pixels around the centred bar, the button 30 pixels lower
  const wxRect bar = dlg->gauge()->GetRect();
  EXPECT_EQ(bar, wxRect(25, 40, 200, 20));
  EXPECT_EQ(dlg->group().frame_sprite()->rect(), wxRect(21, 36, 208, 28));
  const wxRect button = dlg->cancel_button()->GetRect();
  EXPECT_EQ(button.x, (250 - 80) / 2);
  EXPECT_EQ(button.y, (100 - 24) / 2 + 30);
  dlg->Show();
  std::vector<int> values;
  for (int i = 0; i < 201; ++i) {
    dlg->step();
    values.push_back(dlg->gauge()->get_value());
  }
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[98], 99);
  EXPECT_EQ(values[99], 0);
  EXPECT_EQ(values[100], 1);
  for (int v : values) EXPECT_LT(v, 100);
  for (int i = 0; i < 49; ++i) dlg->step();
  ASSERT_TRUE(wait_painted(dlg.get()));
  EXPECT_EQ(dlg->GetClientSize(), wxSize(250, 100));
  EXPECT_TRUE(save_window_screenshot(dlg.get(), "progress_dialog"));
  EXPECT_TRUE(save_image_screenshot(dlg->get_scene().screen().image(), "progress_dialog_scene"));
  // Cancel asks the parent; the dialog stays
  wxQueueEvent(dlg.get(), new wxCommandEvent(wxEVT_BUTTON, ID_PROGRESS_CANCEL));
  EXPECT_TRUE(run_until([&] { return quits > 0; }));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(dlg);
  // the timer steps by itself
  const int before = dlg->counter();
  EXPECT_TRUE(run_until([&] { return dlg->counter() != before; }, 10000));
  dlg->Destroy();
}

TEST_F(Controls, ToolTipOpensAfterItsDelayWithoutTheFocus)
{
  TiledTestDlg* d = dialog(wxSize(300, 200));
  CImageButton* b = button(d, wxID_ANY, wxRect(20, 20, 100, 26), "Focus");
  b->SetFocus();
  pump_events();
  {
    CMyToolTip early(d, "never shown", 50, 100);
  }
  // Deleted while pending: nothing opened, nothing fired. Its 50 ms are
  // over once the next tip (100 ms, made after it) has opened.
  wxStopWatch made;
  auto tip = std::make_unique<CMyToolTip>(d, "Raise to the full pot. This text is long enough to wrap", 100, 100);
  pump_events();
  // Not before its delay (checked while the delay surely runs).
  if (made.Time() < 80) {
    EXPECT_EQ(tip->popup(), nullptr);
  }
  ASSERT_TRUE(run_until([&] { return tip->popup() != nullptr; }));
  EXPECT_GE(made.Time(), 90);
  wxWindow* pop = tip->popup();
  EXPECT_TRUE(pop->IsShown());
  EXPECT_GT(tip->layout().lines.size(), 1u);
  EXPECT_EQ(pop->GetSize(), wxSize(tip->layout().width, tip->layout().height));
  EXPECT_EQ(wxWindow::FindFocus(), b);
  const wxPoint mouse = wxGetMousePosition();
  EXPECT_EQ(pop->GetScreenPosition().x, mouse.x);
  EXPECT_GT(pop->GetScreenPosition().y, mouse.y);
  ASSERT_TRUE(wait_painted(pop));
  EXPECT_TRUE(save_window_screenshot(pop, "tooltip"));
  tip.reset();
  pump_events();
  // the owner dies first: the tool tip lets go without touching the pop-up
  auto tip2 = std::make_unique<CMyToolTip>(d, "tip", 10, 100);
  ASSERT_TRUE(run_until([&] { return tip2->popup() != nullptr; }));
  d->Destroy();
  pump_events();
  tip2.reset();
}

}  // namespace
