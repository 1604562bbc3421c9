/*
 * Decides which action buttons a turn offers, what they say and which record a press sends.
 * adjust_turn_flags drops choices the chips cannot cover; make_action_buttons does not repeat
 * those checks, so it needs the trimmed flags. It reduces them to at most one word per button, and
 * button_record later reads that word instead of the flags. Labels are fixed when built while
 * records take their amounts at the press, so the buttons must be built again whenever an amount
 * in the turn or context changes.
 */
#include "table/turn_buttons.h"

#include <wx/intl.h>

#include <algorithm>

#include "table/table_state.h"

// A raise needs chips left after the call, so equality already removes it: a call of 500 with 500
// chips leaves nothing to raise with. `flags` is a copy, so the caller has to go on with the
// returned value.
uint32_t adjust_turn_flags(uint32_t flags, money_t chips, money_t in_front, money_t bet_unit, turn_state_t& turn)
{
  if (turn.call_amount >= chips) flags &= ~uint32_t(TURN_RAISE);
  if (flags & (TURN_BET_DOUBLE | TURN_RAISE_DOUBLE)) {
    // Below one unit the doubled choices go; between one and two units the bet shrinks to the
    // stack. With a unit of 100, 80 chips drop the flags, while 150 chips make the doubled part
    // 150 instead of 200.
    if (chips < bet_unit) {
      flags &= ~uint32_t(TURN_BET_DOUBLE | TURN_RAISE_DOUBLE);
    } else {
      int64_t amount = std::min<int64_t>(chips, 2 * int64_t(bet_unit));
      if (flags & TURN_RAISE_DOUBLE) amount += int64_t(in_front) + turn.call_amount;
      turn.double_amount = clamp_money(amount);
    }
  }
  return flags;
}

// A last raise of 0 means there is none to repeat, so the minimum is used. With a maximum of 200,
// a last raise of 300 starts at 200. A last raise below the minimum is not lifted to it.
money_t initial_raise_amount(money_t last_raise, const turn_state_t& turn)
{
  return std::min(last_raise != 0 ? last_raise : turn.raise_min, turn.raise_max);
}

namespace {

// Used for the "Raise to" labels alone, where the number is followed by whatever suffix
// hu_number_suffix gives for it.
wxString amount_to(money_t amount, bool cents)
{
  return money_display_text(amount, cents) + hu_number_suffix(amount, cents, false);
}

}  // namespace

action_buttons_t make_action_buttons(uint32_t flags, const turn_state_t& turn, const turn_context_t& ctx)
{
  action_buttons_t b;
  // Bet and raise labels name the total in front after the action, not the increment. With 20 in
  // front, 30 to call and 50 chosen, the label says 100 while button_record sends 50. The sum is
  // made in 64 bits and clamped.
  const int64_t base = int64_t(ctx.in_front) + turn.call_amount;
  const money_t bet_total = clamp_money(base + turn.raise_amount);
  if (flags & TURN_FOLD) {
    b.words[0] = TURN_FOLD;
    b.labels[0] = _("Fold");
  }
  // Button 206: the first offered flag in this order wins.
  if (flags & TURN_CHECK) {
    b.words[1] = TURN_CHECK;
    b.labels[1] = _("Check");
  } else if (flags & TURN_CALL) {
    b.words[1] = TURN_CALL;
    b.labels[1] = wxString::Format(_("Call\n%s"), money_display_text(turn.call_amount, ctx.cents));
  } else if (flags & TURN_ANTE) {
    b.words[1] = TURN_ANTE;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Post Ante");
  } else if (flags & TURN_SB) {
    b.words[1] = TURN_SB;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Post SB");
  } else if (flags & TURN_BB) {
    b.words[1] = TURN_BB;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Post BB");
  } else if ((flags & TURN_SBBB_DEBT) == TURN_SBBB_DEBT) {
    // This value is both debt bits together (0x200 | 0x400 = 0x600), so it is compared against the
    // whole mask and tested before the single debts. Tested later, a player owing both blinds
    // would be offered the small one only.
    b.words[1] = TURN_SBBB_DEBT;
    b.labels[1] = _("Post\nSB & BB");
  } else if (flags & TURN_SB_DEBT) {
    b.words[1] = TURN_SB_DEBT;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Post SB");
  } else if (flags & TURN_BB_DEBT) {
    b.words[1] = TURN_BB_DEBT;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Post BB");
  } else if (flags & TURN_BRING_IN) {
    b.words[1] = TURN_BRING_IN;
    b.labels[1] = _("Bring-in");
  } else if (flags & TURN_SHOW) {
    b.words[1] = TURN_SHOW;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[1] = _("Show cards");
  }
  // Button 207.
  // While the raise edit holds no amount to bet, the button shows none.
  const bool refused = !turn.raise_refusal.empty();
  // A refused amount changes only the label: the word stays set and the button stays visible, and
  // button_record holds the press back.
  if (flags & TURN_BET) {
    b.words[2] = TURN_BET;
    // TRANSLATORS: the bet button while the amount typed for it cannot be
    // bet; one short line.
    b.labels[2] = refused ? wxGETTEXT_IN_CONTEXT("action button without an amount", "Bet")
                          : wxString::Format(_("Bet\n%s"), money_display_text(bet_total, ctx.cents));
  } else if (flags & TURN_RAISE) {
    b.words[2] = TURN_RAISE;
    // TRANSLATORS: the raise button while the amount typed for it cannot be
    // raised to; one short line.
    b.labels[2] = refused ? wxGETTEXT_IN_CONTEXT("action button without an amount", "Raise")
                          : wxString::Format(_("Raise to\n%s"), amount_to(bet_total, ctx.cents));
  } else if (flags & TURN_SIT_OUT) {
    // The choices from here on share button 207 with bet and raise, so they show only when neither
    // of those is offered.
    b.words[2] = TURN_SIT_OUT;
    b.labels[2] = _("Sit out");
  } else if (flags & TURN_WAIT_BB) {
    b.words[2] = TURN_WAIT_BB;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[2] = _("Wait for BB");
  } else if (flags & TURN_MUCK) {
    b.words[2] = TURN_MUCK;
    b.labels[2] = _("Muck");
  } else if (flags & TURN_BACK) {
    b.words[2] = TURN_BACK;
    b.labels[2] = _("Back");
  } else if (flags & TURN_JOIN_WAITLIST) {
    b.words[2] = TURN_JOIN_WAITLIST;
    b.labels[2] = _("Join to\nwaitlist");
  } else if (flags & TURN_LEAVE_WAITLIST) {
    b.words[2] = TURN_LEAVE_WAITLIST;
    b.labels[2] = _("Leave\nwaitlist");
  }
  if (flags & TURN_FOLD_SHOW) {
    b.words[3] = TURN_FOLD_SHOW;
    // TRANSLATORS: an action button: two lines at most.
    b.labels[3] = _("Fold & show");
  }
  // The amount comes from the function button_record also calls, so the label and the record agree
  // for the same context.
  if (flags & TURN_BET_DOUBLE) {
    b.words[4] = TURN_BET_DOUBLE;
    b.labels[4] = wxString::Format(_("Bet\n%s"), money_display_text(double_wire_amount(TURN_BET_DOUBLE, ctx), ctx.cents));
  } else if (flags & TURN_RAISE_DOUBLE) {
    b.words[4] = TURN_RAISE_DOUBLE;
    b.labels[4] = wxString::Format(_("Raise to\n%s"), amount_to(double_wire_amount(TURN_RAISE_DOUBLE, ctx), ctx.cents));
  }
  // Needs a bet or raise on button 207 outside fixed limit, and something to choose: either a
  // range wider than one amount, or a last raise that fits with chips to spare. With minimum and
  // maximum both 100, a last raise of 40, a call of 20 and 100 chips still open the controls, as
  // 60 is below 100.
  b.raise_controls = !ctx.fixed_limit && !b.labels[2].empty() && (b.words[2] & (TURN_BET | TURN_RAISE)) &&
                     (turn.raise_min < turn.raise_max ||
                      (ctx.last_raise > 0 && int64_t(ctx.last_raise) + turn.call_amount < ctx.chips));
  return b;
}

// With a small bet of 100, 500 chips and 50 in front, a bet gives 200 and a raise 250. With 150
// chips the doubled part stops at 150. A word other than TURN_RAISE_DOUBLE is treated as a bet.
money_t double_wire_amount(uint32_t word, const turn_context_t& ctx)
{
  const int64_t twice = std::min<int64_t>(ctx.chips, 2 * int64_t(ctx.small_bet));
  return clamp_money(word == TURN_RAISE_DOUBLE ? int64_t(ctx.in_front) + twice : twice);
}

// Turns the button's single word into a message id and argument. A button without a word matches
// no test and falls through to nullopt, so pressing a hidden button yields no record.
std::optional<action_record_t> button_record(int button, const action_buttons_t& b, const turn_state_t& turn,
                                             const turn_context_t& ctx)
{
  const int index = button - kFirstActionButton;
  // Button 206 gives index 1; 204 gives -1 and 210 gives 5, both refused before `words` is
  // indexed.
  if (index < 0 || index >= kActionButtons) return std::nullopt;
  const uint32_t w = b.words[size_t(index)];
  switch (index) {
  case 0:
    if (w & TURN_FOLD) return action_record_t{26, 0};
    break;
  case 1:
    // Compared with == because the combined debt word shares its bits with the two single ones; a
    // bit test for one debt would match it too.
    if (w == TURN_CHECK) return action_record_t{27, 0};
    if (w == TURN_CALL) return action_record_t{28, turn.call_amount};
    if (w == TURN_ANTE) return action_record_t{33, 0};
    if (w == TURN_SB) return action_record_t{35, 0};
    if (w == TURN_BB) return action_record_t{36, 0};
    if (w == TURN_SBBB_DEBT) return action_record_t{40, 0};
    if (w == TURN_SB_DEBT) return action_record_t{38, 0};
    if (w == TURN_BB_DEBT) return action_record_t{39, 0};
    if (w == TURN_BRING_IN) return action_record_t{41, 0};
    // Show and muck use the same message: argument 1 shows the cards, 0 on button 207 mucks them.
    if (w == TURN_SHOW) return action_record_t{43, 1};
    break;
  case 2:
    // Must come before the two lines below, which would otherwise send the older raise_amount in
    // place of the refused text.
    if ((w == TURN_BET || w == TURN_RAISE) && !turn.raise_refusal.empty()) return std::nullopt;
    if (w == TURN_BET) return action_record_t{29, turn.raise_amount};
    if (w == TURN_RAISE) return action_record_t{32, turn.raise_amount};
    if (w == TURN_SIT_OUT) return action_record_t{34, 0};
    if (w == TURN_WAIT_BB) return action_record_t{37, 0};
    if (w == TURN_MUCK) return action_record_t{43, 0};
    if (w == TURN_BACK) return action_record_t{42, 0};
    // Waiting-list records pass false for activate_next, so joining or leaving the list does not
    // move the turn list on; the other records keep the default true.
    if (w == TURN_JOIN_WAITLIST) return action_record_t{52, 0, false};
    if (w == TURN_LEAVE_WAITLIST) return action_record_t{53, 0, false};
    break;
  case 3:
    if (w & TURN_FOLD_SHOW) return action_record_t{63, 0};
    break;
  case 4:
    if (w == TURN_BET_DOUBLE) return action_record_t{30, double_wire_amount(w, ctx)};
    if (w == TURN_RAISE_DOUBLE) return action_record_t{31, double_wire_amount(w, ctx)};
    break;
  }
  return std::nullopt;
}
