/*
 * Joins a native child window, a frame sprite in the owner's scene and a TextEdit model into one
 * text field. Mouse, key and focus handlers turn toolkit events into calls on the model and then
 * ask for a repaint; OnPaint takes the owner's picture as background and draws the text over it.
 * The model calls back into text_width for pixel widths, so the window must exist before its
 * positions mean anything. Geometry changes go through move and set_size, which rebuild the frame
 * and place it through Show.
 */
#include "controls/text_ctrl.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/text_validator.h"
#include "platform/child_window.h"
#include "scene/buffered_paint.h"
#include "scene/fonts.h"
#include "scene/frames.h"
#include "scene/image_cache.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>

namespace {
const wxColour kTextColour(0, 0, 0);
const wxColour kDisabledTextColour(128, 128, 128);
constexpr int kFrameInset = 2;
constexpr int kDefaultFontPixels = 12;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CMyTextCtrl, wxControl);

CMyTextCtrl::CMyTextCtrl(int extra_width)
    : m_extra_width(extra_width),
      m_sel_colour(ini_get_colour("textctrl", "sel_col", "skin.ini", wxColour(183, 199, 204))),
      m_caret_timer(this, kCaretTimerId)
{
  // TextEdit gets its pixel widths by calling text_width on this object, so hit testing and
  // scrolling measure with the same font that draw_text uses.
  m_edit.set_measure(this);
}

CMyTextCtrl::~CMyTextCtrl()
{
  m_caret_timer.Stop();
  // A window destroyed in the middle of a drag would otherwise still hold the mouse capture, which
  // wxWidgets asserts against.
  if (HasCapture()) ReleaseMouse();
  if (m_frame) m_frame->release();
  m_frame = nullptr;
}

bool CMyTextCtrl::Create(CMyBase* owner, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
  m_owner = owner;
  if (!owner || !owner->get_window()) return false;
  const wxSize sz = size.x < 0 || size.y < 0 ? wxSize(100, 20) : size;
  m_edit.set_password((style & wxTE_PASSWORD) != 0);
  m_edit.set_read_only((style & wxTE_READONLY) != 0);
  if (!wxControl::Create(owner->get_window(), id, pos, sz, wxWANTS_CHARS | wxBORDER_NONE, validator, name))
    return false;
  // With the paint style the toolkit leaves the background alone, and the empty erase handler
  // below does the same; OnPaint covers the whole area, and an erase before it would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_edit.set_width(GetSize().x);
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(wxEVT_PAINT, &CMyTextCtrl::OnPaint, this);
  Bind(wxEVT_CHAR, &CMyTextCtrl::OnChar, this);
  Bind(wxEVT_SET_FOCUS, &CMyTextCtrl::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CMyTextCtrl::OnKillFocus, this);
  Bind(wxEVT_LEFT_UP, &CMyTextCtrl::OnLeftUp, this);
  Bind(wxEVT_LEFT_DOWN, &CMyTextCtrl::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CMyTextCtrl::OnMouseMove, this);
  Bind(wxEVT_LEFT_DCLICK, &CMyTextCtrl::OnLeftDClick, this);
  Bind(wxEVT_TIMER, &CMyTextCtrl::OnTimer, this, kCaretTimerId);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyTextCtrl::OnCaptureLost, this);
  Bind(wxEVT_SIZE, &CMyTextCtrl::OnSize, this);
  init_back();
  set_value(value);
  set_font_size(kDefaultFontPixels);
  // The caret blinks only while the field has the focus (OnSetFocus starts
  // it), and only for a while after the player's last key or click: an
  // unfocused or untouched field wakes nobody up.
  m_blink.restart();
  SetCursor(wxCursor(wxCURSOR_IBEAM));
  return true;
}

void CMyTextCtrl::set_value(const wxString& value)
{
  m_edit.set_value(value);
  Refresh(false);
}

void CMyTextCtrl::set_selection(int from, int to)
{
  m_edit.set_selection(from, to);
  Refresh(false);
}

void CMyTextCtrl::set_font_size(int pixels)
{
  m_font = get_font(pixels, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
  Refresh(false);
}

void CMyTextCtrl::init_back()
{
  // The frame picture is decoded once for every field (the image cache);
  // its mask is the picture's alpha, else opaque.
  CMyBitmap picture, mask;
  image_cache_peek(skin_get_path("textctrl.png"), wxString(), picture, mask);
  if (m_frame) m_frame->release();
  m_frame = nullptr;
  const wxSize size = GetSize();
  // Only the frame gets the extra width; the window and the text area keep size.x. With a window
  // of 100 and an extra of 18 the sprite is 118 wide.
  const int w = size.x + m_extra_width, h = size.y;
  if (m_owner && m_owner->get_scene().screen().is_ok() && picture.is_ok() && w > 0 && h > 0) {
    const wxImage& pic = picture.image();
    const wxRect insets(kFrameInset, kFrameInset, kFrameInset, kFrameInset);
    const wxRect whole(0, 0, pic.GetWidth(), pic.GetHeight());
    CMyBitmap img, msk;
    stretch_nine_patch(insets, whole, w, h, pic, img);
    stretch_nine_patch(insets, whole, w, h, mask.image(), msk);
    m_frame = new CSceneBitmap(&m_owner->get_scene());
    if (img.is_ok() && msk.is_ok()) m_frame->set_mybitmaps(img, msk, false, false, false);
    m_frame->set_layer(LAYER_CONTROLS);
    m_frame->set_flags(SBF_NO_HIT);
  }
  // Places the new sprite and keeps the present visibility. The qualified call bypasses virtual
  // dispatch, so a derived control's Show does not run from here.
  CMyTextCtrl::Show(IsShown());
}

void CMyTextCtrl::move(int x, int y)
{
  Move(x, y);
  // The sprite does not follow the window by itself; rebuilding it ends in Show, which puts it at
  // the new position.
  init_back();
  Refresh(false);
}

void CMyTextCtrl::set_size(int w, int h)
{
  SetSize(w, h);
  m_edit.set_width(GetSize().x);
  init_back();
  Refresh(false);
}

void CMyTextCtrl::set_rect(int x, int y, int w, int h)
{
  move(x, y);
  set_size(w, h);
}

bool CMyTextCtrl::Show(bool show)
{
  if (m_owner && m_frame) {
    m_frame->hide();
    if (show) {
      const wxPoint p = GetPosition();
      m_frame->show_at_unscaled(p.x, p.y);
    }
  }
  return show_child_in_place(*this, show);
}

bool CMyTextCtrl::Enable(bool enable)
{
  // A hidden sprite only takes the value: the frame stays as hidden as the
  // control.
  if (m_frame) m_frame->set_transparency(enable ? 0 : 120);
  const bool r = wxControl::Enable(enable);
  Refresh(false);
  return r;
}

bool CMyTextCtrl::caret_drawn() const
{
  if (!m_focused || !m_blink.on() || m_edit.read_only()) return false;
  const int first = m_edit.first_visible(), caret = m_edit.caret();
  // The caret may stand right after the last visible character, hence > and not >=: with first 3
  // and 10 visible characters, positions 3 to 13 qualify.
  if (caret < first || caret - first > m_edit.visible_count()) return false;
  if (m_edit.has_selection() && (caret == m_edit.sel_start() || caret == m_edit.sel_end())) return false;
  return true;
}

wxString CMyTextCtrl::filter_paste(const wxString& text) const
{
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text)
    if (edit_char_allowed(c)) out += c;
  if (const auto* v = dynamic_cast<const CMyTextValidator*>(const_cast<CMyTextCtrl*>(this)->GetValidator())) {
    // A paste replaces the selection, so those characters do not count against the limit: a text
    // of 10 with 4 selected passes 6 to the rule.
    const int kept = m_edit.length() - int(m_edit.selected_text().length());
    out = v->rule().filter(out, kept);
  }
  return out;
}

int CMyTextCtrl::text_width(const wxString& text)
{
  // Without a native window there is nothing to measure with, so widths are 0 until Create has
  // made one.
  if (text.empty() || !GetHandle()) return 0;
  int w = 0, h = 0;
  GetTextExtent(text, &w, &h, nullptr, nullptr, &m_font);
  return w;
}

void CMyTextCtrl::notify_changed()
{
  if (wxWindow* parent = GetParent()) {
    auto* e = new wxCommandEvent(wxEVT_TEXT, GetId());
    e->SetEventObject(this);
    e->SetString(get_value());
    // The queue takes ownership of the event and delivers it after the current handler has
    // returned; the string stored above therefore shows the value at the time of this change.
    wxQueueEvent(parent->GetEventHandler(), e);
  }
}

// --- drawing ------------------------------------------------------------------

void CMyTextCtrl::OnPaint(wxPaintEvent& event)
{
  if (m_owner && !m_owner->paint(event)) return;
  CMyBufferedPaintDC dc(this);
  if (m_owner)
    m_owner->paint_region(dc, this, GetPosition());
  else {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  draw_text(dc);
}

void CMyTextCtrl::draw_text(wxDC& dc)
{
  dc.SetFont(m_font);
  const wxString& shown = m_edit.shown();
  const int first = m_edit.first_visible();
  const int n = m_edit.visible_count();
  const wxString visible = shown.Mid(size_t(first), size_t(n));
  const wxSize size = GetSize();
  const int top = size.y / 2 - dc.GetCharHeight() / 2;
  dc.SetTextForeground(IsEnabled() ? kTextColour : kDisabledTextColour);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  bool drawn = false;
  if (m_focused && m_edit.has_selection()) {
    // The ends may be stored in either order and may lie outside the visible part. With first 3, n
    // 10 and a selection of 1 to 6, a becomes 0 and b 3; a selection of 0 to 2 gives 0 and 0, and
    // the plain drawing below takes over.
    int a = std::max(std::min(m_edit.sel_start(), m_edit.sel_end()), first) - first;
    int b = std::max(m_edit.sel_start(), m_edit.sel_end()) - first;
    a = std::clamp(a, 0, n);
    b = std::clamp(b, 0, n);
    if (b > a) {
      int x = kEditMargin;
      const wxString pieces[3] = {visible.Left(size_t(a)), visible.Mid(size_t(a), size_t(b - a)),
                                  visible.Mid(size_t(b))};
      for (int i = 0; i < 3; ++i) {
        if (pieces[i].empty()) continue;
        if (i == 1) {
          // Only the middle piece, the selected one, is drawn opaque; the mode is reset after each
          // piece so that the owner's picture stays visible behind the others.
          dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
          dc.SetTextBackground(m_sel_colour);
        }
        dc.DrawText(pieces[i], x, top);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        x += dc.GetTextExtent(pieces[i]).x;
      }
      drawn = true;
    }
  }
  if (!drawn && !visible.empty()) dc.DrawText(visible, kEditMargin, top);
  if (caret_drawn()) {
    const int x = kEditMargin + dc.GetTextExtent(shown.Mid(size_t(first), size_t(m_edit.caret() - first))).x;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kTextColour));
    dc.DrawRectangle(x, 2, 1, std::max(1, size.y - 4));
  }
}

// --- input --------------------------------------------------------------------

void CMyTextCtrl::OnChar(wxKeyEvent& event)
{
  if (m_edit.read_only()) {
    event.Skip();
    return;
  }
  edit_key_t k;
  const int uc = int(event.GetUnicodeKey());
  // Printable characters go to the model as text, the rest as key codes. Ctrl+C arriving as
  // character 3 thus takes the key path, where the model looks for 3.
  if (uc != WXK_NONE && uc >= 32 && uc != 127) {
    k.ch = uc;
  } else {
    k.key = event.GetKeyCode();
    switch (k.key) {
    case WXK_NUMPAD_LEFT: k.key = WXK_LEFT; break;
    case WXK_NUMPAD_RIGHT: k.key = WXK_RIGHT; break;
    case WXK_NUMPAD_HOME: k.key = WXK_HOME; break;
    case WXK_NUMPAD_END: k.key = WXK_END; break;
    case WXK_NUMPAD_DELETE: k.key = WXK_DELETE; break;
    default: break;
    }
  }
  k.shift = event.ShiftDown();
  k.ctrl = event.ControlDown();
  k.alt = event.AltDown();
  k.meta = event.MetaDown();
  switch (m_edit.key(k)) {
  case edit_result::pass_on:
    event.Skip();
    return;
  case edit_result::handled:
    break;
  case edit_result::changed:
    notify_changed();
    break;
  case edit_result::refused:
    wxBell();
    return;
  case edit_result::copy:
    copy_selection();
    return;
  case edit_result::paste:
    if (paste_clipboard()) notify_changed();
    break;
  }
  restart_blink();
  Refresh(false);
}

void CMyTextCtrl::restart_blink()
{
  m_blink.restart();
  if (m_focused && !m_edit.read_only()) m_caret_timer.Start(kCaretBlinkMs);
}

void CMyTextCtrl::copy_selection()
{
  // In password mode this is a run of asterisks, since the model cuts it from the shown text; the
  // real characters do not reach the clipboard.
  const wxString text = m_edit.selected_text();
  if (text.empty()) return;
  wxClipboardLocker lock;
  if (!lock) return;
  wxTheClipboard->SetData(new wxTextDataObject(text));
}

bool CMyTextCtrl::paste_clipboard()
{
  wxString text;
  {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    text = data.GetText();
  }
  // filter_paste runs while the selection still exists, because it subtracts the selected length
  // from the room in use.
  return m_edit.paste(filter_paste(text));
}

void CMyTextCtrl::OnLeftDown(wxMouseEvent& event)
{
  if (!m_edit.read_only()) {
    m_edit.press(event.GetX());
    m_dragging = true;
    // Capture keeps motion and the release coming here when the pointer leaves the window; without
    // it m_dragging could stay set.
    if (!HasCapture()) CaptureMouse();
    restart_blink();
    Refresh(false);
  }
  // The press has placed the caret: taking the focus now keeps it there.
  if (AcceptsFocus() && FindFocus() != this) SetFocus();
  event.Skip();
}

void CMyTextCtrl::OnMouseMove(wxMouseEvent& event)
{
  if (m_dragging) {
    m_edit.drag(event.GetX());
    Refresh(false);
  }
  event.Skip();
}

void CMyTextCtrl::OnLeftUp(wxMouseEvent& event)
{
  if (!m_edit.read_only()) {
    if (m_dragging && HasCapture()) ReleaseMouse();
    m_dragging = false;
    m_edit.release();
    Refresh();
  }
  event.Skip();
}

// Both -1 select from 0 to the end. The button release that follows keeps this, because
// TextEdit::release drops only an empty range.
void CMyTextCtrl::OnLeftDClick(wxMouseEvent&) { set_selection(-1, -1); }

// The mouse was taken away (by the toolkit, or by a box that disabled the
// window): the selection ends where it stands, as at a release (never
// release here).
void CMyTextCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
  if (!m_dragging) return;
  m_dragging = false;
  m_edit.release();
  Refresh(false);
}

namespace {
// Whether the focus moves between `self` and a control of another top-level
// window, or of none: the toolkit names no control, or `self` itself (the
// control that had the focus last), when the window itself is activated or
// deactivated.
bool across_windows(const wxWindow* self, const wxWindow* other)
{
  return !other || other == self ||
         wxGetTopLevelParent(const_cast<wxWindow*>(other)) != wxGetTopLevelParent(const_cast<wxWindow*>(self));
}
}  // namespace

void CMyTextCtrl::OnSetFocus(wxFocusEvent& event)
{
  m_focused = true;
  // Entering the field selects its text; coming back to it from another
  // window (a box answered) keeps the caret where the player left it.
  const bool back = m_left_for_window && across_windows(this, event.GetWindow());
  m_left_for_window = false;
  if (!back) m_edit.focus_in();
  restart_blink();
  Refresh(false);
  event.Skip();
}

void CMyTextCtrl::OnKillFocus(wxFocusEvent& event)
{
  m_focused = false;
  // Recorded on the way out because OnSetFocus needs both halves: a return counts only if the
  // focus left for another window and also comes back from one.
  m_left_for_window = across_windows(this, event.GetWindow());
  m_caret_timer.Stop();
  m_blink.restart();
  Refresh(false);
  event.Skip();
}

void CMyTextCtrl::OnTimer(wxTimerEvent&)
{
  // Once tick returns false the timer stays stopped until restart_blink starts it at the next key,
  // click or focus.
  if (!m_blink.tick()) m_caret_timer.Stop();
  // Only a focused control draws a caret.
  if (m_focused) Refresh(false);
}

void CMyTextCtrl::OnSize(wxSizeEvent& event)
{
  // Covers resizing that bypasses set_size; the model scrolls and counts visible characters by
  // this width.
  m_edit.set_width(event.GetSize().x);
  event.Skip();
}
