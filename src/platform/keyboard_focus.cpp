#include "platform/keyboard_focus.h"
#include "platform/process_function.h"

#include <wx/window.h>

#include <cstdint>

namespace {

// The GDK, GTK and GObject calls, looked up in the running process (see
// process_function.h).
struct focus_calls_t {
  using map_handler_t = int (*)(void* widget, void* event, void* data);
  using connect_t = unsigned long (*)(void* instance, const char* signal, map_handler_t handler, void* data,
                                      void* destroy_data, int flags);
  using get_window_t = void* (*)(void* widget);
  using get_type_t = unsigned long (*)();
  using is_a_t = int (*)(void* instance, unsigned long type);
  using server_time_t = uint32_t (*)(void* window);
  using focus_t = void (*)(void* window, uint32_t timestamp);
  using raise_t = void (*)(void* window);
  using is_viewable_t = int (*)(void* window);
  connect_t connect = nullptr;
  get_window_t widget_window = nullptr;
  get_type_t x11_window_type = nullptr;
  is_a_t is_a = nullptr;
  server_time_t server_time = nullptr;
  focus_t focus = nullptr;
  raise_t raise = nullptr;
  is_viewable_t viewable = nullptr;
  bool ok() const { return connect && widget_window && x11_window_type && is_a && server_time && focus; }
};

const focus_calls_t& focus_calls()
{
  static const focus_calls_t calls = [] {
    focus_calls_t c;
#ifdef __WXGTK3__
    look_up_function(c.connect, "g_signal_connect_data");
    look_up_function(c.widget_window, "gtk_widget_get_window");
    look_up_function(c.x11_window_type, "gdk_x11_window_get_type");
    look_up_function(c.is_a, "g_type_check_instance_is_a");
    look_up_function(c.server_time, "gdk_x11_get_server_time");
    look_up_function(c.focus, "gdk_window_focus");
    look_up_function(c.raise, "gdk_window_raise");
    look_up_function(c.viewable, "gdk_window_is_viewable");
#endif
    return c;
  }();
  return calls;
}

// "map-event" of the window's widget: the X server (or the window manager)
// has put the window on the screen.
int on_mapped(void* widget, void*, void*)
{
  const focus_calls_t& gtk = focus_calls();
  void* window = gtk.widget_window(widget);
  if (window && gtk.is_a(window, gtk.x11_window_type())) gtk.focus(window, gtk.server_time(window));
  return 0;  // the toolkit's own handlers run as well
}

}  // namespace

void take_keyboard_when_mapped(wxWindow& top)
{
  const focus_calls_t& gtk = focus_calls();
  if (!gtk.ok() || !top.IsTopLevel() || !top.GetHandle()) return;
  gtk.connect(top.GetHandle(), "map-event", &on_mapped, nullptr, nullptr, 0);
}

namespace {

// The X11 GDK window of a top-level toolkit window, or null.
void* x11_window_of(const wxWindow& top)
{
  const focus_calls_t& gtk = focus_calls();
  if (!gtk.ok() || !top.IsTopLevel() || !top.GetHandle()) return nullptr;
  void* window = gtk.widget_window(top.GetHandle());
  return window && gtk.is_a(window, gtk.x11_window_type()) ? window : nullptr;
}

}  // namespace

void take_keyboard_now(wxWindow& top)
{
  const focus_calls_t& gtk = focus_calls();
  void* window = x11_window_of(top);
  if (window && gtk.viewable && gtk.viewable(window)) {
    gtk.focus(window, gtk.server_time(window));
    return;
  }
  take_keyboard_when_mapped(top);
}

void raise_without_keyboard(wxWindow& top)
{
  const focus_calls_t& gtk = focus_calls();
  void* window = x11_window_of(top);
  if (window && gtk.raise) gtk.raise(window);
}
