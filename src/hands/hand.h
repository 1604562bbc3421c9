// Hand evaluators on card masks: the high hand of Hold'em and Stud (CHand),
// and the shared results that the Omaha and low-hand evaluators fill too.
//
// The table window keeps one evaluator per seat; evaluators only describe
// hands (the server decides winners). No allocation, no sorting.
#pragma once

#include <cstdint>

#include "hands/card_mask.h"

// High-hand categories; lower is better.
enum hand_category_t : std::int32_t {
  HAND_STRAIGHT_FLUSH = 1,  // a royal flush is one whose first card is an ace
  HAND_FOUR_OF_A_KIND = 2,
  HAND_FULL_HOUSE = 3,
  HAND_FLUSH = 4,
  HAND_STRAIGHT = 5,
  HAND_THREE_OF_A_KIND = 6,
  HAND_TWO_PAIRS = 7,
  HAND_ONE_PAIR = 8,
  HAND_HIGH_CARD = 9,
};

// The best high hand. Straights (and the ace-to-five straight flush) write
// only `category` and `cards` (the Omaha evaluator also `mask`); readers use
// only the fields their category writes.
struct hand_result_t {
  std::int32_t category;
  // The five cards, -1 in a slot without a card: descending card code
  // (combination and kickers mixed); straights from the top rank down, the
  // ace-to-five straight as 5 4 3 2 A.
  std::int32_t cards[5];
  // The highest kicker, or cards[0] when the hand has none (-1: no cards).
  std::int32_t first_kicker;
  // Written by compare_hands only: the first hand's card that decided.
  std::int32_t decisive_kicker;
  // The cards of the combination itself (kickers excluded).
  card_mask_t mask;
  // Rank values (rank index + 2): quads, trips, higher pair or pair ...
  std::int32_t primary;
  // ... and the full house's pair or the lower of two pairs.
  std::int32_t secondary;
};

// The eight-or-better low hand: when found, cards from the highest down,
// an ace always last.
struct lo_hand_result_t {
  std::int32_t found;
  std::int32_t cards[5];
};

// Hold'em and Stud evaluator, and the base of the others. The caller adds
// cards as they are dealt; each result is computed at most once per card set.
class CHand {
public:
  CHand();
  virtual ~CHand() = default;

  // Forgets all cards (the last results stay in place but are not valid).
  virtual void reset();
  // Adds an own (hole) card; in Stud every card of the seat is an own card.
  // A code outside 0 to 51 (a face-down card) adds nothing.
  virtual void add_pcard(int code);
  // Adds a board card; the same rules.
  virtual void add_ccard(int code);
  // The best high hand, searched from category `first` on (callers pass 1;
  // outside 1 to 8 gives the high card at once). Cached while no card comes.
  virtual hand_result_t* checkCards(int first);
  // The eight-or-better low; this game has none.
  virtual lo_hand_result_t* checkLoCards();

  // For code that writes pHand/cHand directly (the showdown).
  void invalidate_high() { hi_valid = 0; }

  hand_result_t hi_result{};
  lo_hand_result_t lo_result{};
  std::int32_t hi_valid = 0;
  std::int32_t lo_valid = 0;
  card_mask_t pHand = 0;  // own cards
  card_mask_t cHand = 0;  // board cards
};

// The best five-card high hand of all the cards in `all` (Hold'em and Stud
// rules), searched from category `first` on, written into `result`.
void evaluate_high_hand(card_mask_t all, int first, hand_result_t& result);

// > 0 when the first hand is better, < 0 when the second is, 0 when equal.
// A magnitude of 1000 or more means a kicker decided; the first hand's
// decisive_kicker then names it. Each hand is evaluated by its own rules.
int compare_hands(CHand* first, CHand* second);
