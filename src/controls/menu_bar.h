// The row of menu titles at the top-left corner of the owner window, one
// drop-down menu per title. The owner forwards its mouse moves, left
// presses and releases (window coordinates) to the bar first and does
// nothing else with those the bar consumed. While a menu is open the owner
// window holds the mouse capture; its capture-lost handler must call
// capture_lost(). GUI thread only.
#pragma once

#include "controls/menu.h"

#include <memory>
#include <vector>

class CMenuOwner;
class CMyBase;
class CSceneBitmap;

inline constexpr int kMenuBarHeight = 16;

class CMyMenuBar {
public:
  // The owner is not owned and must outlive the bar.
  explicit CMyMenuBar(CMenuOwner* owner);
  // A bar in the window base's scene, on its window.
  explicit CMyMenuBar(CMyBase& owner);
  // Closes an open menu (the capture is let go) and deletes every title.
  virtual ~CMyMenuBar();
  CMyMenuBar(const CMyMenuBar&) = delete;
  CMyMenuBar& operator=(const CMyMenuBar&) = delete;

  void append(const wxString& title);
  CMyMenu* get_menu(int index) const;
  // Places the titles from the left edge; the owner calls it after appending.
  void layout();
  void render_titles();
  bool enable(int id, bool enable);
  bool check(int id, bool checked);
  int is_checked(int id) const;
  // The title under the point, or -1 (below the strip, or past the titles).
  int hit_test(int x, int y) const;
  int hit_test_point(const wxPoint& p) const { return hit_test(p.x, p.y); }

  // True when the bar consumed the event.
  bool OnMouseMove(const wxMouseEvent& event);
  bool OnLeftDown(const wxMouseEvent& event);
  bool OnLeftUp(const wxMouseEvent& event);
  // The owner lost the mouse (another window took it): the open menu closes;
  // nothing is released, the system already took the capture.
  void capture_lost();

  // -1 closes the open menu and releases the capture; another index opens
  // that title's menu below it (taking the capture when none was open).
  void open_menu(int index);
  // Hides the titles and closes an open menu.
  void hide();
  // Deletes every title with its menu; an open menu is closed first.
  void clear();

  int count() const { return int(m_titles.size()); }
  int hover_index() const { return m_hover; }
  int open_index() const { return m_open; }
  // x of a title and its width (the title sprite's).
  wxRect title_rect(int index) const;
  // The title as it is shown ('&' marks removed).
  wxString title_text(int index) const;
  CSceneBitmap* title_sprite(int index, bool highlighted) const;

private:
  struct title_t {
    wxString title;
    std::unique_ptr<CMyMenu> menu;
    CSceneBitmap* background = nullptr;
    CSceneBitmap* highlighted = nullptr;
    CSceneBitmap* text = nullptr;
    int x = 0;
  };

  void render_title(int index);
  void release_title(title_t& t);
  void set_hover(int index);
  void close(bool release);

  std::unique_ptr<CMenuOwner> m_own_owner;  // the window base's adapter, when made here
  CMenuOwner* m_owner;
  std::vector<title_t> m_titles;
  int m_hover = -1;
  int m_open = -1;
};
