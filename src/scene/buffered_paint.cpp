#include "scene/buffered_paint.h"

#include "scene/fonts.h"

CMyBufferedPaintDC::CMyBufferedPaintDC(wxWindow* window, const wxRegion* region, bool record_ppi)
    : m_paint(std::make_unique<wxPaintDC>(window)), m_record_ppi(record_ppi)
{
  m_box = region ? region->GetBox() : window->GetUpdateRegion().GetBox();
  if (m_box.width <= 0 || m_box.height <= 0) {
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
  if (m_record_ppi) set_screen_ppi(m_paint->GetPPI());
}
