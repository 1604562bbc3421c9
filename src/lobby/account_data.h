// The logged-in player's account data (record 1019), the server clock
// (record 18 and the 64-bit tick) and the texts of the money panel, the
// totals line and the clock.
#pragma once

#include "lobby/notices.h"
#include "net/records.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

// account_texts: 0 login name, 1 password, 2 first name, 3 last name,
// 4 street, 5 state, 6 country, 7 city, 8 e-mail, 9 account text 8
// (postal code), 10 birth date, 11 phone.
inline constexpr int kAccountTexts = 12;

// Record 1019 decoded.
struct login_reply_t {
  uint64_t session_id = 0;
  uint32_t account_flags = 0;
  int32_t user_id = -1;
  std::array<wxString, 11> texts;  // texts 1-11 of the payload (index 0 = text 1)
  int texts_read = 0;              // complete texts found (a short payload leaves the rest empty)
};
login_reply_t parse_login_ok(const tableEventOut& h, const void* payload, size_t size);

// The part after the first ":" of a country text, or the whole text.
wxString country_after_colon(const wxString& text);

// The account data the getters return.
struct account_data_t {
  std::array<wxString, kAccountTexts> account_texts;
  uint64_t session_id = 0;
  uint32_t account_flags = 0;
  int32_t user_id = -1;

  // Stores a login reply: text 9 replaces the login name, text 5 keeps the
  // part after its ":"; the password (index 1) stays.
  void apply(const login_reply_t& r);
  wxString get_login_name() const { return account_texts[0]; }
  wxString get_country() const { return account_texts[6]; }
  wxString get_email() const { return account_texts[8]; }
  // Date of birth or phone missing: the date-of-birth dialog must run.
  bool needs_birth_date() const { return account_texts[10].empty() || account_texts[11].empty(); }
};

// Account flags that the client tests.
inline constexpr uint32_t kFlagHost = 0x20;
inline constexpr uint32_t kFlagAdmin = 0x40;
inline constexpr uint32_t kFlagDisconnect = 0x80;
// Host and administrator accounts never keep a remembered password.
inline bool forget_password_for(uint32_t flags) { return (flags & (kFlagHost | kFlagAdmin)) != 0; }

// The server's clock: the time of record 18 plus the seconds since, on the
// 64-bit millisecond tick.
class CServerClock {
public:
  void set_base(int32_t server_time, uint64_t tick_ms)
  {
    base = server_time;
    tick = tick_ms;
  }
  bool running() const { return base != 0; }
  int32_t get_server_time(uint64_t now_ms) const
  {
    return base + int32_t(now_ms >= tick ? (now_ms - tick) / 1000 : 0);
  }
  // Milliseconds from `now_ms` until the server time enters its next minute
  // (the clock shows hours and minutes, so its text changes only then); at
  // least 1. Only meaningful while running.
  uint64_t ms_to_next_minute(uint64_t now_ms) const;

private:
  int32_t base = 0;
  uint64_t tick = 0;
};

// "%02d:%02d" of the time in the room's zone (Central European time; the
// program sets TZ at start-up).
wxString clock_text(std::time_t t);

// The money panel: caption, real money, in play, tourney money, points
// (mark-up; amounts escaped and bold). Empty when logged out.
std::vector<wxString> money_panel_lines(const balances_t& b, bool logged_in, const wxString& points_name);
// The totals line.
wxString totals_text(int active_tables, int players_connected);
