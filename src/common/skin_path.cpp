/*
 * Builds skin file paths from one process-wide directory and derives grey masks from skin
 * pictures. The directory is stored already converted to native separators, so skin_get_path
 * converts only the name it adds. skin_make_mask tries alpha, mask colour, mask file and plain
 * black in that order; create_black_mask sets the size and the starting black, and set_grey then
 * changes single pixels.
 */
#include "common/skin_path.h"

#include "common/debug.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace {

wxString g_skin_dir;

wxString separator() { return wxString(wxFileName::GetPathSeparator()); }

// A black mask of the first frame's size, or an invalid image when the frame
// would have no pixels.
bool create_black_mask(wxImage& mask, const wxImage& picture, int frames)
{
  // Whole division: 100 pixels in 3 frames give a width of 33, and a picture narrower than
  // `frames` gives 0, refused below.
  int w = picture.GetWidth() / frames;
  int h = picture.GetHeight();
  if (w <= 0 || h <= 0) return false;
  mask.Create(w, h, true);
  return mask.IsOk();
}

void set_grey(wxImage& mask, int x, int y, unsigned char v)
{
  unsigned char* p = mask.GetData() + (static_cast<size_t>(y) * mask.GetWidth() + x) * 3;
  p[0] = p[1] = p[2] = v;
}

}  // namespace

wxString skin_native_path(const wxString& path)
{
  wxString out(path);
  out.Replace("/", separator());
  return out;
}

void skin_set_dir(const wxString& dir) { g_skin_dir = skin_native_path(dir); }

wxString skin_get_dir() { return g_skin_dir; }

wxString skin_get_path(const wxString& name)
{
  if (g_skin_dir.empty()) return skin_native_path(name);
  return g_skin_dir + separator() + skin_native_path(name);
}

void skin_make_mask(wxImage& mask, const wxImage& picture, const wxString& mask_file,
                    const wxString& dir, int frames)
{
  MV_DEBUG_ASSERT(frames >= 1);
  // `frames` is a divisor in create_black_mask, so it must not be 0.
  if (frames < 1) frames = 1;
  mask = wxImage();
  if (!picture.IsOk()) return;

  if (picture.HasAlpha()) {
    if (!create_black_mask(mask, picture, frames)) return;
    const unsigned char* alpha = picture.GetAlpha();
    // The alpha rows span all frames, so the index steps by the picture's width, not the mask's.
    // Alpha 255 gives 0 and alpha 64 gives 191.
    for (int y = 0; y < mask.GetHeight(); ++y)
      for (int x = 0; x < mask.GetWidth(); ++x)
        set_grey(mask, x, y,
                 static_cast<unsigned char>(255 - alpha[static_cast<size_t>(y) * picture.GetWidth() + x]));
    return;
  }

  if (picture.HasMask()) {
    if (!create_black_mask(mask, picture, frames)) return;
    const unsigned char mr = picture.GetMaskRed(), mg = picture.GetMaskGreen(), mb = picture.GetMaskBlue();
    const unsigned char* rgb = picture.GetData();
    for (int y = 0; y < mask.GetHeight(); ++y)
      for (int x = 0; x < mask.GetWidth(); ++x) {
        const unsigned char* p = rgb + (static_cast<size_t>(y) * picture.GetWidth() + x) * 3;
        // Pixels of another colour keep their starting black.
        if (p[0] == mr && p[1] == mg && p[2] == mb) set_grey(mask, x, y, 255);
      }
    return;
  }

  if (!mask_file.empty()) {
    wxString path = skin_native_path(dir + "/" + mask_file);
    if (wxFileName::FileExists(path)) {
      wxLogNull quiet;  // a broken mask file falls back to "all opaque"
      if (mask.LoadFile(path) && mask.IsOk()) return;
      mask = wxImage();
    }
  }

  create_black_mask(mask, picture, frames);
}
