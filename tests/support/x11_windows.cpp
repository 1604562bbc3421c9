/*
 * Asks the X server directly where windows show, and sets the pointer, window or screen state that
 * a test needs. Each public function opens its own connection and closes it before returning, so
 * calls share none; when it cannot open, the result is an empty list, false, no action or an error
 * text. The window list trusts the window manager's stacking order only after finding one alive,
 * and otherwise takes the root's children. The screen size object saves the old mode, creates a
 * new one and switches to it; its destructor goes back through the same resize step.
 */
#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace {

// Closes the connection on every early return. unique_ptr skips its deleter for null, so a failed
// XOpenDisplay needs no case here.
struct display_closer {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using display_ptr = std::unique_ptr<Display, display_closer>;

// The child of the root that holds `w` (its frame under a window manager).
Window top_level_of(Display* display, Window w)
{
  // Climbs until the parent is the root. Client, frame, root gives the frame; without a frame the
  // window itself comes back. Zero, the root or a failed query gives 0.
  const Window root = DefaultRootWindow(display);
  while (w && w != root) {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &r, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return w;
    w = parent;
  }
  return 0;
}

std::string title_of(Display* display, Window w)
{
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Success alone is not enough: the call also succeeds when the property is missing or has
  // another type. The length of 1024 counts 32-bit units, so up to 4096 bytes are read, and at
  // format 8 `items` is the number of bytes.
  if (XGetWindowProperty(display, w, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &items, &left, &data) ==
          Success &&
      type == utf8_string && format == 8 && data)
    title.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// The window's rectangle on the screen; false when it does not show.
bool shown_rect(Display* display, Window w, wxRect& out)
{
  XWindowAttributes a{};
  // IsViewable needs all ancestors mapped too, so a client in an unmapped frame does not show. On
  // false `out` is left untouched, which stacked_windows relies on for `outer`.
  if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return false;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes place a window relative to its parent, which may be a frame, so its origin is
  // translated to the root. A frame at (100, 80) with its client at (1, 24) inside gives (101,
  // 104).
  XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  out = wxRect(x, y, a.width, a.height);
  return true;
}

// The windows of _NET_CLIENT_LIST_STACKING, bottom first; false when the
// root has no such list (no window manager).
bool wm_stacking(Display* display, std::vector<Window>& out)
{
  // True looks the atom up without creating it; 0 means that nobody on this server has named the
  // property yet.
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
  if (list == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format, &items,
                         &left, &data) != Success ||
      type != XA_WINDOW || format != 32) {
    if (data) XFree(data);
    return false;
  }
  // Xlib delivers format 32 items as longs, 8 bytes each on 64-bit Linux, so reading them as
  // 32-bit integers would split every id.
  const auto* ids = reinterpret_cast<const unsigned long*>(data);
  out.assign(ids, ids + items);
  XFree(data);
  return true;
}

// The window manager's check window, when one runs: the root names it and
// it names itself (a window manager that ended leaves the root's property
// behind, naming a window that is gone).
bool window_manager_runs(Display* d)
{
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (!check) return false;
  auto read_check = [&](Window w, Window& named) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left, &data) ==
                  Success &&
              type == XA_WINDOW && items == 1 && data;
    if (ok) named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return ok;
  };
  Window child = 0, self = 0;
  if (!read_check(DefaultRootWindow(d), child) || !child) return false;
  // A gone window answers BadWindow: caught, not fatal.
  XSync(d, False);
  // Xlib takes a plain function pointer, so the handler can capture nothing and reaches the flag
  // only because it is static. It is reset on each call.
  static bool bad = false;
  bad = false;
  // The handler applies to the whole process, so it is swapped in for this one read only. The sync
  // before it leaves earlier errors to the former handler; the sync after it collects late ones
  // before that handler returns.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    bad = true;
    return 0;
  });
  const bool named = read_check(child, self);
  XSync(d, False);
  XSetErrorHandler(previous);
  // An id since reused by an unrelated window raises no error, but that window does not name
  // itself, so the comparison rejects it.
  return !bad && named && self == child;
}
}  // namespace

std::vector<wxRect> mapped_top_level_rects()
{
  std::vector<wxRect> out;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return out;
  const Window root = DefaultRootWindow(display);
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &r, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
      out.emplace_back(x, y, a.width, a.height);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return out;
}

std::vector<stacked_window_t> stacked_windows()
{
  std::vector<stacked_window_t> out;
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) return out;
  Display* d = display.get();
  const bool managed = window_manager_runs(d);
  std::vector<Window> order;
  // A list on the root may outlast the window manager that wrote it, so it is read only while one
  // is alive.
  if (!managed || !wm_stacking(d, order)) {
    order.clear();
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &r, &parent, &children, &count)) order.assign(children, children + count);
    if (children) XFree(children);
  }
  for (const Window w : order) {
    stacked_window_t s;
    if (!shown_rect(d, w, s.rect) || s.rect.width <= 1 || s.rect.height <= 1) continue;
    s.id = w;
    s.title = title_of(d, w);
    if (s.title.empty()) continue;
    // Starting from `rect` keeps `outer` filled in when there is no frame or the frame does not
    // show.
    s.outer = s.rect;
    if (const Window top = top_level_of(d, w); top && top != w) shown_rect(d, top, s.outer);
    out.push_back(s);
  }
  return out;
}

bool pointer_grabbed()
{
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) return false;
  Display* d = display.get();
  // Finds a grab by trying one. A trial that succeeds is released at once, so that it does not
  // keep the pointer from the program; failures other than the two tested below count as not
  // grabbed.
  const int result = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  return result == AlreadyGrabbed || result == GrabFrozen;
}

void restore_window(unsigned long id)
{
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) return;
  Display* d = display.get();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = id;
  ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 2;  // a pager or task bar asks
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XSync(d, False);
}

scoped_screen_size::scoped_screen_size(int width, int height)
{
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) {
    m_error = "no display";
    return;
  }
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(d, &event_base, &error_base)) {
    m_error = "the X server has no RandR";
    return;
  }
  XRRScreenResources* res = XRRGetScreenResources(d, root);
  if (!res || res->ncrtc < 1 || res->noutput < 1) {
    if (res) XRRFreeScreenResources(res);
    m_error = "the X server shows no monitor";
    return;
  }
  // Saved before anything changes, for the destructor. A monitor that is off has mode 0, and the
  // constructor then fails without resizing.
  XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, res, res->crtcs[0]);
  if (crtc) {
    m_old_mode = crtc->mode;
    m_old_width = int(crtc->width);
    m_old_height = int(crtc->height);
    XRRFreeCrtcInfo(crtc);
  }
  // A mode of the new size for the one monitor.
  std::string name = std::to_string(width) + "x" + std::to_string(height) + "_test";
  XRRModeInfo info{};
  info.width = unsigned(width);
  info.height = unsigned(height);
  // Totals equal to the visible size leave no blanking, so the clock is 60 Hz times the pixels:
  // 800 x 600 gives 28,800,000.
  info.hTotal = unsigned(width);
  info.vTotal = unsigned(height);
  info.dotClock = 60ul * unsigned(width) * unsigned(height);
  info.name = name.data();
  info.nameLength = unsigned(name.size());
  m_mode = XRRCreateMode(d, root, &info);
  XRRAddOutputMode(d, res->outputs[0], m_mode);
  XRRFreeScreenResources(res);
  XSync(d, False);
  if (!m_old_mode || !resize(width, height, m_mode)) {
    m_error = "the screen cannot take " + name;
    return;
  }
  m_ok = true;
}

scoped_screen_size::~scoped_screen_size()
{
  // The old mode goes back first, since a mode in use cannot be destroyed; for the same reason the
  // new one is taken off the output before it is destroyed.
  if (m_ok) resize(m_old_width, m_old_height, m_old_mode);
  if (!m_mode) return;
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) return;
  Display* d = display.get();
  if (XRRScreenResources* res = XRRGetScreenResources(d, DefaultRootWindow(d))) {
    if (res->noutput > 0) XRRDeleteOutputMode(d, res->outputs[0], m_mode);
    XRRFreeScreenResources(res);
  }
  XRRDestroyMode(d, m_mode);
  XSync(d, False);
}

// The monitor off, the screen at its new size, the monitor on again in
// `mode` (the screen may not be smaller than a monitor on it).
bool scoped_screen_size::resize(int width, int height, unsigned long mode)
{
  display_ptr display(XOpenDisplay(nullptr));
  if (!display) return false;
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  XRRScreenResources* res = XRRGetScreenResources(d, root);
  if (!res) return false;
  // A fresh connection knows the current size, so the millimetres can be scaled with the pixels to
  // keep the density: 500 mm at 1000 pixels becomes 400 mm at 800.
  const int mm_width = DisplayWidthMM(d, DefaultScreen(d)), mm_height = DisplayHeightMM(d, DefaultScreen(d));
  const int px_width = DisplayWidth(d, DefaultScreen(d)), px_height = DisplayHeight(d, DefaultScreen(d));
  bool done = XRRSetCrtcConfig(d, res, res->crtcs[0], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0) == Success;
  XRRSetScreenSize(d, root, width, height, std::max(1, mm_width * width / std::max(1, px_width)),
                   std::max(1, mm_height * height / std::max(1, px_height)));
  RROutput output = res->outputs[0];
  // The call stands before `&& done`, so the monitor is switched on again even when switching it
  // off failed.
  done = XRRSetCrtcConfig(d, res, res->crtcs[0], CurrentTime, 0, 0, mode, RR_Rotate_0, &output, 1) == Success && done;
  XRRFreeScreenResources(res);
  XSync(d, False);
  // Asks the server again, because DisplayWidth keeps the value from when the connection opened
  // and XRRSetScreenSize returns no result.
  XWindowAttributes attrs{};
  return done && XGetWindowAttributes(d, root, &attrs) && attrs.width == width && attrs.height == height;
}
