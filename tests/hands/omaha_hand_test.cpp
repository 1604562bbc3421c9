#include "hands/omaha_hand.h"

#include <gtest/gtest.h>

#include <string>

#include "card_text_parse.h"

namespace {

struct omaha_case_t {
  const char* own;
  const char* board;
  int category;
  const char* cards;
  int primary;
  int secondary;
};

hand_result_t evaluate(const char* own, const char* board)
{
  COmahaHand h;
  for (int c : card_list(own)) h.add_pcard(c);
  for (int c : card_list(board)) h.add_ccard(c);
  return *h.checkCards(1);
}

}  // namespace

TEST(OmahaHand, TwoOwnAndThreeBoardCards)
{
  const omaha_case_t table[] = {
      // The highest trips (aces) finds no pair; the kings complete one.
      {"Ac Qd Qh 2s", "Ad Ah Kc Kd Kh", HAND_FULL_HOUSE, "Kh Kd Kc Qh Qd", 13, 12},
      {"Kc Kd 8s 3s", "Ac Ad Ah 7c 2d", HAND_FULL_HOUSE, "Ah Ad Ac Kd Kc", 14, 13},
      {"9h 8h 2c 2d", "7h 6h 5h Kc Ks", HAND_STRAIGHT_FLUSH, "9h 8h 7h 6h 5h", 0, 0},
      {"7c 7d Ac 2s", "7h 7s Kd 3c 4h", HAND_FOUR_OF_A_KIND, "Kd 7s 7h 7d 7c", 7, 0},
      {"Ah 3h 9c 9d", "Kh 7h 2h 5h Qc", HAND_FLUSH, "Ah Kh 7h 5h 3h", 0, 0},
      // Four hearts on the board and one in the hand: no flush.
      {"Ah 2c 3d 4s", "Kh Qh Jh 9h 5c", HAND_HIGH_CARD, "Ah Kh Qh Jh 4s", 0, 0},
      {"Ac Kd 7h 2s", "Qh Js Tc 3d 9h", HAND_STRAIGHT, "Ac Kd Qh Js Tc", 0, 0},
      {"9c 8d Jh Qs", "7c 6d 5h 4s 2c", HAND_STRAIGHT, "9c 8d 7c 6d 5h", 0, 0},
      // Seven to three has one own card; six to deuce drops the board deuce.
      {"3c 2d Jh Qs", "7c 6d 5h 4s 2c", HAND_STRAIGHT, "6d 5h 4s 3c 2d", 0, 0},
      {"Ac 2d Kh Ks", "3c 4h 5s 9d Jc", HAND_STRAIGHT, "5s 4h 3c 2d Ac", 0, 0},
      // Three straight ranks in the hand, two on the board.
      {"9c 8d 7h 2s", "6c 5d Kh Qs Jc", HAND_HIGH_CARD, "Kh Qs Jc 9c 8d", 0, 0},
      // Four own aces: neither quads nor trips; aces and kings.
      {"Ac Ad Ah As", "Kc Kd 2h 7s 9c", HAND_TWO_PAIRS, "As Ah Kd Kc 9c", 14, 13},
      // Three own aces and one on the board: trips with two board kickers.
      {"Ac Ad Ah 2s", "As Kd 7c 3h 9d", HAND_THREE_OF_A_KIND, "As Ah Ad Kd 9d", 14, 0},
      {"Qc Qd 7h 4s", "", HAND_ONE_PAIR, "Qd Qc -- -- --", 12, 0},
      {"Ac Jd 7h 4s", "", HAND_HIGH_CARD, "Ac Jd -- -- --", 0, 0},
      {"Qc Qd 7h 4s", "2c 5d 9h", HAND_ONE_PAIR, "Qd Qc 9h 5d 2c", 12, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.own) + " / " + row.board);
    const hand_result_t r = evaluate(row.own, row.board);
    EXPECT_EQ(r.category, row.category);
    EXPECT_EQ(slots(r), row.cards);
    EXPECT_EQ(r.primary, row.primary);
    EXPECT_EQ(r.secondary, row.secondary);
  }
}

TEST(OmahaHand, MaskAndFirstKicker)
{
  // Pocket pair before the flop: the pair is the mask, no kicker.
  hand_result_t r = evaluate("Qc Qd 7h 4s", "");
  EXPECT_EQ(r.mask, cards("Qc Qd"));
  EXPECT_EQ(r.first_kicker, card("Qd"));
  // Two pairs with the highest other board card as the kicker.
  r = evaluate("Ac Ad Ah As", "Kc Kd 2h 7s 9c");
  EXPECT_EQ(r.mask, cards("As Ah Kd Kc"));
  EXPECT_EQ(r.first_kicker, card("9c"));
  // High card: empty mask, the first card taken is the kicker.
  r = evaluate("Ac Jd 7h 4s", "");
  EXPECT_EQ(r.mask, 0u);
  EXPECT_EQ(r.first_kicker, card("Ac"));
  // The ace-to-five straight writes its mask but no kicker.
  COmahaHand h;
  h.hi_result.first_kicker = 77;
  for (int c : card_list("Ac 2d Kh Ks")) h.add_pcard(c);
  for (int c : card_list("3c 4h 5s 9d Jc")) h.add_ccard(c);
  EXPECT_EQ(h.checkCards(1)->mask, cards("5s 4h 3c 2d Ac"));
  EXPECT_EQ(h.checkCards(1)->first_kicker, 77);
}

TEST(OmahaHand, CompareUsesEachHandsOwnRules)
{
  // Hold'em rules would give both the board's flush; in Omaha only the
  // first hand has two hearts.
  COmahaHand a;
  COmahaHand b;
  for (int c : card_list("Ah 3h 9c 9d")) a.add_pcard(c);
  for (int c : card_list("Kc Qd 8s 2s")) b.add_pcard(c);
  for (int c : card_list("Kh 7h 2h 5h Qc")) {
    a.add_ccard(c);
    b.add_ccard(c);
  }
  EXPECT_GT(compare_hands(&a, &b), 0);
  EXPECT_EQ(b.checkCards(1)->category, HAND_TWO_PAIRS);
}
