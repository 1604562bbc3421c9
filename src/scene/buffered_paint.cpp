#include "scene/buffered_paint.h"

#include "platform/paint_clip.h"
#include "scene/fonts.h"

#include <chrono>

CMyBufferedPaintDC::CMyBufferedPaintDC(wxWindow* window, const wxRegion* region, bool record_ppi)
    : m_paint(std::make_unique<wxPaintDC>(window)), m_record_ppi(record_ppi)
{
  const wxRegion& update = region ? *region : window->GetUpdateRegion();
  m_box = update.GetBox();
  // The rectangles inside the box that need painting: the paint's clip
  // when it can be read (the update region may be only its bounding box),
  // else the region's own rectangles.
  std::vector<wxRect> clip;
  if (!region && paint_clip_rects(*m_paint, clip)) {
    for (wxRect r : clip) {
      r.Intersect(m_box);
      if (!r.IsEmpty()) m_rects.push_back(r);
    }
  }
  if (m_rects.empty())
    for (wxRegionIterator it(update); it; ++it) m_rects.push_back(it.GetRect());
  if (m_box.width <= 0 || m_box.height <= 0) {
    m_rects.clear();
    // Nothing to paint. A 0-size bitmap is not allowed; a 1x1 scratch one
    // keeps the handler's drawing harmless, and nothing is copied out.
    m_box = wxRect();
    m_scratch.Create(1, 1, 24);
    SelectObject(m_scratch);
    return;
  }
  m_bitmap.Create(m_box.width, m_box.height, 24);
  SelectObject(m_bitmap);
  SetDeviceOrigin(-m_box.x, -m_box.y);
}

CMyBufferedPaintDC::~CMyBufferedPaintDC()
{
  if (m_bitmap.IsOk()) {
    SetDeviceOrigin(0, 0);
    m_paint->Blit(m_box.x, m_box.y, m_box.width, m_box.height, this, 0, 0, wxCOPY, false);
    SelectObject(wxNullBitmap);
  } else {
    SelectObject(wxNullBitmap);
  }
  if (m_record_ppi) record_screen_ppi(*m_paint);
}

// The screen's resolution is asked of the display server (a round trip
// that can take milliseconds on a busy one), so not at every paint: when
// none is stored, and then at most once in ten seconds, which still follows
// a window that moves to another display (an idle lobby paints its jackpot
// countdown every second).
void record_screen_ppi(const wxDC& paint_dc)
{
  static std::chrono::steady_clock::time_point last;
  const auto now = std::chrono::steady_clock::now();
  if (screen_ppi().x > 0 && now - last < std::chrono::seconds(10)) return;
  last = now;
  set_screen_ppi(paint_dc.GetPPI());
}
