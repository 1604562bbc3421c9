// Seeded random deals against the brute-force reference: the category, the
// five cards shown (worth the best hand, and two own plus three board in
// Omaha), the compare_hands sign and the low.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hands/low_hands.h"
#include "hands/omaha_hand.h"
#include "reference_hands.h"

namespace {

constexpr int kDeals = 1000000;

// Runs `deals` deals over all cores; each returns an empty text or a
// description of a mismatch. Returns the number of mismatches and the first.
struct outcome_t {
  int mismatches = 0;
  std::string first;
};

// Thread t takes deals t, t + threads, t + 2 * threads and so on, so the shares add up to `deals`
// exactly: 10 deals on 4 threads split 3, 3, 2, 2. The callback runs on several threads at once,
// so any state it keeps between calls must be per thread. The cards dealt depend on the thread
// count as well as on the seed.
outcome_t run_deals(int deals, std::uint64_t seed, const std::function<std::string(std::mt19937_64&)>& deal)
{
  // hardware_concurrency may return 0 when the count is unknown; one thread then does all the
  // work.
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<int> mismatches{0};
  std::mutex lock;
  std::string first;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      std::mt19937_64 rng(seed + static_cast<std::uint64_t>(t));
      for (int i = t; i < deals; i += threads) {
        std::string error = deal(rng);
        if (error.empty()) continue;
        ++mismatches;
        // The counter is atomic, so the lock guards just the text. `first` is the mismatch that
        // got the lock first, not necessarily the one with the lowest deal number.
        std::lock_guard<std::mutex> guard(lock);
        if (first.empty()) first = error;
      }
    });
  }
  // The threads hold references to the locals above, so they must all end before the result is
  // read and the locals go away.
  for (auto& th : pool) th.join();
  return {mismatches.load(), first};
}

// `n` distinct cards in random order.
std::vector<int> deal_cards(std::mt19937_64& rng, int n)
{
  std::vector<int> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  // A Fisher-Yates shuffle stopped after n steps: step i picks from positions i to 51, so at i = 3
  // the offset is 0 to 48 and the cards already placed stay put. n must not exceed 52.
  for (int i = 0; i < n; ++i) std::swap(deck[i], deck[i + std::uniform_int_distribution<int>(0, 51 - i)(rng)]);
  deck.resize(n);
  return deck;
}

card_mask_t mask_of(const std::vector<int>& cards, int from, int count)
{
  card_mask_t m = 0;
  for (int i = from; i < from + count; ++i) m |= card_bit(cards[i]);
  return m;
}

std::string describe(const char* what, card_mask_t own, card_mask_t board, const hand_result_t& r)
{
  std::ostringstream out;
  out << what << ": own " << std::hex << own << " board " << board << std::dec << " category " << r.category
      << " cards";
  for (int c : r.cards) out << ' ' << c;
  return out.str();
}

// The reference value of the five cards a result shows (-1 when incomplete).
int shown_value(const hand_result_t& r)
{
  // -1 / 4 is 0 in C++, so value5 would count a missing card as a deuce; hence this check comes
  // first. Real values are at least 1 << 20, so -1 cannot match one.
  for (int c : r.cards)
    if (c < 0) return -1;
  return ref::value5(r.cards);
}

int shown_low(const lo_hand_result_t& r)
{
  return r.found ? ref::low5(r.cards) : -1;
}

// The own and board masks are disjoint in these deals, so counts of 2 and 3 account for all five
// cards and none can come from elsewhere.
bool two_plus_three(const int* cards, card_mask_t own, card_mask_t board)
{
  int o = 0;
  int b = 0;
  for (int i = 0; i < 5; ++i) {
    if (cards[i] < 0) return false;
    o += (own >> cards[i]) & 1;
    b += (board >> cards[i]) & 1;
  }
  return o == 2 && b == 3;
}

// Hold'em (two own cards each) and Stud (seven own cards each) on boards
// of `board_cards` cards.
std::string high_deal(std::mt19937_64& rng, int own_cards, int board_cards)
{
  // The cards of a come first, then those of b, then the board: on a Hold'em river, positions 0-1,
  // 2-3 and 4-8. In Stud the board mask is 0.
  const std::vector<int> cards = deal_cards(rng, 2 * own_cards + board_cards);
  const card_mask_t board = mask_of(cards, 2 * own_cards, board_cards);
  CHand a;
  CHand b;
  a.pHand = mask_of(cards, 0, own_cards);
  b.pHand = mask_of(cards, own_cards, own_cards);
  a.cHand = board;
  b.cHand = board;
  const int best_a = ref::best_high(a.pHand | board);
  const int best_b = ref::best_high(b.pHand | board);
  const hand_result_t& ra = *a.checkCards(1);
  if (ra.category != ref::category_of(best_a)) return describe("category", a.pHand, board, ra);
  if (shown_value(ra) != best_a) return describe("cards", a.pHand, board, ra);
  if (ref::sign(compare_hands(&a, &b)) != ref::sign(best_a - best_b))
    return describe("compare", a.pHand, board, ra) + " / " + describe("against", b.pHand, board, *b.checkCards(1));
  return {};
}

std::string omaha_deal(std::mt19937_64& rng, int board_cards)
{
  const std::vector<int> cards = deal_cards(rng, 8 + board_cards);
  const card_mask_t board = mask_of(cards, 8, board_cards);
  COmahaHLHand a;
  COmahaHLHand b;
  a.pHand = mask_of(cards, 0, 4);
  b.pHand = mask_of(cards, 4, 4);
  a.cHand = board;
  b.cHand = board;
  const int best_a = ref::best_omaha_high(a.pHand, board);
  const int best_b = ref::best_omaha_high(b.pHand, board);
  const hand_result_t& ra = *a.checkCards(1);
  if (ra.category != ref::category_of(best_a)) return describe("omaha category", a.pHand, board, ra);
  // An equal value can also come from a forbidden mix, such as one own card and four from the
  // board, so the origin of the cards is checked too.
  if (shown_value(ra) != best_a || !two_plus_three(ra.cards, a.pHand, board))
    return describe("omaha cards", a.pHand, board, ra);
  if (ref::sign(compare_hands(&a, &b)) != ref::sign(best_a - best_b))
    return describe("omaha compare", a.pHand, board, ra);

  const int low_a = ref::best_omaha_low(a.pHand, board);
  const int low_b = ref::best_omaha_low(b.pHand, board);
  const lo_hand_result_t& la = *a.checkLoCards();
  if (shown_low(la) != low_a || (la.found && !two_plus_three(la.cards, a.pHand, board)))
    return describe("omaha low", a.pHand, board, ra);
  // No low on either side is a tie, and a low beats none. Otherwise the smaller key wins, hence b
  // minus a: 5-4-3-2-A is 0x43210 and 8-7-6-5-4 is 0x76543, so a holding the first gives 1.
  const int expected = low_a < 0 && low_b < 0 ? 0 : low_a < 0 ? -1 : low_b < 0 ? 1 : ref::sign(low_b - low_a);
  if (ref::sign(compare_lo_hands(&a, &b)) != expected) return describe("omaha low compare", a.pHand, board, ra);
  return {};
}

std::string stud_low_deal(std::mt19937_64& rng)
{
  const std::vector<int> cards = deal_cards(rng, 14);
  // One pair of evaluators per thread: the constructor writes a debug line.
  thread_local CStudHLHand a;
  thread_local CStudHLHand b;
  // The pair lives on from the previous deal on this thread, so it is reset before the new masks
  // go in.
  a.reset();
  b.reset();
  a.pHand = mask_of(cards, 0, 7);
  b.pHand = mask_of(cards, 7, 7);
  const int low_a = ref::best_stud_low(a.pHand);
  const int low_b = ref::best_stud_low(b.pHand);
  const lo_hand_result_t& la = *a.checkLoCards();
  if (shown_low(la) != low_a) return describe("stud low", a.pHand, 0, *a.checkCards(1));
  const int expected = low_a < 0 && low_b < 0 ? 0 : low_a < 0 ? -1 : low_b < 0 ? 1 : ref::sign(low_b - low_a);
  if (ref::sign(compare_lo_hands(&a, &b)) != expected) return describe("stud low compare", a.pHand, 0, *a.checkCards(1));
  return {};
}

}  // namespace

TEST(RandomReference, HoldemRiver)
{
  const outcome_t o = run_deals(kDeals, 1001, [](std::mt19937_64& rng) { return high_deal(rng, 2, 5); });
  EXPECT_EQ(o.mismatches, 0) << o.first;
}

TEST(RandomReference, HoldemFlopAndTurn)
{
  // With five cards in all the reference has one hand to look at on the flop; the turn gives 6 and
  // the river 21.
  const outcome_t flop = run_deals(kDeals / 4, 1002, [](std::mt19937_64& rng) { return high_deal(rng, 2, 3); });
  EXPECT_EQ(flop.mismatches, 0) << flop.first;
  const outcome_t turn = run_deals(kDeals / 4, 1003, [](std::mt19937_64& rng) { return high_deal(rng, 2, 4); });
  EXPECT_EQ(turn.mismatches, 0) << turn.first;
}

TEST(RandomReference, StudSevenCards)
{
  const outcome_t o = run_deals(kDeals, 1004, [](std::mt19937_64& rng) { return high_deal(rng, 7, 0); });
  EXPECT_EQ(o.mismatches, 0) << o.first;
}

TEST(RandomReference, OmahaRiver)
{
  // Six pairs of own cards times ten board triples give 60 reference hands per player, for the
  // high and again for the low.
  const outcome_t o = run_deals(kDeals, 1005, [](std::mt19937_64& rng) { return omaha_deal(rng, 5); });
  EXPECT_EQ(o.mismatches, 0) << o.first;
}

TEST(RandomReference, OmahaFlopAndTurn)
{
  const outcome_t flop = run_deals(kDeals / 4, 1006, [](std::mt19937_64& rng) { return omaha_deal(rng, 3); });
  EXPECT_EQ(flop.mismatches, 0) << flop.first;
  const outcome_t turn = run_deals(kDeals / 4, 1007, [](std::mt19937_64& rng) { return omaha_deal(rng, 4); });
  EXPECT_EQ(turn.mismatches, 0) << turn.first;
}

TEST(RandomReference, StudLow)
{
  const outcome_t o = run_deals(kDeals, 1008, [](std::mt19937_64& rng) { return stud_low_deal(rng); });
  EXPECT_EQ(o.mismatches, 0) << o.first;
}
