#include "hands/low_hands.h"

#include "common/debug.h"

// Per-evaluation trace lines; off by default (the table asks many times).
#ifdef MORVASK_HAND_TRACE
#define HAND_TRACE(...) debug_print(__VA_ARGS__)
#else
#define HAND_TRACE(...) \
  do { \
  } while (0)
#endif

namespace {

// The low ranks from the deuce up to the eight, then the ace.
constexpr int kLowRanks[8] = {0, 1, 2, 3, 4, 5, 6, kAceRank};
constexpr int kLowAce = 7;  // the ace's position in kLowRanks

}  // namespace

void evaluate_stud_low(card_mask_t all, lo_hand_result_t& r)
{
  // Ace first, then deuce to eight; the lowest card of each rank.
  static constexpr int kWalk[8] = {kAceRank, 0, 1, 2, 3, 4, 5, 6};
  int slot = 4;
  for (int rank : kWalk) {
    const card_mask_t set = all & rank_cards(rank);
    if (set == 0) continue;
    r.cards[slot--] = lowest_card(set);
    if (slot < 0) break;
  }
  r.found = slot < 0 ? 1 : 0;
}

void evaluate_omaha_low(card_mask_t own, card_mask_t board, lo_hand_result_t& r)
{
  own &= kAllCards;
  board &= kAllCards;
  r.found = 0;
  int own_card[8];
  int board_card[8];
  int ranks = 0;
  int own_count = 0;
  int board_count = 0;
  for (int i = 0; i < 8; ++i) {
    const card_mask_t set = (own | board) & rank_cards(kLowRanks[i]);
    own_card[i] = (set & own) != 0 ? lowest_card(set & own) : -1;
    board_card[i] = (set & board) != 0 ? lowest_card(set & board) : -1;
    ranks += set != 0;
    own_count += own_card[i] >= 0;
    board_count += board_card[i] >= 0;
  }
  if (ranks <= 4 || own_count < 2 || board_count < 3) return;

  // Surplus ranks leave from the eight down (the ace last) while both sides
  // keep their quotas.
  static constexpr int kDownward[8] = {6, 5, 4, 3, 2, 1, 0, kLowAce};
  for (int i : kDownward) {
    if (ranks <= 5) break;
    const bool has_own = own_card[i] >= 0;
    const bool has_board = board_card[i] >= 0;
    if (has_own && has_board) {
      if (board_count > 3 && own_count > 2) {
        own_card[i] = board_card[i] = -1;
        --own_count;
        --board_count;
        --ranks;
      }
    } else if (has_board) {
      if (board_count > 3) {
        board_card[i] = -1;
        --board_count;
        --ranks;
      }
    } else if (has_own) {
      if (own_count > 2) {
        own_card[i] = -1;
        --own_count;
        --ranks;
      }
    }
  }
  // A rank held on both sides keeps one card: the board gives way first.
  for (int i = 0; i < 8; ++i) {
    if (own_card[i] < 0 || board_card[i] < 0) continue;
    if (board_count >= 4) {
      board_card[i] = -1;
      --board_count;
    } else if (own_count >= 3) {
      own_card[i] = -1;
      --own_count;
    } else {
      return;
    }
  }
  // Remaining surplus from the highest card down; aces stay.
  for (int i = 6; i >= 0 && own_count > 2; --i) {
    if (own_card[i] >= 0) {
      own_card[i] = -1;
      --own_count;
    }
  }
  for (int i = 6; i >= 0 && board_count > 3; --i) {
    if (board_card[i] >= 0) {
      board_card[i] = -1;
      --board_count;
    }
  }
  static constexpr int kOutput[8] = {6, 5, 4, 3, 2, 1, 0, kLowAce};
  int slot = 0;
  for (int i : kOutput) {
    const int c = own_card[i] >= 0 ? own_card[i] : board_card[i];
    if (c < 0) continue;
    if (slot == 5) return;  // not five cards: no low (the quotas prevent it)
    r.cards[slot++] = c;
  }
  if (slot == 5) r.found = 1;
}

CStudHLHand::CStudHLHand()
{
  debug_print("CStudHLHand::CStudHLHand()\n");
}

lo_hand_result_t* CStudHLHand::checkLoCards()
{
  HAND_TRACE("CStudHLHand::checkLoCards()\n");
  if (lo_valid) return &lo_result;
  HAND_TRACE("CStudHLHand::checkLoCards() 1\n");
  lo_valid = 1;
  evaluate_stud_low(pHand | cHand, lo_result);
  return &lo_result;
}

lo_hand_result_t* COmahaHLHand::checkLoCards()
{
  if (lo_valid) return &lo_result;
  lo_valid = 1;
  evaluate_omaha_low(pHand, cHand, lo_result);
  return &lo_result;
}

int compare_lo_hands(CHand* first, CHand* second)
{
  const lo_hand_result_t& a = *first->checkLoCards();
  const lo_hand_result_t& b = *second->checkLoCards();
  if (!a.found && !b.found) return 0;
  if (!a.found) return -1;
  if (!b.found) return 1;
  for (int i = 0; i < 5; ++i) {
    const int ra = card_rank(a.cards[i]);
    const int rb = card_rank(b.cards[i]);
    if (ra == rb) continue;
    if (ra == kAceRank) return 1;
    if (rb == kAceRank) return -1;
    return rb - ra;
  }
  return 0;
}
