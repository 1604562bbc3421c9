/*
 * Draws the frames of skinned controls. Nine-patch stretching cuts a source picture by its insets,
 * copies the corners and scales the other five pieces into the gaps. The bevel boxes, one for a
 * device context and one for an image, share the shading helpers and the same order of edges,
 * light before dark.
 */
#include "scene/frames.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>

namespace {

unsigned char shade(int v, int n)
{
  // Clamped before the cast, which would otherwise wrap: 250 + 20 would become 14.
  return static_cast<unsigned char>(std::clamp(v + n, 0, 255));
}

// One stretched piece: the source rectangle scaled to tw by th at (tx, ty).
void stretch_piece(const wxImage& src, const wxRect& from, int tx, int ty, int tw, int th,
                   CMyBitmap& dst)
{
  // An empty piece must stop here, as the toolkit's sub-image and scaling calls need sizes above
  // zero.
  if (from.width <= 0 || from.height <= 0 || tw <= 0 || th <= 0) return;
  const wxImage piece = src.GetSubImage(from).Scale(tw, th, wxIMAGE_QUALITY_NORMAL);
  dst.BitBlt(tx, ty, tw, th, piece, 0, 0, BLT_COPY);
}

}  // namespace

void stretch_nine_patch(const wxRect& insets, const wxRect& src_rect, int W, int H, const wxImage& src,
                        CMyBitmap& dst)
{
  if (W <= 0 || H <= 0) return;
  // White where no piece lands: in a mask that is transparent, so a piece
  // that comes out empty (a zero inset, a source used up by its insets)
  // adds nothing instead of an opaque black bar.
  if (!dst.create(W, H, true, 255)) return;
  wxRect s;
  // A source that cannot be used leaves dst at the full size and white.
  if (!src.IsOk() || !src_rect.Intersects(wxRect(0, 0, src.GetWidth(), src.GetHeight()))) return;
  s = src_rect.Intersect(wxRect(0, 0, src.GetWidth(), src.GetHeight()));
  const int sx = s.x, sy = s.y, sw = s.width, sh = s.height;
  // The left inset is served first and the right gets what remains: on a source 10 wide, insets 7
  // and 5 become 7 and 3, with no middle.
  const int l = std::clamp(insets.x, 0, sw), r = std::clamp(insets.width, 0, sw - l);
  const int t = std::clamp(insets.y, 0, sh), b = std::clamp(insets.height, 0, sh - t);

  dst.BitBlt(0, 0, l, t, src, sx, sy, BLT_COPY);
  dst.BitBlt(W - r, 0, r, t, src, sx + sw - r, sy, BLT_COPY);
  dst.BitBlt(0, H - b, l, b, src, sx, sy + sh - b, BLT_COPY);
  dst.BitBlt(W - r, H - b, r, b, src, sx + sw - r, sy + sh - b, BLT_COPY);

  const int mw = sw - l - r, mh = sh - t - b;  // the source's middle
  // With insets of 10 and 10, a source 30 wide and a target 100 wide stretch a middle of 10 to 80.
  // A target of 15 gives -5, so the middle is skipped and the right corners, copied later, overlap
  // the left ones.
  const int tw = W - l - r, th = H - t - b;    // the target's middle
  stretch_piece(src, wxRect(sx + l, sy, mw, t), l, 0, tw, t, dst);
  stretch_piece(src, wxRect(sx + l, sy + sh - b, mw, b), l, H - b, tw, b, dst);
  stretch_piece(src, wxRect(sx, sy + t, l, mh), 0, t, l, th, dst);
  stretch_piece(src, wxRect(sx + sw - r, sy + t, r, mh), W - r, t, r, th, dst);
  stretch_piece(src, wxRect(sx + l, sy + t, mw, mh), l, t, tw, th, dst);
}

wxColour colour_lighter(const wxColour& c, int n)
{
  return wxColour(shade(c.Red(), n), shade(c.Green(), n), shade(c.Blue(), n), 255);
}

wxColour colour_darker(const wxColour& c, int n)
{
  return wxColour(shade(c.Red(), -n), shade(c.Green(), -n), shade(c.Blue(), -n), 255);
}

void draw_bevel_box(wxDC& dc, const wxRect& rc, const wxColour& c, int lighten, int darken)
{
  const wxColour light = colour_lighter(c, lighten), dark = colour_darker(c, darken);
  const int x = rc.x, y = rc.y, w = rc.width, h = rc.height;
  dc.SetPen(wxPen(light, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(x, y, w, h);
  dc.DrawLine(x, y, x + w, y);
  dc.DrawLine(x + 1, y + 1, x + w - 1, y + 1);
  dc.DrawLine(x, y, x, y + h);
  dc.DrawLine(x + 1, y + 1, x + 1, y + h - 1);
  // Dark lines come after the light ones and so take the shared top-right and bottom-left corners.
  dc.SetPen(wxPen(dark, 1, wxPENSTYLE_SOLID));
  dc.DrawLine(x, y + h - 1, x + w, y + h - 1);
  dc.DrawLine(x + 1, y + h - 2, x + w - 1, y + h - 2);
  dc.DrawLine(x + w - 1, y, x + w - 1, y + h);
  dc.DrawLine(x + w - 2, y + 1, x + w - 2, y + h - 1);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void draw_bevel_box(CMyBitmap& img, const wxRect& rc, const wxColour& c, int lighten, int darken)
{
  const wxColour light = colour_lighter(c, lighten), dark = colour_darker(c, darken);
  const int x = rc.x, y = rc.y, w = rc.width, h = rc.height;
  if (w <= 0 || h <= 0) return;
  // Lines end before their end point, as on a device context.
  img.SolidFill(x, y, w, h, c);
  img.rect(x, y, w, h, light);
  img.hline(x, y, w, light);
  // Inner lines start one pixel in and are two shorter: in a box 10 wide at x = 0 they cover 1 to
  // 8.
  img.hline(x + 1, y + 1, w - 2, light);
  img.vline(x, y, h, light);
  img.vline(x + 1, y + 1, h - 2, light);
  img.hline(x, y + h - 1, w, dark);
  img.hline(x + 1, y + h - 2, w - 2, dark);
  img.vline(x + w - 1, y, h, dark);
  img.vline(x + w - 2, y + 1, h - 2, dark);
}

void fill_rect(wxDC& dc, const wxRect& r, const wxColour& c)
{
  const wxBrush old_brush = dc.GetBrush();
  const wxPen old_pen = dc.GetPen();
  dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
  // DrawRectangle outlines with the pen, so the pen takes the fill's colour to keep the edge from
  // showing.
  dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
  dc.DrawRectangle(r);
  dc.SetBrush(old_brush);
  dc.SetPen(old_pen);
}
