/*
 * Evens out masks through a scratch bitmap assigned back at the end; an invalid mask is left
 * alone.
 */
#include "scene/mask_ops.h"

#include <algorithm>

void mask_to_grey(CMyBitmap& mask)
{
  if (!mask.is_ok()) return;
  // A private copy first: the image may be shared with another holder.
  CMyBitmap own;
  own.copy(mask.image());
  unsigned char* p = own.image().GetData();
  const size_t n = size_t(own.width()) * own.height();
  for (size_t i = 0; i < n; ++i, p += 3) p[0] = p[1] = p[2] = std::min({p[0], p[1], p[2]});
  mask = own;
}

void mask_to_two_levels(CMyBitmap& mask)
{
  if (!mask.is_ok()) return;
  CMyBitmap own;
  own.copy(mask.image());
  unsigned char* p = own.image().GetData();
  const size_t n = size_t(own.width()) * own.height() * 3;
  // Bytes are judged singly, so a fringe pixel (100, 200, 50) becomes (0, 255, 0), not a grey.
  for (size_t i = 0; i < n; ++i) p[i] = p[i] < 128 ? 0 : 255;
  mask = own;
}
