// Texts that change only in their digits (a countdown, a clock), drawn again
// and again: each picture is composed from pictures the toolkit drew before
// instead of laying the text out and drawing it anew.
//
// The first text of a shape (the text with every digit taken as 0) is drawn
// whole and kept. Its digits form runs (the "59" of "12:59"): for a run and
// the digits it holds, the text with only that run changed is drawn once,
// and the columns in which its picture differs from the first are kept as a
// slice. A run is drawn as a whole, so kerning and ink between its own
// digits are the toolkit's; between runs there is always another character.
// A later text of the shape is the first picture with the slices of its
// changed runs copied in, when their columns do not overlap; when they
// would (glyphs reaching into each other, a line that moved), or a changed
// run changes the picture's size, the text is drawn whole. No window code
// (the drawing is a function given by the caller).
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class CDigitTextCache {
public:
  // Draws a text into its picture and mask (RGB, same size); false when its
  // picture is not one that may be composed (it holds links).
  using draw_fn = std::function<bool(const wxString& text, wxImage& image, wxImage& mask)>;

  // The picture of `text`: composed, or drawn whole with `draw`. `key` holds
  // whatever else decides the pictures (style, fonts, scale): texts share
  // pictures only under one key. False when `draw` refused the text (the
  // caller draws it its own way); the pictures are then not set.
  // With `digits_apart` (see digits_set_apart: the font sets digits side by
  // side) a run's digits are first composed one by one, so a countdown's
  // first minute needs about 16 drawings rather than 60; where the changes
  // of two digits would meet, the run's own slice is used. The flag must be
  // the same for a key.
  bool picture(const wxString& key, const wxString& text, const draw_fn& draw, wxImage& image, wxImage& mask,
               bool digits_apart = false);

  // Forgets every picture (the fonts or the language changed).
  void clear() { m_shapes.clear(); }

  // What the last call of `picture` did, for tests and measurements.
  enum class last_t { composed, drawn, refused };
  last_t last() const { return m_last; }
  // Whole drawings done so far (first texts, slices and fallbacks).
  size_t drawings() const { return m_drawings; }

  // Shapes kept at most; a further one empties the cache first. Slices
  // kept per run at most; a further one empties the run's.
  static constexpr size_t kMaxShapes = 8;
  static constexpr size_t kMaxSlicesPerRun = 128;

private:
  struct slice_t {
    int x0 = 0, x1 = 0;  // columns [x0, x1) that differ from the first text; empty: none
    wxImage image, mask;
  };
  struct run_t {
    size_t start = 0, length = 0;                      // its digits in the text
    std::unordered_map<wxString, slice_t> slices;       // by the digits it holds
    std::vector<run_t> singles;  // digits set apart: a run for each digit
  };
  struct shape_t {
    wxString first;        // the first text of the shape
    wxImage image, mask;   // its pictures
    std::vector<run_t> runs;
    bool whole = false;    // its texts are always drawn whole
  };

  bool draw(const draw_fn& draw, const wxString& text, wxImage& image, wxImage& mask);
  const slice_t* slice(shape_t& shape, run_t& run, const wxString& digits, const draw_fn& draw);

  std::unordered_map<wxString, shape_t> m_shapes;
  last_t m_last = last_t::drawn;
  size_t m_drawings = 0;
};

// Whether digits are set side by side: every two-digit text exactly as wide
// as its two digits (no pair of digits kerned), by `width`, the advance of a
// text in the font. Ink that reaches into a neighbour is found when
// pictures are composed; a pair kerned closer is not, so it is asked here.
bool digits_set_apart(const std::function<int(const wxString& text)>& width);

// The shape of a text: every digit replaced by '0'.
wxString digit_shape(const wxString& text);
// The columns [x0, x1) in which two pictures of one size differ (image or
// mask); x0 == x1 when they are equal. False when their sizes differ or
// either has an alpha channel.
bool differing_columns(const wxImage& image_a, const wxImage& mask_a, const wxImage& image_b, const wxImage& mask_b,
                       int& x0, int& x1);
