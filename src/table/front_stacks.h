// The chips in front of the seats on one street, as up to four stacks that
// every seat of a table shares: the first bet of a street defines the first
// stacks, a call repeats them, a raise adds stacks (two stacks merge when
// all four are in use). A seat draws its amount as stacks of these sizes,
// left to right. Plain logic without a display.
#pragma once

#include <array>
#include <vector>

#include "common/money_text.h"
#include "table/table_state.h"
#include "ui/cards_money.h"

constexpr int kFrontStacks = 4;
constexpr int kChipsPerStack = 6;  // a new stack holds about this many chips
using front_stacks_t = std::array<money_t, kFrontStacks>;

// Takes up to `count` chips from `counts` (made by count_chips), largest
// denomination first: the unit chips (worth 100 times their face on a
// real-money table), then the cent chips. Returns the value taken.
money_t take_chips(int count, chip_counts_t& counts, bool cents);

// A seat now has `in_front` before it: when the stacks do not cover it, the
// rest is added as new stacks (at most four without stacks, three more
// otherwise; the highest new entry gets the largest chips).
void add_front_stacks(front_stacks_t& stacks, money_t in_front, bool cents);

// The stacks a seat with `in_front` draws, left to right: each entry's
// size while the amount lasts, the last one what is left.
std::vector<money_t> front_stack_amounts(const front_stacks_t& stacks, money_t in_front);
