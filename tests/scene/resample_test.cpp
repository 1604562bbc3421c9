/*
 * Checks the resampler at two levels: the weight tables from build_resample_weights, then the
 * images resample_image makes. The table tests pin spans, window and normalisation for small cases
 * worked out by hand. The image tests cover empty input, flat colour, a hard edge, copying and
 * alpha, and finally compare bytes with plain_pass, a slow reference that reads the same weight
 * tables.
 */
#include "scene/resample.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

// Row i starts at i * window, and its weights are packed from there, so the entry for source k
// sits at k - first. Only last - first + 1 entries are summed; the rest of the row is not part of
// the span.
double row_sum(const resample_weights_t& t, int i)
{
  const auto sp = t.spans[i];
  const double* w = t.weights.data() + static_cast<size_t>(i) * t.window;
  return std::accumulate(w, w + (sp.last - sp.first + 1), 0.0);
}

TEST(Resample, HalvingWeights)
{
  resample_weights_t t;
  build_resample_weights(t, CLanczos3Filter(), 2, 4);
  // Halving stretches the filter's radius of 3 to 6 source pixels, and 2 * 6 + 1 = 13. When
  // doubling, the radius stays 3, which gives 7.
  EXPECT_EQ(t.window, 13);
  EXPECT_EQ(t.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.spans[i].first, 0);
    EXPECT_EQ(t.spans[i].last, 3);
    EXPECT_NEAR(row_sum(t, i), 1.0, 1e-12);
  }
  // Centre 0.5: sources 0 and 1 are equally near and weigh the same.
  EXPECT_DOUBLE_EQ(t.weights[0], t.weights[1]);
  // The two rows mirror each other (centres 0.5 and 2.5 of 0..3).
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(t.weights[k], t.weights[13 + 3 - k]);
}

TEST(Resample, DoublingWeights)
{
  resample_weights_t t;
  build_resample_weights(t, CLanczos3Filter(), 8, 4);
  EXPECT_EQ(t.window, 7);
  EXPECT_EQ(t.count, 8);
  // Index 0 (centre -0.25): source 3 lies 3.25 away, weight 0, trimmed.
  EXPECT_EQ(t.spans[0].first, 0);
  EXPECT_EQ(t.spans[0].last, 2);
  // Index 7 (centre 3.25): the leading zero weight of source 0 stays.
  EXPECT_EQ(t.spans[7].first, 0);
  EXPECT_EQ(t.spans[7].last, 3);
  EXPECT_EQ(t.weights[7 * 7 + 0], 0.0);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(row_sum(t, i), 1.0, 1e-12) << i;
}

TEST(Resample, EmptyLengthsGiveEmptyResults)
{
  resample_weights_t t;
  build_resample_weights(t, CLanczos3Filter(), 0, 4);
  EXPECT_EQ(t.count, 0);
  EXPECT_TRUE(t.spans.empty());
  const CMyBitmap src = solid_image(4, 4, 0x808080);
  EXPECT_FALSE(resample_image(0, 4, src).IsOk());
  EXPECT_FALSE(resample_image(4, -1, src).IsOk());
  EXPECT_FALSE(resample_image(4, 4, wxImage()).IsOk());
}

TEST(Resample, OnePixelAndUniformGreyStayExact)
{
  const wxImage one = resample_image(3, 3, solid_image(1, 1, 0x336699));
  ASSERT_TRUE(one.IsOk());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(px(one, x, y), 0x336699u);

  const CMyBitmap grey = solid_image(13, 7, 0x7F7F7F);
  // Covers growing, shrinking, one axis unchanged (13x20), and growing one axis while shrinking
  // the other (40x2).
  const int sizes[][2] = {{26, 14}, {6, 3}, {13, 20}, {40, 2}, {1, 1}, {100, 100}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    const wxImage r = resample_image(s[0], s[1], grey);
    ASSERT_EQ(r.GetWidth(), s[0]);
    ASSERT_EQ(r.GetHeight(), s[1]);
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x) ASSERT_EQ(px(r, x, y), 0x7F7F7Fu);
  }
}

TEST(Resample, HardEdgeClampsInsteadOfWrapping)
{
  CMyBitmap edge = solid_image(8, 1, 0);
  edge.SolidFill(4, 0, 4, 1, *wxWHITE);
  const wxImage r = resample_image(21, 3, edge);
  for (int x = 0; x < 21; ++x) {
    const unsigned v = px(r, x, 1) & 0xFF;
    // Target x is centred on source (x + 0.5) * 8 / 21 - 0.5, so x = 10 falls on 3.5, midway
    // between black and white. Targets 9 to 11 are left unchecked.
    if (x < 9) {
      EXPECT_LT(v, 128u) << x;
    }
    if (x > 11) {
      EXPECT_GT(v, 127u) << x;
    }
  }
  EXPECT_EQ(px(r, 0, 0), 0u);
  EXPECT_EQ(px(r, 20, 0), 0xFFFFFFu);
  // The lobes overshoot next to the edge: clamped to the ends, not wrapped.
  EXPECT_EQ(px(r, 7, 0), 0u);
  EXPECT_EQ(px(r, 13, 0), 0xFFFFFFu);
}

TEST(Resample, SameSizeCopiesAndAlphaIsDropped)
{
  const CMyBitmap pat = pattern_image(5, 4);
  const wxImage same = resample_image(5, 4, pat);
  EXPECT_TRUE(same_pixels(same, pat));
  // wxImage copies share their data by reference count, so different pointers show that the result
  // has its own buffer.
  EXPECT_NE(same.GetData(), pat.image().GetData());

  wxImage alpha(2, 2);
  alpha.SetRGB(wxRect(0, 0, 2, 2), 10, 20, 30);
  alpha.SetAlpha();
  // All four pixels are fully transparent, yet their colour must come through unweighted by alpha.
  std::memset(alpha.GetAlpha(), 0, 4);
  const wxImage r = resample_image(4, 4, alpha);
  EXPECT_FALSE(r.HasAlpha());
  EXPECT_EQ(px(r, 3, 3), 0x1E140Au);
}

// One pass as plainly written as possible: the fast passes must give the
// same bytes.
std::vector<unsigned char> plain_pass(const std::vector<unsigned char>& src, int sw, int sh, int dw,
                                      int dh, bool rows)
{
  // A row pass expects dh == sh and a column pass dw == sw, since only one axis changes and the
  // other index is used as it is.
  resample_weights_t t;
  build_resample_weights(t, CLanczos3Filter(), rows ? dw : dh, rows ? sw : sh);
  std::vector<unsigned char> out(static_cast<size_t>(dw) * dh * 3);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < 3; ++c) {
        const int i = rows ? x : y;
        double v = 0;
        for (int k = t.spans[i].first; k <= t.spans[i].last; ++k) {
          const size_t at = rows ? (static_cast<size_t>(y) * sw + k) * 3 + c : (static_cast<size_t>(k) * sw + x) * 3 + c;
          v += t.weights[static_cast<size_t>(i) * t.window + k - t.spans[i].first] * src[at];
        }
        const double r = v + 0.5;
        // Adding 0.5 and truncating rounds to nearest: 126.6 gives 127. Lobes can push the sum
        // outside 0..255, so it is clamped before the narrowing to a byte.
        const int b = r < 0 ? 0 : static_cast<int>(r) > 254 ? 255 : static_cast<int>(r);
        out[(static_cast<size_t>(y) * dw + x) * 3 + c] = static_cast<unsigned char>(b);
      }
  return out;
}

TEST(Resample, MatchesAPlainImplementation)
{
  const int sizes[][4] = {{37, 23, 61, 40}, {40, 30, 17, 13}, {20, 50, 20, 9}, {9, 9, 31, 9}};
  unsigned seed = 12345;
  for (const auto& z : sizes) {
    SCOPED_TRACE(testing::Message() << z[0] << "x" << z[1] << " -> " << z[2] << "x" << z[3]);
    wxImage src(z[0], z[1], false);
    unsigned char* p = src.GetData();
    for (int i = 0; i < z[0] * z[1] * 3; ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = static_cast<unsigned char>(seed >> 24);
    }
    const std::vector<unsigned char> in(p, p + z[0] * z[1] * 3);
    std::vector<unsigned char> want;
    // Takes the order with the smaller intermediate image, rows first on a tie. For 37x23 to
    // 61x40, 40 * 37 = 1480 is not below 61 * 23 = 1403, so rows go first. Each pass rounds to
    // bytes, so the other order could give different results. A pass whose length doesn't change
    // is skipped.
    if (static_cast<long long>(z[3]) * z[0] < static_cast<long long>(z[2]) * z[1]) {
      auto mid = z[3] == z[1] ? in : plain_pass(in, z[0], z[1], z[0], z[3], false);
      want = z[2] == z[0] ? mid : plain_pass(mid, z[0], z[3], z[2], z[3], true);
    } else {
      auto mid = z[2] == z[0] ? in : plain_pass(in, z[0], z[1], z[2], z[1], true);
      want = z[3] == z[1] ? mid : plain_pass(mid, z[2], z[1], z[2], z[3], false);
    }
    const wxImage got = resample_image(z[2], z[3], src);
    ASSERT_TRUE(got.IsOk());
    EXPECT_EQ(std::vector<unsigned char>(got.GetData(), got.GetData() + want.size()), want);
  }
}

}  // namespace
