#include "hands/hand.h"

#include <array>

namespace {

// A card mask summarised in one 64-bit word, from one table entry per byte
// value and byte position (a byte holds two ranks of four suits), so that
// the seven entries are simply added: present ranks at bit 0, pairs at bit
// 13, three or four of a rank at bit 26 (13 bits each), and the cards of
// each suit in 6-bit fields from bit 40.
constexpr int kQuickTwos = 13;
constexpr int kQuickThreesPlus = 26;
constexpr int kQuickSuits = 40;
constexpr std::uint64_t kQuickSuitUnits = 0x41041;  // 1 in each 6-bit suit field
// Added to a summary, sets bit 5 of every suit field with five or more cards.
constexpr std::uint64_t kQuickFlushBias = (27 * kQuickSuitUnits) << kQuickSuits;
constexpr std::uint64_t kQuickFlushOrThrees =
    ((32 * kQuickSuitUnits) << kQuickSuits) | (std::uint64_t{0x1FFF} << kQuickThreesPlus);

struct quick_tables_t {
  std::array<std::array<std::uint64_t, 256>, 7> entry{};
};

constexpr int byte_rank_count(int b, int half)
{
  return std::popcount(static_cast<unsigned>((b >> (4 * half)) & 0xF));
}

constexpr int byte_suit_count(int b, int s) { return ((b >> s) & 1) + ((b >> (s + 4)) & 1); }

constexpr quick_tables_t make_quick_tables()
{
  quick_tables_t t;
  for (int k = 0; k < 7; ++k) {
    for (int b = 0; b < 256; ++b) {
      std::uint64_t e = 0;
      for (int half = 0; half < 2; ++half) {
        const int n = byte_rank_count(b, half);
        const int rank = 2 * k + half;
        if (n >= 1) e |= std::uint64_t{1} << rank;
        if (n == 2) e |= std::uint64_t{1} << (kQuickTwos + rank);
        if (n >= 3) e |= std::uint64_t{1} << (kQuickThreesPlus + rank);
      }
      for (int s = 0; s < 4; ++s)
        e += static_cast<std::uint64_t>(byte_suit_count(b, s)) << (kQuickSuits + 6 * s);
      t.entry[k][b] = e;
    }
  }
  return t;
}

constexpr int kWheelTop = 3;  // the five as the top of the ace-to-five straight

// For a 13-bit rank mask: the top rank index of its highest straight (4 to
// 12), kWheelTop for the ace-to-five straight alone, -1 for none.
constexpr std::array<std::int8_t, 8192> make_straight_tops()
{
  std::array<std::int8_t, 8192> t{};
  for (int m = 0; m < 8192; ++m) {
    int top = -1;
    for (int r = kAceRank; r >= 4 && top < 0; --r)
      if (((m >> (r - 4)) & 0x1F) == 0x1F) top = r;
    if (top < 0 && (m & 0x100F) == 0x100F) top = kWheelTop;
    t[m] = static_cast<std::int8_t>(top);
  }
  return t;
}

// For a mask of the ranks held exactly twice (no rank three times): the
// cards of the pairs that count (the two highest), the category and the
// rank values of those pairs.
struct pair_choice_t {
  card_mask_t cards;
  std::int8_t category;
  std::int8_t primary;
  std::int8_t secondary;
};

constexpr std::array<pair_choice_t, 8192> make_pair_choices()
{
  std::array<pair_choice_t, 8192> t{};
  for (unsigned twos = 0; twos < 8192; ++twos) {
    pair_choice_t& c = t[twos];
    c.category = HAND_HIGH_CARD;
    if (twos == 0) continue;
    const int high = 31 - std::countl_zero(twos);
    c.cards = rank_cards(high);
    c.category = HAND_ONE_PAIR;
    c.primary = static_cast<std::int8_t>(high + 2);
    const unsigned lower = twos & ~(1u << high);
    if (lower == 0) continue;
    const int low = 31 - std::countl_zero(lower);
    c.cards |= rank_cards(low);
    c.category = HAND_TWO_PAIRS;
    c.secondary = static_cast<std::int8_t>(low + 2);
  }
  return t;
}

constexpr std::array<pair_choice_t, 8192> kPairChoices = make_pair_choices();
constexpr quick_tables_t kQuickTables = make_quick_tables();
constexpr std::array<std::int8_t, 8192> kStraightTops = make_straight_tops();

// Highest suit present in a rank's four-bit group (spades first).
constexpr std::array<std::int8_t, 16> kHighestSuit = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};

inline int top_rank(unsigned ranks) { return 31 - std::countl_zero(ranks); }

inline int highest_of_rank(card_mask_t all, int rank)
{
  return rank * 4 + kHighestSuit[(all >> (rank * 4)) & 0xF];
}

// The 13-bit rank mask of one suit.
inline unsigned suit_ranks(card_mask_t all, int suit)
{
  std::uint64_t x = (all >> suit) & kClubsMask;
  x = (x | (x >> 3)) & 0x0303030303030303ULL;
  x = (x | (x >> 6)) & 0x000F000F000F000FULL;
  x = (x | (x >> 12)) & 0x000000FF000000FFULL;
  x = (x | (x >> 24)) & 0x1FFFULL;
  return static_cast<unsigned>(x);
}

inline card_mask_t without_lowest(card_mask_t set, int n)
{
  for (; n > 0; --n) set &= set - 1;
  return set;
}

// Fills cards, mask and first_kicker from a combination of `comb_count`
// cards out of `total`: the combination plus the highest other cards up to
// five (or the highest five of a larger combination), in descending code
// order. Works from the low end: dropping the lowest bits is cheaper than
// walking down from the top.
inline void assemble(card_mask_t all, int total, card_mask_t comb, int comb_count, hand_result_t& r)
{
  r.mask = comb;
  card_mask_t take;
  int taken;
  int first_kicker = -1;
  if (comb_count >= 5) {
    take = without_lowest(comb, comb_count - 5);
    taken = 5;
  } else {
    const int wanted = 5 - comb_count;
    const int others = total - comb_count;
    card_mask_t kickers = all & ~comb;
    if (others > wanted) kickers = without_lowest(kickers, others - wanted);
    if (kickers != 0) first_kicker = highest_card(kickers);
    take = comb | kickers;
    taken = comb_count + (others < wanted ? others : wanted);
  }
  if (taken == 5) {
    // The usual case, with a fixed count the compiler unrolls.
    for (int i = 4; i >= 0; --i) {
      r.cards[i] = lowest_card(take);
      take &= take - 1;
    }
  } else {
    for (int i = taken; i < 5; ++i) r.cards[i] = -1;
    for (int i = taken - 1; i >= 0; --i) {
      r.cards[i] = lowest_card(take);
      take &= take - 1;
    }
  }
  r.first_kicker = first_kicker >= 0 ? first_kicker : r.cards[0];
}

[[gnu::always_inline]] inline std::uint64_t quick_summary(card_mask_t all)
{
  std::uint64_t q = 0;
  for (int k = 0; k < 7; ++k) q += kQuickTables.entry[k][static_cast<unsigned>(all >> (8 * k)) & 0xFF];
  return q;
}

// The number of cards, from the suit fields of a summary.
inline int summary_total(std::uint64_t q)
{
  return static_cast<int>((((q >> kQuickSuits) * kQuickSuitUnits) >> 18) & 63);
}

// Rank and suit summary of a card mask.
struct summary_t {
  unsigned present;  // ranks with cards
  unsigned twos;     // ranks with exactly two cards
  unsigned threes;   // ... exactly three
  unsigned fours;    // ... all four
  std::uint64_t suits;        // 6-bit field s: cards of suit s
  std::uint64_t flush_suits;  // bit 5 of field s: five or more of suit s
  int total;
};

// Unpacks the summary `q` of `all`.
inline summary_t summarise(card_mask_t all, std::uint64_t q)
{
  summary_t m;
  m.present = static_cast<unsigned>(q) & 0x1FFF;
  m.twos = static_cast<unsigned>(q >> kQuickTwos) & 0x1FFF;
  const unsigned threes_plus = static_cast<unsigned>(q >> kQuickThreesPlus) & 0x1FFF;
  m.fours = 0;
  for (unsigned t = threes_plus; t != 0; t &= t - 1) {
    const int rank = std::countr_zero(t);
    if ((all & rank_cards(rank)) == rank_cards(rank)) m.fours |= 1u << rank;
  }
  m.threes = threes_plus & ~m.fours;
  m.suits = q >> kQuickSuits;
  // No suit field exceeds 13: adding 27 sets its bit 5 exactly from five on.
  m.flush_suits = (m.suits + 27 * kQuickSuitUnits) & (32 * kQuickSuitUnits);
  m.total = summary_total(q);
  return m;
}

// The whole category cascade, for any card set and first category.
// `q` is the summary of `all`.
[[gnu::noinline]] hand_result_t* evaluate_general(card_mask_t all, std::uint64_t q, int first, hand_result_t& r)
{
  const summary_t m = summarise(all, q);
  const unsigned present = m.present;
  const unsigned twos = m.twos;
  const unsigned threes = m.threes;
  const unsigned fours = m.fours;
  const std::uint64_t suits = m.suits;
  const std::uint64_t flush_suits = m.flush_suits;
  const int total = m.total;
  if (first < 1 || first > 8) first = HAND_HIGH_CARD;

  if (first <= HAND_STRAIGHT_FLUSH && flush_suits != 0) {
    // Highest top rank first; among equal tops clubs first; the ace-to-five
    // straight flush only when no other exists.
    int best_top = -1;
    int best_suit = 0;
    for (std::uint64_t f = flush_suits; f != 0; f &= f - 1) {
      const int s = std::countr_zero(f) / 6;
      const int top = kStraightTops[suit_ranks(all, s)];
      if (top > best_top) {
        best_top = top;
        best_suit = s;
      }
    }
    if (best_top > kWheelTop) {
      r.category = HAND_STRAIGHT_FLUSH;
      const card_mask_t comb = card_mask_t{0x11111} << ((best_top - 4) * 4 + best_suit);
      assemble(all, total, comb, 5, r);
      return &r;
    }
    if (best_top == kWheelTop) {
      r.category = HAND_STRAIGHT_FLUSH;
      for (int i = 0; i < 4; ++i) r.cards[i] = card_code(3 - i, best_suit);
      r.cards[4] = card_code(kAceRank, best_suit);
      return &r;
    }
  }
  if (first <= HAND_FOUR_OF_A_KIND && fours != 0) {
    const int t = top_rank(fours);
    r.category = HAND_FOUR_OF_A_KIND;
    r.primary = t + 2;
    assemble(all, total, rank_cards(t), 4, r);
    return &r;
  }
  if (first <= HAND_FULL_HOUSE && threes != 0) {
    const int t = top_rank(threes);
    const unsigned partners = (twos | threes | fours) & ~(1u << t);
    if (partners != 0) {
      const int p = top_rank(partners);
      const int pair_count = (twos >> p) & 1 ? 2 : ((threes >> p) & 1 ? 3 : 4);
      r.category = HAND_FULL_HOUSE;
      r.primary = t + 2;
      r.secondary = p + 2;
      assemble(all, total, all & (rank_cards(t) | rank_cards(p)), 3 + pair_count, r);
      return &r;
    }
  }
  if (first <= HAND_FLUSH && flush_suits != 0) {
    const int s = std::countr_zero(flush_suits) / 6;
    r.category = HAND_FLUSH;
    assemble(all, total, all & suit_cards(s), static_cast<int>((suits >> (6 * s)) & 63), r);
    return &r;
  }
  if (first <= HAND_STRAIGHT) {
    const int top = kStraightTops[present];
    if (top > kWheelTop) {
      r.category = HAND_STRAIGHT;
      for (int i = 0; i < 5; ++i) r.cards[i] = highest_of_rank(all, top - i);
      return &r;
    }
    if (top == kWheelTop) {
      r.category = HAND_STRAIGHT;
      for (int i = 0; i < 4; ++i) r.cards[i] = highest_of_rank(all, 3 - i);
      r.cards[4] = highest_of_rank(all, kAceRank);
      return &r;
    }
  }
  if (first <= HAND_THREE_OF_A_KIND && threes != 0) {
    const int t = top_rank(threes);
    r.category = HAND_THREE_OF_A_KIND;
    r.primary = t + 2;
    assemble(all, total, all & rank_cards(t), 3, r);
    return &r;
  }
  if (first <= HAND_ONE_PAIR && twos != 0) {
    const int high = 31 - std::countl_zero(twos);
    const unsigned lower = twos & ~(1u << high);
    r.primary = high + 2;
    if (first <= HAND_TWO_PAIRS && lower != 0) {
      const int low = 31 - std::countl_zero(lower);
      r.category = HAND_TWO_PAIRS;
      r.secondary = low + 2;
      assemble(all, total, all & (rank_cards(high) | rank_cards(low)), 4, r);
      return &r;
    }
    r.category = HAND_ONE_PAIR;
    assemble(all, total, all & rank_cards(high), 2, r);
    return &r;
  }
  r.category = HAND_HIGH_CARD;
  assemble(all, total, all, total, r);
  return &r;
}

// Five to seven cards with no flush, trips or quads, searched from the top:
// only a straight, pairs or a high card remain; handled with few branches.
[[gnu::always_inline]] inline hand_result_t* evaluate_high(card_mask_t all, int first, hand_result_t& r)
{
  all &= kAllCards;
  const std::uint64_t q = quick_summary(all);
  const int total = summary_total(q);
  // No suit field exceeds 13: adding 27 sets its bit 5 exactly from five on,
  // so one test finds a flush or three cards of a rank.
  const bool flush_or_threes = ((q + kQuickFlushBias) & kQuickFlushOrThrees) != 0;
  // One branch for all the reasons to take the general path.
  if ((first != HAND_STRAIGHT_FLUSH) | (static_cast<unsigned>(total - 5) > 2) | flush_or_threes)
    return evaluate_general(all, q, first, r);
  const int top = kStraightTops[q & 0x1FFF];
  if (top >= kWheelTop) {
    r.category = HAND_STRAIGHT;
    if (top > kWheelTop) {
      for (int i = 0; i < 5; ++i) r.cards[i] = highest_of_rank(all, top - i);
    } else {
      for (int i = 0; i < 4; ++i) r.cards[i] = highest_of_rank(all, 3 - i);
      r.cards[4] = highest_of_rank(all, kAceRank);
    }
    return &r;
  }
  // Pairs or a high card: one table entry gives the pairs that count, the
  // category and the rank values.
  const pair_choice_t choice = kPairChoices[(q >> kQuickTwos) & 0x1FFF];
  const card_mask_t comb = all & choice.cards;
  // The highest cards outside the pairs that still fit in five.
  card_mask_t kickers = all & ~comb;
  if (total >= 6) kickers &= kickers - 1;
  if (total == 7) kickers &= kickers - 1;
  r.category = choice.category;
  // A high card's combination is every card; it has no rank values.
  // Branches rather than mask selection: cheaper when successive sets are
  // alike (a whole-deck enumeration), and fast enough on random sets.
  r.mask = comb != 0 ? comb : all;
  if (comb != 0) r.primary = choice.primary;
  if (choice.category == HAND_TWO_PAIRS) r.secondary = choice.secondary;
  r.first_kicker = highest_card(kickers);
  card_mask_t take = comb | kickers;
  for (int i = 4; i >= 0; --i) {
    r.cards[i] = lowest_card(take);
    take &= take - 1;
  }
  return &r;
}

}  // namespace

void evaluate_high_hand(card_mask_t all, int first, hand_result_t& r)
{
  evaluate_high(all, first, r);
}

CHand::CHand()
{
  CHand::reset();
}

void CHand::reset()
{
  hi_valid = 0;
  lo_valid = 0;
  pHand = 0;
  cHand = 0;
}

void CHand::add_pcard(int code)
{
  if (!is_card_code(code)) return;
  pHand |= card_bit(code);
  hi_valid = 0;
  lo_valid = 0;
}

void CHand::add_ccard(int code)
{
  if (!is_card_code(code)) return;
  cHand |= card_bit(code);
  hi_valid = 0;
  lo_valid = 0;
}

hand_result_t* CHand::checkCards(int first)
{
  if (!hi_valid) {
    hi_valid = 1;  // set first: the evaluation then ends in a tail call
    return evaluate_high(pHand | cHand, first, hi_result);
  }
  return &hi_result;
}

lo_hand_result_t* CHand::checkLoCards()
{
  lo_result.found = 0;
  lo_valid = 1;
  return &lo_result;
}
