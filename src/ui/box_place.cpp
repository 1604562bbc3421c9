#include "ui/box_place.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Room left between a box and the dialog it moves off (a window manager's
// frame lies around both).
constexpr int kGap = 12;
// How far a box moves off another box's place, and how often at most.
constexpr int kStep = 28;
constexpr int kSteps = 16;

bool fits(const screen_rect_t& r, const screen_rect_t& area) { return area.empty() || r.inside(area); }

bool over_any(const screen_rect_t& r, const std::vector<screen_rect_t>& rects)
{
  return std::any_of(rects.begin(), rects.end(), [&](const screen_rect_t& o) { return r.intersects(o); });
}

// Moves `r` along one axis into the area where it can (the other axis is
// the one that keeps it beside the dialog).
screen_rect_t clamp_x(screen_rect_t r, const screen_rect_t& area)
{
  if (!area.empty()) r.x = std::max(area.x, std::min(r.x, area.right() - r.width));
  return r;
}
screen_rect_t clamp_y(screen_rect_t r, const screen_rect_t& area)
{
  if (!area.empty()) r.y = std::max(area.y, std::min(r.y, area.bottom() - r.height));
  return r;
}

// A box at `r` is at the place of `other`, or hides its title bar.
bool takes_place_of(const screen_rect_t& r, const screen_rect_t& other)
{
  const bool same_place = std::abs(other.x - r.x) < kStep / 2 && std::abs(other.y - r.y) < kStep / 2;
  const bool hides_title = r.contains(other.x + 4, other.y + 4) && r.contains(other.right() - 5, other.y + 4);
  return same_place || hides_title;
}

}  // namespace

screen_rect_t place_box(screen_rect_t box, const screen_rect_t& area, const std::vector<screen_rect_t>& in_use,
                        const std::vector<screen_rect_t>& boxes)
{
  // The dialogs it would cover, and those next to them, as one block.
  screen_rect_t block;
  for (bool grew = true; grew;) {
    grew = false;
    for (const screen_rect_t& d : in_use) {
      const bool touches = block.empty() ? box.intersects(d) : block.intersects(d);
      if (!touches) continue;
      const screen_rect_t joined =
          block.empty() ? d
                        : screen_rect_t{std::min(block.x, d.x), std::min(block.y, d.y),
                                        std::max(block.right(), d.right()) - std::min(block.x, d.x),
                                        std::max(block.bottom(), d.bottom()) - std::min(block.y, d.y)};
      if (joined != block) {
        block = joined;
        grew = true;
      }
    }
  }
  bool avoid_dialogs = false;
  if (!block.empty()) {
    const screen_rect_t beside[] = {
        clamp_y({block.right() + kGap, box.y, box.width, box.height}, area),
        clamp_y({block.x - kGap - box.width, box.y, box.width, box.height}, area),
        clamp_x({box.x, block.bottom() + kGap, box.width, box.height}, area),
        clamp_x({box.x, block.y - kGap - box.height, box.width, box.height}, area),
    };
    for (const screen_rect_t& r : beside) {
      if (fits(r, area) && !over_any(r, in_use)) {
        box = r;
        avoid_dialogs = true;
        break;
      }
    }
  }
  // Off the other boxes: down and right, never back over a dialog it left.
  screen_rect_t at = box;
  for (int tries = 0; tries < kSteps; ++tries) {
    const bool taken =
        std::any_of(boxes.begin(), boxes.end(), [&](const screen_rect_t& b) { return takes_place_of(at, b); });
    if (!taken && (!avoid_dialogs || !over_any(at, in_use))) return at;
    at.x += kStep;
    at.y += kStep;
  }
  return at;
}
