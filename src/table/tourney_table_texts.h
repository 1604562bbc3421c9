// The tournament records of a tournament table, without the window: the
// packed finishing-place record and the texts of the banners, dealer lines,
// boxes and hand-history lines they produce.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>

#include "common/money_text.h"
#include "net/records.h"
#include "table/table_state.h"

// Record 1076: "Limits going up" as a banner (one item per line) and as a
// dealer line (items joined by ", "), from the new running level.
struct limits_up_t {
  wxString banner;
  wxString dealer;
};
limits_up_t limits_up_texts(const pokerTableState& table, const tourneyLevelInfo& running);

// The break banner's text for the break minutes (-1: other tables finish
// their hands; 0: no banner, empty text). With a rebuy kind 1 on a
// tournament table the rebuy countdown is added from the break seconds and
// `countdown` set; another rebuy kind announces the add-on period.
wxString break_banner_text(int32_t minutes, const pokerTableState& table, bool tournament, bool& countdown);

// Record 1078: the tournament-end banner for word 3.
wxString tourney_closed_text(int32_t how);
// Record 1074: the box text for the new table's id.
wxString table_moved_text(uint64_t new_table);

// Record 1119 (word 3 result, word 4 chips): the box text and caption, or
// nothing for an unknown result. A done rebuy (result 0) also goes to the
// chat; `seat_chips` are the player's chips now. A price in points counts
// them in the language's plural forms.
struct rebuy_result_t {
  wxString text;
  wxString caption;
  bool done = false;  // result 0: a notice (information icon) and a chat line
};
std::optional<rebuy_result_t> rebuy_result_text(int32_t result, int32_t chips, const pokerTableState& table,
                                                money_t seat_chips);

// Record 1095: the box text (not translated but for the minutes' word).
wxString sitout_timeout_text(const wxString& name, int32_t minutes);

// Record 1073, packed into the 32-byte header.
struct player_finished_t {
  int32_t seat = -1;
  int16_t place = 0;
  int32_t prize = 0;
  uint64_t won_tourney = 0;  // the tournament whose entry was won (kind 4)
  uint16_t kind = 0;         // 1 points, 2 tourney money, 4 an entry, else money
};
player_finished_t decode_player_finished(const tableEventOut& h);

// Its texts: the dealer line (mark-up), the box (the player's own place)
// and the hand-history line.
struct finished_texts_t {
  wxString dealer;
  wxString box;
  wxString history;
};
finished_texts_t player_finished_texts(const player_finished_t& f, const wxString& name);
