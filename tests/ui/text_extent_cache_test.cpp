#include "ui/text_extent_cache.h"

#include "markup_fakes.h"
#include "ui/markup_layout.h"

#include <gtest/gtest.h>

// Each text is measured once per font; the sizes are the measurer's, also
// after the cache started again, and a line fitted through the cache is cut
// where the measurer alone cuts it.
TEST(TextExtentCache, MeasuresEachTextOncePerFont)
{
  fake_measurer inner;
  text_extent_cache cache(inner);
  EXPECT_EQ(cache.text_extent("5/10", false), wxSize(28, 13));
  EXPECT_EQ(cache.text_extent("5/10", false), wxSize(28, 13));
  EXPECT_EQ(inner.measurements, 1);
  EXPECT_EQ(cache.text_extent("5/10", true), wxSize(32, 13));
  EXPECT_EQ(cache.text_extent("", false), wxSize(0, 0));
  EXPECT_EQ(inner.measurements, 3);

  for (size_t i = 0; i < text_extent_cache::kMaxTexts + 10; ++i) {
    const wxString t = wxString::Format("Table %zu", i);
    ASSERT_EQ(cache.text_extent(t, false), inner.text_extent(t, false)) << i;
  }
  EXPECT_EQ(cache.text_extent("5/10", false), wxSize(28, 13));

  fake_measurer plain;
  for (const char* line : {"[bLong bold name] and more text", "a text far too long for the width"}) {
    auto direct = sf_parse(line, sf_image_source());
    auto cached = sf_parse(line, sf_image_source());
    const bool cut_direct = sf_layout(*direct, 90, plain, sf_cut_ellipsis) != nullptr;
    const bool cut_cached = sf_layout(*cached, 90, cache, sf_cut_ellipsis) != nullptr;
    EXPECT_TRUE(cut_direct) << line;
    EXPECT_EQ(cut_cached, cut_direct) << line;
    EXPECT_EQ(sf_serialize(*cached), sf_serialize(*direct)) << line;
  }
}
