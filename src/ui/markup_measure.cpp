// Measuring and drawing mark-up lines.
#include "ui/markup_layout.h"

#include <algorithm>
#include <climits>

namespace {

// Clamps to half the int range, so the sum of two clamped values still fits in an int.
int saturate(long long v) { return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace

// Stop widths add up from the line's start, and the first stop strictly beyond x wins. With widths
// 50 and 50, x = 50 gives 100, so a tab standing exactly on a stop moves on to the next.
sf_tab_stop_t sf_get_tab(const sf_item_t& item, int x)
{
  long long pos = 0;
  for (const sf_tab_t& tab : item.tabs) {
    pos += tab.width;
    if (pos > x) return {tab.kind, saturate(pos)};
  }
  return {'l', saturate((long long)x + sf_default_tab_step)};
}

wxSize sf_measure(sf_item_t& item, size_t index, text_measurer& m, int x)
{
  sf_style_t& run = item.subitems[index];
  if (run.tab) {
    sf_tab_stop_t stop = sf_get_tab(item, x);
    long long w = (long long)stop.position - x;
    // The tab gives up room so that the next run ends at an 'r' stop or is centred on a 'c' one.
    // From x = 10 to a stop at 100 with a 40 wide run, the tab is 50 or 70 wide; a run too wide
    // for the gap makes it negative.
    if (index + 1 < item.subitems.size() && !item.subitems[index + 1].tab && (stop.kind == 'c' || stop.kind == 'r')) {
      int next = sf_measure(item, index + 1, m, stop.position).x;
      w -= stop.kind == 'c' ? next / 2 : next;
    }
    return wxSize(saturate(w), 1);
  }
  wxSize size;
  if (run.is_img && item.show_images)
    size = run.bitmap.IsOk() ? wxSize(run.bitmap.GetWidth() + 2, run.bitmap.GetHeight()) : wxSize(2, 0);
  else
    size = run.str.empty() ? wxSize(0, 0) : m.text_extent(run.str, run.bold);
  // A fixed width replaces the natural one, which is kept in text_width; this write is why
  // measuring needs a mutable item.
  if (run.width > 0) {
    run.text_width = size.x;
    size.x = run.width;
  }
  return size;
}

wxSize sf_get_extent(sf_item_t& item, text_measurer& m)
{
  long long x = 0;
  int height = 0;
  for (size_t i = 0; i < item.subitems.size(); ++i) {
    wxSize s = sf_measure(item, i, m, saturate(x));
    x += s.x;
    height = std::max(height, s.y);
  }
  return wxSize(saturate(x), height);
}

// Pairs the nth tab with the nth stop, whereas sf_get_tab picks by position, and reports the first
// stop that is too near.
sf_tab_overrun_t sf_tab_overrun(sf_item_t& item, text_measurer& m)
{
  sf_tab_overrun_t out;
  long long x = 0, stop = 0;
  size_t tab = 0;
  for (size_t i = 0; i < item.subitems.size(); ++i) {
    const sf_style_t& run = item.subitems[i];
    if (run.tab && tab < item.tabs.size()) {
      const sf_tab_t& own = item.tabs[tab++];
      stop += own.width;
      // What must fit before the stop: the text so far, and after a right
      // or centred stop the part of the next text that stands left of it.
      long long need = x;
      if ((own.kind == 'r' || own.kind == 'c') && i + 1 < item.subitems.size() && !item.subitems[i + 1].tab) {
        const int next = sf_measure(item, i + 1, m, saturate(stop)).x;
        need += own.kind == 'c' ? next / 2 : next;
        if (need > stop && !out.found) out = {true, saturate(stop), saturate(need)};
      } else if (x >= stop && !out.found) {
        // The stop must lie strictly beyond x to be chosen, hence one more: text ending at 100
        // needs 101.
        out = {true, saturate(stop), saturate(x + 1)};
      }
    }
    x += sf_measure(item, i, m, saturate(x)).x;
  }
  return out;
}

void sf_draw_subitem(const sf_style_t& run, wxPoint at, text_canvas& canvas, const wxColour& colour,
                     bool force_colour, bool show_images)
{
  if (run.is_img && show_images) {
    if (run.bitmap.IsOk()) canvas.draw_image(run.bitmap, at.x + 1, at.y);
    return;
  }
  if (run.tab || run.str.empty()) return;
  // A forced colour beats the run's own, which beats the default.
  const wxColour& c = force_colour ? colour : run.has_color ? run.color : colour;
  canvas.draw_text(run.str, at.x, at.y, run.bold, run.underlined, c);
}

void sf_draw(sf_item_t& item, wxPoint origin, text_canvas& canvas, const wxColour& colour, bool force_colour,
             int box_height)
{
  long long x = 0;
  for (size_t i = 0; i < item.subitems.size(); ++i) {
    wxSize s = sf_measure(item, i, canvas, saturate(x));
    // A box_height of -1 aligns runs at the top; otherwise each is centred by its own height.
    int y = box_height == -1 ? origin.y : origin.y + box_height / 2 - s.y / 2;
    sf_draw_subitem(item.subitems[i], wxPoint(saturate(origin.x + x), y), canvas, colour, force_colour,
                    item.show_images);
    x += s.x;
  }
}
