/*
 * Turns a skin record into the sprites of a button and keeps them in step with the button's window
 * and input state. load_skin reads the record, then build_frames cuts the five frames, either at
 * once or at the first Show, and render_label draws the text sprites. Window events are passed to
 * ButtonLogic, which answers through the host methods: repaint, click, timer, capture and
 * dependents. update_state is where frames and labels are placed and shown, so a step that
 * replaces sprites or changes what they depend on has to be followed by it. Create must come
 * before load_skin, because the record is read through the owner.
 */
#include "controls/image_button.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "platform/child_window.h"
#include "scene/fonts.h"
#include "scene/image_cache.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/render_text.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace {

// A disabled push button's label: its colour taken most of the way to a
// middle grey, which reads as "not now" on light and dark faces alike.
wxColour disabled_label_colour(const wxColour& c)
{
  // Two parts colour to three parts 150: 0 becomes 90, 150 stays 150 and 255 becomes 192, so the
  // result always fits a byte.
  const auto mix = [](int v) { return (unsigned char)((v * 2 + 150 * 3) / 5); };
  return wxColour(mix(c.Red()), mix(c.Green()), mix(c.Blue()));
}
// The constructor gives this id to the timer and Create binds OnTimer to it; the two must agree or
// the ticks go unheard.
constexpr int kRepeatTimerId = 65;
constexpr int kButtonTooltipDelay = 1000;
}  // namespace

int label_weight(int flags)
{
  // Bit 2 is tested first, so flags 10 (2 and 8 together) give 92, not 91.
  return font_weight_from_skin((flags & 2) ? 92 : (flags & 8) ? 91 : 90);
}

label_place_t place_label(int kind, const wxSize& button, const wxSize& line1, const wxSize* line2, int left)
{
  label_place_t p;
  if (!line2) {
    // One line is centred only on a push button. For a 100 x 30 button and a 40 x 16 line the
    // place is (30, 7); other kinds use `left` for x and keep the same y.
    p.first.x = kind == BUTTON_PUSH ? button.x / 2 - line1.x / 2 : left;
    p.first.y = button.y / 2 - line1.y / 2;
    return p;
  }
  p.first.x = button.x / 2 - line1.x / 2;
  p.second.x = button.x / 2 - line2->x / 2;
  // Two lines are centred for every kind, `left` being ignored, and overlap by 4 pixels to sit
  // closer. With heights 14 and 12 in a 40 pixel button the block is 22 high, so the first line
  // starts at 20 - 11 = 9 and the second at 9 + 14 - 4 = 19.
  p.first.y = button.y / 2 - (line1.y + line2->y - 4) / 2;
  p.second.y = p.first.y + line1.y - 4;
  return p;
}

CImageButton::CImageButton() : m_logic(*this), m_timer(this, kRepeatTimerId) {}

CImageButton::~CImageButton()
{
  m_timer.Stop();
  // The toolkit does not allow a window to be destroyed while it still holds the mouse capture.
  if (HasCapture()) ReleaseMouse();
  release_frames();
  for (CSceneBitmap*& l : m_labels)
    if (l) {
      l->release();
      l = nullptr;
    }
}

bool CImageButton::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size,
                          const wxString& label)
{
  if (!owner || !owner->get_window()) return false;
  if (!wxControl::Create(owner->get_window(), id, pos, size, wxBORDER_NONE, wxDefaultValidator, "control"))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_owner = owner;
  m_target = owner->get_window();
  Bind(wxEVT_PAINT, &CImageButton::OnPaint, this);
  // The handler does not skip the event, so the toolkit never erases the background and the button
  // does not flicker before OnPaint.
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_LEAVE_WINDOW, &CImageButton::OnMouseLeave, this);
  Bind(wxEVT_LEFT_UP, &CImageButton::OnLeftUp, this);
  Bind(wxEVT_LEFT_DOWN, &CImageButton::OnLeftDown, this);
  // The second press of a fast double click arrives as this event instead of a left down; without
  // the binding that press would be lost.
  Bind(wxEVT_LEFT_DCLICK, &CImageButton::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CImageButton::OnMouseMove, this);
  Bind(wxEVT_TIMER, &CImageButton::OnTimer, this, kRepeatTimerId);
  Bind(wxEVT_KEY_DOWN, &CImageButton::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CImageButton::OnKeyUp, this);
  Bind(wxEVT_SET_FOCUS, &CImageButton::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CImageButton::OnKillFocus, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CImageButton::OnCaptureLost, this);
  // Until load_skin has set a scene this only stores the text; load_skin renders it later from
  // GetLabel.
  SetLabel(label);
  return true;
}

void CImageButton::release_frames()
{
  // Also cancels a cut that is still pending, so a later Show cannot build frames for a style that
  // has been dropped.
  m_frames_due = false;
  for (CSceneBitmap*& f : m_frames)
    if (f) {
      f->release();
      f = nullptr;
    }
}

bool CImageButton::load_skin(const wxString& style, int kind, CMyScene* scene)
{
  release_frames();
  // Set before the record is read, because the record's key is made from the logic's kind.
  m_logic.set_kind(kind);
  if (scene)
    m_scene = scene;
  else if (m_owner)
    m_scene = &m_owner->get_scene();
  if (!m_owner) return false;
  m_record = m_owner->skin_string("common", button_style_prefix(m_logic.kind()) + style, wxString());
  m_style = parse_button_style(m_record);
  m_logic.set_repeat(m_style.repeat);

  // The frames of a hidden button are cut when it is first shown: a window
  // holds many buttons it shows only now and then (a table's action buttons
  // and boxes), and cutting them all would hold up the window's opening.
  m_frames_size = GetSize();
  CMyBitmap picture, picture_mask;
  // Only tests that the picture is usable; build_frames fetches it again when it cuts. The frames
  // are made for the size stored above, so a later resize needs another load_skin.
  m_frames_due = peek_picture(picture, picture_mask);
  if (m_frames_due && IsShown()) build_frames();
  render_label();
  update_state();
  // True in both good cases: a hidden button whose cut is still due, and a shown one whose frames
  // exist.
  return m_frames_due || m_frames[0] != nullptr;
}

bool preload_button_picture(const wxString& skin_ini, const wxString& style, int kind)
{
  const button_style_t s = parse_button_style(ini_get_string("common", button_style_prefix(kind) + style, skin_ini));
  CMyBitmap image, mask;
  return image_cache_peek(skin_get_path(s.file), s.mask.empty() ? wxString() : skin_get_path(s.mask), image, mask);
}

bool CImageButton::peek_picture(CMyBitmap& image, CMyBitmap& mask) const
{
  // The cache's own copy (decoded once), only read from here.
  const wxString mask_file = m_style.mask.empty() ? wxString() : skin_get_path(m_style.mask);
  // The checks run only after a successful peek. A strip too narrow to give a frame at least one
  // pixel wide is refused as well.
  return image_cache_peek(skin_get_path(m_style.file), mask_file, image, mask) && image.is_ok() && mask.is_ok() &&
         strip_frame_w(image.width()) > 0;
}

void CImageButton::build_frames()
{
  // Cleared before the picture is fetched, so a failure here is not retried at each Show;
  // load_skin is what sets it again.
  m_frames_due = false;
  release_frames();
  CMyBitmap picture, picture_mask;
  if (peek_picture(picture, picture_mask)) {
    const wxSize real = m_frames_size;
    // Frames are cut in unscaled units and the sprite is then resized to the real size. At a scale
    // of 1.5 a 150 x 45 button is cut as 100 x 30.
    const int w = m_scene ? m_scene->unscale(real.x) : real.x;
    const int h = m_scene ? m_scene->unscale(real.y) : real.y;
    const int iw = picture.width(), ih = picture.height();
    // The box or circle of a check box or radio button keeps its height (a
    // circle stretched to a taller button came out oval): the frame is
    // stretched across only and centred in the button's height.
    const bool keep_height = !m_logic.is_push() && h > ih;
    // With a 20 pixel strip and a 30 pixel button the frame stays 20 high and is copied 5 rows
    // down. A button lower than the strip still gets its frame squeezed to h.
    const int fh = keep_height ? ih : h;
    for (int step = 0; step < 5; ++step) {
      // The sprites are created in the order button_frame_order gives but stored under their strip
      // index: 0 to 3 are picked by state, 1 also marks a checked box and 4 is the focus frame.
      const int i = button_frame_order(m_logic.kind(), step);
      const wxRect src(strip_frame_x(iw, i), 0, strip_frame_w(iw), ih);
      CMyBitmap img, msk;
      stretch_nine_patch(m_style.bounds, src, w, fh, picture.image(), img);
      stretch_nine_patch(m_style.bounds, src, w, fh, picture_mask.image(), msk);
      if (keep_height && img.is_ok() && msk.is_ok()) {
        CMyBitmap tall_img, tall_msk;
        tall_img.create(w, h, true, 255);
        // 255 is the mask value hit_at reads as transparent, so the rows above and below the box
        // do not count as the button's shape.
        tall_msk.create(w, h, true, 255);
        tall_img.BitBlt(0, (h - fh) / 2, w, fh, img.image(), 0, 0, BLT_COPY);
        tall_msk.BitBlt(0, (h - fh) / 2, w, fh, msk.image(), 0, 0, BLT_COPY);
        img = tall_img;
        msk = tall_msk;
      }
      auto* f = new CSceneBitmap(m_scene);
      // The frame takes the pictures just made (no copy: nothing else holds them).
      if (img.is_ok() && msk.is_ok()) {
        f->set_mybitmaps(img, msk, true, true, false);
        f->resize(real.x, real.y);
      }
      f->set_layer(LAYER_CONTROLS);
      m_frames[size_t(i)] = f;
    }
  }
}

void CImageButton::SetLabel(const wxString& label)
{
  wxControl::SetLabel(label);
  render_label();
  update_state();
}

void CImageButton::render_label()
{
  for (CSceneBitmap*& l : m_labels)
    if (l) {
      l->release();
      l = nullptr;
    }
  if (!m_scene) return;
  const wxString text = GetLabel();
  if (text.empty()) return;
  // Only the first line break splits the text; later ones stay inside the second line.
  const int nl = text.Find('\n');
  const wxString lines[2] = {nl == wxNOT_FOUND ? text : text.Left(size_t(nl)),
                             nl == wxNOT_FOUND ? wxString() : text.Mid(size_t(nl) + 1)};
  const int sizes[2] = {nl == wxNOT_FOUND ? m_style.size1 : m_style.size2a, m_style.size2b};
  const int count = nl == wxNOT_FOUND ? 1 : 2;
  const wxSize button = GetSize();
  for (int i = 0; i < count; ++i) {
    auto* s = new CSceneBitmap(m_scene);
    text_style_t st("");
    // A push button that takes no clicks says so: its label is drawn dimmed
    // (the skin's disabled frame alone may look much like the normal one).
    st.col = m_logic.is_push() && !m_logic.enabled() ? disabled_label_colour(m_style.color) : m_style.color;
    st.fface = m_style.face;
    st.height = sprite_font_size(sizes[i], s);
    st.weight = label_weight(m_style.flags);
    st.italic = (m_style.flags & 1) != 0;
    st.outlined = (m_style.flags & 4) != 0;
    st.only_text = true;
    st.spacing_in_pixels = true;
    st.use_ellipses = true;
    // In real pixels, less the scaled insets: 80 wide with insets of 6 and 6 at scale 1 leaves 68.
    // The floor of 1 keeps the limit positive on a very narrow button.
    st.maxw = std::max(1, button.x - m_scene->scale(m_style.bounds.x + m_style.bounds.width));
    st.scale = false;
    render_text(s, false, lines[i], st);
    // Labels take no pointer hits, so the frame beneath, which carries the tool tip region, is
    // still found.
    s->set_flags(SBF_NO_HIT);
    m_labels[size_t(i)] = s;
  }
  // Measured after rendering, so a text shortened with an ellipsis is centred by its final width.
  const wxSize l1(m_labels[0]->width(), m_labels[0]->height());
  const wxSize l2 = count == 2 ? wxSize(m_labels[1]->width(), m_labels[1]->height()) : wxSize();
  const label_place_t p =
      place_label(m_logic.kind(), button, l1, count == 2 ? &l2 : nullptr, m_scene->scale(m_style.bounds.x + 3));
  m_label_pos = {p.first, p.second};
}

void CImageButton::update_state()
{
  for (CSceneBitmap* f : m_frames)
    if (f && f->is_visible()) f->hide();
  // Before Create there is no window, and so no position to place the sprites at.
  if (!GetHandle()) return;
  if (!IsShown()) {
    for (CSceneBitmap* l : m_labels)
      if (l && l->is_visible()) l->hide();
    Refresh(false);
    return;
  }
  // The sprites belong to the owner's scene, so each is placed at the button's position within the
  // owner plus its own offset.
  const wxPoint p = GetPosition();
  wxPoint shift;
  if (m_frames[0]) {
    const int st = std::clamp(m_logic.state(), 0, 3);
    if (m_frames[size_t(st)]) m_frames[size_t(st)]->show_at_unscaled(p.x, p.y);
    // A checked box shows frame 1 in addition to the frame of its state.
    if (!m_logic.is_push() && m_logic.checked() && m_frames[1]) m_frames[1]->show_at_unscaled(p.x, p.y);
    if (m_logic.is_push() && m_logic.state() == BS_PRESSED) shift = m_style.press_offset;
  }
  for (size_t i = 0; i < 2; ++i) {
    CSceneBitmap* l = m_labels[i];
    if (!l) continue;
    if (l->is_visible()) l->hide();
    l->show_at_unscaled(p.x + m_label_pos[i].x + shift.x, p.y + m_label_pos[i].y + shift.y);
  }
  if (m_logic.focused() && m_frames[4]) m_frames[4]->show_at_unscaled(p.x, p.y);
  for (CSceneBitmap* f : m_frames) {
    if (!f) continue;
    // Regions are rebuilt on each update, and only for visible frames. set_tooltip merely stores
    // its text, so the regions change at the next update_state.
    f->clear_hot_regions();
    if (!m_tooltip.empty() && f->is_visible()) f->set_hot_region(m_tooltip, -1, wxNullCursor, kButtonTooltipDelay);
  }
  Refresh(false);
}

bool CImageButton::Enable(bool enable)
{
  // The toolkit returns false when the state does not change, and then nothing is redrawn. The
  // call comes first because update_dependents reads IsEnabled.
  if (!wxControl::Enable(enable)) return false;
  m_logic.enable(enable);
  if (m_logic.is_push()) {
    render_label();
    update_state();
  }
  update_dependents();
  return true;
}

bool CImageButton::Show(bool show)
{
  // Pending frames must exist before the window appears, or its first update would have no frame
  // to show.
  if (show && m_frames_due) build_frames();
  const bool r = show_child_in_place(*this, show);
  m_logic.shown(show);
  return r;
}

bool CImageButton::set_checked(bool checked, bool uncheck_peers)
{
  if (m_logic.is_push()) return false;
  return m_logic.set_checked(checked, uncheck_peers);
}

bool CImageButton::add_radio_peer(CImageButton* button)
{
  return button && m_logic.add_radio_peer(&button->m_logic);
}

bool CImageButton::remove_radio_peer(CImageButton* button)
{
  return button && m_logic.remove_radio_peer(&button->m_logic);
}

bool CImageButton::add_dependent(wxWindow* window, bool apply)
{
  if (!window || std::find(m_dependents.begin(), m_dependents.end(), window) != m_dependents.end()) return false;
  // The pointer is not owned, and update_dependents calls through it on each change, so a window
  // must be removed before it is destroyed.
  m_dependents.push_back(window);
  if (apply) update_dependents();
  return true;
}

bool CImageButton::remove_dependent(wxWindow* window, bool apply)
{
  auto it = std::find(m_dependents.begin(), m_dependents.end(), window);
  if (!window || it == m_dependents.end()) return false;
  m_dependents.erase(it);
  // Updates the windows that remain; the removed one keeps the enabled state it had.
  if (apply) update_dependents();
  return true;
}

void CImageButton::update_dependents()
{
  // A checked box that is itself disabled also disables its dependents. A dependent that is an
  // image button passes the change on to its own dependents through its Enable.
  const bool on = m_logic.checked() && IsEnabled();
  for (wxWindow* w : m_dependents) w->Enable(on);
}

// --- host ---------------------------------------------------------------------

void CImageButton::post_click()
{
  if (!m_target) return;
  auto* e = new wxCommandEvent(wxEVT_BUTTON, GetId());
  e->SetEventObject(this);
  // Queued rather than processed at once, so the click handler runs after the current input
  // handler has returned. The queue takes ownership of the event.
  wxQueueEvent(m_target->GetEventHandler(), e);
}

// Starting a running timer restarts it with the new interval. The floor of 1 matters because the
// toolkit reads -1 as "keep the previous interval".
void CImageButton::start_repeat(int ms, bool one_shot) { m_timer.Start(std::max(ms, 1), one_shot); }
void CImageButton::stop_repeat() { m_timer.Stop(); }

void CImageButton::capture_mouse()
{
  // Together with the test in release_mouse this keeps captures and releases paired, even when the
  // logic asks twice or the capture is already gone.
  if (!HasCapture()) CaptureMouse();
}

void CImageButton::release_mouse()
{
  if (HasCapture()) ReleaseMouse();
}

// --- events -------------------------------------------------------------------

button_hit CImageButton::hit_at(const wxPoint& p) const
{
  const wxSize sz = GetSize();
  if (p.x < 0 || p.y < 0 || p.x >= sz.x || p.y >= sz.y) return button_hit::outside;
  // The clamp keeps the focus frame, index 4, from ever being used for hit testing.
  const CSceneBitmap* f = m_frames[size_t(std::clamp(m_logic.state(), 0, 3))];
  if (!f) return button_hit::shape;  // no pictures: the whole window is the button
  if (p.x >= f->width() || p.y >= f->height()) return button_hit::outside;
  const CMyBitmap& m = f->mask();
  // Points beyond the mask's own size are not looked up and count as part of the shape.
  if (m.is_ok() && p.x < m.width() && p.y < m.height() && m.image().GetRed(p.x, p.y) == 255)
    return button_hit::transparent;
  return button_hit::shape;
}

void CImageButton::OnPaint(wxPaintEvent& event)
{
  if (m_owner && m_owner->paint(event)) {
    wxPaintDC dc(this);
    m_owner->paint_region(dc, this, GetPosition());
  }
}

void CImageButton::OnMouseLeave(wxMouseEvent& event)
{
  m_logic.leave();
  event.Skip();
}

void CImageButton::OnLeftUp(wxMouseEvent& event)
{
  m_logic.left_up();
  event.Skip();
}

void CImageButton::OnLeftDown(wxMouseEvent& event)
{
  if (AcceptsFocus() && FindFocus() != this) SetFocus();
  m_logic.left_down(hit_at(event.GetPosition()));
  event.Skip();
}

void CImageButton::OnMouseMove(wxMouseEvent& event)
{
  const button_hit hit = hit_at(event.GetPosition());
  m_logic.motion(hit);
  if (hit == button_hit::shape && !m_tooltip.empty() && m_owner && m_owner->get_window()) {
    // The owner's pointer handling shows the tool tip of our frames.
    wxMouseEvent e(event);
    // Moves the point from button to owner coordinates: (5, 3) in a button at (40, 10) becomes
    // (45, 13).
    e.SetPosition(event.GetPosition() + GetPosition());
    e.SetEventObject(m_owner->get_window());
    m_owner->get_window()->GetEventHandler()->ProcessEvent(e);
  }
}

void CImageButton::OnTimer(wxTimerEvent&) { m_logic.timer(); }

void CImageButton::OnKeyDown(wxKeyEvent& event)
{
  // Space is consumed here; other keys are skipped so that the toolkit can still use them, for
  // example for moving between controls.
  if (event.GetKeyCode() == WXK_SPACE)
    m_logic.space_down();
  else
    event.Skip();
}

void CImageButton::OnKeyUp(wxKeyEvent& event)
{
  if (event.GetKeyCode() == WXK_SPACE)
    m_logic.space_up();
  else
    event.Skip();
}

void CImageButton::OnSetFocus(wxFocusEvent& event)
{
  m_logic.focus(true);
  event.Skip();
}

void CImageButton::OnKillFocus(wxFocusEvent& event)
{
  m_logic.focus(false);
  event.Skip();
}

// The toolkit requires a window that captures the mouse to handle this event. The capture has
// already been taken away, so there is nothing to release.
void CImageButton::OnCaptureLost(wxMouseCaptureLostEvent&) { m_logic.capture_lost(); }

// --- helpers ------------------------------------------------------------------

void move_control(wxWindow* control, int x, int y, bool redraw)
{
  if (!control) return;
  control->Move(x, y);
  if (redraw && control->IsShown()) {
    // The button handles no move event, so Move alone would leave its sprites at the old place.
    control->Hide();
    control->Show();
  }
}

void link_radio_buttons(int count, CImageButton** buttons)
{
  if (!buttons) return;
  // Each ordered pair is visited, so both directions are linked: three buttons give six calls.
  // Null entries are passed over, as the target here and as the peer inside add_radio_peer.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j && buttons[i]) buttons[i]->add_radio_peer(buttons[j]);
}

void link_radio_button_array(int count, CImageButton* first)
{
  if (!first) return;
  // Steps through memory by the size of CImageButton, so `first` must point to an array of exactly
  // that class, not of a derived one.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j) first[i].add_radio_peer(&first[j]);
}
