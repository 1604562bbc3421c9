// Card codes and 64-bit card masks.
//
// A card code is rank index * 4 + suit (rank 0 = deuce ... 12 = ace, suits
// clubs, diamonds, hearts, spades); bit n of a card mask stands for code n.
// The four cards of one rank are adjacent bits, clubs lowest; bits 52 to 63
// are never set by the evaluators.
#pragma once

#include <bit>
#include <cstdint>

using card_mask_t = std::uint64_t;

constexpr int kCardCount = 52;
constexpr int kRankCount = 13;
constexpr int kAceRank = 12;
constexpr card_mask_t kAllCards = (card_mask_t{1} << kCardCount) - 1;
// Every card of suit 0 (clubs); shift left by the suit for the others.
constexpr card_mask_t kClubsMask = 0x0001111111111111ULL;

constexpr bool is_card_code(int code) { return code >= 0 && code < kCardCount; }
constexpr int card_rank(int code) { return code >> 2; }
constexpr int card_suit(int code) { return code & 3; }
constexpr int card_code(int rank, int suit) { return rank * 4 + suit; }
constexpr card_mask_t card_bit(int code) { return card_mask_t{1} << code; }
constexpr card_mask_t rank_cards(int rank) { return card_mask_t{0xF} << (rank * 4); }
constexpr card_mask_t suit_cards(int suit) { return kClubsMask << suit; }

// The number of cards among codes 0 to 51.
inline int count_cards(card_mask_t mask) { return std::popcount(mask & kAllCards); }

// The highest card code in a non-empty mask. (Telling the compiler that
// the mask is not empty spares the zero test in the evaluators' loops.)
inline int highest_card(card_mask_t mask)
{
  if (mask == 0) __builtin_unreachable();
  return 63 - std::countl_zero(mask);
}
// The lowest card code in a non-empty mask.
inline int lowest_card(card_mask_t mask)
{
  if (mask == 0) __builtin_unreachable();
  return std::countr_zero(mask);
}
