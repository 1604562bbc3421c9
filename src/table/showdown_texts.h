// The showdown as the chat tells it: the evaluator that fits the table's
// game, the lines of a shown hand (high, and on the hi/lo games the low),
// the line of a pot's award with the pot's name, the own hand's strength,
// and cards written for the chat (with the picture code when the player
// wants cards drawn as pictures). Pure functions; the server alone decides
// who wins, these only describe.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/money_text.h"
#include "table/history_lines.h"

class CHand;

// Omaha Hi/Lo and Stud Hi/Lo: a pot may be split into a high and a low half.
bool is_hilo_game(int32_t game);

// The evaluator of a game: CHand for Hold'em and Stud, COmahaHand,
// COmahaHLHand, CStudHLHand; null for a tournament's game word or an
// unknown game (no hand is described there).
std::unique_ptr<CHand> make_hand_evaluator(int32_t game);
// That evaluator holding a seat's cards (own cards; every card in Stud)
// and the board; null without an evaluator or without a face card.
std::unique_ptr<CHand> evaluate_cards(int32_t game, const std::vector<uint8_t>& own, const std::vector<uint8_t>& board);

// A card of a chat line: "As", or "As*c_" when the chat draws cards as
// pictures. An empty text for a code outside 0..51.
wxString chat_card(int code, bool pictures);
// Cards joined by " " (codes outside 0..51 left out).
wxString chat_cards(const std::vector<uint8_t>& cards, bool pictures);

// The chat lines of a hand shown (each a dealer line of level 2): "%1$s has
// %2$s" with the kicker that decided; on the hi/lo games with "for hi"
// after it, then the low hand's line ("%1$s has %2$s for lo" or "%1$s has
// no low hand"). `name` is mark-up already; `kicker_rank` is the rank
// index that won by a kicker (kind kicker_win), -1 none.
struct shown_hand_t {
  wxString name;       // mark-up
  wxString hand_text;  // describe_hand of the seat's evaluator
  showdown_kind kind = showdown_kind::not_compared;
  int kicker_rank = -1;
  bool hilo = false;
  bool low_found = false;
  wxString low_text;   // describe_lo_hand
};
std::vector<wxString> shown_hand_lines(const shown_hand_t& shown);

// The pot's name in the chat: "main pot", "sidepot %d", with "high " or
// "low " before it on a hi/lo half (translated).
wxString chat_pot_name(int kind, int pot_index);

// The chat line of one pot award (a dealer line of level 2): "%1$s wins
// %2$s" for one winner, "%1$s tie for %2$s" for several, the total in
// brackets and the winning hand's text in parentheses when given; "There
// is no low hand for the %1$s" for a low half nobody won; empty when nothing
// is said. `names` are mark-up already.
wxString pot_won_chat_line(int kind, int pot_index, const std::vector<wxString>& names, money_t total, bool cents,
                           const wxString& hand_text);

// "Hand #%s has been cancelled." with the hand number written unsigned.
wxString hand_cancelled_line(int32_t hand_id);
