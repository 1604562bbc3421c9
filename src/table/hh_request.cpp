#include "table/hh_request.h"

#include <cinttypes>
#include <limits>

std::optional<int64_t> parse_hand_id(const wxString& text)
{
  wxString t = text;
  t.Trim(true).Trim(false);
  if (t.empty()) return std::nullopt;
  uint64_t value = 0;
  for (wxUniChar c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = uint64_t(c.GetValue() - '0');
    if (value > (uint64_t(std::numeric_limits<int64_t>::max()) - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value == 0) return std::nullopt;
  return int64_t(value);
}

wxString hand_history_url(const wxString& backend, int32_t user_id, uint64_t session_id, const hh_request_t& request)
{
  wxString url = backend;
  url += wxString::Format("?uid=%d&sessid=%" PRIu64 "&get=handhistory", int(user_id), session_id);
  if (request.by_hand)
    url += wxString::Format("&handid=%" PRId64, request.hand_id);
  else
    url += wxString::Format("&mylasthands=%u", unsigned(request.count));
  return url;
}
