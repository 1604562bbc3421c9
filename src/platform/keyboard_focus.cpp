#include "platform/keyboard_focus.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// "map-event" of the window's widget: the X server (or the window manager)
// has put the window on the screen.
gboolean on_mapped(GtkWidget* widget, GdkEvent*, gpointer)
{
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window && GDK_IS_X11_WINDOW(window)) gdk_window_focus(window, gdk_x11_get_server_time(window));
  return 0;  // the toolkit's own handlers run as well
}

}  // namespace

void take_keyboard_when_mapped(wxWindow& top)
{
  if (!top.IsTopLevel() || !top.GetHandle()) return;
  g_signal_connect(top.GetHandle(), "map-event", G_CALLBACK(on_mapped), nullptr);
}
