// An open skinned menu is drawn in its window's scene, under the native
// child windows (the lobby's table lists, the table's buttons and chat).
// The cover is a pop-up window above them that shows the scene where the
// open menus are, so a menu is never hidden behind a child window. The
// window keeps the mouse capture while a menu is open, so the cover takes
// no input. GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/popupwin.h>

#include <vector>

class CMyBase;
class CMyMenu;
class CMyMenuBar;

class CMenuCover : public wxPopupWindow {
public:
  CMenuCover(CMyBase& owner, wxWindow* parent);
  // Shows the cover over `rect` (the owner's client coordinates) and
  // repaints it; hides it for an empty rectangle. With `parts` (the open
  // menus, inside `rect`) the cover is cut to them: what lies between a
  // menu and its open submenu (a list) stays visible.
  void cover(const wxRect& rect, const std::vector<wxRect>& parts = {});
  const wxRect& covered() const { return m_rect; }
  const std::vector<wxRect>& parts() const { return m_parts; }

private:
  void OnPaint(wxPaintEvent& event);

  CMyBase& m_owner;
  wxRect m_rect;
  std::vector<wxRect> m_parts;
};

// The rectangles of the open menu and its open submenus (none when no menu
// is open), in the owner's scene.
std::vector<wxRect> open_menu_rects(const CMyMenuBar& bar);
// The same from a shown menu down its open submenus (none when it is hidden).
std::vector<wxRect> open_menu_rects(const CMyMenu* menu);
// The rectangle around them (empty when none is open).
wxRect open_menu_rect(const CMyMenuBar& bar);
