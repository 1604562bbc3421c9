/*
 * Checks which pre-action boxes a player is shown, what they say, when their ticks are dropped and
 * which answer a tick gives once the turn comes. The box tests change a few fields of a common
 * input and hand it to update_preactions, which rewrites the caller's box array in place. Ticks
 * live in that array and carry over from call to call, so the order of calls inside a test
 * matters. auto_preaction reads the same array against the offered TURN_ bits and may clear a
 * tick, while the option helpers work from plain flags alone.
 */
#include "table/preactions.h"

#include <gtest/gtest.h>

#include "table/table_state.h"

namespace {

// A baseline in which no rule hides every box, so a test sets just the fields it is about. No bet
// is out yet: highest_bet keeps its default.
preaction_input_t seated_nl()
{
  preaction_input_t in;
  in.seated = true;
  in.in_hand = true;
  in.chips = 1000;
  in.stage = STAGE_FLOP;
  in.limit = LIMIT_NO;
  in.min_raise_step = 20;
  return in;
}

TEST(Preactions, LabelsAndVisibility)
{
  preaction_boxes_t b;
  preaction_input_t in = seated_nl();
  in.highest_bet = 50;
  update_preactions(b, in, true, false, false);
  EXPECT_FALSE(b[PRE_CHECKCALL_ANY].visible);  // no "any" boxes at no limit
  EXPECT_FALSE(b[PRE_BETRAISE_ANY].visible);
  EXPECT_TRUE(b[PRE_CHECKCALL].visible);
  EXPECT_EQ(b[PRE_CHECKCALL].label, preaction_label::call_amount);
  EXPECT_EQ(b[PRE_CHECKCALL].amount, 50);
  EXPECT_EQ(b[PRE_BETRAISE].label, preaction_label::raise_to);
  // The bet of 50 plus the minimum step of 20 makes 70.
  EXPECT_EQ(b[PRE_BETRAISE].amount, 70);
  EXPECT_TRUE(b[PRE_CHECKFOLD].visible);

  in.limit = LIMIT_FIXED;
  update_preactions(b, in, true, false, false);
  EXPECT_TRUE(b[PRE_CHECKCALL_ANY].visible);
  EXPECT_EQ(b[PRE_CHECKCALL_ANY].label, preaction_label::call_any);
  EXPECT_EQ(b[PRE_BETRAISE_ANY].label, preaction_label::raise_any);

  // Calling takes every chip: no raise boxes, the call for what is there.
  in.chips = 40;
  update_preactions(b, in, true, false, false);
  EXPECT_FALSE(b[PRE_BETRAISE].visible);
  EXPECT_FALSE(b[PRE_BETRAISE_ANY].visible);
  // The bet is still 50, but a call can't cost more than the 40 chips left.
  EXPECT_EQ(b[PRE_CHECKCALL].amount, 40);

  // Nothing to call, nothing bet: check and bet.
  in = seated_nl();
  update_preactions(b, in, true, false, false);
  EXPECT_EQ(b[PRE_CHECKCALL].label, preaction_label::check);
  EXPECT_EQ(b[PRE_BETRAISE].label, preaction_label::bet_amount);
  EXPECT_EQ(b[PRE_BETRAISE].amount, 20);
  // The input is back at no limit, where the first block found this box hidden; its label is
  // filled in all the same.
  EXPECT_EQ(b[PRE_BETRAISE_ANY].label, preaction_label::bet_raise_any);

  // The big blind's option: nothing to call but a bet out.
  in.highest_bet = 10;
  // Ten in front against a highest bet of ten leaves nothing to call, yet the raise is worded as
  // "raise to" because a bet is out.
  in.in_front = 10;
  in.option_seat = 2;
  in.own_is_option_seat = true;
  update_preactions(b, in, true, false, false);
  EXPECT_TRUE(b[PRE_BETRAISE].visible);
  EXPECT_EQ(b[PRE_BETRAISE].label, preaction_label::raise_to);
  in.own_is_option_seat = false;
  update_preactions(b, in, true, false, false);
  // With the option at another seat the raise box goes while the check stays; without an option
  // seat the check goes too.
  EXPECT_FALSE(b[PRE_BETRAISE].visible);
  EXPECT_TRUE(b[PRE_CHECKCALL].visible);
  in.option_seat = -1;
  update_preactions(b, in, true, false, false);
  EXPECT_FALSE(b[PRE_CHECKCALL].visible);
}

TEST(Preactions, HiddenForWatchersSittingOutAndOutsideBetting)
{
  struct Case {
    const char* name;
    void (*change)(preaction_input_t&);
  } cases[] = {
      {"watcher", [](preaction_input_t& in) { in.seated = false; }},
      {"not in the hand", [](preaction_input_t& in) { in.in_hand = false; }},
      {"no chips", [](preaction_input_t& in) { in.chips = 0; }},
      {"sit-out mark", [](preaction_input_t& in) { in.sit_out_mark = true; }},
      {"hand started", [](preaction_input_t& in) { in.stage = STAGE_STARTED; }},
      {"showdown", [](preaction_input_t& in) { in.stage = STAGE_SHOWDOWN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preaction_boxes_t b;
    // Ticked beforehand, since a cleared tick can only be seen on a box that had one.
    for (auto& box : b) box.ticked = true;
    preaction_input_t in = seated_nl();
    // Fixed limit, because at no limit the "any" boxes are hidden anyway and would prove nothing
    // about the change under test.
    in.limit = LIMIT_FIXED;
    c.change(in);
    update_preactions(b, in, true, false, false);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(b[size_t(i)].visible) << i;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(b[size_t(i)].ticked) << i;
    EXPECT_TRUE(b[PRE_CHECKFOLD].ticked);  // survives everything but a street's end
  }
}

TEST(Preactions, TicksLostOnChangeAndReset)
{
  preaction_boxes_t b;
  for (auto& box : b) box.ticked = true;
  preaction_input_t in = seated_nl();
  // A tick that agreed to one amount must not answer another, so the two boxes with an amount lose
  // theirs and the "any" boxes keep theirs.
  update_preactions(b, in, true, false, true);  // the highest bet changed
  EXPECT_TRUE(b[PRE_CHECKCALL_ANY].ticked);
  EXPECT_FALSE(b[PRE_CHECKCALL].ticked);
  EXPECT_TRUE(b[PRE_BETRAISE_ANY].ticked);
  EXPECT_FALSE(b[PRE_BETRAISE].ticked);
  EXPECT_TRUE(b[PRE_CHECKFOLD].ticked);
  update_preactions(b, in, true, true, false);  // the street ended
  for (auto& box : b) EXPECT_FALSE(box.ticked);
}

TEST(Preactions, AutoAnswers)
{
  preaction_boxes_t b;
  b[PRE_CHECKFOLD].ticked = true;
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CHECK | TURN_BET), preaction_send::checkcall);
  // The tick outlives a free check, so the same box can still fold to a later bet; folding then
  // uses it up.
  EXPECT_TRUE(b[PRE_CHECKFOLD].ticked);
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CALL | TURN_RAISE), preaction_send::fold);
  EXPECT_FALSE(b[PRE_CHECKFOLD].ticked);

  b = {};
  b[PRE_CHECKCALL].ticked = true;
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CALL | TURN_RAISE), preaction_send::checkcall);
  b = {};
  b[PRE_BETRAISE_ANY].ticked = true;
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CHECK | TURN_BET), preaction_send::betraise);
  // An answer of none leaves the tick in place, which the next line relies on.
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CALL), preaction_send::none);  // raising not offered
  EXPECT_EQ(auto_preaction(b, TURN_FOLD | TURN_CALL | TURN_RAISE), preaction_send::betraise);
  b = {};
  EXPECT_EQ(auto_preaction(b, 0x1F), preaction_send::none);

  // Fold to any bet: checks when free, folds otherwise.
  EXPECT_EQ(auto_option_action(true, false, false, TURN_FOLD | TURN_CHECK), preaction_send::checkcall);
  EXPECT_EQ(auto_option_action(true, false, false, TURN_FOLD | TURN_CALL), preaction_send::fold);
  EXPECT_EQ(auto_option_action(false, true, false, TURN_SIT_OUT), preaction_send::betraise);
  // The second flag answers only a sit-out offer, so here the third one decides and the blind is
  // posted.
  EXPECT_EQ(auto_option_action(false, true, true, TURN_BB), preaction_send::checkcall);
  EXPECT_EQ(auto_option_action(false, false, true, TURN_ANTE), preaction_send::checkcall);
  EXPECT_EQ(auto_option_action(false, false, true, TURN_CALL), preaction_send::none);
  EXPECT_EQ(auto_option_action(false, false, false, TURN_SB), preaction_send::none);
}

TEST(Preactions, OptionBoxes)
{
  auto v = option_box_visibility(true, true, true);
  EXPECT_TRUE(v.sit_out_next && v.auto_post && v.fold_any);
  v = option_box_visibility(true, false, false);  // tournament, out of the hand
  EXPECT_TRUE(v.sit_out_next);
  EXPECT_FALSE(v.auto_post);
  EXPECT_FALSE(v.fold_any);
  // Without the first condition nothing shows, even though the third is met.
  v = option_box_visibility(false, false, true);
  EXPECT_FALSE(v.sit_out_next || v.auto_post || v.fold_any);
}

}  // namespace
