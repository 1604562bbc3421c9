/*
 * Keeps the items of a popup menu and the scene sprites that draw them, and turns mouse events
 * into highlights, open submenus and queued commands. m_items and m_rows run in parallel, one
 * entry per item. Changing an item while the menu is hidden only marks the layout as due, and the
 * next show_at or sprite query rebuilds the sprites; a menu on screen is rebuilt at once. Mouse
 * events go to the open submenu before this menu acts on them, and a chosen command is queued with
 * the owner before the bar is told to close.
 */
#include "controls/menu.h"

#include "common/skin_path.h"
#include "controls/menu_bar.h"
#include "controls/menu_owner.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/markup.h"

#include <algorithm>

CMyMenu::CMyMenu(CMyMenuBar* bar, CMenuOwner* owner) : m_bar(bar), m_owner(owner) {}

CMyMenu::~CMyMenu() { clear(); }

// --- items ----------------------------------------------------------------------

void CMyMenu::add(int type, int id, const wxString& label, bool checked)
{
  auto item = std::make_unique<menu_item_t>();
  item->type = type;
  item->id = id;
  item->label = label;
  item->checked = checked && (type == MENU_ITEM_CHECK || type == MENU_ITEM_RADIO);
  // The submenu shares the bar and owner, so a command chosen at any depth reaches the same queue
  // and closes through the same bar.
  if (type == MENU_ITEM_SUBMENU) item->submenu = std::make_unique<CMyMenu>(m_bar, m_owner);
  m_items.push_back(std::move(item));
  // Grows with m_items, because layout() and the sprite getters use one index for both.
  m_rows.emplace_back();
  invalidate_layout();
}

void CMyMenu::append(int id, const wxString& label) { add(MENU_ITEM_NORMAL, id, label, false); }
void CMyMenu::append_check(int id, const wxString& label, bool checked) { add(MENU_ITEM_CHECK, id, label, checked); }
void CMyMenu::append_radio(int id, const wxString& label, bool checked) { add(MENU_ITEM_RADIO, id, label, checked); }
void CMyMenu::append_submenu(int id, const wxString& label) { add(MENU_ITEM_SUBMENU, id, label, false); }
void CMyMenu::append_separator() { add(MENU_ITEM_SEPARATOR, -1, wxString(), false); }

const menu_item_t* CMyMenu::item(int index) const
{
  return index >= 0 && index < count() ? m_items[size_t(index)].get() : nullptr;
}

CMyMenu* CMyMenu::get_submenu(int index) const
{
  const menu_item_t* it = item(index);
  return it && it->type == MENU_ITEM_SUBMENU ? it->submenu.get() : nullptr;
}

// Searches depth first in item order, so the first of several equal ids wins. `holder` receives
// the menu that directly contains the item, which may be a submenu; it is left alone when nothing
// is found. Separators are skipped because they all carry the id -1.
menu_item_t* CMyMenu::find(int id, CMyMenu** holder)
{
  for (auto& it : m_items) {
    if (it->type != MENU_ITEM_SEPARATOR && it->id == id) {
      *holder = this;
      return it.get();
    }
    if (it->submenu)
      if (menu_item_t* found = it->submenu->find(id, holder)) return found;
  }
  return nullptr;
}

const menu_item_t* CMyMenu::find(int id) const
{
  CMyMenu* holder = nullptr;
  return const_cast<CMyMenu*>(this)->find(id, &holder);
}

bool CMyMenu::enable(int id, bool enable)
{
  CMyMenu* holder = nullptr;
  menu_item_t* it = find(id, &holder);
  if (!it) return false;
  it->enabled = enable;
  // The item's sprites belong to the menu that holds it, so that one is laid out again, not
  // necessarily this one.
  holder->invalidate_layout();
  return true;
}

bool CMyMenu::check(int id, bool checked)
{
  CMyMenu* holder = nullptr;
  menu_item_t* it = find(id, &holder);
  if (!it) return false;
  // A disabled item keeps its state; true only says that the id exists.
  if (!it->enabled) return true;
  if (it->type == MENU_ITEM_CHECK) {
    it->checked = checked;
  } else if (it->type == MENU_ITEM_RADIO) {
    // All radio items of one menu form a single group, even across separators, so one is cleared
    // only by choosing another.
    for (auto& other : holder->m_items)
      if (other->type == MENU_ITEM_RADIO) other->checked = false;
    it->checked = true;
  } else {
    return true;
  }
  holder->invalidate_layout();
  return true;
}

// Gives -1 for an unknown id, 1 for a checked check or radio item and 0 for everything else.
int CMyMenu::is_checked(int id) const
{
  const menu_item_t* it = find(id);
  if (!it) return -1;
  return (it->type == MENU_ITEM_CHECK || it->type == MENU_ITEM_RADIO) && it->checked ? 1 : 0;
}

// --- sprites --------------------------------------------------------------------

void CMyMenu::release_sprites()
{
  auto drop = [](CSceneBitmap*& s) {
    if (s) s->release();
    s = nullptr;
  };
  for (row_t& r : m_rows) {
    drop(r.label);
    drop(r.check);
    drop(r.arrow);
  }
  drop(m_frame);
  drop(m_bar_sprite);
}

// Separators take no row of their own: with a normal item, a separator and a normal item, index 2
// is in row 1.
int CMyMenu::row_of(int index) const
{
  int row = 0;
  for (int i = 0; i < index && i < count(); ++i)
    if (m_items[size_t(i)]->type != MENU_ITEM_SEPARATOR) ++row;
  return row;
}

void CMyMenu::show_sprite(CSceneBitmap* s, const wxPoint& offset)
{
  if (s) s->show_at_unscaled(m_pos.x + offset.x, m_pos.y + offset.y);
}

void CMyMenu::invalidate_layout()
{
  if (is_shown())
    layout();  // on screen: at once
  else
    m_layout_due = true;
}

void CMyMenu::ensure_layout() const
{
  if (m_layout_due) const_cast<CMyMenu*>(this)->layout();
}

void CMyMenu::layout()
{
  // Cleared before show_at below, whose ensure_layout would start another layout while the flag is
  // set.
  m_layout_due = false;
  // Every sprite is made anew and stays hidden; a menu that was open when
  // one of its items changed is shown again at its place (else it would
  // vanish while the bar still counts it open).
  const bool was_shown = is_shown();
  if (was_shown) {
    // The submenu stays closed after this, since show_at brings back only this menu's own sprites.
    if (m_open) m_open->hide();
    m_open = nullptr;
  }
  // With m_frame gone is_shown() answers false until the new frame is made, so render_check in the
  // first pass shows nothing itself; show_at does that at the end.
  release_sprites();
  m_highlight = -1;
  CMyScene* scene = &m_owner->menu_scene();
  text_style_t style("menuitem");

  // First pass: labels and check marks, the widest label.
  int y = 0, w = 0;
  for (int i = 0; i < count(); ++i) {
    const menu_item_t& it = *m_items[size_t(i)];
    row_t& r = m_rows[size_t(i)];
    r.label = new CSceneBitmap(scene);
    // A separator adds neither width nor height, and its line has to wait for the second pass,
    // when the final width is known.
    if (it.type == MENU_ITEM_SEPARATOR) continue;
    text_style_t st = style;
    st.italic = !it.enabled;
    // Labels are plain text: mark-up characters in them are escaped.
    m_owner->render_menu_text(r.label, escape_markup(strip_ampersands(it.label)), st);
    r.label->set_transparency(it.enabled ? 0 : 80, false);
    w = std::max(w, r.label->width());
    r.label->set_layer(LAYER_MENUS);
    r.label_at = wxPoint(kMenuLabelX, y + 9 - r.label->height() / 2);
    // Comes after label_at is set, because the check mark is centred on the label.
    render_check(i);
    y += kMenuRowHeight;
  }
  w += 30;
  m_width = w;
  const int area_h = y;

  // Second pass: separator lines and submenu arrows.
  y = 0;
  for (int i = 0; i < count(); ++i) {
    const menu_item_t& it = *m_items[size_t(i)];
    row_t& r = m_rows[size_t(i)];
    if (it.type == MENU_ITEM_SEPARATOR) {
      CMyBitmap line, mask;
      if (line.create(std::max(1, w - 6), 1, true, 200) && mask.create(std::max(1, w - 6), 1, true, 130))
        r.label->set_mybitmaps(line, mask, false, false, false);
      r.label->set_layer(LAYER_MENUS);
      // y is the top of the next row, so the line lies on the boundary between two rows, with 3
      // pixels left free on either side.
      r.label_at = wxPoint(3, y);
      continue;
    }
    if (it.type == MENU_ITEM_SUBMENU) {
      r.arrow = new CSceneBitmap(scene);
      r.arrow->Initialize(skin_get_path("menu_sub.png"), wxString());
      r.arrow->set_layer(LAYER_MENUS);
      r.arrow_at = wxPoint(w - kMenuBorder - r.arrow->width() - 2, y + 9 - r.arrow->height() / 2);
    }
    y += kMenuRowHeight;
  }

  // The frame: the picture nine-sliced around the items, its right and
  // bottom five pixels the border (shadow).
  m_frame = new CSceneBitmap(scene);
  CMyBitmap picture;
  // If the picture does not load, the frame sprite still exists without one, and is_shown()
  // depends on that pointer.
  if (picture.load(skin_get_path("menu.png"))) {
    CMyBitmap alpha_mask;
    const bool has_alpha = mask_from_alpha(picture.image(), alpha_mask);
    const wxRect src(0, 0, picture.width(), picture.height());
    const wxRect insets(0, 0, kMenuBorder, kMenuBorder);
    CMyBitmap img, mask;
    // Colours and alpha are stretched separately with the same insets and size, so that each mask
    // pixel matches its picture pixel.
    stretch_nine_patch(insets, src, w + kMenuBorder, area_h + kMenuBorder, picture.image(), img);
    if (has_alpha)
      stretch_nine_patch(insets, src, w + kMenuBorder, area_h + kMenuBorder, alpha_mask.image(), mask);
    else
      mask.create(w + kMenuBorder, area_h + kMenuBorder, true, 0);
    if (img.is_ok() && mask.is_ok()) m_frame->set_mybitmaps(img, mask, false, false, false);
  }
  m_frame->set_layer(LAYER_TEXT);

  // The highlight bar, just above the frame: white, mostly transparent, its
  // outer ring (corners left out) a little stronger.
  m_bar_sprite = new CSceneBitmap(scene);
  // w is at least 30 by now, so the bar is at least 26 wide; set_highlight puts it at x 2, which
  // leaves 2 pixels on each side.
  const int bw = std::max(1, w - 4), bh = 15;
  CMyBitmap bar, bar_mask;
  if (bar.create(bw, bh, true, 255) && bar_mask.create(bw, bh, true, 230)) {
    const wxColour ring(210, 210, 210);
    if (bw > 2) {
      bar_mask.hline(1, 0, bw - 2, ring);
      bar_mask.hline(1, bh - 1, bw - 2, ring);
    }
    bar_mask.vline(0, 1, bh - 2, ring);
    bar_mask.vline(bw - 1, 1, bh - 2, ring);
    m_bar_sprite->set_mybitmaps(bar, bar_mask, false, false, false);
  }
  m_bar_sprite->set_layer(LAYER_TEXT);
  m_bar_sprite->place_above(m_frame);

  // The highlight bar does not come back here: it stays hidden until set_highlight is called with
  // a row.
  if (was_shown) show_at(m_pos.x, m_pos.y);
}

void CMyMenu::render_check(int i)
{
  row_t& r = m_rows[size_t(i)];
  if (r.check) {
    r.check->release();
    r.check = nullptr;
  }
  const menu_item_t& it = *m_items[size_t(i)];
  if (!(it.type == MENU_ITEM_CHECK || it.type == MENU_ITEM_RADIO) || !it.checked) return;
  r.check = new CSceneBitmap(&m_owner->menu_scene());
  r.check->Initialize(skin_get_path("menu_check.png"), wxString());
  r.check->set_layer(LAYER_MENUS);
  const int label_h = r.label ? r.label->height() : 0;
  r.check_at = wxPoint(kMenuLabelX - 9, r.label_at.y + label_h / 2 - r.check->height() / 2);
  if (is_shown()) show_sprite(r.check, r.check_at);
}

// Like the getters below, runs a due layout first, since that replaces the sprites; a pointer
// returned earlier must not be kept across a layout. item(i) checks the range for m_rows too.
CSceneBitmap* CMyMenu::label_sprite(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].label : nullptr;
}
CSceneBitmap* CMyMenu::check_sprite(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].check : nullptr;
}
CSceneBitmap* CMyMenu::arrow_sprite(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].arrow : nullptr;
}
wxPoint CMyMenu::label_offset(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].label_at : wxPoint();
}
wxPoint CMyMenu::check_offset(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].check_at : wxPoint();
}
wxPoint CMyMenu::arrow_offset(int i) const
{
  ensure_layout();
  return item(i) ? m_rows[size_t(i)].arrow_at : wxPoint();
}

// --- showing --------------------------------------------------------------------

bool CMyMenu::is_shown() const { return m_shown && m_frame; }

void CMyMenu::show_at(int x, int y)
{
  // Done before m_shown is set: a layout of a menu already counted as shown would call show_at
  // itself, at the old position.
  ensure_layout();
  m_pos = wxPoint(x, y);
  m_shown = true;
  show_sprite(m_frame, wxPoint(0, 0));
  for (const row_t& r : m_rows) {
    show_sprite(r.label, r.label_at);
    show_sprite(r.check, r.check_at);
    show_sprite(r.arrow, r.arrow_at);
  }
}

void CMyMenu::hide()
{
  close_submenu();
  m_shown = false;
  for (CSceneBitmap* s : {m_frame, m_bar_sprite})
    if (s) s->hide();
  for (const row_t& r : m_rows)
    for (CSceneBitmap* s : {r.label, r.check, r.arrow})
      if (s) s->hide();
  // Without this reset, set_highlight would take the same row as unchanged after reopening and
  // leave the bar hidden.
  m_highlight = -1;
}

void CMyMenu::close_submenu()
{
  if (m_open) m_open->hide();
  m_open = nullptr;
}

void CMyMenu::clear()
{
  // Must come before the items go, because m_open points to a submenu that one of them owns.
  close_submenu();
  release_sprites();
  m_rows.clear();
  m_items.clear();
  m_highlight = -1;
  m_shown = false;
  m_layout_due = false;
  m_width = 0;
  m_press = wxPoint(-1, -1);
}

int CMyMenu::hit_test(int x, int y) const
{
  if (!is_shown() || !m_frame->is_visible()) return -1;
  const wxRect f = m_frame->rect();
  if (x < f.x || x >= f.x + f.width) return -1;
  const int rel = y - m_pos.y;
  // Needed before the division, which rounds toward zero: a point one pixel above the menu would
  // otherwise count as row 0.
  if (rel < 0) return -1;
  const int row = rel / kMenuRowHeight;
  int r = 0;
  // Turns the row back into an item index, the reverse of row_of; a row past the last item, such
  // as the bottom border, ends in -1. Disabled items are found too.
  for (int i = 0; i < count(); ++i) {
    if (m_items[size_t(i)]->type == MENU_ITEM_SEPARATOR) continue;
    if (r == row) return i;
    ++r;
  }
  return -1;
}

void CMyMenu::set_highlight(int index)
{
  if (index == m_highlight) return;
  m_highlight = index;
  if (!m_bar_sprite) return;
  if (index < 0 || index >= count()) {
    m_bar_sprite->hide();
    return;
  }
  m_bar_sprite->hide();
  show_sprite(m_bar_sprite, wxPoint(2, kMenuRowHeight * row_of(index) + 2));
}

void CMyMenu::show_submenu(int index)
{
  CMyMenu* sub = get_submenu(index);
  if (!sub || !m_frame) return;
  m_open = sub;
  const CSceneBitmap* label = m_rows[size_t(index)].label;
  const int y = label ? m_pos.y + m_rows[size_t(index)].label_at.y : m_pos.y + kMenuRowHeight * row_of(index);
  // GetRight() is the last column inside the frame, so the submenu overlaps it by 3 pixels: a
  // frame at x 10, 100 wide, gives 109 + 1 - 3 = 107.
  sub->show_at(m_frame->rect().GetRight() + 1 - 3, y);
}

// --- mouse ----------------------------------------------------------------------

bool CMyMenu::OnMouseMove(const wxMouseEvent& event)
{
  const int i = hit_test_point(event.GetPosition());
  // The submenu comes first because it overlaps this frame. When it takes the move, the highlight
  // here stays on the row that opened it.
  if (m_open && m_open->OnMouseMove(event)) return true;
  if (i != -1) {
    CMyMenu* sub = get_submenu(i);
    // Moving within the row of the open submenu keeps it as it is.
    if (m_open != sub || !sub) {
      close_submenu();
      if (sub) show_submenu(i);
    }
  }
  // Off every row this clears the highlight, but an open submenu stays open.
  set_highlight(i);
  return i != -1;
}

bool CMyMenu::OnLeftDown(const wxMouseEvent& event)
{
  const int i = hit_test_point(event.GetPosition());
  if (m_open && m_open->OnLeftDown(event)) return true;
  // Remembered even when it hits no row, so that OnLeftUp can compare the rows of press and
  // release.
  m_press = event.GetPosition();
  return i != -1;
}

bool CMyMenu::OnLeftUp(const wxMouseEvent& event)
{
  const int i = hit_test_point(event.GetPosition());
  const int p = hit_test_point(m_press);
  m_press = wxPoint(-1, -1);
  // Only a release on the row of the press chooses an item: pressing row 0 and releasing on row 2
  // is swallowed without effect.
  if ((m_open && m_open->OnLeftUp(event)) || i != p) return true;
  if (i == -1) return false;
  // This reference survives check(), which rebuilds the sprites but leaves m_items as it is.
  // check() also ignores disabled items, so no test is needed before it.
  menu_item_t& it = *m_items[size_t(i)];
  if (it.type == MENU_ITEM_CHECK)
    check(it.id, !it.checked);
  else if (it.type == MENU_ITEM_RADIO)
    check(it.id, true);
  close_submenu();
  if (it.type == MENU_ITEM_SUBMENU) {
    show_submenu(i);
  } else if (it.enabled) {
    const int id = it.id;
    m_owner->queue_menu_command(id);
    // Closes this menu (and every menu above it) and lets the mouse go.
    if (m_bar) m_bar->open_menu(-1);
  }
  // A click on a disabled item ends here as well: it counts as handled, queues nothing and leaves
  // this menu open.
  return true;
}
