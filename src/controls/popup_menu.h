// A skinned pop-up menu (a right click's menu): a CMyMenu shown at a point
// of its window, drawn like every other menu of the program and kept above
// the window's child windows by a menu cover. While it is open the window
// holds the mouse capture and hands the menu its mouse events first.
// Choosing an enabled item queues the item's menu command to the window and
// closes the menu; a press outside it closes it without a choice. GUI
// thread only.
#pragma once

#include "controls/menu.h"
#include "controls/menu_owner.h"

#include <functional>

class CMenuCover;
class CMyBase;

class CMyPopupMenu : private CMenuOwner {
public:
  explicit CMyPopupMenu(CMyBase& owner);
  ~CMyPopupMenu() override;
  CMyPopupMenu(const CMyPopupMenu&) = delete;
  CMyPopupMenu& operator=(const CMyPopupMenu&) = delete;

  // The items; filled before `popup` (clear() empties it).
  CMyMenu& menu() { return m_menu; }
  // Shows the menu with its top-left corner at the point (window
  // coordinates), moved left or up so that it stays inside the window's
  // client area, and takes the mouse capture.
  void popup(const wxPoint& at);
  // Hides the menu and lets the mouse go (nothing is chosen).
  void close();
  bool is_open() const { return m_open; }
  // Run when the menu closes without a choice (a press outside it, the
  // capture lost).
  void on_dismiss(std::function<void()> f) { m_dismiss = std::move(f); }

  // True when the menu consumed the event: every mouse event while it is
  // open (the press outside it that closes it too).
  bool OnMouseMove(const wxMouseEvent& event);
  bool OnLeftDown(const wxMouseEvent& event);
  bool OnLeftUp(const wxMouseEvent& event);
  // A right or middle press: outside the menu it closes the menu.
  bool OnOtherDown(const wxMouseEvent& event);
  // The window lost the mouse: the menu closes, nothing is released.
  void capture_lost();

private:
  CMyScene& menu_scene() override;
  void queue_menu_command(int id) override;
  void capture_mouse() override;
  void release_mouse() override;
  void render_menu_text(CSceneBitmap* sprite, const wxString& text, text_style_t& style) override;

  void hide(bool release);
  void update_cover();

  CMyBase& m_base;
  CMyBaseMenuOwner m_window;
  CMyMenu m_menu;
  CMenuCover* m_cover = nullptr;  // a child window of the owner's window
  bool m_open = false;
  bool m_swallow_up = false;
  std::function<void()> m_dismiss;
};
