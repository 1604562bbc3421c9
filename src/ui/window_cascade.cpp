/*
 * Starts at the centre and steps diagonally until a corner is free, wrapping to the area's top
 * left.
 */
#include "ui/window_cascade.h"

#include <algorithm>

wxPoint cascade_position(const wxRect& area, const wxSize& size, const std::vector<wxPoint>& taken, int step)
{
  const wxPoint centre(area.x + area.width / 2 - size.x / 2, area.y + area.height / 2 - size.y / 2);
  auto is_taken = [&](const wxPoint& p) { return std::find(taken.begin(), taken.end(), p) != taken.end(); };
  auto fits = [&](const wxPoint& p) {
    // GetRight and GetBottom are inclusive, hence the + 1.
    return p.x + size.x <= area.GetRight() + 1 && p.y + size.y <= area.GetBottom() + 1;
  };
  wxPoint p = centre;
  // One place per open window at most: the search always ends.
  for (size_t i = 0; i <= taken.size() && is_taken(p); ++i) {
    wxPoint next(p.x + step, p.y + step);
    // Area 1000x800 at (0, 0), window 800x600, step 28: (100, 100) runs to (184, 184); 212 + 800
    // passes 1000, so (0, 0) follows.
    if (!fits(next)) next = area.GetTopLeft();
    p = next;
  }
  return p;
}
