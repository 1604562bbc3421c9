// Waiting lists: the criteria of record 1094 packed into the record header
// byte by byte, the choices of the waiting-list dialog, the records of its
// answers and the flow of a seat offer.
#pragma once

#include "lobby/lobby_table.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

// The criteria of record 1094 (the same layout in both directions).
struct waitForTableCriteria {
  int game = 0;          // 1-5, as the list numbers
  int limit = 0;         // 1 no limit, 2 pot limit, 3 fixed limit
  int min_players = 0;   // 0 = any, else 1-9
  bool real_money = false;
  bool start = false;    // 1 when the player asks to wait; 0 in the answer to an offer
  int value = 0;         // 0 or one of kWaitValues
  int32_t extra = 0;     // always 0
  int32_t stake = 0;     // small_bet of the table the criteria come from
  uint64_t table_id = 0; // from the server: the offered table
  bool operator==(const waitForTableCriteria&) const = default;
};

inline constexpr std::array<int, 6> kWaitValues = {30, 40, 50, 75, 100, 150};

// Header bytes: word 1 bit fields at 4-7, extra at 7-10 (overlapping word
// 1's top byte), stake at 11-14, table id at 15-22; little-endian.
tableEventIn pack_criteria(const waitForTableCriteria& c);
waitForTableCriteria unpack_criteria(const tableEventOut& h);

// The criteria the waiting-list dialog asks for from a table's row.
waitForTableCriteria criteria_for_table(const lobby_table_t& t, int min_players, int value, int32_t extra);

// Records 52 (join) and 53 (leave, when already waiting).
tableEventIn waitlist_record(uint64_t table_id, int presence_state);

// The waiting-list dialog's set-up.
struct waitlist_dialog_state_t {
  bool radio1_enabled = true;
  int default_radio = 1;  // 1 this table, 2 by criteria
  wxString radio1_text;
  wxString radio2_text;
  wxString status_text;
  wxString group_text;
};
waitlist_dialog_state_t waitlist_dialog_state(const lobby_table_t& t, bool logged_in, int presence_state,
                                              int waiting_count);

// The dialog's OK: 7777 (this table), 7778 (criteria) or 0 with the error
// text when no criterion was chosen.
struct waitlist_result_t {
  int code = 0;
  int min_players = 0;
  int value = 0;
  wxString error;
};
waitlist_result_t waitlist_result(bool radio1, bool min_checked, int spin_value, bool value_checked, int combo_index);

wxString wait_limit_text(int limit);
wxString wait_game_text(int game);
// The stakes of a table: small/big bet for fixed limit, else the blinds.
wxString stakes_text(const lobby_table_t& t, const wxString& separator);

// The offer dialog's text (CDlgWaitEnd).
wxString wait_end_text(const lobby_table_t& t);

// The offer flow: one offer shown at a time; an offer of another table
// that comes meanwhile is shown after it, never dropped unseen.
class CWaitOffers {
public:
  // A server record 1094: the offered table's row to show (a copy), or
  // nothing when the table is unknown or an offer is shown; then an offer of
  // a table neither shown nor waiting waits for its turn (next_offer).
  std::optional<lobby_table_t> on_offer(const tableEventOut& h, const table_map_t& map);
  // The dialog's answer: the record to send, if any; the offer is closed.
  std::optional<tableEventIn> on_answer(int code, const tableEventOut& offer);
  // The offer that waits longest, taken out (give it to on_offer).
  std::optional<tableEventOut> next_offer();
  bool offer_open() const { return open; }
  size_t waiting() const { return queued.size(); }

private:
  bool open = false;
  uint64_t shown_table = 0;
  std::deque<tableEventOut> queued;
};
