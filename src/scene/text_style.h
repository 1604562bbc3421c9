// Named text styles: the drawing attributes of a text (colour, font,
// margins, width limits, banner or plain text) read from section "banners"
// of the main skin file, keys "<style><suffix>" ("msgbox_col", ...).
// A missing key gives the field's default, so an undefined style (the empty
// name "" among them) is the complete default style.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <climits>

struct text_style_t {
  wxColour col = wxColour(255, 255, 255);  // "_col": text colour
  wxString fface = "Arial";                // "_fface"
  int height = 13;                         // "_height": font size in pixels, 1..512
  int weight = wxFONTWEIGHT_NORMAL;        // "_weight": 90 normal, 91 light, 92 bold in the skin
  bool italic = false;                     // "_italic"
  int hspace = 4;                          // "_hspace": left/right margin, 0..1000
  int vspace = 2;                          // "_vspace": top/bottom margin, 0..1000
  bool spacing_in_pixels = false;          // "_spacing_in_pixels": margins in px, else in space sizes
  int line_spacing = 0;                    // "_line_spacing": extra px between lines
  bool only_text = false;                  // "_only_text": plain text on a transparent ground
  bool aliased = true;                     // "_aliased": anti-aliased font
  bool outlined = false;                   // "_outlined": one-pixel outline in pen_col
  int maxw = INT_MAX;                      // "_maxw": widest line in px, at least 1
  int minw = 0;                            // "_minw": narrowest block in px, 0..16384
  int id = 0;                              // "_id": banner picture and insets
  bool use_ellipses = false;               // "_use_ellipses": cut long lines with "..."
  wxColour pen_col = wxColour(0, 0, 0);    // "_pen_col": outline colour
  bool scale = true;                       // the renderer applies the scene's scale
  int encoding = 0;                        // font encoding; 0 = that of the UI language

  // The default style.
  text_style_t() = default;
  // The style `name` of the skin.
  explicit text_style_t(const wxString& name);
};

// Refills every skin field of `style` from style `name`, then sets scale to
// true and encoding to 0.
void load_text_style(text_style_t& style, const wxString& name);

// The skin's font numbers as the toolkit's values: weights 90 normal, 91
// light, 92 bold (a toolkit weight 100..900 is taken as it is, anything else
// is normal); styles 93 italic, 94 slant, anything else normal.
wxFontWeight font_weight_from_skin(int value);
wxFontStyle font_style_from_skin(int value);
