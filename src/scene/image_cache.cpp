/*
 * Keeps loaded pictures with their masks for the life of the process, in one list searched by
 * image file name. A miss loads the picture, settles its mask and appends the pair. Peeking relies
 * on that same load to fill the list, then hands out the entry it finds.
 */
#include "scene/image_cache.h"

#include <vector>

namespace {

struct image_cache_entry_t {
  wxString file;
  CMyBitmap image;
  CMyBitmap mask;
};

// Freed by the static destructor at exit.
std::vector<image_cache_entry_t>& cache()
{
  static std::vector<image_cache_entry_t> entries;
  return entries;
}

}  // namespace

bool image_cache_get(const wxString& image_file, const wxString& mask_file, CMyBitmap& image,
                     CMyBitmap& mask)
{
  image.unref();
  mask.unref();
  for (const image_cache_entry_t& e : cache()) {
    // The mask file is not part of the key: it counts only when the picture is first loaded.
    if (e.file == image_file) {
      image.copy(e.image);
      mask.copy(e.mask);
      return true;
    }
  }
  CMyBitmap picture;
  // A failed load stores nothing, so the next request tries the file again.
  if (!picture.load(image_file)) return false;
  const int w = picture.width(), h = picture.height();
  CMyBitmap m;
  // The picture's own alpha wins, then the mask file, then a mask of zeros.
  if (!mask_from_alpha(picture, m)) {
    if (!mask_file.empty() && m.load(mask_file)) {
      CMyBitmap rgb;
      rgb.copy(m);
      m = rgb;
    }
    if (m.is_ok())
      fit_mask_to(m, w, h);  // a mask file of another size: white outside the picture's
    else
      m.create(w, h, true, 0);
  }
  image_cache_entry_t entry;
  entry.file = image_file;
  entry.image.copy(picture);
  entry.mask.copy(m);
  image.copy(entry.image);
  mask.copy(entry.mask);
  cache().push_back(std::move(entry));
  return true;
}

bool image_cache_peek(const wxString& image_file, const wxString& mask_file, CMyBitmap& image,
                      CMyBitmap& mask)
{
  image.unref();
  mask.unref();
  // The first pass loads on a miss; the second finds the new entry.
  for (int pass = 0; pass < 2; ++pass) {
    for (const image_cache_entry_t& e : cache()) {
      if (e.file == image_file) {
        image = e.image;
        mask = e.mask;
        return true;
      }
    }
    CMyBitmap copy_image, copy_mask;
    if (pass == 0 && !image_cache_get(image_file, mask_file, copy_image, copy_mask)) return false;
  }
  return false;
}

std::size_t image_cache_size()
{
  return cache().size();
}

void free_image_cache()
{
  cache().clear();
}
