/*
 * Describes hands and pot awards for the chat. A game word selects an evaluator, which is then
 * loaded with the valid own and board cards, while separate functions turn finished hand texts,
 * winners and totals into translated lines. Nothing here compares hands: the kind of win, the
 * winners and the totals come in as arguments. An empty string or a null evaluator means there is
 * nothing to describe.
 */
#include "table/showdown_texts.h"

#include <wx/intl.h>

#include "hands/hand.h"
#include "hands/hand_texts.h"
#include "hands/low_hands.h"
#include "hands/omaha_hand.h"
#include "table/pot_records.h"
#include "table/table_state.h"

bool is_hilo_game(int32_t game) { return game == GAME_OMAHA_HILO || game == GAME_STUD_HILO; }

std::unique_ptr<CHand> make_hand_evaluator(int32_t game)
{
  switch (game) {
    case GAME_HOLDEM:
    case GAME_STUD: return std::make_unique<CHand>();
    case GAME_OMAHA: return std::make_unique<COmahaHand>();
    case GAME_OMAHA_HILO: return std::make_unique<COmahaHLHand>();
    case GAME_STUD_HILO: return std::make_unique<CStudHLHand>();
    default: return nullptr;
  }
}

std::unique_ptr<CHand> evaluate_cards(int32_t game, const std::vector<uint8_t>& own, const std::vector<uint8_t>& board)
{
  std::unique_ptr<CHand> hand = make_hand_evaluator(game);
  if (!hand) return nullptr;
  bool faces = false;
  // Codes from 52 up are skipped, not treated as an error, so a partly known hand is still
  // evaluated with the cards that are known.
  for (uint8_t c : own)
    if (c < 52) {
      hand->add_pcard(c);
      faces = true;
    }
  // The board alone is not enough: own cards {255, 255} give null whatever lies on the board.
  if (!faces) return nullptr;
  for (uint8_t c : board)
    if (c < 52) hand->add_ccard(c);
  return hand;
}

wxString chat_card(int code, bool pictures)
{
  // An unknown card must stay empty, without the picture code, because chat_cards uses the empty
  // text to leave it out.
  const wxString text = card_to_text(code);
  return pictures && !text.empty() ? text + "*c_" : text;
}

wxString chat_cards(const std::vector<uint8_t>& cards, bool pictures)
{
  wxString out;
  for (uint8_t c : cards) {
    const wxString card = chat_card(c, pictures);
    if (card.empty()) continue;
    if (!out.empty()) out += " ";
    out += card;
  }
  return out;
}

std::vector<wxString> shown_hand_lines(const shown_hand_t& s)
{
  wxString hand = s.hand_text;
  if (s.kind == showdown_kind::lower_kicker) hand += _(" - lower kicker");
  // An empty rank name drops the kicker from the line even when the hand was won by one.
  const wxString kicker = rank_name(s.kicker_rank, true);
  if (s.kind == showdown_kind::kicker_win && !kicker.empty()) hand += wxString::Format(_(" - %s kicker"), kicker);
  // Other games give one line; hi/lo games give two, the high line first.
  if (!s.hilo) return {wxString::Format(_("%1$s has %2$s"), s.name, hand)};
  const wxString line = wxString::Format(_("%1$s has %2$s for hi"), s.name, hand);
  const wxString low = s.low_found ? wxString::Format(_("%1$s has %2$s for lo"), s.name, s.low_text)
                                   : wxString::Format(_("%1$s has no low hand"), s.name);
  return {line, low};
}

wxString chat_pot_name(int kind, int pot_index)
{
  switch (kind) {
    case POT_KIND_HIGH:
      // Index 0 is the main pot and side pots count from 1, so index 2 here reads "high sidepot
      // 2".
      return pot_index != 0 ? wxString::Format(_("high sidepot %d"), pot_index) : _("high main pot");
    case POT_KIND_LOW:
      return pot_index != 0 ? wxString::Format(_("low sidepot %d"), pot_index) : _("low main pot");
    default: return pot_index != 0 ? wxString::Format(_("sidepot %d"), pot_index) : _("main pot");
  }
}

wxString pot_won_chat_line(int kind, int pot_index, const std::vector<wxString>& names, money_t total, bool cents,
                           const wxString& hand_text)
{
  const wxString pot = chat_pot_name(kind, pot_index);
  // A zero total is news only for the low half, where it means no hand qualified; for other kinds
  // the line is empty.
  if (total == 0) {
    if (kind == POT_KIND_LOW) return wxString::Format(_("There is no low hand for the %1$s"), pot);
    return wxString();
  }
  // A negative total or an empty winner list gives no line, so the code below has at least one
  // name.
  if (total < 0 || names.empty()) return wxString();
  wxString who;
  for (const wxString& n : names) who += (who.empty() ? "" : ", ") + n;
  wxString line = names.size() == 1 ? wxString::Format(_("%1$s wins %2$s"), who, pot)
                                    : wxString::Format(_("%1$s tie for %2$s"), who, pot);
  // The brackets are escaped: they are text, not a mark-up run.
  line += wxString::Format(" \\[%s\\]", money_display_text(total, cents));
  if (!hand_text.empty()) line += " (" + hand_text + ")";
  return line;
}

wxString hand_cancelled_line(int32_t hand_id)
{
  // The cast keeps ids above the signed range readable: a stored -1 prints as 4294967295.
  return wxString::Format(_("Hand #%s has been cancelled."), wxString::Format("%u", unsigned(uint32_t(hand_id))));
}
