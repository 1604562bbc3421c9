/*
 * Builds the wording for two table events: a refused seat request and chips added by a player. For
 * a refusal, a switch on the reason fills a box text and, where the wording must differ, a dealer
 * line; otherwise the dealer line is copied from the box. For added chips, the chat and history
 * lines are built side by side from the same amounts.
 */
#include "table/seating_texts.h"

#include <wx/intl.h>

#include "table/history_text.h"
#include "ui/markup.h"

seat_refusal_t seat_refusal_texts(int32_t reason, money_t amount, bool cents)
{
  seat_refusal_t r;
  switch (reason) {
    case 1:
      r.box = _("Two players with the same IP\ncannot play at the same table!");
      r.dealer = _("Two players with the same IP cannot play at the same table!");
      break;
    case 2: r.box = _("Incorrect table password!"); break;
    case 3: r.box = _("Your rights don't permit you to play at tables!"); break;
    case 4:
      r.box = _("Cannot join with less than the minimum\nor more than the maximum!");
      r.dealer = _("Cannot join with less than the minimum or more than the maximum!");
      break;
    case 5: r.box = _("The seat was taken!"); break;
    case 6: {
      // The amount is escaped before the bold run is put round it, so only the run itself acts as
      // mark-up.
      const wxString min = "[b" + escape_markup(money_display_text(amount, cents)) + "]";
      r.box = wxString::Format(_("You cannot rejoin this table\nwith less than %s!"), min);
      r.dealer = wxString::Format(_("You cannot rejoin this table with less than %s!"), min);
      break;
    }
    case 7: r.box = _("The seat is no longer reserved for you!"); break;
    default:
      // No text of its own: the player still learns that the seat was refused.
      r.dealer = wxString::Format(_("The seat request was refused (reason %d)."), int(reason));
      // Returning here skips the copy below, and the box text stays empty.
      return r;
  }
  // Reasons 1, 4 and 6 set their own dealer line because their box text holds a line break.
  if (r.dealer.empty()) r.dealer = r.box;
  return r;
}

added_money_t added_money_lines(const wxString& name, money_t amount, bool tournament, int32_t rebuy_kind,
                                money_t price, bool cents)
{
  added_money_t out;
  const wxString who = escape_markup(name);
  const wxString shown = escape_markup(money_display_text(amount, cents));
  // Made from the raw name, since the escaping above is for the chat's mark-up only.
  const wxString hh = hh_name(name);
  if (tournament) {
    const bool rebuy = rebuy_kind == 1;
    out.chat = wxString::Format(rebuy ? _("%1$s rebought %2$s.") : _("%1$s added-on %2$s."), who, shown);
    // In a tournament the history line ignores the cents argument: the chips pass false and the
    // price passes true.
    out.history = wxString::Format(rebuy ? "%s: added %s for %s (rebuy)\r\n" : "%s: added %s for %s (add-on)\r\n",
                                   hh, format_money(amount, false), format_money(price, true));
  } else {
    out.chat = wxString::Format(_("%1$s added %2$s to his/her stack."), who, shown);
    out.history = wxString::Format("%s: added %s\r\n", hh, format_money(amount, cents));
  }
  return out;
}
