/*
 * Decides what the pre-selection and option boxes show and which sender they fire when a turn
 * comes. update_preactions rewrites the box array in place from the table values, and
 * auto_preaction later reads the ticks in that same array against the turn flags. Nothing is sent
 * from here: the results only name a sender for the caller to use. auto_option_action and
 * option_box_visibility work from their arguments alone.
 */
#include "table/preactions.h"

#include <algorithm>

#include "table/table_state.h"

void update_preactions(preaction_boxes_t& b, const preaction_input_t& in, bool show, bool reset,
                       bool changed)
{
  // Boxes hidden for the player's own state lose their ticks like boxes
  // hidden by the caller: a hidden box never answers a turn.
  if (!in.seated || !in.in_hand || in.chips < 1 || in.sit_out_mark || in.stage < 3 || in.stage > 9)
    show = false;

  // These two boxes stand for one particular amount, so a changed bet drops their ticks; the "any"
  // boxes keep theirs until the street ends or the boxes are hidden.
  if (changed || !show) b[PRE_CHECKCALL].ticked = b[PRE_BETRAISE].ticked = false;
  if (reset || !show) b[PRE_CHECKCALL_ANY].ticked = b[PRE_BETRAISE_ANY].ticked = false;
  if (reset) b[PRE_CHECKFOLD].ticked = false;

  if (show) {
    const bool fixed = in.limit == LIMIT_FIXED;
    b[PRE_CHECKCALL].visible = b[PRE_BETRAISE].visible = true;
    b[PRE_CHECKCALL_ANY].visible = b[PRE_BETRAISE_ANY].visible = fixed;
    const bool must_call = in.in_front < in.highest_bet;
    const money_t to_call = clamp_money(int64_t(in.highest_bet) - in.in_front);
    // Highest bet plus one step, capped at all the player's chips. With a bet of 100, a step of 50
    // and 20 in front, 1000 chips give 150, but 60 chips give 80. The sums are made in 64 bits
    // before clamping.
    const money_t raise_to = clamp_money(
        std::min(int64_t(in.highest_bet) + in.min_raise_step, int64_t(in.in_front) + in.chips));
    if (must_call) {
      b[PRE_CHECKCALL_ANY].label = preaction_label::call_any;
      // The whole box is replaced, so its tick is passed through. The amount is capped at the
      // chips: 80 to call with 50 left shows 50.
      b[PRE_CHECKCALL] = {true, b[PRE_CHECKCALL].ticked, preaction_label::call_amount,
                          std::min(to_call, in.chips)};
      b[PRE_BETRAISE_ANY].label = preaction_label::raise_any;
      b[PRE_BETRAISE].label = preaction_label::raise_to;
      b[PRE_BETRAISE].amount = raise_to;
      // A call that takes all the chips leaves nothing to raise with. This must follow the
      // visibility set above, which it overrides.
      if (to_call >= in.chips) b[PRE_BETRAISE_ANY].visible = b[PRE_BETRAISE].visible = false;
    } else {
      b[PRE_CHECKCALL_ANY].label = preaction_label::check_call_any;
      b[PRE_CHECKCALL].label = preaction_label::check;
      b[PRE_CHECKCALL].amount = 0;
      b[PRE_BETRAISE_ANY].label =
          in.highest_bet == 0 ? preaction_label::bet_raise_any : preaction_label::raise_any;
      if (in.highest_bet == 0) {
        b[PRE_BETRAISE].label = preaction_label::bet_amount;
        b[PRE_BETRAISE].amount = std::min(in.min_raise_step, in.chips);
      } else {
        b[PRE_BETRAISE].label = preaction_label::raise_to;
        b[PRE_BETRAISE].amount = raise_to;
        // The bet is already matched here, so a raise is offered only to the option seat. With no
        // option seat at all, the check box goes too.
        if (!in.own_is_option_seat || in.chips < 1) {
          b[PRE_BETRAISE].visible = false;
          if (in.option_seat == -1) b[PRE_CHECKCALL].visible = false;
        }
      }
    }
  } else {
    for (int i = PRE_CHECKCALL_ANY; i <= PRE_BETRAISE; ++i) b[size_t(i)].visible = false;
  }
  b[PRE_CHECKFOLD].label = preaction_label::check_fold;
  b[PRE_CHECKFOLD].amount = 0;
  b[PRE_CHECKFOLD].visible = show;
}

preaction_send auto_preaction(preaction_boxes_t& b, uint32_t flags)
{
  if (b[PRE_CHECKFOLD].ticked) {
    // The call flag is tested first, and the tick is used up by a fold but stays after a check.
    // With neither flag set, the other boxes still get their chance.
    if (flags & TURN_CALL) {
      b[PRE_CHECKFOLD].ticked = false;
      return preaction_send::fold;
    }
    if (flags & TURN_CHECK) return preaction_send::checkcall;
  }
  const bool checkcall = b[PRE_CHECKCALL_ANY].ticked || b[PRE_CHECKCALL].ticked;
  const bool betraise = b[PRE_BETRAISE_ANY].ticked || b[PRE_BETRAISE].ticked;
  // Check/call is tested before bet/raise, so it wins when boxes of both kinds are ticked.
  if ((flags & TURN_CHECK) && checkcall) return preaction_send::checkcall;
  if ((flags & TURN_CALL) && checkcall) return preaction_send::checkcall;
  if ((flags & TURN_BET) && betraise) return preaction_send::betraise;
  if ((flags & TURN_RAISE) && betraise) return preaction_send::betraise;
  return preaction_send::none;
}

preaction_send auto_option_action(bool fold_any, bool sit_out_next, bool auto_post, uint32_t flags)
{
  if (fold_any) {
    if (flags & TURN_CHECK) return preaction_send::checkcall;
    if (flags & TURN_CALL) return preaction_send::fold;
  }
  // Tested before posting, so a player who wants to sit out does not post when the turn offers
  // both. The betraise sender also carries the sit-out.
  if (sit_out_next && (flags & TURN_SIT_OUT)) return preaction_send::betraise;
  if (auto_post && (flags & (TURN_ANTE | TURN_SB | TURN_BB))) return preaction_send::checkcall;
  return preaction_send::none;
}

option_boxes_t option_box_visibility(bool seated, bool in_hand, bool cash_table)
{
  return {seated, seated && cash_table, seated && in_hand};
}
