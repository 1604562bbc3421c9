// Small helpers for exact pixel checks on images built in code.
#pragma once

#include "scene/my_bitmap.h"

#include <cstdint>

// A w by h image of one colour (24-bit value, red in the low byte).
inline CMyBitmap solid_image(int w, int h, std::uint32_t rgb)
{
  CMyBitmap b;
  b.create(w, h, false, 0);
  b.SolidFill(0, 0, w, h, wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  return b;
}

// The pixel as a 24-bit value (red + green*256 + blue*65536).
inline std::uint32_t px(const wxImage& img, int x, int y)
{
  const unsigned char* p = img.GetData() + (static_cast<size_t>(y) * img.GetWidth() + x) * 3;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

inline void set_px(CMyBitmap& b, int x, int y, std::uint32_t rgb)
{
  b.put_pixel(x, y, wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
}

// A source whose every pixel is distinct: (x, y, 7).
inline CMyBitmap pattern_image(int w, int h)
{
  CMyBitmap b;
  b.create(w, h, false, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) set_px(b, x, y, static_cast<std::uint32_t>(x | (y << 8) | (7 << 16)));
  return b;
}

inline bool same_pixels(const wxImage& a, const wxImage& b)
{
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (px(a, x, y) != px(b, x, y)) return false;
  return true;
}
