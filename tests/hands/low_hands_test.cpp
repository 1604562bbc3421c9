/*
 * Checks the eight-or-better low in Omaha and Stud Hi/Lo, its cache, and the comparison of two
 * lows. Own and board cards are added, checkLoCards reports in found whether there is a low and
 * lists its cards from highest to lowest, and compare_lo_hands ranks two hands by those cards.
 * Aces count low, and straights and pairs do not spoil a low as long as five different ranks
 * remain.
 */
#include "hands/low_hands.h"

#include <gtest/gtest.h>

#include <string>

#include "card_text_parse.h"

TEST(OmahaLow, TwoOwnAndThreeBoardCards)
{
  // A low needs two own and three board cards of five different ranks. In "Ac 2d Kh Ks" with "Ad
  // 3c 4h" the board ace repeats the own one, which leaves four ranks and no low.
  struct {
    const char* own;
    const char* board;
    const char* low;  // nullptr: none
  } const table[] = {
      {"Ac 2d Kh Ks", "3c 4h 5s Qd Qc", "5s 4h 3c 2d Ac"},
      {"Ac 2d 3h 4s", "5c 6d Kh", nullptr},
      // The eight and the seven go: own 2 3, board A 4 5.
      {"2c 3d Kh Ks", "Ac 4h 5s 7d 8c", "5s 4h 3d 2c Ac"},
      {"Ac 2d Kh Ks", "Ad 3c 4h Qd Qc", nullptr},
      // The own three goes, not the deuce.
      {"Ac 2d 3h Ks", "4c 5d 6h 7s 8c", "6h 5d 4c 2d Ac"},
      // The three comes from the board.
      {"Ac 2d 3h 4s", "3c 5d 6h 7s 8c", "6h 5d 3c 2d Ac"},
      {"Ac 2d 3h 4s", "", nullptr},
      {"Kc Kd Qh 4s", "Ac 2d 5h 6s 7c", nullptr},
      {"Kc Kd 3h 4s", "Ac 2d 5h Qs Qc", "5h 4s 3h 2d Ac"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.own) + " / " + row.board);
    COmahaHLHand h;
    for (int c : card_list(row.own)) h.add_pcard(c);
    for (int c : card_list(row.board)) h.add_ccard(c);
    const lo_hand_result_t& r = *h.checkLoCards();
    EXPECT_EQ(r.found, row.low ? 1 : 0);
    // The slots are compared only when a low was found; without one their content is not part of
    // the check.
    if (row.low) {
      EXPECT_EQ(slots(r), row.low);
    }
  }
}

TEST(StudLow, LowestFiveRanks)
{
  struct {
    const char* cards;
    const char* low;
  } const table[] = {
      {"Ac 2d 3h 4s 5c 6d 7h", "5c 4s 3h 2d Ac"},
      {"8c 7d 6h 5s 4c Kd Kh", "8c 7d 6h 5s 4c"},
      {"Ac Ad 2h 3s 4c 9d 9h", nullptr},
      // The lowest card of each rank.
      {"2s 2c 3d 4h 5c Ah As", "5c 4h 3d 2c Ah"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.cards);
    CStudHLHand h;
    for (int c : card_list(row.cards)) h.add_pcard(c);
    const lo_hand_result_t& r = *h.checkLoCards();
    EXPECT_EQ(r.found, row.low ? 1 : 0);
    if (row.low) {
      EXPECT_EQ(slots(r), row.low);
    }
  }
}

TEST(Low, HoldemAndOmahaHaveNone)
{
  CHand holdem;
  COmahaHand omaha;
  for (int c : card_list("Ac 2d 3h 4s")) {
    holdem.add_pcard(c);
    omaha.add_pcard(c);
  }
  for (int c : card_list("5c 6d 7h")) {
    holdem.add_ccard(c);
    omaha.add_ccard(c);
  }
  // Ace to seven would make a low by Stud rules, so a result of none comes from the hand class and
  // not from the cards.
  EXPECT_EQ(holdem.checkLoCards()->found, 0);
  EXPECT_EQ(omaha.checkLoCards()->found, 0);
  EXPECT_EQ(compare_lo_hands(&holdem, &omaha), 0);
}

TEST(Low, CachedUntilACardComes)
{
  CStudHLHand h;
  for (int c : card_list("Ac 2d 3h 4s")) h.add_pcard(c);
  EXPECT_EQ(h.checkLoCards()->found, 0);
  // Writing the mask directly leaves the cached "none" in place. Adding the same card through
  // add_pcard then drops the cache, even though its bit is already set.
  h.pHand |= cards("5c");
  EXPECT_EQ(h.checkLoCards()->found, 0);
  h.add_pcard(card("5c"));
  EXPECT_EQ(h.checkLoCards()->found, 1);
}

TEST(CompareLoHands, Signs)
{
  // 1 means the first hand has the better, lower low. The highest cards are compared first, so a
  // six-high low loses to a five-high one whatever follows. A hand with a low beats one without,
  // and two hands without a low tie.
  struct {
    const char* first;
    const char* second;
    int result;
  } const table[] = {
      {"5c 4d 3h 2s Ac", "6c 5d 4h 3s 2c", 1},
      {"7c 5d 4h 3s 2c", "6c 5d 4h 3s 2d", -1},
      {"6c 4d 3h 2s Ac", "5c 4d 3h 2s Ad", -1},
      // Ace against deuce in the last slot.
      {"6c 5d 4h 3s Ac", "6d 5c 4s 3h 2c", 1},
      {"6d 5c 4s 3h 2c", "6c 5d 4h 3s Ac", -1},
      {"5c 4d 3h 2s Ac", "5d 4c 3s 2h Ad", 0},
      {"5c 4d 3h 2s Ac", "Kc Kd 3h 2s Ac", 1},
      {"Kc Kd 3h 2s Ac", "5c 4d 3h 2s Ac", -1},
      {"Kc Kd 3h 2s Ac", "Qc Qd 3h 2s Ac", 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.first) + " vs " + row.second);
    CStudHLHand a;
    CStudHLHand b;
    for (int c : card_list(row.first)) a.add_pcard(c);
    for (int c : card_list(row.second)) b.add_pcard(c);
    EXPECT_EQ(compare_lo_hands(&a, &b), row.result);
  }
}
