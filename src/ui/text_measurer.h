// What the mark-up operations need from a device context: the size of a text
// in the normal or the bold font, and (for drawing) text and pictures at a
// position. The wx implementation is wx_text_canvas; tests use fakes.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class text_measurer {
public:
  virtual ~text_measurer() = default;
  // Width and height of `text` (0 x 0 for ""); underlining does not change it.
  virtual wxSize text_extent(const wxString& text, bool bold) = 0;
};

class text_canvas : public text_measurer {
public:
  // `text` with its top-left corner at (x, y).
  virtual void draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour) = 0;
  // A picture with its alpha or mask colour, top-left corner at (x, y).
  virtual void draw_image(const wxImage& image, int x, int y) = 0;
};
