// How the list control orders two cell texts. Numbers compare as numbers
// ("1/2" before "5/10", "€100" after "99"), everything else by the
// collation of the current LC_COLLATE locale. The result is a consistent
// ordering, so it can drive std::stable_sort.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// A value as a cell's sort value, where 0 means none: 0 and above one
// more (saturating), negative values as they are, so the order holds.
inline int list_sort_value(long long v)
{
  if (v < 0) return v < -2147483647LL ? -2147483647 : int(v);
  return v >= 2147483647LL ? 2147483647 : int(v + 1);
}

// The leading number of a cell text as the list reads it: the euro sign
// removed, the text cut at its first "/", then leading blanks, an optional
// sign and at least one digit, grouped or not by the current language's
// group mark; the rest (decimals too) is ignored. Clamped to 64 bits.
// False when the text has no leading number.
bool cell_number(const wxString& text, std::int64_t& value);
bool cell_number(const wxChar* text, std::size_t length, std::int64_t& value);

// -1, 0 or 1. Both texts numbers: the numbers compare. Otherwise the texts
// collate; a number then collates as the text "0" does, so that the numbers
// keep one block between the texts that collate before and after "0".
int compare_cell_text(const wxString& a, const wxString& b);
// The same with each text's cell_number already read (`na`: a has one, `x`
// its value).
int compare_cell_text(const wxString& a, bool na, std::int64_t x, const wxString& b, bool nb, std::int64_t y);
// The same on NUL-terminated texts.
int compare_cell_text(const wxChar* a, bool na, std::int64_t x, const wxChar* b, bool nb, std::int64_t y);
