#include "platform/paint_clip.h"
#include "platform/process_function.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

namespace {

// cairo's rectangle list (cairo.h; part of its stable interface). The two
// calls are looked up in the running process, where the toolkit has loaded
// cairo.
struct cairo_rect_t {
  double x, y, width, height;
};
struct cairo_rect_list_t {
  int status;  // 0: success
  cairo_rect_t* rectangles;
  int num_rectangles;
};

struct cairo_calls_t {
  using copy_t = cairo_rect_list_t* (*)(void* cr);
  using destroy_t = void (*)(cairo_rect_list_t* list);
  copy_t copy = nullptr;
  destroy_t destroy = nullptr;
  bool ok() const { return copy && destroy; }
};

const cairo_calls_t& cairo_calls()
{
  static const cairo_calls_t calls = [] {
    cairo_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.copy, "cairo_copy_clip_rectangle_list");
    look_up_function(c.destroy, "cairo_rectangle_list_destroy");
#endif
    return c;
  }();
  return calls;
}

}  // namespace

bool paint_clip_rects(const wxDC& paint_dc, std::vector<wxRect>& out)
{
  out.clear();
  const cairo_calls_t& cairo = cairo_calls();
  if (!cairo.ok()) return false;
  wxGraphicsContext* gc = paint_dc.GetGraphicsContext();
  void* cr = gc ? gc->GetNativeContext() : nullptr;
  if (!cr) return false;
  cairo_rect_list_t* list = cairo.copy(cr);
  if (!list) return false;
  const bool ok = list->status == 0 && list->num_rectangles >= 0;
  if (ok) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rect_t& r = list->rectangles[i];
      // Whole pixels that cover the rectangle.
      const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
      const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
      if (x1 > x0 && y1 > y0) out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
  }
  cairo.destroy(list);
  return ok;
}
