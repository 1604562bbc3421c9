/*
 * Copies the clip rectangles out of the paint's cairo context and widens each to whole pixels,
 * leaving out empty ones.
 */
#include "platform/paint_clip.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

#include <cairo.h>

bool paint_clip_rects(const wxDC& paint_dc, std::vector<wxRect>& out)
{
  out.clear();
  wxGraphicsContext* gc = paint_dc.GetGraphicsContext();
  // The toolkit's graphics contexts are cairo's here.
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  if (!cr) return false;
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  if (!list) return false;
  // Cairo reports through the status when the clip cannot be expressed as rectangles.
  const bool ok = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles >= 0;
  if (ok) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      // Whole pixels that cover the rectangle.
      const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
      // Rounding outwards keeps partly covered pixels: x 1.5 with width 2 becomes 1 to 4, three
      // pixels wide.
      const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
      if (x1 > x0 && y1 > y0) out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
  }
  // The list is cairo's allocation and is released on failure too.
  cairo_rectangle_list_destroy(list);
  return ok;
}
