// The player panel's data: record 24 (seats, waiting list and observers of
// one table) decoded and applied to the table's row, the panel's rows, and
// the player's presence at tables (seated, waiting, neither).
#pragma once

#include "lobby/lobby_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// One change of record 24.
struct user_list_op_t {
  enum kind_t { seat, join, remove, skip } kind = skip;
  uint8_t flags = 0;  // the entry's flag byte
  int seat_no = 0;    // seat: 0-9 (entries for other seats are not returned)
  wxString name, city;
  money_t chips = 0;
  int position = 0;   // remove: 1-based waiting-list position
};

struct user_list_t {
  bool has_note = false;
  wxString note;
  std::vector<user_list_op_t> ops;
  bool truncated = false;   // an entry ended early: the ops before it apply
  int bad_seats = 0;        // seat entries outside 0-9, skipped with their fields
};

// Reads the payload of record 24 as a byte stream.
user_list_t parse_user_list(const void* payload, size_t size);
// A waiting list longer than this takes no more joins (a real one is a few
// players; the cap keeps removals from a hostile stream linear).
inline constexpr size_t kMaxWaitingList = 500;
// Applies the ops and the observer count (word 6) to the table's row.
void apply_user_list(lobby_table_t& table, const user_list_t& parsed, int32_t observers);

// One row of the player panel: column texts (mark-up; the server's names
// and cities escaped), row data and group.
struct panel_row_t {
  wxString col0, col1, col2;
  int64_t data = 0;
  int group = 0;
  // Sort values of columns 1 and 2 (list_sort_value; 0 none): the grouped
  // amounts and counts sort by value, not by their text.
  int sort1 = 0, sort2 = 0;
  bool operator==(const panel_row_t&) const = default;
};
inline constexpr int kPanelGroupSeated = 0;
inline constexpr int kPanelGroupWaitingHeading = 1;
inline constexpr int kPanelGroupWaiter = 100;  // + position (1-based)
inline constexpr int kPanelGroupBlank = 200;
inline constexpr int kPanelGroupObservers = 201;

// The panel of a table: seated players in seat order, the waiting heading
// and the waiters when anyone waits, then the blank and observers rows.
std::vector<panel_row_t> panel_rows(const lobby_table_t& table);

// The plain text of a mark-up text (empty when it does not parse).
wxString markup_to_plain(const wxString& text);

// The player's presence at one table.
struct table_presence_t {
  uint64_t table_id = 0;
  bool request_sent = false;  // a join or leave request went out from the lobby
  int32_t state = 0;          // 0 none, 1 seated, 2 on the waiting list
};

// Presence entries by table id, created on the first question and never
// removed; an entry's address stays valid for the program's life.
class CPresenceCache {
public:
  // The table's entry. A new entry is worked out from the lobby's data
  // (`table`, null when unknown) when logged in: seated when a seat name
  // equals the login name exactly, else waiting when a waiter's does.
  table_presence_t* get_table_presence(uint64_t id, const lobby_table_t* table, bool logged_in,
                                       const wxString& login_name);
  table_presence_t* find(uint64_t id) const;
  size_t count() const { return entries.size(); }

private:
  std::unordered_map<uint64_t, std::unique_ptr<table_presence_t>> entries;
};
