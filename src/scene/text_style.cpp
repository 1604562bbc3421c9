/*
 * Builds a text style by reading one skin key per field, each key being the style's name plus a
 * suffix. Every lookup passes a default, so a missing key still leaves a usable field, and numbers
 * that affect size are then bounded. The named constructor only forwards to the loader, which can
 * also refill an existing style.
 */
#include "scene/text_style.h"

#include "common/ini_cache.h"

#include <algorithm>

namespace {

const wxString section = "banners";
const wxString file = "skin.ini";  // always the main skin file, also for small windows

}  // namespace

wxFontWeight font_weight_from_skin(int value)
{
  switch (value) {
    case 91: return wxFONTWEIGHT_LIGHT;
    case 92: return wxFONTWEIGHT_BOLD;
    default: break;
  }
  // Numbers already on the toolkit's scale pass through, so 700 stays 700; 90 lies below that
  // range and ends as normal.
  if (value >= wxFONTWEIGHT_THIN && value <= wxFONTWEIGHT_MAX) return static_cast<wxFontWeight>(value);
  return wxFONTWEIGHT_NORMAL;
}

wxFontStyle font_style_from_skin(int value)
{
  if (value == 93) return wxFONTSTYLE_ITALIC;
  if (value == 94) return wxFONTSTYLE_SLANT;
  return wxFONTSTYLE_NORMAL;
}

text_style_t::text_style_t(const wxString& name) { load_text_style(*this, name); }

void load_text_style(text_style_t& s, const wxString& name)
{
  // The default constructor supplies the fallbacks. The named one would call this function again
  // without end.
  const text_style_t def;
  auto colour = [&](const char* suffix, const wxColour& d) { return ini_get_colour(section, name + suffix, file, d); };
  auto number = [&](const char* suffix, int d) { return ini_get_int(section, name + suffix, file, d); };
  auto flag = [&](const char* suffix, bool d) { return number(suffix, d ? 1 : 0) != 0; };

  // Skin values are bounded so that a bad skin cannot make a font of absurd
  // size or a sprite of absurd width.
  s.col = colour("_col", def.col);
  s.fface = ini_get_string(section, name + "_fface", file, def.fface);
  s.height = std::clamp(number("_height", def.height), 1, 512);
  // The fallback is the skin's own number 90, not def.weight, because the result still goes
  // through the conversion.
  s.weight = font_weight_from_skin(number("_weight", 90));
  s.italic = flag("_italic", def.italic);
  s.hspace = std::clamp(number("_hspace", def.hspace), 0, 1000);
  s.vspace = std::clamp(number("_vspace", def.vspace), 0, 1000);
  s.spacing_in_pixels = flag("_spacing_in_pixels", def.spacing_in_pixels);
  s.line_spacing = std::clamp(number("_line_spacing", def.line_spacing), -512, 1000);
  s.only_text = flag("_only_text", def.only_text);
  s.aliased = flag("_aliased", def.aliased);
  s.outlined = flag("_outlined", def.outlined);
  // Only a lower bound: the default is INT_MAX, meaning no limit.
  s.maxw = std::max(1, number("_maxw", def.maxw));
  s.minw = std::clamp(number("_minw", def.minw), 0, 16384);
  s.id = number("_id", def.id);
  s.use_ellipses = flag("_use_ellipses", def.use_ellipses);
  s.pen_col = colour("_pen_col", def.pen_col);
  // These two have no skin key; setting them here keeps a refilled style from carrying over old
  // values.
  s.scale = true;
  s.encoding = 0;
}
