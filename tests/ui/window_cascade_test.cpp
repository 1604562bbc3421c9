#include "ui/window_cascade.h"

#include <gtest/gtest.h>

TEST(WindowCascade, NewWindowsStepPastTheOnesOpenAtTheCentre)
{
  const wxRect area(0, 0, 1280, 1024);
  const wxSize size(640, 480);
  const wxPoint centre(320, 272);
  EXPECT_EQ(cascade_position(area, size, {}), centre);
  EXPECT_EQ(cascade_position(area, size, {wxPoint(5, 5)}), centre);  // elsewhere: the centre is free
  EXPECT_EQ(cascade_position(area, size, {centre}), wxPoint(348, 300));
  EXPECT_EQ(cascade_position(area, size, {wxPoint(348, 300), centre}), wxPoint(376, 328));
  // A window moved away frees its place again.
  EXPECT_EQ(cascade_position(area, size, {wxPoint(376, 328), centre}), wxPoint(348, 300));
}

TEST(WindowCascade, StartsAgainAtTheTopLeftAtTheAreasEdge)
{
  const wxRect area(100, 50, 700, 500);
  const wxSize size(640, 480);
  const wxPoint centre(130, 60);
  // The next step would leave the area: the top left instead.
  EXPECT_EQ(cascade_position(area, size, {centre}), wxPoint(100, 50));
  // Every place taken: the search ends all the same.
  std::vector<wxPoint> all = {centre, wxPoint(100, 50), wxPoint(128, 78)};
  EXPECT_TRUE(area.Contains(cascade_position(area, size, all)));
}
