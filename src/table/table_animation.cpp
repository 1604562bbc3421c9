/*
 * Computes where moving cards, bets and chips are at each timer tick, using integer arithmetic
 * only. The deal is built by start as a list of flights; each tick then takes a flight from
 * waiting to flying to landed and reports the indices that changed. Those indices stay valid until
 * the next start or clear. The remaining functions supply start points and pot places.
 */
#include "table/table_animation.h"

#include <algorithm>

wxPoint anim_lerp(const wxPoint& a, const wxPoint& b, int done, int total)
{
  if (total <= 0) return b;
  // Clamping keeps the point between a and b: from x 0 to 76, 3 of 12 steps give 19.
  const int64_t d = std::clamp(done, 0, total);
  return wxPoint(int(a.x + (int64_t(b.x) - a.x) * d / total), int(a.y + (int64_t(b.y) - a.y) * d / total));
}

int deal_delay_ms(int steps, int step_index, int card)
{
  // With 6 steps, card 1 of step 2 waits 600 + 130 + 200 + 15 = 945 ms, which is 63 ticks.
  return steps * card * 100 + card * 130 + step_index * 100 + kDealPeriodMs;
}

void CDealAnimation::start(const std::vector<deal_step_t>& steps)
{
  m_flights.clear();
  const int n = int(steps.size());
  for (int i = 0; i < n; ++i) {
    const deal_step_t& s = steps[size_t(i)];
    // The smaller of the two counts is used so that a count above the list's size cannot read past
    // its end.
    for (int j = 0; j < std::min(s.count, int(s.cards.size())); ++j) {
      deal_flight_t f;
      f.step = i;
      f.card = j;
      f.seat = s.seat;
      f.code = s.cards[size_t(j)];
      f.delay_ms = deal_delay_ms(n, i, j);
      m_flights.push_back(f);
    }
  }
}

CDealAnimation::tick_t CDealAnimation::tick(const wxPoint& origin, const seat_point_t& cards_pos)
{
  tick_t out;
  for (size_t i = 0; i < m_flights.size(); ++i) {
    deal_flight_t& f = m_flights[i];
    if (f.state == deal_flight_t::landed) continue;
    if (f.delay_ms > 0) {
      f.delay_ms -= kDealPeriodMs;
      // The delay need not be a multiple of the period: 115 ms runs out on the eighth tick, at -5.
      if (f.delay_ms <= 0) {
        f.state = deal_flight_t::flying;
        f.start = origin;
        const wxPoint seat = cards_pos(f.seat);
        f.end = wxPoint(seat.x + 5 * f.card, seat.y + 3 * f.card);
        f.steps_left = kDealFlightSteps;
        out.launched.push_back(i);
      }
      // The launching tick does not move the card; its first step comes on the next one.
      continue;
    }
    f.state = deal_flight_t::flying;
    // From 12 the counter gives twelve moves, the last at 0 exactly on the end point, and the card
    // lands on the tick after.
    if (--f.steps_left < 0) {
      f.state = deal_flight_t::landed;
      out.landed.push_back(i);
    } else {
      out.moved.push_back(i);
    }
  }
  return out;
}

std::vector<size_t> CDealAnimation::land_all()
{
  std::vector<size_t> out;
  for (size_t i = 0; i < m_flights.size(); ++i)
    if (m_flights[i].state != deal_flight_t::landed) {
      m_flights[i].state = deal_flight_t::landed;
      out.push_back(i);
    }
  return out;
}

bool CDealAnimation::done() const
{
  // An empty list counts as done too; empty() tells the two apart.
  return std::all_of(m_flights.begin(), m_flights.end(),
                     [](const deal_flight_t& f) { return f.state == deal_flight_t::landed; });
}

wxPoint CDealAnimation::position(size_t i) const
{
  const deal_flight_t& f = m_flights[i];
  return anim_lerp(f.start, f.end, kDealFlightSteps - f.steps_left, kDealFlightSteps);
}

int CDealAnimation::pending(int seat) const
{
  int n = 0;
  for (const deal_flight_t& f : m_flights)
    if (f.seat == seat && f.state != deal_flight_t::landed) ++n;
  return n;
}

wxPoint board_slide_start(int count, int k, const std::vector<wxPoint>& targets, const wxPoint& single_start)
{
  if (count == 1 || targets.empty()) return single_start;
  if (k <= 0) return targets[0];
  // Card 2 starts at the place of card 1; the upper limit guards against fewer targets than cards.
  return targets[size_t(std::min<int>(k - 1, int(targets.size()) - 1))];
}

wxPoint pot_fallback_position(const wxPoint& pos_pot, int count, int index)
{
  constexpr int kPerRow = 4, kDx = 76, kDy = 44;
  const int row = index / kPerRow;
  // The last row may be short and is centred by its own size: for pot 5 of 6, in_row is 2 and col
  // is 1, so it sits 38 right of and 44 above pos_pot.
  const int in_row = std::min(kPerRow, count - row * kPerRow);
  const int col = index % kPerRow;
  // Centred on pos_pot: a row of m pots spans (m - 1) x kDx.
  const int x = pos_pot.x + (2 * col - (in_row - 1)) * kDx / 2;
  return wxPoint(x, pos_pot.y - row * kDy);
}
