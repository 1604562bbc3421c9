#include "platform/frame_sync.h"
#include "platform/x11_window.h"

#include <wx/window.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

void frame_sync_only_with_compositor(wxWindow& top)
{
  if (!top.IsTopLevel()) return;
  GtkWidget* widget = top.GetHandle();
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  // Only an X11 window has the setting (a Wayland one has no such question).
  if (!is_x11_gdk_window(window)) return;
  GdkScreen* screen = gdk_window_get_screen(window);
  if (!screen || gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN")))
    return;
  gdk_x11_window_set_frame_sync_enabled(window, false);
}
