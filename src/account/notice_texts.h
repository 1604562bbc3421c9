// The longer fixed texts several windows show (crash, legal, support and
// billing notices, card rules, identity-verification notices, the brand
// deck, the points currency and its formats), translated into the current
// language with the operator's values in their places, and the program's
// display name. GUI thread only.
#pragma once

#include <wx/string.h>

// Translated again by load_notice_texts at every language switch; read them
// each time a window, page or box is built.
extern wxString crash_notice;
extern wxString legal_notice;
extern wxString support_notice;
extern wxString billing_notice;
// A format: one "%d", the largest number of registered cards.
extern wxString card_rules_notice;
extern wxString deposit_verification_notice;
extern wxString withdrawal_verification_notice;
extern wxString transfer_verification_notice;
extern wxString brand_deck_label;
extern wxString points_label;
// Formats: "%1$s" the bonus amount, "%2$s" the points.
extern wxString points_needed_format;
extern wxString points_unlock_format;
// Never translated: the room's display name, the same from start to exit.
extern const wxString display_name;

// Looks every text up in the current catalog (English where it has none),
// puts the operator's values in, and hands the crash notice to the crash
// handler.
void load_notice_texts();

// Registers load_notice_texts with the language layer's texts-changed hook;
// start-up calls it once, before the first set_language. Returns the hook id.
int install_notice_texts();
