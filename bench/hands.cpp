// Hand evaluation speed: seven-card high hands (every set in order, and
// random sets) and Omaha Hi/Lo hands (high and low), each evaluation giving
// the full result (category, cards in order, kickers).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "hands/low_hands.h"
#include "hands/omaha_hand.h"

namespace {

// The evaluators write every result into the hand object, which escapes
// the optimiser (DoNotOptimize on its pointer), so nothing can be left out;
// the harness reads one field per hand to keep its own work small.
inline std::uint64_t digest(const hand_result_t& r)
{
  return static_cast<std::uint64_t>(r.cards[4] + r.category);
}

inline std::uint64_t evaluate(CHand* hand, card_mask_t mask)
{
  hand->pHand = mask;
  hand->invalidate_high();
  return digest(*hand->checkCards(1));
}

// The next set with as many cards in colex order (Gosper's hack).
inline card_mask_t next_set(card_mask_t x)
{
  const card_mask_t smallest = x & (~x + 1);
  const card_mask_t ripple = x + smallest;
  return ripple | (((x ^ ripple) >> 2) >> std::countr_zero(x));
}

// Every seven-card set once: each six-card set in colex order, then each
// card above its highest as the seventh, so the enumeration costs a shift
// and an OR per set and the evaluator is what is measured.
void seven_cards_in_order(benchmark::State& state)
{
  CHand holdem;
  CHand* hand = &holdem;
  benchmark::DoNotOptimize(hand);
  constexpr card_mask_t kEnd = card_mask_t{1} << 52;
  std::uint64_t sets = 0;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (card_mask_t six = 0x3F; six < kEnd; six = next_set(six)) {
      for (card_mask_t seventh = card_bit(highest_card(six) + 1); seventh < kEnd; seventh <<= 1) {
        sum += evaluate(hand, six | seventh);
        ++count;
      }
    }
    benchmark::DoNotOptimize(sum);
    if (count != 133784560) state.SkipWithError("wrong number of seven-card sets");
    sets += count;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(sets));
}
BENCHMARK(seven_cards_in_order)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<int> shuffled_deck(std::mt19937_64& rng, int n)
{
  std::vector<int> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  for (int i = 0; i < n; ++i) std::swap(deck[i], deck[i + std::uniform_int_distribution<int>(0, 51 - i)(rng)]);
  deck.resize(n);
  return deck;
}

void seven_cards_random(benchmark::State& state)
{
  constexpr int kSets = 1 << 20;
  std::mt19937_64 rng(7);
  std::vector<card_mask_t> sets(kSets);
  for (auto& m : sets) {
    m = 0;
    for (int c : shuffled_deck(rng, 7)) m |= card_bit(c);
  }
  CHand holdem;
  CHand* hand = &holdem;
  benchmark::DoNotOptimize(hand);
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (card_mask_t m : sets) sum += evaluate(hand, m);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSets);
}
BENCHMARK(seven_cards_random)->Unit(benchmark::kMillisecond);

void omaha_hi_lo_random(benchmark::State& state)
{
  constexpr int kDeals = 1 << 18;
  std::mt19937_64 rng(9);
  std::vector<std::pair<card_mask_t, card_mask_t>> deals(kDeals);
  for (auto& [own, board] : deals) {
    const std::vector<int> cards = shuffled_deck(rng, 9);
    own = board = 0;
    for (int i = 0; i < 4; ++i) own |= card_bit(cards[i]);
    for (int i = 4; i < 9; ++i) board |= card_bit(cards[i]);
  }
  COmahaHLHand omaha;
  CHand* hand = &omaha;
  benchmark::DoNotOptimize(hand);
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const auto& [own, board] : deals) {
      hand->reset();
      hand->pHand = own;
      hand->cHand = board;
      sum += digest(*hand->checkCards(1));
      const lo_hand_result_t& low = *hand->checkLoCards();
      sum += static_cast<std::uint64_t>(low.found ? low.cards[0] + low.cards[4] : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kDeals);
}
BENCHMARK(omaha_hi_lo_random)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
