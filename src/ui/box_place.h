// Where a box goes on the screen, decided without a display: a box lies
// inside the screen's work area, never hides another box's text or buttons,
// and a box of the room never covers a dialog the player is typing in (it
// opens beside it).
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

// A box: where it is on the screen (its frame included), and the parts of
// it that must stay in sight, its text and its buttons, relative to that
// place's top-left corner (none: the whole box).
struct placed_box_t {
  screen_rect_t rect;
  std::vector<screen_rect_t> parts;
};

// The place of a box that would come at `box.rect`, on a screen whose usable
// part is `area` (an empty area: no bounds known):
// - inside the area (at its top-left corner when it is larger);
// - off each rectangle of `in_use` (the dialogs the player is using; the
//   caller passes none for a box of the player's own act, which belongs over
//   its dialog): beside them, right, left, below or above, the first that
//   fits the area; over them when none does;
// - clear of every box of `boxes`: neither covers the other's text or
//   buttons. Where it would, it takes the nearest place that is clear (a
//   lower one, then one more to the right, of two as near), still off the
//   dialogs; where no place is, the one that hides the least.
screen_rect_t place_box(const placed_box_t& box, const screen_rect_t& area, const std::vector<screen_rect_t>& in_use,
                        const std::vector<placed_box_t>& boxes);

// Where a new box and the boxes on the screen before it go: the new box at
// place_box's place, the others where they are, when that place is clear of
// them. Where it is not (a small screen holds no more beside them), every
// box is laid out afresh, in the order they came, in rows from the top of
// the area, the rows centred in it, when they all fit so and none covers a
// dialog of `in_use`. The places of `boxes`, in their order, then the new
// box's.
std::vector<screen_rect_t> place_boxes(const placed_box_t& box, const screen_rect_t& area,
                                       const std::vector<screen_rect_t>& in_use,
                                       const std::vector<placed_box_t>& boxes);
