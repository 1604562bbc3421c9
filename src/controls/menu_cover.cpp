/*
 * Shows a piece of the owner's scene in a pop-up window placed over the open menus. The helpers at
 * the end collect the menus' rectangles, cover() positions and cuts the window, and OnPaint()
 * draws the scene from the stored m_rect.
 */
#include "controls/menu_cover.h"

#include "controls/menu.h"
#include "controls/menu_bar.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"

#include <wx/dcclient.h>
#include <wx/region.h>

CMenuCover::CMenuCover(CMyBase& owner, wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED), m_owner(owner)
{
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CMenuCover::OnPaint, this);
}

void CMenuCover::cover(const wxRect& rect, const std::vector<wxRect>& parts)
{
  wxWindow* owner = m_owner.get_window();
  if (rect.IsEmpty() || !owner) {
    m_rect = wxRect();
    m_parts.clear();
    if (IsShown()) Hide();
    return;
  }
  // A hidden cover is always positioned afresh, since the owner may have moved on the screen
  // meanwhile.
  const bool moved = rect != m_rect || !IsShown();
  if (moved) {
    m_rect = rect;
    SetSize(wxRect(owner->ClientToScreen(rect.GetPosition()), rect.GetSize()));
  }
  if (moved || parts != m_parts) {
    m_parts = parts;
    // One menu fills its rectangle; a cascade is cut to its menus.
    wxRegion shape;
    // The shape is relative to the cover: with rect at (40, 17), a part at (190, 60) is cut at
    // (150, 43). A region left empty restores the full rectangle.
    if (parts.size() > 1)
      for (const wxRect& p : parts) shape.Union(wxRect(p.GetPosition() - rect.GetPosition(), p.GetSize()));
    SetShape(shape);
  }
  if (!IsShown()) Show();
  Refresh(false);
}

void CMenuCover::OnPaint(wxPaintEvent&)
{
  wxPaintDC dc(this);
  m_owner.paint_region(dc, this, m_rect.GetPosition());
}

std::vector<wxRect> open_menu_rects(const CMyMenuBar& bar)
{
  return open_menu_rects(bar.open_index() >= 0 ? bar.get_menu(bar.open_index()) : nullptr);
}

std::vector<wxRect> open_menu_rects(const CMyMenu* menu)
{
  std::vector<wxRect> out;
  // Outermost menu first, ending at the first hidden one.
  for (; menu && menu->is_shown(); menu = menu->open_submenu())
    if (const CSceneBitmap* frame = menu->frame_sprite(); frame && !frame->rect().IsEmpty()) out.push_back(frame->rect());
  return out;
}

wxRect open_menu_rect(const CMyMenuBar& bar)
{
  wxRect r;
  for (const wxRect& part : open_menu_rects(bar)) r = r.IsEmpty() ? part : r.Union(part);
  return r;
}
