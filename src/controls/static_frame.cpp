/*
 * Draws a borderless dialog with its outline painted into the scene picture, and a progress gauge
 * painted over its owner's scene. The frame loads its tiled background through init_background and
 * gets its border at the end of Create. The gauge setters store a value and request a repaint;
 * OnPaint restores the scene behind the control and then draws the bar at the width
 * gauge_bar_width returns.
 */
#include "controls/static_frame.h"

#include "common/skin_path.h"
#include "scene/frames.h"
#include "scene/my_scene.h"

#include <wx/dcclient.h>

#include <algorithm>

bool CMyStaticFrame::Create(CMyBase* owner, wxWindowID id, const wxString& title, const wxPoint&,
                            const wxSize& size)
{
  wxWindow* parent = owner ? owner->get_window() : nullptr;
  if (!CDlgBase::Create(parent, id, title, wxDefaultPosition, size, wxBORDER_NONE, "frame")) return false;
  draw_border();
  return true;
}

bool CMyStaticFrame::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CMyStaticFrame::draw_border()
{
  CMyBitmap& screen = get_scene().screen();
  if (!screen.is_ok()) return;
  wxImage& img = const_cast<wxImage&>(screen.image());
  const int w = img.GetWidth(), h = img.GetHeight();
  auto outline = [&](int inset, unsigned char v) {
    // A picture too small for this inset is skipped, which keeps the SetRGB coordinates inside it.
    if (w - 2 * inset <= 0 || h - 2 * inset <= 0) return;
    for (int x = inset; x < w - inset; ++x) {
      img.SetRGB(x, inset, v, v, v);
      img.SetRGB(x, h - 1 - inset, v, v, v);
    }
    for (int y = inset; y < h - inset; ++y) {
      img.SetRGB(inset, y, v, v, v);
      img.SetRGB(w - 1 - inset, y, v, v, v);
    }
  };
  outline(0, 0);
  outline(1, 200);
  Refresh(false);
}

int gauge_bar_width(int width, int value, int range)
{
  if (width <= 0) return 0;
  if (range <= 1) return width;
  if (value <= 0) return 0;
  // The divisor makes the largest value set_value accepts fill the bar: at width 200 and range
  // 100, value 99 gives 200 and value 50 gives 101.
  const long long w = (long long)width * value / (range - 1);
  return int(std::min<long long>(w, width));
}

bool CMyGauge::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
  if (!owner || !owner->get_window()) return false;
  if (!wxControl::Create(owner->get_window(), id, pos, size, wxBORDER_NONE, wxDefaultValidator, "control"))
    return false;
  m_owner = owner;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CMyGauge::OnPaint, this);
  return true;
}

void CMyGauge::set_range(int range)
{
  if (range < 1) return;
  m_range = range;
  // The value may equal the range here, though set_value refuses that; gauge_bar_width then caps
  // the bar at the full width.
  if (m_value > range) m_value = range;
  if (GetHandle()) Refresh(false);
}

void CMyGauge::set_value(int value)
{
  if (value >= m_range) return;
  m_value = std::max(value, 0);
  if (GetHandle()) Refresh(false);
}

void CMyGauge::OnPaint(wxPaintEvent& event)
{
  if (!m_owner || !m_owner->paint(event)) return;
  wxPaintDC dc(this);
  m_owner->paint_region(dc, this, GetPosition());
  const wxSize sz = GetClientSize();
  const int bw = gauge_bar_width(sz.x, m_value, m_range);
  if (bw > 0) draw_bevel_box(dc, wxRect(0, 0, bw, sz.y), wxColour(3, 90, 150), 15, 15);
}
