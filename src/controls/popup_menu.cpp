/*
 * Runs one menu through the flag m_open, which popup sets and hide clears. The mouse handlers work
 * on the menu only while the flag is set. After popup, hide and the mouse events that can change
 * which submenus are open, update_cover recomputes the covered area from the rectangles of the
 * open menus.
 */
#include "controls/popup_menu.h"

#include "controls/menu_cover.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"

#include <wx/window.h>

#include <algorithm>

CMyPopupMenu::CMyPopupMenu(CMyBase& owner) : m_base(owner), m_window(owner), m_menu(nullptr, this) {}

CMyPopupMenu::~CMyPopupMenu()
{
  hide(true);
  m_menu.clear();
  if (m_cover) m_cover->Destroy();
}

CMyScene& CMyPopupMenu::menu_scene() { return m_window.menu_scene(); }

void CMyPopupMenu::queue_menu_command(int id)
{
  m_window.queue_menu_command(id);
  // An item was chosen: the menu closes (the menu that called this only
  // returns after it).
  hide(true);
}

void CMyPopupMenu::capture_mouse() { m_window.capture_mouse(); }
void CMyPopupMenu::release_mouse() { m_window.release_mouse(); }

void CMyPopupMenu::render_menu_text(CSceneBitmap* sprite, const wxString& text, text_style_t& style)
{
  m_window.render_menu_text(sprite, text, style);
}

void CMyPopupMenu::popup(const wxPoint& at)
{
  if (m_menu.count() == 0) return;
  // Reopening skips the release, since the menu about to open needs the mouse as well.
  if (m_open) hide(false);
  const CSceneBitmap* frame = m_menu.frame_sprite();
  wxPoint p = at;
  if (wxWindow* w = m_base.get_window(); w && frame) {
    const wxSize area = w->GetClientSize();
    // In an area 300 wide, a frame 120 wide asked for at x 250 moves to 180. A frame wider than
    // the area gives a negative limit, and the outer max then puts it at 0.
    p.x = std::max(0, std::min(p.x, area.x - frame->width()));
    p.y = std::max(0, std::min(p.y, area.y - frame->height()));
  }
  m_menu.show_at(p.x, p.y);
  m_open = true;
  capture_mouse();
  update_cover();
}

void CMyPopupMenu::hide(bool release)
{
  if (!m_open) return;
  // Cleared first, so that a nested call returns at once and update_cover below sees no open menu.
  m_open = false;
  m_menu.hide();
  if (release) release_mouse();
  update_cover();
}

void CMyPopupMenu::close() { hide(true); }

void CMyPopupMenu::capture_lost()
{
  if (!m_open) return;
  hide(false);
  if (m_dismiss) m_dismiss();
}

void CMyPopupMenu::update_cover()
{
  const std::vector<wxRect> parts = open_menu_rects(m_open ? &m_menu : nullptr);
  wxRect all;
  for (const wxRect& r : parts) all = all.IsEmpty() ? r : all.Union(r);
  // The cover is made on first need. Once it exists it is also told of an empty area, which is how
  // closing the menu reaches it.
  if (all.IsEmpty() && !m_cover) return;
  wxWindow* w = m_base.get_window();
  if (!w) return;
  if (!m_cover) m_cover = new CMenuCover(m_base, w);
  m_cover->cover(all, parts);
}

bool CMyPopupMenu::OnMouseMove(const wxMouseEvent& event)
{
  if (!m_open) return false;
  m_menu.OnMouseMove(event);
  update_cover();
  return true;
}

bool CMyPopupMenu::OnLeftDown(const wxMouseEvent& event)
{
  if (!m_open) return false;
  if (!m_menu.OnLeftDown(event)) {
    // The release of the press that closed the menu is not a click.
    m_swallow_up = true;
    hide(true);
    if (m_dismiss) m_dismiss();
  }
  return true;
}

bool CMyPopupMenu::OnLeftUp(const wxMouseEvent& event)
{
  if (!m_open) {
    // Read and cleared together, so one press that closed the menu consumes one release.
    const bool swallow = m_swallow_up;
    m_swallow_up = false;
    return swallow;
  }
  m_menu.OnLeftUp(event);
  update_cover();
  return true;
}

bool CMyPopupMenu::OnOtherDown(const wxMouseEvent& event)
{
  if (!m_open) return false;
  bool inside = false;
  // Walks from the root menu down its chain of open submenus; a press in the frame of any of them
  // counts as inside.
  for (const CMyMenu* m = &m_menu; m && m->is_shown(); m = m->open_submenu())
    inside = inside || (m->frame_sprite() && m->frame_sprite()->rect().Contains(event.GetPosition()));
  if (!inside) {
    hide(true);
    if (m_dismiss) m_dismiss();
  }
  return true;
}
