#include "controls/caret_blink.h"

#include <gtest/gtest.h>

// Ten seconds of blinking after the last key, then the caret stays on and
// the timer stops; a key starts the blinking again.
TEST(CaretBlink, BlinksForAWhileThenStaysOnUntilTheNextKey)
{
  CCaretBlink b;
  EXPECT_TRUE(b.on());
  int ticks = 0, offs = 0;
  while (b.tick()) {
    ++ticks;
    if (!b.on()) ++offs;
    ASSERT_LT(ticks, 1000);
  }
  EXPECT_EQ((ticks + 1) * CCaretBlink::kPeriodMs, 10'000);
  EXPECT_EQ(offs, ticks / 2);
  EXPECT_TRUE(b.on());
  // Half-way through, a key: on at once, and the full time again.
  b.restart();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(b.tick());
  EXPECT_FALSE(b.on());
  b.restart();
  EXPECT_TRUE(b.on());
  int again = 0;
  while (b.tick()) ++again;
  EXPECT_EQ(again, ticks);
  EXPECT_TRUE(b.on());
}
