// Whether a top-level window can be seen at all: the X server's word on
// windows that others lie over.
#pragma once

#include <functional>

class wxWindow;

// From now on `changed(covered)` runs on the GUI thread each time the X
// server reports that `top` (a top-level window, created) became wholly
// covered by other windows (true) or came partly or wholly into view again
// (false). Where the server cannot tell (a compositing window manager draws
// every window off the screen first) it reports the window uncovered, and
// so does this. A window coming out from under others is painted by the
// toolkit where it shows (the server sends the report before the exposure).
// Other toolkits and back-ends: `changed` never runs.
void follow_window_cover(wxWindow& top, std::function<void(bool covered)> changed);
