// Whether a GDK window is one of the X11 back-end's (not Wayland's): some
// settings and drawing outside a paint exist for those only.
#pragma once

#include <wx/defs.h>

// False for a null window.
bool is_x11_gdk_window(GdkWindow* gdk_window);
