#include "platform/child_window.h"

#include <wx/window.h>

#include <gtk/gtk.h>

bool show_child_in_place(wxWindow& child, bool show)
{
  if (child.IsShown() == show) return false;
  GtkWidget* widget = child.GetHandle();
  // A widget GTK itself holds hidden (one created hidden) needs GTK's own
  // show once; from then on it stays in the layout.
  if (child.IsTopLevel() || !widget || !gtk_widget_get_visible(widget)) return child.wxWindow::Show(show);
  gtk_widget_set_child_visible(widget, show);
  child.wxWindowBase::Show(show);
  wxShowEvent event(child.GetId(), show);
  event.SetEventObject(&child);
  child.HandleWindowEvent(event);
  return true;
}
