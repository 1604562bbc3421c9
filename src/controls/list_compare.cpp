#include "controls/list_compare.h"

#include "common/money_text.h"

#include <wx/crt.h>

#include <limits>

namespace {

constexpr wxChar kEuro = 0x20AC;

int sign(int v) { return (v > 0) - (v < 0); }


}  // namespace

bool cell_number(const wxString& text, std::int64_t& value)
{
  return cell_number(text.wc_str(), text.length(), value);
}

bool cell_number(const wxChar* text, std::size_t length, std::int64_t& value)
{
  size_t i = 0;
  const size_t n = length;
  auto skip_euro = [&] {
    while (i < n && text[i] == kEuro) ++i;
  };
  auto at = [&](size_t k) -> wxChar { return text[k]; };
  skip_euro();
  while (i < n && (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))) {
    ++i;
    skip_euro();
  }
  bool negative = false;
  if (i < n && (at(i) == '+' || at(i) == '-')) {
    negative = at(i) == '-';
    ++i;
    skip_euro();
  }
  // Accumulated negatively: the most negative value has no positive twin.
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  std::int64_t v = 0;
  bool digits = false, clamped = false;
  // The screen groups digits ("1,234" English, "1.234" German, "1 234"
  // Hungarian): a group mark of the current language behind a digit and
  // before exactly three digits is passed over.
  const wxChar group = wxChar(number_group_mark().GetValue());
  auto three_digits_at = [&](size_t k) {
    if (k + 3 > n) return false;
    for (size_t d = k; d < k + 3; ++d)
      if (at(d) < '0' || at(d) > '9') return false;
    return k + 3 == n || at(k + 3) < '0' || at(k + 3) > '9';
  };
  for (; i < n; ++i) {
    const wxChar c = at(i);
    if (c == kEuro) continue;
    if (c == group && digits && three_digits_at(i + 1)) continue;
    if (c < '0' || c > '9') break;  // "/" ends the number as well
    digits = true;
    const int d = c - '0';
    if (!clamped && (v < lowest / 10 || v * 10 < lowest + d))
      clamped = true;
    else if (!clamped)
      v = v * 10 - d;
  }
  if (!digits) return false;
  if (clamped)
    value = negative ? lowest : std::numeric_limits<std::int64_t>::max();
  else if (negative)
    value = v;
  else
    value = v == lowest ? std::numeric_limits<std::int64_t>::max() : -v;
  return true;
}

int compare_cell_text(const wxString& a, const wxString& b)
{
  std::int64_t x = 0, y = 0;
  const bool na = cell_number(a, x), nb = cell_number(b, y);
  return compare_cell_text(a, na, x, b, nb, y);
}

int compare_cell_text(const wxString& a, bool na, std::int64_t x, const wxString& b, bool nb, std::int64_t y)
{
  return compare_cell_text(a.wc_str(), na, x, b.wc_str(), nb, y);
}

int compare_cell_text(const wxChar* a, bool na, std::int64_t x, const wxChar* b, bool nb, std::int64_t y)
{
  if (na && nb) return (x > y) - (x < y);
  if (!na && !nb) return sign(wxStrcoll(a, b));
  // One number: it stands where "0" collates; a text that collates level
  // with "0" goes before the numbers.
  const int c = sign(wxStrcoll(na ? b : a, L"0"));
  const int text_vs_number = c > 0 ? 1 : -1;
  return na ? -text_vs_number : text_vs_number;
}
