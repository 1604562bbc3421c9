// Showing and hiding a child window in place.
#pragma once

class wxWindow;

// Shows or hides `child` like wxWindow::Show (the window's shown flag, a
// wxShowEvent), without the relayout of its parent. GTK's show and hide of
// a child widget queue a resize of the parent, and that resize repaints the
// parent's whole client area: a window whose controls come and go (the
// table's action buttons) would repaint everything each time one of them
// does. Here the child stays in its parent's layout and is only mapped or
// unmapped (GTK's child visibility), which exposes nothing but its own
// rectangle. Where that is not possible (another toolkit) the ordinary
// show or hide runs. Returns whether the shown state changed.
bool show_child_in_place(wxWindow& child, bool show);
