/*
 * Builds the pictures of card and chip sprites from skin images, and splits money amounts into
 * chips. An amount goes through count_chips into a table of counts, which draw_chip_columns or
 * draw_chip_stack turns into draw_chip calls; the first chip gives the sprite its picture and
 * later ones are merged in by overlay_image, which enlarges it as needed. The remaining functions
 * tint, scale or blend a sprite that already has a picture, and do nothing without one. Masks here
 * run opposite to alpha: 0 is opaque, 255 transparent.
 */
#include "ui/cards_money.h"

#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/skin_images.h"

#include <wx/bitmap.h>

#include <algorithm>

// Must stay in descending order and end in 1: count_chips takes the largest chips first and would
// otherwise leave a remainder. A position here is also the chip's index in the skin and in the
// counts.
const int chip_unit_values[chip_unit_kinds] = {5000000, 1000000, 500000, 100000, 25000, 5000,
                                               1000,    500,     100,    25,     5,     1};
const int chip_cent_values[chip_cent_kinds] = {25, 5, 1};

namespace {

// The mask of a picture: from its alpha, else fully opaque.
CMyBitmap mask_of(const wxImage& picture)
{
  CMyBitmap mask;
  if (!mask_from_alpha(picture, mask)) mask.create(picture.GetWidth(), picture.GetHeight(), true, 0);
  return mask;
}

// A transparent 1x1 picture: what a sprite shows when there is nothing to draw.
void set_empty(CSceneBitmap* sprite)
{
  CMyBitmap image, mask;
  image.create(1, 1, true, 0);
  mask.create(1, 1, true, 255);
  sprite->set_mybitmaps(image, mask, false, false, false);
}

bool has_picture(const CSceneBitmap* sprite) { return sprite->image().is_ok() && sprite->width() > 0; }

}  // namespace

// Adds to `counts` without clearing it, so the caller passes zeroed counts for a fresh split. 1130
// units give one chip each of 1000, 100, 25 and 5, and 30 cents one of 25 and one of 5, so the
// result is 6.
int count_chips(std::int64_t units, std::int64_t cents, chip_counts_t& counts)
{
  int total = 0;
  auto take = [&](std::int64_t amount, const int* values, int kinds, int first) {
    if (amount <= 0) return;
    for (int i = 0; i < kinds; ++i) {
      const std::int64_t n = amount / values[i];
      amount -= n * values[i];
      counts[first + i] += int(n);
      total += int(n);
    }
  };
  take(units, chip_unit_values, chip_unit_kinds, 0);
  // The cent kinds follow the unit kinds in `counts`; the drawing loops undo this shift.
  take(cents, chip_cent_values, chip_cent_kinds, chip_unit_kinds);
  return total;
}

void initialize_small_cardback(CSceneBitmap* sprite, bool small)
{
  if (!sprite) return;
  sprite->set_images(skin_get_smallcardback(small), skin_get_smallcardmask(small), false, false, true);
  sprite->set_layer(LAYER_CARDS);
}

void initialize_card(CSceneBitmap* sprite, int code, int deck, bool small)
{
  if (!sprite) return;
  if (code == card_code_small_back) {
    initialize_small_cardback(sprite, small);
    return;
  }
  if (code == card_code_back) {
    const wxImage& back = skin_get_cardback(small);
    sprite->set_images(back, mask_of(back).image(), false, false, true);
  } else {
    const wxImage& strip = skin_get_cards(small, std::clamp(deck, 0, 4));
    // The strip holds 52 faces side by side: at 2600 pixels wide a face is 50, and code 3 starts
    // at x = 150.
    const int fw = strip.IsOk() ? strip.GetWidth() / 52 : 0;
    // An unknown code or an unusable strip gives a transparent sprite, so no earlier face stays on
    // show.
    if (code < 0 || code > 51 || fw <= 0 || strip.GetHeight() <= 0) {
      set_empty(sprite);
    } else {
      const wxImage face = strip.GetSubImage(wxRect(code * fw, 0, fw, strip.GetHeight()));
      sprite->set_images(face, mask_of(face).image(), false, false, true);
    }
  }
  sprite->set_layer(LAYER_CARDS);
}

// `x` and `y` count from the top-left of the sprite's present picture and may be negative; the
// picture then grows to the left or upwards and the old content shifts.
void overlay_image(CSceneBitmap* sprite, int x, int y, const wxImage& picture, const wxImage& mask)
{
  if (!sprite || !picture.IsOk()) return;
  const bool had = has_picture(sprite);
  const int w = had ? sprite->width() : 0, h = had ? sprite->height() : 0;
  const int pw = picture.GetWidth(), ph = picture.GetHeight();
  // Per axis: where the old content and the new picture land, and the new size.
  auto axis = [](int offset, int old_size, int pic_size, int& old_at, int& pic_at, int& size) {
    // With an old size of 40 and a picture of 20, offset -8 puts the picture at 0, the old content
    // at 8 and makes the size 48; offset 30 makes it 50.
    if (offset < 0) {
      pic_at = 0;
      old_at = -offset;
      size = std::max(old_size - offset, pic_size);
    } else {
      pic_at = offset;
      old_at = 0;
      size = std::max(offset + pic_size, old_size);
    }
  };
  int ox, px, nw, oy, py, nh;
  axis(x, w, pw, ox, px, nw);
  axis(y, h, ph, oy, py, nh);
  if (nw <= 0 || nh <= 0) return;

  CMyBitmap image, new_mask;
  image.create(nw, nh, true, 0);
  // Starts fully transparent, so corners that neither picture reaches stay invisible.
  new_mask.create(nw, nh, true, 255);
  if (had) {
    image.BitBlt(ox, oy, w, h, sprite->image().image(), 0, 0, BLT_COPY);
    new_mask.BitBlt(ox, oy, w, h, sprite->mask().image(), 0, 0, BLT_COPY);
  }
  // The picture goes on through its mask. Where the old picture is
  // transparent the pixel is copied; where it is covered, the picture's
  // partly transparent edge blends with it. The mask keeps the more opaque
  // of both values, so a soft edge never opens a hole in what lies below.
  const bool masked = mask.IsOk() && mask.GetWidth() >= pw && mask.GetHeight() >= ph;
  unsigned char* dst = image.image().GetData();
  unsigned char* dm = new_mask.image().GetData();
  const unsigned char* src = picture.GetData();
  const unsigned char* sm = masked ? mask.GetData() : nullptr;
  const int mstride = masked ? mask.GetWidth() : 0;
  for (int j = 0; j < ph; ++j) {
    for (int i = 0; i < pw; ++i) {
      const unsigned m = sm ? sm[(size_t(j) * mstride + i) * 3] : 0;
      if (m == 255) continue;
      const size_t d = (size_t(py + j) * nw + px + i) * 3;
      const unsigned char* s = src + (size_t(j) * pw + i) * 3;
      if (dm[d] == 255) {
        dst[d] = s[0];
        dst[d + 1] = s[1];
        dst[d + 2] = s[2];
      } else {
        // Adding 127 rounds to the nearest value: 200 over 100 with a mask of 51 gives 180.
        for (int c = 0; c < 3; ++c) dst[d + c] = (unsigned char)((s[c] * (255 - m) + dst[d + c] * m + 127) / 255);
      }
      const unsigned char v = (unsigned char)std::min<unsigned>(dm[d], m);
      dm[d] = dm[d + 1] = dm[d + 2] = v;
    }
  }
  // Read before the pictures are replaced, so the sprite can be put back on the same layer; a
  // negative layer is not set again.
  const int layer = sprite->layer();
  sprite->set_mybitmaps(image, new_mask, false, false, false);
  if (layer >= 0) sprite->set_layer(layer);
}

// The first chip ignores `column` and `height` and becomes the origin, so drawing has to start at
// column 0, height 0.
void draw_chip(CSceneBitmap* sprite, bool small, int column, int height, int index, bool cent)
{
  if (!sprite) return;
  const int kinds = cent ? chip_cent_kinds : chip_unit_kinds;
  if (index < 0 || index >= kinds) return;
  const wxImage& chip = cent ? skin_get_cchip(small, index) : skin_get_chip(small, index);
  const wxImage& mask = skin_get_chipmask(small);
  if (!has_picture(sprite)) {
    // The first chip: shared, unscaled. Writes into the sprite later take a
    // private copy, so the repository's picture never changes.
    sprite->set_images(chip, mask, true, true, false);
    return;
  }
  // Measured from the bottom edge, because the top moves as the pile grows. If the step were 4 and
  // chips 20 high, the second chip lands at 20 - 4 - 20 = -4 and the sprite becomes 24 high; a new
  // column's first chip then lands at 4, level with the bottom.
  overlay_image(sprite, column * (chip.GetWidth() + chip_column_gap),
                sprite->height() - chip_step_y * height - chip.GetHeight(), chip, mask);
}

void draw_chip_columns(CSceneBitmap* sprite, bool small, const chip_counts_t& counts)
{
  int column = 0;
  for (int k = 0; k < chip_kinds; ++k) {
    if (counts[k] <= 0) continue;
    const bool cent = k >= chip_unit_kinds;
    for (int j = 0; j < counts[k]; ++j) draw_chip(sprite, small, column, j, cent ? k - chip_unit_kinds : k, cent);
    // Advances just for kinds that have chips, so absent kinds leave no gap.
    ++column;
  }
}

void draw_chip_stack(CSceneBitmap* sprite, bool small, const chip_counts_t& counts)
{
  // Runs on across the kinds, which makes one pile with the highest values at the bottom.
  int height = 0;
  for (int k = 0; k < chip_kinds; ++k) {
    const bool cent = k >= chip_unit_kinds;
    for (int j = 0; j < counts[k]; ++j) draw_chip(sprite, small, 0, height++, cent ? k - chip_unit_kinds : k, cent);
  }
}

void tint_scene_bitmap(CSceneBitmap* sprite, const wxColour& colour, std::uint8_t transparency)
{
  if (!sprite || !has_picture(sprite)) return;
  const int w = sprite->image().width(), h = sprite->image().height();
  CMyBitmap fill, black;
  fill.create(w, h, false, 0);
  fill.SolidFill(0, 0, w, h, colour);
  // An all-black mask lets the fill through everywhere, so `transparency` alone sets the strength;
  // the sprite's own mask is not touched and its outline stays.
  black.create(w, h, true, 0);
  sprite->image().MaskBlt(0, 0, w, h, fill.image(), 0, 0, black.image(), 0, 0, transparency);
}

void resize_sprite_images(CSceneBitmap* sprite, int w, int h)
{
  if (!sprite || !has_picture(sprite) || w <= 0 || h <= 0) return;
  const int layer = sprite->layer();
  const wxImage image = sprite->image().image().Scale(w, h, wxIMAGE_QUALITY_HIGH);
  // Scaled to the same size as the picture to stay aligned with it; smoothing gives in-between
  // values, hence soft edges.
  const wxImage mask = sprite->mask().image().Scale(w, h, wxIMAGE_QUALITY_HIGH);
  sprite->set_images(image, mask, false, false, false);
  if (layer >= 0) sprite->set_layer(layer);
}

void image_and_mask_from_bitmap(const wxBitmap& bitmap, CMyBitmap& picture, CMyBitmap& mask)
{
  const wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
  picture.copy(image);
  if (!image.IsOk()) {
    mask = CMyBitmap();
    return;
  }
  if (!mask_from_alpha(image, mask)) mask.create(image.GetWidth(), image.GetHeight(), true, 0);
}

void blend_sprite(CSceneBitmap* onto, const CSceneBitmap* from)
{
  if (!onto || !from || !has_picture(onto) || !has_picture(from)) return;
  // The difference of the two positions turns scene coordinates into `onto`'s own: `from` at x 120
  // over `onto` at x 100 is drawn at 20. Unlike overlay_image, this does not enlarge the picture.
  onto->image().MaskBlt(from->x() - onto->x(), from->y() - onto->y(), from->width(), from->height(),
                        from->image().image(), 0, 0, from->mask().image(), 0, 0, from->transparency());
}
