// The header and the summary block of one hand in the hand history. Pure:
// the window passes what it knows of the table and the seats.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "table/table_state.h"

// What the header needs of a tournament (the lobby's row of it).
struct hh_tournament_t {
  uint64_t number = 0;   // the table id shifted right by 10
  bool points = false;   // a points tournament (row flags bit 3)
  money_t buyin = 0;     // the row's "seated" column
  money_t fee = 0;       // the row's "waiting" column
};

// One seat as the header lists it; an empty name is a free seat.
struct hh_header_seat_t {
  wxString name;
  money_t chips = 0;
  bool sitting_out = false;  // sitting out or carrying the sit-out mark
};

// "MorvaskHoldem Game #101: Hold'em No Limit (5/10) - 2008/03/05 - 20:00:00 (CET)\r\n"
// "Table 'Oak' 6-max Seat #1 is the button\r\n", then one line per taken seat.
// `table` gives the game, limit, flags, stakes, name and seat count;
// `level` the current level number (tournaments only).
wxString hh_header_text(const wxString& product, int32_t hand_id, const pokerTableState& table,
                        const std::optional<hh_tournament_t>& tournament, int32_t level,
                        time_t server_time, int button, const std::vector<hh_header_seat_t>& seats);

// One seat as the summary sees it at the end of the hand.
struct hh_summary_seat_t {
  wxString name;             // the name at the start of the hand
  bool in_hand = false;
  int fold_stage = -1;       // -1: did not fold
  bool showed = false;
  money_t won = 0;
  std::vector<uint8_t> cards;  // the stored cards, shown after "showed ["
  wxString hand_en;          // the English description of its best hand
};

// "*** SUMMARY ***", total pot and rake, the board, and one line per seat
// that was in the hand or folded during it (seats in seat-index order).
wxString hh_summary_text(const pokerTableState& table, const std::vector<hh_summary_seat_t>& seats,
                         int small_blind_seat, int big_blind_seat);
