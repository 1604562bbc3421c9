/*
 * Runs a strip of tabs whose looks are scene sprites and whose pages are ordinary windows. m_strip
 * holds titles, widths, pages, selection and hover, while m_sprites holds the pictures under the
 * same index, so the two must grow together. Mouse events go through hit_test to set_hover or
 * select_tab, which redraw tabs through show_tab. Selecting swaps the pages, shows the strip and
 * queues a notebook event to the owner's window. Create must succeed before add_tab, which needs
 * the owner for its scene.
 */
#include "controls/tab_ctrl.h"

#include "common/skin_path.h"
#include "platform/child_window.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/my_base.h"
#include "ui/render_text.h"
#include "ui/text_fit.h"

#include <wx/dcclient.h>
#include <wx/notebook.h>

#include <algorithm>

CMyTabCtrl::CMyTabCtrl() { m_tab_image.load(skin_get_path("tabctrl.png")); }

CMyTabCtrl::~CMyTabCtrl()
{
  for (sprites_t& s : m_sprites) release_tab(s);
}

bool CMyTabCtrl::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
  if (!owner || !owner->get_window()) return false;
  if (!wxControl::Create(owner->get_window(), id, pos, size, wxBORDER_NONE, wxDefaultValidator, "control"))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_owner = owner;
  Bind(wxEVT_PAINT, &CMyTabCtrl::OnPaint, this);
  // The empty handler stops the default erase, so the background is not cleared before OnPaint
  // draws it.
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_MOTION, &CMyTabCtrl::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CMyTabCtrl::OnLeftUp, this);
  Bind(wxEVT_LEAVE_WINDOW, &CMyTabCtrl::OnLeaveWindow, this);
  return true;
}

int CMyTabCtrl::add_tab(wxWindow* page, const wxString& title)
{
  if (!m_owner) return -1;
  const int i = m_strip.add(page, title);
  if (i < 0) return -1;
  // The sprite entry has to exist before render_tab, which indexes m_sprites with the strip's
  // number.
  m_sprites.emplace_back();
  render_tab(i);
  // The first tab becomes the selection, which also shows the strip and queues a page change;
  // pages of later tabs start hidden.
  if (m_strip.selection() < 0)
    select_tab(i);
  else if (page)
    page->Hide();
  // A tab added while the strip is shown appears at once.
  if (IsShown()) show_tab(i, GetPosition().x + m_strip.tab_x(i), GetPosition().y, false);
  return i;
}

void CMyTabCtrl::restack()
{
  for (sprites_t& s : m_sprites)
    for (CSceneBitmap* p : {s.background, s.label, s.label_h}) {
      if (!p) continue;
      // A picture on show is drawn again at its new place in the order.
      const bool shown = p->is_visible();
      if (shown) p->hide(false);
      p->set_layer(p->layer());
      if (shown) p->show(true);
    }
}

// Releases the sprites and nulls the pointers, so it may run on an entry that is empty or already
// released.
void CMyTabCtrl::release_tab(sprites_t& s)
{
  for (CSceneBitmap** p : {&s.background, &s.label, &s.label_h})
    if (*p) {
      (*p)->release();
      *p = nullptr;
    }
}

void CMyTabCtrl::render_tab(int i)
{
  sprites_t& s = m_sprites[size_t(i)];
  release_tab(s);
  CMyScene* scene = &m_owner->get_scene();
  s.background = new CSceneBitmap(scene);
  s.label = new CSceneBitmap(scene);
  s.label_h = new CSceneBitmap(scene);
  const wxString title = m_strip.title(i);
  text_style_t normal("tabctrl");
  render_text(s.label, false, title, normal);
  text_style_t high("tabctrlh");
  render_text(s.label_h, false, title, high);
  // The tab holds its title in either look: the highlighted one is bold,
  // and wider, and would touch the tab's frame.
  const int w = std::max(s.label->width(), s.label_h->width());
  // The common width is stored in the strip as well, since tab_rect and the overflow test in Show
  // take it from there.
  m_strip.set_width(i, w);
  if (m_tab_image.is_ok() && w > 0) {
    const int h = m_tab_image.height();
    CMyBitmap img, mask;
    // Only the width is stretched: the target height is the skin picture's own height.
    stretch_nine_patch(wxRect(4, 4, 4, 1), wxRect(0, 0, m_tab_image.width(), h), w, h, m_tab_image.image(), img);
    // the whole background is opaque
    mask.create(w, h, true, 0);
    if (img.is_ok() && mask.is_ok()) s.background->set_mybitmaps(img, mask, false, false, false);
  }
  s.background->set_layer(LAYER_CONTROLS);
  s.label->set_layer(LAYER_CARDS);
  s.label_h->set_layer(LAYER_CARDS);
}

CSceneBitmap* CMyTabCtrl::tab_sprite(int i, int which) const
{
  if (!m_strip.valid(i)) return nullptr;
  const sprites_t& s = m_sprites[size_t(i)];
  return which == 0 ? s.background : which == 1 ? s.label : which == 2 ? s.label_h : nullptr;
}

wxRect CMyTabCtrl::tab_rect(int i) const
{
  if (!m_strip.valid(i)) return wxRect();
  const CSceneBitmap* bg = m_sprites[size_t(i)].background;
  return wxRect(m_strip.tab_x(i), 0, m_strip.tab(i)->width, bg ? bg->height() : 0);
}

void CMyTabCtrl::hide_tab(int i)
{
  sprites_t& s = m_sprites[size_t(i)];
  for (CSceneBitmap* p : {s.background, s.label, s.label_h})
    if (p) p->hide();
}

// Hides all three sprites first, then shows the ones for the current state. The background appears
// for the selected tab alone, and the bold label serves both selection and hover.
void CMyTabCtrl::show_tab(int i, int x, int y, bool highlight)
{
  hide_tab(i);
  sprites_t& s = m_sprites[size_t(i)];
  const bool selected = i == m_strip.selection();
  // Positions are the control's window pixels, like the image button's.
  if (selected && s.background) s.background->show_at_unscaled(x, y + 5);
  CSceneBitmap* label = selected || highlight ? s.label_h : s.label;
  if (!label) return;
  const int bw = s.background ? s.background->width() : 0;
  const int bh = s.background ? s.background->height() : 0;
  // The label is centred on the background and lowered by 4. With a background of 80 by 24 and a
  // label of 70 by 14, it lands 5 to the right and 9 down.
  label->show_at_unscaled(x + bw / 2 - label->width() / 2, y + bh / 2 - label->height() / 2 + 4);
}

void CMyTabCtrl::redraw_tab(int i, bool highlight)
{
  if (!m_strip.valid(i)) return;
  show_tab(i, GetPosition().x + m_strip.tab_x(i), GetPosition().y, highlight);
}

bool CMyTabCtrl::Show(bool show)
{
  if (GetHandle()) {
    const wxPoint p = GetPosition();
    for (int i = 0; i < m_strip.count(); ++i) {
      hide_tab(i);
      if (show) show_tab(i, p.x + m_strip.tab_x(i), p.y, false);
      // A tab that ends past the strip's own width runs out of its box.
      const int end = m_strip.tab_x(i) + m_strip.tab(i)->width;
      if (show && GetSize().x > 0 && end > GetSize().x)
        report_text_cut({m_strip.title(i), "past the end of its strip", GetSize().x, end});
    }
  }
  // Every tab has just been drawn without a highlight or hidden, so no hover may stay recorded;
  // otherwise set_hover would take the same tab as already highlighted.
  m_strip.set_hover(-1);
  return show_child_in_place(*this, show);
}

void CMyTabCtrl::set_tab_label(int i, const wxString& title)
{
  if (!m_strip.valid(i)) return;
  m_strip.set_title(i, title);
  render_tab(i);
  if (IsShown()) {
    // The whole strip is redrawn, not just this tab, because the new title may have changed the
    // tab's width and each tab is placed again from tab_x.
    Show(false);
    Show(true);
  }
}

// Takes ownership of the event: it is deleted when there is no target window, else handed to
// wxQueueEvent, which delivers it later.
void CMyTabCtrl::queue_to_owner(wxEvent* event)
{
  wxWindow* target = m_owner ? m_owner->get_window() : nullptr;
  if (!target) {
    delete event;
    return;
  }
  event->SetEventObject(this);
  wxQueueEvent(target->GetEventHandler(), event);
}

void CMyTabCtrl::select_tab(int i)
{
  if (!m_strip.valid(i)) return;
  // A tab may be added without a page; the maker is then called when the tab is selected. If it
  // returns null, the tab is selected without a page and the maker is asked again next time.
  if (!m_strip.tab(i)->page && m_page_maker)
    if (wxWindow* made = m_page_maker(i)) m_strip.set_page(i, made);
  const int old = m_strip.selection();
  if (m_strip.valid(old)) {
    auto* page = static_cast<wxWindow*>(const_cast<void*>(m_strip.tab(old)->page));
    // Selecting the current tab again hides its page here and shows it again below, and the change
    // event is queued all the same.
    if (page && page->IsShown()) page->Hide();
  }
  // Must come before Show, because show_tab reads the selection to decide which tab gets the
  // background.
  m_strip.set_selection(i);
  auto* page = static_cast<wxWindow*>(const_cast<void*>(m_strip.tab(i)->page));
  if (page && !page->IsShown()) page->Show();
  // Also shows a hidden strip: callers rely on it.
  Show(true);
  // The old selection is reported as -1, so a handler cannot learn the previous tab from the
  // event. It runs after the pages have been swapped.
  queue_to_owner(new wxBookCtrlEvent(wxEVT_NOTEBOOK_PAGE_CHANGED, GetId(), i, -1));
}

void CMyTabCtrl::set_hover(int hit)
{
  const int old = m_strip.hover();
  // Motion events arrive in quick succession; without this test each one would redraw the tab.
  if (hit == old) return;
  if (hit < 0) {
    // Nothing under the pointer: every tab drawn plainly again.
    Show(true);
    return;
  }
  redraw_tab(hit, true);
  if (old >= 0) redraw_tab(old, false);
  // Recorded last: the redraws above take the highlight as an argument and do not read the hover.
  m_strip.set_hover(hit);
}

void CMyTabCtrl::OnPaint(wxPaintEvent& event)
{
  if (m_owner && m_owner->paint(event)) m_owner->paint_buffered(this, GetPosition());
}

void CMyTabCtrl::OnMotion(wxMouseEvent& event)
{
  set_hover(m_strip.hit_test(event.GetPosition().x));
  event.Skip();
}

void CMyTabCtrl::OnLeaveWindow(wxMouseEvent& event)
{
  set_hover(-1);
  event.Skip();
}

void CMyTabCtrl::OnLeftUp(wxMouseEvent& event)
{
  // Only x is tested, so the pointer's height within the control does not matter.
  const int hit = m_strip.hit_test(event.GetPosition().x);
  if (hit >= 0) {
    // Queued before select_tab, so the owner's window gets the click ahead of the page change.
    queue_to_owner(new wxCommandEvent(wxEVT_COMMAND_LEFT_CLICK, GetId()));
    select_tab(hit);
  }
  event.Skip();
}
