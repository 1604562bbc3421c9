// What the skinned menus and the menu bar need of the window they draw in:
// its scene, a way to queue menu commands to it, the mouse capture while a
// menu is open, and the text renderer of their labels. The window base has
// an adapter (CMyBaseMenuOwner); tests use a fake that needs no display.
// GUI thread only.
#pragma once

#include <wx/string.h>

class CMyBase;
class CMyScene;
class CSceneBitmap;
struct text_style_t;

class CMenuOwner {
public:
  virtual ~CMenuOwner() = default;
  virtual CMyScene& menu_scene() = 0;
  // Queues (never processes at once) a menu command with the id.
  virtual void queue_menu_command(int id) = 0;
  // Taken only when not held, released only when held.
  virtual void capture_mouse() = 0;
  virtual void release_mouse() = 0;
  // Renders a label into the sprite (the mark-up text renderer by default).
  virtual void render_menu_text(CSceneBitmap* sprite, const wxString& text, text_style_t& style);
};

// The window base as a menu owner: its scene and its window.
class CMyBaseMenuOwner : public CMenuOwner {
public:
  explicit CMyBaseMenuOwner(CMyBase& base) : m_base(base) {}
  CMyScene& menu_scene() override;
  void queue_menu_command(int id) override;
  void capture_mouse() override;
  void release_mouse() override;

private:
  CMyBase& m_base;
};

// The label text of a menu item or title: every '&' removed, except that
// "&&" stands for one '&'.
wxString strip_ampersands(const wxString& label);
