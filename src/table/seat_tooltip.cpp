/*
 * Builds a seat's translated tool tip; the numbered arguments let a translation reorder name, city
 * and money.
 */
#include "table/seat_tooltip.h"

#include <wx/intl.h>

wxString seat_tooltip_text(const wxString& name, const wxString& city, const wxString& money, const wxString& note)
{
  wxString text = wxString::Format(_("Player: %1$s\nCity: %2$s\nMoney: %3$s"), name, city, money);
  if (!note.empty()) text += wxString::Format(_("\nPlayer note: %s"), note);
  return text;
}
