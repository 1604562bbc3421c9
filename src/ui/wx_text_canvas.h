// The text measurer and canvas of a real device context with the normal and
// the bold font. Needs a display (fonts).
#pragma once

#include "ui/text_measurer.h"

#include <wx/dc.h>
#include <wx/font.h>

class wx_text_canvas : public text_canvas {
public:
  // The DC and both fonts must be valid and outlive the canvas.
  wx_text_canvas(wxDC& dc, const wxFont& normal, const wxFont& bold);

  wxSize text_extent(const wxString& text, bool bold) override;
  void draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour) override;
  // Drawn with its alpha, or its mask colour as transparency.
  void draw_image(const wxImage& image, int x, int y) override;

private:
  wxDC& dc_;
  const wxFont& normal_;
  const wxFont& bold_;
};
