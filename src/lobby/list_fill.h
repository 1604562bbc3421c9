// A rebuild of one table list written into its list control: the plan's
// rows written (made when new), the rows that left taken out, the heading
// rows of the ring lists kept, and the list sorted again. The lobby window
// runs it on every list record and filter change; the benchmarks run the
// same code.
#pragma once

#include "lobby/table_rows.h"

#include <wx/colour.h>

#include <cstdint>
#include <vector>

class ListModel;

// Ids of the heading rows of lists 1-5 (no table id comes near them).
inline uint64_t heading_row_id(int group) { return ~uint64_t(0) - uint64_t(group); }

// Rebuilds `list` (1-7) in `rows` from the map: every record of the list
// when `touched` is empty, else only those. Real-money rows get the colour
// `real`, play-money rows `play`. Each record's in_list and row follow the
// list. True when rows left the list. `cents`, the list's tally of rows
// with cents in its money columns: such a column shows two decimals on
// every row or on none (when the need changes, every row is written
// again); without it each row decides for itself.
bool fill_table_list(ListModel& rows, table_map_t& map, int list, std::vector<uint64_t> touched,
                     const filter_sel_t& sel, int32_t server_time, const wxColour& real, const wxColour& play,
                     list_cents_t* cents = nullptr);
