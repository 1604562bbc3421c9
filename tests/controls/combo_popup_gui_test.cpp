// The combo box's pop-up list on real windows under Xvfb, against a fake
// combo box: where it opens, highlighting, picking, Escape, focus loss,
// keys handed on, and going away on either side without a dangling call.
#include "controls/combo_model.h"
#include "controls/combo_popup.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <vector>

namespace {

struct FakeHost : CComboPopupHost {
  std::vector<int> closed;
  std::vector<int> keys;
  int gone = 0;
  void on_popup_closed(int index) override { closed.push_back(index); }
  void forward_key(wxKeyEvent& event) override { keys.push_back(event.GetKeyCode()); }
  void popup_gone(CMyComboBoxPopup*) override { ++gone; }
};

void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

void key(wxWindow* w, int code)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_keyCode = code;
  e.m_uniChar = code;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

// The focus goes from w to `to` (null: out of the program's windows).
void lose_focus(wxWindow* w, wxWindow* to)
{
  wxFocusEvent e(wxEVT_KILL_FOCUS, w->GetId());
  e.SetEventObject(w);
  e.SetWindow(to);
  w->GetEventHandler()->ProcessEvent(e);
}

bool alive(wxWindow* w)
{
  for (wxWindow* t : wxTopLevelWindows)
    if (t == w) return true;
  return false;
}

class ComboPopup : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    owner = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(owner->Create(nullptr, wxID_ANY, "owner", wxPoint(60, 60), wxSize(300, 200)));
    owner->Show();
    pump_events();
  }
  void TearDown() override
  {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  // A pop-up of `count` items under a 132 x 20 control at (20, 30) of the
  // owner, as the combo box opens it.
  CMyComboBoxPopup* open(int count, int selection)
  {
    const wxRect control(owner->ClientToScreen(wxPoint(20, 30)), wxSize(132, 20));
    const wxRect r = combo_popup_rect(control, kComboButtonSize, count, wxRect());
    auto* p = new CMyComboBoxPopup(owner, r, selection, &host, count);
    for (int i = 0; i < count; ++i) p->append(wxString::Format("Item %d", i + 1));
    p->Show();
    p->set_selection(selection);
    pump_events();
    return p;
  }
  TiledTestDlg* owner = nullptr;
  FakeHost host;
};

TEST_F(ComboPopup, OpensBelowTheControlAndPicksTheClickedRow)
{
  CMyComboBoxPopup* p = open(5, -1);
  const wxPoint below = owner->ClientToScreen(wxPoint(20, 50));
  EXPECT_EQ(p->GetScreenRect(), wxRect(below, wxSize(150, 79)));
  EXPECT_EQ(p->list().GetSelection(), wxNOT_FOUND);  // no selection: no row
  EXPECT_EQ(p->list().GetItemCount(), 5u);
  // The pointer highlights the row under it, not beyond the last.
  mouse(&p->list(), wxEVT_MOTION, wxPoint(20, 2 * 15 + 5));
  EXPECT_EQ(p->list().GetSelection(), 2);
  mouse(&p->list(), wxEVT_MOTION, wxPoint(20, 3 * 15 + 1));
  EXPECT_EQ(p->list().GetSelection(), 3);
  save_window_screenshot(p, "combo_popup");
  wxWeakRef<CMyComboBoxPopup> weak(p);
  mouse(&p->list(), wxEVT_LEFT_UP, wxPoint(20, 3 * 15 + 1));
  EXPECT_EQ(host.closed, std::vector<int>{3});
  EXPECT_FALSE(p->IsShown());
  // The focus loss that follows, and a second close, do nothing.
  lose_focus(&p->list(), owner);
  p->close(false);
  EXPECT_EQ(host.closed.size(), 1u);
  pump_events();
  EXPECT_FALSE(weak);  // deleted when idle
  EXPECT_EQ(host.gone, 0);
}

TEST_F(ComboPopup, EscapeAndFocusLossGiveBackTheOldSelection)
{
  struct row_t {
    const char* how;
    int selection;
  } rows[] = {{"escape", 1}, {"escape", -1}, {"focus", 4}, {"release off the rows", 2}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.how);
    host.closed.clear();
    CMyComboBoxPopup* p = open(6, r.selection);
    mouse(&p->list(), wxEVT_MOTION, wxPoint(10, 5));  // row 0 highlighted
    if (std::string(r.how) == "escape") key(&p->list(), WXK_ESCAPE);
    else if (std::string(r.how) == "focus") lose_focus(&p->list(), owner);
    else p->close(false);
    EXPECT_EQ(host.closed, std::vector<int>{r.selection});
    pump_events();
  }
}

TEST_F(ComboPopup, CharactersGoToTheComboBox)
{
  CMyComboBoxPopup* p = open(3, 0);
  key(&p->list(), 'b');
  key(&p->list(), WXK_RETURN);
  EXPECT_EQ(host.keys, (std::vector<int>{'b', WXK_RETURN}));
  EXPECT_TRUE(host.closed.empty());
  // Twenty items: eight rows and a scroll bar.
  p->close(false);
  CMyComboBoxPopup* q = open(20, 15);
  EXPECT_EQ(q->GetSize().y, 124);
  EXPECT_TRUE(q->list().IsVisible(15));  // scrolled to the selection
  q->close(false);
  pump_events();
}

TEST_F(ComboPopup, NeitherSideOutlivesTheOther)
{
  // The combo box goes first: the pop-up calls nothing and goes too.
  CMyComboBoxPopup* p = open(4, 1);
  wxWeakRef<CMyComboBoxPopup> weak(p);
  p->detach();
  lose_focus(&p->list(), owner);
  key(&p->list(), 'x');
  EXPECT_TRUE(host.closed.empty());
  EXPECT_TRUE(host.keys.empty());
  pump_events();
  EXPECT_FALSE(weak);
  EXPECT_EQ(host.gone, 0);

  // The owner window goes first (a dialog closed by a server event): the
  // pop-up, its child, is deleted with it and tells the combo box.
  CMyComboBoxPopup* q = open(4, 1);
  EXPECT_TRUE(alive(q));
  owner->Destroy();
  pump_events();
  EXPECT_FALSE(alive(q));
  EXPECT_EQ(host.gone, 1);
  EXPECT_TRUE(host.closed.empty());
  owner = nullptr;
}

}  // namespace
