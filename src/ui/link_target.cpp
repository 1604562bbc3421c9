#include "ui/link_target.h"

#include "common/debug.h"
#include "net/poker_codes.h"
#include "platform/open_url.h"

#include <cinttypes>
#include <climits>

namespace {

// Leading spaces, then digits up to the first other character; the value
// wraps on overflow (no digits give 0).
uint64_t leading_number(const wxString& s)
{
  size_t i = 0;
  while (i < s.length() && s[i] == ' ') ++i;
  uint64_t v = 0;
  for (; i < s.length() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + static_cast<uint64_t>(s[i] - '0');
  return v;
}

// The command number: the leading digits (no blanks skipped), saturating
// at INT32_MAX, since the event's value is a signed 32-bit word.
int32_t leading_command(const wxString& s)
{
  size_t i = 0;
  int64_t v = 0;
  for (; i < s.length() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(v);
}

bool all_digits(const wxString& s)
{
  if (s.empty()) return false;
  for (wxUniChar c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

wxString hand_history_address(const wxString& backend, int32_t user_id, uint64_t session_id,
                              const wxString& hand_id)
{
  if (!all_digits(hand_id)) return wxString();
  return wxString::Format("%s?uid=%d&sessid=%" PRIu64 "&get=handhistory&handid=%s", backend, user_id, session_id,
                          hand_id);
}

void handle_target(const wxString& target, CLinkServices* lobby, CEventPoster& window, const wxString& backend)
{
  debug_print("handle_target(): '%s'\n", target.utf8_string().c_str());
  wxString rest;
  if (target.StartsWith("trny:", &rest)) {
    if (lobby) lobby->open_table(leading_number(rest) << 10);
  } else if (target.StartsWith("hand:", &rest)) {
    if (!lobby || !lobby->is_logged_in()) return;
    wxString address = hand_history_address(backend, lobby->get_user_id(), lobby->get_session_id(), rest);
    if (address.empty()) {
      debug_print("handle_target(): not a hand id\n");
      return;
    }
    // open_url reports a refused address in full: check it here, so the
    // session id never reaches the debug output.
    if (checked_url(address).empty()) {
      debug_print("handle_target(): the back-end address cannot be opened\n");
      return;
    }
    open_url(address);
  } else if (target.StartsWith("sbcmd:", &rest)) {
    wxPokerEvent event(POKER_EVT_SBCMD);
    event.set_value(leading_command(rest));
    window.post_event(event);
  } else if (target.StartsWith("http://") || target.StartsWith("https://")) {
    open_url(target);
  }
}
