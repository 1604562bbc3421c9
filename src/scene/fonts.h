// Fonts by pixel size: the skin gives every text size in pixels, the toolkit
// makes fonts by point size. The screen resolution used for the conversion
// is cached process-wide; the buffered paint context refreshes it after
// every paint. GUI thread only.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class CMyScene;
class CSceneBitmap;

// Largest pixel size a font is made with: a bad skin value or a huge scale
// must not make fonts (and text sprites) of absurd size.
constexpr int max_font_pixels = 512;

// Stores the horizontal and vertical resolution in pixels per inch.
void set_screen_ppi(const wxSize& ppi);
// The cached resolution; (-1, -1) until the first font or paint.
wxSize screen_ppi();
// The horizontal resolution for conversions: the cached value, else the
// screen's (then cached); a value of 0 or less (a bad device) reads as 96.
int conversion_ppi();

// Points for a pixel size: (ppi / 2 + px * 72 + 1) / ppi, truncating; a ppi
// of 0 or less counts as 96. At 96 ppi: 9 px -> 7 pt, 13 px -> 10 pt.
int font_point_size(int pixels, int ppi);

// A new font of that pixel size (clamped to 1..max_font_pixels). Family,
// style and weight are the toolkit's values (wxFONTWEIGHT_NORMAL, ...). The
// encoding argument is kept for callers that name one: GTK fonts hold
// Unicode text, so it changes nothing. GTK fonts carry no smoothing switch
// either: `aliased` false is honoured where text is drawn into masks (the
// text renderer thresholds the glyph coverage, see mask_to_two_levels).
wxFont get_font(int pixels, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underline,
                const wxString& face, int encoding = 0, bool aliased = true);

// The pixel size scaled by the scene's factor (plain integer scaling), at
// least 9. A null scene or sprite leaves the size unscaled.
int scene_font_size(int pixels, const CMyScene* scene);
int sprite_font_size(int pixels, const CSceneBitmap* sprite);
