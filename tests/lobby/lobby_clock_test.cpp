// When the lobby's clock timer next fires: at the clock's next minute and
// the jackpot's next second, never before the shown text changes and never
// after it.
#include "app/local_time.h"
#include "lobby/account_data.h"
#include "lobby/jackpot_panel.h"

#include <gtest/gtest.h>

namespace {

wxString clock_at(const CServerClock& c, uint64_t now) { return clock_text(c.get_server_time(now)); }

jackpot_values_t jackpot(uint32_t seconds)
{
  jackpot_values_t v;
  v.card_mask = 0x1F;
  v.seconds = seconds;
  return v;
}

}  // namespace

// The text stays the same up to the wait's last millisecond and changes at
// its end, wherever in the minute the base and the tick fall; across both
// summer-time changes too.
TEST(LobbyClock, NextMinuteIsWhenTheShownTimeChanges)
{
  set_central_european_time();
  struct case_t {
    int32_t base;
    uint64_t tick;
  };
  const case_t cases[] = {
      {1711846740, 5'000'000'000ull},  // 2024-03-31 00:59:00 UTC: 01:59 -> 03:00
      {1711846799, 5'000'000'123ull},  // one second before that change
      {1729990741, 777},               // 2024-10-27 00:59:01 UTC: 02:59 -> 02:00
      {1700000000, 0},                 // 22:13:20 UTC, any day
  };
  for (const case_t& c : cases) {
    CServerClock clock;
    clock.set_base(c.base, c.tick);
    for (uint64_t now = c.tick; now < c.tick + 200'000; now += 997) {
      SCOPED_TRACE(testing::Message() << "base " << c.base << ", " << now - c.tick << " ms after the tick");
      const uint64_t wait = clock.ms_to_next_minute(now);
      ASSERT_GE(wait, 1u);
      ASSERT_LE(wait, 60'000u);
      EXPECT_EQ(clock_at(clock, now), clock_at(clock, now + wait - 1));
      EXPECT_NE(clock_at(clock, now), clock_at(clock, now + wait));
    }
  }
  // A tick count that stands before the base's (it never goes back): the
  // wait still ends at the minute's turn.
  CServerClock clock;
  clock.set_base(1700000000, 10'000);  // 20 s into the minute
  EXPECT_EQ(clock.ms_to_next_minute(9'000), 41'000u);
}

TEST(LobbyClock, JackpotNextSecondUntilTheCountIsOut)
{
  // 3725 s from the tick 1000: changes at 2000, 3000, ...
  EXPECT_EQ(jackpot_ms_to_next_second(3725, 1000, 1000), 1000u);
  EXPECT_EQ(jackpot_ms_to_next_second(3725, 1000, 1999), 1u);
  EXPECT_EQ(jackpot_ms_to_next_second(3725, 1000, 2000), 1000u);
  EXPECT_EQ(jackpot_ms_to_next_second(3725, 1000, 2345), 655u);
  for (uint64_t now = 1000; now < 9000; now += 173) {
    const uint64_t wait = jackpot_ms_to_next_second(10, 1000, now);
    EXPECT_EQ(jackpot_seconds_left(10, 1000, now), jackpot_seconds_left(10, 1000, now + wait - 1));
    EXPECT_EQ(jackpot_seconds_left(10, 1000, now) - 1, jackpot_seconds_left(10, 1000, now + wait));
  }
  // The last second turns to 0, then nothing changes any more.
  EXPECT_EQ(jackpot_ms_to_next_second(5, 1000, 5500), 500u);
  EXPECT_EQ(jackpot_ms_to_next_second(5, 1000, 6000), 0u);
  EXPECT_EQ(jackpot_ms_to_next_second(0, 1000, 1000), 0u);
  // A clock that went back: the first change is a second after the count arrived.
  EXPECT_EQ(jackpot_ms_to_next_second(5, 9000, 8000), 2000u);
}

TEST(LobbyClock, TimerWaitsForWhicheverChangesFirst)
{
  CServerClock clock;
  const jackpot_values_t none;
  // Nothing known, nothing shown: the timer stays off.
  EXPECT_EQ(lobby_clock_wait_ms(clock, none, 0, 5000), 0u);
  EXPECT_EQ(lobby_clock_wait_ms(clock, jackpot(0), 0, 5000), 0u);
  // The jackpot alone counts down every second.
  EXPECT_EQ(lobby_clock_wait_ms(clock, jackpot(30), 4000, 5200), 800u);
  // The clock alone: 20 s into a minute, 40 s to wait.
  clock.set_base(1700000000, 5000);  // 22:13:20 UTC
  EXPECT_EQ(lobby_clock_wait_ms(clock, none, 0, 5000), 40'000u);
  // Both: the jackpot's second comes first; once its count is out, the minute.
  EXPECT_EQ(lobby_clock_wait_ms(clock, jackpot(30), 4000, 5200), 800u);
  EXPECT_EQ(lobby_clock_wait_ms(clock, jackpot(1), 4000, 6000), 39'000u);
  // The jackpot's mask gone: its count no longer shows.
  jackpot_values_t gone = jackpot(30);
  gone.card_mask = 0;
  EXPECT_EQ(lobby_clock_wait_ms(clock, gone, 4000, 5200), 39'800u);
}
