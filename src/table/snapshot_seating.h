// What a table snapshot (record 1021) decides about the player's seat and
// the betting that is running: the own seat by the login name, the rotation
// from the preferred place, the highest bet in front and the bet unit.
#pragma once

#include <wx/string.h>

#include "table/table_state.h"

struct snapshot_seating_t {
  int my_seat = -1;
  int preferred_place = -1;  // -1: none stored
  int rotation = 0;
  money_t highest_bet = 0;   // the largest amount in front
  money_t bet_unit = 0;      // small bet, or big bet after the flop (fourth street)
  bool own_sitting_out = false;
};

// `prefseat` is the settings value "prefseat_<seats>" ("" when none; a text
// that is no number counts as none). `known_place` and `rotation` are the
// window's values before the snapshot: the stored place turns the seats only
// when none was known yet and nothing has turned them.
snapshot_seating_t snapshot_seating(const join_ok_t& snapshot, bool logged_in, const wxString& login_name,
                                    const wxString& prefseat, int known_place, int rotation);
