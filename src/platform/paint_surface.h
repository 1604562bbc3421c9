// A window's picture kept in the drawing library's own pixel layout (cairo,
// one 32-bit word a pixel) for its paints. Converting the whole picture
// into a new bitmap at every paint costs a fresh block of memory (page
// faults on every page) and a slow per-pixel copy; this surface lives as
// long as the window and is brought up to date only where a paint draws.
// GUI thread only.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

#include <cstdint>

class wxGraphicsContext;
class wxWindow;
// cairo's types, as cairo.h names them (GDK's come with the toolkit's
// headers).
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// A surface of w x h made ahead, its memory touched (see scene/spare_pixels.h:
// the first touch of fresh pages is the dear part of a new surface): the
// next CPaintSurface of that size takes it. One is held at a time.
void keep_spare_paint_surface(int w, int h);
bool spare_paint_surface_held();

class CPaintSurface {
public:
  CPaintSurface() = default;
  ~CPaintSurface();
  CPaintSurface(const CPaintSurface&) = delete;
  CPaintSurface& operator=(const CPaintSurface&) = delete;

  // A surface of w x h (made anew only when the size changes); false when
  // cairo refuses it or the size is empty.
  bool resize(int w, int h);
  bool is_ok() const { return m_surface != nullptr; }
  wxSize size() const { return wxSize(m_w, m_h); }
  // Copies rectangle r of an RGB picture of the surface's size (3 bytes a
  // pixel, rows of `stride` bytes) into the surface; r is clipped to it.
  void update(const uint8_t* rgb, int stride, wxRect r);
  // Draws rectangle r of the surface with its top-left corner at (x, y) of
  // the paint's context. False when it cannot (the caller paints another way).
  bool paint(wxGraphicsContext& gc, const wxRect& r, int x, int y);
  // Draws the rectangles of the surface at the same places of `window`'s
  // client area straight onto the window, outside a paint: no paint cycle
  // of the toolkit, which for a small change (a countdown's digit, a fade's
  // step) costs several times the copy itself. Where the window's pixels
  // are laid out as the surface's (a 24-bit true-colour visual) they are
  // put into its X drawable as they are; elsewhere all of them go through
  // one cairo context. Only for an X11 window on the screen; the caller keeps
  // them clear of the window's child controls (they would be drawn over).
  // Returns the rectangles it could not draw (the caller refreshes them):
  // all of them when it cannot draw on the window at all.
  std::vector<wxRect> present(wxWindow& window, const std::vector<wxRect>& rects);
  // Drops the surface.
  void reset();

private:
  // Puts the rectangles into the X drawable of an X11 window at the same
  // places, the surface's words as they are; false (nothing drawn) where
  // the window's pixels are not laid out as the surface's.
  bool put_rects(GdkWindow* gdk_window, const std::vector<wxRect>& rects);
  // Draws rectangle r with its top-left corner at (x, y) of a cairo context.
  bool paint_into(cairo_t* cr, const wxRect& r, int x, int y);

  cairo_surface_t* m_surface = nullptr;
  int m_w = 0, m_h = 0;
};
