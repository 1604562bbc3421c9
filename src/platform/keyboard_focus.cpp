#include "platform/keyboard_focus.h"
#include "platform/x11_window.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// "map-event" of the window's widget: the X server (or the window manager)
// has put the window on the screen. Once: a window shown again later
// without the keyboard leaves it where it is.
gboolean on_mapped(GtkWidget* widget, GdkEvent*, gpointer)
{
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_mapped), nullptr);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (is_x11_gdk_window(window)) gdk_window_focus(window, gdk_x11_get_server_time(window));
  return FALSE;  // the toolkit's own handlers run as well
}

// The X11 GDK window of a top-level toolkit window, or null.
GdkWindow* x11_window_of(const wxWindow& top)
{
  if (!top.IsTopLevel() || !top.GetHandle()) return nullptr;
  GdkWindow* window = gtk_widget_get_window(top.GetHandle());
  return is_x11_gdk_window(window) ? window : nullptr;
}

}  // namespace

void take_keyboard_when_mapped(wxWindow& top)
{
  if (!top.IsTopLevel() || !top.GetHandle()) return;
  g_signal_handlers_disconnect_by_func(top.GetHandle(), reinterpret_cast<gpointer>(on_mapped), nullptr);
  g_signal_connect(top.GetHandle(), "map-event", G_CALLBACK(on_mapped), nullptr);
}

void take_keyboard_now(wxWindow& top)
{
  GdkWindow* window = x11_window_of(top);
  if (window && gdk_window_is_viewable(window)) {
    gdk_window_focus(window, gdk_x11_get_server_time(window));
    return;
  }
  take_keyboard_when_mapped(top);
}

void raise_without_keyboard(wxWindow& top)
{
  if (GdkWindow* window = x11_window_of(top)) gdk_window_raise(window);
}

bool keep_focused_control(wxWindow& top, wxWindow& control)
{
  GtkWidget* widget = top.IsTopLevel() ? top.GetHandle() : nullptr;
  if (!widget || !GTK_IS_WINDOW(widget) || gtk_window_get_focus(GTK_WINDOW(widget))) return false;
  if (!control.IsShownOnScreen() || !control.IsEnabled()) return false;
  control.SetFocus();
  return true;
}

bool window_manager_runs()
{
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen || !GDK_IS_X11_SCREEN(screen)) return false;
  return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}
