/*
 * Holds a list's column titles, weights and sort state, and turns the weights into pixel columns
 * for drawing and for hit tests. Adding and deleting columns keep a running weight total, and the
 * geometry divides by it. ListModel mirrors each add and delete in its row orders, so indexes here
 * must match those there.
 */
#include "controls/list_header_model.h"

int header_height() { return 26; }

int ListHeaderModel::add_column(const wxString& title, int weight)
{
  if (m_weight_total < 0 || get_column_count() >= kMaxListColumns) return -1;
  header_column_t c;
  c.text = title;
  c.weight = weight;
  m_columns.push_back(c);
  m_weight_total += weight;
  return get_column_count() - 1;
}

bool ListHeaderModel::delete_column(int index)
{
  if (index < 0 || index >= get_column_count()) return false;
  // Must come before the erase, while the index still names this column.
  m_weight_total -= m_columns[size_t(index)].weight;
  m_columns.erase(m_columns.begin() + index);
  if (m_sort == index)
    m_sort = -1;
  else if (m_sort > index)
    --m_sort;
  return true;
}

bool ListHeaderModel::set_column_text(int index, const wxString& title)
{
  if (index < 0 || index >= get_column_count()) return false;
  m_columns[size_t(index)].text = title;
  return true;
}

bool ListHeaderModel::set_column_format(int index, int alignment)
{
  if (index < 0 || index >= get_column_count()) return false;
  m_columns[size_t(index)].alignment = alignment;
  return true;
}

int ListHeaderModel::get_column_format(int index) const
{
  if (index < 0 || index >= get_column_count()) return -1;
  return m_columns[size_t(index)].alignment;
}

const header_column_t* ListHeaderModel::column(int index) const
{
  if (index < 0 || index >= get_column_count()) return nullptr;
  // Points into the vector, so adding or deleting a column can invalidate it.
  return &m_columns[size_t(index)];
}

bool ListHeaderModel::get_column_rect(int index, int width, int height, wxRect& rect) const
{
  if (index < 0 || index >= get_column_count()) return false;
  const long long t = m_weight_total;
  if (t <= 0) {
    rect = wxRect(0, 0, 0, height);
    return true;
  }
  long long before = 0;
  for (int i = 0; i < index; ++i) before += m_columns[size_t(i)].weight;
  // Truncating signed division, as every caller expects; the products are
  // wide enough for any int weights and width.
  using wide = __int128;
  const wide w = width;
  // Weights 1, 1, 1 in width 100 give left edges 0, 34 and 67, so the widths are 34, 33 and 33.
  const wide x = (wide(before) * w + t / 2 + 1) / t;
  // The same formula as the next column's left edge, so rounding leaves no gap or overlap between
  // them.
  const wide right = index == get_column_count() - 1
                         ? w
                         : (w * wide(before + m_columns[size_t(index)].weight) + t / 2 + 1) / t;
  // Negative weights (a caller's mistake) give empty columns, never negative widths.
  rect = wxRect(int(x), 0, right > x ? int(right - x) : 0, height);
  return true;
}

int ListHeaderModel::column_at(int x, int width) const
{
  wxRect r;
  for (int i = 0; i < get_column_count(); ++i)
    if (get_column_rect(i, width, 1, r) && x >= r.x && x < r.x + r.width) return i;
  return -1;
}

bool ListHeaderModel::set_sort(int column, bool ascending)
{
  if (column < 0 || column >= get_column_count()) return false;
  m_sort = column;
  m_ascending = ascending;
  return true;
}

int ListHeaderModel::click(int column)
{
  // ListModel needs the old column to find the selected row, whose index still refers to that
  // column's order.
  const int old = m_sort;
  if (column == m_sort) {
    m_ascending = !m_ascending;
  } else {
    m_sort = column;
    m_ascending = true;
  }
  return old;
}
