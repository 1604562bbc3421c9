// The combo box on real windows under Xvfb: completion, type-ahead, the
// pop-up opened by the drop button (pick, Escape, Enter, focus loss), the
// button following Show and Enable, and the combo box destroyed with its
// pop-up open.
#include "controls/combo_box.h"
#include "controls/image_button.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/real_keys.h"
#include "support/skinned_test_windows.h"
#include "support/x11_windows.h"
#include "support/window_manager.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void key(wxWindow* w, int code)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_keyCode = code;
  e.m_uniChar = code;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

void type(wxWindow* w, const char* text)
{
  for (const char* c = text; *c; ++c) {
    key(w, *c);
    pump_events();
  }
}

void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  if (type == wxEVT_LEFT_DOWN) e.m_leftDown = true;
  w->GetEventHandler()->ProcessEvent(e);
}

// A click on the drop button as the pointer makes it.
void click(CImageButton* b)
{
  const wxPoint mid(b->GetSize().x / 2, b->GetSize().y / 2);
  mouse(b, wxEVT_MOTION, mid);
  mouse(b, wxEVT_LEFT_DOWN, mid);
  mouse(b, wxEVT_LEFT_UP, mid);
  pump_events();
}

class ComboBox : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    dlg = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(dlg->Create(nullptr, wxID_ANY, "owner", wxPoint(60, 60), wxSize(320, 240)));
    dlg->Show();
    pump_events();
    dlg->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
      reports.push_back(e.GetString().utf8_string());
      ids.push_back(e.GetId());
    });
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  CMyComboBox* combo(long style, std::initializer_list<const char*> items = {"Austria", "Australia", "Belgium"})
  {
    auto* c = new CMyComboBox;
    EXPECT_TRUE(c->Create(dlg, 7301, wxString(), wxPoint(20, 30), wxSize(150, 20), 0, nullptr, style));
    for (const char* i : items) c->append(i);
    pump_events();
    return c;
  }
  int sel_start(CMyComboBox* c) const { return std::min(c->edit().sel_start(), c->edit().sel_end()); }
  int sel_end(CMyComboBox* c) const { return std::max(c->edit().sel_start(), c->edit().sel_end()); }

  TiledTestDlg* dlg = nullptr;
  std::vector<std::string> reports;
  std::vector<int> ids;
};

TEST_F(ComboBox, CompletionFromTheItems)
{
  CMyComboBox* c = combo(0);
  c->set_autocomplete(true);
  type(c, "A");
  EXPECT_EQ(c->get_value(), "A");  // one letter never completes
  type(c, "u");
  EXPECT_EQ(c->get_value(), "Austria");
  EXPECT_EQ(sel_start(c), 2);  // "stria" selected, caret at the end
  EXPECT_EQ(sel_end(c), 7);
  EXPECT_EQ(c->edit().caret(), 7);
  type(c, "s");  // replaces the added part, completes again
  EXPECT_EQ(c->get_value(), "Austria");
  EXPECT_EQ(sel_start(c), 3);
  key(c, WXK_BACK);  // passed on, no completion pass
  pump_events();
  EXPECT_EQ(c->get_value(), "Aus");
  type(c, "t");
  EXPECT_EQ(c->get_value(), "Austria");
  type(c, "r");  // typed over: "Austr" completes to the first match again
  EXPECT_EQ(c->get_value(), "Austria");
  EXPECT_TRUE(reports.empty());  // typing reports no choice
}

TEST_F(ComboBox, ChoiceModeTypeAhead)
{
  CMyComboBox* c = combo(wxCB_READONLY);
  EXPECT_TRUE(c->is_read_only());
  EXPECT_FALSE(c->typing_timer_running());  // an idle combo box wakes nobody
  type(c, "b");
  EXPECT_TRUE(c->typing_timer_running());
  EXPECT_EQ(c->get_selection(), 2);
  EXPECT_EQ(c->get_value(), "Belgium");
  type(c, "a");  // "ba": nothing, nothing reported
  EXPECT_EQ(c->get_selection(), 2);
  EXPECT_EQ(reports, std::vector<std::string>{"Belgium"});
  c->typing_tick();
  EXPECT_TRUE(c->typing_timer_running());
  c->typing_tick();  // a tick without a letter empties the buffer
  EXPECT_FALSE(c->typing_timer_running());
  type(c, "a");
  EXPECT_EQ(c->get_value(), "Austria");
  type(c, "u");
  EXPECT_EQ(c->get_value(), "Austria");
  EXPECT_EQ(reports, (std::vector<std::string>{"Belgium", "Austria", "Austria"}));
  EXPECT_EQ(ids.back(), 7301);
  // Non-ASCII letters pick too.
  c->append(wxString::FromUTF8("Österreich"));
  c->typing_tick();
  c->typing_tick();
  key(c, 0xF6);  // ö
  pump_events();
  EXPECT_EQ(c->get_selection(), 3);
}

TEST_F(ComboBox, DropButtonOpensThePopupAndAClickPicks)
{
  CMyComboBox* c = combo(wxCB_READONLY, {"One", "Two", "Three", "Four", "Five"});
  ASSERT_NE(c->drop_button(), nullptr);
  EXPECT_EQ(c->drop_button()->GetRect(), wxRect(152, 31, 18, 18));
  click(c->drop_button());
  ASSERT_TRUE(c->popup_open());
  CMyComboBoxPopup* p = c->popup();
  const wxPoint below = dlg->ClientToScreen(wxPoint(20, 50));
  EXPECT_EQ(p->GetScreenRect(), wxRect(below, wxSize(150, 79)));
  EXPECT_EQ(p->list().GetSelection(), wxNOT_FOUND);  // no selection: no row
  mouse(&p->list(), wxEVT_MOTION, wxPoint(30, 2 * 15 + 4));
  EXPECT_EQ(p->list().GetSelection(), 2);
  save_window_screenshot(p, "combo_box_popup");
  mouse(&p->list(), wxEVT_LEFT_UP, wxPoint(30, 2 * 15 + 4));
  EXPECT_FALSE(c->popup_open());
  EXPECT_EQ(c->get_selection(), 2);
  EXPECT_EQ(c->get_value(), "Three");
  EXPECT_EQ(sel_start(c), 0);  // the whole text selected
  EXPECT_EQ(sel_end(c), 5);
  EXPECT_TRUE(reports.empty());  // queued
  pump_events();
  EXPECT_EQ(reports, std::vector<std::string>{"Three"});

  // Open again: the selection is highlighted; the button closes it
  // without a pick, which reports the same item again.
  click(c->drop_button());
  ASSERT_TRUE(c->popup_open());
  EXPECT_EQ(c->popup()->list().GetSelection(), 2);
  click(c->drop_button());
  EXPECT_FALSE(c->popup_open());
  EXPECT_EQ(reports, (std::vector<std::string>{"Three", "Three"}));
}

TEST_F(ComboBox, EscapeEnterAndFocusLoss)
{
  CMyComboBox* c = combo(wxCB_READONLY, {"One", "Two", "Three", "Four"});
  // Escape: the item selected before comes back and is reported again.
  c->set_selection(1);
  c->show_popup();
  mouse(&c->popup()->list(), wxEVT_MOTION, wxPoint(30, 3 * 15 + 4));
  key(&c->popup()->list(), WXK_ESCAPE);
  pump_events();
  EXPECT_FALSE(c->popup_open());
  EXPECT_EQ(c->get_value(), "Two");
  EXPECT_EQ(reports, std::vector<std::string>{"Two"});

  // Enter with a selection: the old text first, then the highlighted row.
  reports.clear();
  c->show_popup();
  mouse(&c->popup()->list(), wxEVT_MOTION, wxPoint(30, 3 * 15 + 4));
  key(&c->popup()->list(), WXK_RETURN);
  pump_events();
  EXPECT_FALSE(c->popup_open());
  EXPECT_EQ(reports, (std::vector<std::string>{"Two", "Four"}));
  EXPECT_EQ(c->get_selection(), 3);

  // Enter with no selection: closes without taking the highlighted row.
  reports.clear();
  CMyComboBox* w = combo(0, {"One", "Two"});
  w->SetPosition(wxPoint(20, 120));
  w->show_popup();
  mouse(&w->popup()->list(), wxEVT_MOTION, wxPoint(30, 1 * 15 + 4));
  key(&w->popup()->list(), WXK_RETURN);
  pump_events();
  EXPECT_FALSE(w->popup_open());
  EXPECT_EQ(w->get_selection(), -1);
  EXPECT_TRUE(reports.empty());

  // A real pop-up keeps the focus while the events run (without a window
  // manager the keyboard focus follows the pointer, so it rests where the
  // list opens) ...
  wxUIActionSimulator().MouseMove(dlg->ClientToScreen(w->GetPosition()) + wxPoint(20, w->GetSize().y + 8));
  pump_events();
  w->show_popup();
  const auto until = wxGetLocalTimeMillis() + 300;
  while (wxGetLocalTimeMillis() < until) {
    pump_events();
    wxMilliSleep(10);
  }
  ASSERT_TRUE(w->popup_open());
  // ... and closes without a pick when another window takes the focus.
  wxFocusEvent lost(wxEVT_KILL_FOCUS);
  lost.SetEventObject(&w->popup()->list());
  lost.SetWindow(c);
  w->popup()->list().GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(w->popup_open());
  pump_events();
  EXPECT_TRUE(reports.empty());
}

TEST_F(ComboBox, ShowAndEnableReachTheButton)
{
  CMyComboBox* c = combo(0);
  c->Hide();
  EXPECT_FALSE(c->drop_button()->IsShown());
  c->Show();
  EXPECT_TRUE(c->drop_button()->IsShown());
  c->Enable(false);
  EXPECT_FALSE(c->drop_button()->IsEnabled());
  c->Enable(true);
  EXPECT_TRUE(c->drop_button()->IsEnabled());
  // Resizing keeps the button at the right end.
  c->set_rect(30, 40, 200, 24);
  EXPECT_EQ(c->GetRect(), wxRect(30, 40, 182, 24));
  EXPECT_EQ(c->drop_button()->GetRect(), wxRect(212, 43, 18, 18));
}

TEST_F(ComboBox, DestroyedWithItsPopupOpen)
{
  // The combo box goes first (a dialog tearing down its members).
  CMyComboBox* c = combo(wxCB_READONLY);
  c->show_popup();
  wxWeakRef<CMyComboBoxPopup> popup(c->popup());
  wxWeakRef<CImageButton> button(c->drop_button());
  c->Destroy();
  pump_events();
  EXPECT_FALSE(popup);
  EXPECT_FALSE(button);
  EXPECT_TRUE(reports.empty());

  // The whole dialog goes with a pop-up open.
  CMyComboBox* d = combo(0);
  d->show_popup();
  popup = d->popup();
  dlg->Destroy();
  pump_events();
  EXPECT_FALSE(popup);
  dlg = nullptr;
}

// The pop-up as the X server shows it, after a real click on the drop
// button: right under its box (above it at the screen's bottom), as wide as
// the box with its button.
TEST_F(ComboBox, PopUpOpensAtItsBoxOnTheScreen)
{
  int sw = 0, sh = 0;
  wxDisplaySize(&sw, &sh);
  const struct {
    const char* name;
    wxPoint dlg_at;
    bool above;
  } cases[] = {{"middle of the screen", wxPoint(300, 200), false}, {"at the screen's bottom", wxPoint(300, sh - 250), true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    dlg->Move(k.dlg_at);
    pump_events();
    CMyComboBox* c = combo(0, {"One", "Two", "Three", "Four", "Five"});
    c->SetPosition(wxPoint(20, 200));
    c->relayout();
    pump_events();
    const std::vector<wxRect> before = mapped_top_level_rects();
    CImageButton* b = c->drop_button();
    const wxRect br = b->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(br.x + br.width / 2, br.y + br.height / 2);
    pump_events();
    sim.MouseClick();
    ASSERT_TRUE(pump_while_not([&] { return c->popup_open(); }, 5000)) << "the click opened no pop-up";
    // The box where the screen shows it; the pop-up: the new window there.
    const wxRect box(c->GetScreenRect().GetPosition(), wxSize(c->GetSize().x + b->GetSize().x, c->GetSize().y));
    const wxSize popup_size = c->popup()->GetSize();
    const int want_y = k.above ? box.y - popup_size.y : box.GetBottom() + 1;
    // The new window of the pop-up's size; the toolkit may move it once
    // more after mapping it, so wait until it stands at its box (or the
    // time is up, and the last place seen is checked).
    wxRect shown;
    pump_while_not([&] {
      for (const wxRect& r : mapped_top_level_rects())
        if (r.GetSize() == popup_size && std::find(before.begin(), before.end(), r) == before.end()) shown = r;
      return !shown.IsEmpty() && shown.x == box.x && shown.y == want_y;
    }, 5000);
    ASSERT_FALSE(shown.IsEmpty()) << "no pop-up window on the screen";
    EXPECT_EQ(shown.x, box.x);
    EXPECT_EQ(shown.width, box.width);
    if (k.above)
      EXPECT_EQ(shown.GetBottom() + 1, box.y) << shown.y << " box " << box.y;
    else
      EXPECT_EQ(shown.y, box.GetBottom() + 1) << shown.y << " box " << box.y;
    key(&c->popup()->list(), WXK_ESCAPE);
    pump_events();
    c->Destroy();
    pump_events();
  }
}

// A player opens a filter's list and clicks elsewhere in the window: the
// list closes and keeps the choice it had; a click where the list stood
// then chooses nothing. On the bare X server a click moves no keyboard
// focus, so the list cannot wait for a focus loss.
class ComboBoxClickOutside : public ComboBox, public WithWindowManager {
protected:
  void SetUp() override
  {
    if (!start_window_manager()) return;
    ComboBox::SetUp();
  }
  void TearDown() override
  {
    ComboBox::TearDown();
    stop_window_manager();
  }
};

TEST_P(ComboBoxClickOutside, AClickOutsideTheOpenListClosesIt)
{
  if (HasFailure()) return;
  CMyComboBox* c = combo(0x10, {"One", "Two", "Three", "Four", "Five"});
  c->set_selection(1);
  dlg->Raise();
  pump_events();
  wxUIActionSimulator sim;
  auto click_screen = [&](const wxPoint& at) {
    sim.MouseMove(at);
    pump_while_not([&] { return wxGetMousePosition() == at; }, 5000);
    sim.MouseClick();
  };
  const wxRect br = c->drop_button()->GetScreenRect();
  click_screen(wxPoint(br.x + br.width / 2, br.y + br.height / 2));
  ASSERT_TRUE(pump_while_not([&] { return c->popup_open(); }, 5000)) << "the click opened no pop-up";
  const wxRect list = c->popup()->GetScreenRect();
  ASSERT_TRUE(wait_painted(c->popup()));
  // A click on the window's own background, beside the list.
  const wxRect owner = dlg->GetScreenRect();
  const wxPoint beside(list.GetRight() + 40, list.y + list.height / 2);
  ASSERT_TRUE(owner.Contains(beside));
  wxMilliSleep(600);  // two clicks never make a double click
  click_screen(beside);
  EXPECT_TRUE(pump_while_not([&] { return !c->popup_open(); }, 5000)) << "the list stayed open";
  EXPECT_EQ(c->get_selection(), 1);
  save_window_screenshot(dlg, std::string("combo_closed_by_click_outside_") + window_manager_name({GetParam(), 0}));
  // Where the list stood, a click chooses nothing.
  wxMilliSleep(600);
  click_screen(wxPoint(list.x + 20, list.y + 3 * 15 + 7));
  for (int i = 0; i < 10; ++i) pump_events();
  EXPECT_FALSE(c->popup_open());
  EXPECT_EQ(c->get_selection(), 1);
  EXPECT_EQ(c->get_value(), "Two");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ComboBoxClickOutside, MORVASK_WINDOW_MANAGERS);

}  // namespace
