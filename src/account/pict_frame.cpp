/*
 * Does the arithmetic of the picture dialog, without windows or stored state. The picture is
 * fitted to its area and gets a first frame; a drag then goes through resize_frame, whose result
 * still has to pass frame_request before it counts. At the end cut_picture maps the frame back
 * onto the unscaled source through frame_on_source. Products are formed in 64 bits and divisors
 * are at least 1.
 */
#include "account/pict_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int at_least_one(int64_t v) { return int(std::max<int64_t>(1, v)); }

}  // namespace

// Never enlarges. The ratios are compared by cross-multiplying, which avoids rounding: 400 x 300
// in 200 x 200 gives 80000 >= 60000, so the width decides and the result is 200 x 150.
wxSize fit_picture(const wxSize& picture, const wxSize& area)
{
  const int64_t W = std::max(1, picture.x), H = std::max(1, picture.y);
  const int64_t aw = std::max(0, area.x), ah = std::max(0, area.y);
  if (W <= aw && H <= ah) return wxSize(int(W), int(H));
  // aw / W <= ah / H: the width decides.
  if (W * ah >= H * aw) return wxSize(at_least_one(aw), at_least_one(aw * H / W));
  return wxSize(at_least_one(ah * W / H), at_least_one(ah));
}

wxSize first_frame_size(const wxSize& plate, const wxSize& working, const wxSize& source)
{
  const int64_t iW = std::max(1, working.x), iH = std::max(1, working.y);
  const int64_t oW = std::max(1, source.x), oH = std::max(1, source.y);
  int64_t w = int64_t(std::max(0, plate.x)) * iW / oW;
  int64_t h = int64_t(std::max(0, plate.y)) * iH / oH;
  // A plate side of 100 on a source of 400 shown at 200 gives 50. On a tiny picture the
  // subtraction can go below zero, which the clamp at the end turns into 1.
  if (w >= iW) w = iW - 4;
  if (h >= iH) h = iH - 4;
  return wxSize(int(std::clamp<int64_t>(w, 1, iW)), int(std::clamp<int64_t>(h, 1, iH)));
}

std::optional<wxRect> frame_request(const wxRect& picture, const wxRect& now, int x, int y, int w, int h)
{
  // Negative values must be replaced before the rules run, as the checks below need the complete
  // new rectangle.
  if (x < 0) x = now.x;
  if (y < 0) y = now.y;
  if (w < 0) w = now.width;
  if (h < 0) h = now.height;
  if (x < picture.x || y < picture.y || w < kMinFrameSide || h < kMinFrameSide) return std::nullopt;
  if (int64_t(x) + w > int64_t(picture.x) + picture.width) return std::nullopt;
  if (int64_t(y) + h > int64_t(picture.y) + picture.height) return std::nullopt;
  // The step is measured against the new width and height, not the old ones.
  if (std::llabs(int64_t(x) - now.x) > w || std::llabs(int64_t(y) - now.y) > h) return std::nullopt;
  return wxRect(x - picture.x, y - picture.y, w, h);
}

// Dragging left or top moves the origin and shrinks the size by the same amount, so the opposite
// edge stays put. The result is relative to the picture, while frame_request expects dialog
// coordinates; the picture's origin must be added in between.
wxRect resize_frame(const wxRect& frame, const wxRect& sprite, const wxPoint& pointer, int edges,
                    const wxSize& start, bool aspect_locked)
{
  int64_t x = frame.x, y = frame.y, w = frame.width, h = frame.height;
  const int64_t dx = pointer.x - sprite.x, dy = pointer.y - sprite.y;
  const int64_t w0 = std::max(1, start.x), h0 = std::max(1, start.y);
  if (edges & (FRAME_LEFT | FRAME_RIGHT)) {
    if (edges & FRAME_LEFT) {
      x += dx;
      w -= dx;
    } else {
      w += dx - sprite.width;
    }
    if (aspect_locked) {
      // Taken from the size at the press, so rounding does not build up during a drag. From 100 x
      // 50, a width of 120 gives height 60; at a top corner y then moves up by the growth to hold
      // the bottom edge.
      const int64_t n = h0 * w / w0;
      if (edges & FRAME_TOP) y -= n - h;
      h = n;
    } else if (edges & FRAME_TOP) {
      y += dy;
      h -= dy;
    } else if (edges & FRAME_BOTTOM) {
      h += dy - sprite.height;
    }
  } else if (edges & FRAME_TOP) {
    y += dy;
    h -= dy;
    if (aspect_locked) w = w0 * h / h0;
  } else if (edges & FRAME_BOTTOM) {
    h += dy - sprite.height;
    if (aspect_locked) w = w0 * h / h0;
  }
  // Half the int range leaves room to add a position and a size afterwards without overflow.
  auto narrow = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return wxRect(narrow(x), narrow(y), narrow(w), narrow(h));
}

// The move region covers the whole frame and must stay last, or it would hide the edges and
// corners. At width 100 the top edge spans x 4 to 95 between its corners.
std::vector<frame_region_t> frame_regions(int w, int h)
{
  const int iw = std::max(0, w - 8), ih = std::max(0, h - 8);
  return {
      {wxRect(0, 0, 4, 4), FRAME_LEFT | FRAME_TOP},
      {wxRect(4, 0, iw, 4), FRAME_TOP},
      {wxRect(w - 4, 0, 4, 4), FRAME_RIGHT | FRAME_TOP},
      {wxRect(0, h - 4, 4, 4), FRAME_LEFT | FRAME_BOTTOM},
      {wxRect(4, h - 4, std::max(w - 8, 1), 4), FRAME_BOTTOM},
      {wxRect(w - 4, h - 4, 4, 4), FRAME_RIGHT | FRAME_BOTTOM},
      {wxRect(0, 4, 4, ih), FRAME_LEFT},
      {wxRect(w - 4, 4, 4, ih), FRAME_RIGHT},
      {wxRect(0, 0, w, h), FRAME_MOVE},
  };
}

wxRect frame_on_source(const wxRect& frame, const wxSize& working, const wxSize& source)
{
  const int64_t iW = std::max(1, working.x), iH = std::max(1, working.y);
  const int64_t oW = std::max(1, source.x), oH = std::max(1, source.y);
  // Stopping at oW - 1 leaves at least one pixel for the width, so the clamp below has valid
  // limits.
  const int64_t x = std::clamp<int64_t>(int64_t(frame.x) * oW / iW, 0, oW - 1);
  const int64_t y = std::clamp<int64_t>(int64_t(frame.y) * oH / iH, 0, oH - 1);
  const int64_t w = std::clamp<int64_t>(int64_t(frame.width) * oW / iW, 1, oW - x);
  const int64_t h = std::clamp<int64_t>(int64_t(frame.height) * oH / iH, 1, oH - y);
  return wxRect(int(x), int(y), int(w), int(h));
}

wxImage cut_picture(const wxImage& source, const wxRect& frame, const wxSize& working, const wxSize& target)
{
  if (!source.IsOk()) return wxImage();
  // Cuts from the source rather than the scaled working picture to keep its detail; the mapped
  // frame lies inside the image, as GetSubImage requires.
  wxImage part = source.GetSubImage(frame_on_source(frame, working, source.GetSize()));
  if (part.IsOk() && target.x > 0 && target.y > 0) part.Rescale(target.x, target.y, wxIMAGE_QUALITY_NORMAL);
  return part;
}

void draw_frame_images(int w, int h, wxImage& image, wxImage& mask)
{
  w = std::max(1, w);
  h = std::max(1, h);
  image.Create(w, h, true);  // black
  mask.Create(w, h, false);
  std::fill(mask.GetData(), mask.GetData() + size_t(w) * size_t(h) * 3, 150);
  // The pattern repeats after four pixels: two white, then two black, with the mask alternating 0
  // and 230 at each step.
  auto dash = [&](int x, int y, int n) {
    const unsigned char c = (n & 2) == 0 ? 255 : 0;
    image.SetRGB(x, y, c, c, c);
    const unsigned char m = (n & 1) ? 230 : 0;
    mask.SetRGB(x, y, m, m, m);
  };
  for (int x = 0; x < w; ++x) {
    dash(x, 0, x);
    dash(x, h - 1, x);
  }
  for (int y = 0; y < h; ++y) {
    dash(0, y, y);
    dash(w - 1, y, y);
  }
}
