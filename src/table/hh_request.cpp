/*
 * Checks a typed hand number and builds the web address that asks for hand histories. The address
 * contains the session id, so it must be kept out of logs.
 */
#include "table/hh_request.h"

#include <cinttypes>
#include <limits>

std::optional<int32_t> parse_hand_id(const wxString& text)
{
  auto it = text.begin();
  while (it != text.end() && (*it == ' ' || *it == '\t')) ++it;
  if (it != text.end() && *it == '+') ++it;
  if (it == text.end()) return std::nullopt;
  int64_t value = 0;
  for (; it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + int64_t(c.GetValue() - '0');
    // Tested after each digit, so value never exceeds 2147483647 before the next multiplication
    // and cannot overflow, however long the text is.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  // Catches "0" and "000"; leading zeros before another digit are accepted, so "007" gives 7.
  if (value == 0) return std::nullopt;
  return int32_t(value);
}

wxString hand_history_url(const wxString& backend, int32_t user_id, uint64_t session_id, const hh_request_t& request)
{
  wxString url = backend;
  url += wxString::Format("?uid=%d&sessid=%" PRIu64 "&get=handhistory", int(user_id), session_id);
  if (request.by_hand)
    url += wxString::Format("&handid=%d", int(request.hand_id));
  else
    url += wxString::Format("&mylasthands=%u", unsigned(request.count));
  return url;
}
