// Where the X server really shows the top-level windows (the toolkit's own
// idea of a window's place can differ from it until the server moves it).
#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The screen rectangles of the mapped windows directly under the root (the
// program's top-level windows when no window manager runs), in stacking
// order, bottom first.
std::vector<wxRect> mapped_top_level_rects();
