// The hand-history lines of the seat events, the deal and the showdown
// (English, never translated; every line ends in CR LF). Player names go
// through hh_name, card codes through card_to_text.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "common/money_text.h"

// Cards as "Ah Kd" (face-down cards and end marks left out).
wxString hh_cards(const std::vector<uint8_t>& cards);

// Seat events.
wxString hh_joins_line(const wxString& name, int seat);          // "%s joins the table at seat #%d"
wxString hh_sitting_out_line(const wxString& name);              // "%s is sitting out"
wxString hh_returned_line(const wxString& name);                 // "%s has returned"
wxString hh_uncalled_bet_line(const wxString& name, money_t amount, bool real_money);
wxString hh_mucked_line(const wxString& name);                   // "%s: doesn't show hand"

// The deal.
// "*** HOLE CARDS ***" and "Dealt to %s [..]" with the own cards.
wxString hh_hole_cards_lines(const wxString& name, const std::vector<uint8_t>& cards);
// "*** FLOP *** [a b c]", "*** TURN *** [a b c] [d]", "*** RIVER *** [a b c d] [e]"
// from the board dealt so far (3, 4 or 5 cards); empty for another count.
wxString hh_board_line(const std::vector<uint8_t>& board);
// Stud: "Dealt to %s [before] [new]", or "Dealt to %s [cards]" when `before`
// is empty (third street).
wxString hh_dealt_to_line(const wxString& name, const std::vector<uint8_t>& before,
                          const std::vector<uint8_t>& cards);

// How a hand shown at the showdown compares with the best shown before it,
// from compare_hands (positive when the new hand is better; beyond +-999
// when a kicker decided).
enum class showdown_kind {
  first,         // the first hand shown at the showdown: "*** SHOW DOWN ***" before it
  better,        // better, or equal: the new best hand
  kicker_win,    // better by a kicker: the new best hand, named by its kicker
  worse,         // worse: nothing said
  lower_kicker,  // worse by a kicker: " - lower kicker"
  not_compared,  // shown before the showdown
};
showdown_kind showdown_compare(bool at_showdown, bool first_shown, int compare_result);
// Whether the seat becomes the best shown hand.
inline bool becomes_best_shown(showdown_kind k)
{
  return k == showdown_kind::first || k == showdown_kind::better || k == showdown_kind::kicker_win;
}

// "Bob: shows [9s 9c] (a pair of Nines)" with "*** SHOW DOWN ***" before it
// for the first hand, " - lower kicker" or " - Ace kicker" inside the
// brackets. `kicker_rank_en` is the English name of the kicker's rank
// (used with kicker_win only).
wxString hh_shows_line(const wxString& name, const std::vector<uint8_t>& cards, const wxString& hand_en,
                       showdown_kind kind, const wxString& kicker_rank_en);
