#include "platform/window_sight.h"
#include "platform/process_function.h"
#include "platform/x11_window.h"

#include <wx/window.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace {

// The GTK, GDK and GObject calls, looked up in the running process (see
// process_function.h).
struct sight_calls_t {
  using event_handler_t = int (*)(void* widget, void* event, void* data);
  using destroy_t = void (*)(void* data, void* closure);
  using connect_t = unsigned long (*)(void* instance, const char* signal, event_handler_t handler, void* data,
                                      destroy_t destroy_data, int flags);
  using add_events_t = void (*)(void* widget, int events);
  connect_t connect = nullptr;
  add_events_t add_events = nullptr;
  void* (*widget_window)(void* widget) = nullptr;
  void* (*window_display)(void* gdk_window) = nullptr;
  void* (*xdisplay)(void* gdk_display) = nullptr;  // Display*
  unsigned long (*xid)(void* gdk_window) = nullptr;
  void (*trap_push)(void* gdk_display) = nullptr;
  int (*trap_pop)(void* gdk_display) = nullptr;
  bool ok() const { return connect && add_events; }
  bool x11() const { return widget_window && window_display && xdisplay && xid && trap_push && trap_pop; }
};

const sight_calls_t& sight_calls()
{
  static const sight_calls_t calls = [] {
    sight_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.connect, "g_signal_connect_data");
    look_up_function(c.add_events, "gtk_widget_add_events");
    look_up_function(c.widget_window, "gtk_widget_get_window");
    look_up_function(c.window_display, "gdk_window_get_display");
    look_up_function(c.xdisplay, "gdk_x11_display_get_xdisplay");
    look_up_function(c.xid, "gdk_x11_window_get_xid");
    look_up_function(c.trap_push, "gdk_x11_display_error_trap_push");
    look_up_function(c.trap_pop, "gdk_x11_display_error_trap_pop");
#endif
    return c;
  }();
  return calls;
}

// GDK's mask bit for the server's visibility reports, and the report itself
// (GdkEventVisibility) with its states.
constexpr int kVisibilityNotifyMask = 1 << 17;
struct visibility_event_t {
  int type;
  void* window;
  signed char send_event;
  int state;
};
enum { kUnobscured = 0, kPartiallyObscured = 1, kFullyObscured = 2 };

using changed_t = std::function<void(window_cover_t)>;

int on_visibility(void*, void* event, void* data)
{
  const auto* e = static_cast<const visibility_event_t*>(event);
  if (!e || !data) return 0;
  const window_cover_t cover = e->state == kFullyObscured     ? window_cover_t::wholly
                               : e->state == kPartiallyObscured ? window_cover_t::partly
                                                                : window_cover_t::none;
  (*static_cast<changed_t*>(data))(cover);
  return 0;  // the toolkit's own handlers run as well
}

void forget(void* data, void*) { delete static_cast<changed_t*>(data); }

// Whether a compositing manager runs on the display's default screen.
bool compositing(Display* display)
{
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  return selection != None && XGetSelectionOwner(display, selection) != None;
}

std::vector<wxRect> covered_parts(Display* display, Window window, int width, int height)
{
  std::vector<wxRect> out;
  if (compositing(display)) return out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // The window's top-level ancestor (the window manager's frame, if any).
  Window top = window;
  for (;;) {
    if (!XQueryTree(display, top, &root, &parent, &children, &count)) return out;
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  int x0 = 0, y0 = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, window, root, 0, 0, &x0, &y0, &child)) return out;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return out;
  // Bottom to top: every viewable window after ours lies over it.
  bool above = false;
  const wxRect client(x0, y0, width, height);
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == top) {
      above = true;
      continue;
    }
    XWindowAttributes a;
    if (!above || !XGetWindowAttributes(display, children[i], &a)) continue;
    if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
    wxRect r(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
    r.Intersect(client);
    if (!r.IsEmpty()) out.push_back(wxRect(r.x - x0, r.y - y0, r.width, r.height));
  }
  if (children) XFree(children);
  return out;
}

}  // namespace

void follow_window_cover(wxWindow& top, std::function<void(window_cover_t cover)> changed)
{
  const sight_calls_t& gtk = sight_calls();
  if (!gtk.ok() || !top.IsTopLevel() || !top.GetHandle() || !changed) return;
  // The handler's copy lives as long as the connection (the widget's).
  auto data = std::make_unique<changed_t>(std::move(changed));
  gtk.add_events(top.GetHandle(), kVisibilityNotifyMask);
  gtk.connect(top.GetHandle(), "visibility-notify-event", &on_visibility, data.release(), &forget, 0);
}

std::vector<wxRect> window_covered_parts(wxWindow& top)
{
  const sight_calls_t& gtk = sight_calls();
  if (!gtk.x11() || !top.IsTopLevel() || !top.GetHandle()) return {};
  void* window = gtk.widget_window(top.GetHandle());
  if (!is_x11_gdk_window(window)) return {};
  void* gdk_display = gtk.window_display(window);
  auto* display = gdk_display ? static_cast<Display*>(gtk.xdisplay(gdk_display)) : nullptr;
  if (!display) return {};
  const wxSize size = top.GetClientSize();
  // A window that goes meanwhile is no error of ours.
  gtk.trap_push(gdk_display);
  std::vector<wxRect> out = covered_parts(display, Window(gtk.xid(window)), size.x, size.y);
  if (gtk.trap_pop(gdk_display) != 0) out.clear();
  return out;
}
