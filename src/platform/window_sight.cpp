/*
 * Tells what lies over a top-level window, in two ways that share no state. One connects to the
 * widget's visibility event and passes each X state on, as a cover value, to a callback held on
 * the heap. The other asks the X server on demand: it walks the window tree and cuts the windows
 * stacked higher down to the client area. That one answers with an empty list when it cannot tell.
 */
#include "platform/window_sight.h"
#include "platform/x11_window.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace {

using changed_t = std::function<void(window_cover_t)>;

gboolean on_visibility(GtkWidget*, GdkEventVisibility* e, gpointer data)
{
  if (!e || !data) return FALSE;
  const window_cover_t cover = e->state == GDK_VISIBILITY_FULLY_OBSCURED ? window_cover_t::wholly
                               : e->state == GDK_VISIBILITY_PARTIAL ? window_cover_t::partly
                                                                    : window_cover_t::none;
  (*static_cast<changed_t*>(data))(cover);
  return FALSE;  // the toolkit's own handlers run as well
}

// Runs when the signal connection is destroyed and frees the callback that was handed over to it.
void forget(gpointer data, GClosure*) { delete static_cast<changed_t*>(data); }

// Whether a compositing manager runs on the display's default screen.
bool compositing(Display* display)
{
  // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0, so
  // an owner means one is running.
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
  // Climbs to the child of the root, because stacking order is compared among the root's children
  // and a framed window is not one of them.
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
    // A window may have gone since the list was read; its attributes then fail and it is skipped.
    if (!above || !XGetWindowAttributes(display, children[i], &a)) continue;
    if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
    // X gives the size without the border, hence twice its width. With the client at (100, 50)
    // sized 800x600, a borderless 400x300 window at (700, 500) is cut to 200x150 and stored at
    // (600, 450).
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
  if (!top.IsTopLevel() || !top.GetHandle() || !changed) return;
  // The handler's copy lives as long as the connection (the widget's).
  auto data = std::make_unique<changed_t>(std::move(changed));
  gtk_widget_add_events(top.GetHandle(), GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect_data(top.GetHandle(), "visibility-notify-event", G_CALLBACK(on_visibility), data.release(),
                        &forget, GConnectFlags(0));
}

std::vector<wxRect> window_covered_parts(wxWindow& top)
{
  if (!top.IsTopLevel() || !top.GetHandle()) return {};
  GdkWindow* window = gtk_widget_get_window(top.GetHandle());
  if (!is_x11_gdk_window(window)) return {};
  GdkDisplay* gdk_display = gdk_window_get_display(window);
  Display* display = gdk_display ? gdk_x11_display_get_xdisplay(gdk_display) : nullptr;
  if (!display) return {};
  const wxSize size = top.GetClientSize();
  // A window that goes meanwhile is no error of ours.
  gdk_x11_display_error_trap_push(gdk_display);
  std::vector<wxRect> out = covered_parts(display, gdk_x11_window_get_xid(window), size.x, size.y);
  // An X error leaves the list doubtful, so it is dropped whole.
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0) out.clear();
  return out;
}
