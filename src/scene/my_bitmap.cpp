/*
 * Draws into the bytes of a wxImage. A drawing call clips its rectangle first, then takes a
 * private copy of shared pixels, and only then fetches the writable pointer and walks the rows.
 * The blend through a mask makes one table of weights per blit and hands it to a row routine; the
 * blend through alpha works out the same weights pixel by pixel. White means transparent in a
 * mask, so alpha is turned round when it becomes one.
 */
#include "scene/my_bitmap.h"

#include "common/debug.h"
#include "scene/spare_pixels.h"

#include <wx/bitmap.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>

namespace {

using i64 = long long;

// The compiler builds an AVX2 and a plain version of the function and the right one is picked for
// the processor at run time. The arithmetic is all integer, so both give the same bytes.
#define MV_BLEND_CLONES __attribute__((target_clones("avx2", "default")))

// One clipped blit: destination, source and mask rectangles of equal size.
struct clip_t {
  // The three positions shift together: whatever is cut from the left or top of one image is
  // skipped in the others too, so pixels stay paired.
  i64 x, y, w, h, sx, sy, mx, my;
};

// Clips in the order the blits document: the destination's left and top,
// the source's left and top, then (our addition) the mask's own left and top
// so a mask position made negative by the shifts never reads before its
// buffer, then the right and bottom edges of every image. 64-bit sums, so
// huge sizes cannot overflow. mw < 0: no mask.
bool clip_blit(clip_t& c, int dw, int dh, int sw, int sh, int mw, int mh)
{
  // With x = -5, w = 20 and sx = 0 this gives x = 0, w = 15 and sx = 5. These steps only ever
  // raise a position, so an edge already brought to 0 cannot go negative again further down.
  if (c.x < 0) { c.w += c.x; c.sx -= c.x; c.mx -= c.x; c.x = 0; }
  if (c.y < 0) { c.h += c.y; c.sy -= c.y; c.my -= c.y; c.y = 0; }
  if (c.sx < 0) { c.w += c.sx; c.x -= c.sx; c.mx -= c.sx; c.sx = 0; }
  if (c.sy < 0) { c.h += c.sy; c.y -= c.sy; c.my -= c.sy; c.sy = 0; }
  if (mw >= 0) {
    if (c.mx < 0) { c.w += c.mx; c.x -= c.mx; c.sx -= c.mx; c.mx = 0; }
    if (c.my < 0) { c.h += c.my; c.y -= c.my; c.sy -= c.my; c.my = 0; }
  }
  // A position past the right or bottom edge makes w or h negative here; the final test turns that
  // into "nothing to draw".
  if (c.x + c.w > dw) c.w = dw - c.x;
  if (c.y + c.h > dh) c.h = dh - c.y;
  if (c.sx + c.w > sw) c.w = sw - c.sx;
  if (c.sy + c.h > sh) c.h = sh - c.sy;
  if (mw >= 0) {
    if (c.mx + c.w > mw) c.w = mw - c.mx;
    if (c.my + c.h > mh) c.h = mh - c.my;
  }
  return c.w > 0 && c.h > 0;
}

// Whether two rectangles of one buffer share a pixel.
bool rects_overlap(i64 ax, i64 ay, i64 bx, i64 by, i64 w, i64 h)
{
  // Edges are half-open: with w = 4, rectangles at 0 and 4 only touch and do not overlap.
  return ax < bx + w && bx < ax + w && ay < by + h && by < ay + h;
}

inline std::uint8_t blend(std::uint8_t d, std::uint8_t s, unsigned a)
{
  // The weight a belongs to the destination. Each product is cut down on its own, so the result
  // can be one too dark: d = s = 200 with a = 128 gives 100 + 99 = 199. Even a = 0 turns 200 into
  // 199, which is why pixels to be kept or copied whole must not come through here.
  return static_cast<std::uint8_t>(((d * a) >> 8) + ((s * (255u - a)) >> 8));
}

inline void blend3(std::uint8_t* d, const std::uint8_t* s, unsigned a)
{
  d[0] = blend(d[0], s[0], a);
  d[1] = blend(d[1], s[1], a);
  d[2] = blend(d[2], s[2], a);
}

void xor_row(std::uint8_t* d, size_t n, const std::uint8_t X[3])
{
  // n counts bytes and must be a multiple of 3, or the last step writes past the row.
  for (size_t i = 0; i < n; i += 3) {
    d[i] ^= X[0];
    d[i + 1] ^= X[1];
    d[i + 2] ^= X[2];
  }
}

// Whether a run of bytes is all zero / all 255 / free of zero bytes; masks
// are mostly black and white runs, so whole blocks of 8 pixels are decided
// at once.
inline std::uint64_t load64(const std::uint8_t* p)
{
  std::uint64_t v;
  // memcpy allows a read from an address that is not a multiple of 8, as pixel rows give.
  std::memcpy(&v, p, 8);
  return v;
}

inline bool block_zero(const std::uint8_t* p)  // 24 bytes
{
  return (load64(p) | load64(p + 8) | load64(p + 16)) == 0;
}

inline bool block_ff(const std::uint8_t* p)  // 24 bytes
{
  return (load64(p) & load64(p + 8) & load64(p + 16)) == ~std::uint64_t(0);
}

inline bool has_zero_byte(std::uint64_t v)
{
  // Subtracting 1 sets the top bit of a zero byte (0x00 becomes 0xFF), and ~v rules out bytes
  // whose top bit was already set. A borrow can mark a wrong byte only above a real zero, so the
  // answer for the whole word is exact.
  return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// d = black where s is black (0, 0, 0).
void black_where_black(std::uint8_t* d, const std::uint8_t* s, size_t n)
{
  size_t i = 0;
  for (; i + 24 <= n; i += 24) {
    if (block_zero(s + i)) {
      std::memset(d + i, 0, 24);
      continue;
    }
    if (!has_zero_byte(load64(s + i)) && !has_zero_byte(load64(s + i + 8)) &&
        !has_zero_byte(load64(s + i + 16)))
      continue;  // no zero byte, so no black pixel
    // Some byte is zero but not all are, as in pure red (255, 0, 0), so each pixel must be tested
    // whole.
    for (size_t j = i; j < i + 24; j += 3)
      if ((s[j] | s[j + 1] | s[j + 2]) == 0) d[j] = d[j + 1] = d[j + 2] = 0;
  }
  // i is a multiple of 24 here and so still at the start of a pixel.
  for (; i < n; i += 3)
    if ((s[i] | s[i + 1] | s[i + 2]) == 0) d[i] = d[i + 1] = d[i + 2] = 0;
}

bool valid_mode(std::uint32_t mode)
{
  // BitBlt relies on this check: its default branch takes whatever mode its other cases leave
  // over. A new mode has to be added in both places.
  return mode == BLT_BLACK_IF_KEY || mode == BLT_BLACK_UNLESS_WHITE || mode == BLT_WHITE_IF_WHITE ||
         mode == BLT_BLACK_IF_GREY || mode == BLT_COPY || mode == BLT_AND || mode == BLT_OR;
}

// What a mask pixel does at transparency t.
enum : std::uint8_t { PX_BLEND = 0, PX_KEEP = 1, PX_COPY = 2 };

// The weight of each grey level of the mask at transparency t, made once
// for a blit rather than for each of its rows.
void grey_weights(std::uint8_t (&grey_weight)[256], unsigned t)
{
  // The result is the destination's weight. Grey 128 gives 129 at t = 0 and 192 at t = 128, so
  // fading moves it towards 255 (keep). Black at t = 0 would give 1, so the row routine handles
  // black apart from this table.
  for (unsigned r = 0; r < 256; ++r)
    grey_weight[r] = static_cast<std::uint8_t>(255u - (((255u - r) * (255u - t)) >> 8));
}

// One row of the mask-driven blend, 16 pixels at a time: the pixels are
// classified first (keep, copy or blend with a weight), then the bytes are
// combined in a loop the compiler turns into vector code. A block that is
// all white is skipped whole; one that is all black is copied whole, or,
// while it fades, blended at the one weight t.
MV_BLEND_CLONES
void mask_blend_row(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int w, unsigned t,
                    const std::uint8_t* grey_weight)
{
  // At both ends black is copied exactly, since blending at weight 0 would lose one level. At 255
  // the mask is binary: whatever is not white is copied, and the table is not used.
  const bool black_copies = t == 0 || t == 255;
  const bool binary = t == 255;
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const std::uint8_t* mp = m + i * 3;
    std::uint8_t* dp = d + i * 3;
    const std::uint8_t* sp = s + i * 3;
    if (block_ff(mp) && block_ff(mp + 24)) continue;
    if (block_zero(mp) && block_zero(mp + 24)) {
      if (black_copies) {
        std::memcpy(dp, sp, 48);
        continue;
      }
      // An opaque block fading: every byte at the one weight t.
      for (int b = 0; b < 48; ++b)
        dp[b] = static_cast<std::uint8_t>(((unsigned(dp[b]) * t) >> 8) + ((unsigned(sp[b]) * (255u - t)) >> 8));
      continue;
    }
    // Weight and kind are stored once per byte, three times per pixel, so the combining loop can
    // treat all 48 bytes alike without knowing about pixels.
    std::uint8_t a[48], kind[48];
    for (int p = 0; p < 16; ++p) {
      const std::uint8_t* q = mp + p * 3;
      std::uint8_t k = PX_BLEND, wgt = 0;
      // White and black need all three bytes to agree, while a grey's weight comes from red alone.
      // A pixel (255, 0, 0) therefore counts as grey with weight 255, not as white.
      if ((q[0] & q[1] & q[2]) == 255) {
        k = PX_KEEP;
      } else if ((q[0] | q[1] | q[2]) == 0) {
        if (black_copies)
          k = PX_COPY;
        else
          wgt = static_cast<std::uint8_t>(t);
      } else if (binary) {
        k = PX_COPY;
      } else {
        wgt = grey_weight[q[0]];
      }
      a[p * 3] = a[p * 3 + 1] = a[p * 3 + 2] = wgt;
      kind[p * 3] = kind[p * 3 + 1] = kind[p * 3 + 2] = k;
    }
    // The blend is computed for every byte and then dropped where the kind says keep or copy;
    // having no branches is what lets the loop become vector code. The formula must stay the same
    // as in blend, or the last pixels of a row would differ from the rest.
    for (int b = 0; b < 48; ++b) {
      const unsigned dv = dp[b], sv = sp[b], av = a[b];
      const std::uint8_t mixed = static_cast<std::uint8_t>(((dv * av) >> 8) + ((sv * (255u - av)) >> 8));
      dp[b] = kind[b] == PX_KEEP ? dp[b] : kind[b] == PX_COPY ? sp[b] : mixed;
    }
  }
  // The last 0 to 15 pixels follow the same rules one at a time. A change to the classification
  // above has to be made here as well.
  for (; i < w; ++i) {
    const std::uint8_t* q = m + i * 3;
    std::uint8_t* dp = d + i * 3;
    const std::uint8_t* sp = s + i * 3;
    if ((q[0] & q[1] & q[2]) == 255) continue;
    const bool black = (q[0] | q[1] | q[2]) == 0;
    if ((black && black_copies) || (!black && binary)) {
      dp[0] = sp[0];
      dp[1] = sp[1];
      dp[2] = sp[2];
    } else {
      blend3(dp, sp, black ? t : grey_weight[q[0]]);
    }
  }
}

}  // namespace

CMyBitmap::CMyBitmap(const wxImage& image)
{
  if (image.IsOk()) m_image = image.Copy();
}

CMyBitmap::CMyBitmap(const wxBitmap& bitmap)
{
  from_bitmap(bitmap);
}

// Must run before GetData is called for writing: a pointer taken earlier would still lead to the
// pixels the other holders see. A sole holder pays for no copy.
void CMyBitmap::make_exclusive()
{
  const wxObjectRefData* data = m_image.GetRefData();
  if (data && data->GetRefCount() > 1) m_image = m_image.Copy();
}

bool CMyBitmap::create(int w, int h, bool fill, std::uint8_t value)
{
  // The old picture goes first, so a failed creation leaves the bitmap invalid rather than
  // unchanged.
  m_image = wxImage();
  if (w <= 0 || h <= 0) return false;
  // Created without clearing: unless fill is set, the bytes are undefined and the caller must
  // write every one.
  if (!m_image.Create(w, h, false)) return false;
  if (fill) std::memset(m_image.GetData(), value, static_cast<size_t>(w) * h * 3);
  return true;
}

void CMyBitmap::copy(const wxImage& other)
{
  // Emptied before other is read, so other must not be this bitmap's own image.
  m_image = wxImage();
  if (!other.IsOk()) return;
  const int w = other.GetWidth(), h = other.GetHeight();
  const size_t bytes = static_cast<size_t>(w) * h * 3;
  // Memory made ready ahead for a picture of this size, when there is some.
  if (unsigned char* spare = take_spare_pixels(bytes)) {
    std::memcpy(spare, other.GetData(), bytes);
    // With false as the last argument the wxImage takes ownership of the buffer and later releases
    // it with free().
    m_image = wxImage(w, h, spare, false);
    return;
  }
  if (!m_image.Create(w, h, false)) return;
  std::memcpy(m_image.GetData(), other.GetData(), bytes);
}

void CMyBitmap::from_bitmap(const wxBitmap& bitmap)
{
  m_image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

bool CMyBitmap::load(const wxString& file, wxBitmapType type)
{
  // Cleared up front, so any failure below leaves the bitmap invalid and not holding the previous
  // picture.
  m_image = wxImage();
  wxImage loaded;
  {
    // Logging comes back at the end of this block, on the early return too.
    wxLogNull quiet;
    if (!wxFileExists(file) || !loaded.LoadFile(file, type)) return false;
  }
  if (!loaded.IsOk() || loaded.GetWidth() <= 0 || loaded.GetHeight() <= 0) return false;
  // A mask colour becomes alpha, so every later step sees one kind of
  // transparency.
  if (loaded.HasMask() && !loaded.HasAlpha()) loaded.InitAlpha();
  m_image = loaded;
  return true;
}

bool CMyBitmap::BitBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy,
                       std::uint32_t mode, std::uint32_t key, std::uint32_t xor_value)
{
  // Tested before the size, so an unknown mode fails even for an empty rectangle.
  if (!valid_mode(mode)) {
    MV_DEBUG_ASSERT(valid_mode(mode));
    return false;
  }
  if (w <= 0 || h <= 0) return true;
  if (!m_image.IsOk() || !src.IsOk()) return false;
  clip_t c{x, y, w, h, sx, sy, 0, 0};
  if (!clip_blit(c, m_image.GetWidth(), m_image.GetHeight(), src.GetWidth(), src.GetHeight(), -1, -1))
    return false;
  // Comes after clipping, so a blit that misses the image costs no copy, and before both GetData
  // calls, since src may be this bitmap's own image.
  make_exclusive();
  const std::uint8_t* sdata = src.GetData();
  std::uint8_t* ddata = m_image.GetData();
  // Buffers that were shared with another holder are separate by now, so this catches only a
  // bitmap drawn onto itself, where rows would be read after being overwritten.
  if (sdata == ddata && rects_overlap(c.x, c.y, c.sx, c.sy, c.w, c.h)) return false;

  const size_t dstride = static_cast<size_t>(m_image.GetWidth()) * 3;
  const size_t sstride = static_cast<size_t>(src.GetWidth()) * 3;
  const int cw = static_cast<int>(c.w), ch = static_cast<int>(c.h);
  // Red sits in the lowest byte: key 0xFF8000 means red 0, green 128, blue 255. The top 8 bits are
  // ignored.
  const std::uint8_t K[3] = {std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)};
  const std::uint8_t X[3] = {std::uint8_t(xor_value), std::uint8_t(xor_value >> 8),
                             std::uint8_t(xor_value >> 16)};
  const bool xor_zero = (xor_value & 0xFFFFFF) == 0;
  const bool key_zero = (key & 0xFFFFFF) == 0;
  const std::uint8_t k = K[0];

  for (int j = 0; j < ch; ++j) {
    std::uint8_t* d = ddata + (c.y + j) * dstride + c.x * 3;
    const std::uint8_t* s = sdata + (c.sy + j) * sstride + c.sx * 3;
    const size_t n = static_cast<size_t>(cw) * 3;
    switch (mode) {
    case BLT_COPY:
      if (key_zero) {
        std::memcpy(d, s, n);
      } else {
        for (size_t i = 0; i < n; i += 3) {
          d[i] = s[i] ^ K[0];
          d[i + 1] = s[i + 1] ^ K[1];
          d[i + 2] = s[i + 2] ^ K[2];
        }
      }
      break;
    case BLT_AND:
    case BLT_OR:
      for (size_t i = 0; i < n; i += 3) {
        for (int b = 0; b < 3; ++b) {
          const std::uint8_t dv = d[i + b] ^ X[b], sv = s[i + b] ^ K[b];
          d[i + b] = mode == BLT_AND ? (dv & sv) : (dv | sv);
        }
      }
      break;
    case BLT_BLACK_IF_KEY:
      // The xor comes before the blackening, so chosen pixels end up black and not as the xor
      // colour.
      if (!xor_zero) xor_row(d, n, X);
      if (key_zero) {
        black_where_black(d, s, n);
      } else {
        for (size_t i = 0; i < n; i += 3)
          if (s[i] == K[0] && s[i + 1] == K[1] && s[i + 2] == K[2]) d[i] = d[i + 1] = d[i + 2] = 0;
      }
      break;
    default:
      if (!xor_zero) xor_row(d, n, X);
      for (size_t i = 0; i < n; i += 3) {
        // Only red is looked at in these modes. A key byte of 255 turns the tests round: a source
        // red of 0 then counts as white.
        const std::uint8_t r = s[i] ^ k;
        bool black = false, white = false;
        switch (mode) {
        case BLT_BLACK_UNLESS_WHITE: black = r != 255; break;
        case BLT_WHITE_IF_WHITE: white = r == 255; break;
        case BLT_BLACK_IF_GREY: black = r != 0 && r != 255; break;
        }
        if (black) d[i] = d[i + 1] = d[i + 2] = 0;
        if (white) d[i] = d[i + 1] = d[i + 2] = 255;
      }
      break;
    }
  }
  return true;
}

bool CMyBitmap::MaskBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy,
                        const wxImage& mask, int mx, int my, std::uint8_t transparency)
{
  if (w <= 0 || h <= 0) return true;
  if (!m_image.IsOk() || !src.IsOk() || !mask.IsOk()) return false;
  clip_t c{x, y, w, h, sx, sy, mx, my};
  if (!clip_blit(c, m_image.GetWidth(), m_image.GetHeight(), src.GetWidth(), src.GetHeight(),
                 mask.GetWidth(), mask.GetHeight()))
    return false;
  make_exclusive();
  std::uint8_t* ddata = m_image.GetData();
  const std::uint8_t* sdata = src.GetData();
  const std::uint8_t* mdata = mask.GetData();
  // The mask is checked as well as the source, for writing into it while reading would change the
  // weights of pixels still to come. Source and mask may share a buffer, as both are only read.
  if ((sdata == ddata && rects_overlap(c.x, c.y, c.sx, c.sy, c.w, c.h)) ||
      (mdata == ddata && rects_overlap(c.x, c.y, c.mx, c.my, c.w, c.h)))
    return false;

  const size_t dstride = static_cast<size_t>(m_image.GetWidth()) * 3;
  const size_t sstride = static_cast<size_t>(src.GetWidth()) * 3;
  const size_t mstride = static_cast<size_t>(mask.GetWidth()) * 3;
  const int cw = static_cast<int>(c.w), ch = static_cast<int>(c.h);
  std::uint8_t grey_weight[256];
  grey_weights(grey_weight, transparency);
  for (int j = 0; j < ch; ++j)
    mask_blend_row(ddata + (c.y + j) * dstride + c.x * 3, sdata + (c.sy + j) * sstride + c.sx * 3,
                   mdata + (c.my + j) * mstride + c.mx * 3, cw, transparency, grey_weight);
  return true;
}

bool CMyBitmap::MaskBlt(int x, int y, int w, int h, const wxImage& src, int sx, int sy,
                        std::uint8_t transparency)
{
  if (w <= 0 || h <= 0) return false;
  if (!m_image.IsOk() || !src.IsOk() || !src.HasAlpha()) return false;
  clip_t c{x, y, w, h, sx, sy, 0, 0};
  if (!clip_blit(c, m_image.GetWidth(), m_image.GetHeight(), src.GetWidth(), src.GetHeight(), -1, -1))
    return false;
  make_exclusive();
  std::uint8_t* ddata = m_image.GetData();
  const std::uint8_t* sdata = src.GetData();
  const std::uint8_t* adata = src.GetAlpha();
  if (sdata == ddata && rects_overlap(c.x, c.y, c.sx, c.sy, c.w, c.h)) return false;

  const size_t dstride = static_cast<size_t>(m_image.GetWidth()) * 3;
  // Counted in pixels, not bytes: the alpha plane has one byte per pixel and the colours three, so
  // both row addresses are derived from it.
  const size_t sw = static_cast<size_t>(src.GetWidth());
  const int cw = static_cast<int>(c.w), ch = static_cast<int>(c.h);
  const unsigned t = transparency;
  for (int j = 0; j < ch; ++j) {
    std::uint8_t* d = ddata + (c.y + j) * dstride + c.x * 3;
    const std::uint8_t* s = sdata + ((c.sy + j) * sw + c.sx) * 3;
    const std::uint8_t* a = adata + (c.sy + j) * sw + c.sx;
    for (int i = 0; i < cw; ++i) {
      const unsigned A = a[i];
      if (A == 0) continue;
      std::uint8_t* dp = d + i * 3;
      const std::uint8_t* sp = s + i * 3;
      // At 255 every pixel with any alpha is copied outright, matching the binary copy of the mask
      // version.
      if (t == 255 || (A == 255 && t == 0)) {
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
      } else {
        // The same weight as grey_weights gives for a mask byte of 255 - A; A = 128 at t = 0 gives
        // 128. Full alpha takes t directly, as black does in a mask: at t = 100 the formula would
        // give 101.
        const unsigned u = A == 255 ? t : 255u - ((A * (255u - t)) >> 8);
        blend3(dp, sp, u);
      }
    }
  }
  return true;
}

bool CMyBitmap::SolidFill(int x, int y, int w, int h, const wxColour& colour)
{
  // Only an exact 0 succeeds here; a negative size falls through to the clipping and returns
  // false.
  if (w == 0 || h == 0) return true;
  if (!m_image.IsOk()) return false;
  i64 X = x, Y = y, W = w, H = h;
  if (X < 0) { W += X; X = 0; }
  if (Y < 0) { H += Y; Y = 0; }
  if (X + W > m_image.GetWidth()) W = m_image.GetWidth() - X;
  if (Y + H > m_image.GetHeight()) H = m_image.GetHeight() - Y;
  if (W <= 0 || H <= 0) return false;
  make_exclusive();
  const std::uint8_t r = colour.Red(), g = colour.Green(), b = colour.Blue();
  const size_t stride = static_cast<size_t>(m_image.GetWidth()) * 3;
  std::uint8_t* row = m_image.GetData() + Y * stride + X * 3;
  for (i64 i = 0; i < W; ++i) {
    row[i * 3] = r;
    row[i * 3 + 1] = g;
    row[i * 3 + 2] = b;
  }
  // The first row is painted pixel by pixel and then serves as the pattern for the others.
  for (i64 j = 1; j < H; ++j) std::memcpy(row + j * stride, row, static_cast<size_t>(W) * 3);
  return true;
}

void CMyBitmap::hline(int x, int y, int length, const wxColour& colour)
{
  if (!m_image.IsOk() || y < 0 || y >= m_image.GetHeight()) return;
  i64 X = x, L = length;
  // The part left of the image is cut from the length: x = -3 with length 10 draws 7 pixels from
  // column 0. A length below 1 draws nothing.
  if (X < 0) { L += X; X = 0; }
  if (X + L > m_image.GetWidth()) L = m_image.GetWidth() - X;
  if (L < 1) return;
  make_exclusive();
  std::uint8_t* p = m_image.GetData() + (static_cast<size_t>(y) * m_image.GetWidth() + X) * 3;
  for (i64 i = 0; i < L; ++i, p += 3) {
    p[0] = colour.Red();
    p[1] = colour.Green();
    p[2] = colour.Blue();
  }
}

void CMyBitmap::vline(int x, int y, int length, const wxColour& colour)
{
  if (!m_image.IsOk() || x < 0 || x >= m_image.GetWidth()) return;
  i64 Y = y, L = length;
  if (Y < 0) { L += Y; Y = 0; }
  if (Y + L > m_image.GetHeight()) L = m_image.GetHeight() - Y;
  if (L < 1) return;
  make_exclusive();
  const size_t stride = static_cast<size_t>(m_image.GetWidth()) * 3;
  std::uint8_t* p = m_image.GetData() + Y * stride + static_cast<size_t>(x) * 3;
  for (i64 i = 0; i < L; ++i, p += stride) {
    p[0] = colour.Red();
    p[1] = colour.Green();
    p[2] = colour.Blue();
  }
}

void CMyBitmap::rect(int x, int y, int w, int h, const wxColour& colour)
{
  hline(x, y, w, colour);
  // The far edge is summed in 64 bits and clamped. A sum beyond the int range then lands outside
  // the image, where hline and vline drop it, and does not wrap round to a visible row or column.
  hline(x, static_cast<int>(std::clamp<i64>(i64(y) + h - 1, INT32_MIN, INT32_MAX)), w, colour);
  vline(x, y, h, colour);
  vline(static_cast<int>(std::clamp<i64>(i64(x) + w - 1, INT32_MIN, INT32_MAX)), y, h, colour);
}

wxColour CMyBitmap::get_pixel(int x, int y) const
{
  if (!m_image.IsOk() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
    return wxColour(0, 0, 0, 255);
  const std::uint8_t* p = m_image.GetData() + (static_cast<size_t>(y) * m_image.GetWidth() + x) * 3;
  // Alpha is reported as 255 even when the image has an alpha channel.
  return wxColour(p[0], p[1], p[2], 255);
}

void CMyBitmap::put_pixel(int x, int y, const wxColour& colour)
{
  if (!m_image.IsOk() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
    return;
  // Reached only for a pixel inside the image, so a miss never splits shared data.
  make_exclusive();
  std::uint8_t* p = m_image.GetData() + (static_cast<size_t>(y) * m_image.GetWidth() + x) * 3;
  p[0] = colour.Red();
  p[1] = colour.Green();
  p[2] = colour.Blue();
}

bool CMyBitmap::mask_from_colour(const wxColour& key)
{
  if (!m_image.IsOk()) return false;
  make_exclusive();
  std::uint8_t* p = m_image.GetData();
  const size_t n = static_cast<size_t>(m_image.GetWidth()) * m_image.GetHeight();
  for (size_t i = 0; i < n; ++i, p += 3) {
    // All three bytes are compared before the next line overwrites them. The match is exact and
    // ignores the key's alpha; a colour one level off stays opaque.
    const bool hit = p[0] == key.Red() && p[1] == key.Green() && p[2] == key.Blue();
    p[0] = p[1] = p[2] = hit ? 255 : 0;
  }
  return true;
}

bool CMyBitmap::invert()
{
  if (!m_image.IsOk()) return false;
  make_exclusive();
  std::uint8_t* p = m_image.GetData();
  const size_t n = static_cast<size_t>(m_image.GetWidth()) * m_image.GetHeight() * 3;
  // On a mask this swaps opaque and transparent. An alpha channel, if there is one, is not
  // touched.
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(255 - p[i]);
  return true;
}

bool mask_from_alpha(const wxImage& picture, CMyBitmap& mask)
{
  if (!picture.IsOk() || !picture.HasAlpha()) return false;
  const int w = picture.GetWidth(), h = picture.GetHeight();
  CMyBitmap out;
  if (!out.create(w, h, false, 0)) return false;
  const std::uint8_t* a = picture.GetAlpha();
  std::uint8_t* p = out.image().GetData();
  const size_t n = static_cast<size_t>(w) * h;
  // Alpha 255 becomes 0 (opaque) and alpha 64 becomes 191. Every byte is written, so the bitmap
  // could be created without a fill.
  for (size_t i = 0; i < n; ++i, p += 3) p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - a[i]);
  // Assigned only once complete, so every failure above leaves the caller's mask as it was. The
  // two share pixels until out goes away.
  mask = out;
  return true;
}

void fit_mask_to(CMyBitmap& mask, int w, int h)
{
  if (w <= 0 || h <= 0) return;
  if (mask.is_ok() && mask.width() == w && mask.height() == h) return;
  CMyBitmap fitted;
  // The white ground is the padding. An invalid mask therefore becomes a wholly transparent one of
  // the wanted size.
  if (!fitted.create(w, h, true, 255)) return;
  // Clipping does the cropping: a 10 by 10 mask fitted to 16 by 8 keeps columns 0 to 9 of rows 0
  // to 7, and columns 10 to 15 stay white.
  if (mask.is_ok()) fitted.BitBlt(0, 0, w, h, mask, 0, 0, BLT_COPY);
  mask = fitted;
}
