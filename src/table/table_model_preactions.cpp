// The table model's pre-selection boxes 300..304 and option boxes 305..307:
// their state follows the betting records, and a ticked box answers the
// own turn before any button shows.
#include "table/table_model.h"

#include <wx/intl.h>

#include "net/msg_ids.h"

namespace {

wxString amount_to(money_t amount, bool cents)
{
  return money_display_text(amount, cents) + hu_number_suffix(amount, cents, false);
}

}  // namespace

// Gathers what the boxes depend on and leaves the decision to update_preactions, which works on
// m_pre. Without an own seat the seat's fields keep their defaults, and m_seats is not indexed
// with -1.
void CTableModel::refresh_preactions(table_effects_t& fx, bool show, bool reset, bool changed)
{
  preaction_input_t in;
  in.seated = m_my_seat >= 0;
  if (in.seated) {
    const seat_view_t& me = m_seats[size_t(m_my_seat)];
    in.in_hand = me.dealt_in && !me.folded;
    in.sit_out_mark = me.state.sitting_out;
    in.chips = me.state.chips;
    in.in_front = me.state.in_front;
    in.own_is_option_seat = m_bet.option_seat == m_my_seat;
  }
  in.stage = m_table.stage;
  in.limit = m_table.limit;
  in.highest_bet = m_bet.highest_bet;
  in.min_raise_step = m_bet.min_raise_step;
  in.option_seat = m_bet.option_seat;
  update_preactions(m_pre, in, show, reset, changed);
  fx.push_back({table_effect_kind::preactions});
}

// Recomputes only which option boxes show; the ticks in m_option_ticks are left alone. A folded
// hand counts as not being in the hand.
void CTableModel::refresh_option_boxes(table_effects_t& fx)
{
  const bool seated = m_my_seat >= 0;
  const bool in_hand = seated && m_seats[size_t(m_my_seat)].dealt_in && !m_seats[size_t(m_my_seat)].folded;
  m_option_shown = option_box_visibility(seated, in_hand, !is_tournament_table(m_id));
  fx.push_back({table_effect_kind::preactions});
}

// Gives the label for a box index, not for its id: box 302 is index 2. Only the "Raise to" amount
// gets the suffix from amount_to; call and bet amounts are printed plain.
wxString CTableModel::preaction_text(int index) const
{
  if (index < 0 || index >= int(m_pre.size())) return wxString();
  const preaction_box_t& b = m_pre[size_t(index)];
  const bool cents = real_money();
  switch (b.label) {
    case preaction_label::call_any: return _("Call any");
    case preaction_label::check_call_any: return _("Check/Call any");
    case preaction_label::call_amount: return wxString::Format(_("Call %s"), money_display_text(b.amount, cents));
    case preaction_label::check: return _("Check");
    case preaction_label::raise_any: return _("Raise any");
    case preaction_label::bet_raise_any: return _("Bet/Raise any");
    case preaction_label::raise_to: return wxString::Format(_("Raise to %s"), amount_to(b.amount, cents));
    case preaction_label::bet_amount: return wxString::Format(_("Bet %s"), money_display_text(b.amount, cents));
    case preaction_label::check_fold: return _("Check/Fold");
  }
  return wxString();
}

// The boxes exclude one another: ticking 301 clears 300 and 302 to 304, while unticking 301 leaves
// the others as they are. A refused tick on a hidden box counts as unticking, so it clears no
// other box either.
table_effects_t CTableModel::tick_preaction(int id, bool ticked)
{
  table_effects_t fx;
  const int index = id - 300;
  if (index < 0 || index >= int(m_pre.size())) return fx;
  // A hidden box cannot be ticked: it would answer a turn the player
  // cannot see coming.
  if (ticked && !m_pre[size_t(index)].visible) ticked = false;
  for (int i = 0; i < int(m_pre.size()); ++i)
    if (i != index && ticked) m_pre[size_t(i)].ticked = false;
  m_pre[size_t(index)].ticked = ticked;
  fx.push_back({table_effect_kind::preactions});
  return fx;
}

// Box 305 is reported by a message at each change. Boxes 306 and 307 are kept in the model and
// read by auto_answer at the own turn, but a tick made while matching buttons are already up
// answers through click at once. An unknown id returns no effects.
table_effects_t CTableModel::tick_option(int id, bool ticked)
{
  table_effects_t fx;
  switch (id) {
    case 305:
      m_option_ticks.sit_out_next = ticked;
      // 57: word 3 the box's state; words 4 and 5 zero.
      send(fx, MSG_SIT_OUT_NEXT_HAND, ticked ? 1 : 0, false);
      break;
    case 306:
      m_option_ticks.auto_post = ticked;
      // Asked to post right now: the box answers at once.
      if (ticked && m_option_shown.auto_post && (m_buttons.words[1] & (TURN_ANTE | TURN_SB | TURN_BB))) {
        table_effects_t sent = click(206);
        fx.insert(fx.end(), sent.begin(), sent.end());
      }
      break;
    case 307:
      m_option_ticks.fold_any = ticked;
      if (ticked && m_option_shown.fold_any && m_buttons.any()) {
        // Checks when checking is free; the fold goes out only while offered.
        table_effects_t sent = click((m_buttons.words[1] & TURN_CHECK) ? 206 : 205);
        fx.insert(fx.end(), sent.begin(), sent.end());
      }
      break;
    default: return fx;
  }
  fx.push_back({table_effect_kind::preactions});
  return fx;
}

// Returns true when an answer went out, and false when the player has to be asked with the
// buttons. A pre-selection for this turn comes before the standing option boxes.
bool CTableModel::auto_answer(table_effects_t& fx)
{
  // The answer is taken before the refresh, because the refresh hands m_pre to update_preactions,
  // which may change the ticks this depends on.
  const preaction_send pre = auto_preaction(m_pre, m_turn_flags);
  refresh_preactions(fx, false, false, false);
  preaction_send s = pre;
  // The option boxes are asked only when no pre-selection applies, so a ticked "Check" wins over
  // fold_any.
  if (s == preaction_send::none)
    s = auto_option_action(m_option_ticks.fold_any, m_option_ticks.sit_out_next, m_option_ticks.auto_post,
                           m_turn_flags);
  int button = 0;
  switch (s) {
    case preaction_send::none: return false;
    case preaction_send::fold: button = 205; break;
    case preaction_send::checkcall: button = 206; break;
    case preaction_send::betraise: button = 207; break;
  }
  // The effects are collected apart from fx and searched for a send. Only then are they passed on;
  // otherwise they are dropped.
  const table_effects_t sent = click(button);
  bool any = false;
  for (const table_effect_t& e : sent) any = any || e.kind == table_effect_kind::send;
  // An answer the turn no longer offers sends nothing: the buttons show.
  if (!any) return false;
  fx.insert(fx.end(), sent.begin(), sent.end());
  return true;
}
