#include "x11_windows.h"

#include <X11/Xlib.h>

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
