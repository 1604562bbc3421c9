/*
 * Reads CLOCK_BOOTTIME once per call and scales it, rounding down: 2 s and 3,999,999 ns give 2003
 * ms.
 */
#include "platform/monotonic_clock.h"

#include <time.h>

namespace {

timespec boot_time()
{
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return ts;
}

}  // namespace

uint64_t monotonic_ms()
{
  const timespec ts = boot_time();
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

int64_t monotonic_us()
{
  const timespec ts = boot_time();
  return int64_t(ts.tv_sec) * 1000000 + int64_t(ts.tv_nsec) / 1000;
}
