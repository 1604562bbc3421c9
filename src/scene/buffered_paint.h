// The device context every skinned window paints through: a memory context
// over an off-screen bitmap of exactly the update box, copied to the window
// once when the object goes away, so a paint never flickers. Drawing is in
// window coordinates. Construct only inside the window's paint handler.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class CMyBufferedPaintDC : public wxMemoryDC {
public:
  // `region` null: the window's current update region. `record_ppi` false
  // (the updater) skips storing the screen resolution for the fonts.
  explicit CMyBufferedPaintDC(wxWindow* window, const wxRegion* region = nullptr, bool record_ppi = true);
  ~CMyBufferedPaintDC() override;
  CMyBufferedPaintDC(const CMyBufferedPaintDC&) = delete;
  CMyBufferedPaintDC& operator=(const CMyBufferedPaintDC&) = delete;

  // The update box in window pixels; empty when there is nothing to paint
  // (then drawing goes to a 1x1 scratch bitmap and nothing reaches
  // the screen).
  const wxRect& box() const { return m_box; }
  // What needs painting inside the box, in window pixels: the rectangles
  // the toolkit really invalidated (the update region of a GTK 3 window is
  // only their bounding box). Drawing elsewhere in the box is harmless; it
  // does not reach the screen.
  const std::vector<wxRect>& rects() const { return m_rects; }
  // The off-screen picture (invalid for an empty box); for tests.
  const wxBitmap& bitmap() const { return m_bitmap; }

private:
  void record_ppi();

  std::unique_ptr<wxPaintDC> m_paint;
  wxRect m_box;
  std::vector<wxRect> m_rects;
  wxBitmap m_bitmap;
  wxBitmap m_scratch;  // selected when the box is empty
  bool m_record_ppi;
};
