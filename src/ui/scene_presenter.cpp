#include "ui/scene_presenter.h"

#include "platform/frame_sync.h"
#include "platform/monotonic_clock.h"
#include "scene/my_scene.h"
#include "ui/paint_stats.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/window.h>

#include <algorithm>
#include <utility>

CScenePresenter::CScenePresenter(CMyScene& scene, std::function<wxWindow*()> window,
                                 std::function<bool()> picture_ready)
    : m_scene(scene), m_window(std::move(window)), m_picture_ready(std::move(picture_ready))
{
}

void CScenePresenter::stop() { m_frame_timer.stop(); }

// --- the scene's changes ----------------------------------------------------------

void CScenePresenter::change(const wxRect& rect)
{
  wxWindow* w = m_window();
  if (!w || rect.IsEmpty()) return;
  // A sprite's change (a fade's step, a countdown's second) is copied onto
  // the window once the handler that made it has returned, together with
  // the other changes it made: the toolkit's paint cycle around a small
  // copy costs several times the copy.
  if (can_present()) {
    add_bounded(m_present, rect);
    m_present_urgent = true;
    if (!m_present_queued && m_change_depth == 0) {
      m_present_queued = true;
      w->CallAfter([this] { present_pending(); });
    }
    return;
  }
  // The plain window refresh, not the top-level one: a frame's or dialog's
  // own Refresh ignores the rectangle and queues the whole window with every
  // control on it. This one invalidates the rectangle of the client area
  // and the parts of the controls under it, nothing else.
  w->wxWindow::Refresh(false, &rect);
}

void CScenePresenter::step(const wxRect& rect)
{
  if (rect.IsEmpty()) return;
  if (!can_present()) {
    change(rect);
    return;
  }
  add_bounded(m_present, rect);
  // Inside a timer's wake, its end presents (or schedules) the lot; outside
  // one, the handler that made the step returns first (it may make more).
  if (m_change_depth == 0) present_when_due(true);
}

void CScenePresenter::end_changes()
{
  if (m_change_depth > 0) --m_change_depth;
  if (m_change_depth == 0) present_when_due();
}

void CScenePresenter::present_when_due(bool after_handler)
{
  if (m_present.empty() || m_present_queued) return;
  const int64_t wait = m_present_urgent || m_presented_ms == INT64_MIN
                           ? 0
                           : m_presented_ms + kStepFrameMs - int64_t(monotonic_ms());
  if (wait <= 0) {
    wxWindow* w = m_window();
    if (after_handler && w) {
      m_present_queued = true;
      w->CallAfter([this] { present_pending(); });
    } else {
      present_pending();
    }
    return;
  }
  if (!m_frame_timer.running())
    m_frame_timer.start_once(int(std::min<int64_t>(wait + kLastStepWaitMs - kStepFrameMs, kLastStepWaitMs)));
}

bool CScenePresenter::can_present()
{
  wxWindow* w = m_window();
  return w && m_frame_sync_checked && m_picture_ready() && w->IsShownOnScreen();
}

void CScenePresenter::present_pending()
{
  m_present_queued = false;
  m_present_urgent = false;
  m_frame_timer.stop();
  std::vector<wxRect> rects;
  rects.swap(m_present);
  wxWindow* w = m_window();
  if (!w || rects.empty()) return;
  m_presented_ms = int64_t(monotonic_ms());
  // What the child controls cover is theirs: a change under one goes
  // through the toolkit's paint, which draws the control over it.
  std::vector<wxRect> controls;
  for (const wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel() && child->IsShown()) controls.push_back(child->GetRect());
  const CMyBitmap& screen = m_scene.screen_in(wxRect());
  // The window may have changed since the rectangles came (hidden, a resize).
  const bool direct = can_present() && screen.is_ok() && m_surface.resize(screen.width(), screen.height());
  paint_stats_t::timer_t timing;
  std::vector<wxRect> copies, refreshes;
  // Where other windows lie over this one nothing is composed or put: the
  // change waits there until that part is exposed and painted.
  const std::vector<wxRect>& hidden = direct ? covered_parts() : m_covered_parts;
  for (wxRect r : rects) {
    const bool covered =
        std::any_of(controls.begin(), controls.end(), [&](const wxRect& c) { return c.Intersects(r); });
    if (direct && !covered) {
      r.Intersect(wxRect(0, 0, screen.width(), screen.height()));
      if (r.IsEmpty()) continue;
      for (const wxRect& part : shown_parts(r, hidden)) {
        m_scene.settle(part);
        m_surface.update(screen.image().GetData(), screen.width() * 3, part);
        copies.push_back(part);
      }
    } else {
      refreshes.push_back(r);
    }
  }
  if (!copies.empty()) {
    std::vector<wxRect> left = m_surface.present(*w, copies);
    for (const wxRect& r : copies)
      if (std::find(left.begin(), left.end(), r) == left.end()) timing.add_area(int64_t(r.width) * r.height);
    refreshes.insert(refreshes.end(), left.begin(), left.end());
  }
  for (const wxRect& r : refreshes) w->wxWindow::Refresh(false, &r);
}

// --- paints -------------------------------------------------------------------------

void CScenePresenter::painting(wxWindow& window)
{
  if (m_frame_sync_checked) return;
  // Asked once the window is on the screen (realized).
  m_frame_sync_checked = true;
  if (wxWindow* top = wxGetTopLevelParent(&window)) frame_sync_only_with_compositor(*top);
}

void CScenePresenter::paint(wxDC& dc, const std::vector<wxRect>& rects, const wxPoint& offset)
{
  // Only what this paint shows is composed: a change elsewhere (under
  // another window) waits until a paint shows it.
  const CMyBitmap& screen = m_scene.screen_in(wxRect());
  if (!screen.is_ok()) return;
  paint_stats_t::timer_t timing;
  const wxRect bounds(0, 0, screen.width(), screen.height());
  // Where other windows lie over this one, what waits is not composed: the
  // paint puts pixels nobody sees there (the toolkit repaints a covered
  // window whole when its focus changes). Asked now: the paint may be the
  // exposure of a part that has just come out from under another window.
  if (m_cover == window_cover_t::partly) m_covered_asked_ms = INT64_MIN;
  const std::vector<wxRect> hidden = covered_parts();
  for (const wxRect& r : rects) {
    wxRect scene_rect(r.x + offset.x, r.y + offset.y, r.width, r.height);
    // The window may be larger than the image: only the part inside it.
    scene_rect.Intersect(bounds);
    if (scene_rect.IsEmpty()) continue;
    for (const wxRect& part : shown_parts(scene_rect, hidden)) m_scene.settle(part);
    const wxImage& image = screen.image();
    const int x = scene_rect.x - offset.x, y = scene_rect.y - offset.y;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The window's surface is brought up to date where this paint draws and
    // copied out from there.
    if (gc && m_surface.resize(screen.width(), screen.height())) {
      m_surface.update(image.GetData(), image.GetWidth() * 3, scene_rect);
      if (m_surface.paint(*gc, scene_rect, x, y)) {
        timing.add_area(int64_t(scene_rect.width) * scene_rect.height);
        continue;
      }
    }
    // A paint of the whole picture (the first one) takes it without
    // cutting a copy first.
    const wxImage part = scene_rect == bounds ? image : image.GetSubImage(scene_rect);
    if (gc) {
      // Converted once, straight into the drawing context's own pixels: a
      // toolkit bitmap would copy them and be converted again when drawn.
      const wxGraphicsBitmap bitmap = gc->CreateBitmapFromImage(part);
      if (!bitmap.IsNull()) gc->DrawBitmap(bitmap, x, y, part.GetWidth(), part.GetHeight());
    } else {
      const wxBitmap bitmap(part, 24);
      if (bitmap.IsOk()) dc.DrawBitmap(bitmap, x, y, false);
    }
    timing.add_area(int64_t(scene_rect.width) * scene_rect.height);
  }
}

void CScenePresenter::prepare(int part, int parts)
{
  const CMyBitmap& screen = m_scene.screen_in(wxRect());
  if (!screen.is_ok() || parts <= 0 || !m_surface.resize(screen.width(), screen.height())) return;
  const int h = screen.height(), top = h * part / parts, bottom = h * (part + 1) / parts;
  const wxRect band(0, top, screen.width(), bottom - top);
  m_scene.settle(band);
  m_surface.update(screen.image().GetData(), screen.width() * 3, band);
}

// --- what lies over the window ------------------------------------------------------

void CScenePresenter::set_cover(window_cover_t cover)
{
  m_cover = cover;
  m_covered_asked_ms = INT64_MIN;
}

const std::vector<wxRect>& CScenePresenter::covered_parts()
{
  if (m_cover != window_cover_t::partly) {
    m_covered_parts.clear();
    return m_covered_parts;
  }
  // Asked again now and then: a window that moves off exposes what it
  // uncovered (and the paint of that composes it, and has the next present
  // ask afresh), so a stale answer only composes a part that has just been
  // covered. The question is several round trips to the X server: asked at
  // every second's change (the lobby's countdown), it cost more than the
  // change.
  constexpr int64_t kCoverAskMs = 5000;
  const int64_t now = int64_t(monotonic_ms());
  if (m_covered_asked_ms == INT64_MIN || now - m_covered_asked_ms >= kCoverAskMs) {
    wxWindow* w = m_window();
    m_covered_parts = w ? window_covered_parts(*w) : std::vector<wxRect>();
    m_covered_asked_ms = now;
  }
  return m_covered_parts;
}

std::vector<wxRect> CScenePresenter::shown_parts(const wxRect& r, const std::vector<wxRect>& hidden)
{
  if (std::none_of(hidden.begin(), hidden.end(), [&](const wxRect& h) { return h.Intersects(r); })) return {r};
  wxRegion shows(r);
  for (const wxRect& h : hidden) shows.Subtract(h);
  std::vector<wxRect> parts;
  for (wxRegionIterator it(shows); it; ++it) parts.push_back(it.GetRect());
  return parts;
}
