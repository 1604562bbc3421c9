#include "scene/fonts.h"

#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

#include <wx/dcscreen.h>

#include <algorithm>

namespace {

constexpr int fallback_ppi = 96;
wxSize g_ppi(-1, -1);

}  // namespace

void set_screen_ppi(const wxSize& ppi) { g_ppi = ppi; }

wxSize screen_ppi() { return g_ppi; }

int conversion_ppi()
{
  if (g_ppi.x < 0) {
    wxScreenDC dc;
    g_ppi = dc.IsOk() ? dc.GetPPI() : wxSize(fallback_ppi, fallback_ppi);
  }
  return g_ppi.x > 0 ? g_ppi.x : fallback_ppi;
}

int font_point_size(int pixels, int ppi)
{
  if (ppi <= 0) ppi = fallback_ppi;
  const long long p = std::clamp(pixels, 1, max_font_pixels);
  return int((ppi / 2 + p * 72 + 1) / ppi);
}

wxFont get_font(int pixels, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underline,
                const wxString& face, int /*encoding*/, bool /*aliased*/)
{
  const int points = std::max(1, font_point_size(pixels, conversion_ppi()));
  wxFontInfo info(points);
  info.Family(family).Style(style).Weight(weight).Underlined(underline);
  if (!face.empty()) info.FaceName(face);
  return wxFont(info);
}

int scene_font_size(int pixels, const CMyScene* scene)
{
  const int v = scene ? scene->scale(pixels) : pixels;
  return v > 8 ? std::min(v, max_font_pixels) : 9;
}

int sprite_font_size(int pixels, const CSceneBitmap* sprite)
{
  return scene_font_size(pixels, sprite ? sprite->scene() : nullptr);
}
