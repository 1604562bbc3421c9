/*
 * Checks the pixel operations of CMyBitmap against values worked out by hand or by a plain
 * per-pixel rule. Tests fill a target with a known colour, run a blit, blend or fill and read
 * pixels back, which shows both what was written and what was left alone. Pixels are compared as
 * packed numbers with red in the lowest byte. In a mask, white keeps the target and black lets the
 * source through. Further tests cover bitmaps that share pixel data and the results for empty,
 * invalid or refused calls.
 */
#include "scene/my_bitmap.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Fills the target before a call, so that a stray write shows as a changed pixel.
constexpr std::uint32_t kCanary = 0xABCDEF;

// One blit with its arguments and the outcome after clipping: the target rectangle that may change
// and the source pixel its top left corner reads.
struct clip_case {
  const char* name;
  int x, y, w, h, sx, sy;
  int mx, my, mask_size;  // mask_size 0: BitBlt, else MaskBlt through a black mask of that size
  bool result;
  int ex, ey, ew, eh, esx, esy;  // the rectangle that must change and where it reads from
};

TEST(MyBitmap, BlitsClipAndTouchNothingOutside)
{
  // Cutting the left or top also moves the source: a target at -5 loses five columns and starts
  // reading at 5. A source at -3 moves the target instead, from 20 to 23, and leaves 7 of 10
  // columns. A mask offset of -3 does both: target 23, source 3.
  const clip_case cases[] = {
      {"top-left", -5, -5, 10, 10, 0, 0, 0, 0, 0, true, 0, 0, 5, 5, 5, 5},
      {"right-bottom", 95, 97, 10, 10, 0, 0, 0, 0, 0, true, 95, 97, 5, 3, 0, 0},
      {"negative source", 20, 20, 10, 10, -3, -2, 0, 0, 0, true, 23, 22, 7, 8, 0, 0},
      {"source edge", 0, 0, 10, 10, 6, 8, 0, 0, 0, true, 0, 0, 4, 2, 6, 8},
      {"outside", 100, 0, 10, 10, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, 0},
      {"huge width", 90, 0, INT_MAX, 5, 0, 0, 0, 0, 0, true, 90, 0, 10, 5, 0, 0},
      {"huge position", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, 0},
      {"mask top-left", -5, -5, 10, 10, 0, 0, 0, 0, 10, true, 0, 0, 5, 5, 5, 5},
      {"negative mask", 20, 20, 10, 10, 0, 0, -3, -2, 10, true, 23, 22, 7, 8, 3, 2},
      {"small mask", 20, 20, 10, 10, 0, 0, 0, 0, 4, true, 20, 20, 4, 4, 0, 0},
  };
  // The picture's own 10 x 10 size limits the copy too: with a source offset of (6, 8) only 4 x 2
  // pixels remain. The INT_MAX rows need edges computed without overflow, as 90 + INT_MAX does not
  // fit an int.
  const CMyBitmap src = pattern_image(10, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMyBitmap dst = solid_image(100, 100, kCanary);
    bool r;
    if (c.mask_size) {
      const CMyBitmap mask = solid_image(c.mask_size, c.mask_size, 0);
      r = dst.MaskBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, mask, c.mx, c.my, 0);
    } else {
      r = dst.BitBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, BLT_COPY);
    }
    EXPECT_EQ(r, c.result);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= c.ex && x < c.ex + c.ew && y >= c.ey && y < c.ey + c.eh;
        // Maps a target pixel back to its source: in the negative source case, target x 23 reads
        // source x 0.
        const std::uint32_t want = inside ? px(src, c.esx + x - c.ex, c.esy + y - c.ey) : kCanary;
        ASSERT_EQ(px(dst, x, y), want) << "at " << x << "," << y;
      }
  }
}

TEST(MyBitmap, EmptyRectanglesAndInvalidImages)
{
  CMyBitmap dst = solid_image(10, 10, kCanary);
  const CMyBitmap src = solid_image(4, 4, 0);
  // An empty rectangle counts as success with nothing to do, while an invalid bitmap on either
  // side is a failure.
  EXPECT_TRUE(dst.BitBlt(0, 0, 0, 5, src, 0, 0, BLT_COPY));
  EXPECT_TRUE(dst.MaskBlt(0, 0, 5, -1, src, 0, 0, src, 0, 0, 0));
  EXPECT_FALSE(dst.MaskBlt(0, 0, 0, 5, src, 0, 0, 0));  // alpha-driven: false on empty
  CMyBitmap invalid;
  EXPECT_EQ(invalid.width(), -1);
  EXPECT_FALSE(invalid.BitBlt(0, 0, 5, 5, src, 0, 0, BLT_COPY));
  EXPECT_FALSE(dst.BitBlt(0, 0, 5, 5, invalid, 0, 0, BLT_COPY));
  EXPECT_FALSE(invalid.SolidFill(0, 0, 5, 5, *wxRED));
  EXPECT_FALSE(invalid.invert());
  EXPECT_FALSE(invalid.mask_from_colour(*wxRED));
  invalid.put_pixel(0, 0, *wxRED);
  EXPECT_EQ(invalid.get_pixel(0, 0), wxColour(0, 0, 0));
  EXPECT_EQ(dst.get_pixel(-1, 3), wxColour(0, 0, 0));
  // Column 10 is one past the last, so the write is dropped; the loop at the end confirms that no
  // pixel changed.
  dst.put_pixel(10, 0, *wxRED);
  EXPECT_FALSE(invalid.create(0, 5, true, 0));
  EXPECT_FALSE(invalid.is_ok());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(px(dst, x, y), kCanary);
}

struct blend_case {
  std::uint32_t mask;
  std::uint8_t t;
  std::uint8_t want;  // each channel, destination 0 and source 255
};

// Transparency 0 is opaque and rising values fade the source, but 255 is special: it copies the
// source wherever the mask is not white.
TEST(MyBitmap, MaskBlendTable)
{
  // v = 255 - ((127 * 255) >> 8) = 129 for a mask of 128 at t = 0:
  // (0 * 129 >> 8) + (255 * 126 >> 8) = 125. A full weight keeps 255/256.
  const blend_case cases[] = {
      {0x000000, 0, 255},   {0x000000, 255, 255}, {0x000000, 128, (255 * 127) >> 8},
      {0xFFFFFF, 0, 0},     {0xFFFFFF, 128, 0},   {0xFFFFFF, 255, 0},
      {0x808080, 0, 125},   {0x808080, 255, 255},
      // v = 255 - ((127 * 127) >> 8) = 192: (255 * 63) >> 8 = 62
      {0x808080, 128, 62},
      // the red byte alone weighs: red 0 with green and blue 255 is nearly
      // opaque, red 255 with the others 0 nearly transparent
      {0xFFFF00, 0, 253}, {0x0000FF, 0, 0},
  };
  const CMyBitmap src = solid_image(1, 1, 0xFFFFFF);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask << " t=" << std::dec << int(c.t));
    CMyBitmap dst = solid_image(1, 1, 0);
    const CMyBitmap mask = solid_image(1, 1, c.mask);
    EXPECT_TRUE(dst.MaskBlt(0, 0, 1, 1, src, 0, 0, mask, 0, 0, c.t));
    // Multiplying by 0x010101 repeats the byte in all three channels: 125 becomes 0x7D7D7D.
    EXPECT_EQ(px(dst, 0, 0), c.want * 0x010101u);
  }
  // A full weight on the destination: white over black at t=0 through a
  // mask of red 255 in a non-white pixel keeps 255 * 255 >> 8 = 254.
  CMyBitmap dst = solid_image(1, 1, 0xFFFFFF);
  EXPECT_TRUE(dst.MaskBlt(0, 0, 1, 1, solid_image(1, 1, 0), 0, 0, solid_image(1, 1, 0x0000FF), 0, 0, 0));
  EXPECT_EQ(px(dst, 0, 0), 0xFEFEFEu);
}

// The blend rule written out per pixel, for wide rows where the fast paths
// (blocks of black or white, vector loops) take over.
std::uint8_t blend_rule(std::uint8_t d, std::uint8_t s, std::uint8_t m0, bool white, bool black, unsigned t)
{
  // Tested first, so a white mask pixel keeps the target even at t = 255.
  if (white) return d;
  // These cases copy the source exactly. Going through the sum below, a source of 255 at full
  // weight would come out as 254.
  if ((black && (t == 0 || t == 255)) || (!black && t == 255)) return s;
  // The target's weight. With a grey mask the opacities of mask and transparency multiply: m0 =
  // 128 and t = 128 give 255 - (127 * 127 >> 8) = 192.
  const unsigned a = black ? t : 255u - (((255u - m0) * (255u - t)) >> 8);
  // Each product is shifted before the sum. Shifting the sum instead gives other results: with d
  // and s 255 and a 128 this yields 127 + 126 = 253, not 254.
  return static_cast<std::uint8_t>(((d * a) >> 8) + ((s * (255u - a)) >> 8));
}

TEST(MyBitmap, WideMaskBlendsFollowTheRule)
{
  // 83 is five blocks of 16 and 3 pixels over, so both the block loop and the tail are run.
  const int w = 83, h = 3;  // blocks of 16 plus a tail
  CMyBitmap dst0, src, mask;
  dst0.create(w, h, false, 0);
  src.create(w, h, false, 0);
  mask.create(w, h, false, 0);
  unsigned seed = 99;
  // A linear congruential generator with a fixed seed, so a failure repeats. The top byte is used
  // because the low bits of such a generator have short periods.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<std::uint8_t>(seed >> 24); };
  for (int i = 0; i < w * h * 3; ++i) {
    dst0.image().GetData()[i] = next();
    src.image().GetData()[i] = next();
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Runs of black and white long enough to fill whole blocks, grey between.
      const int kind = (x / 20 + y) % 4;
      const std::uint8_t g = next();
      // The last kind has green 255 and red 0 or 255, so it is never black and is white only if
      // blue is 255 too. It tells the weight, taken from red alone, from the white test, which
      // needs all channels.
      const wxColour c = kind == 0 ? wxColour(0, 0, 0) : kind == 1 ? wxColour(255, 255, 255)
                         : kind == 2 ? wxColour(g, g, g) : wxColour(x % 3 ? 0 : 255, 255, g);
      mask.put_pixel(x, y, c);
    }
  // 0 and 255 take the exact copies, 1 and 254 lie just beside them, and 128 is in the middle.
  for (unsigned t : {0u, 1u, 128u, 254u, 255u}) {
    SCOPED_TRACE(testing::Message() << "t=" << t);
    CMyBitmap dst;
    // A fresh target for each value, as the rule is computed from the untouched dst0.
    dst.copy(dst0);
    EXPECT_TRUE(dst.MaskBlt(0, 0, w, h, src, 0, 0, mask, 0, 0, static_cast<std::uint8_t>(t)));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* m = mask.image().GetData() + (y * w + x) * 3;
        // The AND of the three bytes is 255 only if all are 255, and the OR is 0 only if all are
        // 0.
        const bool white = (m[0] & m[1] & m[2]) == 255, black = (m[0] | m[1] | m[2]) == 0;
        for (int c = 0; c < 3; ++c) {
          const size_t at = (y * w + x) * 3 + c;
          ASSERT_EQ(dst.image().GetData()[at],
                    blend_rule(dst0.image().GetData()[at], src.image().GetData()[at], m[0], white, black, t))
              << x << "," << y << " channel " << c;
        }
      }
  }
}

// Alpha acts as an inverted mask: 127 at t = 0 gives 125, the same as a mask of 128 in the table
// above, and alpha 0 keeps the target at every t.
TEST(MyBitmap, AlphaBlendTable)
{
  struct acase {
    std::uint8_t alpha, t, want;
  } cases[] = {
      {255, 0, 255}, {255, 255, 255}, {255, 128, (255 * 127) >> 8},
      {0, 0, 0},     {0, 128, 0},     {0, 255, 0},
      // u = 255 - ((127 * 255) >> 8) = 129 -> (255 * 126) >> 8 = 125
      {127, 0, 125}, {127, 255, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "A=" << int(c.alpha) << " t=" << int(c.t));
    wxImage src(1, 1);
    src.SetRGB(0, 0, 255, 255, 255);
    src.SetAlpha();
    src.SetAlpha(0, 0, c.alpha);
    CMyBitmap dst = solid_image(1, 1, 0);
    EXPECT_TRUE(dst.MaskBlt(0, 0, 1, 1, src, 0, 0, c.t));
    EXPECT_EQ(px(dst, 0, 0), c.want * 0x010101u);
  }
  CMyBitmap dst = solid_image(1, 1, 0);
  EXPECT_FALSE(dst.MaskBlt(0, 0, 1, 1, solid_image(1, 1, 0xFFFFFF), 0, 0, 0));  // no alpha
}

// The key is XORed into the source and the last argument into the target. So 0xABCDEF copied with
// key 0xFFFFFF gives 0x543210, and in the last row the target becomes 0 before the OR. The white
// and grey tests look at the red byte only.
TEST(MyBitmap, RasterModeTable)
{
  struct mcase {
    const char* name;
    std::uint32_t mode, key, xr, dst, src, want;
  } cases[] = {
      {"black if key", BLT_BLACK_IF_KEY, 0, 0, 0x123456, 0x000000, 0x000000},
      {"key needs all channels", BLT_BLACK_IF_KEY, 0, 0, 0x123456, 0x010000, 0x123456},
      {"key with xor", BLT_BLACK_IF_KEY, 0, 0xFFFFFF, 0x123456, 0x000100, 0xEDCBA9},
      {"black unless white", BLT_BLACK_UNLESS_WHITE, 0, 0, 0x123456, 0x0000FE, 0},
      {"white stays", BLT_BLACK_UNLESS_WHITE, 0, 0, 0x123456, 0x0000FF, 0x123456},
      {"white if white", BLT_WHITE_IF_WHITE, 0, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFFFF},
      {"inverted otherwise", BLT_WHITE_IF_WHITE, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFF80, 0},
      {"key flips the red test", BLT_WHITE_IF_WHITE, 0xFF, 0, 0x101010, 0x000000, 0xFFFFFF},
      {"grey", BLT_BLACK_IF_GREY, 0, 0, 0x123456, 0x000080, 0},
      {"not grey", BLT_BLACK_IF_GREY, 0, 0, 0x123456, 0x0000FF, 0x123456},
      {"copy", BLT_COPY, 0, 0, 0x123456, 0xABCDEF, 0xABCDEF},
      {"copy with key", BLT_COPY, 0xFFFFFF, 0, 0x123456, 0xABCDEF, 0x543210},
      {"and", BLT_AND, 0, 0, 0x0F0F0F, 0x00FFF0, 0x000F00},
      {"or", BLT_OR, 0, 0, 0x0F0000, 0x0000F0, 0x0F00F0},
      {"or with xor", BLT_OR, 0, 0xFFFFFF, 0xFFFFFF, 0x000001, 0x000001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMyBitmap dst = solid_image(1, 1, c.dst);
    EXPECT_TRUE(dst.BitBlt(0, 0, 1, 1, solid_image(1, 1, c.src), 0, 0, c.mode, c.key, c.xr));
    EXPECT_EQ(px(dst, 0, 0), c.want);
  }
}

TEST(MyBitmap, WhiteIfWhiteInvertsAMask)
{
  CMyBitmap dst = solid_image(3, 1, 0xFFFFFF);
  CMyBitmap src = solid_image(3, 1, 0);
  set_px(src, 1, 0, 0x0000FF);
  // The target starts white, so the XOR makes it black where the source's red is not 255; the
  // middle pixel has red 255 and comes out white.
  EXPECT_TRUE(dst.BitBlt(0, 0, 3, 1, src, 0, 0, BLT_WHITE_IF_WHITE, 0, 0xFFFFFF));
  EXPECT_EQ(px(dst, 0, 0), 0u);
  EXPECT_EQ(px(dst, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(px(dst, 2, 0), 0u);
}

#ifdef MORVASK_DEBUG_ASSERTS
TEST(MyBitmapDeathTest, InvalidModeAsserts)
{
  CMyBitmap dst = solid_image(2, 2, 0);
  // The two single pixels do not overlap, so the mode is the only reason for this call to be
  // refused.
  EXPECT_DEATH(dst.BitBlt(0, 0, 1, 1, dst, 1, 1, 0x1234567A), "");
}
#else
// Without debug asserts, the same unknown mode is reported by a false result instead.
TEST(MyBitmap, InvalidModeFails)
{
  CMyBitmap dst = solid_image(2, 2, 0);
  EXPECT_FALSE(dst.BitBlt(0, 0, 1, 1, solid_image(1, 1, 0), 0, 0, 0x1234567A));
}
#endif

TEST(MyBitmap, OverlapInOneBufferIsRefused)
{
  CMyBitmap b = pattern_image(10, 10);
  const CMyBitmap before(b.image());
  // Target columns 2 to 6 and source columns 0 to 4 share 2 to 4. The call is refused before a
  // pixel is written.
  EXPECT_FALSE(b.BitBlt(2, 2, 5, 5, b, 0, 0, BLT_COPY));
  EXPECT_TRUE(same_pixels(b, before));
  // Apart from each other within one buffer is fine.
  EXPECT_TRUE(b.BitBlt(5, 5, 5, 5, b, 0, 0, BLT_COPY));
  EXPECT_EQ(px(b, 5, 5), px(before, 0, 0));
}

// Sharing and assigning both start from the same picture, and a write through one holder must not
// show in the others, whichever of them writes.
TEST(MyBitmap, WritingNeverChangesAnotherHolder)
{
  CMyBitmap a = solid_image(4, 4, 0x112233);
  CMyBitmap shared;
  shared.share(a);
  CMyBitmap assigned = a;
  shared.put_pixel(0, 0, *wxWHITE);
  assigned.SolidFill(0, 0, 4, 4, *wxBLACK);
  EXPECT_EQ(px(a, 0, 0), 0x112233u);
  EXPECT_EQ(px(shared, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(px(shared, 1, 0), 0x112233u);
  a.invert();
  EXPECT_EQ(px(shared, 1, 0), 0x112233u);
  // A blit from a holder of the same data into the other reads the old data.
  CMyBitmap b = pattern_image(4, 4);
  CMyBitmap c = b;
  // Columns 0 to 2 go to 1 to 3, which would be refused within one bitmap. It works here because
  // the writer gets its own pixels and the source keeps the old ones.
  EXPECT_TRUE(c.BitBlt(1, 0, 3, 4, b, 0, 0, BLT_COPY));
  EXPECT_EQ(px(c, 1, 0), px(b, 0, 0));
  EXPECT_EQ(px(b, 1, 0), 0x070001u);
}

TEST(MyBitmap, SolidFillAndLines)
{
  CMyBitmap b = solid_image(10, 10, 0);
  EXPECT_TRUE(b.SolidFill(0, 0, 0, 10, *wxWHITE));
  // The fill ends at x = -11, wholly outside, and returns false, unlike the empty one before it.
  // The next one is cut to 2 x 2 and succeeds.
  EXPECT_FALSE(b.SolidFill(-20, 0, 10, 10, *wxWHITE));
  EXPECT_TRUE(b.SolidFill(8, 8, 5, 5, wxColour(1, 2, 3)));
  EXPECT_EQ(px(b, 9, 9), 0x030201u);
  EXPECT_EQ(px(b, 7, 9), 0u);
  b.hline(0, 10, 5, *wxWHITE);  // below the image
  b.hline(-3, 0, 5, *wxWHITE);  // x 0..1
  b.vline(9, -2, 4, *wxWHITE);  // y 0..1
  b.vline(10, 0, 5, *wxWHITE);  // right of the image
  EXPECT_EQ(px(b, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(px(b, 2, 0), 0u);
  EXPECT_EQ(px(b, 9, 1), 0xFFFFFFu);
  EXPECT_EQ(px(b, 9, 2), 0u);
  int changed = 0;
  // Counting over the whole image catches stray writes. The lines leave (0, 0), (1, 0), (9, 0) and
  // (9, 1).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) changed += px(b, x, y) != 0;
  EXPECT_EQ(changed, 4 + 4);  // the fill's 2x2 corner and four line pixels

  CMyBitmap r = solid_image(5, 4, 0);
  r.rect(0, 0, 5, 4, *wxWHITE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // The outline lies inside the given size: its last column is 0 + 5 - 1 = 4 and its last row
      // 3.
      const bool edge = x == 0 || y == 0 || x == 4 || y == 3;
      EXPECT_EQ(px(r, x, y), edge ? 0xFFFFFFu : 0u);
    }
}

TEST(MyBitmap, MasksFromColourAlphaAndFitting)
{
  CMyBitmap b = solid_image(2, 1, 0x00FF00);
  set_px(b, 1, 0, 0x123456);
  // Works in place: pixels of the given colour turn white and the others black, so the picture
  // becomes its own mask.
  EXPECT_TRUE(b.mask_from_colour(wxColour(0, 255, 0)));
  EXPECT_EQ(px(b, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(px(b, 1, 0), 0u);
  EXPECT_TRUE(b.invert());
  EXPECT_EQ(px(b, 0, 0), 0u);

  wxImage pic(2, 1);
  pic.SetAlpha();
  pic.SetAlpha(0, 0, 0);
  pic.SetAlpha(1, 0, 200);
  CMyBitmap mask;
  EXPECT_TRUE(mask_from_alpha(pic, mask));
  EXPECT_EQ(px(mask, 0, 0), 0xFFFFFFu);
  // 255 - 200 = 55: the more opaque a pixel, the darker its mask.
  EXPECT_EQ(px(mask, 1, 0), 55u * 0x010101u);
  EXPECT_FALSE(mask_from_alpha(wxImage(2, 2), mask));

  CMyBitmap m = solid_image(3, 1, 0);
  // From 3 x 1 to 2 x 2 the third column is cut and the new second row is white, so the added area
  // stays transparent.
  fit_mask_to(m, 2, 2);
  EXPECT_EQ(m.width(), 2);
  EXPECT_EQ(px(m, 1, 0), 0u);
  EXPECT_EQ(px(m, 0, 1), 0xFFFFFFu);

  CMyBitmap c;
  // Copying drops the alpha channel, so one that is still needed has to be turned into a mask
  // first.
  c.copy(pic);
  EXPECT_FALSE(c.image().HasAlpha());
}

}  // namespace
