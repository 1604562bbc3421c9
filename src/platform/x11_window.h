// Whether a GDK window is one of the X11 back-end's (not Wayland's): some
// settings and drawing outside a paint exist for those only.
#pragma once

// False for a null window and when the toolkit is not GTK with GDK's X11
// back-end loaded.
bool is_x11_gdk_window(void* gdk_window);
