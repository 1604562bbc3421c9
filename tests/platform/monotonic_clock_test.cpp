#include "platform/monotonic_clock.h"

#include <gtest/gtest.h>

#include <time.h>

namespace {

// Milliseconds and microseconds are readings of one clock, the one that
// counts from boot (a sleep of the machine included), and never go back.
TEST(MonotonicClock, OneClockInBothUnitsThatNeverGoesBack)
{
  timespec boot{};
  ASSERT_EQ(clock_gettime(CLOCK_BOOTTIME, &boot), 0);
  const uint64_t boot_ms = uint64_t(boot.tv_sec) * 1000u + uint64_t(boot.tv_nsec) / 1000000u;
  const uint64_t ms = monotonic_ms();
  const int64_t us = monotonic_us();
  EXPECT_GE(ms, boot_ms);
  EXPECT_LT(ms - boot_ms, 1000u);
  EXPECT_GE(us / 1000, int64_t(ms));
  EXPECT_LT(us / 1000 - int64_t(ms), 1000);
  uint64_t last_ms = ms;
  int64_t last_us = us;
  for (int i = 0; i < 10000; ++i) {
    const uint64_t m = monotonic_ms();
    const int64_t u = monotonic_us();
    ASSERT_GE(m, last_ms);
    ASSERT_GE(u, last_us);
    last_ms = m;
    last_us = u;
  }
}

}  // namespace
