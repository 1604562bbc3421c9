#include "lobby/list_fill.h"

#include "controls/list_model.h"

#include <algorithm>

namespace {

// The rows of the list with these ids (sorted, each once): -1 where none.
// A delta names a few rows: each is looked up by its id. A rebuild names
// every row: one walk over the list.
std::vector<int> rows_of(const ListModel& l, const std::vector<uint64_t>& ids)
{
  std::vector<int> rows(ids.size(), -1);
  if (ids.empty()) return rows;
  const int n = l.get_item_count();
  if (ids.front() != 0 && ids.size() < size_t(n) / 16) {
    for (size_t k = 0; k < ids.size(); ++k) rows[k] = l.find_item_by_id(ids[k], true);  // the last such row
    return rows;
  }
  for (int i = 0; i < n; ++i) {
    const uint64_t id = l.get_item_id(i);
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    if (it != ids.end() && *it == id) rows[size_t(it - ids.begin())] = i;  // the last such row
  }
  return rows;
}

}  // namespace

bool fill_table_list(ListModel& l, table_map_t& map, int list, std::vector<uint64_t> touched,
                     const filter_sel_t& sel, int32_t server_time, const wxColour& real, const wxColour& play)
{
  l.set_auto_update(false, false);
  fill_plan_t plan = plan_fill_tables(map, list, std::move(touched), sel, server_time);
  const bool ring = is_ring_list(list);
  std::vector<uint64_t> ids;
  ids.reserve(plan.write.size() + plan.remove.size() + 3);
  for (const lobby_table_t* r : plan.write) ids.push_back(r->id);
  for (const lobby_table_t* r : plan.remove) ids.push_back(r->id);
  if (ring)
    for (int group : {kGroupPlayHeading, kGroupBlank, kGroupRealHeading}) ids.push_back(heading_row_id(group));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const std::vector<int> rows = rows_of(l, ids);
  auto row_of = [&](uint64_t id) { return rows[size_t(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin())]; };

  // The rows to make, at most: room for them at once.
  l.reserve(l.get_item_count() + int(std::count(rows.begin(), rows.end(), -1)));
  std::vector<int> doomed;
  for (lobby_table_t* r : plan.remove) {
    if (const int row = row_of(r->id); row >= 0) doomed.push_back(row);
    r->row = kRowNone;
  }
  for (lobby_table_t* r : plan.write) {
    int row = row_of(r->id);
    // A table the server deleted leaves the list in a full rebuild too.
    if (r->deleted) {
      if (row >= 0) doomed.push_back(row);
      r->in_list = false;
      r->row = kRowNone;
      continue;
    }
    row_cells_t cells = row_cells(*r);
    if (row < 0) {
      // Column 0 is written only when the row is made (a rename keeps it).
      wxString texts[8];
      for (int c = 0; c < 8; ++c) texts[c] = std::move(cells.cells[size_t(c)].text);
      row = l.append_item(texts, 8, false);
      l.set_item_id(row, r->id);
      for (int c = 0; c < 8; ++c) l.set_item_sort(row, c, cells.cells[size_t(c)].sort);
    } else {
      // Cells written as they were leave the row where it is.
      for (int c = 1; c < 8; ++c) {
        l.set_item_text(row, c, cells.cells[size_t(c)].text);
        l.set_item_sort(row, c, cells.cells[size_t(c)].sort);
      }
    }
    r->in_list = true;
    r->row = row;
    l.set_item_data(row, r);
    l.set_item_group(row, cells.group, cells.real_colour ? &real : &play);
  }
  if (ring) {
    for (int group : {kGroupPlayHeading, kGroupBlank, kGroupRealHeading}) {
      if (const int row = row_of(heading_row_id(group)); row >= 0) {
        // Written again: the language may have changed since it was made.
        l.set_item_text(row, 0, heading_text(group));
        continue;
      }
      const int row = l.append_item(heading_text(group), false);
      l.set_item_id(row, heading_row_id(group));
      l.set_item_group(row, group);
    }
  }
  // All in one pass: one by one, each would close up every order behind it.
  const bool removed = l.delete_items(doomed, false) > 0;
  l.set_auto_update(true, true);
  return removed;
}
