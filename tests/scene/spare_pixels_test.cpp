#include "scene/spare_pixels.h"

#include "scene/my_bitmap.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>

namespace {

class SparePixels : public ::testing::Test {
protected:
  void TearDown() override { drop_spare_pixels(); }
};

// A picture of w x h with every byte set from its place.
wxImage pattern(int w, int h)
{
  wxImage img(w, h, false);
  unsigned char* d = img.GetData();
  for (size_t i = 0; i < size_t(w) * size_t(h) * 3; ++i) d[i] = static_cast<unsigned char>(i * 7 + 3);
  return img;
}

}  // namespace

// A copy of the spare's size goes into the spare (once); other sizes and
// later copies into memory of their own, all with the same pixels.
TEST_F(SparePixels, ACopyOfItsSizeTakesItOnce)
{
  keep_spare_pixels(4 * 3 * 3);
  keep_spare_pixels(4 * 3 * 3);  // one per size
  EXPECT_EQ(spare_pixels_held(), 36u);
  const wxImage source = pattern(4, 3);
  for (const wxSize size : {wxSize(3, 4), wxSize(4, 3), wxSize(4, 3)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    const wxImage from = size == wxSize(4, 3) ? source : pattern(size.x, size.y);
    CMyBitmap copy;
    copy.copy(from);
    ASSERT_TRUE(copy.is_ok());
    EXPECT_EQ(copy.width(), size.x);
    EXPECT_FALSE(copy.image().HasAlpha());
    EXPECT_EQ(std::memcmp(copy.image().GetData(), from.GetData(), size_t(size.x) * size_t(size.y) * 3), 0);
    // Its own memory: writing into the copy leaves the source alone.
    copy.image().GetData()[0] ^= 0xFF;
    EXPECT_NE(copy.image().GetData()[0], from.GetData()[0]);
  }
  EXPECT_EQ(spare_pixels_held(), 0u);
}

TEST_F(SparePixels, TheOldestGoesPastTheLimit)
{
  for (size_t bytes = 3; bytes <= 3 * (kMaxSparePixels + 1); bytes += 3) keep_spare_pixels(bytes);
  EXPECT_EQ(take_spare_pixels(3), nullptr);
  unsigned char* last = take_spare_pixels(3 * (kMaxSparePixels + 1));
  ASSERT_NE(last, nullptr);
  std::free(last);
}
