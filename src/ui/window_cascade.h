// Where a new table or tournament window opens: centred on the display, and
// moved down and right, step by step, past the windows already standing
// there, so that each one shows its title bar.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The top-left corner for a window of `size` in `area`, given the top-left
// corners of the windows already open; `step` apart diagonally. Starts again
// at the area's top left when the next step would leave the area.
wxPoint cascade_position(const wxRect& area, const wxSize& size, const std::vector<wxPoint>& taken, int step = 28);
