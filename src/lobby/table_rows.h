// The rows of the seven table lists: the filter test, the cell texts and
// sort values of one row, the filter combos' items and settings keys, and
// the plan of a list rebuild (which rows to write and which to remove).
// The lobby window applies them to its list controls.
#pragma once

#include "lobby/lobby_table.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

// The selected item of each filter slot of one list (0 = "All").
using filter_sel_t = std::array<int, 4>;

// Whether a record passes the filters of its own list. `server_time` is
// the running server clock (the start-time filters of list 7).
bool filter_table(const lobby_table_t& r, const filter_sel_t& sel, int32_t server_time);

// Filter slots: how many a list uses, each slot's label and items.
int filter_slot_count(int list);
wxString filter_label(int list, int slot);
wxArrayString filter_items(int list, int slot);
// The settings key of a slot ("filter_<list-1>_<slot>", section "registry").
wxString filter_key(int list, int slot);
// A stored value: a missing, empty or unknown value is 0.
int filter_value(const wxString& stored, int item_count);

// "NL", "PL", "FL" for limits 1-3, else empty.
wxString bet_type_text(int limit);

// Row groups.
inline constexpr int kGroupRealHeading = 5;
inline constexpr int kGroupReal = 10;
inline constexpr int kGroupBlank = 14;
inline constexpr int kGroupPlayHeading = 15;
inline constexpr int kGroupPlay = 20;
// Whether a row of that group is a heading (no table behind it).
inline bool is_heading_group(int g) { return g == kGroupRealHeading || g == kGroupBlank || g == kGroupPlayHeading; }
// Column 0 of the heading rows of lists 1-5.
wxString heading_text(int group);

struct row_cell_t {
  wxString text;  // mark-up
  int sort = 0;   // 0: the column sorts by text
  bool operator==(const row_cell_t&) const = default;
};
struct row_cells_t {
  std::array<row_cell_t, 8> cells;
  int group = kGroupReal;
  bool real_colour = true;  // col_realtable, else col_playtable
};
// The money columns of a list: each shows two decimals on every row when
// some row of the list has cents in it, else on none.
enum : uint8_t { kCentsStakes = 1, kCentsAvgPot = 2, kCentsBuyIn = 4 };
// The columns of a record's row that have cents.
uint8_t row_cents(const lobby_table_t& r);
// The rows of one list with cents in each money column, kept by the fills,
// and the columns its rows were last written with decimals.
struct list_cents_t {
  int rows[3] = {};
  uint8_t shown = 0;
  uint8_t columns() const;
};

// The cells of a record's row; column 0 is written only when the row is
// created. Room-authored names stay mark-up. `decimals`: the money columns
// (kCents*) written with two decimals whatever the row's own amounts.
row_cells_t row_cells(const lobby_table_t& r, uint8_t decimals = 0);

// A rebuild of list L (`touched` empty: every record of the list).
struct fill_plan_t {
  std::vector<lobby_table_t*> write;   // rows to write (row -1: create)
  std::vector<lobby_table_t*> remove;  // rows to remove (row set to -2, in_list false)
};
// A full rebuild walks the map once; a delta looks up only its tables. Either
// way the rows come in ascending id order.
fill_plan_t plan_fill_tables(table_map_t& map, int list, std::vector<uint64_t> touched, const filter_sel_t& sel,
                             int32_t server_time);
