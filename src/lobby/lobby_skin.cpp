/*
 * Turns a skin's colour text into an opaque wxColour by reading three numbers in turn and clamping
 * each to 0-255, so "300,-5,7" gives 255, 0, 7.
 */
#include "lobby/lobby_skin.h"

#include <algorithm>
#include <cctype>

namespace {

long leading_number(const wxString& text)
{
  size_t i = 0;
  while (i < text.length() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long v = 0;
  // Capping at every digit keeps a long run of digits from overflowing long; the cap is still far
  // above 255.
  for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(v * 10 + (text[i] - '0'), 1000000L);
  return negative ? -v : v;
}

}  // namespace

wxColour parse_colour(const wxString& text)
{
  wxString rest = text;
  long v[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    v[i] = leading_number(rest);
    const int comma = rest.Find(',');
    if (comma != wxNOT_FOUND) rest = rest.Mid(size_t(comma) + 1);
  }
  const auto channel = [](long x) { return static_cast<unsigned char>(std::clamp(x, 0L, 255L)); };
  return wxColour(channel(v[0]), channel(v[1]), channel(v[2]), 255);
}
