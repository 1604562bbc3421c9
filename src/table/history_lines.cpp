/*
 * Builds hand-history lines from plain values and returns them as strings, keeping no state
 * between calls. The card lines share hh_cards, which does the filtering and spacing, so they only
 * place the brackets. For the showdown, showdown_compare first turns a comparison result into a
 * kind, and hh_shows_line then uses that kind to choose the heading and the kicker suffix.
 */
#include "table/history_lines.h"

#include "hands/hand_texts.h"
#include "table/history_text.h"

wxString hh_cards(const std::vector<uint8_t>& cards)
{
  wxString out;
  for (uint8_t c : cards) {
    // Skipped before the separator is added, so a dropped code leaves no double space: {255, 12,
    // 25} gives two cards with one space between them.
    if (c >= 52) continue;
    if (!out.empty()) out += " ";
    out += card_to_text(c);
  }
  return out;
}

wxString hh_joins_line(const wxString& name, int seat)
{
  return hh_name(name) + wxString::Format(" joins the table at seat #%d\r\n", seat + 1);
}

wxString hh_sitting_out_line(const wxString& name) { return hh_name(name) + " is sitting out\r\n"; }

wxString hh_returned_line(const wxString& name) { return hh_name(name) + " has returned\r\n"; }

wxString hh_uncalled_bet_line(const wxString& name, money_t amount, bool real_money)
{
  return "Uncalled bet (" + format_money(amount, real_money) + ") returned to " + hh_name(name) + "\r\n";
}

wxString hh_mucked_line(const wxString& name) { return hh_name(name) + ": doesn't show hand\r\n"; }

wxString hh_hole_cards_lines(const wxString& name, const std::vector<uint8_t>& cards)
{
  return "*** HOLE CARDS ***\r\nDealt to " + hh_name(name) + " [" + hh_cards(cards) + "]\r\n";
}

wxString hh_board_line(const std::vector<uint8_t>& board)
{
  // Half-open range [from, to); the switch on the board size keeps both ends inside the board.
  auto part = [&](size_t from, size_t to) {
    return hh_cards(std::vector<uint8_t>(board.begin() + long(from), board.begin() + long(to)));
  };
  switch (board.size()) {
    case 3: return "*** FLOP *** [" + part(0, 3) + "]\r\n";
    case 4: return "*** TURN *** [" + part(0, 3) + "] [" + part(3, 4) + "]\r\n";
    case 5: return "*** RIVER *** [" + part(0, 4) + "] [" + part(4, 5) + "]\r\n";
  }
  return wxString();
}

wxString hh_dealt_to_line(const wxString& name, const std::vector<uint8_t>& before,
                          const std::vector<uint8_t>& cards)
{
  wxString line = "Dealt to " + hh_name(name) + " [";
  // Closes the bracket of the earlier cards and opens a second one for the new cards.
  if (!before.empty()) line += hh_cards(before) + "] [";
  return line + hh_cards(cards) + "]\r\n";
}

showdown_kind showdown_compare(bool at_showdown, bool first_shown, int d)
{
  if (!at_showdown) return showdown_kind::not_compared;
  if (first_shown) return showdown_kind::first;
  // The kicker ranges must be tested before the sign: -1000 is lower_kicker, -999 is worse, 0 is
  // better and 1000 is kicker_win.
  if (d < -999) return showdown_kind::lower_kicker;
  if (d > 999) return showdown_kind::kicker_win;
  if (d >= 0) return showdown_kind::better;
  return showdown_kind::worse;
}

wxString hh_shows_line(const wxString& name, const std::vector<uint8_t>& cards, const wxString& hand_en,
                       showdown_kind kind, const wxString& kicker_rank_en)
{
  wxString line;
  if (kind == showdown_kind::first) line = "*** SHOW DOWN ***\r\n";
  line += hh_name(name) + ": shows [" + hh_cards(cards) + "] (" + hand_en;
  if (kind == showdown_kind::lower_kicker) line += " - lower kicker";
  if (kind == showdown_kind::kicker_win && !kicker_rank_en.empty()) line += " - " + kicker_rank_en + " kicker";
  return line + ")\r\n";
}
