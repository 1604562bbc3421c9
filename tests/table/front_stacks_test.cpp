// The shared chip stacks in front of the seats: blinds, calls, raises that
// need more stacks than are free, real-money amounts and the split a seat
// draws.
#include "table/front_stacks.h"

#include <gtest/gtest.h>

namespace {

front_stacks_t stacks(money_t a, money_t b = 0, money_t c = 0, money_t d = 0) { return {a, b, c, d}; }

}  // namespace

TEST(FrontStacks, TakeChipsTakesTheLargestChipsFirst)
{
  chip_counts_t counts{};
  // 1234 chips: 1000, 2 x 100, 25, 5, 4 x 1 (9 chips).
  ASSERT_EQ(count_chips(1234, 0, counts), 9);
  EXPECT_EQ(take_chips(3, counts, false), 1000 + 100 + 100);
  EXPECT_EQ(take_chips(2, counts, false), 25 + 5);
  EXPECT_EQ(take_chips(10, counts, false), 4);  // only four are left
  EXPECT_EQ(take_chips(1, counts, false), 0);
  // On a real-money table a unit chip is worth 100 cents; cent chips their face.
  chip_counts_t money{};
  ASSERT_EQ(count_chips(12, 30, money), 2 + 2 + 2);  // 5, 5, 1, 1 | 25, 5
  EXPECT_EQ(take_chips(2, money, true), 1000);
  EXPECT_EQ(take_chips(3, money, true), 200 + 25);
  EXPECT_EQ(take_chips(1, money, true), 5);
}

TEST(FrontStacks, BlindsCallsAndRaisesShareTheStacks)
{
  front_stacks_t s{};
  // Small blind 1, then big blind 2: (1, 1, 0, 0), and the big blind is two
  // stacks of one chip.
  add_front_stacks(s, 1, false);
  EXPECT_EQ(s, stacks(1));
  add_front_stacks(s, 2, false);
  EXPECT_EQ(s, stacks(1, 1));
  EXPECT_EQ(front_stack_amounts(s, 2), (std::vector<money_t>{1, 1}));
  // A call of 2 is covered: nothing changes and it draws the same stacks.
  add_front_stacks(s, 2, false);
  EXPECT_EQ(s, stacks(1, 1));
  // A raise to 8 adds one stack of the remaining 6 (one chip of 5, one of 1).
  add_front_stacks(s, 8, false);
  EXPECT_EQ(s, stacks(1, 1, 6));
  EXPECT_EQ(front_stack_amounts(s, 8), (std::vector<money_t>{1, 1, 6}));
  // The small blind's seat holds 1: one stack of the first size.
  EXPECT_EQ(front_stack_amounts(s, 1), (std::vector<money_t>{1}));
  EXPECT_TRUE(front_stack_amounts(s, 0).empty());
}

TEST(FrontStacks, ManyChipsMakeAtMostFourStacksFirstThenThree)
{
  // 25 chips of 5,000,000: five stacks wanted, four allowed, seven a stack.
  front_stacks_t s{};
  add_front_stacks(s, 5000000 * 25, false);
  EXPECT_EQ(s, stacks(4 * 5000000, 7 * 5000000, 7 * 5000000, 7 * 5000000));
  // With one stack in use, at most three more (nine a stack, filled from the top).
  front_stacks_t t = stacks(10);
  add_front_stacks(t, 10 + 5000000 * 25, false);
  EXPECT_EQ(t, stacks(10, 7 * 5000000, 9 * 5000000, 9 * 5000000));
  // The highest new entry takes the largest chips: 1475 is 1000, 4 x 100,
  // 3 x 25 (8 chips, two stacks of four).
  front_stacks_t u{};
  add_front_stacks(u, 1475, false);
  EXPECT_EQ(u, stacks(100 + 75, 1000 + 300));
}

TEST(FrontStacks, AllFourInUseMergesTheFirstTwo)
{
  front_stacks_t s = stacks(1, 1, 1, 1);
  add_front_stacks(s, 4 + 5, false);  // one more stack of one chip (5)
  EXPECT_EQ(s, stacks(2, 1, 1, 5));
  EXPECT_EQ(front_stack_amounts(s, 9), (std::vector<money_t>{2, 1, 1, 5}));
  // Two more stacks needed with all four in use: the first three merge.
  // 480 is 4 x 100, 3 x 25 and 5 (8 chips, two stacks).
  front_stacks_t t = stacks(1, 1, 1, 1);
  add_front_stacks(t, 4 + 480, false);
  EXPECT_EQ(t, stacks(3, 1, 80, 400));
}

TEST(FrontStacks, RealMoneyAmountsSplitIntoUnitsAndCents)
{
  front_stacks_t s{};
  // 0.50 small blind, 1.00 big blind.
  add_front_stacks(s, 50, true);
  EXPECT_EQ(s, stacks(50));
  add_front_stacks(s, 100, true);
  EXPECT_EQ(s, stacks(50, 50));
  // A raise to 12.30: 11.30 more = 5, 5, 1 units and 25, 5 cents (5 chips).
  add_front_stacks(s, 1230, true);
  EXPECT_EQ(s, stacks(50, 50, 1130));
}

TEST(FrontStacks, AmountsBeyondTheStacksGoOnTheLastOne)
{
  EXPECT_EQ(front_stack_amounts(stacks(0), 7), (std::vector<money_t>{7}));
  EXPECT_EQ(front_stack_amounts(stacks(2, 3), 9), (std::vector<money_t>{2, 7}));
  EXPECT_TRUE(front_stack_amounts(stacks(2, 3), -4).empty());
}
