/*
 * Checks the functions that feed the jackpot panel without opening a window: the choice of parts
 * to redraw, the order and spacing of the cards, the texts, and the countdown. Each test passes
 * literal inputs and compares the whole result, so the cases share no state.
 */
#include "lobby/jackpot_panel.h"

#include <gtest/gtest.h>

namespace {

jackpot_values_t state(uint64_t mask, money_t amount, uint32_t seconds, const char* leader)
{
  jackpot_values_t v;
  v.card_mask = mask;
  v.amount = amount;
  v.seconds = seconds;
  v.leader = leader;
  return v;
}

TEST(JackpotPanel, OnlyChangedPartsAreRedrawn)
{
  const jackpot_values_t shown = state(0x1f, 5000, 60, "ana");
  // The expected flags stand for hand, amount, time and leader, in that order. An empty mask sets
  // all four, although amount, time and leader are unchanged in that case.
  struct case_t {
    const char* what;
    jackpot_values_t next;
    bool force;
    jackpot_parts_t expect;
  } cases[] = {
      {"nothing changed", shown, false, {}},
      {"new leader only", state(0x1f, 5000, 60, "bob"), false, {false, false, false, true}},
      {"new hand and leader", state(0x3e, 5000, 60, "bob"), false, {true, false, false, true}},
      {"amount and time", state(0x1f, 6000, 59, "ana"), false, {false, true, true, false}},
      {"force", shown, true, {true, true, true, true}},
      {"hand gone", state(0, 5000, 60, "ana"), false, {true, true, true, true}},
  };
  for (const case_t& c : cases) EXPECT_EQ(jackpot_release(shown, c.next, c.force), c.expect) << c.what;
}

TEST(JackpotPanel, CardsHighestFirstAndSpacedInTheirRectangle)
{
  // As of spades, king of spades, deuce of clubs.
  EXPECT_EQ(jackpot_cards((uint64_t(1) << 51) | (uint64_t(1) << 47) | 1), (std::vector<int>{51, 47, 0}));
  // More than five bits: the five highest.
  EXPECT_EQ(jackpot_cards(0x7f), (std::vector<int>{6, 5, 4, 3, 2}));
  EXPECT_TRUE(jackpot_cards(0).empty());
  // Five cards leave four gaps, and the spare width is divided among them, rounding toward zero:
  // 13 / 4 gives 3, and -6 / 4 gives -1, a slight overlap.
  EXPECT_EQ(jackpot_card_gap(5 * 40, 40), 0);
  EXPECT_EQ(jackpot_card_gap(5 * 40 - 6, 40), -1);
  EXPECT_EQ(jackpot_card_gap(5 * 40 + 13, 40), 3);
}

TEST(JackpotPanel, Texts)
{
  // 3725 is 1 * 3600 + 2 * 60 + 5. Hours appear from 3600 on, without a leading zero, while
  // minutes and seconds keep two digits.
  EXPECT_EQ(jackpot_time_text(3725), "/center/Time left:\n[b1:02:05]");
  EXPECT_EQ(jackpot_time_text(3599), "/center/Time left:\n[b59:59]");
  EXPECT_EQ(jackpot_time_text(3600), "/center/Time left:\n[b1:00:00]");
  EXPECT_EQ(jackpot_time_text(36000 + 61), "/center/Time left:\n[b10:01:01]");
  EXPECT_EQ(jackpot_time_text(59), "/center/Time left:\n[b00:59]");
  EXPECT_EQ(jackpot_time_text(-5), "/center/Time left:\n[b00:00]");
  // In a frame translated once (the countdown's every second).
  EXPECT_EQ(jackpot_time_frame(), "/center/Time left:\n%s");
  EXPECT_EQ(jackpot_time_text(3725, "/center/Restzeit:\n%s"), "/center/Restzeit:\n[b1:02:05]");
  EXPECT_EQ(jackpot_leader_text(""), "/center/Nobody yet");
  // A name with brackets is shown literally.
  EXPECT_EQ(jackpot_leader_text("[x]"), "/center/Player:\n[b\\[x\\]]");
  EXPECT_TRUE(jackpot_amount_text(123456).StartsWith("[b "));
}

}  // namespace

TEST(JackpotPanel, TimeLeftCountsDownFromTheServersValue)
{
  // The arguments are the count, the tick it arrived at and the current tick, both in
  // milliseconds. Only whole elapsed seconds count: 999 ms take off nothing, 126'000 ms take off
  // 126.
  EXPECT_EQ(jackpot_seconds_left(3725, 1000, 1000), 3725);
  EXPECT_EQ(jackpot_seconds_left(3725, 1000, 1999), 3725);
  EXPECT_EQ(jackpot_seconds_left(3725, 1000, 2000), 3724);
  EXPECT_EQ(jackpot_seconds_left(3725, 1000, 1000 + 126'000), 3599);
  EXPECT_EQ(jackpot_seconds_left(5, 1000, 60'000), 0);  // never below 0
  EXPECT_EQ(jackpot_seconds_left(5, 9000, 1000), 5);    // a clock that went back counts nothing
}
