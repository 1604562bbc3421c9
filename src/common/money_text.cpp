#include "common/money_text.h"

#include "common/text_chars.h"

#include <wx/intl.h>

#include <cstdlib>

namespace {

wxString g_language = "en";

// The group separator and the decimal mark of the current language.
struct number_marks_t {
  wxUniChar group;
  wxUniChar decimal;
};
number_marks_t g_marks = {',', '.'};

number_marks_t marks_of(const wxString& language)
{
  if (language == L"de" || language == L"ro") return {'.', ','};
  if (language == L"hu" || language == L"bg") return {wxUniChar(no_break_space), ','};
  return {',', '.'};
}

// The decimal digits of a value (a list formats thousands of them).
wxString digits_of(unsigned long long value)
{
  wchar_t buffer[24];
  wchar_t* end = buffer + 24;
  wchar_t* p = end;
  do {
    *--p = wchar_t(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return wxString(p, size_t(end - p));
}

number_marks_t number_marks() { return g_marks; }

wxString grouped(unsigned long long value, wxUniChar group)
{
  const wxString digits = digits_of(value);
  if (digits.length() <= 3) return digits;
  wxString out;
  const size_t n = digits.length();
  out.reserve(n + n / 3);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += group;
    out += digits[i];
  }
  return out;
}

}  // namespace

void set_text_language(const wxString& code)
{
  g_language = code;
  g_marks = marks_of(code);
}

wxString text_language() { return g_language; }

wxUniChar number_group_mark() { return g_marks.group; }
wxUniChar number_decimal_mark() { return g_marks.decimal; }

// Magnitude and sign in 64 bits, so the most negative amount negates safely.
wxString money_to_text(money_t amount, bool cents)
{
  int64_t value = amount;
  wxString text;
  if (value < 0) {
    text = "-";
    value = -value;
  }
  if (!cents) return text + wxString::Format("%lld", static_cast<long long>(value));
  text += wxString(euro_sign);
  const long long units = value / 100, part = value % 100;
  if (part != 0) return text + wxString::Format("%lld.%02lld", units, part);
  return text + wxString::Format("%lld", units);
}

wxString number_text(long long n)
{
  const number_marks_t m = number_marks();
  // Magnitude in unsigned arithmetic: the most negative value negates safely.
  const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  return (n < 0 ? wxString("-") : wxString()) + grouped(magnitude, m.group);
}

wxString money_display_text(money_t amount, bool cents, bool decimals)
{
  if (!cents) return number_text(amount);
  const number_marks_t m = number_marks();
  int64_t value = amount;
  wxString text;
  if (value < 0) {
    text = "-";
    value = -value;
  }
  text += wxString(euro_sign) + grouped(static_cast<unsigned long long>(value / 100), m.group);
  const int64_t part = value % 100;
  if (part != 0 || decimals) {
    text += m.decimal;
    text += wxUniChar('0' + int(part / 10));
    text += wxUniChar('0' + int(part % 10));
  }
  return text;
}

bool list_needs_decimals(const money_t* amounts, size_t count, bool cents)
{
  if (!cents || !amounts) return false;
  for (size_t i = 0; i < count; ++i)
    if (amounts[i] % 100 != 0) return true;
  return false;
}

wxString even_amounts(std::initializer_list<money_t> amounts, bool cents, const wxString& separator)
{
  const bool decimals = list_needs_decimals(amounts.begin(), amounts.size(), cents);
  wxString out;
  for (const money_t* a = amounts.begin(); a != amounts.end(); ++a) {
    if (a != amounts.begin()) out += separator;
    out += money_display_text(*a, cents, decimals);
  }
  return out;
}

void trim_blanks(wxString& s, bool right)
{
  const wxString blanks = " \t";
  if (right) {
    size_t last = s.find_last_not_of(blanks);
    s.erase(last == wxString::npos ? 0 : last + 1);
  } else {
    size_t first = s.find_first_not_of(blanks);
    s.erase(0, first == wxString::npos ? s.length() : first);
  }
}

wxString english_ordinal(int n)
{
  long long a = std::llabs(static_cast<long long>(n));
  const char* suffix = "th";
  if ((a / 10) % 10 != 1) {
    switch (a % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return wxString::Format("%d%s", n, suffix);
}

wxString ordinal_text(int n)
{
  if (g_language == "en") return english_ordinal(n);
  // TRANSLATORS: a finishing place in figures, as it stands in "You have
  // finished in %s place." and in the prize list (English: 1st, 2nd, 3rd).
  return wxString::Format(wxGETTEXT_IN_CONTEXT("finishing place", "%d."), n);
}

wxString hu_from_suffix(int rank)
{
  if (g_language != "hu") return wxString();
  // Written on to the rank's name, without a hyphen (the hyphen is for figures).
  switch (rank) {
    case 0: case 2: case 3: case 5: case 7: case 8:
      return wxString::FromUTF8("t\xC5\x91l");  // től
    default:
      return wxString::FromUTF8("t\xC3\xB3l");  // tól
  }
}

wxString hu_to_suffix() { return g_language == "hu" ? wxString("ig") : wxString(); }

wxString hu_attach(const wxString& word, const wxString& suffix)
{
  if (suffix.empty() || word.empty()) return word + suffix;
  // A final a or e grows long before a case ending: dáma + ig = dámáig.
  wxString out = word;
  const wxUniChar last = out.Last();
  if (last == 'a') out.Last() = wxUniChar(0xE1);       // á
  else if (last == 'e') out.Last() = wxUniChar(0xE9);  // é
  else if (last == 'A') out.Last() = wxUniChar(0xC1);
  else if (last == 'E') out.Last() = wxUniChar(0xC9);
  return out + suffix;
}

wxString hu_number_suffix(int number, bool cents, bool delative)
{
  if (g_language != "hu") return wxString();
  // The suffix follows the last spoken part, which the sign does not change.
  long long n = std::llabs(static_cast<long long>(number));
  if (cents && n % 100 == 0) n /= 100;
  bool front;
  if (n == 0 || n % 1000000 == 0) {
    front = false;
  } else if (n % 1000 == 0) {
    front = true;
  } else if (n % 100 == 0) {
    front = false;
  } else if (n % 10 == 0) {
    long long tens = n % 100;
    front = tens == 10 || tens == 40 || tens == 50 || tens == 70 || tens == 90;
  } else {
    long long last = n % 10;
    front = !(last == 3 || last == 6 || last == 8);
  }
  if (delative) return wxString::FromUTF8(front ? "-r\xC5\x91l" : "-r\xC3\xB3l");  // -ről / -ról
  return front ? wxString("-re") : wxString("-ra");
}
