// The tables of a tourney as the tournament window lists them, the lobby's
// cache of the players at tourney tables (shared by every tournament
// window), the rows of the selected table's players, and the throttle of
// the tables request. GUI thread only; no window code.
#pragma once

#include "common/ctree.h"
#include "net/records.h"
#include "tourney/tourney_info.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

// One seat at a table (the lobby's seat type).
struct table_player_t {
  wxString name;  // empty = free seat
  wxString city;
  int32_t amount = 0;  // chips

  bool operator==(const table_player_t&) const = default;
};

inline constexpr int kTourneySeats = 10;

// The cached players of one tourney table.
struct tourney_table_users_t {
  uint64_t table_id = 0;  // tourney id + index + 1; the cache key
  int32_t min_chips = 0;
  int32_t max_chips = 0;
  int32_t players = 0;
  int32_t observers = 0;
  std::array<table_player_t, kTourneySeats> seats;

  bool operator==(const tourney_table_users_t&) const = default;
};

// The lobby's cache, keyed by table id. Entries are added and overwritten,
// never removed. Unlocked: it belongs to the thread that created it (the
// GUI thread), which the debug build checks.
class CTableUsersCache {
public:
  CTableUsersCache();

  // A copy of the cached entry, or a default one whose table_id has all 64
  // bits set when the table is not cached.
  tourney_table_users_t get_table_users(uint64_t table_id) const;
  void put_table_users(const tourney_table_users_t& entry);
  bool cached(uint64_t table_id) const;
  int count() const { return tree_.count(); }

  // MSG_TABLE_USERS (1072): w1, w2 table id; w4 + w5 entries; w6 observers.
  // Payload (userListDelta): a first byte with bit 0x40 is skipped together
  // with the text that follows it; then each entry is u8 flags, u8 seat,
  // then text name (0x01), text city (0x02), i32 chips (0x04); flags 0
  // empties the seat. A table that is not cached is left alone (false). An
  // entry with a seat outside 0 to 9, a waiting-list kind (0x08, 0x10,
  // 0x20), or cut short, ends the record: the entries before it and the
  // observers are kept, and the result is false.
  bool update_tuser_list(const tableEventOut& rec, const void* payload, size_t size);

private:
  void check_thread() const;

  CTree<tourney_table_users_t> tree_;
  std::thread::id owner_;
};

// The label of a table row: tourney number, a blank, table number ("5 1").
wxString table_label(uint64_t table_id);

// One row of the tables list.
struct ttable_row_t {
  uint64_t table_id = 0;
  wxString label;   // column 0; its sort value is the table number
  int32_t players = 0;    // column 1
  int32_t min_chips = 0;  // column 2
  int32_t max_chips = 0;  // column 3

  bool operator==(const ttable_row_t&) const = default;
};

// What one MSG_TOURNEY_TABLES did to the rows, for the list control.
struct ttables_diff_t {
  bool cleared = false;               // no tables: both table lists emptied
  std::vector<size_t> removed;        // row indices, each as it stood when removed
  struct cell_t {
    size_t row;
    int column;  // 1 players, 2 smallest stack, 3 largest stack
  };
  std::vector<cell_t> changed;        // cells to rewrite (indices after the removals)
  size_t appended = 0;                // new rows at the end
  bool resort = false;                // rows were added, or the sort column changed
  int32_t table_count = 0;            // tables in the record
};

class CTourneyTables {
public:
  // The list reset: one row per table item, in order; the cache learns the
  // tables' counts and stacks (seats kept, observers 0).
  void reset(uint64_t tourney_id, const std::vector<tourney_table_t>& tables, CTableUsersCache& cache);

  // MSG_TOURNEY_TABLES (1070): w3 tables; payload w3 x tourney_table_t (cut
  // to the items present). Rows of tables no longer listed go, changed
  // cells are rewritten, new tables are appended. An item repeating a table
  // of the same record, and a row repeating an earlier row's table, are
  // dropped. `sort_column` is the list's sort column (-1 none).
  ttables_diff_t on_tourney_tables(const tableEventOut& rec, const void* payload, size_t size,
                                   CTableUsersCache& cache, int sort_column);

  const std::vector<ttable_row_t>& rows() const { return rows_; }
  void clear() { rows_.clear(); }

private:
  static ttable_row_t make_row(uint64_t table_id, const tourney_table_t& t);
  static void learn(CTableUsersCache& cache, uint64_t table_id, const tourney_table_t& t, bool reset_observers);

  uint64_t tourney_id_ = 0;
  std::vector<ttable_row_t> rows_;
};

// The rows of the selected table's player list: one per occupied seat
// (group 0, data word the seat), an empty row (group 3) and the observers
// row (group 4, data word the number of observers). Names are escaped.
struct table_player_row_t {
  wxString name;
  wxString chips;
  int data = 0;
  int group = 0;
  int sort = 0;  // column 1 sorts by value (chips, observers) + 1; 0 none
};
std::vector<table_player_row_t> table_player_rows(const tourney_table_users_t& entry);

// update_tlist: the tables (and the chip standing) are asked for when
// forced, or when the window is active and more than 4 whole seconds have
// passed since the last time.
class CTablesThrottle {
public:
  bool should_update(bool forced, bool active, uint64_t now_ms);
  uint64_t last_update() const { return last_update_; }

private:
  uint64_t last_update_ = 0;
};
