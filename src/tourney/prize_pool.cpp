/*
 * Computes what a tourney pays and turns it into the mark-up of the prize panel.
 * compute_prize_pool takes the record's counters, the payout rules and a special-prize sum such as
 * special_prizes_total gives, and returns the pool with an amount per applying rule.
 * prize_panel_text picks a layout from that result and may move the caller's scroll position. Sums
 * run in wider types and are saturated to 32 bits for display, so extreme record values cannot
 * wrap.
 */
#include "tourney/prize_pool.h"

#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cinttypes>
#include <climits>

namespace {

money_t saturate(int64_t v) { return money_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

wxString points_text(money_t amount)
{
  return wxString::Format(wxPLURAL("%s MP", "%s MPs", unsigned(std::max<money_t>(amount, 0))), number_text(amount));
}

wxString bold(const wxString& text) { return "[b" + escape_markup(text) + "]"; }

// A count as the catalog's plural forms take it (never negative).
unsigned plural_count(int64_t n) { return unsigned(std::clamp<int64_t>(n, 0, UINT_MAX)); }

// One line of the prize list, the place and what it pays.
wxString place_line(int place, const wxString& prize)
{
  // TRANSLATORS: a line of the prize list: a finishing place (as "%d." of
  // "finishing place" gives it; English 1st) and its prize.
  return wxString::Format(wxGETTEXT_IN_CONTEXT("prize list", "%1$s : %2$s"), bold(ordinal_text(place)), prize);
}

// Clamps the scroll position so that the last page is full, never below 0.
void clamp_first_row(int& first, int rows, int count)
{
  int avail = std::max(rows - 2, 0);
  // The sum is 64-bit because first may be close to INT_MAX. With rows 7 and count 8, avail is 5
  // and first 6 becomes 3, so the last five rows fill the page. With count 3, first becomes -2,
  // which the next line turns into 0.
  if (int64_t(first) + avail >= count) first = count - avail;
  if (first < 0) first = 0;
}

}  // namespace

int32_t prize_entrants(const tourney_info_t& info)
{
  return info.kind == kSitAndGoKind ? info.sng_size : info.registered;
}

int64_t special_prizes_total(const std::vector<special_prize_t>& prizes)
{
  int64_t sum = 0;
  for (const special_prize_t& p : prizes) sum += p.value;
  return sum;
}

prize_pool_t compute_prize_pool(const tourney_info_t& info, const std::vector<payout_rule_t>& rules,
                                int64_t special_total)
{
  // Wide enough for every product of 32-bit record fields; results saturate.
  using wide_t = __int128;
  auto to64 = [](wide_t v) { return int64_t(std::clamp<wide_t>(v, INT64_MIN, INT64_MAX)); };

  prize_pool_t out;
  const int64_t n = prize_entrants(info);
  wide_t pool = 0;
  // Buy-ins paid in points cannot fund money prizes; the pool then starts at 0 and rests on the
  // added money or guarantee.
  if (!(info.flags & TFLAG_BUYIN_POINTS) || (info.flags & TFLAG_PRIZES_POINTS))
    pool = wide_t(int64_t(info.buyin) - info.bounty) * (int64_t(info.rebuys) + info.addons + n);
  // A negative added is a guarantee: with -100000 a pool of 50000 rises to 100000, while one of
  // 120000 stays. Widening before the negation keeps INT32_MIN from overflowing.
  if (info.added >= 0)
    pool += info.added;
  else if (pool < -int64_t(info.added))
    pool = -int64_t(info.added);
  // Taken off after the guarantee, so the special prizes come out of the guaranteed sum and not on
  // top of it.
  pool -= special_total;
  out.exact_pool = to64(pool);
  out.prize_pool = saturate(out.exact_pool);

  // Amounts from the pool as shown, so that the rows agree with the total.
  const int64_t shown_pool = out.prize_pool;
  wide_t paid = 0;
  for (const payout_rule_t& rule : rules) {
    if (n < rule.min_entrants || n > rule.max_entrants) continue;
    payout_rule_t p = rule;
    // The share comes in as ten-thousandths of the pool and leaves as an amount: 2500 of a pool of
    // 100000 gives 25000.
    p.share = saturate(shown_pool * rule.share / 10000);
    out.payouts.push_back(p);
    // A later applying rule overwrites this, so the count relies on the rules coming in ascending
    // order of place.
    out.places_paid = rule.last_place;
    int64_t places = std::max<int64_t>(int64_t(rule.last_place) - rule.first_place + 1, 0);
    paid += wide_t(places) * p.share;
  }
  if (!out.payouts.empty()) {
    payout_rule_t& first = out.payouts.front();
    // With a pool of 1001 and shares 5000, 3000 and 2000 the rows get 500, 300 and 200; the
    // missing 1 makes the first 501. paid already contains first.share, hence adding it back.
    if (first.first_place == first.last_place) first.share = saturate(to64(wide_t(first.share) + shown_pool - paid));
  }
  return out;
}

wxString format_amount(const tourney_info_t& info, money_t amount, bool real, bool decimals)
{
  if (real && (info.flags & TFLAG_PRIZES_POINTS)) return points_text(amount);
  return money_display_text(amount, real, decimals);
}

wxString format_buyin_amount(const tourney_info_t& info, money_t amount, bool real, bool decimals)
{
  if (real && (info.flags & TFLAG_BUYIN_POINTS)) return points_text(amount);
  return money_display_text(amount, real, decimals);
}

wxString escape_link_field(const wxString& text)
{
  wxString out = text;
  out.Replace("|", "\\|");
  return out;
}

wxString link_code(const wxString& name, const wxString& href, const wxString& colour, const wxString& bold_flag)
{
  return "[l|name=" + escape_markup(name, markup_context::link_name) +
         "|href=" + escape_markup(href, markup_context::link_href) +
         "|color=" + escape_markup(colour, markup_context::link_href) +
         "|bold=" + escape_markup(bold_flag, markup_context::link_href) + "]";
}

wxString tourney_link(uint64_t tourney_id, const wxString& colour)
{
  uint64_t number = tourney_number(tourney_id);
  return link_code(wxString::Format("#T%" PRIu64, number), wxString::Format("trny:%" PRIu64, number), colour, "1");
}

bool link_target_allowed(const wxString& target)
{
  wxString lower = target.Lower();
  if (lower.StartsWith("http://") || lower.StartsWith("https://")) return true;
  wxString rest;
  // StartsWith fills rest, so it has to run before the tests on it. At most 19 digits are taken
  // because nineteen nines still fit in an unsigned 64-bit number.
  if (!lower.StartsWith("trny:", &rest) || rest.empty() || rest.length() > 19) return false;
  for (wxUniChar c : rest)
    if (c < '0' || c > '9') return false;
  return true;
}

// The first case that fits decides the layout: cancelled, satellite, payouts, nothing to list,
// special prizes. The scroll position is clamped only in the two layouts that list rows, payouts
// and special prizes; the others leave it as it was.
prize_panel_t prize_panel_text(const tourney_info_t& info, const prize_pool_t& pool,
                               const std::vector<special_prize_t>& prizes, int prize_rows, int& prize_first_row)
{
  prize_panel_t out;
  if (info.state == TSTATE_CANCELLED) {
    out.empty = true;
    return out;
  }
  const money_t total = pool.prize_pool;
  const int rows = std::max(prize_rows - 2, 0);

  if (info.satellite_target != 0) {
    wxString& t = out.text;
    t = wxString::Format(_("Total prize pool: %s"), bold(format_amount(info, total, true)));
    // A target without a price buys no countable entries: the total alone.
    int64_t c = int64_t(info.target_buyin) + info.target_fee;
    if (c <= 0) return out;
    // A total of 25000 at a price of 10500 gives 2 entries and a rest of 4000, which is shown
    // below for the 3rd place.
    int64_t e = total / c, r = total % c;
    if (e != 0) {
      wxString link = tourney_link(info.satellite_target, "#36eaff");
      wxString count = "[b" + escape_markup(wxString::Format("%" PRId64, e)) + "]";
      t += wxString::Format(wxPLURAL("\n%1$s entry to %2$s", "\n%1$s entries to %2$s", plural_count(e)), count, link);
    }
    if (r != 0)
      t += wxString::Format(_("\n%s place: %s"), bold(ordinal_text(int(std::clamp<int64_t>(e + 1, INT_MIN, INT_MAX)))),
                            bold(format_amount(info, saturate(r), true)));
    return out;
  }

  const int p = pool.places_paid;
  const int k = int(prizes.size());
  // Needs at least one paid place, no more special prizes than places, and something to show.
  // Three special prizes with two places paid go to the special-prize layout instead.
  if (p >= 1 && p >= k && (total >= 1 || k >= 1)) {
    // Payout layout.
    wxString& t = out.text;
    // The total and every share with decimals, or none of them.
    std::vector<money_t> amounts{total};
    for (const payout_rule_t& po : pool.payouts) amounts.push_back(po.share);
    const bool decimals = list_needs_decimals(amounts.data(), amounts.size(), true);
    int m = k;
    if (total >= 1) {
      t = _("Total prize pool") + ": " + bold(format_amount(info, total, true, decimals)) + "\n";
      m = std::max(k, p);
    }
    const wxString paid = bold(wxString::Format("%d", m));
    t += wxString::Format(total >= 1 ? wxPLURAL("%s place paid", "%s places paid", plural_count(m))
                                     : wxPLURAL("%s special prize", "%s special prizes", plural_count(m)),
                          paid) +
         "\n";
    const int count = int(pool.payouts.size());
    clamp_first_row(prize_first_row, prize_rows, count);
    // Special prizes are paired with rules by list position, so this index starts at the scroll
    // position; starting at 0 would shift the prizes to other rows while scrolling.
    size_t next_prize = std::min<size_t>(size_t(prize_first_row), prizes.size());
    for (int i = prize_first_row, shown = 0; i < count && shown < rows; ++i, ++shown) {
      const payout_rule_t& po = pool.payouts[size_t(i)];
      const special_prize_t* sp = next_prize < prizes.size() ? &prizes[next_prize++] : nullptr;
      if (po.first_place == po.last_place) {
        wxString prize;
        if (sp) {
          prize = record_text(sp->text);
          if (total >= 1) prize += " + ";
        }
        if (total >= 1) prize += bold(format_amount(info, po.share, true, decimals));
        t += "  " + place_line(po.first_place, prize) + "\n";
      } else if (total >= 1) {
        // TRANSLATORS: a line of the prize list: the first and the last
        // place of a range (as "%d." of "finishing place" gives them) and
        // what each of them pays.
        t += "  " + wxString::Format(wxGETTEXT_IN_CONTEXT("prize list", "%1$s - %2$s : %3$s"),
                                     bold(ordinal_text(po.first_place)), bold(ordinal_text(po.last_place)),
                                     bold(format_amount(info, po.share, true, decimals))) +
             "\n";
      }
    }
    return out;
  }

  // Special-prize layout.
  if (k == 0) {
    // Places without any money in the pool mean a freeroll; 0 means that no payout rule has
    // applied.
    out.text = p != 0 ? _("This is a freeroll tourney.") : _("No prize info available yet.");
    out.centred = true;
    return out;
  }
  out.text = wxString::Format(wxPLURAL("%s special prize", "%s special prizes", plural_count(k)),
                              bold(wxString::Format("%d", k))) +
             "\n";
  clamp_first_row(prize_first_row, prize_rows, k);
  for (int i = prize_first_row, shown = 0; i < k && shown < rows; ++i, ++shown) {
    const special_prize_t& sp = prizes[size_t(i)];
    out.text += "  " + place_line(sp.place, record_text(sp.text)) + "\n";
  }
  return out;
}
