#include "lobby/list_fill.h"

#include "controls/list_model.h"

#include <unordered_map>

bool fill_table_list(ListModel& l, table_map_t& map, int list, std::vector<uint64_t> touched,
                     const filter_sel_t& sel, int32_t server_time, const wxColour& real, const wxColour& play)
{
  l.set_auto_update(false, false);
  std::unordered_map<uint64_t, int> index_of;
  index_of.reserve(size_t(l.get_item_count()));
  for (int i = 0; i < l.get_item_count(); ++i) index_of[l.get_item_id(i)] = i;
  fill_plan_t plan = plan_fill_tables(map, list, std::move(touched), sel, server_time);
  std::vector<int> doomed;
  for (lobby_table_t* r : plan.remove) {
    const auto it = index_of.find(r->id);
    if (it != index_of.end()) doomed.push_back(it->second);
    r->row = kRowNone;
  }
  for (lobby_table_t* r : plan.write) {
    const auto it = index_of.find(r->id);
    const bool listed = it != index_of.end();
    // A table the server deleted leaves the list in a full rebuild too.
    if (r->deleted) {
      if (listed) doomed.push_back(it->second);
      r->in_list = false;
      r->row = kRowNone;
      continue;
    }
    const row_cells_t cells = row_cells(*r);
    int row = listed ? it->second : -1;
    if (row < 0) {
      // Column 0 is written only when the row is made (a rename keeps it).
      row = l.append_item(cells.cells[0].text, false);
      l.set_item_id(row, r->id);
      l.set_item_sort(row, 0, cells.cells[0].sort);
      index_of[r->id] = row;
    }
    r->in_list = true;
    r->row = row;
    for (int c = 1; c < 8; ++c) {
      l.set_item_text(row, c, cells.cells[size_t(c)].text);
      l.set_item_sort(row, c, cells.cells[size_t(c)].sort);
    }
    l.set_item_data(row, r);
    l.set_item_group(row, cells.group, cells.real_colour ? &real : &play);
  }
  if (is_ring_list(list)) {
    for (int group : {kGroupPlayHeading, kGroupBlank, kGroupRealHeading}) {
      if (const auto it = index_of.find(heading_row_id(group)); it != index_of.end()) {
        // Written again: the language may have changed since it was made.
        l.set_item_text(it->second, 0, heading_text(group));
        continue;
      }
      const int row = l.append_item(heading_text(group), false);
      l.set_item_id(row, heading_row_id(group));
      l.set_item_group(row, group);
      index_of[heading_row_id(group)] = row;
    }
  }
  // All in one pass: one by one, each would close up every order behind it.
  const bool removed = l.delete_items(doomed, false) > 0;
  l.set_auto_update(true, true);
  return removed;
}
