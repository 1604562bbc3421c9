/*
 * Keeps a row of titles as sprites in the owner's scene and steers one drop-down menu per title.
 * Mouse events go to the open menu first; what it declines is tested against the titles, which may
 * open, switch or close a menu. Two indexes carry the state, m_open for the open menu and m_hover
 * for the lit title, both -1 for none. Appending only renders a title's sprites, so layout() must
 * follow to place them.
 */
#include "controls/menu_bar.h"

#include "controls/menu_owner.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/markup.h"
#include "ui/my_base.h"
#include "ui/render_text.h"

#include <wx/window.h>

#include <algorithm>

// --- owner ------------------------------------------------------------------------

void CMenuOwner::render_menu_text(CSceneBitmap* sprite, const wxString& text, text_style_t& style)
{
  render_text(sprite, false, text, style);
}

CMyScene& CMyBaseMenuOwner::menu_scene() { return m_base.get_scene(); }

void CMyBaseMenuOwner::queue_menu_command(int id)
{
  wxWindow* w = m_base.get_window();
  if (!w) return;
  auto* e = new wxCommandEvent(wxEVT_MENU, id);
  e->SetEventObject(w);
  // The queue takes ownership of the event, so it is not deleted here.
  wxQueueEvent(w->GetEventHandler(), e);
}

void CMyBaseMenuOwner::capture_mouse()
{
  wxWindow* w = m_base.get_window();
  if (w && !w->HasCapture()) w->CaptureMouse();
}

void CMyBaseMenuOwner::release_mouse()
{
  wxWindow* w = m_base.get_window();
  // wxWidgets asserts when a window releases a capture it does not hold, hence the test.
  if (w && w->HasCapture()) w->ReleaseMouse();
}

wxString strip_ampersands(const wxString& label)
{
  wxString out;
  out.reserve(label.length());
  // "&File" gives "File", "A && B" gives "A & B", and a single '&' at the end is dropped.
  for (size_t i = 0; i < label.length(); ++i) {
    if (label[i] != '&') {
      out += label[i];
    } else if (i + 1 < label.length() && label[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

// --- bar --------------------------------------------------------------------------

CMyMenuBar::CMyMenuBar(CMenuOwner* owner) : m_owner(owner) {}

// m_own_owner is declared before m_owner in the class, so the adapter exists when its pointer is
// taken.
CMyMenuBar::CMyMenuBar(CMyBase& owner)
    : m_own_owner(std::make_unique<CMyBaseMenuOwner>(owner)), m_owner(m_own_owner.get())
{
}

CMyMenuBar::~CMyMenuBar() { clear(); }

void CMyMenuBar::append(const wxString& title)
{
  title_t t;
  t.title = title;
  t.menu = std::make_unique<CMyMenu>(this, m_owner);
  m_titles.push_back(std::move(t));
  render_title(count() - 1);
}

CMyMenu* CMyMenuBar::get_menu(int index) const
{
  return index >= 0 && index < count() ? m_titles[size_t(index)].menu.get() : nullptr;
}

void CMyMenuBar::release_title(title_t& t)
{
  for (CSceneBitmap** s : {&t.background, &t.highlighted, &t.text})
    if (*s) {
      (*s)->release();
      *s = nullptr;
    }
}

// Can run again for a title: the old sprites are released first. The new ones are unplaced until
// layout() runs.
void CMyMenuBar::render_title(int i)
{
  title_t& t = m_titles[size_t(i)];
  release_title(t);
  CMyScene* scene = &m_owner->menu_scene();
  const wxString text = strip_ampersands(t.title);
  text_style_t style("menu");
  t.text = new CSceneBitmap(scene);
  // Titles are plain text: mark-up characters in them are escaped.
  m_owner->render_menu_text(t.text, escape_markup(text), style);
  t.text->set_layer(LAYER_TEXT);
  // The highlighted title: the same text in the highlight colour.
  text_style_t style_h("menu");
  t.highlighted = new CSceneBitmap(scene);
  m_owner->render_menu_text(t.highlighted, wxString::Format("[c%s%s]", "#FFB000", escape_markup(text)), style_h);
  t.highlighted->place_above(t.text);
  t.background = new CSceneBitmap(scene);
  CMyBitmap black, mask;
  // An empty title still gets a bitmap one pixel wide.
  const int w = std::max(1, t.text->width());
  if (black.create(w, kMenuBarHeight, true, 0) && mask.create(w, kMenuBarHeight, true, 0))
    t.background->set_mybitmaps(black, mask, false, false, false);
  t.background->place_below(t.text);
  // The new highlighted sprite has not been shown, so the hover is forgotten; otherwise
  // set_hover(i) would return early and never show it.
  if (i == m_hover) m_hover = -1;
}

void CMyMenuBar::render_titles()
{
  for (int i = 0; i < count(); ++i) render_title(i);
}

// Each title starts where the previous text ends: widths 30 and 40 put the first three titles at x
// 0, 30 and 70. The highlighted sprite is not moved here; set_hover() reads t.x when it shows it.
void CMyMenuBar::layout()
{
  int x = 0;
  for (title_t& t : m_titles) {
    t.x = x;
    if (t.background) {
      t.background->hide();
      t.background->show_at_unscaled(x, 0);
    }
    if (t.text) {
      t.text->hide();
      // Centred in the strip: a text 12 pixels high lands at y = 8 - 6 = 2.
      t.text->show_at_unscaled(x, kMenuBarHeight / 2 - t.text->height() / 2);
    }
    x += t.text ? t.text->width() : 0;
  }
}

wxRect CMyMenuBar::title_rect(int i) const
{
  if (i < 0 || i >= count()) return wxRect();
  const title_t& t = m_titles[size_t(i)];
  return wxRect(t.x, 0, t.background ? t.background->width() : 0, kMenuBarHeight);
}

wxString CMyMenuBar::title_text(int i) const
{
  return i >= 0 && i < count() ? strip_ampersands(m_titles[size_t(i)].title) : wxString();
}

CSceneBitmap* CMyMenuBar::title_sprite(int i, bool highlighted) const
{
  if (i < 0 || i >= count()) return nullptr;
  return highlighted ? m_titles[size_t(i)].highlighted : m_titles[size_t(i)].text;
}

bool CMyMenuBar::enable(int id, bool on)
{
  for (const title_t& t : m_titles)
    if (t.menu->enable(id, on)) return true;
  return false;
}

bool CMyMenuBar::check(int id, bool checked)
{
  for (const title_t& t : m_titles)
    if (t.menu->check(id, checked)) return true;
  return false;
}

int CMyMenuBar::is_checked(int id) const
{
  for (const title_t& t : m_titles) {
    const int r = t.menu->is_checked(id);
    // 0 also ends the search: the id exists but is not checked.
    if (r != -1) return r;
  }
  return -1;
}

int CMyMenuBar::hit_test(int x, int y) const
{
  if (y < 0 || y >= kMenuBarHeight || x < 0) return -1;
  // Adds up the widths instead of reading t.x, so it does not depend on layout(). The right edge
  // is exclusive: with widths 30 and 40, x = 30 is already the second title.
  int s = 0;
  for (int i = 0; i < count(); ++i) {
    const CSceneBitmap* bg = m_titles[size_t(i)].background;
    const int w = bg ? bg->width() : 0;
    if (x >= s && x < s + w) return i;
    s += w;
  }
  return -1;
}

void CMyMenuBar::set_hover(int i)
{
  if (i == m_hover) return;
  if (m_hover >= 0 && m_hover < count() && m_titles[size_t(m_hover)].highlighted)
    m_titles[size_t(m_hover)].highlighted->hide();
  m_hover = i >= 0 && i < count() ? i : -1;
  if (m_hover < 0) return;
  title_t& t = m_titles[size_t(m_hover)];
  if (t.highlighted) t.highlighted->show_at_unscaled(t.x, 0);
}

void CMyMenuBar::close(bool release)
{
  // With no menu open the capture is left alone, so hide() and clear() may call this at any time.
  if (m_open < 0) return;
  if (CMyMenu* menu = get_menu(m_open)) menu->hide();
  m_open = -1;
  if (release) m_owner->release_mouse();
}

void CMyMenuBar::open_menu(int i)
{
  if (i < 0 || i >= count()) {
    close(true);
    return;
  }
  // Switching menus keeps the capture already held; it is taken only when going from no open menu
  // to one.
  if (m_open >= 0 && m_open != i) {
    if (CMyMenu* menu = get_menu(m_open)) menu->hide();
  } else if (m_open < 0) {
    m_owner->capture_mouse();
  }
  if (i == m_open) return;
  m_open = i;
  const title_t& t = m_titles[size_t(i)];
  t.menu->show_at(t.x, kMenuBarHeight + 1);
}

void CMyMenuBar::capture_lost()
{
  close(false);
  set_hover(-1);
}

// While a menu is open its own title stays lit and every move counts as consumed, even outside the
// strip; otherwise the highlight just follows the mouse.
bool CMyMenuBar::OnMouseMove(const wxMouseEvent& event)
{
  CMyMenu* menu = get_menu(m_open);
  if (menu && menu->OnMouseMove(event)) return true;
  const int i = hit_test_point(event.GetPosition());
  if (i == -1 || m_open < 0 || i == m_open)
    set_hover(m_open >= 0 ? m_open : i);
  else
    open_menu(i);  // sliding onto another title switches menus
  if (m_open >= 0) set_hover(m_open);
  return m_open >= 0;
}

bool CMyMenuBar::OnLeftDown(const wxMouseEvent& event)
{
  CMyMenu* menu = get_menu(m_open);
  if (menu && menu->OnLeftDown(event)) return true;
  const int i = hit_test_point(event.GetPosition());
  // A press off the titles passes -1, which closes the open menu and leaves the event unconsumed
  // for the owner. A press on the open menu's title keeps it open.
  open_menu(i);
  set_hover(i);
  return m_open >= 0;
}

bool CMyMenuBar::OnLeftUp(const wxMouseEvent& event)
{
  CMyMenu* menu = get_menu(m_open);
  return menu ? menu->OnLeftUp(event) : false;
}

void CMyMenuBar::hide()
{
  close(true);
  for (title_t& t : m_titles)
    for (CSceneBitmap* s : {t.background, t.highlighted, t.text})
      if (s) s->hide();
  // The highlighted sprite was hidden directly, so the index must be reset too, or the next
  // set_hover() on that title would do nothing.
  m_hover = -1;
}

void CMyMenuBar::clear()
{
  // Must come before the titles go, because close() looks up the open menu by its index in
  // m_titles.
  close(true);
  for (title_t& t : m_titles) {
    t.menu.reset();
    release_title(t);
  }
  m_titles.clear();
  m_hover = -1;
}
