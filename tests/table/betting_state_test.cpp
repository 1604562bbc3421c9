/*
 * Feeds blinds, turns and player actions to the betting functions and checks what they change in
 * two objects: the betting state (option seat, bet unit, live boxes) and the table state (stage,
 * pot, dead money). The steps within a test build on each other, so the expected pots are running
 * totals and the order of calls matters.
 */
#include "table/betting_state.h"

#include <gtest/gtest.h>

#include "net/msg_ids.h"

namespace {

pokerTableState table6()
{
  pokerTableState t;
  t.seats = 6;
  t.small_bet = 10;
  t.big_bet = 20;
  return t;
}

TEST(BettingState, NewHandAndBlinds)
{
  betting_state_t b;
  pokerTableState t = table6();
  betting_new_hand(b, t);
  EXPECT_EQ(t.stage, STAGE_STARTED);
  EXPECT_EQ(b.bet_unit, 10);
  EXPECT_TRUE(b.preactions_live);
  // Cleared by hand, so that the later true can only come from the big blind's post; the small
  // blind leaves it false.
  b.preactions_live = false;
  betting_forced_bet(b, t, {MSG_USER_POSTED_SB, 0, 5, 0}, false);
  EXPECT_EQ(b.small_blind_seat, 0);
  EXPECT_FALSE(b.preactions_live);
  EXPECT_EQ(t.stage, STAGE_STARTED);
  // 5 + 10 makes the pot 15, and this post also moves the stage to preflop.
  betting_forced_bet(b, t, {MSG_USER_POSTED_BB, 1, 10, 0}, true);
  EXPECT_EQ(t.pot, 15);
  EXPECT_EQ(t.stage, STAGE_PREFLOP);
  EXPECT_EQ(b.option_seat, 1);
  EXPECT_EQ(b.big_blind_seat, 1);
  EXPECT_TRUE(b.preactions_live);
  // A missed big blind is live money but names no option seat.
  betting_forced_bet(b, t, {MSG_USER_POSTED_BB_DEBT, 3, 10, 0}, false);
  EXPECT_EQ(b.option_seat, 1);
  EXPECT_EQ(b.big_blind_seat, 1);
  EXPECT_EQ(t.pot, 25);
  EXPECT_EQ(t.pot_count, 0);
}

TEST(BettingState, DeadMoney)
{
  betting_state_t b;
  pokerTableState t = table6();
  t.pot = 15;
  EXPECT_EQ(betting_forced_bet(b, t, {MSG_USER_POSTED_SB_DEBT, 2, 5, 0}, false), 0);
  EXPECT_EQ(t.pot_count, 1);
  EXPECT_EQ(t.pots[0], 5);
  EXPECT_EQ(t.pot, 20);
  // The pot takes both parts, 20 + 5 + 10 = 35, while the dead money grows by 5 only.
  EXPECT_EQ(betting_forced_bet(b, t, {MSG_USER_POSTED_SBBB_DEBT, 3, 5, 10}, true), 1);
  EXPECT_EQ(t.pots[0], 10);  // only the dead small blind
  EXPECT_EQ(t.pot, 35);
  EXPECT_TRUE(b.preactions_live);
}

TEST(BettingState, NextToActRefreshesTheBoxes)
{
  betting_state_t b;
  next_to_act_t n{0, 10, 0, 10};
  auto e = betting_next_to_act(b, n);
  EXPECT_TRUE(e.refresh);
  EXPECT_TRUE(e.changed);
  EXPECT_EQ(b.min_raise_step, 10);
  // The same highest bet refreshes only while the boxes are live.
  e = betting_next_to_act(b, n);
  EXPECT_TRUE(e.refresh);  // live since the change
  EXPECT_FALSE(e.changed);
  // With the boxes no longer live, an unchanged highest bet asks for no refresh; the raise to 30
  // below does so again.
  b.preactions_live = false;
  e = betting_next_to_act(b, n);
  EXPECT_FALSE(e.refresh);
  e = betting_next_to_act(b, {1, 30, 20, 20});
  EXPECT_TRUE(e.refresh && e.changed);
  EXPECT_EQ(b.last_raise, 20);
}

TEST(BettingState, ActionsMoveThePot)
{
  betting_state_t b;
  b.option_seat = 1;
  pokerTableState t = table6();
  t.pot = 15;
  betting_player_action(b, t, {MSG_USER_CALLED, 0, 5, 0});
  EXPECT_EQ(t.pot, 20);
  betting_player_action(b, t, {MSG_USER_CALLED, 0, 0, 0});  // disconnect protection
  EXPECT_EQ(t.pot, 20);
  betting_player_action(b, t, {MSG_USER_CHECKED, 1, 0, 0});
  EXPECT_EQ(b.option_seat, 1);
  // The raise adds 30 to 20 and uses up the option, which the check before it left in place.
  betting_player_action(b, t, {MSG_USER_RAISED, 1, 30, 0});
  EXPECT_EQ(t.pot, 50);
  EXPECT_EQ(b.option_seat, -1);
  // Set to a later stage first, so that the bring-in is seen to put it back to preflop.
  t.stage = STAGE_FLOP;
  betting_player_action(b, t, {MSG_USER_BROUGHT_IN, 2, 3, 0});
  EXPECT_EQ(t.stage, STAGE_PREFLOP);
  // The pot already holds 53, so this bet would pass 32 bits; the sum stops at INT32_MAX.
  betting_player_action(b, t, {MSG_USER_BET, 2, INT32_MAX, 0});
  EXPECT_EQ(t.pot, INT32_MAX);
  betting_collect(b);
  EXPECT_EQ(b.highest_bet, 0);
  EXPECT_TRUE(b.preactions_live);
  betting_big_streets(b, t);
  EXPECT_EQ(b.bet_unit, 20);
}

}  // namespace
