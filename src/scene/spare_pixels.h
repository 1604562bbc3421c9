// Picture memory made ready ahead. On some machines (virtual ones above
// all) the first touch of each page of a fresh block costs far more than
// filling it: a table's 800 x 560 picture took some 5 ms of page faults to
// copy into new memory, and 0.3 ms into memory touched before. A window
// about to open takes a buffer of its size that the lobby made while it
// waited. One buffer per size, at most kMaxSparePixels of them. Any
// thread.
#pragma once

#include <cstddef>

constexpr size_t kMaxSparePixels = 2;

// Makes (and touches) a buffer of `bytes` to be taken later, unless one of
// that size is held already; the oldest goes past the limit.
void keep_spare_pixels(size_t bytes);
// A buffer of exactly `bytes` made ahead, or null: the caller owns it and
// releases it with free() (a wxImage does, given it).
unsigned char* take_spare_pixels(size_t bytes);
// Bytes held, and every buffer dropped (tests, exit).
size_t spare_pixels_held();
void drop_spare_pixels();
