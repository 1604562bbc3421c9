/*
 * Builds the sentences the dealer says about a hand, each paired with its chat level. The
 * functions are stateless: a message id or action record picks a translatable sentence, and the
 * name and the bold amounts are put into it. Ids without a sentence give a default line, whose
 * empty text means silence.
 */
#include "table/dealer_lines.h"

#include <wx/intl.h>

#include "net/msg_ids.h"
#include "ui/markup.h"

namespace {

// An amount of a dealer line, bold, with a Hungarian suffix when asked.
wxString bold_amount(money_t amount, bool cents, const wxString& suffix = wxString())
{
  // The suffix joins the number before escaping, so it is escaped with it and stands inside the
  // bold part.
  return "[b" + escape_markup(money_display_text(amount, cents) + suffix) + "]";
}

}  // namespace

dealer_line_t forced_bet_dealer_line(int msg, const wxString& name)
{
  const char* format = nullptr;
  // The cases only mark their texts for the catalog with wxTRANSLATE, which leaves the string as
  // it is. The lookup happens once, after the switch, so a new case needs the marker but no
  // translation call of its own.
  switch (msg) {
    case MSG_USER_POSTED_ANTE: format = wxTRANSLATE("%1$s posts ante."); break;
    case MSG_USER_POSTED_SB: format = wxTRANSLATE("%1$s posts SB."); break;
    case MSG_USER_POSTED_BB: format = wxTRANSLATE("%1$s posts BB."); break;
    case MSG_USER_POSTED_SB_DEBT: format = wxTRANSLATE("%1$s makes up for missed SB."); break;
    case MSG_USER_POSTED_BB_DEBT: format = wxTRANSLATE("%1$s makes up for missed BB."); break;
    case MSG_USER_POSTED_SBBB_DEBT: format = wxTRANSLATE("%1$s makes up for missed SB & BB."); break;
    case MSG_USER_WAITS_FOR_BB: format = wxTRANSLATE("%1$s waits for BB."); break;
    default: return {};
  }
  return {wxString::Format(wxGetTranslation(format), name), 3};
}

dealer_line_t action_dealer_line(const player_action_t& a, const wxString& name, const raise_totals_t& totals,
                                 bool cents)
{
  switch (a.msg) {
    case MSG_USER_FOLDED: return {wxString::Format(_("%1$s folds."), name), 3};
    case MSG_USER_CHECKED: return {wxString::Format(_("%1$s checks."), name), 3};
    case MSG_USER_CALLED:
      // Tested before the ordinary call, because such a call gets its own sentence without an
      // amount and the lower level 2.
      if (a.disconnect_protection()) return {wxString::Format(_("Disconnect protection for %1$s."), name), 2};
      return {wxString::Format(_("%1$s calls %2$s."), name, bold_amount(a.amount, cents)), 3};
    case MSG_USER_BET: return {wxString::Format(_("%1$s bets %2$s."), name, bold_amount(a.amount, cents)), 3};
    case MSG_USER_RAISED:
      // A raise is told with the two totals handed in, not with a.amount as calls and bets are.
      // The flag passed to hu_number_suffix tells the "from" amount (true) from the "to" amount
      // (false), so the two must not be swapped.
      return {wxString::Format(_("%1$s raises from %2$s to %3$s."), name,
                               bold_amount(totals.from, cents, hu_number_suffix(totals.from, cents, true)),
                               bold_amount(totals.to, cents, hu_number_suffix(totals.to, cents, false))),
              3};
    case MSG_USER_BROUGHT_IN: return {wxString::Format(_("%1$s: brings in."), name), 3};
    default: return {};
  }
}

dealer_line_t uncalled_bet_dealer_line(const wxString& name, money_t amount, bool cents)
{
  return {wxString::Format(_("%1$s gets back %2$s."), name, bold_amount(amount, cents)), 3};
}

dealer_line_t mucked_dealer_line(const wxString& name) { return {wxString::Format(_("%1$s mucked."), name), 3}; }
