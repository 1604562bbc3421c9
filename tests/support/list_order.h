#pragma once
// How the list orders two rows for a column, written out again for tests to
// check the list's own orders against: groups ascending, then the column's
// cells (sort values where both rows have one, else the texts), then the
// secondary columns, the sort column skipped once among them.

#include "controls/list_compare.h"
#include "controls/list_model.h"

#include <vector>

inline int reference_compare(const list_row_t& p, const list_row_t& q, int column, const std::vector<int>& secondary)
{
  if (p.group != q.group) return p.group < q.group ? -1 : 1;
  auto at = [&](int c) {
    const list_cell_t& a = p.cells[size_t(c)];
    const list_cell_t& b = q.cells[size_t(c)];
    if (a.sort != 0 && b.sort != 0) return (a.sort > b.sort) - (a.sort < b.sort);
    return compare_cell_text(p.text(c), q.text(c));
  };
  int result = at(column);
  bool skipped = false;
  for (size_t i = 0; result == 0 && i < secondary.size(); ++i) {
    if (secondary[i] == column && !skipped) {
      skipped = true;
      continue;
    }
    result = at(secondary[i]);
  }
  return result;
}
