// Sprite builders for cards, money amounts as chips (denomination columns
// or one stack, with a value or count label) and the small picture
// operations they rest on. Pictures come from the skin repository. GUI
// thread only; everything but the labels runs without a display.
#pragma once

#include "common/money_text.h"
#include "scene/my_bitmap.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <cstdint>

class CSceneBitmap;
class wxBitmap;

// Card codes the builders draw besides the faces 0..51.
constexpr int card_code_back = 255;        // a face-down card
constexpr int card_code_small_back = 253;  // another player's hidden hole card
constexpr int card_code_none = 254;

// Chip denominations, largest first: 12 unit chips, then 3 cent chips.
constexpr int chip_unit_kinds = 12;
constexpr int chip_cent_kinds = 3;
constexpr int chip_kinds = chip_unit_kinds + chip_cent_kinds;
extern const int chip_unit_values[chip_unit_kinds];  // 5000000 .. 1
extern const int chip_cent_values[chip_cent_kinds];  // 25, 5, 1
using chip_counts_t = std::array<int, chip_kinds>;

// Spacing of chips in a stack and between columns, in pixels.
constexpr int chip_step_y = 5;
constexpr int chip_column_gap = 2;

// Adds the greedy counts of `units` and `cents` to `counts` and returns the
// number of chips added. Negative amounts count no chips.
int count_chips(std::int64_t units, std::int64_t cents, chip_counts_t& counts);

// The card (0..51 a face of deck `deck`, 255 the back, 253 the small back)
// in layer 2, scaled by the scene. Any other code (254 "no card" among
// them) gives a transparent 1x1 sprite.
void initialize_card(CSceneBitmap* sprite, int code, int deck, bool small);
void initialize_small_cardback(CSceneBitmap* sprite, bool small);

// The amount as chips in layer 3: columns per denomination (`columns`, not
// `small`) or one stack; a small stack gets a count label beside it, any
// other form with `label` a value label under it (its height becomes the
// sprite's origin y). A negative amount draws no chips (its label still
// shows it); an amount of 0 gives a transparent 1x1 sprite with, when
// asked, only the label.
void initialize_money(CSceneBitmap* sprite, bool small, money_t amount, bool cents, bool columns, bool label,
                      bool scale);
// Adds the value label ("€12.50", "€12", "7"; style "valuestr") centred
// under the sprite's picture; returns its height.
int initialize_money_label(CSceneBitmap* sprite, bool small, std::int64_t value, bool cents);
// The label text of initialize_money_label: the amount as the screen shows
// it (grouped digits, the language's decimal mark).
wxString money_label_text(std::int64_t value, bool cents);

// One chip: index 0..11 of the unit chips, or of the cent chips with `cent`.
void draw_chip(CSceneBitmap* sprite, bool small, int column, int height, int index, bool cent);
// A whole count array: one column per denomination that has chips, or one stack.
void draw_chip_columns(CSceneBitmap* sprite, bool small, const chip_counts_t& counts);
void draw_chip_stack(CSceneBitmap* sprite, bool small, const chip_counts_t& counts);

// Draws picture and mask onto the sprite at (x, y) from its top-left
// corner, growing the sprite as needed (negative offsets grow it up and
// left, moving the old content); the opaque parts of both masks survive.
void overlay_image(CSceneBitmap* sprite, int x, int y, const wxImage& picture, const wxImage& mask);
// Blends the colour over the whole picture (the mask stays as it is).
void tint_scene_bitmap(CSceneBitmap* sprite, const wxColour& colour, std::uint8_t transparency);
// Picture and mask resampled to w by h (high quality); the layer stays.
void resize_sprite_images(CSceneBitmap* sprite, int w, int h);
// A device bitmap as picture and mask (255 - alpha, or all black without alpha).
void image_and_mask_from_bitmap(const wxBitmap& bitmap, CMyBitmap& picture, CMyBitmap& mask);
// `from`'s picture blended onto `onto`'s picture through `from`'s mask and
// transparency, at `from`'s position relative to `onto`.
void blend_sprite(CSceneBitmap* onto, const CSceneBitmap* from);
