/*
 * Pins the arithmetic of bet sizing: the table of raise steps, the slider built on it, typed
 * amounts, the rounding of pot fractions and the quick buttons. The slider is checked in both
 * directions, from position to increment and back, mostly with limits of 20 to 1000 so that the
 * figures can be compared. Amounts near INT32_MAX recur, where a result has to stop at the limit
 * instead of wrapping.
 */
#include "table/bet_sizing.h"

#include <gtest/gtest.h>

#include "table/table_state.h"

namespace {

TEST(RaiseSteps, TableAndReach)
{
  EXPECT_EQ(raise_steps.size(), 60u);
  EXPECT_EQ(raise_steps[0], 0);
  EXPECT_EQ(raise_steps[15], 50);
  EXPECT_EQ(raise_steps[59], 2000000000);
  for (size_t i = 1; i < raise_steps.size(); ++i) EXPECT_LT(raise_steps[i - 1], raise_steps[i]);
  // The answer is the first index whose step times the unit reaches the amount. Step 15 is 50, so
  // 20 x 50 = 1000 covers 980 and 1000, while 1001 needs index 16.
  EXPECT_EQ(steps_to_reach(20, 980), 15);
  EXPECT_EQ(steps_to_reach(20, 0), 0);
  EXPECT_EQ(steps_to_reach(20, 1000), 15);
  EXPECT_EQ(steps_to_reach(20, 1001), 16);
  // Products beyond 32 bits are compared without overflow.
  EXPECT_EQ(steps_to_reach(INT32_MAX, INT32_MAX), 1);
  // 60, the size of the table, means that no step is enough: 1 x 2,000,000,000 stays below
  // INT32_MAX, and a unit of 0 gets nowhere.
  EXPECT_EQ(steps_to_reach(1, INT32_MAX), 60);
  EXPECT_EQ(steps_to_reach(0, 1), 60);
  EXPECT_EQ(get_raise_money(20, 15), 1000);
  // 1000 x 2,000,000,000 is held at INT32_MAX; below, an index past the end counts as the last
  // one.
  EXPECT_EQ(get_raise_money(1000, 59), INT32_MAX);
  EXPECT_EQ(get_raise_money(20, 99), get_raise_money(20, 59));
}

TEST(RaiseSlider, WorkedExample)
{
  raise_limits_t l{20, 1000, 0, 20};
  // From the minimum of 20 to 1000 is 980, reached at step 15; with position 0 that makes 16
  // positions.
  EXPECT_EQ(raise_slider_range(l), 16);
  const std::pair<int, money_t> positions[] = {{0, 20}, {1, 60}, {2, 100}, {14, 920}, {15, 1000}};
  for (auto [p, inc] : positions) EXPECT_EQ(raise_slider_increment(l, p), inc) << p;
  // With a last raise of 50 its size comes first.
  raise_limits_t r{20, 1000, 50, 20};
  EXPECT_EQ(raise_slider_range(r), 17);
  // The other positions move up by one and gain 50: 20 becomes 70 and 60 becomes 110, with the end
  // still held at 1000.
  EXPECT_EQ(raise_slider_increment(r, 0), 50);
  EXPECT_EQ(raise_slider_increment(r, 1), 70);
  EXPECT_EQ(raise_slider_increment(r, 2), 110);
  EXPECT_EQ(raise_slider_increment(r, 16), 1000);
}

TEST(RaiseSlider, PositionsFollowTheEditAndStayInRange)
{
  raise_limits_t l{20, 1000, 0, 20};
  EXPECT_EQ(raise_slider_position(l, 1000), 15);
  EXPECT_EQ(raise_slider_position(l, 20), 0);
  EXPECT_EQ(raise_slider_position(l, 100), 1);  // d = 2 (80 >= 80), d - 1
  raise_limits_t r{20, 1000, 50, 20};
  // Position 0 belongs to the last raise alone, so even the smaller minimum of 20 starts at 1.
  EXPECT_EQ(raise_slider_position(r, 50), 0);
  EXPECT_EQ(raise_slider_position(r, 20), 1);  // at least 1
  // A typed amount just below the maximum never lands on the last position.
  raise_limits_t wide{1, 2000000000, 7, 1};
  const int range = raise_slider_range(wide);
  EXPECT_LE(raise_slider_position(wide, 1999999999), range - 2);
  for (money_t inc : {money_t(1), money_t(7), money_t(1000), money_t(1999999999), money_t(2000000000)}) {
    const int p = raise_slider_position(wide, inc);
    EXPECT_GE(p, 0);
    EXPECT_LT(p, range);
  }
  // Every position of a range gives an amount inside the limits.
  for (int p = 0; p < range; ++p) {
    const money_t inc = raise_slider_increment(wide, p);
    EXPECT_TRUE(inc == wide.last_raise || (inc >= wide.raise_min && inc <= wide.raise_max)) << p;
  }
}

TEST(RaiseEdit, RefusesWhatItCannotUse)
{
  raise_limits_t l{20, 1000, 0, 20};
  // The typed figure is a total from which the last argument is taken: 60 - 10 gives 50. 1011
  // leaves 1001, one over the maximum, and 29 leaves 19, one under the minimum.
  EXPECT_EQ(typed_raise_increment(l, "60", false, 10), 50);
  EXPECT_EQ(typed_raise_increment(l, "1010", false, 10), 1000);
  EXPECT_FALSE(typed_raise_increment(l, "1011", false, 10));
  EXPECT_FALSE(typed_raise_increment(l, "29", false, 10));
  EXPECT_FALSE(typed_raise_increment(l, "10", false, 10));  // no raise at all: there was no last raise
  EXPECT_FALSE(typed_raise_increment(l, "abc", false, 10));
  EXPECT_FALSE(typed_raise_increment(l, "99999999999999", false, 10));
  // The last raise's total is taken even outside the range.
  raise_limits_t r{20, 1000, 5000, 20};
  EXPECT_EQ(typed_raise_increment(r, "5010", false, 10), 5000);
  // Real money: cents.
  raise_limits_t c{100, 10000, 0, 100};
  EXPECT_EQ(typed_raise_increment(c, "2.50", true, 50), 200);
}

TEST(PotFraction, Rounding)
{
  // Rounding goes up, and more coarsely for larger amounts: in cents 1234 becomes 1300 but 12345
  // becomes 13000. Small amounts, exact multiples and negatives stay, as does INT32_MAX, which has
  // no room above it.
  struct Case {
    money_t in;
    bool real;
    money_t out;
  } cases[] = {
      {1234, true, 1300},    {12345, true, 13000}, {987, true, 987},      {1000, true, 1000},
      {1001, true, 1100},    {101, false, 110},    {30, false, 30},       {10, false, 10},
      {11, false, 11},       {1234, false, 1240},  {411, true, 411},      {-50, true, -50},
      {INT32_MAX, true, INT32_MAX}, {INT32_MAX, false, INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(round_pot_fraction(c.in, c.real), c.out) << c.in << " " << c.real;
}

TEST(QuickButtons, EnableRules)
{
  quick_raise_input_t pre;
  pre.stage = STAGE_PREFLOP;
  pre.limit = LIMIT_NO;
  pre.chips = 1000;
  pre.limits = {20, 50, 0, 20};  // 2 x min <= max < 3 x min
  auto q = quick_button_states(pre, false, true);
  EXPECT_TRUE(q.enabled[0]);
  EXPECT_FALSE(q.enabled[1]);
  EXPECT_FALSE(q.enabled[2]);
  EXPECT_EQ(q.labels[0], "x2");

  quick_raise_input_t flop;
  flop.stage = STAGE_FLOP;
  flop.limit = LIMIT_NO;
  flop.pot = 90;
  flop.chips = 1000;
  flop.limits = {10, 1000, 0, 20};
  q = quick_button_states(flop, true, true);
  EXPECT_TRUE(q.enabled[0]);
  // After the flop the same buttons stand for parts of the pot of 90: a third, a half, two thirds
  // and the whole.
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_X2, flop), 30);
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_X3, flop), 45);
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_X5, flop), 60);
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_POT, flop), 90);
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_ALLIN, flop), 1000);
  EXPECT_TRUE(q.enabled[3]);
  EXPECT_TRUE(q.enabled[4]);  // kept outside pot limit
  EXPECT_EQ(q.labels[0], "1/3 p");
  EXPECT_EQ(quick_button_states(flop, true, false).labels[2], "2/3");

  quick_raise_input_t real = flop;
  real.real_money = true;
  real.pot = 1234;
  real.limits = {100, 100000, 0, 100};
  // 1234 / 3 is 411 in whole cents, an amount the rounding above leaves alone.
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_X2, real), 411);

  // Pot limit: a pot-sized raise reaching the stack leaves only all-in.
  quick_raise_input_t pl = flop;
  pl.limit = LIMIT_POT;
  // The pot-sized raise is 90, so 90 chips are used up by it while 91 leave one over; there the
  // two buttons change places.
  pl.chips = 90;
  q = quick_button_states(pl, false, true);
  EXPECT_FALSE(q.enabled[3]);
  EXPECT_TRUE(q.enabled[4]);
  pl.chips = 91;
  q = quick_button_states(pl, false, true);
  EXPECT_TRUE(q.enabled[3]);
  EXPECT_FALSE(q.enabled[4]);

  // Huge amounts do not overflow.
  quick_raise_input_t big = flop;
  big.pot = INT32_MAX;
  big.call_amount = INT32_MAX;
  big.limits = {1, INT32_MAX, 0, 1};
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_POT, big), INT32_MAX);
  EXPECT_GT(quick_raise_amount(BTN_RAISE_X5, big), 0);
  pre.limits = {INT32_MAX, INT32_MAX, 0, 1};
  EXPECT_EQ(quick_raise_amount(BTN_RAISE_X5, pre), INT32_MAX);
}

}  // namespace
