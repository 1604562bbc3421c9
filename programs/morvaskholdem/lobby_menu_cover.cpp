/*
 * Shows part of an owner window's picture in a borderless popup laid over the same rectangle,
 * while open_menu_rect measures the area that an open menu and its submenus take up.
 */
#include "lobby_menu_cover.h"

#include "controls/menu.h"
#include "controls/menu_bar.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"

#include <wx/dcclient.h>

CMenuCover::CMenuCover(CMyBase& owner, wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE), m_owner(owner)
{
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CMenuCover::OnPaint, this);
}

void CMenuCover::cover(const wxRect& rect)
{
  wxWindow* owner = m_owner.get_window();
  if (rect.IsEmpty() || !owner) {
    m_rect = wxRect();
    if (IsShown()) Hide();
    return;
  }
  if (rect != m_rect || !IsShown()) {
    m_rect = rect;
    // The rectangle is in the owner's client coordinates, but a popup is placed in screen
    // coordinates.
    SetSize(wxRect(owner->ClientToScreen(rect.GetPosition()), rect.GetSize()));
    if (!IsShown()) Show();
  }
  Refresh(false);
}

void CMenuCover::OnPaint(wxPaintEvent&)
{
  wxPaintDC dc(this);
  m_owner.paint_region(dc, this, m_rect.GetPosition());
}

wxRect open_menu_rect(const CMyMenuBar& bar)
{
  wxRect r;
  const CMyMenu* menu = bar.open_index() >= 0 ? bar.get_menu(bar.open_index()) : nullptr;
  // Stops at the first menu not shown; without an open menu the result stays empty, which cover()
  // takes as hide.
  for (; menu && menu->is_shown(); menu = menu->open_submenu())
    if (const CSceneBitmap* frame = menu->frame_sprite()) r = r.IsEmpty() ? frame->rect() : r.Union(frame->rect());
  return r;
}
