// The columns of a list and its sort state, without a window: titles,
// weights, cell alignment, the column geometry and what a click on a title
// does to the sort. The header window (list_header.h) draws it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// Height of a list's header in pixels; the list sits this far below the
// header's top.
int header_height();

// A list has orders for this many columns; the header refuses more.
constexpr int kMaxListColumns = 10;

// Cell alignment of a column: anything but left and right centres.
enum {
  LIST_ALIGN_LEFT = 1,
  LIST_ALIGN_RIGHT = 2,
};

struct header_column_t {
  wxString text;
  int weight = 0;
  int alignment = 0;
};

class ListHeaderModel {
public:
  // The new column's index; -1 when the weight total is negative or the
  // header already has kMaxListColumns columns.
  int add_column(const wxString& title, int weight);
  // The sort column follows its column: -1 when it was the deleted one, one
  // less when the deleted one lay left of it.
  bool delete_column(int index);
  bool set_column_text(int index, const wxString& title);
  bool set_column_format(int index, int alignment);
  // -1 when out of range.
  int get_column_format(int index) const;
  const header_column_t* column(int index) const;
  int get_column_count() const { return int(m_columns.size()); }
  long long weight_total() const { return m_weight_total; }

  // Column `index` of a header `width` x `height` pixels. The columns share
  // their borders and the last one ends at the right edge. With a weight
  // total of 0 or less every column is an empty rectangle at x 0.
  bool get_column_rect(int index, int width, int height, wxRect& rect) const;
  // The column whose rectangle holds x, or -1.
  int column_at(int x, int width) const;

  // False, nothing changed, when the column is not below the column count.
  bool set_sort(int column, bool ascending);
  // A click on column `column`: the sort column reverses its direction,
  // another column becomes the sort column, ascending. Returns the old sort
  // column (-1 for none). The column must exist.
  int click(int column);
  int get_sort_column() const { return m_sort; }
  bool is_ascending() const { return m_ascending; }

private:
  std::vector<header_column_t> m_columns;
  int m_sort = -1;
  bool m_ascending = true;
  long long m_weight_total = 0;  // wide: int weights never overflow it
};
