#include "table/table_resize.h"

#include <gtest/gtest.h>

TEST(TableResize, WidthClampedHeightFollowsTheImage)
{
  const wxSize image(800, 560);
  const struct {
    int x, start_dx;
    wxSize expect;
  } cases[] = {
      {790, -10, {800, 560}},    // released where it was pressed
      {590, -10, {600, 420}},    // 75 %
      {5000, -10, {1200, 840}},  // stops at 150 %
      {100, -10, {480, 336}},    // stops at 60 %
      {-300, 0, {480, 336}},     // far to the left of the window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(drag_resize_size(c.x, c.start_dx, 800, image), c.expect);
  }
  // The aspect is the scene image's, after an earlier resize too.
  EXPECT_EQ(drag_resize_size(700, 0, 800, wxSize(600, 420)), wxSize(700, 490));
  EXPECT_FALSE(resize_needs_layout(wxSize(800, 560), image));
  EXPECT_TRUE(resize_needs_layout(wxSize(801, 560), image));
}
