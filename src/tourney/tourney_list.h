// The three lists of the tournament window as the window sees them: rows
// with texts per column (mark-up), sort values, a sort group, a data word
// and a 64-bit id, one selected row, and callbacks for a selection and a
// double click. The window hands every list its whole set of rows at once
// (the records change many rows together); the list keeps its selection on
// the row id. A factory makes the lists: the skinned list control unless
// another factory is installed. GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMyBase;

enum { TLIST_ALIGN_LEFT = 1, TLIST_ALIGN_RIGHT = 2, TLIST_ALIGN_CENTRE = 3 };

struct tlist_column_t {
  wxString title;
  int weight = 1;  // share of the list's width
  int align = TLIST_ALIGN_LEFT;
};

struct tlist_row_t {
  uint64_t id = 0;
  std::vector<wxString> cells;  // mark-up, one per column (missing: empty)
  std::vector<int> sort;        // sort value per column (missing: 0)
  int group = 0;                // rows sort by group first
  int data = 0;
  bool operator==(const tlist_row_t&) const = default;
};

class CTourneyList {
public:
  virtual ~CTourneyList() = default;

  virtual void set_column_titles(const std::vector<wxString>& titles) = 0;
  // Replaces every row. The rows are shown by group, then by the sort
  // column's sort values. The selection stays on its row id when that row
  // is still there (without a selection callback), else none is selected.
  virtual void set_rows(std::vector<tlist_row_t> rows) = 0;
  virtual const std::vector<tlist_row_t>& rows() const = 0;  // in shown order
  // Sort column (-1 none) and direction.
  virtual void set_sort(int column, bool ascending) = 0;
  virtual int sort_column() const = 0;
  // The selected row's id, if any.
  virtual std::optional<uint64_t> selected_id() const = 0;
  virtual std::optional<int> selected_data() const = 0;
  // Selects the shown row (-1: none). When the selection changes, the
  // selection callback runs before this returns.
  virtual void select_row(int row) = 0;
  // The shown row of that id, or -1.
  virtual int find_row(uint64_t id) const = 0;
  // Lays the list's scroll bar out again (after a language change).
  virtual void init_scroll_bar() {}

  // Set by the window.
  std::function<void()> on_selected;   // a selection by the player or select_row
  std::function<void()> on_activated;  // a double click on a row

  bool select_id(uint64_t id)
  {
    const int row = find_row(id);
    if (row < 0) return false;
    select_row(row);
    return true;
  }
};

struct tlist_layout_t {
  int id = 0;
  wxRect rect;
  bool scroll_bar = false;
  std::vector<tlist_column_t> columns;
};

using tourney_list_factory_t = std::function<std::unique_ptr<CTourneyList>(CMyBase& owner, const tlist_layout_t& layout)>;
// The factory the tournament window uses (the skinned list control until
// another one is installed).
void set_tourney_list_factory(tourney_list_factory_t factory);
std::unique_ptr<CTourneyList> make_tourney_list(CMyBase& owner, const tlist_layout_t& layout);
