// The rectangles a paint really has to cover.
#pragma once

#include <vector>

#include <wx/gdicmn.h>

class wxDC;

// Under GTK 3 a window's update region is only the bounding box of what was
// invalidated (wxWidgets keeps the extents of the paint's clip), so damage
// in two corners of a window would repaint everything between them. The
// paint context's clip still holds the real rectangles: this reads them,
// in window coordinates. False (and `out` empty) when they cannot be had;
// the caller then paints the update region.
bool paint_clip_rects(const wxDC& paint_dc, std::vector<wxRect>& out);
