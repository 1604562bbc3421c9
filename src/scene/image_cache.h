// The process-wide cache of decoded sprite pictures, keyed by the picture's
// file name alone (a later load of the same picture with another mask file
// gets the first mask). Appended in load order, never pruned.
#pragma once

#include "scene/my_bitmap.h"

#include <wx/string.h>

#include <cstddef>

// Fills image and mask with independent copies of the cached picture and
// mask, loading them on a miss. The mask comes from the picture's alpha
// channel (a mask colour counts as alpha), else from the mask file (cropped
// or padded with white to the picture's size), else it is all black
// (opaque). False, with image and mask emptied, when the picture does not load.
bool image_cache_get(const wxString& image_file, const wxString& mask_file, CMyBitmap& image,
                     CMyBitmap& mask);
// The cached picture and mask themselves, shared (loaded on a miss): for
// readers that only cut parts out of them. Never write into them.
bool image_cache_peek(const wxString& image_file, const wxString& mask_file, CMyBitmap& image,
                      CMyBitmap& mask);
// Entries held.
std::size_t image_cache_size();
// Frees every entry (also done at process exit).
void free_image_cache();
