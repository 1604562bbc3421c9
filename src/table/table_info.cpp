/*
 * Builds the texts shown with a table from plain numbers and table state, keeps no state and
 * places nothing itself. Amounts go through money_display_text, and the caller says whether cents
 * apply. level_info_text joins two runs of level_part with two of minutes_text, while
 * hand_ids_text wraps a link whose values pass through escape_bar. An empty string or an empty
 * optional means there is nothing to show.
 */
#include "table/table_info.h"

#include <wx/intl.h>

#include "common/money_text.h"
#include "hands/hand.h"
#include "hands/hand_texts.h"
#include "table/showdown_texts.h"

wxString escape_bar(const wxString& text)
{
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

wxString total_pot_text(money_t total, bool cents)
{
  return wxString::Format(_(" POT: %1$s"), money_display_text(total, cents));
}

wxString rake_tip_text(money_t rake, bool cents) { return wxString::Format(_("Rake: %s"), money_display_text(rake, cents)); }

wxString prev_hand_target(int32_t prev_hand_id) { return wxString::Format("hand:%d", prev_hand_id); }

wxString hand_ids_text(int32_t hand_id, int32_t prev_hand_id)
{
  // The separating bars go in through %c and stay bare; only the values are escaped, so a bar
  // inside one is not read as a separator. For previous hand 41 the run is
  // [l|name=41|href=hand:41|color=#ffffff|bold=1].
  const wxString link = wxString::Format("[l%cname=%s%chref=%s%ccolor=%s%cbold=%s]", '|',
                                         escape_bar(wxString::Format("%d", prev_hand_id)), '|',
                                         escape_bar(prev_hand_target(prev_hand_id)), '|', escape_bar("#ffffff"),
                                         '|', escape_bar("1"));
  return wxString::Format(_("[tl50]Hand:\t#%1$d\nPrev:\t#%2$s"), hand_id, link);
}

std::optional<wxString> start_countdown_text(int32_t s)
{
  if (s <= 0) return std::nullopt;
  if (s >= 60) {
    // Rounds up to whole minutes, in 64 bits so that adding 59 cannot overflow: 60 seconds give
    // 119 / 60 = 1, 61 give 120 / 60 = 2.
    const int64_t m = (int64_t(s) + 59) / 60;
    if (m == 1) return _("Starting in one minute");
    return wxString::Format(wxPLURAL("Starting in [w0025%1$d] minute", "Starting in [w0025%1$d] minutes", unsigned(m)), int(m));
  }
  if (s == 1) return _("Starting...");
  return wxString::Format(wxPLURAL("Starting in [w0025%1$d] second", "Starting in [w0025%1$d] seconds", unsigned(s)), s);
}

wxString minutes_text(int32_t minutes)
{
  if (minutes <= 0) return _("within 1 minute");
  wxString out;
  // The operators group from the left: 1505 minutes give d = 1, h = 65 / 60 = 1 and m = 5, so "1 d
  // 1 h 5 m". Parts that are zero are left out, so 1440 is just "1 d".
  const int d = minutes / 1440, h = minutes % 1440 / 60, m = minutes % 60;
  if (d) out += wxString::Format("%d %s", d, _("d"));
  if (h) out += wxString::Format("%s%d %s", out.empty() ? "" : " ", h, _("h"));
  if (m) out += wxString::Format("%s%d %s", out.empty() ? "" : " ", m, _("m"));
  return out;
}

namespace {

wxString level_part(const pokerTableState& t, const tourneyLevelInfo& l)
{
  const bool cents = t.real_money();
  wxString out;
  const money_t amounts[] = {l.ante, l.small_blind, l.big_blind, l.small_bet, l.big_bet};
  // One decision for all five amounts, also those not printed below, so that the two sides of a
  // pair are written alike.
  const bool decimals = list_needs_decimals(amounts, std::size(amounts), cents);
  const auto text = [&](money_t v) { return money_display_text(v, cents, decimals); };
  if ((t.flags & TABLE_ANTES) && l.ante != 0) out = wxString::Format(_("Ante %s"), text(l.ante)) + " ";
  if ((t.flags & TABLE_BLINDS) && t.limit != LIMIT_FIXED)
    out += wxString::Format(_("Blinds %1$s/%2$s"), text(l.small_blind), text(l.big_blind));
  else
    out += wxString::Format(_("Stakes %1$s/%2$s"), text(l.small_bet), text(l.big_bet));
  return out;
}

}  // namespace

wxString level_info_text(const pokerTableState& t, const tourneyLevelInfo& level, const tourneyLevelInfo& next)
{
  wxString out = wxString::Format(_("Level: %1$s, Next: %2$s"), level_part(t, level), level_part(t, next));
  if (t.break_state == 0)
    out += wxString::Format(_(" (%1$s), Next Break: %2$s"), minutes_text(t.minutes_to_level),
                            minutes_text(t.minutes_to_break));
  return out;
}

wxString paused_banner_text() { return _("This table is paused!"); }

wxString maintenance_banner_text()
{
  return _("The server is stopped for maintenance purposes.\nSee you soon back at the tables!");
}

wxString hand_strength_text(int32_t game, const std::vector<uint8_t>& own_cards, const std::vector<uint8_t>& board,
                            bool small)
{
  std::unique_ptr<CHand> hand = evaluate_cards(game, own_cards, board);
  if (!hand) return wxString();
  const bool hilo = is_hilo_game(game);
  // "Hi: " and "Lo: " are the same in every language.
  wxString text = "/right/";
  if (hilo) text += "Hi: ";
  text += small ? describe_hand_short(hand.get()) : describe_hand(hand.get());
  if (hilo) text += "\nLo: " + describe_lo_hand(hand.get());
  return text;
}
