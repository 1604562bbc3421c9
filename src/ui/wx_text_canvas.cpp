#include "ui/wx_text_canvas.h"

#include "common/debug.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>

wx_text_canvas::wx_text_canvas(wxDC& dc, const wxFont& normal, const wxFont& bold)
    : dc_(dc), normal_(normal), bold_(bold)
{
  MV_ASSERT(dc.IsOk() && normal.IsOk() && bold.IsOk());
}

wxSize wx_text_canvas::text_extent(const wxString& text, bool bold)
{
  if (text.empty()) return wxSize(0, 0);
  dc_.SetFont(bold ? bold_ : normal_);
  return dc_.GetTextExtent(text);
}

void wx_text_canvas::draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour)
{
  wxFont font = bold ? bold_ : normal_;
  if (underlined) font = font.Underlined();
  dc_.SetFont(font);
  dc_.SetTextForeground(colour);
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // A DC drawing through a graphics context (GTK 3) measures every text it
  // draws once more, for a bounding box nobody here reads: the context
  // draws a line of one text alone for half the shaping.
  if (wxGraphicsContext* gc = dc_.GetGraphicsContext(); gc && text.find('\n') == wxString::npos) {
    gc->DrawText(text, x, y);
    return;
  }
  dc_.DrawText(text, x, y);
}

void wx_text_canvas::draw_image(const wxImage& image, int x, int y)
{
  if (!image.IsOk()) return;
  dc_.DrawBitmap(wxBitmap(image), x, y, true);
}
