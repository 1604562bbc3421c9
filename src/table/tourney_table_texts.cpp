/*
 * Turns tournament records and table state into finished texts, keeping nothing between calls. A
 * finishing place takes two steps: decode_player_finished unpacks the header bytes, then
 * player_finished_texts words the result for the dealer line, the box and the history. The other
 * functions work from values the caller has already read. Banners, dealer lines and boxes go
 * through the translation macros, whereas the history line stays in fixed English. Player names
 * are escaped before they enter dealer lines and boxes, so that their characters are not read as
 * mark-up.
 */
#include "table/tourney_table_texts.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <climits>

#include "table/history_text.h"
#include "table/record_words.h"
#include "ui/markup.h"

namespace {

// Assembles eight bytes, lowest first, whatever the machine's own byte order and without needing
// an aligned offset. The loop starts at the highest byte and each shift makes room for the next
// lower one: 01 02 followed by six zeros gives 0x0201.
uint64_t header_u64(const tableEventOut& h, int byte)
{
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | header_byte(h, byte + i);
  return v;
}

// Same byte order over four bytes. Callers cast the result to int32_t, so FF FF FF FF comes out as
// -1.
uint32_t header_u32(const tableEventOut& h, int byte)
{
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | header_byte(h, byte + i);
  return v;
}

wxString chips_text(money_t amount) { return money_display_text(amount, false); }

}  // namespace

// Collects the items once and joins them in two ways, so banner and dealer line cannot list
// different limits. A fixed-limit table with bets 10/20 and blinds 5/10 gives the dealer line
// "Limits going up: Stakes 10/20, Blinds 5/10". With no item at all both texts still carry the
// title.
limits_up_t limits_up_texts(const pokerTableState& t, const tourneyLevelInfo& l)
{
  std::vector<wxString> items;
  if (t.limit == LIMIT_FIXED)
    items.push_back(wxString::Format(_("Stakes %1$s/%2$s"), chips_text(l.small_bet), chips_text(l.big_bet)));
  // The flag alone is not enough: a level whose ante is still zero gets no ante item.
  if ((t.flags & TABLE_ANTES) && l.ante != 0) items.push_back(wxString::Format(_("Ante %s"), chips_text(l.ante)));
  if (t.flags & TABLE_BLINDS)
    items.push_back(wxString::Format(_("Blinds %1$s/%2$s"), chips_text(l.small_blind), chips_text(l.big_blind)));
  if (t.game > 3) items.push_back(wxString::Format(_("Bringin %s"), chips_text(l.bring_in)));
  limits_up_t out;
  const wxString title = _("Limits going up");
  out.banner = title + "\n";
  out.dealer = title + ": ";
  for (size_t i = 0; i < items.size(); ++i) {
    const wxString& item = items[i];
    // The bring-in is pushed last, so with a game above 3 it is the final item and ends the banner
    // without a line break. In other games the banner ends with one.
    const bool last_bringin = i + 1 == items.size() && t.game > 3;
    out.banner += item + (last_bringin ? "" : "\n");
    out.dealer += (i ? ", " : "") + item;
  }
  return out;
}

wxString break_banner_text(int32_t minutes, const pokerTableState& t, bool tournament, bool& countdown)
{
  // Cleared before the early returns, so a true left in the caller's variable does not survive
  // them.
  countdown = false;
  if (minutes == 0) return wxString();
  if (minutes < 0) return _("Tournament is on break.\nWaiting for other tables to finish.");
  wxString text = wxString::Format(wxPLURAL("Tournament is on break.\nPlay will resume in %d minute.",
                                            "Tournament is on break.\nPlay will resume in %d minutes.", unsigned(minutes)),
                                   int(minutes));
  if (tournament && t.rebuy_kind != 0) {
    if (t.rebuy_kind == 1) {
      // A negative remainder counts as zero; 125 seconds show as 02:05.
      const int32_t s = std::max<int32_t>(t.break_seconds, 0);
      text += wxString::Format(_("\nRebuy time remaining: [w0060%1$02d:%2$02d]"), int(s / 60), int(s % 60));
      countdown = true;
    } else {
      text += "\n" + _("Add-on period until the end of the break.");
    }
    // Follows either line above, so it appears for each nonzero rebuy kind.
    text += "\n" + _("You may rebuy/add-on from the table options.");
  }
  return text;
}

// Any value other than 1 and 2, zero and negatives included, gets the neutral closing text.
wxString tourney_closed_text(int32_t how)
{
  if (how == 1) return _("The tourney has finished.\nThank you for playing!");
  if (how == 2) return _("The tourney has been cancelled.");
  return _("This tourney table has been closed.");
}

// The id packs two numbers: the low ten bits hold the second (0 to 1023), the bits above them the
// first. Id 5123 is 5 * 1024 + 3 and reads "5 3".
wxString table_moved_text(uint64_t new_table)
{
  const wxString where = wxString::Format("%" PRIu64 " %" PRIu64, new_table >> 10, new_table & 0x3FF);
  return wxString::Format(_("You have been moved to table %s.\nYou will be automatically taken to your new "
                            "table.\nThis window will close in one minute."),
                          where);
}

// Only result 0 sets `done` and the "Notify" caption. The listed negative codes share the "Error"
// caption at the end, and a code without a case, such as -3, returns nothing.
std::optional<rebuy_result_t> rebuy_result_text(int32_t result, int32_t chips, const pokerTableState& t,
                                                money_t seat_chips)
{
  rebuy_result_t r;
  const bool rebuy = t.rebuy_kind == 1;
  switch (result) {
    case 0: {
      wxString price;
      // The plural choice takes an unsigned count, so the price is clamped for it first; a
      // negative price would otherwise wrap to a huge number.
      if (t.tourney_flags & 0x08) {
        // TRANSLATORS: the price of a rebuy or add-on paid in points, as it
        // stands in "You have rebought %1$s chips for %2$s".
        price = wxString::Format(wxPLURAL("%s Morvask Point", "%s Morvask Points",
                                          unsigned(std::clamp<int64_t>(t.rebuy_price, 0, UINT_MAX))),
                                 chips_text(t.rebuy_price));
      } else if (t.rebuy_extra != 0 && seat_chips == chips) {
        price = money_display_text(t.rebuy_price, true);  // rebought without chips: the whole price
      } else {
        // With a price of 1100 and an extra of 100, a player whose stack equals the rebought chips
        // is shown 1100 and others 1000. The subtraction runs in 64 bits and is clamped
        // afterwards.
        price = money_display_text(clamp_money(int64_t(t.rebuy_price) - t.rebuy_extra), true);
      }
      // Only picks singular or plural; the text prints `chips` as it came.
      const unsigned n = unsigned(std::max<int32_t>(chips, 0));
      r.text = wxString::Format(rebuy ? wxPLURAL("You have rebought %1$s chip for %2$s", "You have rebought %1$s chips for %2$s", n)
                                      : wxPLURAL("You have added-on %1$s chip for %2$s", "You have added-on %1$s chips for %2$s", n),
                                chips_text(chips), price);
      r.caption = _("Notify");
      r.done = true;
      return r;
    }
    case -1: r.text = _("You have more than the amount you started with\nso you cannot rebuy at this time !"); break;
    case -2: r.text = _("You do not have sufficient funds\nfor a rebuy/add-on !"); break;
    case -4: r.text = _("You are not eligible to rebuy/add-on at this time"); break;
    case -5: r.text = _("The rebuys/add-ons are not available now !"); break;
    case -6: r.text = _("Unknown error. Please contact technical support!"); break;
    default: return std::nullopt;
  }
  r.caption = _("Error");
  return r;
}

// Zero or negative minutes mean the player is already removed; positive ones are a warning with
// the time left.
wxString sitout_timeout_text(const wxString& name, int32_t minutes)
{
  if (minutes > 0)
    return wxString::Format(wxPLURAL("%1$s, you have %2$d minute left\nbefore you will be removed from table",
                                     "%1$s, you have %2$d minutes left\nbefore you will be removed from table",
                                     unsigned(minutes)),
                            escape_markup(name), int(minutes));
  return wxString::Format(_("%1$s, you have been removed from the table\nfor sitting out too long."), escape_markup(name));
}

// The fields lie without padding: seat at byte 12, place at 16, prize at 18, won tourney at 22 and
// kind at 30, ending exactly at byte 32. Prize and won tourney are not aligned to their sizes,
// which is why the bytes are read singly.
player_finished_t decode_player_finished(const tableEventOut& h)
{
  player_finished_t f;
  f.seat = int32_t(header_u32(h, 12));
  f.place = int16_t(uint16_t(header_byte(h, 16) | header_byte(h, 17) << 8));
  f.prize = int32_t(header_u32(h, 18));
  f.won_tourney = header_u64(h, 22);
  f.kind = uint16_t(header_byte(h, 30) | header_byte(h, 31) << 8);
  return f;
}

finished_texts_t player_finished_texts(const player_finished_t& f, const wxString& name)
{
  finished_texts_t out;
  const wxString place = ordinal_text(f.place);
  out.dealer = wxString::Format(_("Player %1$s finished the tournament in %2$s place."), escape_markup(name),
                                escape_markup(place));
  out.box = wxString::Format(_("You have finished in %s place.\n"), escape_markup(place));
  // Left without a line end here: each path below adds its own "\r\n" once, and a new prize kind
  // must do so too.
  out.history = wxString::Format("%s: finished in %s place", hh_name(name), english_ordinal(f.place));
  // Comes before the kind is looked at, so a won entry (kind 4) is announced only if the prize is
  // positive as well.
  if (f.prize <= 0) {
    out.box += _("Thank you for participating!");
    out.history += "\r\n";
    return out;
  }
  switch (f.kind) {
    case 4: {
      // Drops the low ten bits, as table_moved_text does for its first number: 5123 gives tourney
      // 5.
      const uint64_t number = f.won_tourney >> 10;
      const wxString link = "[l|name=" + escape_markup(wxString::Format("#T%" PRIu64, number), markup_context::link_name) +
                            "|href=" + wxString::Format("trny:%" PRIu64, number) + "|color=#ffffff|bold=1]";
      out.box += wxString::Format(_("Congratulations, you won one entry\nto tourney %s."), link);
      out.history += wxString::Format(" and won an entry to #%" PRIu64 "\r\n", number);
      break;
    }
    case 1:
      out.box += wxString::Format(_("Congratulations, you won %s MPPs."), escape_markup(chips_text(f.prize)));
      out.history += wxString::Format(" and won %s MP\r\n", format_money(f.prize, false));
      break;
    case 2:
      out.box += wxString::Format(_("Congratulations, you won %s TDs."), escape_markup(money_display_text(f.prize, true)));
      out.history += wxString::Format(" and won %s TD\r\n", format_money(f.prize, true));
      break;
    default:
      out.box += wxString::Format(_("Congratulations, you won %s."), escape_markup(money_display_text(f.prize, true)));
      out.history += wxString::Format(" and won %s\r\n", format_money(f.prize, true));
      break;
  }
  return out;
}
