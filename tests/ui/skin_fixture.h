// Builds tiny skins with exact colours and sizes in a temporary directory
// and points the skin at them.
#pragma once

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "support/temp_dir.h"
#include "ui/skin_images.h"
#include "ui/skin_rep.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <string>

// An RGB picture of one colour; with alpha when `alpha` >= 0.
inline wxImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, int alpha = -1)
{
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), r, g, b);
  if (alpha >= 0) {
    img.InitAlpha();
    memset(img.GetAlpha(), alpha, size_t(w) * h);
  }
  return img;
}

// A strip of `frames` frames whose frame i has red = i, green = `tag`.
inline wxImage strip(int frames, int fw, int h, unsigned char tag)
{
  wxImage img(frames * fw, h);
  for (int i = 0; i < frames; ++i) img.SetRGB(wxRect(i * fw, 0, fw, h), (unsigned char)i, tag, 0);
  return img;
}

inline void save(const wxImage& img, const std::string& path, wxBitmapType type = wxBITMAP_TYPE_PNG)
{
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  ASSERT_TRUE(img.SaveFile(path, type)) << path;
}

class SkinTest : public ::testing::Test {
protected:
  // Loads the skin of `dir` (skin_init) with a fresh ini cache.
  void load(const std::string& dir)
  {
    ini_cache_clear();
    skin_set_dir(wxString::FromUTF8(dir));
    skin_init();
  }
  void TearDown() override
  {
    skin_done();
    skin_set_language_source(nullptr);
    ini_cache_clear();
  }
  TempDir tmp;
};

// Red, green, blue of pixel (x, y).
inline std::string rgb(const wxImage& img, int x = 0, int y = 0)
{
  if (!img.IsOk()) return "invalid";
  return std::to_string(img.GetRed(x, y)) + "," + std::to_string(img.GetGreen(x, y)) + "," +
         std::to_string(img.GetBlue(x, y));
}
