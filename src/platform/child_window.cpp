#include "platform/child_window.h"
#include "platform/process_function.h"

#include <wx/window.h>

namespace {

// The two GTK calls, looked up in the running process: the toolkit's
// library is loaded by wxWidgets itself, and its headers are not needed
// for two functions of one pointer and an integer each.
struct gtk_calls_t {
  using set_child_visible_t = void (*)(void* widget, int visible);
  using get_visible_t = int (*)(void* widget);
  set_child_visible_t set_child_visible = nullptr;
  get_visible_t get_visible = nullptr;
  bool ok() const { return set_child_visible && get_visible; }
};

const gtk_calls_t& gtk_calls()
{
  static const gtk_calls_t calls = [] {
    gtk_calls_t c;
#ifdef __WXGTK__
    look_up_function(c.set_child_visible, "gtk_widget_set_child_visible");
    look_up_function(c.get_visible, "gtk_widget_get_visible");
#endif
    return c;
  }();
  return calls;
}

}  // namespace

bool show_child_in_place(wxWindow& child, bool show)
{
  if (child.IsShown() == show) return false;
  const gtk_calls_t& gtk = gtk_calls();
  void* widget = child.GetHandle();
  // A widget GTK itself holds hidden (one created hidden) needs GTK's own
  // show once; from then on it stays in the layout.
  if (child.IsTopLevel() || !gtk.ok() || !widget || !gtk.get_visible(widget)) return child.wxWindow::Show(show);
  gtk.set_child_visible(widget, show ? 1 : 0);
  child.wxWindowBase::Show(show);
  wxShowEvent event(child.GetId(), show);
  event.SetEventObject(&child);
  child.HandleWindowEvent(event);
  return true;
}
