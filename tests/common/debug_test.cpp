#include "common/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

TEST(DebugPrint, WritesLongTextWhole)
{
  std::string long_text(5000, 'x');
  testing::internal::CaptureStdout();
  debug_print("a%sb %d\n", long_text.c_str(), 7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a" + long_text + "b 7\n");
}

TEST(DebugPrintDeathTest, AssertPrintsFunctionAndEnds)
{
  // The assert line goes to standard output; the death test reads stderr.
  EXPECT_DEATH(
      {
        dup2(2, 1);
        MV_ASSERT(1 + 1 == 3);
      },
      "assert: '.*TestBody.*'");
}
