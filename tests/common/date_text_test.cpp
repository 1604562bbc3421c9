#include "common/date_text.h"

#include <gtest/gtest.h>

namespace {

// Without a catalog the names are the English keys; the other conversions
// are strftime's, "%%" a percent sign that starts nothing.
TEST(DateText, NamesAndTheOtherConversions)
{
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 5;
  tm.tm_wday = 6;
  tm.tm_hour = 21;
  tm.tm_min = 7;
  EXPECT_EQ(format_date(tm, "%a %A, %b %B %d %-d %H:%M %Y"), "Sat Saturday, Dec December 05 5 21:07 2026");
  EXPECT_EQ(format_date(tm, "%%a %% %h"), "%a % Dec");
  EXPECT_EQ(format_date(tm, "100%"), "100%");
  EXPECT_EQ(format_date(tm, ""), "");
  EXPECT_EQ(weekday_name(0, true), "Sun");
  EXPECT_EQ(month_name(4, false), "May");
  EXPECT_EQ(weekday_name(7, false), "");
  EXPECT_EQ(month_name(-1, true), "");
  tm.tm_mon = 12;  // out of range: no name
  EXPECT_EQ(format_date(tm, "[%b]"), "[]");
}

}  // namespace
