// The device context of the skinned controls that draw their own content
// with many operations (lists, text fields, the chat box): a memory context
// over an off-screen bitmap of exactly the update box, copied to the window
// once when the object goes away, so a paint never flickers. Drawing is in
// window coordinates. Construct only inside the window's paint handler.
// (Windows that only copy their scene's picture draw it straight into the
// paint's context, which GTK 3 buffers itself: CMyBase::paint_buffered.)
#pragma once

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/window.h>

#include <memory>
#include <vector>

// Stores the resolution of the screen a paint context draws on for the
// fonts (set_screen_ppi): when none is stored yet, then at most once in
// ten seconds (asking the display server is a round trip).
void record_screen_ppi(const wxDC& paint_dc);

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

  std::unique_ptr<wxPaintDC> m_paint;
  wxRect m_box;
  std::vector<wxRect> m_rects;
  wxBitmap m_bitmap;
  wxBitmap m_scratch;  // selected when the box is empty
  bool m_record_ppi;
};
