/*
 * Decides which table records a lobby list shows and turns a record into cell texts and sort
 * values. The selections in filter_sel_t are item positions from filter_items, so that function
 * and filter_table must keep the same numbering. plan_fill_tables runs the filter over the whole
 * map or over a set of changed ids and splits the records into rows to write and rows to remove.
 * row_cents and row_cells choose amounts by the same rules: the first finds the money columns with
 * cents, the second takes such a mask. Tournament records reuse ring fields for other values, so
 * the list number decides how a field is read.
 */
#include "lobby/table_rows.h"

#include "app/language.h"
#include "app/local_time.h"
#include "common/date_text.h"

#include <wx/intl.h>

#include <algorithm>
#include <initializer_list>
#include <ctime>

bool filter_table(const lobby_table_t& r, const filter_sel_t& s, int32_t server_time)
{
  const int list = r.list;
  if (is_ring_list(list)) {
    const int32_t sb = r.small_bet;
    // The three stake items split the whole range without a gap: up to 5, 6 to 50, above 50. A
    // small bet of 50 is still in the middle one.
    if (s[0] == 1 && !(sb <= 5)) return false;
    if (s[0] == 2 && !(sb >= 6 && sb <= 50)) return false;
    if (s[0] == 3 && !(sb > 50)) return false;
    if (s[1] == 1 && r.limit != 1) return false;
    if (s[1] == 2 && r.limit != 2) return false;
    // Item 3 is the union of items 1 and 2, so it rejects only what is neither limit 1 nor limit
    // 2.
    if (s[1] == 3 && r.limit != 1 && r.limit != 2) return false;
    if (s[1] == 4 && r.limit != 3) return false;
    if (s[2] == 1 && r.max_seats != 2) return false;
    if (s[2] == 2 && r.max_seats != 6) return false;
    if (s[2] == 3 && !(r.max_seats > 7)) return false;
    return true;
  }
  // A list number that is neither ring nor tournament passes nothing, whatever the selections are.
  if (!is_tourney_list(list)) return false;
  if (list == 6) {
    if (s[0] == 1 && r.max_seats != 2) return false;
    if (s[0] == 2 && r.max_seats != 6) return false;
    // Items 3 and 4 overlap on purpose of their bounds: a 10-seat table passes both "8-10" and
    // "10+".
    if (s[0] == 3 && !(r.max_seats >= 8 && r.max_seats <= 10)) return false;
    if (s[0] == 4 && !(r.max_seats >= 10)) return false;
  } else {
    // 64-bit sums: a start time near the end of the 32-bit range must not wrap.
    const int64_t t = server_time;
    // For a tournament small_bet holds the start time, in the same seconds as server_time, and not
    // an amount.
    const int64_t start = r.small_bet;
    if (s[0] == 1 && !(start <= t + 10800)) return false;
    // The limit is the next multiple of 86400 above t, and a start exactly on it passes: t =
    // 100000 gives (1 + 1) * 86400 = 172800. There is no lower limit, so starts already past pass
    // as well.
    if (s[0] == 2 && !(start <= (t / 86400 + 1) * 86400)) return false;
    if (s[0] == 3 && !(start <= (t / 604800 + 1) * 604800)) return false;
  }
  const int g = r.tourney_game();
  const int st = r.tourney_state();
  if (s[1] == 1 && g != 1) return false;
  if (s[1] == 2 && g != 2 && g != 3) return false;
  if (s[1] == 3 && g != 4 && g != 5) return false;
  // The buy-in filters read seated, which holds the main part of a tournament's buy-in; row_cells
  // prints it from the same field.
  if (s[2] == 1 && r.seated != 0) return false;
  if (s[2] == 2 && !(r.seated <= 500)) return false;
  if (s[2] == 3 && !(r.seated > 500)) return false;
  if (s[2] == 4 && !(r.flags & 0x8)) return false;
  if (s[3] == 1 && st != 1) return false;
  // States 2 and 3 share one item because tourney_state_text gives both the same text. States 4, 6
  // and 7 belong to no item, so those tournaments show only while this slot is at 0.
  if (s[3] == 2 && st != 2 && st != 3) return false;
  if (s[3] == 3 && st != 5) return false;
  if (s[3] == 4 && st != 8) return false;
  if (s[3] == 5 && st != 9) return false;
  return true;
}

int filter_slot_count(int list)
{
  // This count is also the bound filter_items checks a slot against, so a new slot needs a change
  // here first.
  if (is_ring_list(list)) return 3;
  return is_tourney_list(list) ? 4 : 0;
}

wxString filter_label(int list, int slot)
{
  if (is_ring_list(list)) {
    switch (slot) {
      case 0: return _("Stake:");
      case 1: return _("Type:");
      case 2: return _("Seats:");
    }
    return wxString();
  }
  if (!is_tourney_list(list)) return wxString();
  switch (slot) {
    case 0: return list == 6 ? _("Size:") : _("Start:");
    case 1: return _("Type:");
    case 2: return _("Buyin:");
    case 3: return _("State:");
  }
  return wxString();
}

wxArrayString filter_items(int list, int slot)
{
  wxArrayString a;
  // A slot the list doesn't use gives an empty array, without even "All". Every used slot has
  // "All" at position 0, the value filter_table treats as no filter.
  if (slot < 0 || slot >= filter_slot_count(list)) return a;
  a.Add(_("All"));
  if (is_ring_list(list)) {
    // The order of the Add calls is the meaning of the stored number: "Medium" is position 2,
    // which filter_table tests as s[0] == 2. Inserting an item in the middle would shift the tests
    // and the saved settings.
    if (slot == 0) a.Add(_("Micro")), a.Add(_("Medium")), a.Add(_("High"));
    if (slot == 1)
      a.Add(_("NL")), a.Add(_("PL")), a.Add(_("NL & PL")), a.Add(wxGETTEXT_IN_CONTEXT("bet filter", "Limit"));
    if (slot == 2) a.Add(_("Headsup")), a.Add("6"), a.Add("8-10");
    return a;
  }
  if (slot == 0 && list == 6) a.Add(_("Headsup")), a.Add("6"), a.Add("8-10"), a.Add("10+");
  if (slot == 0 && list == 7) a.Add(_("In 3 hours")), a.Add(_("Today")), a.Add(_("This week"));
  if (slot == 1) a.Add(_("Hold'em")), a.Add(_("Omaha")), a.Add(_("Stud"));
  if (slot == 2) {
    // 500 is the same limit filter_table compares the buy-in with; the two must change together or
    // the label would name another amount than the test uses.
    const wxString limit = money_display_text(500, true);
    a.Add(_("Freeroll"));
    a.Add(wxString::Format(_("Under %s"), limit));
    a.Add(wxString::Format(_("Over %s"), limit));
    a.Add(_("MP tourneys"));
  }
  if (slot == 3) a.Add(_("Announced")), a.Add(_("Registering")), a.Add(_("Running")), a.Add(wxGETTEXT_IN_CONTEXT("tourney state", "Finished")), a.Add(_("Cancelled"));
  return a;
}

// The list part counts from 0 while lists count from 1: list 7, slot 2 gives "filter_6_2".
// Changing the format would orphan the values already saved.
wxString filter_key(int list, int slot) { return wxString::Format("filter_%d_%d", list - 1, slot); }

int filter_value(const wxString& stored, int item_count)
{
  long v = 0;
  // ToLong fails on empty text and on text with anything after the number. The upper bound guards
  // against a position past the items: with 4 items "3" is kept and "4" becomes 0.
  if (!stored.ToLong(&v) || v < 0 || v >= item_count) return 0;
  return int(v);
}

wxString bet_type_text(int limit)
{
  switch (limit) {
    case 1: return _("NL");
    case 2: return _("PL");
    case 3: return _("FL");
  }
  return wxString();
}

wxString heading_text(int group)
{
  if (group == kGroupPlayHeading) return _("[s08Play money tables:]");
  if (group == kGroupRealHeading) return _("[s08Real money tables:]");
  return wxString();
}

namespace {

wxString tourney_state_text(const lobby_table_t& r)
{
  // The pause flag is tested first, so it hides the state, whichever it is.
  if (r.paused) return _("Paused");
  switch (r.tourney_state()) {
    case 1: return _("Announced");
    case 2:
    case 3: return _("Registering");
    case 4: return _("Seating");
    case 5: return _("Running");
    case 6:
    case 7: return _("On Break");
    case 8: return wxGETTEXT_IN_CONTEXT("tourney state", "Finished");
    case 9: return _("Cancelled");
  }
  return wxString();
}

wxString start_text(int32_t start)
{
  if (start <= 0) return wxString();  // not known yet: never a 1970 date
  const std::time_t t = start;
  // The result is a pointer and may be null, in which case the cell stays empty like an unknown
  // start.
  const std::tm* tm = local_time(&t);
  if (!tm) return wxString();
  // TRANSLATORS: a tournament's start in the lobby list (strftime; %b is
  // the short month name of this catalog, %-d the day without a leading zero).
  return format_date(*tm, _("%b %d %H:%M"));
}

// Sort values are "value + 1" in several columns; saturate instead of wrapping.
int plus_one(int32_t v) { return v == INT32_MAX ? v : v + 1; }

// "%d" of a value, without a format string to read (a list writes
// thousands of them).
wxString int_text(int64_t v)
{
  // The longest result is 20 characters, a minus sign and 19 digits, so 24 are enough. Digits are
  // filled in from the end, since the lowest comes out first, and no terminator is needed because
  // the length is passed on.
  wchar_t buffer[24];
  wchar_t* end = buffer + 24;
  wchar_t* p = end;
  // The negation is done in unsigned arithmetic, as the most negative int64_t has no positive
  // counterpart and -v would overflow.
  uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
  // The body runs at least once, so 0 gives "0" and not an empty text.
  do {
    *--p = wchar_t(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) *--p = L'-';
  return wxString(p, size_t(end - p));
}

}  // namespace

namespace {

bool has_cents(int32_t v) { return v % 100 != 0; }

// The average pot as the list shows it: cut to whole euros above one.
int32_t shown_avg_pot(int32_t v) { return v / 100 != 0 ? (v / 100) * 100 : v; }

// Amounts read together, with decimals on all when `decimals` or when one has cents.
wxString joined_amounts(std::initializer_list<money_t> amounts, bool cents, bool decimals, wxChar separator)
{
  // One amount with cents puts decimals on all of them, so the joined amounts keep one format.
  decimals = decimals || list_needs_decimals(amounts.begin(), amounts.size(), cents);
  wxString out;
  for (const money_t* a = amounts.begin(); a != amounts.end(); ++a) {
    if (a != amounts.begin()) out += separator;
    out += money_display_text(*a, cents, decimals);
  }
  return out;
}

}  // namespace

uint8_t row_cents(const lobby_table_t& r)
{
  uint8_t mask = 0;
  if (is_tourney_list(r.list)) {
    const int32_t b = r.seated, f = r.waiting, k = r.flop_percent;
    // Freerolls and buy-ins with flag 0x8 are left out because row_cells writes them without money
    // decimals. Testing k as well as b is enough for the difference b - k: if both are whole, so
    // is it.
    if ((b != 0 || f != 0) && !(r.flags & 0x8) && (has_cents(b) || has_cents(f) || has_cents(k))) mask |= kCentsBuyIn;
    return mask;
  }
  // Play money never asks for decimals, which agrees with the real_money tests in row_cells.
  if (!r.real_money) return 0;
  const bool fixed = r.limit == 3;
  if (has_cents(fixed ? r.small_bet : r.small_blind) || has_cents(fixed ? r.big_bet : r.big_blind))
    mask |= kCentsStakes;
  // The test is on the shown value, so only a pot below 100 can set the bit: 1250 is shown as 1200
  // and has no cents, while 75 stays 75.
  if (has_cents(shown_avg_pot(r.avg_pot))) mask |= kCentsAvgPot;
  return mask;
}

uint8_t list_cents_t::columns() const
{
  // The index in rows and the mask bit are tied only here: 0 is stakes, 1 average pot, 2 buy-in. A
  // column keeps its decimals until its count is back at 0.
  return uint8_t((rows[0] > 0 ? kCentsStakes : 0) | (rows[1] > 0 ? kCentsAvgPot : 0) |
                 (rows[2] > 0 ? kCentsBuyIn : 0));
}

row_cells_t row_cells(const lobby_table_t& r, uint8_t decimals)
{
  row_cells_t out;
  auto& c = out.cells;
  if (is_tourney_list(r.list)) {
    // The number shown is the id without its low ten bits: 5120 is shown as 5.
    c[0] = {int_text(int64_t(r.id >> 10)), 0};
    // Only list 7 gets a numeric sort value for the start; in list 6 it is 0, which leaves the
    // column to sort by text.
    c[1] = {start_text(r.small_bet), r.list == 7 ? plus_one(r.small_bet) : 0};
    c[2] = {r.name, 0};
    c[3] = {bet_type_text(r.limit), 0};
    // Three fields are reused for the buy-in. k is a part already contained in b, so it is split
    // off before printing: b = 1000, k = 200 and f = 100 give the amounts 800, 200 and 100, which
    // again add up to b + f.
    const int32_t b = r.seated, f = r.waiting, k = r.flop_percent;
    wxString buyin;
    const bool even = decimals & kCentsBuyIn;
    if (b == 0 && f == 0)
      buyin = _("Freeroll");
    else if (r.flags & 0x8)
      buyin = number_text(b) + " + " + number_text(f) + " MPs";
    else if (k != 0)
      buyin = joined_amounts({b - k, k, f}, true, even, L'+');
    else
      buyin = joined_amounts({b, f}, true, even, L'+');
    // The extra 1 gives a buy-in of 0 the sort value 1, because 0 would mean sorting by text.
    c[4] = {buyin, plus_one(b)};
    c[5] = {tourney_state_text(r), 0};
    c[6] = {"", 0};
    c[7] = {r.list == 6 ? wxString::Format(_("%1$d of %2$d"), r.hands_per_hour, r.max_seats)
                        : int_text(r.hands_per_hour),
            r.hands_per_hour};
    out.group = kGroupReal;
    out.real_colour = true;
    return out;
  }
  c[0] = {wxString(r.locked ? L"[i0300]" : L"[i0301]") + r.name, 0};
  // Fixed limit tables are described by their bets and the others by their blinds; row_cents makes
  // the same choice and must stay in step.
  const bool fixed = r.limit == 3;
  c[1] = {joined_amounts({fixed ? r.small_bet : r.small_blind, fixed ? r.big_bet : r.big_blind}, r.real_money,
                          r.real_money && (decimals & kCentsStakes), L'/'),
          plus_one(r.big_bet)};
  c[2] = {bet_type_text(r.limit), 0};
  c[3] = {int_text(r.seated) + L'/' + int_text(r.max_seats), r.seated};
  c[4] = {int_text(r.waiting), plus_one(r.waiting)};
  // The text uses the cut value but the sort value the full one: a pot of 1250 is shown as 1200
  // and sorts as 1251, so rows with equal texts still order by the real pot.
  const int32_t v = shown_avg_pot(r.avg_pot);
  c[5] = {v == 0 ? wxString() : money_display_text(v, r.real_money, r.real_money && (decimals & kCentsAvgPot)),
          plus_one(r.avg_pot)};
  c[6] = {r.flop_percent == 0 ? wxString() : int_text(r.flop_percent) + L'%', r.flop_percent};
  c[7] = {r.hands_per_hour == 0 ? wxString() : int_text(r.hands_per_hour), r.hands_per_hour};
  out.group = r.real_money ? kGroupReal : kGroupPlay;
  out.real_colour = r.real_money;
  return out;
}

fill_plan_t plan_fill_tables(table_map_t& map, int list, std::vector<uint64_t> touched, const filter_sel_t& sel,
                             int32_t server_time)
{
  // The plan holds pointers to the map's own records, not copies, so it is good only while those
  // records exist.
  fill_plan_t plan;
  // Sorting gives the ascending order, and it puts equal ids side by side for unique. A repeated
  // id would otherwise plan its table twice.
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  const bool all = touched.empty();
  auto plan_one = [&](lobby_table_t& r) {
    if (r.list != list) return;
    // In a delta this comes before the filter, since a deleted record would otherwise be written
    // again when it still passes.
    if (!all && r.in_list && r.deleted) {
      r.row = kRowRemove;
      r.in_list = false;
      plan.remove.push_back(&r);
    } else if (filter_table(r, sel, server_time)) {
      // row and in_list stay as they are for a row to write; only removals are marked during
      // planning.
      plan.write.push_back(&r);
    } else if (r.in_list) {
      r.row = kRowRemove;
      r.in_list = false;
      plan.remove.push_back(&r);
    }
  };
  if (all) {
    map.for_each([&](lobby_table_t& r, auto*, void*) {
      plan_one(r);
      return true;
    });
    return plan;
  }
  // A delta: only its tables, in the map's (ascending id) order.
  for (uint64_t id : touched)
    if (lobby_table_t* r = map.find(id)) plan_one(*r);
  return plan;
}
