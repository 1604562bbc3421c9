// The registered players of a tourney as the tournament window keeps them:
// the user list fetched in chunks and refreshed, the chip standing of the
// first 30 places, and the rows of the player list (texts, sort values and
// groups) that the window mirrors into its list control. Also the find-a-
// player's-table request. GUI thread only; no window code.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// One registered player.
struct tuser_t {
  wxString name;  // at most 19 characters kept
  wxString city;  // at most 39 characters kept
  int32_t place = 0;  // finishing place, 0 = still in
  int32_t user_id = 0;
};

inline constexpr size_t kTuserNameMax = 19;
inline constexpr size_t kTuserCityMax = 39;

// One place of the chip standing; slot k is place k + 1.
struct rank_slot_t {
  bool free = true;
  int32_t user_id = -1;
  int32_t chips = 0;
};
inline constexpr int kRankSlots = 30;

// Sort values of the rank columns.
inline constexpr int kSortNoRank = 32;
inline constexpr int kSortFinished = 100000;  // + place
inline constexpr int kGroupFinished = 2;

// One row of the player list (columns: player, chips, rank). Texts are
// mark-up; the server's names and cities are escaped.
struct tplayer_row_t {
  int32_t user_id = 0;  // the row id (sign-extended to 64 bits in the list)
  wxString label;       // name " (" city ")"
  wxString chips_text;  // column 1
  wxString rank_text;   // column 2
  int sort = kSortNoRank;  // sort value of columns 1 and 2
  int group = 0;

  // What column 1 says, so that it can be written again in another
  // language: nothing, `chips` as a grouped number, or "Finished".
  enum class chips_kind_t { none, number, finished };
  chips_kind_t chips_kind = chips_kind_t::none;
  int32_t chips = 0;

  // The row as the list shows it.
  bool operator==(const tplayer_row_t& o) const
  {
    return user_id == o.user_id && label == o.label && chips_text == o.chips_text && rank_text == o.rank_text &&
           sort == o.sort && group == o.group;
  }
};

enum class tusers_reply_t {
  ignored,     // another serial, or the list is already complete
  next_chunk,  // take_next_chunk_request() in one second (chunk_timer)
  complete,    // sort, redraw the panel, update_tlist(forced)
};

enum class refresh_reply_t {
  ignored,
  applied,             // registered/remaining from w6/w7, redraw, pool, sort
  applied_stop_timer,  // the same, and refreshing ends (stop refresh_timer)
};

class CTourneyUsers {
public:
  // The list reset: empties the list, frees the rank slots (their chips
  // stay), clears is_registered and completion, takes a new serial and
  // returns the first request MSG_GET_TUSERS (start 0).
  tableEventIn reset(uint64_t tourney_id);

  // MSG_GET_TUSERS (1123): w3 entries, w4 next start index (negative on the
  // last chunk: minus the index after its last entry), w5 serial.
  // `own_name` is the logged-in player's name (empty when logged out).
  tusers_reply_t on_get_tusers(const tableEventOut& rec, const void* payload, size_t size, const wxString& own_name);
  // The prepared request for the next chunk, taken once (chunk_timer).
  std::optional<tableEventIn> take_next_chunk_request();

  // The periodic refresh request MSG_REFRESH_TUSERS (1146), only once the
  // list is complete.
  std::optional<tableEventIn> refresh_request() const;
  // MSG_REFRESH_TUSERS (1146): w3 entries, w4 new refresh index (negative:
  // refreshing ends), w5 serial, w6 registered, w7 remaining.
  refresh_reply_t on_refresh_tusers(const tableEventOut& rec, const void* payload, size_t size,
                                    const wxString& own_name);

  // MSG_USER_REGISTERED (1067), one user entry: added only once the list is
  // complete (true then: resort). The window's counts change either way.
  bool on_user_registered(const void* payload, size_t size);
  // MSG_USER_UNREGISTERED (1100), w3 user id: the player and the row go.
  void on_user_unregistered(int32_t user_id);
  // MSG_PLAYER_FINISHED (1073): w3 user id, w4 place.
  void on_player_finished(int32_t user_id, int32_t place);
  // MSG_GET_TUSER_LIST (65), w3 entries of: u8 flags, u8 slot, i32 user id
  // (flags 0x02), i32 chips (flags 0x01). An entry with a slot outside 0 to
  // 29, or cut short, ends the record (the rest cannot be located); false
  // then. Chips for a free slot without a user are dropped.
  bool on_get_tuser_list(const tableEventOut& rec, const void* payload, size_t size);

  // The language changed: column 1 of every row written again.
  void relabel();

  // Who is in the list.
  const tuser_t* find_tuser(int32_t user_id) const;
  int find_tuser_row(int32_t user_id) const;  // -1 when none
  bool has_name(const wxString& name) const;
  // Logged in and the own user id in the list with no finishing place.
  bool player_still_in(bool logged_in, int32_t own_user_id) const;

  const std::vector<tuser_t>& tusers() const { return tusers_; }
  const std::vector<tplayer_row_t>& rows() const { return rows_; }
  const std::array<rank_slot_t, kRankSlots>& rank_slots() const { return rank_slots_; }
  bool rusers_done() const { return rusers_done_; }
  int32_t serial() const { return tusers_serial_; }
  int32_t refresh_index() const { return refresh_index_; }
  bool is_registered() const { return is_registered_; }
  void set_registered(bool on) { is_registered_ = on; }

private:
  // Reads up to `count` user entries (name, city, place, user id); stops at
  // the first one that is cut short.
  std::vector<tuser_t> read_entries(const void* payload, size_t size, int64_t count) const;
  void add_tusers(const std::vector<tuser_t>& entries, const wxString& own_name);
  void append_user(const tuser_t& user, bool from_chunk);
  int first_ranked_slot(int32_t user_id) const;

  uint64_t tourney_id_ = 0;
  std::vector<tuser_t> tusers_;
  std::vector<tplayer_row_t> rows_;
  // First element / row per user id (the lists keep duplicates in order).
  std::unordered_map<int32_t, size_t> tuser_index_;
  std::unordered_map<int32_t, size_t> row_index_;
  std::array<rank_slot_t, kRankSlots> rank_slots_{};
  bool rusers_done_ = false;
  bool is_registered_ = false;
  int32_t tusers_serial_ = 7;
  int32_t refresh_index_ = 0;
  std::optional<tableEventIn> next_chunk_request_;
};

// The request to find a player's table (MSG_FIND_TUSER, 67): one at a
// time; `find_user_id` is not 0 while one is outstanding.
class CFindTUser {
public:
  // OnPlayerSelected: the user id to send 67 for, if any.
  std::optional<int32_t> on_player_selected(std::optional<int32_t> selected, const CTourneyUsers& users);
  // OnPlayerActivated (double click): as a selection when none is
  // outstanding; then marks the table to be opened when the reply names it.
  std::optional<int32_t> on_player_activated(std::optional<int32_t> selected, const CTourneyUsers& users);
  // After the window handled the reply's table selection: whether to open
  // the table, and the user id to ask for next (the selection moved while
  // the request was outstanding).
  struct reply_t {
    bool open_table = false;
    std::optional<int32_t> send_for;
  };
  reply_t on_reply(std::optional<int32_t> selected);
  // The tourney starts seating: no request is outstanding any more.
  void cancel() { find_user_id_ = 0; }

  int32_t find_user_id() const { return find_user_id_; }
  // The name whose seat the table-player list selects once; the window
  // clears it when it did.
  const wxString& find_user_name() const { return find_user_name_; }
  void clear_find_user_name() { find_user_name_.clear(); }

private:
  int32_t find_user_id_ = 0;
  bool open_found_table_ = false;
  wxString find_user_name_;
};
