/*
 * Decodes the login reply, keeps its values as account data and makes the text for the lobby's
 * clock, money panel and totals line. A reply passes through parse_login_ok first, then
 * account_data_t::apply spreads its texts over the account slots. The clock code works on the tick
 * passed in by the caller and keeps no state of its own beyond the base and tick of CServerClock.
 */
#include "lobby/account_data.h"

#include "app/local_time.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

namespace {
constexpr size_t kMaxAccountText = 256;
}

login_reply_t parse_login_ok(const tableEventOut& h, const void* payload, size_t size)
{
  login_reply_t r;
  r.session_id = h.id();
  r.account_flags = uint32_t(h.w[3]);
  r.user_id = h.w[5];
  if (!payload) size = 0;
  CPayloadReader rd(payload, size);
  size_t off = 0;
  for (auto& text : r.texts) {
    if (off >= size) break;
    const std::string bytes = rd.cstr(off, kMaxAccountText);
    // A text counts only if its zero byte follows directly. One cut off by the payload's end or
    // the length limit stops the loop, since reading on from inside it would put the later texts
    // into the wrong slots.
    const bool terminated = rd.has(off + bytes.size(), 1) && rd.u8(off + bytes.size()) == 0;
    if (!terminated) break;
    text = codepage_to_text(bytes, wire_codepage());
    off += bytes.size() + 1;
    ++r.texts_read;
  }
  return r;
}

wxString country_after_colon(const wxString& text)
{
  const int colon = text.Find(':');
  return colon == wxNOT_FOUND ? text : text.Mid(size_t(colon) + 1);
}

void account_data_t::apply(const login_reply_t& r)
{
  session_id = r.session_id;
  account_flags = r.account_flags;
  user_id = r.user_id;
  for (int i = 0; i < 8; ++i) account_texts[size_t(2 + i)] = r.texts[size_t(i)];
  // Must follow the loop, which has just put the uncut country text into slot 6.
  account_texts[6] = country_after_colon(r.texts[4]);
  // An empty text 9 leaves the login name already stored in place.
  if (!r.texts[8].empty()) account_texts[0] = r.texts[8];
  account_texts[10] = r.texts[9];
  account_texts[11] = r.texts[10];
}

uint64_t CServerClock::ms_to_next_minute(uint64_t now_ms) const
{
  const int64_t elapsed = now_ms >= tick ? int64_t((now_ms - tick) / 1000) : 0;
  // The second modulo keeps the result in 0 to 59 for a negative base too: -10 gives 50, so 10
  // seconds remain.
  const int64_t into_minute = ((int64_t(base) + elapsed) % 60 + 60) % 60;
  // The second after the tick at which the server time is next a whole minute.
  const uint64_t turn = tick + uint64_t(elapsed + 60 - into_minute) * 1000;
  // With base 125, tick 1000 and now 3500, 2 seconds have elapsed and the server is 7 seconds into
  // its minute; the turn is at 56000 and the result is 52500.
  return turn > now_ms ? turn - now_ms : 1;
}

wxString clock_text(std::time_t t)
{
  const std::tm* tm = local_time(&t);
  if (!tm) return wxString();
  return wxString::Format("%02d:%02d", tm->tm_hour, tm->tm_min);
}

std::vector<wxString> money_panel_lines(const balances_t& b, bool logged_in, const wxString& points_name)
{
  if (!logged_in) return {};
  const auto bold = [](money_t v, bool cents) { return wxString::Format("[b%s]", escape_markup(money_display_text(v, cents))); };
  return {_("CASHIER"), _("Real money: ") + bold(b.real_money, true), _("In play: ") + bold(b.in_play, true),
          _("Tourney money: ") + bold(b.tourney_money, true), escape_markup(points_name) + ": " + bold(b.points, false)};
}

wxString totals_text(int active_tables, int players_connected)
{
  return wxString::Format("[c%s%s]", "#ffa506", _("Active Tables:")) + wxString::Format(" %d  ", active_tables) +
         wxString::Format("[c%s%s]", "#ffa506", _("Players connected:")) + wxString::Format(" %d", players_connected);
}
