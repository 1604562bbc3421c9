/*
 * Checks the Hold'em evaluator from card texts to results: category, the five cards shown, pair
 * ranks, first kicker and mask, then the comparison of two hands. Cards go into a CHand as own or
 * board cards, checkCards searches once and keeps its result, and compare_hands works on two such
 * hands and leaves the deciding card in the first one's result. Categories count downwards in
 * strength, from 1 for a straight flush to 9 for a high card. The tests also pin the cache rules:
 * adding a valid card or calling invalidate_high forces a new search, while writing the masks
 * directly does not.
 */
#include "hands/hand.h"

#include <gtest/gtest.h>

#include <string>

#include "card_text_parse.h"

namespace {

// Deals every card as an own card. The result is returned by value because checkCards points to a
// result that must not be used after the local hand is gone.
hand_result_t evaluate(const std::string& text)
{
  CHand h;
  for (int c : card_list(text)) h.add_pcard(c);
  return *h.checkCards(1);
}

// One expected result. Fields that a category does not write are expected as 0, which holds only
// because each row is evaluated in a fresh hand.
struct high_case_t {
  const char* hand;
  int category;
  const char* cards;
  int primary;        // 0: not written by the category
  int secondary;      // 0: not written
  const char* kicker; // first_kicker; nullptr: not written, "--": -1
  const char* mask;   // nullptr: not written
};

}  // namespace

TEST(HighHand, CategoriesCardsAndFields)
{
  const high_case_t table[] = {
      {"Ah Kh Qh Jh Th 2c 3d", HAND_STRAIGHT_FLUSH, "Ah Kh Qh Jh Th", 0, 0, "Ah", "Ah Kh Qh Jh Th"},
      {"Kh Qh Jh Th 9h 8h 2c", HAND_STRAIGHT_FLUSH, "Kh Qh Jh Th 9h", 0, 0, "Kh", "Kh Qh Jh Th 9h"},
      {"5d 4d 3d 2d Ad 9c Kc", HAND_STRAIGHT_FLUSH, "5d 4d 3d 2d Ad", 0, 0, nullptr, nullptr},
      {"7c 7d 7h 7s Kc 2d 2h", HAND_FOUR_OF_A_KIND, "Kc 7s 7h 7d 7c", 7, 0, "Kc", "7c 7d 7h 7s"},
      {"Ac Ad Ah Kc Kd Kh 5s", HAND_FULL_HOUSE, "Ah Ad Ac Kh Kd", 14, 13, "Ah", "Ac Ad Ah Kc Kd Kh"},
      {"Kc Kd Ks 5c 5h 2d 9s", HAND_FULL_HOUSE, "Ks Kd Kc 5h 5c", 13, 5, "Ks", "Kc Kd Ks 5c 5h"},
      {"2h 5h 7h 9h Jh Kh 3c", HAND_FLUSH, "Kh Jh 9h 7h 5h", 0, 0, "Kh", "2h 5h 7h 9h Jh Kh"},
      {"9c 9s 8d 8h 7h 6s 5c 4d", HAND_STRAIGHT, "9s 8h 7h 6s 5c", 0, 0, nullptr, nullptr},
      {"Ac As 2d 3h 4s 5c Kd", HAND_STRAIGHT, "5c 4s 3h 2d As", 0, 0, nullptr, nullptr},
      {"8c 8d 8h Ac 3d 4h 9s", HAND_THREE_OF_A_KIND, "Ac 9s 8h 8d 8c", 8, 0, "Ac", "8c 8d 8h"},
      {"Qc Qd 9c 9d 5c 5d Ks", HAND_TWO_PAIRS, "Ks Qd Qc 9d 9c", 12, 9, "Ks", "Qc Qd 9c 9d"},
      {"Qc Qd 9c 9d 5c 5d 4s", HAND_TWO_PAIRS, "Qd Qc 9d 9c 5d", 12, 9, "5d", "Qc Qd 9c 9d"},
      {"9h 9s Ac Kd Qh 2c 3d", HAND_ONE_PAIR, "Ac Kd Qh 9s 9h", 9, 0, "Ac", "9h 9s"},
      {"Ac Ad", HAND_ONE_PAIR, "Ad Ac -- -- --", 14, 0, "Ad", "Ac Ad"},
      {"Ac Jd 7h 4s 2c 9d", HAND_HIGH_CARD, "Ac Jd 9d 7h 4s", 0, 0, "Ac", "Ac Jd 7h 4s 2c 9d"},
      {"", HAND_HIGH_CARD, "-- -- -- -- --", 0, 0, "--", ""},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.hand);
    const hand_result_t r = evaluate(row.hand);
    EXPECT_EQ(r.category, row.category);
    EXPECT_EQ(slots(r), row.cards);
    EXPECT_EQ(r.primary, row.primary);
    EXPECT_EQ(r.secondary, row.secondary);
    // Three cases: nullptr expects the untouched 0, "--" expects -1 for a hand without cards, and
    // a card text expects its code, so "Ah" gives 12 * 4 + 2 = 50.
    const int kicker = !row.kicker ? 0 : std::string(row.kicker) == "--" ? -1 : card(row.kicker);
    EXPECT_EQ(r.first_kicker, kicker);
    EXPECT_EQ(r.mask, row.mask ? cards(row.mask) : 0);
  }
}

TEST(HighHand, OwnAndBoardCardsCountAlike)
{
  CHand h;
  h.add_pcard(card("9h"));
  h.add_pcard(card("9s"));
  // The third nine comes from the board and joins the two own nines; the fours are both on the
  // board.
  for (int c : card_list("9c 4d 4h 2s Kc")) h.add_ccard(c);
  const hand_result_t& r = *h.checkCards(1);
  EXPECT_EQ(r.category, HAND_FULL_HOUSE);
  EXPECT_EQ(slots(r), "9s 9h 9c 4h 4d");
}

TEST(HighHand, CodesOutsideTheDeckAddNothing)
{
  CHand h;
  h.add_pcard(card("As"));
  // Fills the cache first, so that the hi_valid check at the end shows that a rejected code leaves
  // the cached result valid as well as the masks unchanged.
  h.checkCards(1);
  for (int code : {-1, 52, 253, 255, 1 << 20}) {
    h.add_pcard(code);
    h.add_ccard(code);
  }
  EXPECT_EQ(h.pHand, cards("As"));
  EXPECT_EQ(h.cHand, 0u);
  EXPECT_EQ(h.hi_valid, 1);
}

TEST(HighHand, ResultIsCachedUntilACardComes)
{
  CHand h;
  h.add_pcard(card("Ac"));
  h.add_pcard(card("Ad"));
  EXPECT_EQ(h.checkCards(1)->category, HAND_ONE_PAIR);
  // Written directly: no search until the cache is invalidated.
  h.pHand = cards("Ac Kd");
  EXPECT_EQ(h.checkCards(1)->category, HAND_ONE_PAIR);
  h.invalidate_high();
  EXPECT_EQ(h.checkCards(1)->category, HAND_HIGH_CARD);
  // The board king pairs the own Kd written above. The pair can be found only because add_ccard
  // drops the cached high card.
  h.add_ccard(card("Kc"));
  EXPECT_EQ(h.checkCards(1)->category, HAND_ONE_PAIR);
  EXPECT_EQ(h.checkCards(1)->primary, 13);
  h.reset();
  EXPECT_EQ(h.pHand | h.cHand, 0u);
  EXPECT_EQ(h.checkCards(1)->category, HAND_HIGH_CARD);
  EXPECT_EQ(h.checkCards(1)->first_kicker, -1);
}

TEST(HighHand, FirstCategoryOutsideOneToEightGivesHighCard)
{
  // These cards are a royal flush, so a high card here shows that no category search ran at all.
  for (int first : {0, 9, -3, 100}) {
    hand_result_t r{};
    evaluate_high_hand(cards("Ah Kh Qh Jh Th"), first, r);
    EXPECT_EQ(r.category, HAND_HIGH_CARD) << first;
  }
  hand_result_t r{};
  // Starting at 4 tries flush, straight and then three of a kind, so the aces count as trips
  // although the kings would fill them up.
  evaluate_high_hand(cards("Ah Ad Ac Kh Kd"), 4, r);  // past the full house
  EXPECT_EQ(r.category, HAND_THREE_OF_A_KIND);
}

namespace {

// The result is seen from the first hand: 1000 or -1000 when a kicker decides, 1 or -1 when
// anything else does, 0 for a tie. The decisive card is the first hand's own, even when that hand
// loses, as the swapped second row shows with 6c.
struct compare_case_t {
  const char* first;
  const char* second;
  const char* board;
  int result;
  const char* decisive;  // "--": -1
};

}  // namespace

TEST(CompareHands, SignsKickersAndDecisiveCard)
{
  const compare_case_t table[] = {
      // Same pair, king and queen shared: the third kicker decides.
      {"9h 7c", "9d 6c", "9s Kd Qc 4h 2s", 1000, "7c"},
      {"9d 6c", "9h 7c", "9s Kd Qc 4h 2s", -1000, "6c"},
      // Flushes differing in the fourth card: not a kicker.
      {"8h 3h", "7h 6h", "Ah Kh Qh 2c 2d", 1, "--"},
      // Identical high cards: a tie naming the fifth card.
      {"Ac Kd", "As Kh", "9c 7d 5h 3s 2c", 0, "5h"},
      // Straight flushes: the ace-to-five one loses to the six-high one.
      {"Ad 5d", "6d 5d", "4d 3d 2d Kc Qs", -1, "--"},
      // Quads on the board: the kicker decides.
      {"Ac 3d", "Kc 3h", "7c 7d 7h 7s 2c", 1000, "Ac"},
      // Two pairs on the board: the kicker decides; the same kicker ties.
      {"Ac 3d", "Kc 3h", "Qc Qd 9h 9s 2c", 1000, "Ac"},
      {"Ac 3d", "Ad 3h", "Qc Qd 9h 9s 2c", 0, "Ac"},
      // Different categories: second minus first.
      {"Ac Ad", "Kc Qd", "2h 7s 9c Jd 4h", 1, "--"},
      {"2c 3c", "Ac Ad", "Ah Kh 2h 3d 8s", -1, "--"},
      // Full houses: trips first, then the pair.
      {"Kc Kd", "Qc Qd", "Ks Qs 5c 5d 2h", 1, "--"},
      // Pair against the same pair with no kicker difference.
      {"As 2c", "Ah 3c", "Ac Kd Qh Js 8d", 0, "--"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.first) + " vs " + row.second + " on " + row.board);
    CHand a;
    CHand b;
    for (int c : card_list(row.first)) a.add_pcard(c);
    for (int c : card_list(row.second)) b.add_pcard(c);
    for (int c : card_list(row.board)) {
      a.add_ccard(c);
      b.add_ccard(c);
    }
    EXPECT_EQ(compare_hands(&a, &b), row.result);
    // Valid only after compare_hands has run, as the comparison writes this field into the first
    // hand's result.
    EXPECT_EQ(a.hi_result.decisive_kicker, std::string(row.decisive) == "--" ? -1 : card(row.decisive));
  }
}

TEST(CompareHands, StraightsCompareByTopCard)
{
  CHand wheel;
  CHand six;
  for (int c : card_list("Ac 2d 3h 4s 5c")) wheel.add_pcard(c);
  for (int c : card_list("2d 3h 4s 5c 6d")) six.add_pcard(c);
  // The ace counts low in the wheel, so its top card is the five and it loses to the six-high
  // straight.
  EXPECT_LT(compare_hands(&wheel, &six), 0);
  EXPECT_GT(compare_hands(&six, &wheel), 0);
  EXPECT_EQ(compare_hands(&six, &six), 0);
}

TEST(CountCards, CountsOnlyTheDeck)
{
  EXPECT_EQ(count_cards(0), 0);
  EXPECT_EQ(count_cards(kAllCards), 52);
  // Every bit of the mask is set here, and those above the 52 cards must not be counted.
  EXPECT_EQ(count_cards(~card_mask_t{0}), 52);
  EXPECT_EQ(count_cards(cards("As 2c Td")), 3);
}
