/*
 * Decodes the first picture of a GIF held in memory into RGB pixels, with alpha when a transparent
 * colour is set. One Reader moves forward from the header to the image data; the data sub-blocks
 * are joined, expanded by LZW into one colour index per pixel, and mapped through the frame's own
 * or the global colour table. A step that fails returns false before the caller's image is
 * assigned.
 */
#include "lobby/gif_image.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A forward cursor over the bytes. Apart from has(), the methods check nothing, so a has()
// covering the bytes must come before each read. It keeps a reference, so the string must outlive
// it.
class Reader {
public:
  explicit Reader(const std::string& b) : m_b(b) {}
  // Compares by subtraction, since adding a large n to the position could wrap; the first test
  // keeps the subtraction itself from going below 0.
  bool has(size_t n) const { return m_pos <= m_b.size() && m_b.size() - m_pos >= n; }
  uint8_t u8() { return uint8_t(m_b[m_pos++]); }
  int le16()
  {
    const int v = uint8_t(m_b[m_pos]) | uint8_t(m_b[m_pos + 1]) << 8;
    m_pos += 2;
    return v;
  }
  const char* here() const { return m_b.data() + m_pos; }
  void skip(size_t n) { m_pos += n; }

private:
  const std::string& m_b;
  size_t m_pos = 0;
};

using palette_t = std::vector<std::array<uint8_t, 3>>;

bool read_palette(Reader& r, uint8_t flags, palette_t& out)
{
  // The low three bits give the size as a power of two: 0 means 2 colours, 7 means 256.
  const size_t n = size_t(1) << ((flags & 7) + 1);
  if (!r.has(3 * n)) return false;
  out.resize(n);
  // A braced list is evaluated left to right, which keeps the three bytes in red, green, blue
  // order.
  for (auto& c : out) c = {r.u8(), r.u8(), r.u8()};
  return true;
}

// The data sub-blocks up to their terminator, joined; false when cut short.
bool read_blocks(Reader& r, std::string* data)
{
  for (;;) {
    if (!r.has(1)) return false;
    const size_t n = r.u8();
    if (n == 0) return true;
    if (!r.has(n)) return false;
    if (data) data->append(r.here(), n);
    r.skip(n);
  }
}

// LZW decoding of `data` into exactly `out.size()` colour indexes.
bool lzw_decode(const std::string& data, int min_code_size, std::vector<uint8_t>& out)
{
  if (min_code_size < 2 || min_code_size > 8) return false;
  constexpr int kMaxCodes = 4096;
  // With a minimum code size of 2, codes 0 to 3 are colours, 4 clears the table, 5 ends the data
  // and new entries start at 6.
  const int clear = 1 << min_code_size, end = clear + 1;
  std::vector<uint16_t> prefix(kMaxCodes);
  std::vector<uint8_t> suffix(kMaxCodes), first(kMaxCodes), stack(kMaxCodes + 1);
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = first[size_t(i)] = uint8_t(i);
  int code_size = min_code_size + 1, next = clear + 2, prev = -1;
  size_t bit = 0, written = 0;
  const size_t total_bits = data.size() * 8;
  // The loop stops at the last pixel: no end code is required, and data left over is ignored.
  while (written < out.size()) {
    if (bit > total_bits || total_bits - bit < size_t(code_size)) return false;  // ran out before the last pixel
    int code = 0;
    for (int i = 0; i < code_size; ++i, ++bit)
      code |= ((uint8_t(data[bit >> 3]) >> (bit & 7)) & 1) << i;
    if (code == clear) {
      code_size = min_code_size + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end) return false;  // ended before the last pixel
    int start;  // the first index of the string the code stands for
    size_t depth = 0;
    // The first code after a start or clear has no predecessor, so it must be a plain colour and
    // adds no table entry.
    if (prev < 0) {
      if (code >= clear) return false;
      stack[depth++] = uint8_t(code);
      start = code;
    } else {
      int walk;
      if (code < next) {
        walk = code;
      } else if (code == next && next < kMaxCodes) {
        stack[depth++] = first[size_t(prev)];  // the string of prev plus its own first index
        walk = prev;
      } else {
        return false;
      }
      // Every entry's prefix is an older entry: the walk ends at a root.
      while (walk > end) {
        stack[depth++] = suffix[size_t(walk)];
        walk = prefix[size_t(walk)];
      }
      if (walk >= clear) return false;
      stack[depth++] = uint8_t(walk);
      start = walk;
      // Once all 4096 entries are used the table stays as it is, and decoding goes on with it
      // until a clear code.
      if (next < kMaxCodes) {
        prefix[size_t(next)] = uint16_t(prev);
        suffix[size_t(next)] = uint8_t(start);
        first[size_t(next)] = first[size_t(prev)];
        ++next;
        // Codes widen as soon as the next free code needs another bit: 3 bits become 4 when next
        // reaches 8. 12 bits is the widest.
        if (next == (1 << code_size) && code_size < 12) ++code_size;
      }
    }
    while (depth > 0 && written < out.size()) out[written++] = stack[--depth];
    prev = code;
  }
  return true;
}

// Row order of an interlaced frame: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced)
{
  std::vector<int> rows;
  rows.reserve(size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // The passes together name each row once; for height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7,
  // 9.
  static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

bool decode_gif_first_frame(const std::string& bytes, wxImage& image, long max_pixels)
{
  Reader r(bytes);
  if (!r.has(13) || (bytes.compare(0, 6, "GIF87a") != 0 && bytes.compare(0, 6, "GIF89a") != 0)) return false;
  // Skips the signature and the screen's width and height; the two bytes after the flags,
  // background colour and aspect ratio, are not used.
  r.skip(10);
  const uint8_t screen_flags = r.u8();
  r.skip(2);
  palette_t global;
  if ((screen_flags & 0x80) && !read_palette(r, screen_flags, global)) return false;
  int transparent = -1;
  while (r.has(1)) {
    const uint8_t kind = r.u8();
    if (kind == 0x21) {
      if (!r.has(1)) return false;
      const uint8_t label = r.u8();
      if (label == 0xF9 && r.has(6) && uint8_t(*r.here()) == 4) {
        // Graphic control: block size 4, flags, delay, transparent index.
        r.skip(1);
        const uint8_t flags = r.u8();
        r.skip(2);
        const uint8_t index = r.u8();
        transparent = (flags & 1) ? index : -1;
      }
      // After a graphic control only the terminator is left to read here; other extensions are
      // skipped whole.
      if (!read_blocks(r, nullptr)) return false;
      continue;
    }
    if (kind != 0x2C || !r.has(9)) return false;  // the trailer or junk before any frame
    r.skip(4);
    const int w = r.le16(), h = r.le16();
    const uint8_t flags = r.u8();
    if (w <= 0 || h <= 0 || long(w) * h > max_pixels) return false;
    palette_t local;
    if ((flags & 0x80) && !read_palette(r, flags, local)) return false;
    const palette_t& colours = (flags & 0x80) ? local : global;
    if (colours.empty() || !r.has(1)) return false;
    const int min_code_size = r.u8();
    std::string data;
    if (!read_blocks(r, &data)) return false;
    std::vector<uint8_t> indexes(size_t(w) * size_t(h));
    if (!lzw_decode(data, min_code_size, indexes)) return false;

    wxImage out(w, h, false);
    if (transparent >= 0) out.InitAlpha();
    unsigned char* rgb = out.GetData();
    // Null unless InitAlpha was called, which is why the loop tests it.
    unsigned char* alpha = out.GetAlpha();
    // Indexes come in stored row order, so i simply counts up while the place in the picture is
    // worked out from y.
    const std::vector<int> rows = row_order(h, (flags & 0x40) != 0);
    size_t i = 0;
    for (int y : rows)
      for (int x = 0; x < w; ++x, ++i) {
        const uint8_t index = indexes[i];
        // An index beyond a short colour table takes colour 0 instead of reading past its end.
        const auto& c = index < colours.size() ? colours[index] : colours[0];
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        rgb[3 * at] = c[0];
        rgb[3 * at + 1] = c[1];
        rgb[3 * at + 2] = c[2];
        if (alpha) alpha[at] = index == transparent ? 0 : 255;
      }
    image = out;
    return true;
  }
  return false;
}
