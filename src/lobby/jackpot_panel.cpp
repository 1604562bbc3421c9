/*
 * Works out what the jackpot panel shows from plain values: the parts to redraw, the cards in the
 * mask, the marked-up texts and the countdown. The functions keep no state; the caller passes the
 * values last shown and the clock readings. The timer wait at the end builds on the same countdown
 * arithmetic.
 */
#include "lobby/jackpot_panel.h"

#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdio>

jackpot_parts_t jackpot_release(const jackpot_values_t& shown, const jackpot_values_t& next, bool force)
{
  jackpot_parts_t r;
  if (force || next.card_mask == 0) return {true, true, true, true};
  r.cards = next.card_mask != shown.card_mask;
  r.title = next.amount != shown.amount;
  r.time = next.seconds != shown.seconds;
  r.leader = next.leader != shown.leader;
  return r;
}

std::vector<int> jackpot_cards(uint64_t mask)
{
  std::vector<int> codes;
  // Bit n stands for card code n. Mask 0b1011 gives 3, 1, 0; with more than five bits set, the
  // lowest are left out.
  for (int n = 51; n >= 0 && codes.size() < 5; --n)
    if (mask & (uint64_t(1) << n)) codes.push_back(n);
  return codes;
}

// Five cards have four gaps: width 230 with cards of 50 gives (230 - 250) / 4 = -5.
int jackpot_card_gap(int rect_width, int card_width) { return (rect_width - 5 * card_width) / 4; }

wxString jackpot_amount_text(money_t amount)
{
  return wxString::Format("[b%s]", escape_markup(" " + money_display_text(amount, true)));
}

wxString jackpot_leader_text(const wxString& leader)
{
  if (leader.empty()) return _("/center/Nobody yet");
  return wxString::Format(_("/center/Player:\n%s"), wxString::Format("[b%s]", escape_markup(leader)));
}

wxString jackpot_time_frame() { return _("/center/Time left:\n%s"); }

wxString jackpot_time_text(int64_t seconds) { return jackpot_time_text(seconds, jackpot_time_frame()); }

wxString jackpot_time_text(int64_t seconds, const wxString& frame)
{
  seconds = std::max<int64_t>(seconds, 0);
  // 3725 seconds split into 1, 2 and 5 and show as 1:02:05.
  const auto h = static_cast<long long>(seconds / 3600), m = static_cast<long long>(seconds / 60 % 60),
             s = static_cast<long long>(seconds % 60);
  // Made once a second while the countdown runs: digits and colons (nothing
  // to escape), put together without the toolkit's formatting.
  char time[64];
  if (h > 0)
    std::snprintf(time, sizeof time, "[b%lld:%02lld:%02lld]", h, m, s);
  else
    std::snprintf(time, sizeof time, "[b%02lld:%02lld]", m, s);
  wxString text = frame;
  text.Replace("%s", wxString::FromAscii(time), false);
  return text;
}

int64_t jackpot_seconds_left(uint32_t seconds, uint64_t since_ms, uint64_t now_ms)
{
  // A clock reading before the arrival counts as no time gone; the unsigned subtraction would
  // wrap.
  const int64_t gone = now_ms > since_ms ? int64_t((now_ms - since_ms) / 1000) : 0;
  return std::max<int64_t>(int64_t(seconds) - gone, 0);
}

uint64_t jackpot_ms_to_next_second(uint32_t seconds, uint64_t since_ms, uint64_t now_ms)
{
  if (jackpot_seconds_left(seconds, since_ms, now_ms) == 0) return 0;
  // The count first drops a full second after since_ms: if that lies 300 ms ahead, the wait is
  // 1300.
  if (now_ms < since_ms) return since_ms - now_ms + 1000;
  // With 2300 ms gone, the next change is 700 ms away. On an exact second this gives 1000, so 0
  // keeps its meaning of no change.
  return 1000 - (now_ms - since_ms) % 1000;
}

uint64_t lobby_clock_wait_ms(const CServerClock& clock, const jackpot_values_t& jackpot, uint64_t jackpot_since,
                             uint64_t now_ms)
{
  uint64_t wait = clock.running() ? clock.ms_to_next_minute(now_ms) : 0;
  if (jackpot.card_mask != 0) {
    const uint64_t j = jackpot_ms_to_next_second(jackpot.seconds, jackpot_since, now_ms);
    // 0 means nothing to wait for on either side, so it must not win as the shorter wait.
    if (j != 0 && (wait == 0 || j < wait)) wait = j;
  }
  return wait;
}
