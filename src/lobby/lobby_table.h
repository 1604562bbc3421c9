// The lobby's rows of the seven table lists: one lobby_table_t per table or
// tournament id, kept in a CTree that never shrinks, filled from the
// server's list deltas (record 1023) and, for the seats, waiting list and
// observers, from the user-list deltas (record 24, lobby/user_list.h).
// Also the bookkeeping of the list requests (record 19). No window code.
#pragma once

#include "common/ctree.h"
#include "common/money_text.h"
#include "net/records.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One player of a table row.
struct table_player_t {
  wxString name;  // empty = free seat
  wxString city;
  money_t amount = 0;  // chips at the table; not filled for waiting players

  // Empties the name only (the seat becomes free).
  void clear() { name.clear(); }
};

inline constexpr int kListCount = 7;      // lists 1-5 cash games, 6 sit & go, 7 scheduled
inline constexpr int kSeatCount = 10;
inline constexpr int kRowNone = -1;
inline constexpr int kRowRemove = -2;

inline bool is_tourney_list(int list) { return list == 6 || list == 7; }
inline bool is_ring_list(int list) { return list >= 1 && list <= 5; }

// One row of a table list; several fields mean other things on the
// tournament lists 6 and 7 (see the comments).
struct lobby_table_t {
  // What choosing a list's rows reads of every table comes first.
  uint64_t id = 0;
  int32_t list = 0;         // 1-7
  int32_t small_bet = 0;    // tourney: start time (seconds since 1970, UTC)
  int32_t max_seats = 0;    // list 6: size of the sit & go
  int32_t limit = 0;        // 1 no limit, 2 pot limit, 3 fixed limit
  int32_t row = kRowNone;   // row index in its list control, -2 to be removed
  bool in_list = false;
  bool deleted = false;
  bool real_money = false;  // ring: flags bit 0; tourney: always false
  bool locked = false;      // ring: flags bit 2; tourney: bit 1
  int32_t seated = 0;       // tourney: buy-in
  int32_t avg_pot = 0;      // tourney: game << 8 | state
  uint32_t flags = 0;       // raw; tourney bit 3: buy-in and fee are points
  bool paused = false;      // ring: flags bit 1; tourney: bit 31
  int32_t big_bet = 0;
  int32_t extra_40 = 0;
  int32_t waiting = 0;      // tourney: fee
  int32_t extra_08 = 0;
  int32_t flop_percent = 0; // tourney: bounty part of the buy-in
  int32_t hands_per_hour = 0;  // tourney: registered players
  int32_t small_blind = 0;
  int32_t big_blind = 0;
  wxString name;            // may hold mark-up (room-authored)
  wxString tourney_name;    // tourney: copy of name
  std::array<table_player_t, kSeatCount> seats;
  wxString user_list_note;
  std::vector<table_player_t> waiting_list;
  int32_t observers = 0;
  // The money columns of its row that have cents (list_cents_t), counted
  // in its list's tally while the row is in the list.
  uint8_t cents = 0;

  // Resets what a dropped connection invalidates; id, name, list, stakes
  // and the other counters stay.
  void clear();

  int tourney_game() const { return avg_pot >> 8; }
  int tourney_state() const { return avg_pot & 0xff; }
};

using table_map_t = CTree<lobby_table_t>;
// An empty map keyed by the row id.
void init_table_map(table_map_t& map);

// The high-hand jackpot values that record 1023 may carry.
struct jackpot_values_t {
  money_t amount = 0;
  uint64_t card_mask = 0;
  uint32_t seconds = 0;
  wxString leader;
  bool operator==(const jackpot_values_t&) const = default;
};

// List flags of record 1023 announcing each optional jackpot value.
inline constexpr uint32_t kListHasAmount = 0x8000;
inline constexpr uint32_t kListHasMask = 0x10000;
inline constexpr uint32_t kListHasSeconds = 0x80000;
inline constexpr uint32_t kListHasLeader = 0x4000;

// Field-mask bits of one entry, in the order their values follow.
inline constexpr uint32_t kFieldName = 0x2000;
inline constexpr std::array<uint32_t, 15> kFieldOrder = {0x1,     0x2,     0x4,   0x8,   0x10,  0x20,
                                                         0x20000, 0x40000, 0x40,  0x80,  0x100, 0x200,
                                                         0x400,   0x800,   0x1000};

// One entry of record 1023 as read: the 32-bit values of the set bits in
// kFieldOrder order (absent ones 0), and the name when 0x2000 is set.
struct table_entry_t {
  uint64_t id = 0;
  uint32_t mask = 0;
  std::array<uint32_t, kFieldOrder.size()> values{};
  wxString name;
};

// Record 1023 decoded.
struct table_list_t {
  int32_t list = 0;             // word 1
  std::array<int32_t, 4> stats{};  // words 3-6: active tables, players connected, extra, real tables
  uint32_t list_flags = 0;
  jackpot_values_t jackpot;     // absent values taken from the current ones
  std::vector<table_entry_t> entries;  // the complete entries, in order
  bool truncated = false;       // the payload ended inside the fixed part or an entry
  bool valid_list() const { return list >= 1 && list <= kListCount; }
};

// Reads record 1023. The entry count of word 2 is only an upper bound: a
// truncated entry ends the parse and the entries before it are kept.
table_list_t parse_table_list(const tableEventOut& header, const void* payload, size_t size,
                              const jackpot_values_t& current);

// Applies the entries to the map (creating rows for unknown ids) and
// returns the touched ids, one per entry in entry order. A list number
// outside 1-7 applies nothing (the reply still counts, see
// CListRequests::on_reply). Linear in the entries (log of the map each).
std::vector<uint64_t> apply_table_list(table_map_t& map, const table_list_t& parsed);

// The requests of record 19: one reply at a time; what is asked while a
// reply is due waits (only the last), and is asked again, with the
// selection read afresh, when the reply arrives.
class CListRequests {
public:
  // The connection start: every list is asked at once, whatever was
  // pending. Returns the records to send (lists 1-7, id 0).
  std::vector<tableEventIn> connect_start();
  // Asks for `list` with the selected row's id (0 for none or a heading).
  // Returns the record to send, or nothing when it was parked.
  std::optional<tableEventIn> request(int list, uint64_t selected_id);
  // A record 1023 arrived (asked for or not). Returns the parked list to
  // ask again (with show_players), or 0.
  int on_reply();

  int pending() const { return list_replies_pending; }
  int parked() const { return parked_list; }

private:
  int list_replies_pending = 0;
  int parked_list = 0;
  uint64_t parked_table_id = 0;
};

// Record 19 for a list and a selected id.
tableEventIn table_list_request(int list, uint64_t selected_id);
