// The tab strip, the drop-down menus and the menu bar on real windows under
// Xvfb: queued events in order, pages shown and hidden, hover, capture and
// its loss; screenshots for inspection.
#include "controls/tab_ctrl.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class TestDlg : public CDlgBase {
public:
  bool init_background() override
  {
    set_background_file(skin_get_path("lobby_back.png"));
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
    return true;
  }
};

void run_for(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pump_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  e.m_leftDown = type == wxEVT_LEFT_DOWN;
  w->GetEventHandler()->ProcessEvent(e);
}

class TabsMenus : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  TestDlg* dialog(const wxSize& size)
  {
    auto* d = new TestDlg;
    EXPECT_TRUE(d->Create(nullptr, wxID_ANY, "tabs", wxPoint(30, 30), size));
    d->Show();
    pump_events();
    return d;
  }
};

// What the owner window received, in order: "click" or "page <sel> <old>".
struct event_log_t {
  std::vector<std::string> seen;
  void attach(wxWindow* w, int id)
  {
    w->Bind(wxEVT_COMMAND_LEFT_CLICK, [this](wxCommandEvent&) { seen.push_back("click"); }, id);
    w->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
      seen.push_back("page " + std::to_string(e.GetSelection()) + " " + std::to_string(e.GetOldSelection()));
    }, id);
  }
  std::vector<std::string> take()
  {
    pump_events();
    std::vector<std::string> out;
    out.swap(seen);
    return out;
  }
};

using strings = std::vector<std::string>;

TEST_F(TabsMenus, TabStripSelectsPagesAndQueuesItsEvents)
{
  TestDlg* d = dialog(wxSize(420, 260));
  event_log_t log;
  log.attach(d, 8100);
  auto* tabs = new CMyTabCtrl;
  ASSERT_TRUE(tabs->Create(d, 8100, wxPoint(10, 10), wxSize(400, 28)));
  wxWindow* pages[2];
  const wxColour colours[2] = {wxColour(230, 236, 228), wxColour(236, 230, 222)};
  for (int i = 0; i < 2; ++i) {
    pages[i] = new wxWindow(d, wxID_ANY, wxPoint(10, 38), wxSize(400, 200));
    pages[i]->SetBackgroundColour(colours[i]);
  }
  EXPECT_EQ(tabs->add_tab(pages[0], "Cash games"), 0);
  EXPECT_EQ(tabs->get_selection(), 0);
  EXPECT_TRUE(log.seen.empty());  // queued, not called
  EXPECT_EQ(log.take(), (strings{"page 0 -1"}));
  EXPECT_EQ(tabs->add_tab(pages[1], "Tournaments"), 1);
  EXPECT_FALSE(pages[1]->IsShown());
  EXPECT_TRUE(pages[0]->IsShown());
  EXPECT_EQ(tabs->add_tab(pages[1], "Again"), -1);
  EXPECT_EQ(tabs->add_tab(nullptr, "Sit & Go"), 2);
  EXPECT_EQ(tabs->get_tab_label(5), "");
  EXPECT_EQ(tabs->get_tab_label(2), "Sit & Go");
  EXPECT_TRUE(log.take().empty());
  // the selected tab shows its background and highlighted label, the others
  // their plain label and no background
  EXPECT_TRUE(tabs->tab_sprite(0, 0)->is_visible());
  EXPECT_TRUE(tabs->tab_sprite(0, 2)->is_visible());
  EXPECT_FALSE(tabs->tab_sprite(1, 0)->is_visible());
  EXPECT_TRUE(tabs->tab_sprite(1, 1)->is_visible());
  EXPECT_GT(tabs->tab_sprite(0, 0)->width(), 0);

  // a click on tab 1: click, then the page change; pages swap
  const wxRect t1 = tabs->tab_rect(1);
  mouse(tabs, wxEVT_LEFT_UP, wxPoint(t1.x + t1.width / 2, 12));
  EXPECT_FALSE(pages[0]->IsShown());
  EXPECT_TRUE(pages[1]->IsShown());
  EXPECT_EQ(log.take(), (strings{"click", "page 1 -1"}));
  // the border pixel between tabs 0 and 1 belongs to tab 0
  mouse(tabs, wxEVT_LEFT_UP, wxPoint(tabs->tab_rect(0).GetRight() + 1, 3));
  EXPECT_EQ(tabs->get_selection(), 0);
  EXPECT_EQ(log.take(), (strings{"click", "page 0 -1"}));
  // the selected tab clicked again still sends both
  mouse(tabs, wxEVT_LEFT_UP, wxPoint(5, 3));
  EXPECT_EQ(log.take(), (strings{"click", "page 0 -1"}));
  // beyond the last tab: nothing
  mouse(tabs, wxEVT_LEFT_UP, wxPoint(tabs->tab_rect(2).GetRight() + 5, 3));
  EXPECT_TRUE(log.take().empty());
  // out-of-range selections are ignored
  tabs->select_tab(3);
  tabs->select_tab(-1);
  EXPECT_TRUE(log.take().empty());

  // hover: tab 1 highlighted, then tab 2; tab 1 plain again; leaving clears it
  mouse(tabs, wxEVT_MOTION, wxPoint(t1.x + 3, 10));
  EXPECT_EQ(tabs->get_hover(), 1);
  EXPECT_TRUE(tabs->tab_sprite(1, 2)->is_visible());
  EXPECT_FALSE(tabs->tab_sprite(1, 1)->is_visible());
  const wxRect t2 = tabs->tab_rect(2);
  mouse(tabs, wxEVT_MOTION, wxPoint(t2.x + 3, 10));
  EXPECT_EQ(tabs->get_hover(), 2);
  EXPECT_TRUE(tabs->tab_sprite(1, 1)->is_visible());
  EXPECT_FALSE(tabs->tab_sprite(1, 2)->is_visible());
  EXPECT_TRUE(tabs->tab_sprite(2, 2)->is_visible());
  run_for(100);
  EXPECT_TRUE(save_window_screenshot(d, "tab_strip"));
  mouse(tabs, wxEVT_LEAVE_WINDOW, wxPoint(500, 10));
  EXPECT_EQ(tabs->get_hover(), -1);
  EXPECT_FALSE(tabs->tab_sprite(2, 2)->is_visible());
  EXPECT_TRUE(tabs->tab_sprite(2, 1)->is_visible());
  EXPECT_TRUE(tabs->tab_sprite(0, 2)->is_visible());  // the selected tab keeps its look

  // selecting makes a hidden strip visible again
  tabs->Show(false);
  EXPECT_FALSE(tabs->tab_sprite(0, 0)->is_visible());
  tabs->select_tab(1);
  EXPECT_TRUE(tabs->IsShown());
  EXPECT_TRUE(tabs->tab_sprite(1, 0)->is_visible());
  EXPECT_EQ(log.take(), (strings{"page 1 -1"}));
  // a new title is drawn at once, the width follows it
  const int before = tabs->tab_rect(1).width;
  tabs->set_tab_label(1, "Tournaments and satellites");
  EXPECT_GT(tabs->tab_rect(1).width, before);
  EXPECT_TRUE(tabs->tab_sprite(1, 0)->is_visible());
  EXPECT_EQ(tabs->tab_rect(2).x, tabs->tab_rect(1).GetRight() + 1);
  d->Destroy();
}

}  // namespace
