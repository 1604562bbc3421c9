// The motion of the table's four animations, without sprites or timers:
// the hole-card deal (cards fly from the dealer's place to the seats, one
// round after the other), the bets sliding into the pot, the board cards
// sliding into place and a pot's chips flying to its winners. The window
// owns the sprites and the timer; each timer tick it asks these classes
// where every moving thing is now and which cards started or landed.
//
// Positions are unscaled skin coordinates; interpolation is integer
// arithmetic, fraction = steps done / total steps.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "table/hand_records.h"

// Timer ids of the animations (unique per window) and their periods.
enum : int {
  ANIM_DEAL = 4,     // hole-card deal, 15 ms
  ANIM_COLLECT = 5,  // bets into the pot, 30 ms, 10 steps
  ANIM_BOARD = 6,    // board cards, 20 ms, 10 steps
  ANIM_AWARD = 7,    // pot to the winners, 30 ms, 10 steps; one 3000 ms wait when not animated
};
inline constexpr int kDealPeriodMs = 15;
inline constexpr int kDealFlightSteps = 12;
inline constexpr int kCollectPeriodMs = 30;
inline constexpr int kCollectSteps = 10;
inline constexpr int kBoardPeriodMs = 20;
inline constexpr int kBoardSteps = 10;
inline constexpr int kAwardPeriodMs = 30;
inline constexpr int kAwardSteps = 10;
inline constexpr int kAwardWaitMs = 3000;

// a + (b - a) x done / total (64-bit products; total <= 0 gives b).
wxPoint anim_lerp(const wxPoint& a, const wxPoint& b, int done, int total);

// Delay before card `card` of the step at `step_index` (of `steps` steps)
// leaves the dealer: the cards go out round by round, 100 ms from seat to
// seat: steps x card x 100 + card x 130 + step_index x 100 + 15.
int deal_delay_ms(int steps, int step_index, int card);

// One card of the deal on its way.
struct deal_flight_t {
  enum state_t { waiting, flying, landed };
  int step = 0;  // index in the deal's step list
  int card = 0;  // the card's index within its step
  int seat = -1;
  uint8_t code = 255;
  int delay_ms = 0;
  int steps_left = 0;
  wxPoint start, end;
  state_t state = waiting;
};

class CDealAnimation {
public:
  // Where a card leaves from, and where the seat's cards lie.
  using seat_point_t = std::function<wxPoint(int seat)>;

  // The flights of every card of every step, step by step and card by card.
  void start(const std::vector<deal_step_t>& steps);
  void clear() { m_flights.clear(); }

  struct tick_t {
    std::vector<size_t> launched;  // left the dealer on this tick (play the deal sound; not drawn yet)
    std::vector<size_t> moved;     // drawn at position(i)
    std::vector<size_t> landed;    // arrived: the seat shows the card
  };
  // One tick of kDealPeriodMs. A card launched flies from `origin` to the
  // seat's card place moved by (5, 3) per card of the step.
  tick_t tick(const wxPoint& origin, const seat_point_t& cards_pos);
  // Every card lands at once (the deal is not animated).
  std::vector<size_t> land_all();

  bool done() const;
  bool empty() const { return m_flights.empty(); }
  const std::vector<deal_flight_t>& flights() const { return m_flights; }
  wxPoint position(size_t i) const;
  // Cards of the seat still on their way (not yet shown at the seat).
  int pending(int seat) const;

private:
  std::vector<deal_flight_t> m_flights;
};

// The step count of a linear slide: collect, board and award. Each tick
// takes one step; the tick after the last step ends the animation. A
// count of -1 ends it on the first tick (the award's single wait).
class CStepAnimation {
public:
  void start(int total_steps)
  {
    m_total = total_steps;
    m_left = total_steps;
  }
  // One tick: false when the animation ends now.
  bool tick()
  {
    if (m_left < 0) return false;
    return --m_left >= 0;
  }
  int left() const { return m_left; }
  int total() const { return m_total; }
  wxPoint at(const wxPoint& from, const wxPoint& to) const { return anim_lerp(from, to, m_total - m_left, m_total); }

private:
  int m_total = 0;
  int m_left = -1;
};

// Where board card k of a slide starts: with three cards (the flop) the
// first stays at its place and each later one slides out from the place
// of the card before it; a single card (turn, river) from `single_start`.
wxPoint board_slide_start(int count, int k, const std::vector<wxPoint>& targets, const wxPoint& single_start);

// The place of pot `index` of `count` when the skin names none: rows of
// four around `pos_pot`, later rows above.
wxPoint pot_fallback_position(const wxPoint& pos_pot, int count, int index);
