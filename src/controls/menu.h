// A drop-down menu drawn with sprites in its owner's scene: a framed panel,
// one label per item, check marks, submenu arrows, separator lines and a
// highlight bar. It has no window: the menu bar hands it the owner's mouse
// events (window coordinates) and it answers whether they concerned it.
// Choosing an enabled item queues a menu command with the item's id to the
// owner and closes the bar's open menu. GUI thread only.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class CMenuOwner;
class CMyMenu;
class CMyMenuBar;
class CSceneBitmap;

// Item types.
enum {
  MENU_ITEM_SEPARATOR = 1,
  MENU_ITEM_NORMAL = 2,
  MENU_ITEM_CHECK = 3,
  MENU_ITEM_SUBMENU = 4,
  MENU_ITEM_RADIO = 5,
};

// Geometry of a menu, in pixels relative to its top-left corner.
inline constexpr int kMenuRowHeight = 19;
inline constexpr int kMenuLabelX = 13;
inline constexpr int kMenuCheckX = 4;
inline constexpr int kMenuBorder = 5;  // the frame's right and bottom border (shadow)

struct menu_item_t {
  int type = -1;
  wxString label;  // may hold '&' marks
  int id = -1;     // -1 for separators
  bool enabled = true;
  bool checked = false;             // check and radio items
  std::unique_ptr<CMyMenu> submenu;  // submenu items
};

class CMyMenu {
public:
  CMyMenu(CMyMenuBar* bar, CMenuOwner* owner);
  virtual ~CMyMenu();
  CMyMenu(const CMyMenu&) = delete;
  CMyMenu& operator=(const CMyMenu&) = delete;

  void append(int id, const wxString& label);
  void append_check(int id, const wxString& label, bool checked);
  void append_radio(int id, const wxString& label, bool checked);
  // The new item's submenu is filled through get_submenu.
  void append_submenu(int id, const wxString& label);
  void append_separator();
  // Null unless the index is a submenu item.
  CMyMenu* get_submenu(int index) const;

  // These find the first item with the id in this menu and, right after
  // each submenu item, in its submenu. True when found.
  bool enable(int id, bool enable);
  // Disabled items and items that are neither check nor radio items stay
  // as they are; a radio item is checked (whatever the value) and the other
  // radio items of its menu unchecked.
  bool check(int id, bool checked);
  // 1 a checked check or radio item, 0 any other item, -1 no such id.
  int is_checked(int id) const;

  void show_at(int x, int y);
  // Also hides an open submenu; nothing stays highlighted.
  void hide();
  bool is_shown() const;
  // The index of the item (separators count) whose row holds the point, or
  // -1 (outside, on a border, or while hidden).
  int hit_test(int x, int y) const;
  int hit_test_point(const wxPoint& p) const { return hit_test(p.x, p.y); }

  bool OnMouseMove(const wxMouseEvent& event);
  bool OnLeftDown(const wxMouseEvent& event);
  bool OnLeftUp(const wxMouseEvent& event);

  // Deletes every item and sprite; also run by the destructor.
  void clear();

  // --- state, for the bar and for tests ------------------------------------
  int count() const { return int(m_items.size()); }
  const menu_item_t* item(int index) const;
  int highlighted() const { return m_highlight; }
  CMyMenu* open_submenu() const { return m_open; }
  wxPoint position() const { return m_pos; }
  CSceneBitmap* frame_sprite() const
  {
    ensure_layout();
    return m_frame;
  }
  CSceneBitmap* highlight_sprite() const
  {
    ensure_layout();
    return m_bar_sprite;
  }
  CSceneBitmap* label_sprite(int index) const;
  CSceneBitmap* check_sprite(int index) const;
  CSceneBitmap* arrow_sprite(int index) const;
  // Position of a sprite relative to the menu's corner.
  wxPoint label_offset(int index) const;
  wxPoint check_offset(int index) const;
  wxPoint arrow_offset(int index) const;
  // Width of the item area (widest label + 30).
  int item_width() const
  {
    ensure_layout();
    return m_width;
  }

private:
  struct row_t {
    CSceneBitmap* label = nullptr;  // a separator's line
    CSceneBitmap* check = nullptr;
    CSceneBitmap* arrow = nullptr;
    wxPoint label_at, check_at, arrow_at;
  };

  void add(int type, int id, const wxString& label, bool checked);
  // Finds the item with the id and the menu holding it.
  menu_item_t* find(int id, CMyMenu** holder);
  const menu_item_t* find(int id) const;
  void layout();
  // A hidden menu is laid out when it is shown (or its sprites are asked
  // for): building a menu or changing its items lays it out only once.
  void invalidate_layout();
  void ensure_layout() const;
  void render_check(int index);
  void release_sprites();
  void set_highlight(int index);
  void show_submenu(int index);
  void close_submenu();
  // Row number of an item (non-separators before it).
  int row_of(int index) const;
  void show_sprite(CSceneBitmap* s, const wxPoint& offset);

  CMyMenuBar* m_bar;
  CMenuOwner* m_owner;
  std::vector<std::unique_ptr<menu_item_t>> m_items;
  std::vector<row_t> m_rows;
  CSceneBitmap* m_frame = nullptr;
  CSceneBitmap* m_bar_sprite = nullptr;  // the highlight
  int m_highlight = -1;
  wxPoint m_press = wxPoint(-1, -1);
  CMyMenu* m_open = nullptr;  // not owned: an item's submenu
  wxPoint m_pos;
  bool m_shown = false;
  bool m_layout_due = false;
  int m_width = 0;
};
