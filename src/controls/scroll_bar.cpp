/*
 * Joins a scroll model, which does the arithmetic, to a track window, two arrow buttons and two
 * scene sprites. Arrow clicks, track clicks and thumb drags all end in set_position, which updates
 * the model, moves the thumb and notifies the target. Create has to come first, because it stores
 * the owner and scene and then runs init. Moving, resizing or enabling the bar runs init again,
 * which rebuilds the sprites from the skin.
 */
#include "controls/scroll_bar.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/image_cache.h"
#include "platform/child_window.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"

#include <wx/dcclient.h>

#include <algorithm>

CMyScrollBar::CMyScrollBar(const wxString& skin_name) : m_section("scrollbar_" + skin_name) {}

void preload_scroll_bar_pictures(const wxString& skin_ini, const wxString& skin_name, bool vertical)
{
  const wxString section = "scrollbar_" + skin_name;
  // These are the keys that init, init_thumb and init_buttons read. A key renamed there has to be
  // renamed here too, or the wrong picture is preloaded.
  for (const char* key : {"scrollback", vertical ? "scrollthumb_v" : "scrollthumb_h"}) {
    const wxString file = ini_get_string(section, key, skin_ini);
    CMyBitmap image, mask;
    if (!file.empty()) image_cache_peek(skin_get_path(file), wxString(), image, mask);
  }
  for (const char* key : {vertical ? "scrollbar_up" : "scrollbar_left", vertical ? "scrollbar_down" : "scrollbar_right"})
    preload_button_picture(skin_ini, ini_get_string(section, key, skin_ini), BUTTON_PUSH);
}

CMyScrollBar::~CMyScrollBar()
{
  // wxWidgets requires a window to give up the mouse capture before it is destroyed.
  if (HasCapture()) ReleaseMouse();
  // The arrows are created on the owner and not on this bar, so they have to be destroyed here.
  // The weak references read as null if an arrow has already gone.
  for (CImageButton* b : {m_first.get(), m_second.get()})
    if (b) {
      b->Unbind(wxEVT_BUTTON, &CMyScrollBar::OnButton, this, b->GetId());
      b->set_event_target(nullptr);
      b->Destroy();
    }
  if (m_track) m_track->release();
  if (m_thumb) m_thumb->release();
}

bool CMyScrollBar::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
  if (!owner || !owner->get_window()) return false;
  m_owner = owner;
  m_button_height = std::max(0, owner->skin_int(m_section, "button_height", 0));
  m_button_width = std::max(0, owner->skin_int(m_section, "button_width", 0));
  m_vertical = (style & SB_STYLE_VERTICAL) != 0;
  m_fixed = (style & SB_STYLE_FIXED_THUMB) != 0;
  const int x = pos.x, y = pos.y, w = size.x, h = size.y;
  // The window covers only the track; the arrows lie outside it. A vertical bar at y 10, 200 high
  // with 16 pixel buttons, gets a track at y 26 of length 168 and its second arrow at y 194.
  const wxPoint tpos = m_vertical ? wxPoint(x, y + m_button_height) : wxPoint(x + m_button_width, y);
  const wxSize tsize = m_vertical ? wxSize(w, std::max(0, h - 2 * m_button_height))
                                  : wxSize(std::max(0, w - 2 * m_button_width), h);
  if (!wxControl::Create(owner->get_window(), id, tpos, tsize, wxBORDER_NONE, wxDefaultValidator, "control"))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_scene = &owner->get_scene();
  const wxSize bsize = m_vertical ? wxSize(w, m_button_height) : wxSize(m_button_width, h);
  auto* first = new CImageButton;
  auto* second = new CImageButton;
  // A bar made hidden (Hide before Create) makes its buttons hidden.
  if (!IsShown()) {
    // The qualified call bypasses the button's own Show, as the button has no window yet.
    first->wxWindow::Show(false);
    second->wxWindow::Show(false);
  }
  first->Create(owner, wxID_ANY, wxPoint(x, y), bsize, wxString());
  second->Create(owner, wxID_ANY,
                 m_vertical ? wxPoint(x, y + h - m_button_height) : wxPoint(x + w - m_button_width, y), bsize,
                 wxString());
  m_first = first;
  m_second = second;
  for (CImageButton* b : {first, second}) {
    b->set_event_target(this);
    // The arrows' ids are automatic, so binding has to wait until their Create has assigned them.
    Bind(wxEVT_BUTTON, &CMyScrollBar::OnButton, this, b->GetId());
  }
  Bind(wxEVT_PAINT, &CMyScrollBar::OnPaint, this);
  // Swallows the background erase, so the track is not blanked before OnPaint draws it.
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_LEFT_UP, &CMyScrollBar::OnLeftUp, this);
  Bind(wxEVT_LEFT_DOWN, &CMyScrollBar::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CMyScrollBar::OnMotion, this);
  Bind(wxEVT_ENTER_WINDOW, &CMyScrollBar::OnEnter, this);
  Bind(wxEVT_LEAVE_WINDOW, &CMyScrollBar::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyScrollBar::OnCaptureLost, this);
  // The owner's window is the default target. This overwrites a target set before Create, so
  // set_target belongs after it.
  m_target = owner->get_window();
  init();
  return true;
}

void CMyScrollBar::track_changed()
{
  const wxSize c = GetClientSize();
  // The client area already excludes the arrows, so its length is the thumb's whole travel space.
  m_model.set_track(m_vertical ? c.y : c.x);
  m_model.set_fixed_thumb(m_fixed, m_owner ? m_owner->skin_int(m_section, "thumb_size", 0) : 0);
}

void CMyScrollBar::init()
{
  if (!m_owner) return;
  track_changed();
  if (m_track) m_track->release();
  m_track = new CSceneBitmap(m_scene);
  const wxString back = m_owner->skin_string(m_section, "scrollback", wxString());
  const wxSize c = GetClientSize();
  // A helper sprite without a scene, used just to load the skin picture and its mask before they
  // are stretched.
  auto* tmp = new CSceneBitmap(nullptr);
  if (!back.empty() && tmp->Initialize(skin_get_path(back), wxString()) && tmp->image().is_ok()) {
    const wxRect insets = m_owner->skin_rect(m_section, "back_bounds", wxRect(0, 0, 0, 0));
    const wxRect src(0, 0, tmp->image().width(), tmp->image().height());
    CMyBitmap img, msk;
    // Picture and mask are stretched with the same insets and size, so that they still match pixel
    // for pixel. If either fails, the track sprite gets no picture and is not shown below.
    stretch_nine_patch(insets, src, c.x, c.y, tmp->image().image(), img);
    stretch_nine_patch(insets, src, c.x, c.y, tmp->mask().image(), msk);
    if (img.is_ok() && msk.is_ok()) m_track->set_mybitmaps(img, msk, false, false, false);
  }
  tmp->release();
  const wxPoint p = GetPosition();
  m_track->x() = p.x;
  m_track->y() = p.y;
  m_track->set_layer(LAYER_CONTROLS);
  init_buttons();
  // Forced, because the key that init_thumb compares does not include the skin or the scene. The
  // thumb is placed afterwards, as a rebuilt sprite has yet to be shown.
  init_thumb(true);
  place_thumb(true);
  if (IsShown() && m_track->image().is_ok()) m_track->show_at_unscaled(p.x, p.y);
}

void CMyScrollBar::init_buttons()
{
  // The arrows are laid out from the track window's present place, so move and set_size change
  // just that window and let init bring the arrows along. A track at y 26 with 16 pixel buttons
  // puts the first arrow back at y 10.
  const wxPoint p = GetPosition();
  const wxSize c = GetClientSize();
  CImageButton* first = m_first.get();
  CImageButton* second = m_second.get();
  if (!first || !second) return;
  if (m_vertical) {
    first->SetSize(c.x, m_button_height);
    second->SetSize(c.x, m_button_height);
    move_control(first, p.x, p.y - m_button_height, true);
    move_control(second, p.x, p.y + c.y, true);
  } else {
    first->SetSize(m_button_width, c.y);
    second->SetSize(m_button_width, c.y);
    move_control(first, p.x - m_button_width, p.y, true);
    move_control(second, p.x + c.x, p.y, true);
  }
  first->load_skin(m_owner->skin_string(m_section, m_vertical ? "scrollbar_up" : "scrollbar_left", wxString()),
                   BUTTON_PUSH);
  second->load_skin(m_owner->skin_string(m_section, m_vertical ? "scrollbar_down" : "scrollbar_right", wxString()),
                    BUTTON_PUSH);
  first->SetLabel(wxString());
  second->SetLabel(wxString());
}

int CMyScrollBar::thumb_frame() const
{
  // The order sets the priority: disabled wins over dragging, and dragging over hovering. A thumb
  // dragged with the pointer on it therefore shows frame 1, not 3.
  if (!IsEnabled()) return 2;
  if (m_dragging) return 1;
  if (m_hover) return 3;
  return 0;
}

void CMyScrollBar::init_thumb(bool force)
{
  if (!m_owner) return;
  // Must run before the key is made, since the thumb's length depends on the track's length.
  track_changed();
  const wxSize c = GetClientSize();
  // A chat line or a list row changes the range; the thumb keeps its
  // picture unless what it shows changed (its length stops at 10 pixels).
  const thumb_key_t key{thumb_frame(), m_model.thumb_length(), c};
  if (m_thumb && !force && key == m_thumb_key) return;
  m_thumb_key = key;
  ++m_thumb_builds;
  if (m_thumb) m_thumb->release();
  // The new sprite is not shown here; the callers in this class follow with place_thumb(true).
  m_thumb = new CSceneBitmap(m_scene);
  const wxString file = m_owner->skin_string(m_section, m_vertical ? "scrollthumb_v" : "scrollthumb_h", wxString());
  auto* tmp = new CSceneBitmap(nullptr);
  // The picture is a row of five frames, so a width below 5 would leave a frame less than one
  // pixel wide.
  if (!file.empty() && tmp->Initialize(skin_get_path(file), wxString()) && tmp->image().width() >= 5) {
    const int iw = tmp->image().width(), f = thumb_frame();
    // For a picture 52 wide, frame 3 starts at 52 * 3 / 5 = 31 and is 10 wide. Multiplying before
    // dividing spreads the rounding over the frames, and the wide type keeps the product from
    // overflowing.
    const wxRect src(int((long long)iw * f / 5), 0, iw / 5, tmp->image().height());
    const wxRect insets = m_owner->skin_rect(m_section, "thumb_bounds", wxRect(0, 0, 0, 0));
    const int len = m_model.thumb_length();
    const int w = m_vertical ? c.x : len, h = m_vertical ? len : c.y;
    CMyBitmap img, msk;
    stretch_nine_patch(insets, src, w, h, tmp->image().image(), img);
    stretch_nine_patch(insets, src, w, h, tmp->mask().image(), msk);
    if (img.is_ok() && msk.is_ok()) m_thumb->set_mybitmaps(img, msk, false, false, false);
  }
  tmp->release();
  m_thumb->set_flags(SBF_HIT_WHOLE_RECT);
  m_thumb->set_layer(LAYER_CONTROLS);
}

void CMyScrollBar::place_thumb(bool redraw)
{
  if (!m_thumb) return;
  wxPoint p = GetPosition();
  if (m_vertical)
    p.y += m_model.thumb_offset();
  else
    p.x += m_model.thumb_offset();
  // Without redraw the model has moved but the sprite stays where it was until a later call with
  // redraw.
  if (!redraw) return;
  // Already shown there: nothing to draw again.
  if (m_thumb->is_visible() && IsShown() && m_thumb->x() - m_thumb->origin_x() == p.x &&
      m_thumb->y() - m_thumb->origin_y() == p.y)
    return;
  // Also reached when the bar is hidden: the sprite is then taken away and not shown again.
  m_thumb->hide();
  if (IsShown() && m_thumb->image().is_ok()) m_thumb->show_at_unscaled(p.x, p.y);
  Refresh(true);
}

bool CMyScrollBar::set_position(int position, bool redraw, bool notify)
{
  // An unchanged position ends here, so the target hears nothing and a handler that sets the same
  // position again does not loop.
  if (!m_model.set_position(position)) return false;
  place_thumb(redraw);
  if (notify) announce();
  return true;
}

void CMyScrollBar::announce()
{
  if (!m_target) return;
  wxScrollEvent e(wxEVT_SCROLL_CHANGED, GetId(), m_model.position(), m_vertical ? wxVERTICAL : wxHORIZONTAL);
  e.SetEventObject(this);
  // The handler runs inside this call, before set_position or set_range returns to its caller.
  m_target->GetEventHandler()->ProcessEvent(e);
}

void CMyScrollBar::set_range(int range, bool redraw)
{
  // A range of 0 is a caller's mistake: it counts as 1.
  if (m_model.set_range(range)) {
    place_thumb(redraw);
    announce();
  }
  if (redraw) {
    // The thumb's length may depend on the range, so its picture is checked even if the position
    // stayed. In this order the target is told before the thumb is rebuilt.
    init_thumb();
    place_thumb(true);
  }
}

bool CMyScrollBar::scroll_by(int delta) { return set_position(m_model.scrolled_by(delta), true, true); }

void CMyScrollBar::set_size(int width, int height)
{
  // The size given is for the whole bar, so both arrows are taken off: height 200 with 16 pixel
  // buttons leaves a track of 168. The max keeps a bar shorter than its arrows from getting a
  // negative length.
  if (m_vertical)
    SetSize(width, std::max(0, height - 2 * m_button_height));
  else
    SetSize(std::max(0, width - 2 * m_button_width), height);
  init();
}

void CMyScrollBar::move(int x, int y)
{
  // The point given is the corner of the first arrow, so the track starts one button further on.
  if (m_vertical)
    Move(x, y + m_button_height);
  else
    Move(x + m_button_width, y);
  init();
}

bool CMyScrollBar::Show(bool show)
{
  const bool changed = show_child_in_place(*this, show);
  if (changed) {
    for (CImageButton* b : {m_first.get(), m_second.get()})
      if (b) b->Show(show);
    if (m_track) {
      m_track->hide();
      const wxPoint p = GetPosition();
      if (show && m_track->image().is_ok()) m_track->show_at_unscaled(p.x, p.y);
    }
    // Serves both directions: it shows the thumb at its offset, or hides it when the bar is no
    // longer shown.
    place_thumb(true);
  }
  return changed;
}

bool CMyScrollBar::Enable(bool enable)
{
  const bool changed = wxControl::Enable(enable);
  if (changed) {
    // A disabled bar must not keep the mouse, so a drag under way ends before the pictures are
    // rebuilt.
    if (m_dragging) end_drag();
    for (CImageButton* b : {m_first.get(), m_second.get()})
      if (b) b->Enable(enable);
    init();
  }
  return changed;
}

void CMyScrollBar::end_drag()
{
  if (HasCapture()) ReleaseMouse();
  m_dragging = false;
}

// --- events -------------------------------------------------------------------

void CMyScrollBar::OnPaint(wxPaintEvent& event)
{
  if (m_owner && m_owner->paint(event)) {
    wxPaintDC dc(this);
    // The bar's position in the owner selects the part of the scene to draw, and that part
    // includes the track and thumb sprites.
    m_owner->paint_region(dc, this, GetPosition());
  }
}

void CMyScrollBar::OnLeftUp(wxMouseEvent& event)
{
  if (!m_track || !m_thumb) return;
  // The release that ends a drag is not a click, so it returns before the click handling below.
  if (m_dragging) {
    end_drag();
    init_thumb();
    place_thumb(true);
    return;
  }
  if (!m_thumb->is_visible()) return;
  // A click on the track acts on release, and the model turns the point into a signed distance; 0
  // means there is nowhere to go.
  const int delta = m_model.click_delta(along(event.GetPosition()));
  if (delta != 0) scroll_by(delta);
}

void CMyScrollBar::OnLeftDown(wxMouseEvent& event)
{
  event.Skip();
  if (!m_track || !m_thumb || !IsEnabled()) return;
  const int m = along(event.GetPosition());
  const int start = m_model.thumb_offset();
  // The end is exclusive: a thumb at 40 of length 30 is grabbed from 40 to 69. A press elsewhere
  // on the track is left to OnLeftUp.
  if (m < start || m >= start + m_model.thumb_length()) return;
  m_dragging = true;
  // Remembers where in the thumb it was grabbed, so it does not jump under the pointer: a press at
  // 52 on a thumb starting at 40 keeps 12 for the whole drag.
  m_grab = m - start;
  init_thumb();
  place_thumb(true);
  if (!HasCapture()) CaptureMouse();
}

void CMyScrollBar::OnMotion(wxMouseEvent& event)
{
  if (!m_dragging || !m_track || !m_thumb) return;
  // The target is notified during the drag at each change of position, not just at its end.
  set_position(m_model.drag_position(along(event.GetPosition()), m_grab), true, true);
}

void CMyScrollBar::OnEnter(wxMouseEvent& event)
{
  m_hover = true;
  // The hover flag is set first because thumb_frame reads it; during a drag the frame stays the
  // same and no picture is rebuilt.
  init_thumb();
  place_thumb(true);
  event.Skip();
}

void CMyScrollBar::OnLeave(wxMouseEvent& event)
{
  m_hover = false;
  init_thumb();
  place_thumb(true);
  event.Skip();
}

void CMyScrollBar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
  // The capture is gone already: end the drag, release nothing.
  m_dragging = false;
  init_thumb();
  place_thumb(true);
}

void CMyScrollBar::OnButton(wxCommandEvent& event)
{
  CImageButton* first = m_first.get();
  // The first arrow, up or left, steps back by one; any other id steps forward.
  scroll_by(first && event.GetId() == first->GetId() ? -1 : 1);
}
