// Where the lobby sends one server record: a waiting dialog first, then the
// lobby's own handlers, else the table or tournament window the record
// names. The decision is a pure function; the lobby window performs it.
#pragma once

#include "common/money_text.h"
#include "net/records.h"

#include <cstdint>
#include <functional>
#include <optional>

// True for the 69 ids the lobby keeps for itself.
bool is_lobby_message(int msg);
// True for the lobby ids with a handler (the other nine are dropped).
bool has_lobby_handler(int msg);

// The tournament id of a tournament table's id (its low 10 bits cleared).
inline uint64_t tourney_of(uint64_t id) { return id & ~uint64_t(0x3ff); }
inline bool is_tourney_table(uint64_t id) { return (id & 0x3ff) != 0; }

enum class route_kind_t {
  waiter,               // the dialog registered last for the id handles it
  handler,              // the lobby's handler of the id
  drop,                 // nobody: lobby id without handler, or no window
  tourney_users,        // 1072: the tournament-table cache, and the window when `window_open`
  window,               // enqueue to the open window `target` (1021: enable it first)
  open_table_window,    // 1021 without window: create the table window, then enqueue
  open_tourney_window,  // 1064 without window: create the tournament window from the record
};

struct route_t {
  route_kind_t kind = route_kind_t::drop;
  uint64_t target = 0;       // window id for window, tourney_users and the open_* kinds
  bool window_open = false;  // tourney_users: the tournament window is open too
  bool operator==(const route_t&) const = default;
};

// `has_waiter`: a dialog waits for the id; `window_open`: a window with
// that 64-bit id is open.
route_t route_record(const tableEventOut& h, bool has_waiter, const std::function<bool(uint64_t)>& window_open);
// The same against the process-wide waiter and window registries.
route_t route_record(const tableEventOut& h);

// Record 1043 of a cash table (word 3 != 0, no table number) carries the
// player's money in play (word 4) and points (word 6) for the lobby.
struct hand_end_balances_t {
  money_t in_play = 0;
  int32_t points = 0;
};
std::optional<hand_end_balances_t> hand_end_balances(const tableEventOut& h);

// Which window a closing window hands the front to: the tournament window
// of a tournament table when open (returned id), else the lobby (0).
uint64_t front_after_close(uint64_t closing_id, const std::function<bool(uint64_t)>& window_open);

// open_table: nothing for id 0, the window brought forward when open, else
// record 21 to send.
enum class open_table_action_t { nothing, bring_to_front, send_join };
open_table_action_t open_table_action(uint64_t id, bool window_open);
tableEventIn join_table_record(uint64_t id);
