// Local times are Central European whatever the machine's zone.
#include "app/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(LocalTime, CentralEuropeanAroundBothChanges)
{
  setenv("TZ", "America/New_York", 1);  // the machine's own zone: ignored
  tzset();
  set_central_european_time();
  struct row_t {
    std::time_t utc;
    int hour, minute, second, isdst;
  } rows[] = {
      {1711846799, 1, 59, 59, 0},  // 2024-03-31 00:59:59Z -> 01:59:59 CET
      {1711846800, 3, 0, 0, 1},    // 2024-03-31 01:00:00Z -> 03:00:00 CEST
      {1729990799, 2, 59, 59, 1},  // 2024-10-27 00:59:59Z -> 02:59:59 CEST
      {1729990800, 2, 0, 0, 0},    // 2024-10-27 01:00:00Z -> 02:00:00 CET
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.utc);
    const std::tm* tm = local_time(&r.utc);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_hour, r.hour);
    EXPECT_EQ(tm->tm_min, r.minute);
    EXPECT_EQ(tm->tm_sec, r.second);
    EXPECT_EQ(tm->tm_isdst, r.isdst);
  }
  // One shared buffer: the next call overwrites the previous result.
  const std::time_t a = 0, b = 86400;
  const std::tm* first = local_time(&a);
  const std::tm* second = local_time(&b);
  EXPECT_EQ(first, second);
  EXPECT_EQ(local_time(nullptr), nullptr);
}

}  // namespace
