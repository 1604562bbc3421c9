#include "hands/hand.h"

namespace {

// Rank index of a card code; an empty slot (-1) ranks below every card.
int rank_of(int code) { return code >= 0 ? card_rank(code) : -1; }

bool in_mask(int code, card_mask_t mask) { return code >= 0 && (mask & card_bit(code)) != 0; }

// The first position at which the ranks of the two hands' cards differ
// (the last position when none differs before it).
int first_difference(const hand_result_t& a, const hand_result_t& b)
{
  int i = 0;
  while (i < 4 && rank_of(a.cards[i]) == rank_of(b.cards[i])) ++i;
  return i;
}

// Kickers (cards outside the combination) of both hands, highest first.
int compare_kickers(hand_result_t& a, const hand_result_t& b)
{
  int j = 0;
  for (int i = 0; i < 5; ++i) {
    if (in_mask(a.cards[i], a.mask)) continue;
    while (j < 5 && in_mask(b.cards[j], b.mask)) ++j;
    const int other = j < 5 ? b.cards[j] : -1;
    ++j;
    const int diff = rank_of(a.cards[i]) - rank_of(other);
    if (diff != 0) {
      a.decisive_kicker = a.cards[i];
      return diff * 1000;
    }
  }
  return 0;
}

}  // namespace

int compare_hands(CHand* first, CHand* second)
{
  hand_result_t& a = *first->checkCards(1);
  const hand_result_t& b = *second->checkCards(1);
  a.decisive_kicker = -1;
  if (a.category != b.category) return b.category - a.category;

  switch (a.category) {
  case HAND_STRAIGHT_FLUSH:
  case HAND_STRAIGHT:
    return rank_of(a.cards[0]) - rank_of(b.cards[0]);
  case HAND_FOUR_OF_A_KIND:
    if (a.primary != b.primary) return a.primary - b.primary;
    a.decisive_kicker = a.first_kicker;
    return (rank_of(a.first_kicker) - rank_of(b.first_kicker)) * 1000;
  case HAND_FULL_HOUSE:
    if (a.primary != b.primary) return a.primary - b.primary;
    return a.secondary - b.secondary;
  case HAND_FLUSH: {
    const int i = first_difference(a, b);
    return rank_of(a.cards[i]) - rank_of(b.cards[i]);
  }
  case HAND_THREE_OF_A_KIND:
  case HAND_ONE_PAIR:
    if (a.primary != b.primary) return a.primary - b.primary;
    return compare_kickers(a, b);
  case HAND_TWO_PAIRS:
    if (a.primary != b.primary) return a.primary - b.primary;
    if (a.secondary != b.secondary) return a.secondary - b.secondary;
    a.decisive_kicker = a.first_kicker;
    return (rank_of(a.first_kicker) - rank_of(b.first_kicker)) * 1000;
  default: {  // high card
    const int i = first_difference(a, b);
    a.decisive_kicker = a.cards[i];
    return (rank_of(a.cards[i]) - rank_of(b.cards[i])) * 1000;
  }
  }
}
