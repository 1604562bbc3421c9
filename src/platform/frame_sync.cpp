#include "platform/frame_sync.h"
#include "platform/process_function.h"
#include "platform/x11_window.h"

#include <wx/window.h>

namespace {

// The GDK and GObject calls, looked up in the running process (the
// toolkit's libraries are loaded by wxWidgets; their headers are not needed
// for a handful of pointer-and-integer functions).
struct gdk_calls_t {
  using get_window_t = void* (*)(void* widget);
  using get_screen_t = void* (*)(void* window);
  using intern_t = void* (*)(const char* name);
  using supports_t = int (*)(void* screen, void* atom);
  using set_enabled_t = void (*)(void* window, int enabled);
  get_window_t widget_window = nullptr;
  get_screen_t window_screen = nullptr;
  intern_t intern = nullptr;
  supports_t supports_hint = nullptr;
  set_enabled_t set_frame_sync = nullptr;
  bool ok() const
  {
    return widget_window && window_screen && intern && supports_hint && set_frame_sync;
  }
};

const gdk_calls_t& gdk_calls()
{
  static const gdk_calls_t calls = [] {
    gdk_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.widget_window, "gtk_widget_get_window");
    look_up_function(c.window_screen, "gdk_window_get_screen");
    look_up_function(c.intern, "gdk_atom_intern_static_string");
    look_up_function(c.supports_hint, "gdk_x11_screen_supports_net_wm_hint");
    look_up_function(c.set_frame_sync, "gdk_x11_window_set_frame_sync_enabled");
#endif
    return c;
  }();
  return calls;
}

}  // namespace

void frame_sync_only_with_compositor(wxWindow& top)
{
  const gdk_calls_t& gdk = gdk_calls();
  if (!gdk.ok() || !top.IsTopLevel()) return;
  void* widget = top.GetHandle();
  void* window = widget ? gdk.widget_window(widget) : nullptr;
  // Only an X11 window has the setting (a Wayland one has no such question).
  if (!is_x11_gdk_window(window)) return;
  void* screen = gdk.window_screen(window);
  if (!screen || gdk.supports_hint(screen, gdk.intern("_NET_WM_FRAME_DRAWN"))) return;
  gdk.set_frame_sync(window, 0);
}
