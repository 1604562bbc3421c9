// The list control in a real dialog: pointer, double click, right click,
// keys and wheel reaching the parent as list events, the header re-sorting
// on a click, the scroll bar moving the rows; a screenshot of a filled,
// sorted list for inspection.
#include "controls/control_factory.h"
#include "controls/list_ctrl.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/skin_inline.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Pointer and key events handed to the window's own event processing, as
// the toolkit delivers them.
void mouse(wxWindow* w, wxEventType type, const wxPoint& at)
{
  wxMouseEvent e(type);
  e.SetPosition(at);
  e.SetEventObject(w);
  e.SetId(w->GetId());
  w->GetEventHandler()->ProcessEvent(e);
}

void wheel(wxWindow* w, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
  wxMouseEvent e(wxEVT_MOUSEWHEEL);
  e.m_wheelRotation = rotation;
  e.m_wheelDelta = 120;
  e.m_linesPerAction = 3;
  e.m_wheelAxis = axis;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

// A key as the toolkit gives it to a wxWANTS_CHARS window: key down, and
// when the window passes it on, the char event.
bool key(wxWindow* w, int code, bool shift = false)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_keyCode = code;
  e.m_shiftDown = shift;
  e.SetEventObject(w);
  return w->GetEventHandler()->ProcessEvent(e);
}

struct seen_t {
  wxEventType type;
  int index;
  bool operator==(const seen_t& o) const { return type == o.type && index == o.index; }
};

std::ostream& operator<<(std::ostream& os, const seen_t& s)
{
  const char* name = s.type == wxEVT_LIST_ITEM_SELECTED     ? "selected"
                     : s.type == wxEVT_LIST_ITEM_DESELECTED ? "deselected"
                     : s.type == wxEVT_LIST_ITEM_ACTIVATED  ? "activated"
                                                            : "right_click";
  return os << name << "(" << s.index << ")";
}

constexpr int kListId = 7300;

class ListWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    modal_stack_reset_for_tests();
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
    skin_init();
    dlg = new TiledTestDlg(cause_t::player);
    ASSERT_TRUE(dlg->Create(nullptr, wxID_ANY, "Cash tables", wxPoint(60, 60), wxSize(520, 300)));
    dlg->Show();
    pump_events();
    auto record = [this](wxListEvent& e) {
      EXPECT_EQ(e.GetId(), kListId);
      EXPECT_EQ(e.GetEventObject(), list);
      seen.push_back({e.GetEventType(), e.GetInt()});
    };
    dlg->Bind(wxEVT_LIST_ITEM_SELECTED, record);
    dlg->Bind(wxEVT_LIST_ITEM_DESELECTED, record);
    dlg->Bind(wxEVT_LIST_ITEM_ACTIVATED, record);
    dlg->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, record);
  }
  void TearDown() override
  {
    if (dlg) dlg->Destroy();
    pump_events();
    modal_stack_reset_for_tests();
    skin_done();
    ini_cache_clear();
  }
  // A 480 x 26+150 list (v = 10) with a scroll bar and the lobby's columns.
  void make_list(int rows)
  {
    list = new CMyListCtrl;
    ASSERT_TRUE(list->Create(dlg, kListId, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
    CMyHeaderCtrl* h = list->get_header();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->add_column_aligned("Table", 35, LIST_ALIGN_LEFT), 0);
    EXPECT_EQ(h->add_column("Stakes", 25), 1);
    EXPECT_EQ(h->add_column_aligned("Players", 20, LIST_ALIGN_RIGHT), 2);
    EXPECT_EQ(h->add_column("Game", 20), 3);
    static const char* const names[] = {"Alba", "Brasov", "Cluj", "Debrecen", "Eger", "Fagaras", "Gyor",
                                        "Hunedoara", "Iasi", "Jena", "Kassel", "Lugoj", "Miskolc", "Nis",
                                        "Oradea", "Pecs", "Ruse", "Sibiu", "Timisoara", "Varna"};
    static const char* const stakes[] = {"\xE2\x82\xAC" "1/2", "\xE2\x82\xAC" "5/10", "\xE2\x82\xAC" "0.10/0.25",
                                         "\xE2\x82\xAC" "2/4"};
    list->set_auto_update(false, false);
    for (int i = 0; i < rows; ++i) {
      const int r = list->append_item(names[i % 20], false);
      ASSERT_EQ(r, i);
      list->set_item_text(r, 1, wxString::FromUTF8(stakes[i % 4]));
      list->set_item_text(r, 2, wxString::Format("%d/%d", (i * 7) % 10, 10));
      list->set_item_text(r, 3, i % 3 == 0 ? "[bOmaha] PL" : "Hold'em NL");
      list->set_item_id(r, 1000 + std::uint64_t(i));
    }
    list->set_auto_update(true, true);
    list->Show();
    ASSERT_TRUE(list->set_sort(0, true));
    pump_events();
  }
  int index_of(std::uint64_t id) const { return list->find_item_by_id(id); }

  TiledTestDlg* dlg = nullptr;
  CMyListCtrl* list = nullptr;
  std::vector<seen_t> seen;
};

TEST_F(ListWindow, PlacementAndScrollRange)
{
  make_list(25);
  // header above the rows, scroll bar beside both
  EXPECT_EQ(list->GetRect(), wxRect(12, 38, 465, 150));
  EXPECT_EQ(list->get_header()->GetRect(), wxRect(12, 12, 465, 26));
  CMyScrollBar* bar = list->scroll_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_range(), 16);
  EXPECT_TRUE(bar->IsEnabled());
  EXPECT_TRUE(list->scroll_to(15, true));
  EXPECT_EQ(bar->get_position(), 15);
  EXPECT_FALSE(list->scroll_to(16, true));
  // the bar's own scrolling moves the rows
  EXPECT_TRUE(bar->scroll_by(-5));
  EXPECT_EQ(list->get_first_visible(), 10);
  // after everything goes, a few new rows start at the top and the bar rests
  list->delete_all_items();
  for (int i = 0; i < 4; ++i) list->append_item("row");
  EXPECT_EQ(list->get_first_visible(), 0);
  EXPECT_EQ(bar->get_position(), 0);
  EXPECT_FALSE(bar->IsEnabled());
}

TEST_F(ListWindow, ClicksSendListEventsAtOnce)
{
  make_list(6);
  mouse(list, wxEVT_LEFT_DOWN, wxPoint(50, 20));  // row 1
  EXPECT_EQ(seen, (std::vector<seen_t>{{wxEVT_LIST_ITEM_SELECTED, 1}}));  // processed, not queued
  EXPECT_EQ(list->get_selection(), 1);
  mouse(list, wxEVT_LEFT_DOWN, wxPoint(50, 20));  // the same row again: nothing
  mouse(list, wxEVT_LEFT_DOWN, wxPoint(50, 140));  // below the last row
  mouse(list, wxEVT_LEFT_DOWN, wxPoint(50, 140));  // again, nothing selected: nothing
  mouse(list, wxEVT_RIGHT_DOWN, wxPoint(50, 140));
  mouse(list, wxEVT_RIGHT_DOWN, wxPoint(50, 35));
  mouse(list, wxEVT_LEFT_DCLICK, wxPoint(50, 80));
  EXPECT_EQ(seen, (std::vector<seen_t>{{wxEVT_LIST_ITEM_SELECTED, 1},
                                       {wxEVT_LIST_ITEM_DESELECTED, 1},
                                       {wxEVT_LIST_ITEM_RIGHT_CLICK, -1},
                                       {wxEVT_LIST_ITEM_SELECTED, 2},
                                       {wxEVT_LIST_ITEM_RIGHT_CLICK, 2},
                                       {wxEVT_LIST_ITEM_DESELECTED, 2},
                                       {wxEVT_LIST_ITEM_SELECTED, 5},
                                       {wxEVT_LIST_ITEM_ACTIVATED, 5}}));
  pump_events();
  EXPECT_TRUE(list->HasFocus());
  // a handler that empties the list inside the selected event
  seen.clear();
  dlg->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
    list->delete_all_items();
    e.Skip();
  });
  mouse(list, wxEVT_LEFT_DOWN, wxPoint(50, 5));
  EXPECT_EQ(list->get_item_count(), 0);
  EXPECT_EQ(list->get_selection(), -1);
}

TEST_F(ListWindow, KeysAndWheel)
{
  make_list(20);
  list->set_sort(0, false);  // Varna first
  // no selection: arrows are swallowed, Space sends nothing, letters pass on
  EXPECT_TRUE(key(list, WXK_DOWN));
  EXPECT_TRUE(key(list, WXK_SPACE));
  EXPECT_TRUE(seen.empty());
  list->select_item(list->get_desc_idx(3));
  seen.clear();
  key(list, WXK_DOWN);
  EXPECT_EQ(list->get_item_text(list->get_selection(), 0), "Pecs");  // the row drawn below
  key(list, WXK_PAGEDOWN);
  EXPECT_EQ(list->get_item_text(list->get_selection(), 0), "Fagaras");  // display position 14
  EXPECT_EQ(list->get_first_visible(), 5);
  key(list, WXK_END);
  key(list, WXK_PAGEUP);
  EXPECT_EQ(list->get_item_text(list->get_selection(), 0), "Kassel");  // display position 9
  key(list, WXK_SPACE);
  EXPECT_EQ(seen.back(), (seen_t{wxEVT_LIST_ITEM_ACTIVATED, list->get_selection()}));
  // the wheel: two half notches make one row, on the second
  list->scroll_to(5, true);
  wheel(list, -60);
  EXPECT_EQ(list->get_first_visible(), 5);
  wheel(list, -60);
  EXPECT_EQ(list->get_first_visible(), 6);
  EXPECT_EQ(list->scroll_bar()->get_position(), 6);
  wheel(list, 120);
  EXPECT_EQ(list->get_first_visible(), 5);
  wheel(list, -120, wxMOUSE_WHEEL_HORIZONTAL);  // a side-swipe
  EXPECT_EQ(list->get_first_visible(), 5);
  // Tab moves the focus on (after the key's handling), Shift+Tab back. The
  // focus moves only in a window that has the keyboard: the pointer rests
  // on the list, as a player's would.
  ASSERT_TRUE(focus_for_typing(list));
  key(list, WXK_TAB);
  EXPECT_TRUE(list->HasFocus());
  EXPECT_TRUE(run_until([&] { return wxWindow::FindFocus() != list; }));
  wxWindow* next = wxWindow::FindFocus();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, list);
  EXPECT_NE(next, list->get_header());  // the header only takes clicks
  ASSERT_TRUE(focus_for_typing(list));
  key(list, WXK_TAB, true);
  EXPECT_TRUE(run_until([&] { return wxWindow::FindFocus() != list; }));
  EXPECT_NE(wxWindow::FindFocus(), list);
}

TEST_F(ListWindow, HeaderClickResortsAndMovesTheArrow)
{
  make_list(8);
  CMyHeaderCtrl* h = list->get_header();
  list->select_item(index_of(1002));  // Cluj
  seen.clear();
  wxRect players;
  ASSERT_TRUE(h->get_column_rect(2, players));
  mouse(h, wxEVT_LEFT_UP, wxPoint(players.x + 5, 10));
  EXPECT_EQ(h->get_sort_column(), 2);
  EXPECT_TRUE(h->is_ascending());
  // players 0/10, 7/10, 4/10, 1/10, 8/10, 5/10, 2/10, 9/10 ascending
  EXPECT_EQ(list->get_item_text(0, 0), "Alba");
  EXPECT_EQ(list->get_item_text(1, 0), "Debrecen");
  EXPECT_EQ(list->get_item_text(list->get_selection(), 0), "Cluj");
  EXPECT_EQ(seen, (std::vector<seen_t>{{wxEVT_LIST_ITEM_SELECTED, list->get_selection()}}));
  CSceneBitmap* arrow = h->arrow_sprite();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->is_visible());
  EXPECT_GT(arrow->x(), h->GetPosition().x + players.x);
  EXPECT_LT(arrow->x() + arrow->width(), h->GetPosition().x + players.GetRight() + 1);
  // Each column's background stays inside its column (the picture is wider).
  for (int c = 0; c < h->get_column_count(); ++c) {
    wxRect r;
    ASSERT_TRUE(h->get_column_rect(c, r));
    const CSceneBitmap* back = h->background_sprite(c);
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->x(), h->GetPosition().x + r.x) << c;
    EXPECT_LE(back->x() + back->width(), h->GetPosition().x + r.GetRight() + 1) << c;
  }
  mouse(h, wxEVT_LEFT_UP, wxPoint(players.x + 5, 10));
  EXPECT_FALSE(h->is_ascending());
  EXPECT_EQ(list->get_row(0, true)->text(0), "Hunedoara");  // 9/10 at the top
  // an eleventh column is refused
  for (int i = 4; i < 10; ++i) EXPECT_EQ(h->add_column("x", 1), i);
  EXPECT_EQ(h->add_column("eleventh", 1), -1);
  EXPECT_TRUE(h->delete_column(9));
  EXPECT_EQ(h->background_sprite(9), nullptr);
  EXPECT_NE(h->title_sprite(8), nullptr);
  // deleting a column left of the sort column: the sprites and the sort follow
  EXPECT_TRUE(h->delete_column(1));
  EXPECT_EQ(h->get_sort_column(), 1);
  EXPECT_EQ(list->get_row(0, true)->text(1), "9/10");
  ASSERT_TRUE(h->get_column_rect(1, players));
  EXPECT_EQ(h->title_sprite(1)->x(), h->GetPosition().x + players.x + 3);
  EXPECT_EQ(h->background_sprite(1)->x() + h->background_sprite(1)->width(),
            h->GetPosition().x + players.GetRight() + 1);
  EXPECT_GT(h->arrow_sprite()->x(), h->GetPosition().x + players.x);
  EXPECT_LT(h->arrow_sprite()->x(), h->GetPosition().x + players.GetRight());
}

TEST_F(ListWindow, AFilledSortedListAsAPlayerSeesIt)
{
  make_list(14);
  list->set_sort(1, false);
  list->select_item(index_of(1004));
  wxColour grey(110, 110, 110);
  list->set_item_group(index_of(1013), 1, &grey);
  list->set_item_text(index_of(1013), 0, "[s04[bClosed:] the table is being moved to another server, please wait for it]");
  list->sort_items();
  list->scroll_to(4, true);  // down to the closed table, below every open one
  ASSERT_TRUE(wait_painted(dlg));
  // the stripes and the highlight come from the skin
  EXPECT_EQ(list->colour(1), wxColour(247, 249, 252));
  EXPECT_EQ(list->colour(2), wxColour(255, 214, 110));
  EXPECT_TRUE(save_window_screenshot(dlg, "list_control"));
}

// A table's name after its lock picture (taller than the text) stands on
// the line of the other columns: the same text has the same rows of ink in
// every column, as the rows of a locked and of an open table show it.
TEST_F(ListWindow, TextAfterAPictureSharesTheOtherColumnsLine)
{
  list = new CMyListCtrl;
  ASSERT_TRUE(list->Create(dlg, kListId, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
  for (const char* title : {"Table", "Stakes"}) list->get_header()->add_column_aligned(title, 50, LIST_ALIGN_LEFT);
  for (const char* lock : {"[i0300]", "[i0301]", ""}) {
    const int r = list->append_item(wxString(lock) + "Oak Hdg");
    list->set_item_text(r, 1, "Oak Hdg");
  }
  list->Show();
  ASSERT_TRUE(wait_painted(dlg));
  const wxImage shot = grab_window_image(list);
  ASSERT_TRUE(shot.IsOk());
  const int picture = skin_get_inline_image(300).GetWidth() + 2;
  ASSERT_GT(picture, 2);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // The first and last rows of dark pixels in a column of this row (the
    // text is dark on the light stripes; the picture's place is left out).
    auto ink = [&](int column, int skip) {
      wxRect r;
      EXPECT_TRUE(list->model().get_column_rect(column, r));
      int first = -1, last = -1;
      for (int y = row * ListModel::kRowHeight; y < (row + 1) * ListModel::kRowHeight; ++y)
        for (int x = r.x + 3 + skip; x < r.GetRight() - 2; ++x)
          if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 300) {
            if (first < 0) first = y;
            last = y;
            break;
          }
      return std::make_pair(first, last);
    };
    const auto plain = ink(1, 0);
    ASSERT_GE(plain.first, 0);
    EXPECT_EQ(ink(0, row == 2 ? 0 : picture), plain) << "the name column";
  }
  save_image_screenshot(shot, "list_text_after_picture");
}

// A list declared in the layout file: the factory creates it at its
// rectangle, header on top, without a scroll bar.
class FactoryListDlg : public TiledTestDlg {
public:
  FactoryListDlg() : TiledTestDlg(cause_t::player) {}
  CMyListCtrl players;
  CMyListCtrl unused;
};

TEST_F(ListWindow, TheFactoryCreatesListsFromLayoutRecords)
{
  TempDir dir;
  use_dialogs_ini(wxString::FromUTF8(dir.write("dialogs.ini", "[dlglist]\nlistctrl_1=rect=20, 30, 300, 126\n")));
  auto* d = new FactoryListDlg;
  d->set_layout_section("dlglist");
  ASSERT_TRUE(d->Create(nullptr, wxID_ANY, "Players", wxPoint(80, 80), wxSize(360, 200)));
  d->Show();
  const ctrl_def_t table[] = {{"listctrl_1", 7311, &d->players}, {nullptr, 0, nullptr}};
  EXPECT_EQ(load_controls(*d, table), 1);
  EXPECT_EQ(d->players.GetId(), 7311);
  EXPECT_EQ(d->players.GetRect(), wxRect(20, 56, 300, 100));
  ASSERT_NE(d->players.get_header(), nullptr);
  EXPECT_EQ(d->players.get_header()->GetRect(), wxRect(20, 30, 300, 26));
  EXPECT_EQ(d->players.scroll_bar(), nullptr);
  EXPECT_TRUE(d->players.IsShown());
  EXPECT_EQ(load_controls(*d, table), 0);  // exists already
  const ctrl_def_t wrong[] = {{"listctrl_1", -1, nullptr}, {nullptr, 0, nullptr}};
  EXPECT_EQ(load_controls(*d, wrong), 0);  // a list needs its object
  d->players.get_header()->add_column("Player", 60);
  d->players.get_header()->add_column("Chips", 40);
  d->players.append_item("Ana");
  d->Destroy();
  pump_events();
  use_dialogs_ini(wxString());
}

}  // namespace


// Columns added and retitled under a hold are placed once, when it ends, and
// come out as the same pictures in the same places as one by one.
TEST_F(ListWindow, HeaderChangesUnderAHoldArePlacedOnceAtItsEnd)
{
  const struct {
    const char* title;
    int weight;
  } columns[] = {{"ID", 8}, {"", 0}, {"Game", 46}, {"Limit", 7}, {"Buy-In", 17}};
  auto* plain = new CMyListCtrl;
  ASSERT_TRUE(plain->Create(dlg, kListId, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
  for (const auto& c : columns) plain->get_header()->add_column(c.title, c.weight);
  plain->get_header()->set_column_text(3, "Stakes");
  list = new CMyListCtrl;
  ASSERT_TRUE(list->Create(dlg, kListId + 1, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
  CMyHeaderCtrl* h = list->get_header();
  {
    CMyHeaderCtrl::sync_hold_t outer(h);
    {
      CMyHeaderCtrl::sync_hold_t inner(h);
      for (const auto& c : columns) h->add_column(c.title, c.weight);
    }
    EXPECT_EQ(h->title_sprite(0), nullptr);  // still held by the outer hold
    h->set_column_text(3, "Stakes");
    EXPECT_EQ(h->background_sprite(2), nullptr);
  }
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CMyHeaderCtrl* p = plain->get_header();
    for (auto sprite : {&CMyHeaderCtrl::title_sprite, &CMyHeaderCtrl::background_sprite}) {
      const CSceneBitmap* a = (p->*sprite)(i);
      const CSceneBitmap* b = (h->*sprite)(i);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (!a) continue;
      EXPECT_EQ(b->rect(), a->rect());
      EXPECT_EQ(b->is_visible(), a->is_visible());
      EXPECT_EQ(std::memcmp(b->image().image().GetData(), a->image().image().GetData(),
                            size_t(a->width()) * a->height() * 3),
                0);
    }
  }
  // An unchanged title is no change: nothing is drawn again.
  const CSceneBitmap* title = h->title_sprite(2);
  h->set_column_text(2, "Game");
  EXPECT_EQ(h->title_sprite(2), title);
  plain->Destroy();
}

// Columns of no width (the tournament lists have two) between others: every
// header cell stands over its column of rows, no picture or title leaves its
// cell, and the header stops where the scroll bar begins.
TEST_F(ListWindow, HeaderCellsStandOverTheirColumns)
{
  list = new CMyListCtrl;
  ASSERT_TRUE(list->Create(dlg, kListId, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
  CMyHeaderCtrl* h = list->get_header();
  const struct {
    const char* title;
    int weight;
  } columns[] = {{"ID", 8}, {"", 0}, {"Game", 46}, {"Limit", 7}, {"Buy-In", 17}, {"State", 16}, {"", 0}, {"Enroll.", 10}};
  for (const auto& c : columns) h->add_column(c.title, c.weight);
  for (int i = 0; i < 5; ++i) {
    const int r = list->append_item(wxString::Format("%d", 100 + i));
    for (int c = 2; c < 8; ++c) list->set_item_text(r, c, "x");
  }
  list->Show();
  pump_events();
  CMyScrollBar* bar = list->scroll_bar();
  ASSERT_NE(bar, nullptr);
  const wxRect header = h->GetRect();
  const wxRect rows = list->GetRect();
  EXPECT_EQ(header.x, rows.x);
  EXPECT_EQ(header.GetRight(), rows.GetRight());
  EXPECT_LE(header.GetRight(), bar->GetRect().x - 1);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    wxRect cell, column;
    ASSERT_TRUE(h->get_column_rect(i, cell));
    ASSERT_TRUE(list->model().get_column_rect(i, column));
    EXPECT_EQ(header.x + cell.x, rows.x + column.x);
    EXPECT_EQ(cell.width, column.width);
    const wxRect on_screen(header.x + cell.x, header.y, cell.width, header.height);
    if (cell.width == 0) {
      EXPECT_EQ(h->background_sprite(i), nullptr);
      EXPECT_EQ(h->title_sprite(i), nullptr);
      continue;
    }
    // The title's sprite carries the style's transparent margins; its text
    // must stand inside the cell.
    const text_style_t title_style("headerctrl");
    ASSERT_TRUE(title_style.spacing_in_pixels);
    for (CSceneBitmap* s : {h->background_sprite(i), h->title_sprite(i)}) {
      ASSERT_NE(s, nullptr);
      const int margin = s == h->title_sprite(i) ? title_style.hspace : 0;
      EXPECT_GE(s->x() + margin, on_screen.x);
      EXPECT_LE(s->x() + s->width() - margin, on_screen.x + on_screen.width);
    }
  }
  ASSERT_TRUE(wait_painted(dlg));
  EXPECT_TRUE(save_window_screenshot(dlg, "list_header_zero_width_columns"));
}

// Titles retitled to shorter ones (a language switch: "Stakes" becomes
// "Mize"), with or without the window initialised again first as the
// switch does it, leave the header exactly as a header made with the short
// titles: no tail of the old title, every column's picture and separator in
// place, the scroll bar too. Compared on the composed pixels of two equal
// dialogs.
TEST_F(ListWindow, HeaderRetitledShorterLooksLikeAFreshHeader)
{
  const char* const long_titles[] = {"Table", "Stakes", "Players", "Money"};
  const char* const short_titles[] = {"Mas\xC4\x83", "Mize", "Juc.", "Bani"};
  const int weights[] = {35, 25, 20, 20};
  auto header_list = [&](TiledTestDlg* parent, const char* const* titles) {
    auto* l = new CMyListCtrl;
    EXPECT_TRUE(l->Create(parent, kListId, wxPoint(12, 12), wxSize(480, 176), LIST_STYLE_SCROLLBAR));
    CMyHeaderCtrl::sync_hold_t hold(l->get_header());
    for (int c = 0; c < 4; ++c) l->get_header()->add_column(wxString::FromUTF8(titles[c]), weights[c]);
    l->set_sort(2, false);
    return l;
  };
  auto* fresh = new TiledTestDlg(cause_t::player);
  ASSERT_TRUE(fresh->Create(nullptr, wxID_ANY, "Fresh", wxPoint(600, 60), wxSize(520, 300)));
  fresh->Show();
  CMyListCtrl* expected = header_list(fresh, short_titles);
  expected->Show();
  pump_events();
  for (const bool reinit : {false, true}) {
    SCOPED_TRACE(reinit ? "after the window is initialised again" : "in place");
    list = header_list(dlg, long_titles);
    list->Show();
    pump_events();
    if (reinit) dlg->init_window(false);
    {
      CMyHeaderCtrl::sync_hold_t hold(list->get_header());
      for (int c = 0; c < 4; ++c) list->get_header()->set_column_text(c, wxString::FromUTF8(short_titles[c]));
    }
    ASSERT_EQ(list->get_header()->GetRect(), expected->get_header()->GetRect());
    // The whole composed dialog: header, rows and scroll bar.
    const wxImage& got = dlg->get_scene().screen().image();
    const wxImage& want = fresh->get_scene().screen().image();
    ASSERT_EQ(got.GetSize(), want.GetSize());
    int differing = 0;
    wxRect where;
    for (int y = 0; y < got.GetHeight(); ++y)
      for (int x = 0; x < got.GetWidth(); ++x)
        if (got.GetRed(x, y) != want.GetRed(x, y) || got.GetGreen(x, y) != want.GetGreen(x, y) ||
            got.GetBlue(x, y) != want.GetBlue(x, y)) {
          where = differing++ ? where.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
        }
    EXPECT_EQ(differing, 0) << "within " << where.x << "," << where.y << " " << where.width << "x" << where.height;
    if (reinit) {
      fresh->Hide();  // it may stand over the dialog
      ASSERT_TRUE(wait_painted(dlg));
      EXPECT_TRUE(save_window_screenshot(dlg, "list_header_retitled_shorter"));
    }
    list->Destroy();
    list = nullptr;
    pump_events();
  }
  fresh->Destroy();
}
