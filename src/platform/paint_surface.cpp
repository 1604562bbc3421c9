#include "platform/paint_surface.h"

#include "platform/x11_window.h"

#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <bit>
#include <cstring>

// After the toolkit's headers: Xlib's macros (None, Bool, Status...) would
// clash with theirs.
#include <cairo.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The puts' graphics context (without exposure events: a put makes none
// anyway), made once for the display and kept: the server frees it when
// the link closes. GDK has one display. It is made under an error trap
// that waits for the server's answer: a context the server refused would
// make every later put fail unseen, and the window would keep its old
// pixels while present() said they were drawn. Null when refused (the
// caller then draws through cairo; the next put asks again).
GC put_gc(GdkDisplay* gdk_display, Display* display, Window drawable)
{
  static Display* made_for = nullptr;
  static GC gc = nullptr;
  if (gc && made_for == display) return gc;
  XGCValues values{};
  values.graphics_exposures = False;
  gdk_x11_display_error_trap_push(gdk_display);
  GC made = XCreateGC(display, drawable, GCGraphicsExposures, &values);
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
    if (made) {
      gdk_x11_display_error_trap_push(gdk_display);
      XFreeGC(display, made);
      gdk_x11_display_error_trap_pop_ignored(gdk_display);
    }
    return nullptr;
  }
  if (made) {
    gc = made;
    made_for = display;
  }
  return made;
}

struct spare_surface_t {
  cairo_surface_t* surface = nullptr;
  int w = 0, h = 0;
};

spare_surface_t& spare_surface()
{
  static spare_surface_t spare;
  return spare;
}

// A new image surface of 0x00RRGGBB words, null when cairo refuses.
cairo_surface_t* new_surface(int w, int h)
{
  if (w <= 0 || h <= 0) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(s)) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace

void keep_spare_paint_surface(int w, int h)
{
  spare_surface_t& spare = spare_surface();
  if (spare.surface && spare.w == w && spare.h == h) return;
  cairo_surface_t* s = new_surface(w, h);
  if (!s) return;
  if (spare.surface) cairo_surface_destroy(spare.surface);
  cairo_surface_flush(s);
  std::memset(cairo_image_surface_get_data(s), 0, size_t(cairo_image_surface_get_stride(s)) * size_t(h));
  cairo_surface_mark_dirty_rectangle(s, 0, 0, w, h);
  spare = {s, w, h};
}

bool spare_paint_surface_held() { return spare_surface().surface != nullptr; }

CPaintSurface::~CPaintSurface() { reset(); }

void CPaintSurface::reset()
{
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  m_w = m_h = 0;
}

bool CPaintSurface::resize(int w, int h)
{
  if (m_surface && w == m_w && h == m_h) return true;
  reset();
  spare_surface_t& spare = spare_surface();
  cairo_surface_t* s = nullptr;
  if (spare.surface && spare.w == w && spare.h == h) {
    s = spare.surface;
    spare = {};
  } else {
    s = new_surface(w, h);
  }
  if (!s) return false;
  m_surface = s;
  m_w = w;
  m_h = h;
  return true;
}

void CPaintSurface::update(const uint8_t* rgb, int stride, wxRect r)
{
  if (!m_surface || !rgb) return;
  r.Intersect(wxRect(0, 0, m_w, m_h));
  if (r.IsEmpty()) return;
  cairo_surface_flush(m_surface);
  uint8_t* base = cairo_image_surface_get_data(m_surface);
  const int out_stride = cairo_image_surface_get_stride(m_surface);
  for (int y = r.y; y < r.y + r.height; ++y) {
    const uint8_t* in = rgb + size_t(y) * size_t(stride) + size_t(r.x) * 3;
    auto* out = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(out_stride)) + r.x;
    for (int x = 0; x < r.width; ++x, in += 3) out[x] = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
  cairo_surface_mark_dirty_rectangle(m_surface, r.x, r.y, r.width, r.height);
}

bool CPaintSurface::paint(wxGraphicsContext& gc, const wxRect& r, int x, int y)
{
  // The toolkit's graphics contexts are cairo's here.
  return paint_into(static_cast<cairo_t*>(gc.GetNativeContext()), r, x, y);
}

std::vector<wxRect> CPaintSurface::present(wxWindow& window, const std::vector<wxRect>& rects)
{
  if (!m_surface || rects.empty()) return rects;
  GdkWindow* gdk_window = window.GTKGetDrawingWindow();
  // On Wayland a window's pixels change only through its frames; an
  // unmapped or hidden window gets its paint when it shows.
  if (!gdk_window || !is_x11_gdk_window(gdk_window) || !gdk_window_is_viewable(gdk_window)) return rects;
  if (put_rects(gdk_window, rects)) return {};
  // GDK's replacement (a drawing frame) goes through the toolkit's paint
  // cycle, which is what drawing here avoids.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  cairo_t* cr = gdk_cairo_create(gdk_window);
  G_GNUC_END_IGNORE_DEPRECATIONS
  std::vector<wxRect> left;
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    left = rects;
  } else {
    for (const wxRect& r : rects)
      if (!paint_into(cr, r, r.x, r.y)) left.push_back(r);
  }
  cairo_destroy(cr);
  return left;
}

bool CPaintSurface::put_rects(GdkWindow* gdk_window, const std::vector<wxRect>& rects)
{
  if (!m_surface || gdk_window_get_scale_factor(gdk_window) != 1) return false;
  const wxRect window_area(0, 0, gdk_window_get_width(gdk_window), gdk_window_get_height(gdk_window));
  const wxRect surface_area(0, 0, m_w, m_h);
  for (const wxRect& r : rects)
    if (r.IsEmpty() || !surface_area.Contains(r) || !window_area.Contains(r)) return false;
  // A child window of the toolkit's own (not one of the X server's) draws
  // into the nearest native one, at its offset there.
  GdkWindow* native = gdk_window;
  int dx = 0, dy = 0;
  for (int depth = 0; !gdk_window_has_native(native); ++depth) {
    int x = 0, y = 0;
    gdk_window_get_position(native, &x, &y);
    dx += x;
    dy += y;
    native = gdk_window_get_parent(native);
    if (!native || depth > 16) return false;
  }
  GdkVisual* gdk_visual = gdk_window_get_visual(native);
  if (!gdk_visual || gdk_visual_get_depth(gdk_visual) != 24) return false;
  Visual* visual = gdk_x11_visual_get_xvisual(gdk_visual);
  GdkDisplay* gdk_display = gdk_window_get_display(native);
  Display* display = gdk_display ? gdk_x11_display_get_xdisplay(gdk_display) : nullptr;
  // The surface's words are 0x00RRGGBB in this machine's byte order: they
  // go as they are only to a server that takes that layout.
  constexpr int kHostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (!visual || !display || visual->c_class != TrueColor || visual->red_mask != 0xff0000 ||
      visual->green_mask != 0xff00 || visual->blue_mask != 0xff || ImageByteOrder(display) != kHostOrder)
    return false;
  const Window drawable = gdk_x11_window_get_xid(native);
  if (!drawable) return false;
  const GC gc = put_gc(gdk_display, display, drawable);
  if (!gc) return false;
  cairo_surface_flush(m_surface);
  XImage* image =
      XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(cairo_image_surface_get_data(m_surface)),
                   unsigned(m_w), unsigned(m_h), 32, cairo_image_surface_get_stride(m_surface));
  if (!image) return false;
  const bool fits = image->bits_per_pixel == 32;
  if (fits) {
    gdk_x11_display_error_trap_push(gdk_display);
    for (const wxRect& r : rects)
      XPutImage(display, drawable, gc, image, r.x, r.y, r.x + dx, r.y + dy, unsigned(r.width), unsigned(r.height));
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
  }
  image->data = nullptr;  // the surface's, not the image's to free
  XDestroyImage(image);
  return fits;
}

bool CPaintSurface::paint_into(cairo_t* cr, const wxRect& r, int x, int y)
{
  if (!m_surface || !cr || r.IsEmpty() || !wxRect(0, 0, m_w, m_h).Contains(r)) return false;
  // A surface over just the rectangle's pixels (no copy): drawn on the
  // display server's side, the source goes over in full, and the whole
  // picture would be sent for every small paint.
  const int stride = cairo_image_surface_get_stride(m_surface);
  unsigned char* at = cairo_image_surface_get_data(m_surface) + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
  cairo_surface_t* part = cairo_image_surface_create_for_data(at, CAIRO_FORMAT_RGB24, r.width, r.height, stride);
  const bool ok = cairo_surface_status(part) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, part, double(x), double(y));
    cairo_rectangle(cr, x, y, r.width, r.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(part);
  return ok;
}
