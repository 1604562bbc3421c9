// Mask clean-up for masks drawn by the toolkit: text drawn into a device
// bitmap may carry sub-pixel colour fringes, while the blend reads only a
// mask's red byte.
#pragma once

#include "scene/my_bitmap.h"

// Every pixel becomes grey: all three bytes set to the darkest of them
// (dark ink on a light ground keeps its full coverage).
void mask_to_grey(CMyBitmap& mask);
// Every byte below 128 becomes 0, every other 255 (unsmoothed text).
void mask_to_two_levels(CMyBitmap& mask);
