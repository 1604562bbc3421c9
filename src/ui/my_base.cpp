#include "ui/my_base.h"

#include "app/backend_address.h"
#include "app/entropy.h"
#include "common/debug.h"
#include "common/ini_cache.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "platform/paint_clip.h"
#include "platform/window_sight.h"
#include "scene/buffered_paint.h"
#include "ui/modal_stack.h"
#include "scene/fonts.h"
#include "scene/scene_bitmap.h"
#include "ui/keyboard_owner.h"
#include "ui/picture_preload.h"

#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

tooltip_factory_t& tooltip_factory()
{
  static tooltip_factory_t factory;
  return factory;
}

// Maximum line width of a hot-region tool tip, in pixels.
constexpr int kTooltipMaxWidth = 100;

}  // namespace

void set_tooltip_factory(tooltip_factory_t factory) { tooltip_factory() = std::move(factory); }

CMyBase::CMyBase()
    : m_scene(this, SCENE_BG_IMAGE | SCENE_BG_OVERLAY),
      m_presenter(
          m_scene, [this] { return get_window(); }, [this] { return m_backdrop_ready && !m_snapshot; })
{
}

CMyBase::~CMyBase() { teardown_window_base(); }

void CMyBase::teardown_window_base()
{
  m_timers.reset();
  m_presenter.stop();
  drop_tooltip();
  m_snapshot.reset();
}

// --- initialisation ----------------------------------------------------------

bool CMyBase::init_window(bool first)
{
  bool result = true;
  if (init_step_background(first, result)) {
    init_step_controls();
    layout();
    init_step_centre(first);
    debug_print("calling post_initialize...\n");
    post_initialize();
    debug_print("done...\n");
  }
  init_step_end();
  return result;
}

bool CMyBase::init_step_background(bool first, bool& composed)
{
  composed = true;
  if (!init_background()) return false;
  composed = compose_background(first);
  return true;
}

void CMyBase::init_step_controls()
{
  if (!m_controls_created) {
    create_controls();
    m_controls_created = true;
  }
  m_skin_buttons.clear();
}

void CMyBase::init_step_centre(bool first)
{
  wxWindow* w = get_window();
  if (first && w) {
    w->CentreOnParent(wxBOTH);
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
    if (tlw && tlw->GetScreenPosition().x <= 0) tlw->CentreOnScreen(wxBOTH);
  }
}

bool CMyBase::compose_background(bool first)
{
  const int flags = m_scene.bg_flags();
  const bool overlay = (flags & SCENE_BG_OVERLAY) != 0;
  bool drawn = false;  // the screen was drawn afresh, without the sprites
  if (flags & SCENE_BG_IMAGE) {
    CMyBitmap background, over, over_mask;
    if (!take_preloaded_picture(m_background_file, background) && !background.load(m_background_file)) return false;
    if (overlay) {
      if (!over.load(m_overlay_file)) return false;
      if (!over.image().HasAlpha() && !over_mask.load(m_overlay_mask_file)) return false;
    }
    auto blend_overlay = [&](CMyBitmap& target, int x, int y) {
      if (over.image().HasAlpha())
        target.MaskBlt(x, y, over.width(), over.height(), over.image(), 0, 0, 0);
      else
        target.MaskBlt(x, y, over.width(), over.height(), over.image(), 0, 0, over_mask.image(), 0, 0, 0);
    };
    if (flags & SCENE_BG_TILE) {
      // Tiled over the client area (the outer size would only add clipped
      // cells under the decorations).
      wxWindow* w = get_window();
      const wxSize size = w ? w->GetClientSize() : wxSize(0, 0);
      const int bw = background.width(), bh = background.height();
      if (size.x <= 0 || size.y <= 0 || bw <= 0 || bh <= 0) {
        // Nothing to cover yet: keep whatever was composed before.
        return true;
      }
      CMyBitmap& screen = m_scene.screen();
      if (!screen.create(size.x, size.y, true, 0)) return false;
      for (int y = 0; y < size.y; y += bh) {
        for (int x = 0; x < size.x; x += bw) {
          screen.BitBlt(x, y, bw, bh, background.image(), 0, 0, BLT_COPY);
          if (overlay) blend_overlay(screen, x, y);
        }
      }
    } else {
      CMyBitmap& screen = m_scene.screen();
      // The loaded picture itself becomes the screen image (no spare
      // full-size copy); one with transparency is copied without it.
      if (background.image().HasAlpha())
        screen.copy(background.image());
      else
        screen = background;
      if (m_design_w < 0) {
        m_design_w = background.width();
        m_design_h = background.height();
      }
      if (m_scene.is_scaled()) {
        m_scene.scale_image(screen);
        if (overlay) {
          m_scene.scale_image(over);
          if (over_mask.is_ok()) m_scene.scale_image(over_mask);
        }
      }
      if (!screen.is_ok()) return false;
      if (overlay) blend_overlay(screen, 0, 0);
    }
    m_backdrop_ready = true;
    drawn = true;
  }
  if (m_backdrop_ready) {
    m_scene.backdrop().copy(m_scene.screen().image());
    // Initialised again: the sprites on show stay on show over the new
    // backdrop until their owners change them (an owner need not show again
    // a picture that is already in its place).
    if (drawn && !first) m_scene.recompose_screen();
    if (wxWindow* w = get_window()) w->SetBackgroundStyle(wxBG_STYLE_PAINT);
  }
  if (first && !(flags & SCENE_BG_TILE) && m_backdrop_ready) {
    if (wxWindow* w = get_window())
      w->SetClientSize(m_scene.screen().width(), m_scene.screen().height());
  }
  return true;
}

// --- skin values ----------------------------------------------------------------

int CMyBase::skin_int(const wxString& section, const wxString& key, int def) const
{
  return ini_get_int(section, key, get_skin_ini(), def);
}

wxRect CMyBase::skin_rect(const wxString& section, const wxString& key, const wxRect& def) const
{
  return ini_get_rect(section, key, get_skin_ini(), def);
}

wxPoint CMyBase::skin_pos(const wxString& section, const wxString& key, const wxPoint& def) const
{
  return ini_get_pair(section, key, get_skin_ini(), def);
}

wxString CMyBase::skin_string(const wxString& section, const wxString& key, const wxString& def) const
{
  return ini_get_string(section, key, get_skin_ini(), def);
}

void CMyBase::place_buttons(size_t first, size_t end)
{
  for (size_t i = first; i < std::min(end, m_skin_buttons.size()); ++i) {
    skin_button_t& b = m_skin_buttons[i];
    if (!b.button || !b.button->button_window()) continue;
    wxWindow* w = b.button->button_window();
    wxRect r = skin_rect(b.section, b.key, wxRect(0, 0, 0, 0));
    m_scene.scale_rect(r);
    const bool shown = w->IsShown();
    w->Move(r.x, r.y);
    w->SetSize(std::max(r.width, 0), std::max(r.height, 0));
    w->Hide();
    b.button->reload_skin(b.style, b.kind);
    if (shown) w->Show();
  }
}

// --- pointer ----------------------------------------------------------------

void CMyBase::set_default_cursor()
{
  if (wxWindow* w = get_window()) w->SetCursor(wxNullCursor);
}

void CMyBase::OnMouseMove(wxMouseEvent& event)
{
  const wxPoint p = event.GetPosition();
  CSceneBitmap* s = m_scene.hit_test(p);
  if (!s) {
    set_default_cursor();
    hide_tooltip();
  } else {
    const wxPoint r(p.x - s->x(), p.y - s->y());
    int delay = 0;
    const wxString text = s->hot_tooltip_at(r, nullptr, &delay);
    if (text.empty()) {
      hide_tooltip();
    } else if (!has_tooltip() || m_tooltip_text != text) {
      if (has_tooltip()) {
        m_tooltip_sprite->tooltip_flag() = false;
        drop_tooltip();
      }
      s->ref();
      m_tooltip_sprite = s;
      m_tooltip_text = text;
      s->tooltip_flag() = true;
      if (tooltip_factory()) m_tooltip = tooltip_factory()(*this, text, delay, kTooltipMaxWidth);
    }
    const wxCursor cursor = s->cursor_at(r);
    if (cursor.IsOk()) {
      if (wxWindow* w = get_window()) w->SetCursor(cursor);
    } else {
      set_default_cursor();
    }
  }
  entropy_add(static_cast<uint8_t>(p.x ^ p.y));
  event.Skip();
}

void CMyBase::OnLeftUp(wxMouseEvent& event)
{
  const wxPoint p = event.GetPosition();
  if (CSceneBitmap* s = m_scene.hit_test(p)) {
    const wxString target = s->hot_target_at(wxPoint(p.x - s->x(), p.y - s->y()));
    if (!target.empty()) handle_target(target);
  }
  event.Skip();
}

void CMyBase::OnMouseLeave(wxMouseEvent& event)
{
  set_default_cursor();
  hide_tooltip();
  event.Skip();
}

void CMyBase::hide_tooltip() { drop_tooltip(); }

void CMyBase::drop_tooltip()
{
  if (!m_tooltip_sprite) return;
  CSceneBitmap* s = m_tooltip_sprite;
  m_tooltip_sprite = nullptr;
  m_tooltip_text.clear();
  m_tooltip.reset();
  s->unref();
}

// --- keys and links ---------------------------------------------------------

void CMyBase::on_enter()
{
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  if (wxWindow* w = get_window()) ok.SetEventObject(w);
  queue_to_window(ok);
}

void CMyBase::queue_to_window(const wxEvent& event)
{
  if (wxWindow* w = get_window()) wxQueueEvent(w->GetEventHandler(), event.Clone());
}

// --- modal count ------------------------------------------------------------

bool CMyBase::dec_modal()
{
  if (m_modal_count <= 0) {
    // An unmatched end: keep the count at 0 rather than end the program.
    debug_print("dec_modal(): modal count already 0\n");
    m_modal_count = 0;
    return false;
  }
  --m_modal_count;
  if (m_modal_count > 0 || !m_notify_at_zero) return false;
  queue_to_window(wxPokerEvent(POKER_EVT_MODAL_DONE));
  return true;
}

void CMyBase::bring_to_front(cause_t cause)
{
  auto* tlw = dynamic_cast<wxTopLevelWindow*>(get_window());
  if (!tlw) return;
  if (tlw->IsIconized()) tlw->Iconize(false);
  // Its dialogs come with it and the boxes stay over it; the keyboard goes
  // with it only when the player asked for it.
  order_raised(*tlw, cause);
}

void CMyBase::minimize()
{
  // Not while a dialog of it runs, nor while the room asks a question over
  // it (the table offer): the dialog would leave the screen with it.
  if (m_modal_count > 0 || modal_stack_asks_over(get_window())) return;
  if (wxWindow* w = get_window()) order_minimise(*w);
}

// --- painting ---------------------------------------------------------------

bool CMyBase::paint(wxPaintEvent& event)
{
  if (!m_snapshot) return true;
  paint_window(event);
  return false;
}

void CMyBase::set_resize_snapshot(std::unique_ptr<wxBitmap> snapshot)
{
  m_snapshot = std::move(snapshot);
  m_resize_notice.clear();
}

namespace {

// The size of the resize notice's box.
constexpr int kNoticeW = 150;
constexpr int kNoticeH = 50;

}  // namespace

void CMyBase::paint_window(wxPaintEvent& event)
{
  wxWindow* window = get_window();
  if (!window) return;
  m_presenter.painting(*window);
  if (!m_snapshot || !m_snapshot->IsOk()) {
    paint_buffered(window, wxPoint(0, 0));
    return;
  }
  auto* painted = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!painted) painted = window;
  wxPaintDC dc(painted);
  const wxPoint offset = painted == window ? wxPoint(0, 0) : painted->GetPosition();
  const wxSize client = window->GetClientSize();
  const int sw = m_snapshot->GetWidth(), sh = m_snapshot->GetHeight();
  // A zero-sized client or snapshot has nothing to stretch.
  if (client.x <= 0 || client.y <= 0 || sw <= 0 || sh <= 0) return;
  const double fx = double(client.x) / sw, fy = double(client.y) / sh;
  for (wxRegionIterator it(painted->GetUpdateRegion()); it; ++it) {
    wxRect r = it.GetRect();
    r.width += 2;
    r.height += 2;
    int x = int((r.x + offset.x) / fx), y = int((r.y + offset.y) / fy);
    int w = int(r.width / fx), h = int(r.height / fy);
    x = std::clamp(x, 0, sw - 1);
    y = std::clamp(y, 0, sh - 1);
    if (x + w > sw) w = sw - x - 1;
    if (y + h > sh) h = sh - y - 1;
    if (w <= 0 || h <= 0) continue;
    const wxBitmap part = m_snapshot->GetSubBitmap(wxRect(x, y, w, h));
    if (!part.IsOk()) continue;
    dc.SetUserScale(fx, fy);
    dc.DrawBitmap(part, int(r.x / fx), int(r.y / fy), false);
  }
  if (m_resize_notice.empty() || painted != window) return;
  // Drawn over the stretched picture at each paint: the picture itself is
  // not stretched into a copy first (a full-size rescale on the main loop).
  dc.SetUserScale(1, 1);
  const wxRect box((client.x - kNoticeW) / 2, (client.y - kNoticeH) / 2, kNoticeW, kNoticeH);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawRectangle(box);
  dc.SetFont(get_font(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
  dc.SetTextForeground(*wxWHITE);
  const wxSize extent = dc.GetTextExtent(m_resize_notice);
  dc.DrawText(m_resize_notice, box.x + (box.width - extent.x) / 2, box.y + (box.height - extent.y) / 2);
}

void CMyBase::paint_buffered(wxWindow* painted, const wxPoint& offset)
{
  if (!painted) return;
  // GTK 3 draws every paint of a window into an off-screen surface of its
  // own and puts that on the screen in one go, so the scene goes straight
  // into the paint's context: a second buffer would only add two full
  // copies of the picture (into it, and out of it) without any gain.
  wxPaintDC dc(painted);
  std::vector<wxRect> rects;
  const wxRect box = painted->GetUpdateRegion().GetBox();
  // The rectangles that really need painting: the paint's clip (the update
  // region of a GTK 3 window is only their bounding box).
  std::vector<wxRect> clip;
  if (paint_clip_rects(dc, clip))
    for (wxRect r : clip) {
      r.Intersect(box);
      if (!r.IsEmpty()) rects.push_back(r);
    }
  if (rects.empty())
    for (wxRegionIterator it(painted->GetUpdateRegion()); it; ++it) rects.push_back(it.GetRect());
  paint_rects(dc, rects, offset);
  // The fonts are sized by the screen's resolution.
  record_screen_ppi(dc);
}

void CMyBase::paint_region(wxDC& dc, wxWindow* painted, const wxPoint& offset)
{
  if (!m_backdrop_ready || !painted) return;
  // The buffered context knows the rectangles that really need painting;
  // the update region of a GTK 3 window is only their bounding box.
  std::vector<wxRect> rects;
  if (const auto* buffered = dynamic_cast<const CMyBufferedPaintDC*>(&dc))
    rects = buffered->rects();
  else
    for (wxRegionIterator it(painted->GetUpdateRegion()); it; ++it) rects.push_back(it.GetRect());
  paint_rects(dc, rects, offset);
}

void CMyBase::prepare_paint(int part, int parts)
{
  if (m_backdrop_ready) m_presenter.prepare(part, parts);
}

void CMyBase::paint_rects(wxDC& dc, const std::vector<wxRect>& rects, const wxPoint& offset)
{
  if (m_backdrop_ready) m_presenter.paint(dc, rects, offset);
}

// --- scene owner --------------------------------------------------------------

void CMyBase::invalidate_rect(const wxRect& rect) { m_presenter.change(rect); }

void CMyBase::invalidate_step(const wxRect& rect) { m_presenter.step(rect); }

void CMyBase::end_changes() { m_presenter.end_changes(); }

void CMyBase::follow_sight()
{
  wxWindow* w = get_window();
  if (!w) return;
  w->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    update_sight();
  });
  w->Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
    event.Skip();
    update_sight();
  });
  follow_window_cover(*w, [this](window_cover_t cover) {
    m_presenter.set_cover(cover);
    update_sight();
  });
  update_sight();
}

void CMyBase::update_sight()
{
  wxWindow* w = get_window();
  const auto* top = dynamic_cast<const wxTopLevelWindow*>(w);
  const bool out = m_presenter.cover() == window_cover_t::wholly || !w || !w->IsShown() || (top && top->IsIconized());
  if (out == m_scene.out_of_sight()) return;
  m_scene.set_out_of_sight(out);
  debug_print("window: %s\n", out ? "out of sight" : "in sight");
  if (out) return;
  // What changed meanwhile shows as it stands now (a window coming out from
  // under others is painted where it shows anyway).
  const std::vector<wxRect> waiting = m_scene.pending();
  for (const wxRect& r : waiting) invalidate_rect(r);
}

void CMyBase::flush_damage()
{
  for (const wxRect& r : m_scene.take_damage()) invalidate_rect(r);
}

void CMyBase::start_scene_timer(int id, int milliseconds, bool one_shot)
{
  if (!m_timers) {
    wxWindow* w = get_window();
    if (!w) return;
    m_timers = std::make_unique<CSceneWxTimers>(w);
    m_timers->set_scene(&m_scene);
  }
  m_timers->start(id, milliseconds, one_shot);
}

void CMyBase::stop_scene_timer(int id)
{
  if (m_timers) m_timers->stop(id);
}

void CMyBase::post_show_done(int value)
{
  wxPokerEvent done(POKER_EVT_SHOW_DONE);
  done.set_value(value);
  queue_to_window(done);
}

// --- links --------------------------------------------------------------------

void CMyBase::handle_target(const wxString& target)
{
  ::handle_target(target, dynamic_cast<CLinkServices*>(get_main_frame()), *this, backend_address());
}
