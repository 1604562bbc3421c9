#include "hands/omaha_hand.h"

namespace {

constexpr int kNibbleCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The cards of one rank in a set: most counts here are of one rank, and a
// table lookup is cheaper than a general bit count.
inline int rank_count(card_mask_t set, int rank)
{
  return kNibbleCount[(set >> (rank * 4)) & 0xF];
}

// The highest rank of a non-empty 13-bit rank mask.
inline int top_rank(unsigned ranks)
{
  return 31 - std::countl_zero(ranks);
}

// The cards of one suit: the suit's bits summed by one multiplication into
// the top four bits (no partial sum exceeds 13, so nothing carries).
inline int suit_count(card_mask_t all, int suit)
{
  return static_cast<int>((((all >> suit) & kClubsMask) * kClubsMask) >> 48) & 0xF;
}

struct omaha_cards_t {
  card_mask_t own;
  card_mask_t board;
  card_mask_t all;
  // 13-bit rank masks: ranks with one or more, two or more, three or more
  // and four cards; the searches below visit only the ranks that can match.
  unsigned present = 0;
  unsigned pairs_plus = 0;
  unsigned threes_plus = 0;
  unsigned fours = 0;

  omaha_cards_t(card_mask_t own_cards, card_mask_t board_cards)
      : own(own_cards & kAllCards), board(board_cards & kAllCards), all(own | board)
  {
    for (int rank = 0; rank < kRankCount; ++rank) {
      const int n = rank_count(all, rank);
      present |= unsigned{n >= 1} << rank;
      pairs_plus |= unsigned{n >= 2} << rank;
      threes_plus |= unsigned{n >= 3} << rank;
      fours |= unsigned{n == 4} << rank;
    }
  }

  int own_count(card_mask_t set) const { return count_cards(set & own); }
  int board_count(card_mask_t set) const { return count_cards(set & board); }
};

card_mask_t without_lowest(card_mask_t set, card_mask_t side)
{
  return set & ~card_bit(lowest_card(set & side));
}

// The highest `n` cards of a set.
card_mask_t highest_cards(card_mask_t set, int n)
{
  card_mask_t kept = 0;
  for (; n > 0 && set != 0; --n) {
    const card_mask_t bit = card_bit(highest_card(set));
    kept |= bit;
    set ^= bit;
  }
  return kept;
}

// Fills cards, mask and first_kicker: the combination plus kickers by quota
// (two own and three board cards in all), in descending code order.
void assemble(const omaha_cards_t& h, card_mask_t comb, hand_result_t& r)
{
  r.mask = comb;
  int own_wanted = 2 - h.own_count(comb);
  int board_wanted = 3 - h.board_count(comb);
  int first_kicker = -1;
  int taken = 0;
  for (card_mask_t rest = h.all; rest != 0 && taken < 5;) {
    const int c = highest_card(rest);
    const card_mask_t bit = card_bit(c);
    rest ^= bit;
    bool take = (comb & bit) != 0;
    if (!take && (h.own & bit) != 0 && own_wanted > 0) {
      --own_wanted;
      take = true;
    } else if (!take && (h.board & bit) != 0 && board_wanted > 0) {
      --board_wanted;
      take = true;
    }
    if (!take) continue;
    if ((comb & bit) == 0 && first_kicker < 0) first_kicker = c;
    r.cards[taken++] = c;
  }
  for (int i = taken; i < 5; ++i) r.cards[i] = -1;
  r.first_kicker = first_kicker >= 0 ? first_kicker : r.cards[0];
}

// Three cards of a rank with three or four cards, at least one on the board:
// a fourth card goes (the lowest own one when only one of the four is a
// board card, else the lowest board card). 0 when the rank does not qualify.
card_mask_t trips_of_rank(const omaha_cards_t& h, int rank)
{
  card_mask_t set = h.all & rank_cards(rank);
  const int n = rank_count(set, rank);
  if (n < 3 || (set & h.board) == 0) return 0;
  if (n == 4) set = rank_count(set & h.board, rank) == 1 ? without_lowest(set, h.own) : without_lowest(set, h.board);
  return set;
}

bool find_straight_flush(const omaha_cards_t& h, hand_result_t& r)
{
  for (int top = kAceRank; top >= 4; --top) {
    for (int s = 0; s < 4; ++s) {
      const card_mask_t set = card_mask_t{0x11111} << ((top - 4) * 4 + s);
      if ((h.all & set) == set && h.own_count(set) == 2 && h.board_count(set) == 3) {
        r.category = HAND_STRAIGHT_FLUSH;
        assemble(h, set, r);
        return true;
      }
    }
  }
  for (int s = 0; s < 4; ++s) {
    const card_mask_t set = (card_mask_t{0x1111} << s) | card_bit(card_code(kAceRank, s));
    if ((h.all & set) == set && h.own_count(set) == 2 && h.board_count(set) == 3) {
      r.category = HAND_STRAIGHT_FLUSH;
      for (int i = 0; i < 4; ++i) r.cards[i] = card_code(3 - i, s);
      r.cards[4] = card_code(kAceRank, s);
      r.mask = set;
      return true;
    }
  }
  return false;
}

bool find_four_of_a_kind(const omaha_cards_t& h, hand_result_t& r)
{
  for (unsigned ranks = h.fours; ranks != 0; ranks &= ~(1u << top_rank(ranks))) {
    const int rank = top_rank(ranks);
    const card_mask_t set = rank_cards(rank);
    if (h.own_count(set) <= 2 && h.board_count(set) <= 3) {
      r.category = HAND_FOUR_OF_A_KIND;
      r.primary = rank + 2;
      assemble(h, set, r);
      return true;
    }
  }
  return false;
}

// Trips candidates from the highest down; the first one that a pair
// completes (two own and three board cards in all) gives the full house.
bool find_full_house(const omaha_cards_t& h, hand_result_t& r)
{
  for (unsigned candidates = h.threes_plus; candidates != 0; candidates &= ~(1u << top_rank(candidates))) {
    const int t = top_rank(candidates);
    const card_mask_t trips = trips_of_rank(h, t);
    if (trips == 0) continue;
    const int o = rank_count(trips & h.own, t);
    const int b = rank_count(trips & h.board, t);
    for (unsigned pairs = h.pairs_plus & ~(1u << t); pairs != 0; pairs &= ~(1u << top_rank(pairs))) {
      const int p = top_rank(pairs);
      card_mask_t pair = h.all & rank_cards(p);
      if (rank_count(pair, p) < 2 || rank_count(pair & h.own, p) < 2 - o || rank_count(pair & h.board, p) < 3 - b)
        continue;
      while (o + rank_count(pair & h.own, p) > 2) pair = without_lowest(pair, h.own);
      while (b + rank_count(pair & h.board, p) > 3) pair = without_lowest(pair, h.board);
      r.category = HAND_FULL_HOUSE;
      r.primary = t + 2;
      r.secondary = p + 2;
      assemble(h, trips | pair, r);
      return true;
    }
  }
  return false;
}

bool find_flush(const omaha_cards_t& h, hand_result_t& r)
{
  for (int s = 0; s < 4; ++s) {
    const card_mask_t set = h.all & suit_cards(s);
    if (count_cards(set) < 5 || h.own_count(set) < 2 || h.board_count(set) < 3) continue;
    r.category = HAND_FLUSH;
    assemble(h, highest_cards(set & h.own, 2) | highest_cards(set & h.board, 3), r);
    return true;
  }
  return false;
}

// One window of five ranks (from its top down; the ace last in the
// ace-to-five window): one own and one board card per rank at most, then
// surplus cards leave the mixed ranks from the top, board cards first.
// Returns the five cards or 0 when two own plus three board cannot be met.
card_mask_t straight_window(const omaha_cards_t& h, const int (&ranks)[5])
{
  int own_card[5];
  int board_card[5];
  int own = 0;
  int board = 0;
  for (int i = 0; i < 5; ++i) {
    const card_mask_t set = h.all & rank_cards(ranks[i]);
    own_card[i] = (set & h.own) != 0 ? highest_card(set & h.own) : -1;
    board_card[i] = (set & h.board) != 0 ? highest_card(set & h.board) : -1;
    own += own_card[i] >= 0;
    board += board_card[i] >= 0;
  }
  if (board < 3 || own < 2) return 0;
  for (int i = 0; i < 5 && board > 3; ++i) {
    if (own_card[i] >= 0 && board_card[i] >= 0) {
      board_card[i] = -1;
      --board;
    }
  }
  if (board > 3) return 0;
  for (int i = 0; i < 5 && own > 2; ++i) {
    if (own_card[i] >= 0 && board_card[i] >= 0) {
      own_card[i] = -1;
      --own;
    }
  }
  if (own > 2) return 0;
  card_mask_t kept = 0;
  for (int i = 0; i < 5; ++i) kept |= card_bit(own_card[i] >= 0 ? own_card[i] : board_card[i]);
  return kept;
}

bool find_straight(const omaha_cards_t& h, hand_result_t& r)
{
  auto has_rank = [&](int rank) { return ((h.present >> rank) & 1) != 0; };
  for (int top = kAceRank; top >= 4; --top) {
    const int ranks[5] = {top, top - 1, top - 2, top - 3, top - 4};
    bool complete = true;
    for (int rank : ranks) complete = complete && has_rank(rank);
    if (!complete) continue;
    const card_mask_t kept = straight_window(h, ranks);
    if (kept == 0) continue;
    r.category = HAND_STRAIGHT;
    assemble(h, kept, r);
    return true;
  }
  const int wheel[5] = {3, 2, 1, 0, kAceRank};
  for (int rank : wheel)
    if (!has_rank(rank)) return false;
  const card_mask_t kept = straight_window(h, wheel);
  if (kept == 0) return false;
  r.category = HAND_STRAIGHT;
  for (int i = 0; i < 5; ++i) r.cards[i] = highest_card(kept & rank_cards(wheel[i]));
  r.mask = kept;
  return true;
}

bool find_three_of_a_kind(const omaha_cards_t& h, hand_result_t& r)
{
  for (unsigned candidates = h.threes_plus; candidates != 0; candidates &= ~(1u << top_rank(candidates))) {
    const int t = top_rank(candidates);
    const card_mask_t trips = trips_of_rank(h, t);
    if (trips == 0) continue;
    r.category = HAND_THREE_OF_A_KIND;
    r.primary = t + 2;
    assemble(h, trips, r);
    return true;
  }
  return false;
}

// Pairs: two or more cards of a rank, surplus own cards dropped (lowest
// first); a rank that stays above two cards is no pair.
bool find_pairs(const omaha_cards_t& h, int first, hand_result_t& r)
{
  card_mask_t pairs[kRankCount];
  int ranks[kRankCount];
  int n = 0;
  for (unsigned candidates = h.pairs_plus; candidates != 0; candidates &= ~(1u << top_rank(candidates))) {
    const int rank = top_rank(candidates);
    card_mask_t set = h.all & rank_cards(rank);
    while (rank_count(set, rank) > 2 && (set & h.own) != 0) set = without_lowest(set, h.own);
    if (rank_count(set, rank) != 2) continue;
    pairs[n] = set;
    ranks[n] = rank;
    ++n;
  }
  if (n == 0 || first > HAND_ONE_PAIR) return false;
  if (first <= HAND_TWO_PAIRS) {
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        const card_mask_t both = pairs[i] | pairs[j];
        if (h.own_count(both) > 2 || h.board_count(both) > 3) continue;
        r.category = HAND_TWO_PAIRS;
        r.primary = ranks[i] + 2;
        r.secondary = ranks[j] + 2;
        assemble(h, both, r);
        return true;
      }
    }
  }
  r.category = HAND_ONE_PAIR;
  r.primary = ranks[0] + 2;
  assemble(h, pairs[0], r);
  return true;
}

}  // namespace

void evaluate_omaha_high_hand(card_mask_t own, card_mask_t board, int first, hand_result_t& r)
{
  const omaha_cards_t h(own, board);
  if (first < 1 || first > 8) first = HAND_HIGH_CARD;
  bool suited = false;  // five or more cards of one suit
  for (int s = 0; s < 4; ++s) suited = suited || suit_count(h.all, s) >= 5;

  if (first <= HAND_STRAIGHT_FLUSH && suited && find_straight_flush(h, r)) return;
  if (first <= HAND_FOUR_OF_A_KIND && find_four_of_a_kind(h, r)) return;
  if (first <= HAND_FULL_HOUSE && find_full_house(h, r)) return;
  if (first <= HAND_FLUSH && suited && find_flush(h, r)) return;
  if (first <= HAND_STRAIGHT && find_straight(h, r)) return;
  if (first <= HAND_THREE_OF_A_KIND && find_three_of_a_kind(h, r)) return;
  if (find_pairs(h, first, r)) return;
  r.category = HAND_HIGH_CARD;
  assemble(h, 0, r);
}

hand_result_t* COmahaHand::checkCards(int first)
{
  if (!hi_valid) {
    evaluate_omaha_high_hand(pHand, cHand, first, hi_result);
    hi_valid = 1;
  }
  return &hi_result;
}
