#include "lobby/list_fill.h"

#include "controls/list_model.h"

#include <algorithm>

namespace {

// Where each of a set of ids stands in it: an open-addressed table, so that
// a walk over every row of a long list looks each one up at constant cost.
class id_places_t {
public:
  explicit id_places_t(const std::vector<uint64_t>& ids) : m_ids(ids)
  {
    size_t size = 16;
    while (size < 2 * ids.size()) size *= 2;
    m_slots.assign(size, kEmpty);
    m_mask = size - 1;
    for (size_t k = 0; k < ids.size(); ++k) {
      size_t s = slot(ids[k]);
      while (m_slots[s] != kEmpty && m_ids[m_slots[s]] != ids[k]) s = (s + 1) & m_mask;
      if (m_slots[s] == kEmpty) m_slots[s] = uint32_t(k);  // an id twice keeps its first place
    }
  }
  // The id's first place in the set, or -1.
  long find(uint64_t id) const
  {
    for (size_t s = slot(id);; s = (s + 1) & m_mask) {
      const uint32_t k = m_slots[s];
      if (k == kEmpty) return -1;
      if (m_ids[k] == id) return long(k);
    }
  }

private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  size_t slot(uint64_t id) const { return size_t((id * 0x9E3779B97F4A7C15ull) >> 32) & m_mask; }
  const std::vector<uint64_t>& m_ids;
  std::vector<uint32_t> m_slots;
  size_t m_mask = 0;
};

// The rows of the list with these ids: -1 where none. An id that is there
// twice has its row at its first place.
// A delta names a few rows: each is looked up by its id. A rebuild names
// every row: one walk over the list.
std::vector<int> rows_of(const ListModel& l, const std::vector<uint64_t>& ids, const id_places_t& places)
{
  std::vector<int> rows(ids.size(), -1);
  if (ids.empty()) return rows;
  const int n = l.get_item_count();
  if (ids.size() < size_t(n) / 16 && std::find(ids.begin(), ids.end(), 0) == ids.end()) {
    for (size_t k = 0; k < ids.size(); ++k) rows[k] = l.find_item_by_id(ids[k], true);  // the last such row
    return rows;
  }
  const std::vector<uint64_t> in_list = l.get_item_ids();
  for (int i = 0; i < n; ++i)
    if (const long k = places.find(in_list[size_t(i)]); k >= 0) rows[size_t(k)] = i;  // the last such row
  return rows;
}

}  // namespace

bool fill_table_list(ListModel& l, table_map_t& map, int list, std::vector<uint64_t> touched,
                     const filter_sel_t& sel, int32_t server_time, const wxColour& real, const wxColour& play,
                     list_cents_t* cents)
{
  l.set_auto_update(false, false);
  const bool whole = touched.empty();
  fill_plan_t plan = plan_fill_tables(map, list, std::move(touched), sel, server_time);
  // The money columns' tally: what each row written or taken out brings or
  // takes away, before any row is written with the columns' decimals.
  uint8_t decimals = 0;
  if (cents) {
    auto tally = [cents](lobby_table_t& r, uint8_t now) {
      for (int c = 0; c < 3; ++c) cents->rows[c] += ((now >> c) & 1) - ((r.cents >> c) & 1);
      r.cents = now;
    };
    for (lobby_table_t* r : plan.write) tally(*r, r->deleted ? uint8_t(0) : row_cents(*r));
    for (lobby_table_t* r : plan.remove) tally(*r, 0);
    decimals = cents->columns();
  }
  const bool ring = is_ring_list(list);
  // Each table is read once more here, while it is at hand: its id, and
  // a table that leaves is marked out of the list. Rows are then found by
  // the place of their id: the writes first, then the removals, then the
  // headings. The tables come from the map or the delta once each, so no id
  // is there twice, but for a table that shares a heading's id.
  std::vector<uint64_t> ids;
  ids.reserve(plan.write.size() + plan.remove.size() + 3);
  for (const lobby_table_t* r : plan.write) ids.push_back(r->id);
  for (lobby_table_t* r : plan.remove) {
    ids.push_back(r->id);
    r->row = kRowNone;
  }
  const size_t tables = ids.size();
  if (ring)
    for (int group : {kGroupPlayHeading, kGroupBlank, kGroupRealHeading}) ids.push_back(heading_row_id(group));
  const id_places_t places(ids);
  const std::vector<int> rows = rows_of(l, ids, places);

  // The rows to make, at most: room for them at once.
  l.reserve(l.get_item_count() + int(std::count(rows.begin(), rows.begin() + long(tables), -1)) + 3);
  std::vector<int> doomed;
  for (size_t k = plan.write.size(); k < tables; ++k)
    if (rows[k] >= 0) doomed.push_back(rows[k]);
  for (size_t k = 0; k < plan.write.size(); ++k) {
    // Across a long list the rows written and their tables are far apart:
    // the next ones are asked for while this one is made.
    if (k + 2 < plan.write.size()) {
      const lobby_table_t* ahead = plan.write[k + 2];
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
      if (rows[k + 2] >= 0) l.prefetch_item(rows[k + 2]);
    }
    if (k + 1 < plan.write.size()) __builtin_prefetch(plan.write[k + 1]->name.wx_str());
    lobby_table_t* r = plan.write[k];
    int row = rows[k];
    // A table the server deleted leaves the list in a full rebuild too.
    if (r->deleted) {
      if (row >= 0) doomed.push_back(row);
      r->in_list = false;
      r->row = kRowNone;
      continue;
    }
    row_cells_t cells = row_cells(*r, decimals);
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
      if (const int row = rows[size_t(places.find(heading_row_id(group)))]; row >= 0) {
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
  if (cents && decimals != cents->shown) {
    cents->shown = decimals;
    // A column's need for decimals changed: its other rows follow.
    if (!whole) return fill_table_list(l, map, list, {}, sel, server_time, real, play, cents) || removed;
  }
  return removed;
}
