/*
 * Turns pixel sizes into toolkit fonts through one cached screen resolution. A request is
 * converted to points, then looked up among the fonts its thread has kept, and made only on a
 * miss. The scene and sprite helpers work out a pixel size for callers to pass on.
 */
#include "scene/fonts.h"

#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int fallback_ppi = 96;
constexpr size_t kMaxKeptFonts = 64;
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
  // Half the ppi makes the division round: 16 px at 120 ppi is 1213 / 120, so 10 points.
  return int((ppi / 2 + p * 72 + 1) / ppi);
}

wxFont get_font(int pixels, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underline,
                const wxString& face, int /*encoding*/, bool /*aliased*/)
{
  // Tiny sizes can convert to 0 points (1 px at 200 ppi is 173 / 200), hence the floor of 1.
  const int points = std::max(1, font_point_size(pixels, conversion_ppi()));
  // Every label drawn asks for its fonts again; the fonts made before are
  // kept (per thread: a font's reference count is not shared between
  // threads), a bounded few.
  struct key_t {
    int points, family, style, weight;
    bool underline;
    wxString face;
    bool operator==(const key_t&) const = default;
  };
  struct kept_t {
    key_t key;
    wxFont font;
  };
  thread_local std::vector<kept_t> kept;
  const key_t key{points, int(family), int(style), int(weight), underline, face};
  for (const kept_t& k : kept)
    if (k.key == key) return k.font;
  wxFontInfo info(points);
  info.Family(family).Style(style).Weight(weight).Underlined(underline);
  if (!face.empty()) info.FaceName(face);
  const wxFont font(info);
  // A full list is emptied at once; fonts already returned stay valid, being counted references.
  if (kept.size() >= kMaxKeptFonts) kept.clear();
  kept.push_back({key, font});
  return font;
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
