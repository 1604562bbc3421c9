// Texts of cards and hands: the two-character card text, the translated
// hand description, the English one for hand histories, the short one for
// the small table view and the low-hand text.
//
// GUI thread only: the translated name tables are process-wide.
#pragma once

#include <wx/string.h>

class CHand;

// "2c" for 0, "Td" for 35, "As" for 51: rank character and suit character.
// An empty text for a code outside 0 to 51.
wxString card_to_text(int code);

// The translated description of the hand's high hand ("Full House, Kings
// full of Fives"); "error" when there is none to describe.
wxString describe_hand(CHand* hand);
// The same in English, never translated: for the hand history.
wxString describe_hand_en(CHand* hand);
// Rank and suit letters ("Full, K and 5", "2P, Qs and 9s", "A high").
wxString describe_hand_short(CHand* hand);
// The eight-or-better low ("7, 5, 4, 2, A") or the translated "none".
wxString describe_lo_hand(CHand* hand);
// The singular name of rank index 0 (deuce) .. 12 (ace), translated or in
// English; empty outside that range.
wxString rank_name(int rank, bool translated);

// Refills the translated rank and suit names from the current message
// catalog (catalog "morvaskholdem"). Call after every language switch;
// until the first call the names are English. The translated descriptions
// also follow the name of a straight's lowest rank by hu_from_suffix.
void translate_hand_texts();

// Whether a translated hand-text format may stand for the English one: it
// uses only "%s"/"%c" conversions (plain or "%N$") of arguments that the
// English format has, each of the same kind, and "%%". Translations that
// fail this are not used; the English format is.
bool hand_format_usable(const wxString& english, const wxString& translated);
