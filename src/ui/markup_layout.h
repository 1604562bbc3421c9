// Measuring, drawing, wrapping and selecting mark-up lines, and turning codes
// in their text into inline pictures. Text sizes come from a text_measurer
// (fonts: normal for plain runs, bold for bold runs).
#pragma once

#include "ui/markup.h"
#include "ui/text_measurer.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

// A tab stop as found for a position: its kind and its x from the line's left.
struct sf_tab_stop_t {
  wxChar kind;
  int position;
};

// Default distance to the next stop when the line's stops are used up.
constexpr int sf_default_tab_step = 30;

// Longest piece of a run that wrapping considers: a cut never falls later
// than this many characters into a run, so a hostile line costs bounded time.
constexpr size_t sf_max_layout_chars = 4096;

// The first stop beyond x, else a left stop 30 px further.
sf_tab_stop_t sf_get_tab(const sf_item_t& item, int x);

// Size of run `run` when it starts at x. Stores text_width on fixed-width runs.
wxSize sf_measure(sf_item_t& item, size_t run, text_measurer& m, int x);

// Width of the whole line (runs measured one after the other from 0) and its
// tallest run (0 without runs).
wxSize sf_get_extent(sf_item_t& item, text_measurer& m);

// A text pushed past the tab stop it was written for: the n-th tab of a line
// goes to the line's n-th stop, so the text before it must end short of a
// left stop (and leave room for the text after a right or centred one).
// Found when it does not: the stop's position and where the text needed it.
struct sf_tab_overrun_t {
  bool found = false;
  int stop = 0;    // the stop's x
  int needed = 0;  // the x the stop would have to be at
};
sf_tab_overrun_t sf_tab_overrun(sf_item_t& item, text_measurer& m);

// Draws the line at `origin`. box_height -1 puts every run's top at origin.y;
// another value centres each run vertically in a box of that height.
// force_colour paints every run in `colour`.
void sf_draw(sf_item_t& item, wxPoint origin, text_canvas& canvas, const wxColour& colour, bool force_colour,
             int box_height);
void sf_draw_subitem(const sf_style_t& run, wxPoint at, text_canvas& canvas, const wxColour& colour,
                     bool force_colour, bool show_images);

// Wrap modes of sf_layout.
enum sf_layout_mode {
  sf_wrap_words = 0,         // cut only after a blank
  sf_wrap_words_chars = 1,   // words, else characters
  sf_cut_ellipsis = 2,       // characters, the kept part ends in "..."
};

// Cuts `item` to fit `width` and returns what was cut off (null when the item
// fits or cannot be cut; it is then unchanged).
std::unique_ptr<sf_item_t> sf_layout(sf_item_t& item, int width, text_measurer& m, int mode);

// Every line of `item` wrapped to `width`: the lines sf_layout gives when
// each returned rest is cut again until it fits or cannot be cut (the last
// line), in time linear in the line's length. Cutting one long line again
// and again with sf_layout copies what is left each time. (With
// sf_cut_ellipsis a cut that keeps nothing ends the list with its rest.)
std::vector<std::unique_ptr<sf_item_t>> sf_wrap_lines(const sf_item_t& item, int width, text_measurer& m,
                                                      int mode);

// The text between pixel positions from and to (to = -1: to the end), both
// moved to character boundaries.
wxString sf_fit_width(sf_item_t& item, text_measurer& m, int& from, int& to);

// Every occurrence of codes[i] in a text run becomes an image run showing
// inline picture base + i, with texts[i] as its text. Earlier codes win.
void sf_insert_images(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base);
void sf_insert_images(sf_item_t& item, const wxArrayString& codes, const wxArrayString& texts, int base,
                      const sf_image_source& images);
