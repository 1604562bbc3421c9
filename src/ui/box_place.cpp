#include "ui/box_place.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

// Room left between a box and the dialog or box it moves off (a window
// manager's frame lies around each).
constexpr int kGap = 12;

bool fits(const screen_rect_t& r, const screen_rect_t& area) { return area.empty() || r.inside(area); }

bool over_any(const screen_rect_t& r, const std::vector<screen_rect_t>& rects)
{
  return std::any_of(rects.begin(), rects.end(), [&](const screen_rect_t& o) { return r.intersects(o); });
}

// Moves `r` along one axis into the area where it can (the other axis is
// the one that keeps it beside the dialog); a box larger than the area
// keeps its top-left corner in it.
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

// The parts of a box at `at` that must stay in sight, on the screen.
std::vector<screen_rect_t> parts_at(const screen_rect_t& at, const std::vector<screen_rect_t>& parts)
{
  if (parts.empty()) return {at};
  std::vector<screen_rect_t> out;
  for (const screen_rect_t& p : parts) out.push_back({at.x + p.x, at.y + p.y, p.width, p.height});
  return out;
}

int64_t overlap(const screen_rect_t& a, const screen_rect_t& b)
{
  if (!a.intersects(b)) return 0;
  const int64_t w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const int64_t h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w * h;
}

// How much of the text and buttons of the box at `at` and of the other
// boxes would be hidden, whichever lies on top.
int64_t hidden(const screen_rect_t& at, const std::vector<screen_rect_t>& parts, const std::vector<placed_box_t>& boxes)
{
  int64_t sum = 0;
  const std::vector<screen_rect_t> mine = parts_at(at, parts);
  for (const placed_box_t& b : boxes) {
    for (const screen_rect_t& p : parts_at(b.rect, b.parts)) sum += overlap(at, p);
    for (const screen_rect_t& p : mine) sum += overlap(b.rect, p);
  }
  return sum;
}

// The box beside the dialogs it would cover (and those next to them, as
// one block): right, left, below or above, the first that fits the area
// and covers none; where it was when none does.
screen_rect_t beside_dialogs(const screen_rect_t& box, const screen_rect_t& area,
                             const std::vector<screen_rect_t>& in_use)
{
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
  if (block.empty()) return box;
  const screen_rect_t beside[] = {
      clamp_y({block.right() + kGap, box.y, box.width, box.height}, area),
      clamp_y({block.x - kGap - box.width, box.y, box.width, box.height}, area),
      clamp_x({box.x, block.bottom() + kGap, box.width, box.height}, area),
      clamp_x({box.x, block.y - kGap - box.height, box.width, box.height}, area),
  };
  for (const screen_rect_t& r : beside)
    if (fits(r, area) && !over_any(r, in_use)) return r;
  return box;
}

}  // namespace

screen_rect_t place_box(const placed_box_t& box, const screen_rect_t& area, const std::vector<screen_rect_t>& in_use,
                        const std::vector<placed_box_t>& boxes)
{
  const screen_rect_t wanted = clamp_y(clamp_x(beside_dialogs(box.rect, area, in_use), area), area);
  // Off the dialogs it was kept off, or that it did not come over.
  const bool off_dialogs = !over_any(wanted, in_use);
  const int w = wanted.width, h = wanted.height;
  // The places to try: where it would come, and each place just off a box
  // or a dialog, or at an edge of the area, along each axis.
  std::vector<int> xs{wanted.x}, ys{wanted.y};
  const auto off = [&](const screen_rect_t& r) {
    xs.insert(xs.end(), {r.x, r.right() + kGap, r.x - kGap - w});
    ys.insert(ys.end(), {r.y, r.bottom() + kGap, r.y - kGap - h});
  };
  for (const placed_box_t& b : boxes) off(b.rect);
  if (off_dialogs)
    for (const screen_rect_t& d : in_use) off(d);
  if (!area.empty()) {
    xs.insert(xs.end(), {area.x, area.right() - w});
    ys.insert(ys.end(), {area.y, area.bottom() - h});
  }
  for (int& x : xs) x = clamp_x({x, 0, w, h}, area).x;
  for (int& y : ys) y = clamp_y({0, y, w, h}, area).y;
  // Off the dialogs first, then what it hides, then the nearest; of two as
  // near, the lower, then the one more to the right.
  using score_t = std::tuple<bool, int64_t, int64_t, int, int>;
  screen_rect_t best = wanted;
  score_t best_score{true, INT64_MAX, 0, 0, 0};
  for (int x : xs)
    for (int y : ys) {
      const screen_rect_t at{x, y, w, h};
      const int64_t dx = x - wanted.x, dy = y - wanted.y;
      const score_t score{off_dialogs && over_any(at, in_use), hidden(at, box.parts, boxes), dx * dx + dy * dy, -y, -x};
      if (score < best_score) {
        best_score = score;
        best = at;
      }
    }
  return best;
}

namespace {

// The boxes in rows from the top-left of the area, each row as long as the
// area takes, the whole centred in it; empty when they do not fit.
std::vector<screen_rect_t> in_rows(const std::vector<screen_rect_t>& boxes, const screen_rect_t& area)
{
  std::vector<screen_rect_t> out;
  std::vector<size_t> row_start{0};
  std::vector<int> row_width{0};
  int x = 0, y = 0, row_height = 0;
  for (const screen_rect_t& b : boxes) {
    if (x > 0 && x + b.width > area.width) {
      y += row_height + kGap;
      x = row_height = 0;
      row_start.push_back(out.size());
      row_width.push_back(0);
    }
    if (x + b.width > area.width || y + b.height > area.height) return {};
    out.push_back({x, y, b.width, b.height});
    row_width.back() = x + b.width;
    x += b.width + kGap;
    row_height = std::max(row_height, b.height);
  }
  const int dy = (area.height - (y + row_height)) / 2;
  for (size_t row = 0; row < row_start.size(); ++row) {
    const size_t end = row + 1 < row_start.size() ? row_start[row + 1] : out.size();
    const int dx = (area.width - row_width[row]) / 2;
    for (size_t i = row_start[row]; i < end; ++i) {
      out[i].x += area.x + dx;
      out[i].y += area.y + dy;
    }
  }
  return out;
}

}  // namespace

std::vector<screen_rect_t> place_boxes(const placed_box_t& box, const screen_rect_t& area,
                                       const std::vector<screen_rect_t>& in_use,
                                       const std::vector<placed_box_t>& boxes)
{
  std::vector<screen_rect_t> places;
  for (const placed_box_t& b : boxes) places.push_back(b.rect);
  const screen_rect_t at = place_box(box, area, in_use, boxes);
  places.push_back(at);
  if (area.empty() || hidden(at, box.parts, boxes) == 0) return places;
  std::vector<screen_rect_t> rows = in_rows(places, area);
  const bool covers_dialog =
      std::any_of(rows.begin(), rows.end(), [&](const screen_rect_t& r) { return over_any(r, in_use); });
  return rows.empty() || covers_dialog ? places : rows;
}
