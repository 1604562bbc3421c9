// Rendering mark-up text into sprites: lines laid out at the style's width
// limit (wrapped, or cut with "..."), the sprite sized to the text block plus
// margins, drawn as text alone on a transparent ground (plain-text mode) or
// on a stretched banner picture (banner mode); links become hot regions.
// Needs a display (fonts). GUI thread only.
#pragma once

#include "scene/text_style.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class CDigitTextCache;
class CSceneBitmap;
class wxDC;

// Guards against hostile or runaway texts: longer texts are cut, further
// lines dropped, and a sprite is never larger than this on either side.
constexpr size_t max_render_chars = 65536;
constexpr size_t max_render_line_chars = 4096;  // no sprite shows more on one line
constexpr int max_render_lines = 1000;
constexpr int max_text_sprite_side = 16384;
// draw_text_ellipsis considers at most this many characters.
constexpr size_t max_ellipsis_chars = 2048;

// Replaces the sprite's picture and mask with the rendered text, adds a hot
// region per link run, leaves the sprite hidden, opaque, in layer 5. With
// style.scale set the style's sizes are scaled by the sprite's scene and
// stored back into `style`. `small` picks the small banner pictures.
void render_text(CSceneBitmap* sprite, bool small, const wxString& text, text_style_t& style);

// render_text(sprite, false, text, style) for a text that changes only in
// its digits and is drawn again and again (a countdown): the same picture,
// composed from the cache's pictures where it can be (see digit_text.h).
void render_counting_text(CDigitTextCache& cache, CSceneBitmap* sprite, const wxString& text,
                          const text_style_t& style);

// One text in plain-text mode with no margins, from the default style.
void render_plain_text(CSceneBitmap* sprite, const wxString& text, const wxColour& colour, const wxString& face,
                       int pixels, wxFontWeight weight, bool italic);

// A one-line text without mark-up, anti-aliased, in layer 1. With `rect`
// the sprite is that size (scaled) and the text centred in it, cut with
// "..." when too wide; without, the text's own size plus 2 px of width.
void initialize_text(CSceneBitmap* sprite, const wxString& text, const wxColour& colour, const wxString& face,
                     int pixels, wxFontWeight weight, bool italic, const wxRect* rect = nullptr);

// The banner picture `id` (1 second banner, 2 chat banner, else the first)
// stretched around a width by height text box; returns the insets (left,
// top, right, bottom in x, y, width, height) from "rect_banner<id>".
wxRect draw_banner_background(CSceneBitmap* sprite, bool small, int width, int height, int id);

// Flags of draw_text_ellipsis.
enum {
  DTE_HCENTRE = 1,
  DTE_RIGHT = 2,
  DTE_BOTTOM = 4,
  DTE_VCENTRE = 8,
};
// Draws a plain text into a rectangle with the context's font and colour,
// cut and ended with "..." when wider than the rectangle; nothing when even
// "..." does not fit.
void draw_text_ellipsis(wxDC& dc, const wxString& text, const wxRect& rect, int flags);
// The text at the eight neighbours of (x, y) in `outline`, then at (x, y) in
// `colour`, which stays the context's text colour.
void draw_outlined_text(wxDC& dc, int x, int y, const wxString& text, const wxColour& colour,
                        const wxColour& outline);
