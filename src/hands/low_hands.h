// Eight-or-better low hands for the hi/lo games: five different ranks, all
// eight or lower, the ace lowest; straights and flushes do not count.
#pragma once

#include "hands/hand.h"
#include "hands/omaha_hand.h"

// Stud Hi/Lo: every card of the seat counts (all in pHand).
class CStudHLHand : public CHand {
public:
  CStudHLHand();
  lo_hand_result_t* checkLoCards() override;
};

// Omaha Hi/Lo: exactly two own and three board cards, high hand as Omaha.
class COmahaHLHand : public COmahaHand {
public:
  lo_hand_result_t* checkLoCards() override;
};

// The lowest five ranks of all the cards (Stud rules). Slots that a hand
// without a low does not reach keep their values.
void evaluate_stud_low(card_mask_t all, lo_hand_result_t& result);
// The best low of two own plus three board cards (Omaha rules).
void evaluate_omaha_low(card_mask_t own, card_mask_t board, lo_hand_result_t& result);

// > 0 when the first hand has the better low, < 0 when the second has,
// 0 when they are equal or neither has one.
int compare_lo_hands(CHand* first, CHand* second);
