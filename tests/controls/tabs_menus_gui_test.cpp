// The tab strip, the drop-down menus and the menu bar on real windows under
// Xvfb: queued events in order, pages shown and hidden, hover, capture and
// its loss; screenshots for inspection.
#include "controls/menu.h"
#include "controls/menu_bar.h"
#include "controls/tab_ctrl.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>

#include <wx/weakref.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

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
  TiledDialog<kLobbyBack>* dialog(const wxSize& size)
  {
    auto* d = new TiledDialog<kLobbyBack>(cause_t::player);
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
  TiledDialog<kLobbyBack>* d = dialog(wxSize(420, 260));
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
  // Each tab holds its title in the bold look of the selected tab too,
  // margins and all ("Player Transfer" touched its frame).
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(tabs->tab_rect(i).width, tabs->tab_sprite(i, 2)->width());
    EXPECT_GE(tabs->tab_rect(i).width, tabs->tab_sprite(i, 1)->width());
  }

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
  ASSERT_TRUE(wait_painted(d));
  EXPECT_TRUE(save_window_screenshot(d, "tab_strip"));
  EXPECT_TRUE(save_image_screenshot(d->get_scene().screen().image(), "tab_strip_scene"));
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

// Tabs added without pages whose pages are made when first chosen (the
// lobby's lists behind its other tabs): the maker runs once per tab, before
// the old page goes, and its page shows like any other. Pictures made after
// the strip would cover the selected tab's lowest row (it reaches below the
// strip); restacking puts the strip back on top.
TEST_F(TabsMenus, PagesMadeWhenChosenAndTheStripKeptOnTop)
{
  TiledDialog<kLobbyBack>* d = dialog(wxSize(420, 260));
  event_log_t log;
  log.attach(d, 8100);
  auto* tabs = new CMyTabCtrl;
  ASSERT_TRUE(tabs->Create(d, 8100, wxPoint(10, 10), wxSize(400, 28)));
  auto* first = new wxWindow(d, wxID_ANY, wxPoint(10, 38), wxSize(400, 200));
  EXPECT_EQ(tabs->add_tab(first, "Hold'em"), 0);
  EXPECT_EQ(tabs->add_tab(nullptr, "Omaha"), 1);
  EXPECT_EQ(tabs->add_tab(nullptr, "Stud"), 2);
  EXPECT_EQ(log.take(), (strings{"page 0 -1"}));
  std::vector<int> made;
  wxWindow* omaha = nullptr;
  tabs->set_page_maker([&](int i) -> wxWindow* {
    made.push_back(i);
    if (i == 1) {
      EXPECT_TRUE(first->IsShown());  // the old page still shows
    }
    if (i != 1) return nullptr;     // Stud has no page
    omaha = new wxWindow;
    omaha->Hide();
    EXPECT_TRUE(omaha->Create(d, wxID_ANY, wxPoint(10, 38), wxSize(400, 200)));
    return omaha;
  });
  const wxRect t1 = tabs->tab_rect(1);
  mouse(tabs, wxEVT_LEFT_UP, wxPoint(t1.x + t1.width / 2, 12));
  ASSERT_NE(omaha, nullptr);
  EXPECT_TRUE(omaha->IsShown());
  EXPECT_FALSE(first->IsShown());
  EXPECT_EQ(log.take(), (strings{"click", "page 1 -1"}));
  tabs->select_tab(0);
  tabs->select_tab(1);  // made once
  tabs->select_tab(2);  // no page: the maker is asked again next time
  EXPECT_FALSE(omaha->IsShown());
  tabs->select_tab(2);
  EXPECT_EQ(made, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(log.take(), (strings{"page 0 -1", "page 1 -1", "page 2 -1", "page 2 -1"}));

  // An opaque picture on the strip's layer, made after it, over the lowest
  // row of the selected tab's background.
  tabs->select_tab(1);
  EXPECT_EQ(log.take(), (strings{"page 1 -1"}));
  CSceneBitmap* bg = tabs->tab_sprite(1, 0);
  ASSERT_TRUE(bg && bg->is_visible());
  const int x = bg->x() + bg->width() / 2, y = bg->y() + bg->height() - 1;
  wxImage red(4, 4);
  red.SetRGB(wxRect(0, 0, 4, 4), 250, 0, 0);
  wxImage opaque(4, 4);
  opaque.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 0);
  auto* cover = new CSceneBitmap(&d->get_scene());
  cover->set_images(red, opaque, false, false, false);
  cover->set_layer(bg->layer());
  cover->show_at_unscaled(x - 2, y);
  const wxImage& screen = d->get_scene().screen().image();
  EXPECT_EQ(screen.GetRed(x, y), 250);
  tabs->restack();
  EXPECT_EQ(screen.GetRed(x, y), bg->image().image().GetRed(bg->width() / 2, bg->height() - 1));
  EXPECT_NE(screen.GetRed(x, y), 250);
  EXPECT_EQ(screen.GetRed(x, y + 1), 250);  // below the tab the cover shows
  cover->release();
  d->Destroy();
}

// A lobby-like frame: its mouse goes to the menu bar first, its capture
// loss closes the menu, and the bar goes with the frame.
class MenuFrame : public CFrameBase {
public:
  MenuFrame() : bar(*this) {}
  bool init_background() override
  {
    set_background_file(skin_get_path("lobby_back.png"));
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
    return true;
  }
  void OnMouseMove(wxMouseEvent& event) override
  {
    if (!bar.OnMouseMove(event)) ++passed_on;
  }
  void OnLeftDown(wxMouseEvent& event) override
  {
    if (!bar.OnLeftDown(event)) ++passed_on;
  }
  void OnLeftUp(wxMouseEvent& event) override
  {
    if (!bar.OnLeftUp(event)) ++passed_on;
  }
  void attach()
  {
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { bar.capture_lost(); });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
  }
  CMyMenuBar bar;
  int passed_on = 0;
  std::vector<int> commands;
};

MenuFrame* menu_frame()
{
  auto* f = new MenuFrame;
  EXPECT_TRUE(f->Create(nullptr, wxID_ANY, "lobby", wxPoint(20, 20), wxSize(420, 300)));
  f->attach();
  f->bar.append("&Lobby");
  f->bar.append("&View");
  f->bar.append("&Help");
  f->bar.layout();
  CMyMenu* view = f->bar.get_menu(1);
  view->append_check(201, "Show &avatars", true);
  view->append_check(202, "Four-colour deck", false);
  view->append_separator();
  view->append_radio(203, "Small cards", false);
  view->append_radio(204, "Large cards", true);
  view->append_separator();
  view->append_submenu(205, "Table &filter");
  view->get_submenu(6)->append_check(2051, "Hold'em", true);
  view->get_submenu(6)->append_check(2052, "Omaha", false);
  view->append(206, "Sit out at every table");
  view->enable(206, false);
  f->bar.get_menu(0)->append(101, "E&xit");
  f->Show();
  pump_events();
  return f;
}

void send(wxWindow* w, wxEventType type, const wxPoint& p) { mouse(w, type, p); }

TEST_F(TabsMenus, MenuBarOnARealFrame)
{
  MenuFrame* f = menu_frame();
  const wxRect view = f->bar.title_rect(1);
  // open: the frame holds the capture
  send(f, wxEVT_LEFT_DOWN, wxPoint(view.x + 3, 5));
  send(f, wxEVT_LEFT_UP, wxPoint(view.x + 3, 5));
  EXPECT_EQ(f->bar.open_index(), 1);
  EXPECT_TRUE(f->HasCapture());
  EXPECT_EQ(f->passed_on, 1);  // the release on the title chose nothing
  CMyMenu* menu = f->bar.get_menu(1);
  // hover the submenu item: the submenu opens beside it
  const wxPoint filter(menu->position().x + 20, menu->position().y + 4 * 19 + 9);
  send(f, wxEVT_MOTION, filter);
  ASSERT_TRUE(menu->open_submenu());
  send(f, wxEVT_MOTION, wxPoint(menu->open_submenu()->position().x + 10, filter.y));
  ASSERT_TRUE(wait_painted(f));
  EXPECT_TRUE(save_window_screenshot(f, "menu_open"));
  EXPECT_TRUE(save_image_screenshot(f->get_scene().screen().image(), "menu_open_scene"));
  // choose "Large cards" -> "Small cards": queued to the frame, menu closed,
  // capture let go
  const wxPoint small(menu->position().x + 20, menu->position().y + 2 * 19 + 9);
  send(f, wxEVT_MOTION, small);
  send(f, wxEVT_LEFT_DOWN, small);
  send(f, wxEVT_LEFT_UP, small);
  EXPECT_TRUE(f->commands.empty());  // queued, not called
  pump_events();
  EXPECT_EQ(f->commands, (std::vector<int>{203}));
  EXPECT_EQ(f->bar.is_checked(203), 1);
  EXPECT_EQ(f->bar.is_checked(204), 0);
  EXPECT_EQ(f->bar.open_index(), -1);
  EXPECT_FALSE(f->HasCapture());
  // a disabled item sends nothing
  send(f, wxEVT_LEFT_DOWN, wxPoint(view.x + 3, 5));
  const wxPoint off(menu->position().x + 20, menu->position().y + 5 * 19 + 9);
  send(f, wxEVT_LEFT_DOWN, off);
  send(f, wxEVT_LEFT_UP, off);
  pump_events();
  EXPECT_EQ(f->commands.size(), 1u);
  EXPECT_TRUE(menu->is_shown());
  // the system takes the mouse away: closed, no assert
  ASSERT_TRUE(f->HasCapture());
  wxMouseCaptureLostEvent lost(f->GetId());
  lost.SetEventObject(f);
  f->GetEventHandler()->ProcessEvent(lost);
  if (f->HasCapture()) f->ReleaseMouse();  // what the toolkit does itself
  EXPECT_EQ(f->bar.open_index(), -1);
  EXPECT_FALSE(menu->is_shown());
  // a press outside while open closes and is passed on
  send(f, wxEVT_LEFT_DOWN, wxPoint(view.x + 3, 5));
  const int before = f->passed_on;
  send(f, wxEVT_LEFT_DOWN, wxPoint(380, 250));
  EXPECT_EQ(f->passed_on, before + 1);
  EXPECT_FALSE(f->HasCapture());
  ASSERT_TRUE(wait_painted(f));
  EXPECT_TRUE(save_window_screenshot(f, "menu_bar"));
  EXPECT_TRUE(save_image_screenshot(f->get_scene().screen().image(), "menu_bar_scene"));
  // destroyed with a menu open: the capture goes with it, no assert
  send(f, wxEVT_LEFT_DOWN, wxPoint(3, 5));
  ASSERT_TRUE(f->HasCapture());
  wxWeakRef<MenuFrame> gone(f);
  f->Destroy();
  pump_events();
  EXPECT_FALSE(gone);
}

}  // namespace
