#include "common/typed_amount.h"

#include "common/text_chars.h"

#include <wx/intl.h>

#include <cstdint>
#include <limits>

namespace {

bool is_blank(wxUniChar c) { return c == ' ' || c == '\t' || c == no_break_space; }

typed_amount_t read(money_t value)
{
  typed_amount_t r;
  r.ok = true;
  r.value = value;
  return r;
}

typed_amount_t refuse(const wxString& why)
{
  typed_amount_t r;
  r.error = why;
  return r;
}

// The form the field expects, with an example in the language's writing.
typed_amount_t refuse_form(bool cents)
{
  if (cents) {
    // The example without its euro sign: "10.50", "10,50".
    wxString example = money_display_text(1050, true);
    if (!example.empty() && example[0] == wxUniChar(euro_sign)) example.erase(0, 1);
    // TRANSLATORS: refusal of a typed amount of money; %s is an example
    // amount in this language's writing (English 10.50, German 10,50).
    return refuse(wxString::Format(_("Type the amount as %s."), example));
  }
  // TRANSLATORS: refusal of a typed number of chips; %s is an example (450).
  return refuse(wxString::Format(_("Type the number of chips as %s."), number_text(450)));
}

// A well-formed amount beyond what an amount can hold, with the largest.
typed_amount_t refuse_too_large(bool cents)
{
  constexpr money_t largest = std::numeric_limits<money_t>::max();
  if (cents)
    // TRANSLATORS: refusal of a typed amount of money over the limit; %s is
    // the largest amount, as the screen writes amounts (English EUR 21,474,836.47
    // with the euro sign).
    return refuse(wxString::Format(_("The amount is too large. The largest amount is %s."),
                                   money_display_text(largest, true)));
  // TRANSLATORS: refusal of a typed number of chips over the limit; %s is the
  // largest number (English 2,147,483,647).
  return refuse(wxString::Format(_("The number of chips is too large. The largest number is %s."),
                                 number_text(largest)));
}

}  // namespace

typed_amount_t read_typed_amount(const wxString& text, bool cents)
{
  const wxUniChar group = number_group_mark(), decimal = number_decimal_mark();
  // Where the screen groups with a no-break space, a typed space groups too.
  const bool space_groups = group == no_break_space;
  auto is_group = [&](wxUniChar c) { return c == group || (space_groups && c == ' '); };
  // The point is what the program's plain forms use, in every language.
  auto is_decimal = [&](wxUniChar c) { return c == decimal || c == '.'; };

  size_t b = 0, e = text.length();
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  if (b == e) return read(0);
  if (cents) {
    if (text[b] == wxUniChar(euro_sign)) {
      ++b;
      while (b < e && is_blank(text[b])) ++b;
    } else if (text[e - 1] == wxUniChar(euro_sign)) {
      --e;
      while (e > b && is_blank(text[e - 1])) --e;
    }
  }
  if (b == e) return refuse_form(cents);

  // Every character a digit or a mark; the last mark is the decimal mark
  // when it can be one, unless it is also the group mark and three digits
  // follow it ("1.234" in German is a thousand and more).
  size_t last_mark = wxString::npos;
  for (size_t i = b; i < e; ++i) {
    const wxUniChar c = text[i];
    if (is_digit(c)) continue;
    if (!is_group(c) && !is_decimal(c)) return refuse_form(cents);
    last_mark = i;
  }
  size_t point = wxString::npos;
  if (last_mark != wxString::npos && is_decimal(text[last_mark]) &&
      !(is_group(text[last_mark]) && e - last_mark - 1 == 3))
    point = last_mark;
  const size_t whole_end = point == wxString::npos ? e : point;
  if (whole_end == b && (point == wxString::npos || point + 1 == e)) return refuse_form(cents);

  // The whole part: a first group of one to three digits that does not
  // begin with 0, then groups of exactly three behind the group marks, or
  // no group mark at all. "0,500" is no grouped number: it is refused, not
  // read as five hundred. Past the largest amount the form is still
  // checked, so that a text of another form is told its form.
  constexpr int64_t max = std::numeric_limits<money_t>::max();
  const int64_t unit = cents ? 100 : 1;
  int64_t units = 0;
  bool too_large = false;
  size_t run = 0;
  bool grouped = false;
  for (size_t i = b; i < whole_end; ++i) {
    const wxUniChar c = text[i];
    if (is_digit(c)) {
      if (!too_large) units = units * 10 + (c - '0');
      if (units * unit > max) too_large = true;
      ++run;
      continue;
    }
    // A decimal mark before the last one, or a group mark out of place.
    if (!is_group(c) || run == 0 || run > 3 || (grouped && run != 3)) return refuse_form(cents);
    if (!grouped && text[b] == '0') return refuse_form(cents);
    grouped = true;
    run = 0;
  }
  if (grouped && run != 3) return refuse_form(cents);

  // The decimals.
  const size_t decimals = point == wxString::npos ? 0 : e - point - 1;
  if (decimals > 2) return refuse_form(cents);
  if (too_large) return refuse_too_large(cents);
  int64_t part = 0;
  for (size_t k = 0; k < decimals; ++k) part += (text[point + 1 + k] - '0') * (k == 0 ? 10 : 1);
  if (!cents) {
    if (part != 0)
      // TRANSLATORS: refusal of a number of chips typed with decimals; %s is
      // the whole number typed before the decimal mark.
      return refuse(wxString::Format(_("Chips are whole numbers. Type the number of chips without decimals, as %s."),
                                     number_text(units)));
    return read(money_t(units));
  }
  const int64_t total = units * 100 + part;
  if (total > max) return refuse_too_large(cents);
  return read(money_t(total));
}
