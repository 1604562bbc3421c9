// Omaha high hands: exactly two own (hole) cards and three board cards.
#pragma once

#include "hands/hand.h"

class COmahaHand : public CHand {
public:
  hand_result_t* checkCards(int first) override;
};

// The best Omaha high hand of the own cards and the board, searched from
// category `first` on, written into `result`. Every category writes
// category, cards and mask; first_kicker all but the ace-to-five straights.
void evaluate_omaha_high_hand(card_mask_t own, card_mask_t board, int first, hand_result_t& result);
