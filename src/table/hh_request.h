// The hand-history request: the player asks the room's web backend for one
// hand by its number or for the last N hands; the backend's page opens in
// the browser. The address carries the session id: it is never written to
// the debug output.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>

// The counts the player can ask for, and the one chosen at the start (30).
inline constexpr std::array<uint32_t, 6> kHistoryCounts = {5, 10, 30, 50, 100, 200};
inline constexpr int kDefaultHistoryCount = 2;

// A typed hand number: leading blanks, an optional "+", then decimal digits
// and nothing after them, 1 to 2147483647. Anything else is refused.
std::optional<int32_t> parse_hand_id(const wxString& text);

struct hh_request_t {
  bool by_hand = true;   // one hand by its number, else the last `count` hands
  int32_t hand_id = 0;
  uint32_t count = 30;
};

// "<backend>?uid=<user>&sessid=<session>&get=handhistory" followed by
// "&handid=<id>" or "&mylasthands=<count>".
wxString hand_history_url(const wxString& backend, int32_t user_id, uint64_t session_id, const hh_request_t& request);
