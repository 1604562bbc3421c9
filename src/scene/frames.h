// Frame drawing: nine-slice stretching of skin pictures, bevelled boxes,
// solid fills and the two shading rules of bevels.
#pragma once

#include "scene/my_bitmap.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// Builds dst as a w by h image from the source rectangle of src: the four
// corners copied unscaled, edges and centre stretched (nearest neighbour).
// insets holds the left, top, right and bottom border widths in x, y,
// width, height. Nothing when w or h is 0 or less. The source rectangle is
// cut to the image, the insets to the source rectangle; pieces that come
// out empty are skipped and leave the target white (transparent in a
// mask). Masks are stretched by a second call.
void stretch_nine_patch(const wxRect& insets, const wxRect& src_rect, int w, int h,
                        const wxImage& src, CMyBitmap& dst);

// A box filled with c, with a light upper-left and a dark lower-right double
// edge. The device-context form leaves pen and brush set to none.
void draw_bevel_box(wxDC& dc, const wxRect& r, const wxColour& c, int lighten, int darken);
// The same box drawn pixel-exactly into an image.
void draw_bevel_box(CMyBitmap& img, const wxRect& r, const wxColour& c, int lighten, int darken);

// A solid rectangle; the context's pen and brush are restored afterwards.
void fill_rect(wxDC& dc, const wxRect& r, const wxColour& c);

// Each channel plus (minus) n, clamped to 0..255; alpha 255.
wxColour colour_lighter(const wxColour& c, int n);
wxColour colour_darker(const wxColour& c, int n);
