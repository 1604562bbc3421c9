/*
 * Tests for null first, then for the GDK window's type.
 */
#include "platform/x11_window.h"

#include <gdk/gdkx.h>

bool is_x11_gdk_window(GdkWindow* gdk_window) { return gdk_window && GDK_IS_X11_WINDOW(gdk_window); }
