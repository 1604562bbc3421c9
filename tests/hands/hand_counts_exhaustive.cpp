// Every 5-, 6- and 7-card set through the Stud Hi/Lo evaluator (the high
// hand of Hold'em and Stud plus the eight-or-better low), counted per
// category, per distinct hand class and per low; and the quick path for
// common hands checked against the general search on every set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "hands/low_hands.h"

namespace {

constexpr int kClassDigits = 13 * 13 * 13 * 13 * 13;

struct tally_t {
  std::array<std::uint64_t, 10> categories{};
  std::uint64_t lows = 0;
  std::uint64_t total = 0;
  std::uint64_t path_mismatches = 0;
  std::vector<std::uint8_t> classes = std::vector<std::uint8_t>(10 * kClassDigits);

  void add(const tally_t& o)
  {
    for (size_t i = 0; i < categories.size(); ++i) categories[i] += o.categories[i];
    lows += o.lows;
    total += o.total;
    path_mismatches += o.path_mismatches;
    for (size_t i = 0; i < classes.size(); ++i) classes[i] |= o.classes[i];
  }
  size_t distinct_classes() const { return static_cast<size_t>(std::count(classes.begin(), classes.end(), 1)); }
};

// A hand class is its category plus the ranks of its five cards (their order
// is fixed by the category's card order).
int class_key(const hand_result_t& r)
{
  int key = r.category;
  for (int c : r.cards) key = key * 13 + (c / 4);
  return key;
}

void evaluate(CStudHLHand& hand, card_mask_t mask, tally_t& t)
{
  hand.pHand = mask;
  hand.hi_valid = 0;
  hand.lo_valid = 0;
  const hand_result_t& r = *hand.checkCards(1);
  ++t.categories[r.category];
  t.classes[class_key(r)] = 1;
  t.lows += hand.checkLoCards()->found;
  ++t.total;
  // The search from category 2 takes the general path; below a straight
  // flush it must give the same result field by field, written or not.
  if (r.category != HAND_STRAIGHT_FLUSH) {
    hand_result_t from_one;
    hand_result_t from_two;
    std::memset(&from_one, 0x5A, sizeof from_one);
    std::memset(&from_two, 0x5A, sizeof from_two);
    evaluate_high_hand(mask, 1, from_one);
    evaluate_high_hand(mask, 2, from_two);
    t.path_mismatches += std::memcmp(&from_one, &from_two, sizeof from_one) != 0;
  }
}

// Sets of `n` cards from 52: the two lowest cards pick the job, the rest
// are enumerated below them; jobs are shared by all cores.
void enumerate_rest(CStudHLHand& hand, card_mask_t mask, int from, int left, tally_t& t)
{
  if (left == 0) {
    evaluate(hand, mask, t);
    return;
  }
  for (int c = from; c <= 52 - left; ++c) enumerate_rest(hand, mask | card_bit(c), c + 1, left - 1, t);
}

tally_t enumerate_all(int n)
{
  std::vector<std::pair<int, int>> jobs;
  for (int a = 0; a < 52; ++a)
    for (int b = a + 1; b < 52; ++b) jobs.push_back({a, b});
  std::atomic<size_t> next{0};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<tally_t> tallies(threads);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) {
    pool.emplace_back([&, i] {
      CStudHLHand hand;
      for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
        const auto [a, b] = jobs[j];
        enumerate_rest(hand, card_bit(a) | card_bit(b), b + 1, n - 2, tallies[i]);
      }
    });
  }
  for (auto& t : pool) t.join();
  tally_t sum;
  for (const auto& t : tallies) sum.add(t);
  return sum;
}

std::array<std::uint64_t, 10> categories(std::initializer_list<std::uint64_t> per_category)
{
  std::array<std::uint64_t, 10> out{};
  std::copy(per_category.begin(), per_category.end(), out.begin() + 1);
  return out;
}

}  // namespace

TEST(HandCountsExhaustive, FiveCardSets)
{
  const tally_t t = enumerate_all(5);
  EXPECT_EQ(t.total, 2598960u);
  EXPECT_EQ(t.path_mismatches, 0u);
  EXPECT_EQ(t.categories, categories({40, 624, 3744, 5108, 10200, 54912, 123552, 1098240, 1302540}));
  EXPECT_EQ(t.distinct_classes(), 7462u);
  EXPECT_EQ(t.lows, 57344u);
}

TEST(HandCountsExhaustive, SixCardSets)
{
  const tally_t t = enumerate_all(6);
  EXPECT_EQ(t.total, 20358520u);
  EXPECT_EQ(t.path_mismatches, 0u);
  EXPECT_EQ(t.categories, categories({1844, 14664, 165984, 205792, 361620, 732160, 2532816, 9730740, 6612900}));
}

TEST(HandCountsExhaustive, SevenCardSets)
{
  const tally_t t = enumerate_all(7);
  EXPECT_EQ(t.total, 133784560u);
  EXPECT_EQ(t.path_mismatches, 0u);
  EXPECT_EQ(t.categories,
            categories({41584, 224848, 3473184, 4047644, 6180020, 6461620, 31433400, 58627800, 23294460}));
  EXPECT_EQ(t.distinct_classes(), 4824u);
  EXPECT_EQ(t.lows, 24530944u);
}
