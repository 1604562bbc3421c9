/*
 * Derives the dragged width from the pointer, clamps it, and scales the height from it in 64-bit
 * integers so the products cannot overflow.
 */
#include "table/table_resize.h"

#include <algorithm>

wxSize drag_resize_size(int pointer_x, int start_dx, int design_width, const wxSize& image)
{
  const long long lo = (long long)design_width * 60 / 100;
  const long long hi = (long long)design_width * 150 / 100;
  const long long w = std::clamp((long long)pointer_x - start_dx, lo, hi);
  // An image without width gives height 0 instead of a division by zero.
  const long long h = image.x > 0 ? (long long)image.y * w / image.x : 0;
  return wxSize(int(w), int(h));
}
