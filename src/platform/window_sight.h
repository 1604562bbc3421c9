// How much of a top-level window can be seen: the X server's word on
// windows that others lie over.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

class wxWindow;

enum class window_cover_t {
  none,    // nothing lies over the window (or nobody can tell)
  partly,  // other windows lie over some of it
  wholly,  // other windows lie over all of it
};

// From now on `changed(cover)` runs on the GUI thread each time the X
// server reports that what lies over `top` (a top-level window, created)
// changed between none, partly and wholly. Where the server cannot tell (a
// compositing window manager draws every window off the screen first) it
// reports the window uncovered, and so does this. A part of the window that
// comes out from under others is exposed, and painted by the toolkit (the
// server sends the report before the exposure). Other toolkits and
// back-ends: `changed` never runs.
void follow_window_cover(wxWindow& top, std::function<void(window_cover_t cover)> changed);

// The parts of `top`'s client area that other top-level windows lying
// above it cover now, in client coordinates (a few round trips to the X
// server). Empty when none does, under a compositing manager (there a
// covered window's pixels still show in its effects and previews, and
// nothing is exposed when it comes out from under another), and where the
// server cannot be asked.
std::vector<wxRect> window_covered_parts(wxWindow& top);
