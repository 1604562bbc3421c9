// The money builders that draw text: the chip amount with its labels.
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/cards_money.h"
#include "ui/render_text.h"

namespace {

// The count label's look: dark blue bold figures beside a small stack.
const wxColour count_colour(13, 13, 50);
constexpr int count_pixels = 14;
const wxColour count_ring(236, 238, 244);

void set_empty_base(CSceneBitmap* sprite)
{
  CMyBitmap image, mask;
  image.create(1, 1, true, 0);
  mask.create(1, 1, true, 255);
  sprite->set_mybitmaps(image, mask, false, false, false);
}

}  // namespace

wxString money_label_text(std::int64_t value, bool cents)
{
  if (value >= INT32_MIN && value <= INT32_MAX)
    return cents ? money_display_text(money_t(value), true) : number_text(value);
  // Beyond a money_t (a sum of stacks): the same form, in 64 bits.
  if (!cents) return number_text(value);
  wxString text;
  if (value < 0) {
    text = "-";
    value = -value;  // 64 bits: every money_t negates safely
  }
  text += wxUniChar(euro_sign);
  text += number_text(value / 100);
  if (value % 100 != 0) {
    text += number_decimal_mark();
    text += wxString::Format("%02lld", (long long)(value % 100));
  }
  return text;
}

int initialize_money_label(CSceneBitmap* sprite, bool small, std::int64_t value, bool cents)
{
  if (!sprite) return 0;
  if (sprite->width() <= 0 || !sprite->image().is_ok()) set_empty_base(sprite);
  CSceneBitmap* label = new CSceneBitmap(sprite->scene());
  text_style_t style("valuestr");
  render_text(label, small, money_label_text(value, cents), style);
  overlay_image(sprite, (sprite->width() - label->width()) / 2, sprite->height(), label->image().image(),
                label->mask().image());
  const int h = label->height();
  label->release();
  return h;
}

void initialize_money(CSceneBitmap* sprite, bool small, money_t amount, bool cents, bool columns, bool label,
                      bool scale)
{
  if (!sprite) return;
  const std::int64_t a = amount;
  const std::int64_t units = cents ? a / 100 : a;
  const std::int64_t part = cents ? a % 100 : 0;
  const std::int64_t value = cents ? units * 100 + part : units;
  chip_counts_t counts{};
  const int chips = count_chips(units, part, counts);

  sprite->clear_images();
  sprite->origin_y() = 0;
  const bool column_form = columns && !small;
  if (column_form)
    draw_chip_columns(sprite, false, counts);
  else
    draw_chip_stack(sprite, small, counts);
  if (chips == 0) set_empty_base(sprite);

  if (!column_form && small && chips > 0) {
    // The count beside the stack, bottoms aligned. Rendered without a
    // scene: the whole picture is scaled below.
    CSceneBitmap* count = new CSceneBitmap(nullptr);
    text_style_t style("");
    style.col = count_colour;
    style.fface = "Arial";
    style.height = count_pixels;
    style.weight = wxFONTWEIGHT_BOLD;
    style.only_text = true;
    style.spacing_in_pixels = true;
    // Dark figures on a dark felt are hard to read: a one-pixel light ring
    // (inside a one-pixel margin) keeps them readable on any table.
    style.hspace = style.vspace = 1;
    style.outlined = true;
    style.pen_col = count_ring;
    render_text(count, false, number_text(units), style);
    overlay_image(sprite, sprite->width() + 2, sprite->height() - count->height(), count->image().image(),
                  count->mask().image());
    count->release();
  }
  if (scale) sprite->apply_scale();
  if (label && !small) sprite->origin_y() = initialize_money_label(sprite, small, value, cents);
  sprite->set_layer(LAYER_CHIPS);
}
