/*
 * Splits the bets of a street into chip stacks and cuts a seat's amount back into them.
 * add_front_stacks turns the part not yet covered into chip counts, then calls take_chips once per
 * new stack; each call shrinks the same counts, so no chip is used twice. front_stack_amounts only
 * reads the stacks.
 */
#include "table/front_stacks.h"

#include <algorithm>
#include <cstdint>

money_t take_chips(int count, chip_counts_t& counts, bool cents)
{
  int64_t taken = 0;
  for (int i = 0; i < chip_kinds && count > 0; ++i) {
    const int n = std::min(count, counts[size_t(i)]);
    if (n <= 0) continue;
    counts[size_t(i)] -= n;
    count -= n;
    const int64_t face = i < chip_unit_kinds ? int64_t(chip_unit_values[i]) * (cents ? 100 : 1)
                                             : int64_t(chip_cent_values[i - chip_unit_kinds]);
    taken += face * n;
  }
  return clamp_money(taken);
}

void add_front_stacks(front_stacks_t& stacks, money_t in_front, bool cents)
{
  int used = 0;
  int64_t sum = 0;
  for (int i = 0; i < kFrontStacks; ++i) {
    // Ends one past the last non-zero entry, which is where new stacks start.
    if (stacks[size_t(i)] != 0) used = i + 1;
    sum += stacks[size_t(i)];
  }
  if (in_front <= 0 || sum >= in_front) return;
  const int64_t rest = in_front - sum;
  chip_counts_t counts{};
  const int chips = cents ? count_chips(rest / 100, rest % 100, counts) : count_chips(rest, 0, counts);
  if (chips <= 0) return;
  // Rounded up: 13 chips at 6 per stack ask for 3 stacks.
  const int new_stacks = std::min((chips + kChipsPerStack - 1) / kChipsPerStack, sum == 0 ? 4 : 3);
  const int free_slots = kFrontStacks - used;
  if (free_slots < new_stacks) {
    // The first stacks become one, the others move down to make room.
    const int shift = new_stacks - free_slots;
    // With four stacks in use and two new ones, shift is 2: stacks 0 to 2 merge into the first,
    // stack 3 moves to index 1, and indexes 2 and 3 become free. The sum stays the same.
    int64_t merged = 0;
    for (int i = 0; i <= shift; ++i) merged += stacks[size_t(i)];
    stacks[0] = clamp_money(merged);
    for (int i = 1; i < kFrontStacks; ++i) stacks[size_t(i)] = i + shift < kFrontStacks ? stacks[size_t(i + shift)] : 0;
    used -= shift;
  }
  // Rounded up so that the counts are used up: 13 chips in 3 stacks go out as 5, 5 and 3, from the
  // highest index down.
  const int per_stack = (chips + new_stacks - 1) / new_stacks;
  for (int i = used + new_stacks - 1; i >= used; --i) stacks[size_t(i)] = take_chips(per_stack, counts, cents);
}

std::vector<money_t> front_stack_amounts(const front_stacks_t& stacks, money_t in_front)
{
  std::vector<money_t> out;
  money_t left = in_front;
  for (money_t s : stacks) {
    if (left <= 0) break;
    if (s <= 0) continue;
    // Stacks of 10 and 20 with 25 in front give 10 and 15.
    const money_t part = std::min(left, s);
    out.push_back(part);
    left -= part;
  }
  // Stacks that do not cover the amount (not expected): the rest on top.
  if (left > 0) {
    if (out.empty())
      out.push_back(left);
    else
      out.back() = clamp_money(int64_t(out.back()) + left);
  }
  return out;
}
