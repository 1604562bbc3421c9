// Everything the tournament window knows about its tourney, without the
// window: the record and its copy as last drawn, the player and table lists,
// the payout rules, special prizes and prize pool. `on_record` takes one
// server record of the window's queue and says what the window must do
// (send, redraw, start or stop timers); the window carries that out and
// releases the record. GUI thread only.
#pragma once

#include "tourney/prize_pool.h"
#include "tourney/registration.h"
#include "tourney/tourney_info.h"
#include "tourney/tourney_tables.h"
#include "tourney/tourney_users.h"

#include <optional>
#include <vector>

// One client record to send.
struct tourney_request_t {
  tableEventIn header;
  std::vector<uint8_t> payload;
};

// What a record asks of the window.
struct tourney_effects_t {
  bool handled = false;           // the id is one of the window's records
  std::vector<tourney_request_t> send;
  bool render_info = false;       // render_tourney_info
  bool render_note = false;       // render_note_panel (a new record)
  bool render_prizes = false;     // render_prize_panel (the pool was recomputed)
  bool players_changed = false;   // mirror users().rows() into the player list
  bool sort_players = false;
  std::optional<ttables_diff_t> tables;      // apply to the tables list
  bool tables_reset = false;      // the tables list was rebuilt from tables().rows()
  std::optional<uint64_t> show_table_players;  // the selected table's players changed
  bool start_chunk_timer = false; // one shot, 1000 ms
  bool start_refresh_timer = false;
  bool stop_refresh_timer = false;
  bool update_tlist_forced = false;
  bool register_failed = false;   // the "Registration ... has failed!" box
  std::optional<main_button_t> main_button;  // rule 3 after 1066
  std::optional<uint64_t> found_table;       // 67: select this table (then the find flow's reply)
  bool show_window = false;       // a further 1064: show, refresh, update
};

// Who looks, as the lobby knows it at the moment of the record.
struct tourney_context_t {
  wxString own_name;  // empty when logged out
  bool logged_in = false;
  int32_t user_id = 0;
  int sort_column = 0;  // of the tables list
};

class CTourneyState {
public:
  CTourneyState(uint64_t tourney_id, CTableUsersCache& cache);

  // A record 1064: decode, reset the lists (sends the first 1123), take the
  // tables into the list and the cache, the special prizes and payout rules,
  // and recompute the pool. A record too short to decode changes nothing
  // (handled, no effect). `first` is the window's first record: `shown_info`
  // starts as it.
  tourney_effects_t apply_tourney_info(const void* payload, size_t size, bool first,
                                       const tourney_context_t& ctx);

  // One record of the window's queue (1064 included).
  tourney_effects_t on_record(const tableEventOut& rec, const void* payload, size_t size,
                              const tourney_context_t& ctx);

  // After the info panel was drawn.
  void info_drawn() { shown_info_ = info_; }

  uint64_t tourney_id() const { return tourney_id_; }
  const tourney_info_t& info() const { return info_; }
  const tourney_info_t& shown_info() const { return shown_info_; }
  CTourneyUsers& users() { return users_; }
  const CTourneyUsers& users() const { return users_; }
  CTourneyTables& tables() { return tables_; }
  CFindTUser& find() { return find_; }
  const std::vector<payout_rule_t>& payout_rules() const { return payout_rules_; }
  const std::vector<special_prize_t>& special_prizes() const { return special_prizes_; }
  int64_t special_total() const { return special_total_; }
  const prize_pool_t& pool() const { return pool_; }

private:
  void recompute(tourney_effects_t& fx);

  uint64_t tourney_id_;
  CTableUsersCache& cache_;
  tourney_info_t info_;
  tourney_info_t shown_info_;
  CTourneyUsers users_;
  CTourneyTables tables_;
  CFindTUser find_;
  std::vector<payout_rule_t> payout_rules_;
  std::vector<special_prize_t> special_prizes_;
  int64_t special_total_ = 0;
  prize_pool_t pool_;
};
