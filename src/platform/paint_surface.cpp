#include "platform/paint_surface.h"

#include "platform/process_function.h"
#include "platform/x11_window.h"

#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <bit>
#include <cstring>

// After the toolkit's headers: Xlib's macros (None, Bool, Status...) would
// clash with theirs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// cairo's calls (cairo.h, its stable interface), looked up in the running
// process, where the toolkit has loaded cairo.
constexpr int kFormatRgb24 = 1;     // CAIRO_FORMAT_RGB24: 0x00RRGGBB words
constexpr int kOperatorSource = 1;  // CAIRO_OPERATOR_SOURCE

struct cairo_calls_t {
  void* (*create)(int format, int w, int h) = nullptr;
  void* (*create_for_data)(unsigned char* data, int format, int w, int h, int stride) = nullptr;
  int (*status)(void* surface) = nullptr;
  unsigned char* (*data)(void* surface) = nullptr;
  int (*stride)(void* surface) = nullptr;
  void (*flush)(void* surface) = nullptr;
  void (*mark_dirty)(void* surface, int x, int y, int w, int h) = nullptr;
  void (*destroy)(void* surface) = nullptr;
  void (*save)(void* cr) = nullptr;
  void (*restore)(void* cr) = nullptr;
  void (*set_operator)(void* cr, int op) = nullptr;
  void (*set_source_surface)(void* cr, void* surface, double x, double y) = nullptr;
  void (*rectangle)(void* cr, double x, double y, double w, double h) = nullptr;
  void (*fill)(void* cr) = nullptr;
  // GDK's, for drawing outside a paint.
  void* (*window_cairo)(void* gdk_window) = nullptr;
  void (*destroy_cr)(void* cr) = nullptr;
  int (*viewable)(void* gdk_window) = nullptr;
  bool direct_ok() const { return window_cairo && destroy_cr && viewable; }
  bool ok() const
  {
    return create && create_for_data && status && data && stride && flush && mark_dirty && destroy && save &&
           restore && set_operator && set_source_surface && rectangle && fill;
  }
};

const cairo_calls_t& cairo_calls()
{
  static const cairo_calls_t calls = [] {
    cairo_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.create, "cairo_image_surface_create");
    look_up_function(c.create_for_data, "cairo_image_surface_create_for_data");
    look_up_function(c.status, "cairo_surface_status");
    look_up_function(c.data, "cairo_image_surface_get_data");
    look_up_function(c.stride, "cairo_image_surface_get_stride");
    look_up_function(c.flush, "cairo_surface_flush");
    look_up_function(c.mark_dirty, "cairo_surface_mark_dirty_rectangle");
    look_up_function(c.destroy, "cairo_surface_destroy");
    look_up_function(c.save, "cairo_save");
    look_up_function(c.restore, "cairo_restore");
    look_up_function(c.set_operator, "cairo_set_operator");
    look_up_function(c.set_source_surface, "cairo_set_source_surface");
    look_up_function(c.rectangle, "cairo_rectangle");
    look_up_function(c.fill, "cairo_fill");
    look_up_function(c.window_cairo, "gdk_cairo_create");
    look_up_function(c.destroy_cr, "cairo_destroy");
    look_up_function(c.viewable, "gdk_window_is_viewable");
#endif
    return c;
  }();
  return calls;
}

// GDK's X11 calls, for putting the pixels straight into the window's X
// drawable: cairo's way there (gdk_cairo_create and a fill) uploads them
// through a shared-memory image whose completion comes back as an X event,
// a further turn of the main loop for every change of a fade.
struct gdk_x11_calls_t {
  void* (*window_display)(void* gdk_window) = nullptr;
  void* (*xdisplay)(void* gdk_display) = nullptr;  // Display*
  int (*has_native)(void* gdk_window) = nullptr;
  unsigned long (*xid)(void* gdk_window) = nullptr;
  void* (*parent)(void* gdk_window) = nullptr;
  void (*position)(void* gdk_window, int* x, int* y) = nullptr;
  int (*scale)(void* gdk_window) = nullptr;
  int (*width)(void* gdk_window) = nullptr;
  int (*height)(void* gdk_window) = nullptr;
  void* (*visual)(void* gdk_window) = nullptr;
  int (*depth)(void* gdk_visual) = nullptr;
  void* (*xvisual)(void* gdk_visual) = nullptr;  // Visual*
  void (*trap_push)(void* gdk_display) = nullptr;
  void (*trap_pop_ignored)(void* gdk_display) = nullptr;
  bool ok() const
  {
    return window_display && xdisplay && has_native && xid && parent && position && scale && width && height &&
           visual && depth && xvisual && trap_push && trap_pop_ignored;
  }
};

const gdk_x11_calls_t& gdk_x11_calls()
{
  static const gdk_x11_calls_t calls = [] {
    gdk_x11_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.window_display, "gdk_window_get_display");
    look_up_function(c.xdisplay, "gdk_x11_display_get_xdisplay");
    look_up_function(c.has_native, "gdk_window_has_native");
    look_up_function(c.xid, "gdk_x11_window_get_xid");
    look_up_function(c.parent, "gdk_window_get_parent");
    look_up_function(c.position, "gdk_window_get_position");
    look_up_function(c.scale, "gdk_window_get_scale_factor");
    look_up_function(c.width, "gdk_window_get_width");
    look_up_function(c.height, "gdk_window_get_height");
    look_up_function(c.visual, "gdk_window_get_visual");
    look_up_function(c.depth, "gdk_visual_get_depth");
    look_up_function(c.xvisual, "gdk_x11_visual_get_xvisual");
    look_up_function(c.trap_push, "gdk_x11_display_error_trap_push");
    look_up_function(c.trap_pop_ignored, "gdk_x11_display_error_trap_pop_ignored");
#endif
    return c;
  }();
  return calls;
}

// One graphics context for the puts, without exposure events (a put makes
// none anyway). Made once for the display and kept: the server frees it
// when the link closes. GDK has one display.
GC put_gc(Display* display, Window drawable)
{
  static Display* made_for = nullptr;
  static GC gc = nullptr;
  if (made_for != display) {
    XGCValues values{};
    values.graphics_exposures = False;
    gc = XCreateGC(display, drawable, GCGraphicsExposures, &values);
    made_for = display;
  }
  return gc;
}

struct spare_surface_t {
  void* surface = nullptr;  // cairo_surface_t
  int w = 0, h = 0;
};

spare_surface_t& spare_surface()
{
  static spare_surface_t spare;
  return spare;
}

// A new image surface, null when cairo is not at hand or refuses.
void* new_surface(int w, int h)
{
  const cairo_calls_t& cairo = cairo_calls();
  if (!cairo.ok() || w <= 0 || h <= 0) return nullptr;
  void* s = cairo.create(kFormatRgb24, w, h);
  if (!s) return nullptr;
  if (cairo.status(s) != 0 || !cairo.data(s)) {
    cairo.destroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace

void keep_spare_paint_surface(int w, int h)
{
  spare_surface_t& spare = spare_surface();
  if (spare.surface && spare.w == w && spare.h == h) return;
  void* s = new_surface(w, h);
  if (!s) return;
  if (spare.surface) cairo_calls().destroy(spare.surface);
  const cairo_calls_t& cairo = cairo_calls();
  cairo.flush(s);
  std::memset(cairo.data(s), 0, size_t(cairo.stride(s)) * size_t(h));
  cairo.mark_dirty(s, 0, 0, w, h);
  spare = {s, w, h};
}

bool spare_paint_surface_held() { return spare_surface().surface != nullptr; }

CPaintSurface::~CPaintSurface() { reset(); }

void CPaintSurface::reset()
{
  if (m_surface) cairo_calls().destroy(m_surface);
  m_surface = nullptr;
  m_w = m_h = 0;
}

bool CPaintSurface::resize(int w, int h)
{
  if (m_surface && w == m_w && h == m_h) return true;
  reset();
  spare_surface_t& spare = spare_surface();
  void* s = nullptr;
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
  const cairo_calls_t& cairo = cairo_calls();
  cairo.flush(m_surface);
  uint8_t* base = cairo.data(m_surface);
  const int out_stride = cairo.stride(m_surface);
  for (int y = r.y; y < r.y + r.height; ++y) {
    const uint8_t* in = rgb + size_t(y) * size_t(stride) + size_t(r.x) * 3;
    auto* out = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(out_stride)) + r.x;
    for (int x = 0; x < r.width; ++x, in += 3) out[x] = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
  cairo.mark_dirty(m_surface, r.x, r.y, r.width, r.height);
}

bool CPaintSurface::paint(wxGraphicsContext& gc, const wxRect& r, int x, int y)
{
  return paint_into(gc.GetNativeContext(), r, x, y);
}

std::vector<wxRect> CPaintSurface::present(wxWindow& window, const std::vector<wxRect>& rects)
{
#ifdef __WXGTK3__
  const cairo_calls_t& cairo = cairo_calls();
  if (!m_surface || !cairo.direct_ok() || rects.empty()) return rects;
  void* gdk_window = window.GTKGetDrawingWindow();
  // On Wayland a window's pixels change only through its frames; an
  // unmapped or hidden window gets its paint when it shows.
  if (!gdk_window || !is_x11_gdk_window(gdk_window) || !cairo.viewable(gdk_window)) return rects;
  if (put_rects(gdk_window, rects)) return {};
  void* cr = cairo.window_cairo(gdk_window);
  if (!cr) return rects;
  std::vector<wxRect> left;
  for (const wxRect& r : rects)
    if (!paint_into(cr, r, r.x, r.y)) left.push_back(r);
  cairo.destroy_cr(cr);
  return left;
#else
  (void)window;
  return rects;
#endif
}

bool CPaintSurface::put_rects(void* gdk_window, const std::vector<wxRect>& rects)
{
  const gdk_x11_calls_t& gdk = gdk_x11_calls();
  const cairo_calls_t& cairo = cairo_calls();
  if (!gdk.ok() || !m_surface || gdk.scale(gdk_window) != 1) return false;
  const wxRect window_area(0, 0, gdk.width(gdk_window), gdk.height(gdk_window));
  const wxRect surface_area(0, 0, m_w, m_h);
  for (const wxRect& r : rects)
    if (r.IsEmpty() || !surface_area.Contains(r) || !window_area.Contains(r)) return false;
  // A child window of the toolkit's own (not one of the X server's) draws
  // into the nearest native one, at its offset there.
  void* native = gdk_window;
  int dx = 0, dy = 0;
  for (int depth = 0; !gdk.has_native(native); ++depth) {
    int x = 0, y = 0;
    gdk.position(native, &x, &y);
    dx += x;
    dy += y;
    native = gdk.parent(native);
    if (!native || depth > 16) return false;
  }
  void* gdk_visual = gdk.visual(native);
  if (!gdk_visual || gdk.depth(gdk_visual) != 24) return false;
  auto* visual = static_cast<Visual*>(gdk.xvisual(gdk_visual));
  void* gdk_display = gdk.window_display(native);
  auto* display = gdk_display ? static_cast<Display*>(gdk.xdisplay(gdk_display)) : nullptr;
  // The surface's words are 0x00RRGGBB in this machine's byte order: they
  // go as they are only to a server that takes that layout.
  constexpr int kHostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (!visual || !display || visual->c_class != TrueColor || visual->red_mask != 0xff0000 ||
      visual->green_mask != 0xff00 || visual->blue_mask != 0xff || ImageByteOrder(display) != kHostOrder)
    return false;
  const Window drawable = gdk.xid(native);
  if (!drawable) return false;
  cairo.flush(m_surface);
  XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(cairo.data(m_surface)),
                               unsigned(m_w), unsigned(m_h), 32, cairo.stride(m_surface));
  if (!image) return false;
  const bool fits = image->bits_per_pixel == 32;
  if (fits) {
    gdk.trap_push(gdk_display);
    const GC gc = put_gc(display, drawable);
    for (const wxRect& r : rects)
      XPutImage(display, drawable, gc, image, r.x, r.y, r.x + dx, r.y + dy, unsigned(r.width), unsigned(r.height));
    gdk.trap_pop_ignored(gdk_display);
  }
  image->data = nullptr;  // the surface's, not the image's to free
  XDestroyImage(image);
  return fits;
}

bool CPaintSurface::paint_into(void* cr, const wxRect& r, int x, int y)
{
  if (!m_surface || !cr || r.IsEmpty() || !wxRect(0, 0, m_w, m_h).Contains(r)) return false;
  const cairo_calls_t& cairo = cairo_calls();
  // A surface over just the rectangle's pixels (no copy): drawn on the
  // display server's side, the source goes over in full, and the whole
  // picture would be sent for every small paint.
  const int stride = cairo.stride(m_surface);
  unsigned char* at = cairo.data(m_surface) + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
  void* part = cairo.create_for_data(at, kFormatRgb24, r.width, r.height, stride);
  if (!part) return false;
  const bool ok = cairo.status(part) == 0;
  if (ok) {
    cairo.save(cr);
    cairo.set_operator(cr, kOperatorSource);
    cairo.set_source_surface(cr, part, double(x), double(y));
    cairo.rectangle(cr, x, y, r.width, r.height);
    cairo.fill(cr);
    cairo.restore(cr);
  }
  cairo.destroy(part);
  return ok;
}
