// The high-hand jackpot panel's texts and arithmetic: which of its four
// parts a new state redraws, the cards of the best hand in drawing order and
// their spacing, and the texts of the amount, the leader and the time left.
// The lobby window draws the parts as sprites.
#pragma once

#include "lobby/account_data.h"
#include "lobby/lobby_table.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The parts of the panel.
struct jackpot_parts_t {
  bool cards = false;
  bool title = false;  // title with the amount
  bool time = false;
  bool leader = false;
  bool operator==(const jackpot_parts_t&) const = default;
};

// The parts to release when the panel goes from `shown` to `next`: every
// part on force or when the hand is gone (mask 0), else the parts whose
// value changed.
jackpot_parts_t jackpot_release(const jackpot_values_t& shown, const jackpot_values_t& next, bool force);

// The card codes of the mask, highest first, at most five (a hand has five).
std::vector<int> jackpot_cards(uint64_t mask);
// The space between two of five cards in a rectangle of that width (negative:
// they overlap), truncated toward zero.
int jackpot_card_gap(int rect_width, int card_width);

// " " and the amount, bold: drawn to the right of the title.
wxString jackpot_amount_text(money_t amount);
// "Nobody yet", or the leader's name (shown literally) under "Player:".
wxString jackpot_leader_text(const wxString& leader);
// The seconds left as mm:ss, or h:mm:ss from an hour on (a negative count
// shows as 00:00).
wxString jackpot_time_text(int64_t seconds);
// The same in a frame already translated (jackpot_time_frame, with one
// "%s"): the countdown asks for its text every second.
wxString jackpot_time_frame();
wxString jackpot_time_text(int64_t seconds, const wxString& frame);
// The server's count of seconds left, counted down since it arrived
// (`since_ms` and `now_ms` on one millisecond clock); never below 0.
int64_t jackpot_seconds_left(uint32_t seconds, uint64_t since_ms, uint64_t now_ms);
// Milliseconds from `now_ms` until the count of seconds left changes; 0
// once it has reached 0 (nothing changes any more).
uint64_t jackpot_ms_to_next_second(uint32_t seconds, uint64_t since_ms, uint64_t now_ms);

// When the lobby's clock timer next has something to show: the clock's next
// minute (once the server's time is known) or the jackpot's next second
// (while the panel counts down), whichever comes first, in milliseconds from
// `now_ms`; 0 when neither will change.
uint64_t lobby_clock_wait_ms(const CServerClock& clock, const jackpot_values_t& jackpot, uint64_t jackpot_since,
                             uint64_t now_ms);
