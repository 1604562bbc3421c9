/*
 * Converts between slider positions, typed totals, quick buttons and the increment of a bet or
 * raise. The slider functions share one ascending table of multipliers, scaled by the betting unit
 * and bounded by the turn's limits. Typed text is read as a total, reduced by the base and checked
 * against the same limits. Nothing is stored between calls: the limits and the pot figures arrive
 * with each one. Sums and products are made in 64 bits before they are narrowed to money_t.
 */
#include "table/bet_sizing.h"

#include <wx/intl.h>

#include <algorithm>

#include "common/typed_amount.h"
#include "table/table_state.h"

// Must stay in ascending order, since steps_to_reach takes the first entry that is large enough.
// It starts with 0 so that an amount of 0 needs no step, and its largest entry still fits an
// int32_t.
const std::array<int32_t, kRaiseStepCount> raise_steps = {
    0,        2,        4,        6,         8,         10,        12,        15,        20,
    22,       25,       30,       35,        40,        45,        50,        60,        75,
    100,      125,      150,      175,       200,       250,       300,       350,       400,
    450,      500,      600,      750,       900,       1000,      1250,      1500,      1750,
    2000,     2500,     3000,     5000,      7500,      10000,     12500,     15000,     20000,
    50000,    100000,   200000,   500000,    1000000,   2000000,   5000000,   10000000,  20000000,
    50000000, 100000000, 200000000, 500000000, 1000000000, 2000000000};

money_t get_raise_money(money_t unit, int step)
{
  step = std::clamp(step, 0, kRaiseStepCount - 1);
  return clamp_money(int64_t(unit) * raise_steps[size_t(step)]);
}

// With unit 100 and amount 500 the products run 0, 200, 400, 600, so the answer is 3. A unit of 0
// can never reach a positive amount and gives 60, which is one past the last valid step.
int steps_to_reach(money_t unit, money_t amount)
{
  for (int i = 0; i < kRaiseStepCount; ++i)
    if (int64_t(unit) * raise_steps[size_t(i)] >= amount) return i;
  return kRaiseStepCount;
}

money_t round_pot_fraction(money_t a, bool real_money)
{
  // Play chips are scaled by 100 so that both kinds of money share the thresholds below. 1234
  // cents become 1300; 123 chips become 12300, then 13000, and return as 130. Values up to 1000
  // are left as they are.
  int64_t v = real_money ? int64_t(a) : int64_t(a) * 100;
  auto round_up = [](int64_t x, int64_t m) { return (x + m - 1) / m * m; };
  if (v > 10000)
    v = round_up(v, 1000);
  else if (v > 1000)
    v = round_up(v, 100);
  return clamp_money(real_money ? v : v / 100);
}

// With minimum 200, maximum 1000, unit 100 and no last raise, the span of 800 is reached at step
// 4, so the range is 5: positions 0 to 4 stand for 200, 400, 600, 800 and 1000.
int raise_slider_range(const raise_limits_t& l)
{
  const money_t span = clamp_money(int64_t(l.raise_max) - l.raise_min);
  return steps_to_reach(l.bet_unit, span) + 1 + (l.last_raise > 0 ? 1 : 0);
}

money_t raise_slider_increment(const raise_limits_t& l, int position)
{
  const int range = raise_slider_range(l);
  // Tested before position 0: when minimum and maximum are equal and there was no last raise, the
  // range is 1 and the only position is also the last.
  if (position >= range - 1) return l.raise_max;
  if (position <= 0) return l.last_raise > 0 ? l.last_raise : l.raise_min;
  if (l.last_raise > 0)
    return clamp_money(int64_t(l.raise_min) + l.last_raise + get_raise_money(l.bet_unit, position - 1));
  return clamp_money(int64_t(l.raise_min) + get_raise_money(l.bet_unit, position));
}

// Only an increment equal to raise_max gets the last position. With a range of 1 the upper bound
// in the final clamp is held at 0, because std::clamp needs its bounds in order.
int raise_slider_position(const raise_limits_t& l, money_t increment)
{
  const int range = raise_slider_range(l);
  if (increment == l.raise_max) return range - 1;
  int pos;
  const money_t above = clamp_money(int64_t(increment) - l.raise_min);
  if (l.last_raise <= 0) {
    const int d = steps_to_reach(l.bet_unit, above);
    pos = d == 0 ? 0 : d - 1;
  } else if (increment == l.last_raise) {
    pos = 0;
  } else {
    pos = std::max(1, steps_to_reach(l.bet_unit, above));
  }
  // The last position means raise_max: any other amount stays below it.
  return std::clamp(pos, 0, std::max(0, range - 2));
}

std::optional<money_t> typed_raise_increment(const raise_limits_t& l, const wxString& text,
                                             bool real_money, money_t base, wxString* refusal)
{
  const typed_amount_t typed = read_typed_amount(text, real_money);
  if (!typed.ok) {
    if (refusal) *refusal = typed.error;
    return std::nullopt;
  }
  const money_t total = typed.value;
  // With 300 as base, a typed total of 700 is an increment of 400. The difference stays in 64 bits
  // until it has passed the checks.
  const int64_t increment = int64_t(total) - base;
  // The last raise's size is offered even outside the range; "no last
  // raise" (0) is no amount to offer.
  const bool last_raise = l.last_raise > 0 && increment == l.last_raise;
  if (!last_raise && (increment < l.raise_min || increment > l.raise_max)) {
    if (refusal) {
      // The limits are turned back into totals so that the message speaks of the same kind of
      // number as the player typed. Both share one choice about decimals.
      const money_t totals[] = {clamp_money(int64_t(base) + l.raise_min), clamp_money(int64_t(base) + l.raise_max)};
      const bool decimals = list_needs_decimals(totals, 2, real_money);
      // TRANSLATORS: why a bet or raise typed into the raise edit is not
      // taken: %1$s and %2$s are the smallest and the largest total allowed.
      *refusal = wxString::Format(_("Type an amount from %1$s to %2$s."),
                                  money_display_text(totals[0], real_money, decimals),
                                  money_display_text(totals[1], real_money, decimals));
    }
    return std::nullopt;
  }
  // The narrowing loses nothing: the value lies between two money_t limits or equals last_raise.
  return money_t(increment);
}

namespace {

int64_t pot_base(const quick_raise_input_t& in)
{
  return int64_t(in.pot) - in.rake + in.call_amount;
}

bool in_limits(const raise_limits_t& l, int64_t v) { return l.raise_min <= v && v <= l.raise_max; }

}  // namespace

quick_buttons_t quick_button_states(const quick_raise_input_t& in, bool allin_enabled, bool wide)
{
  quick_buttons_t q;
  const raise_limits_t& l = in.limits;
  const int64_t potbase = pot_base(in);
  if (in.stage < STAGE_FLOP) {
    // Before the flop the buttons are multiples of the minimum raise: with minimum 200 and maximum
    // 900, x2 (400) and x3 (600) are on and x5 (1000) is off.
    q.enabled[0] = l.raise_max >= 2 * int64_t(l.raise_min);
    q.enabled[1] = l.raise_max >= 3 * int64_t(l.raise_min);
    q.enabled[2] = l.raise_max >= 5 * int64_t(l.raise_min);
    q.labels = {"x2", "x3", "x5"};
  } else {
    // The fraction is rounded before it is tested: a pot base of 10000 cents gives 3333, and it is
    // 3400 that must lie within the limits.
    q.enabled[0] = in_limits(l, round_pot_fraction(clamp_money(potbase / 3), in.real_money));
    q.enabled[1] = in_limits(l, round_pot_fraction(clamp_money(potbase / 2), in.real_money));
    q.enabled[2] = in_limits(l, round_pot_fraction(clamp_money(2 * potbase / 3), in.real_money));
    if (wide) {
      // TRANSLATORS: a quick bet button: a fraction of the pot ("1/3") and
      // the pot's initial (English "1/3 p").
      const wxString format = wxGETTEXT_IN_CONTEXT("fraction of the pot", "%s p");
      q.labels = {wxString::Format(format, "1/3"), wxString::Format(format, "1/2"), wxString::Format(format, "2/3")};
    } else
      q.labels = {"1/3", "1/2", "2/3"};
  }
  // The comparison is strict: a pot base of 500 and a call of 100 against 600 chips is not below.
  // In pot limit that turns the pot button off and the all-in button on, so exactly one of the two
  // is enabled.
  const bool pot_below_chips = potbase + in.call_amount < in.chips;
  if (in.limit == LIMIT_POT) {
    q.enabled[3] = pot_below_chips;
    q.enabled[4] = !pot_below_chips;
  } else {
    q.enabled[3] = pot_below_chips;
    q.enabled[4] = allin_enabled;
  }
  return q;
}

// The same three button ids mean multiples before the flop and pot fractions after it. With pot
// 900 and call 300 in cents, the fractions of 1200 are 400, 600 and 800, small enough to need no
// rounding. The pot and all-in ids match no case and are handled after the switches, whatever the
// stage.
money_t quick_raise_amount(int button, const quick_raise_input_t& in)
{
  const raise_limits_t& l = in.limits;
  const int64_t potcall = int64_t(in.call_amount) + in.pot;
  if (in.stage < STAGE_FLOP) {
    switch (button) {
      case BTN_RAISE_X2: return clamp_money(2 * int64_t(l.raise_min));
      case BTN_RAISE_X3: return clamp_money(3 * int64_t(l.raise_min));
      case BTN_RAISE_X5: return clamp_money(5 * int64_t(l.raise_min));
    }
  } else {
    switch (button) {
      case BTN_RAISE_X2: return round_pot_fraction(clamp_money(potcall / 3), in.real_money);
      case BTN_RAISE_X3: return round_pot_fraction(clamp_money(potcall / 2), in.real_money);
      case BTN_RAISE_X5: return round_pot_fraction(clamp_money(2 * potcall / 3), in.real_money);
    }
  }
  if (button == BTN_RAISE_POT) return clamp_money(potcall);
  if (button == BTN_RAISE_ALLIN) return l.raise_max;
  return 0;
}
