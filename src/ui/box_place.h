// Where a box goes on the screen, decided without a display: a box never
// hides another box, and a box of the room never covers a dialog the
// player is typing in (it opens beside it).
#pragma once

#include <vector>

struct screen_rect_t {
  int x = 0, y = 0, width = 0, height = 0;

  int right() const { return x + width; }   // one past the last column
  int bottom() const { return y + height; }  // one past the last row
  bool empty() const { return width <= 0 || height <= 0; }
  bool intersects(const screen_rect_t& o) const
  {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool inside(const screen_rect_t& area) const
  {
    return x >= area.x && y >= area.y && right() <= area.right() && bottom() <= area.bottom();
  }
  bool operator==(const screen_rect_t&) const = default;
};

// The place of a box that would come at `box`, on a screen whose usable
// part is `area` (an empty area: no bounds known):
// - off each rectangle of `in_use` (the dialogs the player is using; the
//   caller passes none for a box of the player's own act, which belongs over
//   its dialog): beside them, right, left, below or above, the first that
//   fits the area; over them when none does;
// - off every box of `boxes`: a box at the same place, or whose title bar
//   it would hide, makes it move down and right.
screen_rect_t place_box(screen_rect_t box, const screen_rect_t& area, const std::vector<screen_rect_t>& in_use,
                        const std::vector<screen_rect_t>& boxes);
