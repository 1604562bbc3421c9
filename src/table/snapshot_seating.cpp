/*
 * Reads the player's own seat, the largest bet in front and the bet unit out of a table snapshot.
 * The seats are scanned first, because both the rotation and the sitting-out flag depend on the
 * own seat found there.
 */
#include "table/snapshot_seating.h"

#include <algorithm>
#include <climits>

#include "table/seat_rotation.h"

namespace {

// The stored place: an integer of the int range, else none.
bool parse_place(const wxString& text, int& place)
{
  long v = 0;
  wxString t = text;
  t.Trim(true).Trim(false);
  // A long can be wider than an int, so the range is checked before the cast could change the
  // value.
  if (t.empty() || !t.ToLong(&v) || v < INT_MIN || v > INT_MAX) return false;
  place = int(v);
  return true;
}

}  // namespace

snapshot_seating_t snapshot_seating(const join_ok_t& j, bool logged_in, const wxString& login_name,
                                    const wxString& prefseat, int known_place, int rotation)
{
  snapshot_seating_t s;
  s.rotation = rotation;
  const int seats = int(j.seats.size());
  for (int i = 0; i < seats; ++i) {
    const pokerSeatState& seat = j.seats[size_t(i)];
    if (logged_in && !login_name.empty() && seat.name == login_name) s.my_seat = i;
    s.highest_bet = std::max(s.highest_bet, seat.in_front);
  }
  int place = -1;
  if (parse_place(prefseat, place)) {
    s.preferred_place = place;
    // A known place or an existing rotation wins, so a later snapshot does not turn the seats
    // again.
    if (s.my_seat >= 0 && place >= 0 && known_place < 0 && rotation == 0)
      s.rotation = rotation_for_place(place, s.my_seat, seats);
  }
  if (s.my_seat >= 0) {
    const pokerSeatState& own = j.seats[size_t(s.my_seat)];
    s.own_sitting_out = own.state == SEAT_SITTING_OUT || own.sitting_out;
  }
  s.bet_unit = j.table.stage > STAGE_FLOP ? j.table.big_bet : j.table.small_bet;
  return s;
}
