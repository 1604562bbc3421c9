// The list control without a window: cell ordering, header geometry and
// clicks, rows, groups, secondary sort columns, bulk fills, selection,
// scrolling, keys, wheel and a randomised run keeping every invariant.
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/list_compare.h"
#include "controls/list_header_model.h"
#include "controls/list_model.h"
#include "controls/list_shown.h"
#include "support/list_order.h"
#include "controls/scroll_model.h"
#include "support/numbered.h"
#include "ui/text_fit.h"

#include <wx/crt.h>
#include <wx/image.h>
#include <wx/defs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

wxString u8(const char* s) { return wxString::FromUTF8(s); }

// --- cell ordering ------------------------------------------------------------------

int collation_sign(const wxString& a, const wxString& b)
{
  const int c = wxStrcoll(a.wc_str(), b.wc_str());
  return (c > 0) - (c < 0);
}

TEST(ListCompare, CellTextTable)
{
  struct row_t {
    const char *a, *b;
    int expected;
  } rows[] = {
      {"1/2", "5/10", -1},                  // numbers before the slash
      {"3/10", "3/4", 0},
      {"\xE2\x82\xAC" "100", "99", 1},       // the euro sign is dropped
      {"\xE2\x82\xAC" "1,000", "\xE2\x82\xAC" "2", 1},  // the group mark of the language (English) is passed over
      {"12abc", "11", 1},
      {"  -7", "-8", 1},                     // blanks and a sign
      {"+5", "5", 0},
      {"9999999999", "-9999999999", 1},      // 64-bit: no 32-bit difference
      {"-9999999999", "9999999999", -1},
      {"99999999999999999999", "9223372036854775806", 1},  // clamped, still the larger
      {"-99999999999999999999", "-9223372036854775807", -1},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    EXPECT_EQ(compare_cell_text(u8(r.a), u8(r.b)), r.expected);
    EXPECT_EQ(compare_cell_text(u8(r.b), u8(r.a)), -r.expected);
  }
  // No number on either side: collation.
  EXPECT_EQ(compare_cell_text("abc", "abd"), collation_sign("abc", "abd"));
  // Text against number: the text collates against "0".
  EXPECT_EQ(compare_cell_text("abc", "12"), collation_sign("abc", "0"));
  EXPECT_EQ(compare_cell_text("", "12"), -1);
  EXPECT_EQ(compare_cell_text("12", ""), 1);
  std::int64_t v = 0;
  EXPECT_FALSE(cell_number("/5", v));
  EXPECT_FALSE(cell_number("- 5", v));
  EXPECT_TRUE(cell_number(u8("-\xE2\x82\xAC" "5"), v));
  EXPECT_EQ(v, -5);
}

// Sorting needs a consistent ordering: antisymmetric and transitive over
// texts that mix numbers, signs, blanks and words.
TEST(ListCompare, IsAConsistentOrdering)
{
  const std::vector<wxString> texts = {"-5", " 7", "+a", "", "abc", "0", u8("\xE2\x82\xAC" "3"), "1/2", ":",
                                       "-",  "10", "9",  "Z", " ", "007", "-0", "9a", "+", "a/b", "1e5"};
  auto less = [](const wxString& a, const wxString& b) { return compare_cell_text(a, b) < 0; };
  for (const wxString& a : texts)
    for (const wxString& b : texts) {
      EXPECT_EQ(compare_cell_text(a, b), -compare_cell_text(b, a)) << a << " / " << b;
      for (const wxString& c : texts) {
        if (less(a, b) && less(b, c)) { EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c; }
        if (!less(b, a) && !less(c, b)) { EXPECT_FALSE(less(c, a)) << a << " ~ " << b << " ~ " << c; }
      }
    }
}

// --- header --------------------------------------------------------------------------------

TEST(ListHeader, GeometryTable)
{
  struct row_t {
    std::vector<int> weights;
    int width;
    std::vector<std::pair<int, int>> expected;  // x, width
  } rows[] = {
      {{35, 35, 30}, 400, {{0, 140}, {140, 140}, {280, 120}}},
      {{1, 2}, 100, {{0, 34}, {34, 66}}},
      {{1, 1, 1}, 100, {{0, 34}, {34, 33}, {67, 33}}},
      {{5}, 73, {{0, 73}}},
      {{2000000000, 2000000000}, 2000000000, {{0, 1000000000}, {1000000000, 1000000000}}},  // no overflow
      {{0, 0}, 100, {{0, 0}, {0, 0}}},  // weight total 0: empty, no division
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.width << " px, " << r.weights.size() << " columns");
    ListHeaderModel h;
    for (int w : r.weights) EXPECT_GE(h.add_column("t", w), 0);
    for (size_t i = 0; i < r.expected.size(); ++i) {
      wxRect rect;
      ASSERT_TRUE(h.get_column_rect(int(i), r.width, 26, rect));
      EXPECT_EQ(rect.x, r.expected[i].first) << i;
      EXPECT_EQ(rect.width, r.expected[i].second) << i;
      EXPECT_EQ(rect.height, 26);
    }
    wxRect rect;
    EXPECT_FALSE(h.get_column_rect(-1, r.width, 26, rect));
    EXPECT_FALSE(h.get_column_rect(int(r.weights.size()), r.width, 26, rect));
  }
}

TEST(ListHeader, SortClicksLimitsAndDeletion)
{
  ListHeaderModel h;
  for (int i = 0; i < kMaxListColumns; ++i) EXPECT_EQ(h.add_column("c", 1), i);
  EXPECT_EQ(h.add_column("eleventh", 1), -1);  // the list keeps ten orders
  EXPECT_EQ(h.get_column_count(), kMaxListColumns);
  EXPECT_FALSE(h.set_sort(kMaxListColumns, true));
  EXPECT_FALSE(h.set_sort(-1, true));
  EXPECT_EQ(h.get_sort_column(), -1);
  // clicks: a new column starts ascending, the sort column reverses
  EXPECT_EQ(h.click(3), -1);
  EXPECT_TRUE(h.is_ascending());
  EXPECT_EQ(h.click(3), 3);
  EXPECT_FALSE(h.is_ascending());
  h.click(3);
  EXPECT_TRUE(h.is_ascending());
  h.click(3);
  EXPECT_EQ(h.click(5), 3);
  EXPECT_TRUE(h.is_ascending());  // another column always starts ascending
  EXPECT_EQ(h.column_at(0, 100), 0);
  EXPECT_EQ(h.column_at(99, 100), 9);
  EXPECT_EQ(h.column_at(100, 100), -1);
  // deleting keeps the same logical sort column
  EXPECT_TRUE(h.delete_column(7));
  EXPECT_EQ(h.get_sort_column(), 5);
  EXPECT_TRUE(h.delete_column(1));
  EXPECT_EQ(h.get_sort_column(), 4);
  EXPECT_TRUE(h.delete_column(4));
  EXPECT_EQ(h.get_sort_column(), -1);
  EXPECT_FALSE(h.delete_column(7));
  // a negative weight total refuses further columns
  ListHeaderModel neg;
  EXPECT_EQ(neg.add_column("a", -3), 0);
  EXPECT_EQ(neg.add_column("b", 5), -1);
}

// --- the list model ----------------------------------------------------------------

// 6 px a character, 13 px high.
class fixed_measurer : public text_measurer {
public:
  wxSize text_extent(const wxString& text, bool) override
  {
    return text.empty() ? wxSize(0, 0) : wxSize(int(text.length()) * 6, 13);
  }
};

struct event_t {
  list_event kind;
  int index;
  bool operator==(const event_t& o) const { return kind == o.kind && index == o.index; }
};

std::ostream& operator<<(std::ostream& os, const event_t& e)
{
  static const char* const names[] = {"selected", "deselected", "activated", "right_click"};
  return os << names[int(e.kind)] << "(" << e.index << ")";
}

// A window stand-in: records events; with a bar, keeps its position in a
// real ScrollModel and announces changes back to the list like the bar does.
class recording_view : public ListView {
public:
  explicit recording_view(bool bar) : m_has_bar(bar) {}
  ListModel* list = nullptr;
  std::vector<event_t> events;
  std::function<void(list_event, int)> on_event;
  ScrollModel bar;
  bool enabled = true;
  int refreshes = 0;
  int navigations = 0;
  bool last_forward = false;

  void send_list_event(list_event kind, int index) override
  {
    events.push_back({kind, index});
    if (on_event) on_event(kind, index);
  }
  void refresh_all() override { ++refreshes; }
  void navigate(bool forward) override
  {
    ++navigations;
    last_forward = forward;
  }
  bool has_scroll_bar() const override { return m_has_bar; }
  void bar_set_range(int range, bool) override
  {
    if (bar.set_range(range)) list->on_scroll(bar.position());
  }
  bool bar_set_position(int position, bool, bool notify) override
  {
    if (!bar.set_position(position)) return false;
    if (notify) list->on_scroll(position);
    return true;
  }
  int bar_position() const override { return bar.position(); }
  bool bar_enabled() const override { return enabled; }
  void bar_enable(bool on) override { enabled = on; }

private:
  bool m_has_bar;
};

class ListFixture : public ::testing::Test {
protected:
  explicit ListFixture(bool bar = false) : view(bar) {}
  void SetUp() override
  {
    view.list = &list;
    list.set_view(&view);
    list.set_measurer(&measurer);
    list.set_client_size(300, 150);  // v = 10
  }
  // Columns "name" and "stakes" (and more when asked), equal weights.
  void columns(int n = 2)
  {
    for (int i = 0; i < n; ++i) ASSERT_EQ(list.add_column(numbered("c", i), 1), i);
  }
  void fill(int rows)
  {
    list.set_auto_update(false, false);
    for (int i = 0; i < rows; ++i) ASSERT_EQ(list.append_item(wxString::Format("r%02d", i), false), i);
    list.set_auto_update(true, true);
  }
  // Column 0 of every row in display order.
  std::vector<std::string> shown() const
  {
    std::vector<std::string> out;
    for (int i = 0; i < list.get_item_count(); ++i) out.push_back(list.get_row(i, true)->text(0).utf8_string());
    return out;
  }
  void consistent()
  {
    std::string why;
    EXPECT_TRUE(list.check_consistency(&why)) << why;
  }
  fixed_measurer measurer;
  recording_view view;
  ListModel list;
};

class ListWithBar : public ListFixture {
protected:
  ListWithBar() : ListFixture(true) {}
};

TEST_F(ListFixture, GroupsStayTogetherInBothDirections)
{
  columns();
  list.append_item("b");
  list.append_item("a");
  list.append_item("c");
  // "c" goes to group 1, the other two stay in group 0
  int c = -1;
  for (int i = 0; i < 3; ++i)
    if (list.get_item_text(i, 0) == "c") c = i;
  ASSERT_GE(c, 0);
  list.set_item_group(c, 1);
  list.sort_items();
  EXPECT_EQ(list.get_desc_idx(0), 1u);
  EXPECT_EQ(list.get_desc_idx(1), 0u);
  EXPECT_EQ(list.get_desc_idx(2), 2u);
  ASSERT_TRUE(list.set_sort(0, true));
  EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_TRUE(list.set_sort(0, false));
  EXPECT_EQ(shown(), (std::vector<std::string>{"b", "a", "c"}));  // group 1 stays below
  // a group with a smaller key goes above in both directions
  list.set_item_group(list.get_item_count() - 1, -4);
  list.sort_items();
  EXPECT_EQ(shown(), (std::vector<std::string>{"c", "b", "a"}));
  ASSERT_TRUE(list.set_sort(0, true));
  EXPECT_EQ(shown(), (std::vector<std::string>{"c", "a", "b"}));
  consistent();
}

TEST_F(ListFixture, BulkFillKeepsIndexesUntilAutoUpdate)
{
  columns(3);
  list.set_sort(1, true);
  list.add_sort_column(1);  // the sort column itself: skipped once
  list.add_sort_column(2);
  list.set_auto_update(false, false);
  const char* names[] = {"d", "a", "c", "b"};
  const char* stakes[] = {"5/10", "1/2", "5/10", "1/2"};
  const char* seats[] = {"2", "9", "6", "4"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(list.append_item(names[i]), i);
    EXPECT_TRUE(list.set_item_text(i, 1, stakes[i]));
    EXPECT_TRUE(list.set_item_text(i, 2, seats[i]));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.get_item_text(i, 0), names[i]);  // nothing moved
  // sort values and groups never sort by themselves, even with auto update on
  list.set_auto_update(true, false);
  EXPECT_TRUE(list.set_item_sort(0, 2, 100));
  EXPECT_TRUE(list.set_item_group(0, 0));
  EXPECT_EQ(list.get_item_text(0, 0), "d");
  list.set_auto_update(true, true);
  // by stakes, ties by seats (column 1 skipped once)
  EXPECT_EQ(shown(), (std::vector<std::string>{"b", "a", "d", "c"}));
  // every column's order was sorted: switching sorts nothing and is right
  list.set_sort(0, true);
  EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c", "d"}));
  list.set_sort(2, false);
  // column 2 by sort value where both have one, else by text: 100 only on "d"
  EXPECT_EQ(shown(), (std::vector<std::string>{"a", "c", "b", "d"}));
  consistent();
  // with auto update, a cell change re-sorts its column at once
  list.set_sort(0, true);
  EXPECT_TRUE(list.set_item_text(0, 0, "zz"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"b", "c", "d", "zz"}));
  EXPECT_EQ(list.find_item_by_id(0), 0);
  EXPECT_TRUE(list.set_item_id(3, 77));
  EXPECT_EQ(list.find_item_by_id(77), 3);
  EXPECT_EQ(list.get_item_id(9), 0u);
  EXPECT_FALSE(list.set_item_text(0, 3, "x"));  // no such column
  EXPECT_FALSE(list.set_item_text(4, 0, "x"));
  EXPECT_EQ(list.get_item_sort(-1, 0), 0);
  consistent();
}

TEST_F(ListFixture, CellsAreFittedToTheirColumnsOnce)
{
  columns(3);  // 100 px each
  list.append_item("short");
  EXPECT_EQ(list.get_item_text(0, 0), "short");
  list.set_item_text(0, 1, "a text far too long for one hundred pixels");
  const wxString cut = list.get_item_text(0, 1);
  EXPECT_TRUE(cut.EndsWith("...")) << cut;
  EXPECT_LE(int(cut.length()) * 6, 100);
  // a cell spanning two columns gets their room together
  list.set_item_text(0, 0, "[s02a text far too long for one hundred pixels]");
  const wxString wide = list.get_item_text(0, 0);
  EXPECT_GT(wide.length(), cut.length());
  EXPECT_LE(int(wide.length()) * 6, 200);
  // a span past the last column stops there
  list.set_item_text(0, 2, "[s05a text far too long for one hundred pixels]");
  EXPECT_LE(int(list.get_item_text(0, 2).length()) * 6, 100);
  EXPECT_EQ(list.get_item_markup(0, 1), cut);
}

// A cell cut to its column is told to the cut observer (the label-fit checks
// read it): its mark-up, the column's width and the width it needed. A cell
// that fits is not, and without an observer nothing is measured twice.
TEST_F(ListFixture, CutCellsAreReportedToTheCutObserver)
{
  columns(3);  // 100 px each
  list.append_item("short");
  std::vector<text_cut_t> cuts;
  set_text_cut_observer([&](const text_cut_t& c) { cuts.push_back(c); });
  list.set_item_text(0, 1, "Ausgeschieden!");  // 14 characters: 84 px
  EXPECT_TRUE(cuts.empty());
  list.set_item_text(0, 1, "Ausgeschieden, ausgeschieden");  // 168 px
  list.set_item_text(0, 2, "[bOut]");
  set_text_cut_observer({});
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].text, "Ausgeschieden, ausgeschieden");
  EXPECT_STREQ(cuts[0].where, "list cell cut");
  EXPECT_EQ(cuts[0].available, 100);
  EXPECT_EQ(cuts[0].needed, 168);
  list.set_item_text(0, 0, "another text far too long for its column");
  EXPECT_EQ(cuts.size(), 1u);
  EXPECT_TRUE(list.get_item_text(0, 0).EndsWith("..."));
}

TEST_F(ListFixture, SelectionFollowsRowsAndSendsTheRightEvents)
{
  columns();
  fill(5);
  EXPECT_TRUE(list.select_item(2));
  EXPECT_TRUE(list.select_item(2));  // again: nothing
  EXPECT_TRUE(list.select_item(4));
  EXPECT_FALSE(list.select_item(5));
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::selected, 2},
                                               {list_event::deselected, 2},
                                               {list_event::selected, 4}}));
  view.events.clear();
  // deleting a row above lowers the selection, silently
  EXPECT_TRUE(list.delete_item(1));
  EXPECT_EQ(list.get_selection(), 3);
  // inserting above moves it down again
  list.set_auto_update(false, false);
  EXPECT_EQ(list.insert_item(0, "new"), 0);
  EXPECT_EQ(list.get_selection(), 4);
  EXPECT_EQ(list.get_item_text(4, 0), "r04");
  list.set_auto_update(true, true);
  EXPECT_EQ(list.get_item_text(list.get_selection(), 0), "r04");
  // deleting the selected row: no selection, no event
  EXPECT_TRUE(list.delete_item(list.get_selection()));
  EXPECT_EQ(list.get_selection(), -1);
  EXPECT_TRUE(view.events.empty());
  consistent();
  // a sort change keeps the selected row, with a fresh selected event
  list.select_item(0);  // "new"
  view.events.clear();
  list.set_sort(0, false);
  EXPECT_EQ(list.get_selection(), 0);  // the index in the order is unchanged
  EXPECT_TRUE(view.events.empty());
  list.set_item_sort(list.get_selection(), 1, 0);
  list.set_item_text(list.find_item_by_data(nullptr), 1, "x");
  list.set_auto_update(true, true);
  list.set_sort(1, true);
  consistent();
  EXPECT_EQ(list.get_item_text(list.get_selection(), 0), "new");
}

// A row that changes moves in the order shown at once; an order not shown
// stays as it stood (a long list would otherwise write a position into
// every row the change crosses, once per column) until it is shown, when
// it takes in every change made meanwhile and the selected row keeps its
// selection under its new index.
TEST_F(ListFixture, ChangesMoveRowsOnlyInTheOrderShownUntilAnotherIsShown)
{
  columns();
  list.set_auto_update(false, false);
  for (int i = 0; i < 6; ++i) {
    const int row = list.append_item(wxString::Format("r%d", i), false);
    list.set_item_text(row, 1, wxString::Format("%d", 10 * i));
  }
  list.set_auto_update(true, true);
  list.set_sort(0, true);
  // An order as the rows' positions in it say, read without showing it.
  const auto order_of = [&](int column) {
    std::vector<std::string> out(size_t(list.get_item_count()));
    for (int i = 0; i < list.get_item_count(); ++i) {
      const list_row_t* r = list.get_row(i, false);
      out[size_t(r->positions[column])] = r->text(0).utf8_string();
    }
    return out;
  };
  ASSERT_EQ(order_of(1), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}));
  ASSERT_TRUE(list.select_item(5));
  // r5 now sorts first by column 1, r0 last; the order shown (column 0)
  // keeps them where they were, and so, for now, does column 1's.
  list.set_item_text(5, 1, "1");
  list.set_item_text(0, 1, "99");
  consistent();
  EXPECT_EQ(order_of(1), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}));
  view.events.clear();
  list.set_sort(1, true);
  EXPECT_EQ(order_of(1), (std::vector<std::string>{"r5", "r1", "r2", "r3", "r4", "r0"}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"r5", "r1", "r2", "r3", "r4", "r0"}));
  EXPECT_EQ(list.get_selection(), 0);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::selected, 0}}));
  consistent();
}

TEST_F(ListFixture, HandlersThatChangeTheListDuringEvents)
{
  columns();
  fill(30);
  // the selected handler deletes every row: the selection must not be used stale
  view.on_event = [&](list_event kind, int) {
    if (kind == list_event::selected) list.delete_all_items();
  };
  EXPECT_TRUE(list.select_item(25));
  EXPECT_EQ(list.get_selection(), -1);
  EXPECT_EQ(list.first_visible(), 0);
  consistent();
  fill(30);
  list.select_item(3);
  // the deselected handler deletes rows below: the target row is gone
  view.on_event = [&](list_event kind, int) {
    if (kind == list_event::deselected)
      while (list.get_item_count() > 5) list.delete_item(list.get_item_count() - 1);
  };
  EXPECT_FALSE(list.select_item(20));
  EXPECT_EQ(list.get_selection(), -1);
  consistent();
  view.on_event = nullptr;
}

TEST_F(ListWithBar, ScrollRangeTable)
{
  columns();
  struct row_t {
    int rows;
    bool enabled;
    int range;
  } rows[] = {{10, true, 1}, {9, false, 1}, {0, false, 1}, {25, true, 16}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.rows);
    list.delete_all_items();
    view.bar.set_range(1);
    fill(r.rows);
    EXPECT_EQ(view.enabled, r.enabled);
    if (r.enabled) { EXPECT_EQ(view.bar.range(), r.range); }
  }
  EXPECT_TRUE(list.scroll_to(15, true));
  EXPECT_EQ(view.bar.position(), 15);
  EXPECT_FALSE(list.scroll_to(16, true));
  EXPECT_FALSE(list.scroll_to(-1, true));
  EXPECT_EQ(list.first_visible(), 15);
  // deleting rows pulls the bar and the list back
  for (int i = 0; i < 10; ++i) list.delete_item(0);
  EXPECT_EQ(list.first_visible(), 5);
  EXPECT_EQ(view.bar.position(), 5);
  // everything gone, then a few rows: shown from the top
  list.delete_all_items();
  fill(4);
  EXPECT_EQ(list.first_visible(), 0);
  EXPECT_EQ(view.bar.position(), 0);
  EXPECT_FALSE(view.enabled);
  wxRect r;
  EXPECT_TRUE(list.get_item_rect(3, r));
  EXPECT_EQ(r, wxRect(0, 45, 300, 15));
  EXPECT_EQ(list.row_under(46), 3);
  EXPECT_EQ(list.row_under(61), -1);
  EXPECT_TRUE(list.scroll_to(0, false));
  EXPECT_FALSE(list.scroll_to(1, false));
}

TEST_F(ListFixture, WithoutABarDeletingKeepsRowsOnScreen)
{
  columns();
  fill(25);
  list.delete_all_items();
  fill(25);
  EXPECT_TRUE(list.scroll_to(15, true));
  EXPECT_TRUE(list.ensure_visible(2));
  EXPECT_EQ(list.first_visible(), 2);
  EXPECT_TRUE(list.ensure_visible(24));
  EXPECT_EQ(list.first_visible(), 15);
  EXPECT_FALSE(list.ensure_visible(25));
  list.delete_item(0);
  list.delete_item(0);
  EXPECT_EQ(list.first_visible(), 13);
  list.delete_all_items();
  list.append_item("x");
  EXPECT_EQ(list.first_visible(), 0);
  wxRect r;
  EXPECT_TRUE(list.get_item_rect(0, r));
}

TEST_F(ListFixture, KeysMoveOverDisplayPositions)
{
  columns();
  fill(8);
  list.set_sort(0, false);  // shown r07 .. r00
  // no selection: arrows do nothing, Space sends nothing
  for (int code : {WXK_DOWN, WXK_UP, WXK_HOME, WXK_END, WXK_PAGEUP, WXK_PAGEDOWN, WXK_SPACE})
    EXPECT_TRUE(list.key(code, false));
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(list.get_selection(), -1);
  list.select_item(list.index_at_display(3));
  view.events.clear();
  list.key(WXK_DOWN, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 4);
  EXPECT_EQ(list.get_item_text(list.get_selection(), 0), "r03");
  list.select_item(list.index_at_display(3));
  list.key(WXK_PAGEDOWN, false);  // 3 + 10 is past the end
  EXPECT_EQ(list.display_position(list.get_selection()), 7);
  list.key(WXK_DOWN, false);  // the last stays
  EXPECT_EQ(list.display_position(list.get_selection()), 7);
  list.key(WXK_HOME, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 0);
  list.key(WXK_UP, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 0);
  list.key(WXK_END, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 7);
  view.events.clear();
  list.key(WXK_SPACE, false);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::activated, list.get_selection()}}));
  EXPECT_TRUE(list.key(WXK_TAB, true));
  EXPECT_FALSE(view.last_forward);
  EXPECT_FALSE(list.key('a', false));  // not the list's
  // Page Up from display position 12 of 20
  list.delete_all_items();
  fill(20);
  list.set_sort(0, false);
  list.select_item(list.index_at_display(12));
  list.key(WXK_PAGEUP, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 2);
  list.key(WXK_PAGEUP, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 0);
  list.key(WXK_PAGEDOWN, false);
  EXPECT_EQ(list.display_position(list.get_selection()), 10);
  EXPECT_EQ(list.first_visible(), 1);  // scrolled to show it
}

TEST_F(ListFixture, MouseAndWheel)
{
  columns();
  fill(3);
  list.left_down(200);  // below the last row, nothing selected: no event
  EXPECT_TRUE(view.events.empty());
  list.left_down(20);
  list.left_down(200);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::selected, 1}, {list_event::deselected, 1}}));
  view.events.clear();
  list.right_down(200);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::right_click, -1}}));
  view.events.clear();
  list.right_down(31);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::selected, 2}, {list_event::right_click, 2}}));
  view.events.clear();
  list.left_dclick(1);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::deselected, 2},
                                               {list_event::selected, 0},
                                               {list_event::activated, 0}}));
  view.events.clear();
  list.left_dclick(100);
  EXPECT_EQ(view.events, (std::vector<event_t>{{list_event::deselected, 0}}));
  // wheel: two slow steps of 60 make one row, on the second
  list.delete_all_items();
  fill(25);
  list.scroll_to(5, false);
  list.wheel(-60, 120, false);
  EXPECT_EQ(list.first_visible(), 5);
  list.wheel(-60, 120, false);
  EXPECT_EQ(list.first_visible(), 6);
  list.wheel(240, 120, false);  // away from the user: up
  EXPECT_EQ(list.first_visible(), 4);
  list.wheel(-120, 120, true);  // sideways: ignored
  list.wheel(-120, 0, false);   // no delta: ignored
  EXPECT_EQ(list.first_visible(), 4);
  list.wheel(5 * 120, 120, false);  // past the top: refused whole
  EXPECT_EQ(list.first_visible(), 4);
}

TEST_F(ListWithBar, WheelGoesThroughTheBar)
{
  columns();
  fill(25);
  list.wheel(-360, 120, false);
  EXPECT_EQ(view.bar.position(), 3);
  EXPECT_EQ(list.first_visible(), 3);
  list.wheel(-120 * 20, 120, false);  // past the end: refused whole
  EXPECT_EQ(list.first_visible(), 3);
}

TEST_F(ListFixture, ColumnsAddedAndDeletedWithRows)
{
  columns(2);
  fill(4);
  list.set_item_text(1, 1, "b1");
  list.set_sort(1, true);
  list.add_sort_column(1);
  list.select_item(list.find_item_by_data(nullptr));
  consistent();
  ASSERT_EQ(list.add_column("c2", 1), 2);  // rows get an empty cell and an order
  list.sort_items();
  consistent();
  list.set_item_text(0, 2, "x");
  // deleting the column left of the sort column keeps the same logical
  // column, its cells and the selected row
  const list_row_t* selected = list.get_row(list.get_selection(), false);
  ASSERT_TRUE(list.delete_column(0));
  EXPECT_EQ(list.header().get_sort_column(), 0);
  EXPECT_EQ(list.get_row(list.get_selection(), false), selected);
  EXPECT_EQ(list.get_item_text(list.find_item_by_data(nullptr), 0), "");
  EXPECT_NE(list.find_item_by_data(nullptr), -1);
  int b1 = 0;
  for (int i = 0; i < list.get_item_count(); ++i) b1 += list.get_item_text(i, 0) == "b1";
  EXPECT_EQ(b1, 1);
  consistent();
  ASSERT_TRUE(list.delete_column(0));  // the sort column
  EXPECT_EQ(list.header().get_sort_column(), -1);
  EXPECT_EQ(list.get_row(list.get_selection(), false), selected);
  consistent();
  EXPECT_FALSE(list.delete_column(0));  // the last column while rows remain
  list.delete_all_items();
  EXPECT_TRUE(list.delete_column(0));
}

// A row keeps the mark-up and text of all its cells in one block: cells
// written again and again (longer, shorter, empty, with tags whose text
// is apart from the mark-up, with picture tags whose text is the mark-up's
// end) and columns added and deleted leave every cell as it was last set.
TEST(ListRowTexts, CellsWrittenAgainKeepTheirTextsAndMarkup)
{
  ListModel list;  // no measurer: nothing is cut
  list.set_client_size(400, 150);
  for (int c = 0; c < 4; ++c) list.add_column(numbered("c", c), 1);
  struct cell_t {
    wxString markup, text;
  };
  const cell_t kinds[] = {
      {"", ""},
      {"plain", "plain"},
      {"[i0301]Oak", "Oak"},
      {"[i0300][i0301]12/20", "12/20"},
      {"[bBold] tail", "Bold tail"},
      {"[c#A00000red]", "red"},
      {"a\tb", "ab"},
      {"[s02Spans two]", "Spans two"},
      {wxString('x', 300), wxString('x', 300)},
      {"[b" + wxString('y', 200) + "]z", wxString('y', 200) + "z"},
      // a byte a character for Latin-1, the euro sign and the marks of code
      // page 1252; other characters make the row wide
      {u8("Caf\xC3\xA9 \xC3\x81rp\xC3\xA1" "d"), u8("Caf\xC3\xA9 \xC3\x81rp\xC3\xA1" "d")},
      {u8("\xC8\x9A" "ar\xC4\x83"), u8("\xC8\x9A" "ar\xC4\x83")},
      {u8("\xE2\x80\x9EQuoted\xE2\x80\x9D \xE2\x82\xAC" "5"), u8("\xE2\x80\x9EQuoted\xE2\x80\x9D \xE2\x82\xAC" "5")},
      {u8("\xE2\x82\xAC" "100"), u8("\xE2\x82\xAC" "100")},
      {u8("[b\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB] 7"), u8("\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB 7")},
  };
  std::vector<cell_t> expected(4);
  const wxString first[] = {kinds[2].markup, kinds[4].markup, kinds[1].markup, kinds[0].markup};
  ASSERT_EQ(list.append_item(first, 4, false), 0);
  expected = {kinds[2], kinds[4], kinds[1], kinds[0]};
  list.append_item("other", false);  // a neighbour that must not change
  auto check = [&](int step) {
    const list_row_t* r = list.get_row(list.find_item_by_data(nullptr), false);
    for (int c = 0; c < list.get_column_count(); ++c) {
      EXPECT_EQ(r->markup(c), expected[size_t(c)].markup) << "step " << step << " column " << c;
      EXPECT_EQ(list.get_item_text(0, c), expected[size_t(c)].text) << "step " << step << " column " << c;
      std::wstring buffer;
      EXPECT_EQ(wxString(r->text_wide(c, buffer)), expected[size_t(c)].text) << "step " << step << " column " << c;
    }
    EXPECT_EQ(list.get_item_text(1, 0), "other");
    std::string why;
    EXPECT_TRUE(list.check_consistency(&why)) << why;
  };
  list.set_auto_update(false, false);
  list.set_item_data(1, &list);  // row 0 is the one with no data
  check(0);
  std::mt19937 rng(7);
  for (int step = 1; step <= 600; ++step) {
    const int c = int(rng() % 4);
    const cell_t& k = kinds[rng() % std::size(kinds)];
    ASSERT_TRUE(list.set_item_text(0, c, k.markup));
    expected[size_t(c)] = k;
    check(step);
    if (HasFailure()) return;
  }
  ASSERT_TRUE(list.delete_column(1));
  expected.erase(expected.begin() + 1);
  check(601);
  ASSERT_EQ(list.add_column("c4", 1), 3);
  expected.push_back({"", ""});
  check(602);
  ASSERT_TRUE(list.set_item_text(0, 3, kinds[8].markup));
  expected[3] = kinds[8];
  check(603);
}

// Random inserts, deletes, cell texts, sort values, groups, sorts, selections
// and auto-update switches: after every step each order holds every row once
// with matching positions, the groups add up and the selection rules hold.
TEST_F(ListFixture, RandomOperationsKeepEveryInvariant)
{
  columns(4);
  list.add_sort_column(2);
  list.add_sort_column(0);
  std::mt19937 rng(12345);
  std::mt19937 id_rng(777);
  auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
  const char* texts[] = {"", "1/2", "5/10", "abc", "12abc", "-9999999999", "\xE2\x82\xAC" "7", "Z", "07"};
  for (int step = 0; step < 3000; ++step) {
    const int n = list.get_item_count();
    const int op = pick(12);
    view.events.clear();
    const int before = list.get_selection();
    const list_row_t* selected = before >= 0 ? list.get_row(before, false) : nullptr;
    switch (op) {
    case 0:
    case 1:
      list.insert_item(pick(n + 2) - 1, u8(texts[pick(9)]), pick(2) == 0);
      break;
    case 2: {
      if (n == 0) break;
      const int at = pick(n);
      const bool was_selected = at == before;
      ASSERT_TRUE(list.delete_item(at));
      if (was_selected) {
        EXPECT_EQ(list.get_selection(), -1);
      } else if (before >= 0) {
        EXPECT_EQ(list.get_row(list.get_selection(), false), selected);
        if (at < before && list.auto_update()) { EXPECT_EQ(list.get_selection(), before - 1); }
      }
      EXPECT_TRUE(view.events.empty());
      break;
    }
    case 3:
    case 4:
      list.set_item_text(pick(n), pick(4), u8(texts[pick(9)]));
      break;
    case 5:
      list.set_item_sort(pick(n), pick(4), pick(3) - 1);
      break;
    case 6: {
      const wxColour red(200, 0, 0);
      list.set_item_group(pick(n), pick(4) - 1, pick(2) ? &red : nullptr);
      break;
    }
    case 7:
      list.set_sort(pick(4), pick(2) == 0);
      break;
    case 8:
      list.select_item(pick(n + 1) - 1);
      break;
    case 9:
      list.set_auto_update(pick(3) != 0, true);
      break;
    case 10:
      list.sort_items();
      break;
    default:
      if (pick(50) == 0) list.delete_all_items(pick(2) == 0);
      list.key(WXK_DOWN, false);
      break;
    }
    // Ids shared by several rows, 0 among them, from a generator of their
    // own (the operations above stay the same sequence).
    if (const int m = list.get_item_count(); m > 0)
      list.set_item_id(int(id_rng() % unsigned(m)), std::uint64_t(id_rng() % 4));
    std::string why;
    ASSERT_TRUE(list.check_consistency(&why)) << "step " << step << " op " << op << ": " << why;
    // found by id as a walk over the shown order finds them, first and last
    for (std::uint64_t id = 0; id < 4; ++id) {
      int first = -1, last = -1;
      for (int i = 0; i < list.get_item_count(); ++i)
        if (list.get_item_id(i) == id) {
          if (first < 0) first = i;
          last = i;
        }
      ASSERT_EQ(list.find_item_by_id(id), first) << "step " << step << " id " << id;
      ASSERT_EQ(list.find_item_by_id(id, true), last) << "step " << step << " id " << id;
    }
    // a sorted list (auto update on, every column clean) shows each order sorted
    if (list.auto_update()) {
      list.sort_items();
      const int c = list.current_column();
      for (int i = 1; i < list.get_item_count(); ++i) {
        const list_row_t* p = list.get_row(i - 1, false);
        const list_row_t* q = list.get_row(i, false);
        ASSERT_LE(p->group, q->group);
        if (p->group == q->group && (p->cells[size_t(c)].sort == 0 || q->cells[size_t(c)].sort == 0)) {
          ASSERT_LE(compare_cell_text(p->text(c), q->text(c)), 0)
              << "step " << step << " row " << i;
        }
      }
    }
  }
}

// The order of every column, read by showing each in turn (which sorts
// nothing while auto update is off; else an order shown takes in the
// changes made while it was not, as it would for the player).
std::vector<std::vector<const list_row_t*>> all_orders(ListModel& list)
{
  std::vector<std::vector<const list_row_t*>> out;
  for (int c = 0; c < list.get_column_count(); ++c) {
    list.set_sort(c, true);
    std::vector<const list_row_t*> order;
    for (int i = 0; i < list.get_item_count(); ++i) order.push_back(list.get_row(i, false));
    out.push_back(std::move(order));
  }
  return out;
}

// A large list kept up to date re-sorts only the rows that changed. After
// random batches of changes (texts with many ties, groups, new rows in the
// middle, rows deleted one by one and in batches, sort values on a column
// that always has them) every column's order is exactly what a stable sort
// of the order before gives, ties included, whether few or many rows
// changed.
TEST_F(ListFixture, IncrementalSortsGiveWhatAFullStableSortGives)
{
  columns(5);
  const std::vector<int> secondary = {3, 1};
  for (int c : secondary) list.add_sort_column(c);
  std::mt19937 rng(20261215);
  auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
  const char* texts[] = {"", "1/2", "5/10", "abc", "12abc", "7", "\xE2\x82\xAC" "7", "Z", "07", "b", "b", "3"};
  // Column 4 sorts by sort values, which every row has.
  auto add_row = [&](int at) {
    const int row = list.insert_item(at, u8(texts[pick(12)]), false);
    for (int c = 1; c < 4; ++c) list.set_item_text(row, c, u8(texts[pick(12)]));
    list.set_item_sort(row, 4, 1 + pick(20));
  };
  list.set_auto_update(false, false);
  for (int i = 0; i < 300; ++i) add_row(list.get_item_count());
  list.set_auto_update(true, true);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    list.set_sort(pick(5), pick(2) == 0);
    list.set_auto_update(false, false);
    // Few changes in most rounds, many in some (a sort of the whole order).
    const int changes = round % 10 == 9 ? 150 : 1 + pick(12);
    for (int k = 0; k < changes; ++k) {
      const int n = list.get_item_count();
      switch (pick(7)) {
      case 0:
        add_row(pick(n + 1));
        break;
      case 1:
        if (n > 50) list.delete_item(pick(n), false);
        break;
      case 2:
        if (n > 50) list.delete_items({pick(n), pick(n), pick(n), n + 3}, false);
        break;
      case 3:
        list.set_item_group(pick(n), pick(3));
        break;
      case 4:
        list.set_item_sort(pick(n), 4, 1 + pick(20));
        break;
      default:
        list.set_item_text(pick(n), pick(4), u8(texts[pick(12)]));
        break;
      }
    }
    // Every column due for a sort: a group written again marks them all.
    list.set_item_group(0, list.get_item_group(0));
    const int shown = list.current_column();
    const bool up = list.ascending();
    auto expected = all_orders(list);
    for (size_t c = 0; c < expected.size(); ++c)
      std::stable_sort(expected[c].begin(), expected[c].end(), [&](const list_row_t* p, const list_row_t* q) {
        return reference_compare(*p, *q, int(c), secondary) < 0;
      });
    list.set_sort(shown, up);
    list.set_auto_update(true, true);
    std::string why;
    ASSERT_TRUE(list.check_consistency(&why)) << why;
    const auto sorted = all_orders(list);
    for (size_t c = 0; c < expected.size(); ++c) ASSERT_TRUE(sorted[c] == expected[c]) << "column " << c;
  }
}

// Where some rows of a group have sort values and others not, the rows do
// not always compare as a consistent order. Rows put in place are then kept
// only where the whole order is in order; else the whole order is sorted.
// After every round each order is either in order, neighbour by neighbour,
// or exactly what a stable sort of the order before gives.
TEST_F(ListFixture, MixedSortValuesLeaveEachOrderInOrderOrSortedWhole)
{
  columns(3);
  const std::vector<int> secondary = {1};
  list.add_sort_column(1);
  std::mt19937 rng(37);
  auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
  const char* texts[] = {"a", "b", "c", "Z", "7", "", "3", "b", "12abc"};
  auto write_row = [&](int row) {
    for (int c = 0; c < 3; ++c) list.set_item_text(row, c, texts[pick(9)]);
    // Column 1 has a sort value in most rows, none in some.
    list.set_item_sort(row, 1, pick(4) == 0 ? 0 : 1 + pick(5));
  };
  list.set_auto_update(false, false);
  for (int i = 0; i < 400; ++i) write_row(list.append_item("", false));
  list.set_auto_update(true, true);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    list.set_auto_update(false, false);
    for (int k = 1 + pick(6); k > 0; --k) {
      const int n = list.get_item_count();
      switch (pick(6)) {
      case 0:
        write_row(list.insert_item(pick(n + 1), "", false));
        break;
      case 1:
        if (n > 100) list.delete_item(pick(n), false);
        break;
      case 2:
        if (n > 100) list.delete_items({pick(n), pick(n)}, false);
        break;
      case 3:
        list.set_item_sort(pick(n), 1, pick(3) == 0 ? 0 : 1 + pick(5));
        break;
      default:
        list.set_item_text(pick(n), pick(3), texts[pick(9)]);
        break;
      }
    }
    // A row of every order to put in place (column 1 is compared in each),
    // and every column due for a sort.
    const int moved = pick(list.get_item_count());
    list.set_item_sort(moved, 1, list.get_item_sort(moved, 1) % 5 + 1);
    list.set_item_group(0, list.get_item_group(0));
    const auto before = all_orders(list);
    list.set_sort(0, true);
    list.set_auto_update(true, true);
    std::string why;
    ASSERT_TRUE(list.check_consistency(&why)) << why;
    const auto after = all_orders(list);
    for (size_t c = 0; c < after.size(); ++c) {
      auto less = [&](const list_row_t* p, const list_row_t* q) {
        return reference_compare(*p, *q, int(c), secondary) < 0;
      };
      if (std::is_sorted(after[c].begin(), after[c].end(), less)) continue;
      auto expected = before[c];
      std::stable_sort(expected.begin(), expected.end(), less);
      ASSERT_TRUE(after[c] == expected) << "column " << c;
    }
  }
}

// A cell written again with the mark-up it holds stays as it is; at
// another column width or with other fonts it is fitted again; other
// mark-up with the same plain text is new mark-up.
TEST_F(ListFixture, CellWrittenAgainIsFittedAgainOnlyWhenTheFitWouldDiffer)
{
  columns(2);
  const wxString text = "a text longer than its column is wide";  // 37 characters, 222 px
  const int row = list.append_item(text);
  const wxString cut = list.get_item_text(row, 0);
  ASSERT_LT(cut.length(), text.length());
  list.set_item_text(row, 0, text);
  EXPECT_EQ(list.get_item_text(row, 0), cut);
  list.set_client_size(600, 150);  // 300 px a column: it fits
  list.set_item_text(row, 0, text);
  EXPECT_EQ(list.get_item_text(row, 0), text);
  class wide_measurer : public text_measurer {
  public:
    wxSize text_extent(const wxString& t, bool) override { return t.empty() ? wxSize(0, 0) : wxSize(int(t.length()) * 12, 13); }
  } wide;
  list.set_measurer(&wide);
  list.set_item_text(row, 0, text);
  EXPECT_LT(list.get_item_text(row, 0).length(), text.length());
  list.set_measurer(&measurer);
  list.set_item_text(row, 1, "[bbold]");
  list.set_item_text(row, 1, "[bbold]");
  EXPECT_EQ(list.get_item_markup(row, 1), "[bbold]");
  list.set_item_text(row, 1, "bold");
  EXPECT_EQ(list.get_item_markup(row, 1), "bold");
  list.set_item_text(row, 1, "[bbold]");
  EXPECT_EQ(list.get_item_markup(row, 1), "[bbold]");
}

// Rows taken out in one batch leave the list as deleting them one by one
// from the bottom up does: orders, indexes, groups with their sort values,
// the index by id and the selection. A few rows, or most of them (the
// groups and ids are then counted again from the rows that stay).
TEST_F(ListFixture, BatchDeletionIsDeletionOneByOne)
{
  std::vector<int> most;
  for (int i = 0; i < 60; ++i)
    if (i % 4 != 1) most.push_back((i * 23) % 60);
  most.insert(most.end(), {-1, 60, 3, 3});
  const std::vector<int> cases[] = {{0, 59, 12, 13, 14, 40, 12, -1, 60, 7}, most};
  for (const std::vector<int>& batch : cases) {
    SCOPED_TRACE(testing::Message() << batch.size() << " indexes");
    ListModel one, other;
    for (ListModel* l : {&one, &other}) {
      l->set_measurer(&measurer);
      for (int c = 0; c < 3; ++c) l->add_column("c", 1);
      l->set_client_size(300, 150);
      l->set_auto_update(false, false);
      for (int i = 0; i < 60; ++i) {
        const int row = l->append_item(wxString::Format("r%02d", (i * 37) % 60), false);
        l->set_item_text(row, 1, wxString::Format("%d", i % 7));
        l->set_item_text(row, 2, wxString::Format("%d", i % 5));
        if (i % 3) l->set_item_sort(row, 2, 1 + i % 4);
        l->set_item_id(row, std::uint64_t(i % 50 + 1));  // ten ids twice
        l->set_item_group(row, i % 3);
      }
      l->set_auto_update(true, true);
      l->set_sort(1, false);
      l->select_item(30);
    }
    const std::uint64_t selected = one.get_item_id(30);
    std::vector<int> doomed = batch;
    std::sort(doomed.begin(), doomed.end(), std::greater<int>());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    doomed.erase(std::remove_if(doomed.begin(), doomed.end(), [](int i) { return i < 0 || i >= 60; }), doomed.end());
    one.set_auto_update(false, false);
    other.set_auto_update(false, false);
    EXPECT_EQ(one.delete_items(batch, false), int(doomed.size()));
    for (int row : doomed) other.delete_item(row, false);
    std::string why;
    ASSERT_TRUE(one.check_consistency(&why)) << why;
    EXPECT_EQ(one.get_item_count(), 60 - int(doomed.size()));
    EXPECT_EQ(one.get_selection(), other.get_selection());
    if (one.get_selection() >= 0) {
      EXPECT_EQ(one.get_item_id(one.get_selection()), selected);
    }
    for (int c = 0; c < 3; ++c) {
      one.set_sort(c, true);
      other.set_sort(c, true);
      for (int i = 0; i < one.get_item_count(); ++i) ASSERT_EQ(one.get_item_id(i), other.get_item_id(i)) << c;
    }
    for (std::uint64_t id = 0; id <= 51; ++id)
      for (bool last : {false, true}) EXPECT_EQ(one.find_item_by_id(id, last), other.find_item_by_id(id, last)) << id;
    ASSERT_EQ(one.groups().size(), other.groups().size());
    for (size_t g = 0; g < one.groups().size(); ++g) {
      EXPECT_EQ(one.groups()[g].count, other.groups()[g].count);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(one.groups()[g].sort_values[c], other.groups()[g].sort_values[c]);
    }
  }
  // The selected row itself in the batch: no selection, no event.
  columns(3);
  for (int i = 0; i < 10; ++i) list.append_item(wxString::Format("r%d", i));
  list.select_item(5);
  view.events.clear();
  EXPECT_EQ(list.delete_items({5}, false), 1);
  EXPECT_EQ(list.get_selection(), -1);
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(list.delete_items({}, false), 0);
  std::string why;
  ASSERT_TRUE(list.check_consistency(&why)) << why;
}

// --- the default skin ------------------------------------------------------------------

// Relative luminance contrast of two colours (1 to 21).
double contrast(const wxColour& a, const wxColour& b)
{
  auto lum = [](const wxColour& c) {
    auto ch = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(c.Red()) + 0.7152 * ch(c.Green()) + 0.0722 * ch(c.Blue());
  };
  const double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(ListSkin, RowColoursAndHeaderPictures)
{
  ini_cache_clear();
  skin_set_dir(MORVASK_SKIN_DIR);
  const wxColour none(1, 2, 3);
  wxColour c[4];
  const char* keys[4] = {"col_odd", "col_even", "col_highlight", "col_oddpen"};
  for (int i = 0; i < 4; ++i) {
    c[i] = ini_get_colour("listcontrol", keys[i], "skin.ini", none);
    EXPECT_NE(c[i], none) << keys[i];
  }
  // black row text reads on every fill; the stripes and the highlight show
  for (int i = 0; i < 3; ++i) EXPECT_GE(contrast(c[i], *wxBLACK), 7.0) << keys[i];
  EXPECT_NE(c[0], c[1]);
  EXPECT_GE(contrast(c[2], c[1]), 1.2);
  // the header picture sits at each column's right end unstretched: wider
  // than any list column, as high as the header
  wxImage back(skin_get_path("hdrctrl.png"));
  ASSERT_TRUE(back.IsOk());
  EXPECT_GE(back.GetWidth(), 1024);
  EXPECT_EQ(back.GetHeight(), header_height());
  // the header's title colour reads on it
  const wxColour title = ini_get_colour("banners", "headerctrl_col", "skin.ini");
  const wxColour mid(back.GetRed(100, header_height() / 2), back.GetGreen(100, header_height() / 2),
                     back.GetBlue(100, header_height() / 2));
  EXPECT_GE(contrast(title, mid), 4.5);
  // two arrow halves with their own transparency
  wxImage sort(skin_get_path("sort.png"));
  ASSERT_TRUE(sort.IsOk());
  EXPECT_EQ(sort.GetWidth() % 2, 0);
  EXPECT_TRUE(sort.HasAlpha());
  EXPECT_LE(sort.GetHeight(), header_height());
  ini_cache_clear();
}

// The key of what the window shows changes with a cell, colour, selection
// or scroll position in view and with the row count; rows out of view and
// a cell written again as it was leave it as it was.
TEST_F(ListFixture, ShownKeyFollowsOnlyWhatIsInView)
{
  columns(2);
  fill(30);  // rows 0-9 in view, the 11th half
  const wxString key = list_shown_key(list);
  EXPECT_EQ(list_shown_key(list), key);
  ASSERT_TRUE(list.set_item_text(25, 1, "off screen"));
  EXPECT_EQ(list_shown_key(list), key);
  ASSERT_TRUE(list.set_item_text(3, 0, "r03"));
  EXPECT_EQ(list_shown_key(list), key);
  ASSERT_TRUE(list.set_item_text(3, 1, "[bbold]"));
  const wxString changed = list_shown_key(list);
  EXPECT_NE(changed, key);
  const wxColour red(200, 0, 0);
  ASSERT_TRUE(list.set_item_group(4, 0, &red));
  EXPECT_NE(list_shown_key(list), changed);
  const wxString coloured = list_shown_key(list);
  ASSERT_TRUE(list.select_item(2));
  EXPECT_NE(list_shown_key(list), coloured);
  const wxString selected = list_shown_key(list);
  ASSERT_TRUE(list.scroll_to(5, false));
  EXPECT_NE(list_shown_key(list), selected);
  ASSERT_TRUE(list.scroll_to(0, false));
  EXPECT_EQ(list_shown_key(list), selected);
  ASSERT_GE(list.append_item("r30", false), 0);
  EXPECT_NE(list_shown_key(list), selected);
}

}  // namespace
