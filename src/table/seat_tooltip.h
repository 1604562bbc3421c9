// The tool tip of a taken seat: who sits there, from where, with how much,
// and the logged-in player's own note on that player.
#pragma once

#include <wx/string.h>

// "Player: <name>\nCity: <city>\nMoney: <money>", then "\nPlayer note:
// <note>" when there is a note (all translated). The tool-tip window draws
// plain text, so the names, cities and notes players chose go in as they
// are: nothing in them is read as mark-up.
wxString seat_tooltip_text(const wxString& name, const wxString& city, const wxString& money, const wxString& note);
