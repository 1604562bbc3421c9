/*
 * Checks how comma-separated colour text from a skin becomes an opaque wxColour, including short,
 * empty, non-numeric and out-of-range input.
 */
#include "lobby/lobby_skin.h"

#include <gtest/gtest.h>

namespace {

TEST(LobbySkin, ColoursReadLikeTheSkinWritesThem)
{
  const struct {
    const char* text;
    int r, g, b;
  } cases[] = {
      {"10,20", 10, 20, 20},  // the last number repeats
      {"", 0, 0, 0},          // missing: black
      {"255, 0 ,7", 255, 0, 7},
      {"abc", 0, 0, 0},
      {"300,-5,12", 255, 0, 12},  // out of range: clamped
      {"1,2,3,4", 1, 2, 3},
  };
  for (const auto& c : cases) {
    // The trace names the failing row, since the checks below print only numbers.
    SCOPED_TRACE(c.text);
    const wxColour col = parse_colour(c.text);
    EXPECT_EQ(col.Red(), c.r);
    EXPECT_EQ(col.Green(), c.g);
    EXPECT_EQ(col.Blue(), c.b);
    EXPECT_EQ(col.Alpha(), 255);
  }
}

}  // namespace
