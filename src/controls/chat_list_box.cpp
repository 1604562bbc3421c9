/*
 * Shows marked-up chat lines in a scrolling box with text selection and copying. The model holds
 * the lines, their layout, the first row on view and the selection; this class feeds it input and
 * paints the pieces it returns. The scroll bar is a separate control that leads when the player
 * scrolls: it announces its position, OnScroll() passes that to the model, and the box repaints.
 * When lines change it is the other way round, and update_scroll_range() makes the bar follow the
 * model. Unselected rows are painted from kept pictures, which have to be forgotten whenever fonts
 * or picture settings change.
 */
#include "controls/chat_list_box.h"

#include "common/skin_path.h"
#include "platform/child_window.h"
#include "scene/buffered_paint.h"
#include "scene/fonts.h"
#include "scene/frames.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "ui/markup_layout.h"
#include "ui/my_base.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

namespace {

constexpr int kDefaultFontPixels = 11;

wxFont chat_font(int pixels, bool bold)
{
  return get_font(pixels, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL,
                  false, "Arial");
}

// Draws on the paint context and takes the sizes of texts (where each run
// goes) from the box's measured sizes.
class sized_canvas : public text_canvas {
public:
  sized_canvas(text_canvas& draw, text_measurer& sizes) : m_draw(draw), m_sizes(sizes) {}
  // Taken from the same measured sizes the model lays out with, so that runs are drawn where the
  // selection expects them.
  wxSize text_extent(const wxString& text, bool bold) override { return m_sizes.text_extent(text, bold); }
  void draw_text(const wxString& text, int x, int y, bool bold, bool underlined, const wxColour& colour) override
  {
    m_draw.draw_text(text, x, y, bold, underlined, colour);
  }
  void draw_image(const wxImage& image, int x, int y) override { m_draw.draw_image(image, x, y); }

private:
  text_canvas& m_draw;
  text_measurer& m_sizes;
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CMyListBox, wxControl)
  EVT_LEFT_DOWN(CMyListBox::OnLeftDown)
  EVT_LEFT_UP(CMyListBox::OnLeftUp)
  EVT_LEFT_DCLICK(CMyListBox::OnLeftDown)
  EVT_MOTION(CMyListBox::OnMouseMove)
  EVT_MOUSEWHEEL(CMyListBox::OnMouseWheel)
  EVT_ERASE_BACKGROUND(CMyListBox::OnEraseBackground)
  EVT_PAINT(CMyListBox::OnPaint)
  EVT_CHAR(CMyListBox::OnChar)
  EVT_KILL_FOCUS(CMyListBox::OnKillFocus)
  EVT_SCROLL_CHANGED(CMyListBox::OnScroll)
  EVT_MOUSE_CAPTURE_LOST(CMyListBox::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

CMyListBox::CMyListBox()
    : m_font(chat_font(kDefaultFontPixels, false)),
      m_bold(chat_font(kDefaultFontPixels, true)),
      m_measure_bitmap(2, 2, 24),
      m_measure_dc(m_measure_bitmap),
      m_measurer(m_measure_dc, m_font, m_bold),
      m_sizes(m_measurer),
      m_model(m_sizes)
{
  m_model.set_inline(skin_chat_inline());
}

CMyListBox::~CMyListBox()
{
  if (HasCapture()) ReleaseMouse();
  // The target is cleared first, so that the bar cannot announce a position to a box that is being
  // destroyed.
  if (CMyScrollBar* bar = m_bar.get()) {
    bar->set_target(nullptr);
    bar->Destroy();
  }
  if (m_frame) m_frame->release();
  // A bitmap has to be taken out of its device context before either of them is destroyed.
  m_measure_dc.SelectObject(wxNullBitmap);
}

bool CMyListBox::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
  if (!owner || !owner->get_window()) return false;
  m_owner = owner;
  // The size asked for covers box and bar together; the control itself gets what the bar leaves,
  // and never a negative width.
  const wxSize native(std::max(0, size.x - kScrollBarWidth), size.y);
  if (!wxControl::Create(owner->get_window(), id, pos, native, style | wxBORDER_NONE, wxDefaultValidator,
                         "control")) {
    m_owner = nullptr;
    return false;
  }
  // OnPaint() covers the whole client area, so the toolkit need not erase it first, which would
  // flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_model.set_view_size(native.x, native.y);
  init_back();
  auto* bar = new CMyScrollBar;
  // The bar belongs to the owner and not to the box, so move(), set_size(), Show() and the
  // destructor each have to take it along. It starts one pixel to the left, over the box's last
  // column.
  if (bar->Create(owner, wxID_ANY, wxPoint(pos.x + size.x - kScrollBarWidth - 1, pos.y + 1),
                  wxSize(kScrollBarWidth, std::max(0, size.y - 2)), SB_STYLE_VERTICAL)) {
    bar->set_target(this);
    m_bar = bar;
    update_scroll_range(true);
  } else {
    // m_bar stays empty then, and scroll_rows() and scroll_to_bottom() move the model directly.
    delete bar;
  }
  return true;
}

void CMyListBox::set_max_lines(size_t n)
{
  end_drag();
  m_model.set_max_lines(n);
  update_scroll_range(true);
  Refresh(false);
}

// --- lines ----------------------------------------------------------------------

int CMyListBox::insert_line(const wxString& markup, int index, bool refresh)
{
  // A drag must not go on over rows that are about to shift.
  end_drag();
  const int at = m_model.insert_line(markup, index);
  // With refresh false the bar's range still follows, undrawn, and the caller has to repaint
  // later.
  update_scroll_range(refresh);
  if (refresh) Refresh(false);
  return at;
}

int CMyListBox::append_line(const wxString& markup, bool refresh)
{
  return insert_line(markup, m_model.count(), refresh);
}

int CMyListBox::append_text(const wxString& text, bool refresh)
{
  // Plain text is escaped so that nothing in it is read as mark-up.
  return append_line(escape_markup(text), refresh);
}

bool CMyListBox::delete_line(int index)
{
  end_drag();
  if (!m_model.delete_line(index)) return false;
  update_scroll_range(true);
  Refresh(false);
  return true;
}

void CMyListBox::delete_first_lines(int n)
{
  // Asking for 8 of 5 lines removes 5. The loop below removes index 0 each time, since the rest
  // move up after every deletion.
  n = std::min(n, m_model.count());
  if (n <= 0) return;
  end_drag();
  for (int i = 0; i < n; ++i) m_model.delete_line(0);
  update_scroll_range(true);
  Refresh(false);
}

// Adds a batch without painting: the changes wait until show_changes(), so many lines cost one
// repaint.
void CMyListBox::add_lines(const std::vector<const wxString*>& markup, int keep)
{
  if (markup.empty()) return;
  end_drag();
  // Asked before the lines go in, because afterwards the range has grown and the old position is
  // no longer the last one.
  const bool bottom = is_at_bottom();
  // While this is set, scroll_to() notes a moved view in m_changes_waiting instead of refreshing.
  m_quiet = true;
  for (const wxString* line : markup) m_model.insert_line(*line, m_model.count());
  // With 103 lines and keep 100, n runs 3, 2, 1 and the three oldest go. A negative keep counts as
  // 0 and empties the box.
  for (int n = m_model.count() - std::max(keep, 0); n > 0; --n) m_model.delete_line(0);
  // The bar's range and position follow without being drawn; a move of the
  // view it announces waits too.
  update_scroll_range(false);
  if (bottom) {
    if (CMyScrollBar* bar = m_bar.get())
      bar->set_position(bar->get_range() - 1, false, true);
    else
      scroll_to(m_model.scroll_range() - 1, true);
  }
  m_quiet = false;
  m_changes_waiting = true;
}

void CMyListBox::show_changes()
{
  // Cheap to call at any time: without waiting changes nothing is painted.
  if (!m_changes_waiting) return;
  m_changes_waiting = false;
  update_scroll_range(true);
  // The bar lies over the box's last column (where no row is drawn): left
  // out, the toolkit does not paint the bar again with every new line.
  wxRect rows(GetClientSize());
  if (const CMyScrollBar* bar = m_bar.get(); bar && bar->IsShown()) {
    const wxRect under = GetRect().Intersect(bar->GetRect());
    // A box 200 wide at x 10 ends at column 209, where the bar begins; one column overlaps, so 199
    // are refreshed.
    if (!under.IsEmpty() && under.GetRight() == GetRect().GetRight()) rows.width -= under.width;
  }
  RefreshRect(rows, false);
}

void CMyListBox::clear()
{
  end_drag();
  m_model.clear();
  // A part turn of the wheel made over the old text must not scroll the new one.
  m_wheel_rest = 0;
  update_scroll_range(true);
  Refresh(false);
}

// --- look -------------------------------------------------------------------------

void CMyListBox::set_font_size(int pixels)
{
  const int px = scene_font_size(pixels, m_owner ? &m_owner->get_scene() : nullptr);
  const wxFont font = chat_font(px, false);
  // Only the size differs between the fonts made here: compared by it (the
  // toolkit's comparison of two fonts measures a text in each).
  if (font.GetPointSize() == m_font.GetPointSize()) return;
  // The measurer holds these objects by reference: assign, never replace.
  m_font = font;
  m_bold = chat_font(px, true);
  // The measured sizes and the row pictures both come from the old fonts, so both are dropped once
  // the new ones are in place.
  m_sizes.clear();
  forget_row_pictures();
}

void CMyListBox::set_show_images(bool show)
{
  end_drag();
  m_show_images = show;
  m_model.set_show_images(show);
  // row_picture() looks a row up by its serial first, so a kept picture would go on showing the
  // old setting.
  forget_row_pictures();
  update_scroll_range(true);
  Refresh(false);
}

void CMyListBox::set_show_cards_option(std::function<bool()> option)
{
  chat_inline_t codes = skin_chat_inline();
  codes.show_cards = std::move(option);
  m_model.set_inline(std::move(codes));
  forget_row_pictures();
}

// Builds the box's background anew for its present size: the skin's picture and its mask are
// stretched alike, keeping 2-pixel edges, into a scene bitmap. Without an owner, a ready screen or
// a usable picture m_frame stays null, so callers test it. Call it after the window has moved or
// changed size, as it reads both from the window.
void CMyListBox::init_back()
{
  if (m_frame) {
    m_frame->release();
    m_frame = nullptr;
  }
  if (!m_owner) return;
  CMyScene& scene = m_owner->get_scene();
  if (!scene.screen().is_ok()) return;
  // Holds the unstretched picture only while the frame is made, and is released below whether or
  // not that worked.
  auto* tmp = new CSceneBitmap(nullptr);
  const wxSize c = GetSize();
  // The background reaches under the scroll bar too, hence the width added back.
  const int w = c.x + kScrollBarWidth, h = c.y;
  if (w > 0 && h > 0 && tmp->Initialize(skin_get_path("listbox_back.png"), wxString()) && tmp->image().is_ok()) {
    const wxRect insets(2, 2, 2, 2);
    const wxRect src(0, 0, tmp->image().width(), tmp->image().height());
    CMyBitmap img, msk;
    stretch_nine_patch(insets, src, w, h, tmp->image().image(), img);
    stretch_nine_patch(insets, src, w, h, tmp->mask().image(), msk);
    if (img.is_ok() && msk.is_ok()) {
      m_frame = new CSceneBitmap(&scene);
      m_frame->set_mybitmaps(img, msk, false, false, false);
      m_frame->set_flags(SBF_NO_HIT);
      m_frame->set_layer(LAYER_CONTROLS);
      const wxPoint p = GetPosition();
      m_frame->x() = p.x;
      m_frame->y() = p.y;
    }
  }
  tmp->release();
  // A hidden box gets its frame ready but not shown; Show() does that later.
  if (m_frame && IsShown()) m_frame->show_at_unscaled(GetPosition().x, GetPosition().y);
}

void CMyListBox::move(int x, int y)
{
  Move(x, y);
  init_back();
  if (CMyScrollBar* bar = m_bar.get()) {
    // The same column as in Create(): the box's own width already leaves out the bar.
    bar->move(x + GetSize().x - 1, y + 1);
    bar->set_size(kScrollBarWidth, std::max(0, GetSize().y - 2));
  }
  Refresh(false);
}

void CMyListBox::set_size(int w, int h)
{
  end_drag();
  const wxPoint p = GetPosition();
  // The window is resized first, because init_back() and the client size below are read from it.
  SetSize(std::max(0, w - kScrollBarWidth), h);
  init_back();
  if (CMyScrollBar* bar = m_bar.get()) {
    bar->move(p.x + w - kScrollBarWidth - 1, p.y + 1);
    bar->set_size(kScrollBarWidth, std::max(0, h - 2));
  }
  const wxSize c = GetClientSize();
  // The new width can change how many rows there are, so the model has to know it before the range
  // is taken.
  m_model.set_view_size(c.x, c.y);
  // Callers may follow with refresh_scroll_range; until then the bar must
  // not offer rows the new width no longer has.
  update_scroll_range(true);
  Refresh(false);
}

bool CMyListBox::Show(bool show)
{
  // A hidden box holds no capture.
  if (!show) end_drag();
  if (m_owner && m_frame) {
    // Hidden in either case, then shown again at the box's present position.
    m_frame->hide();
    if (show) m_frame->show_at_unscaled(GetPosition().x, GetPosition().y);
  }
  if (CMyScrollBar* bar = m_bar.get()) bar->Show(show);
  return show_child_in_place(*this, show);
}

bool CMyListBox::Enable(bool enable)
{
  // A disabled box must not keep the mouse or go on selecting.
  if (!enable) end_drag();
  return wxControl::Enable(enable);
}

// --- scrolling --------------------------------------------------------------------

void CMyListBox::init_scroll_bar()
{
  if (CMyScrollBar* bar = m_bar.get()) bar->init();
  update_scroll_range(true);
}

void CMyListBox::sync_bar(bool redraw)
{
  CMyScrollBar* bar = m_bar.get();
  if (!bar) return;
  // The bar's position follows the model's first row (lines that went away
  // above the view moved it) without announcing it back.
  if (bar->get_position() != m_model.first_row()) bar->set_position(m_model.first_row(), redraw, false);
}

// Fits the bar to the model: as many positions as the model has to scroll through, or a single one
// and a disabled bar when everything fits. The position is synced before and after the range
// changes, so that it is valid in both. For example, when the range falls from 50 to 30 with the
// bar at 45 and the first row at 20, the bar goes to 20 before the range shrinks.
void CMyListBox::update_scroll_range(bool redraw)
{
  CMyScrollBar* bar = m_bar.get();
  if (!bar) return;
  const bool scrolls = !m_model.all_fit();
  if (scrolls) {
    // A shrinking range first puts the position where it stays valid.
    if (m_model.first_row() < bar->get_range()) sync_bar(redraw);
    bar->set_range(m_model.scroll_range(), redraw);
    if (!bar->IsEnabled()) bar->Enable(true);
  } else {
    bar->set_range(1, redraw);
    if (bar->IsEnabled()) bar->Enable(false);
  }
  // Covers a growing range: first row 60 lies outside an old range of 50, so the sync above was
  // skipped and is made here.
  sync_bar(redraw);
}

bool CMyListBox::is_at_bottom() const
{
  const CMyScrollBar* bar = m_bar.get();
  if (!bar) return m_model.is_at_bottom(m_model.first_row());
  // Positions count from 0, so a range of 30 ends at 29.
  return m_model.all_fit() || bar->get_position() >= bar->get_range() - 1;
}

bool CMyListBox::scroll_to_bottom()
{
  CMyScrollBar* bar = m_bar.get();
  if (!bar) return scroll_to(m_model.scroll_range() - 1, true);
  // Only the bar is moved here; its announcement brings the view along through OnScroll().
  return bar->set_position(bar->get_range() - 1, true, true);
}

// Moves the model's view and leaves the bar alone, so that a position announced by the bar is not
// sent back to it. False means the model did not take the row. A repaint is asked for only when
// the first row really changed.
bool CMyListBox::scroll_to(int row, bool refresh)
{
  const int before = m_model.first_row();
  if (!m_model.scroll_to(row)) return false;
  if (refresh && m_model.first_row() != before) {
    if (m_quiet)
      m_changes_waiting = true;
    else
      Refresh(false);
  }
  return true;
}

// Goes through the bar when there is one, so that bar and view cannot part.
void CMyListBox::scroll_rows(int delta)
{
  if (CMyScrollBar* bar = m_bar.get())
    bar->set_position(bar->get_position() + delta, true, true);
  else
    scroll_to(m_model.first_row() + delta, true);
}

void CMyListBox::OnScroll(wxScrollEvent& event) { scroll_to(event.GetPosition(), true); }

// --- painting ---------------------------------------------------------------------

void CMyListBox::OnPaint(wxPaintEvent& event)
{
  // When the owner's paint() returns false the box draws nothing this time.
  if (m_owner && !m_owner->paint(event)) return;
  ++m_paints;
  CMyBufferedPaintDC dc(this);
  const wxSize c = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
  // Without an owner this grey is the whole background; otherwise the owner paints its part of the
  // scene over it.
  dc.DrawRectangle(0, 0, c.x, c.y);
  if (m_owner) m_owner->paint_region(dc, this, GetPosition());
  wx_text_canvas paint_canvas(dc, m_font, m_bold);
  sized_canvas canvas(paint_canvas, m_sizes);
  const wxBrush highlight(wxColour(0, 0, 200));
  int y = kInset;
  int line = -1;
  std::unordered_map<std::uint64_t, wxBitmap> drawn;
  for (piece_ref r = m_model.first_displayed(); r.valid(); r = m_model.next(r)) {
    // Every piece of a started line is drawn; a new line only while there
    // is room for it.
    if (r.line != line) {
      // y - kInset is the height used so far: in a view 100 high a new line still starts at 100,
      // but not at 101.
      if (y - kInset > c.y) break;
      line = r.line;
    }
    const listbox_line_t& p = m_model.piece(r);
    m_last_painted_row = p.serial;
    // Kept pictures show a row without a selection, so a row with one is drawn afresh each time.
    if (!p.has_selection()) {
      // When no picture could be made, the row falls through to direct drawing below.
      if (const wxBitmap& row = row_picture(p); row.IsOk()) {
        dc.DrawBitmap(row, kInset, y, true);
        // Copying a wxBitmap shares its pixels, so gathering the rows on show costs little.
        drawn.emplace(p.serial, row);
        y += p.height;
        continue;
      }
    }
    // sel_end is the last selected pixel, hence the 1 added: from 10 to 14 is 5 wide.
    wxRect selected;
    if (p.whole_selected())
      selected = wxRect(kInset, y, p.width, p.height);
    else if (p.has_selection())
      selected = wxRect(p.sel_start + kInset, y, p.sel_end - p.sel_start + 1, p.height);
    if (!selected.IsEmpty()) {
      dc.SetBrush(highlight);
      dc.DrawRectangle(selected);
    }
    sf_draw(*p.item, wxPoint(kInset, y), canvas, *wxBLACK, false, -1);
    if (selected.width > 1) {
      // Black on the dark highlight is hard to read: the selected part
      // again in white.
      dc.SetClippingRegion(selected);
      // The whole piece is drawn again, and the clipping lets the white through only inside the
      // selection. The clipping has to be lifted afterwards, or the rows below would be cut off.
      sf_draw(*p.item, wxPoint(kInset, y), canvas, *wxWHITE, true, -1);
      dc.DestroyClippingRegion();
    }
    y += p.height;
  }
  // Only the rows on show are kept.
  m_rows.swap(drawn);
}

// Returns the picture of an unselected row, from the first of three sources: the rows on show by
// serial, earlier pictures by content, or a new drawing. The reference points into m_rows, so it
// holds only until OnPaint() swaps that map or forget_row_pictures() clears it.
const wxBitmap& CMyListBox::row_picture(const listbox_line_t& piece)
{
  if (const auto kept = m_rows.find(piece.serial); kept != m_rows.end()) return kept->second;
  // What the row shows: its mark-up, whether its pictures show as pictures,
  // and its size.
  std::wstring text = (wxString::Format("%d,%d,%d:", piece.width, piece.height, int(piece.item->show_images)) +
                       sf_serialize(*piece.item))
                          .ToStdWstring();
  // Serves rows scrolled back into view as well as different rows with the same content.
  if (const auto same = m_row_texts.find(text); same != m_row_texts.end()) return m_rows[piece.serial] = same->second;
  // The text on transparent pixels: drawn over the box's background it
  // blends as text drawn there directly does. A little room on the right
  // for a last glyph that reaches past its advance.
  const int w = std::max(1, piece.width + 2), h = std::max(1, piece.height);
  wxImage clear(w, h);
  clear.InitAlpha();
  std::fill(clear.GetAlpha(), clear.GetAlpha() + size_t(w) * size_t(h), static_cast<unsigned char>(0));
  wxBitmap picture(clear, 32);
  {
    // The inner block ends the device context, which lets go of the bitmap before it is drawn
    // elsewhere.
    wxMemoryDC dc(picture);
    if (dc.IsOk()) {
      wx_text_canvas draw(dc, m_font, m_bold);
      sized_canvas canvas(draw, m_sizes);
      sf_draw(*piece.item, wxPoint(0, 0), canvas, *wxBLACK, false, -1);
    } else {
      picture = wxBitmap();
    }
  }
  if (picture.IsOk()) {
    // When full, the picture stored longest ago goes, however often it was used.
    if (m_row_text_order.size() >= kRowTexts) {
      m_row_texts.erase(m_row_text_order.front());
      m_row_text_order.pop_front();
    }
    // The order list takes its copy first, because the next line moves the text away.
    m_row_text_order.push_back(text);
    m_row_texts.emplace(std::move(text), picture);
  }
  // A failed picture is not kept by content, and OnPaint() drops its entry with the swap, so the
  // next paint tries again.
  return m_rows[piece.serial] = picture;
}

// The order list and the map of texts hold the same keys and have to be cleared together, or later
// evictions would name pictures no longer there.
void CMyListBox::forget_row_pictures()
{
  m_rows.clear();
  m_row_texts.clear();
  m_row_text_order.clear();
}

// --- mouse and keys ---------------------------------------------------------------

void CMyListBox::end_drag()
{
  const bool repaint = m_model.end_selection();
  if (HasCapture()) ReleaseMouse();
  if (repaint) Refresh(false);
}

void CMyListBox::OnLeftDown(wxMouseEvent& event)
{
  // The model counts from the first row's corner, so the inset is taken off, here and in
  // OnMouseMove().
  const wxPoint p = event.GetPosition() - wxPoint(kInset, kInset);
  if (m_model.begin_selection(p)) {
    // The mouse is captured only once the model accepts the start, so that the drag can be
    // followed outside the box. The focus is needed for the copy key.
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    Refresh(false);
  }
  event.Skip();
}

void CMyListBox::OnLeftUp(wxMouseEvent& event)
{
  end_drag();
  event.Skip();
}

void CMyListBox::OnMouseMove(wxMouseEvent& event)
{
  if (!m_model.dragging()) {
    event.Skip();
    return;
  }
  // Each motion event past an edge scrolls one row, so a pointer held still there does not keep
  // scrolling.
  switch (m_model.drag_to(event.GetPosition() - wxPoint(kInset, kInset))) {
    case chat_drag_t::scroll_up: scroll_rows(-1); break;
    case chat_drag_t::scroll_down: scroll_rows(1); break;
    case chat_drag_t::changed: Refresh(false); break;
    case chat_drag_t::none: break;
  }
}

void CMyListBox::OnMouseWheel(wxMouseEvent& event)
{
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
    event.Skip();
    return;
  }
  const int delta = event.GetWheelDelta();
  // Guards the division below against zero.
  if (delta <= 0) return;
  // Signed throughout: a turn away from the player scrolls up.
  const long long rest = (long long)m_wheel_rest + event.GetWheelRotation();
  // Fine wheels send less than one step at a time. With a delta of 120, three turns of 50 add up
  // to 50, 100 and 150: the first two are only kept, the third scrolls one row and leaves 30.
  if (rest > -delta && rest < delta) {
    m_wheel_rest = int(rest);
    return;
  }
  const long long steps = rest / delta;
  // The remainder keeps its sign, so -150 scrolls one row down and leaves -30.
  m_wheel_rest = int(rest % delta);
  if (CMyScrollBar* bar = m_bar.get()) {
    const long long target = bar->get_position() - steps;
    if (target >= 0 && target < bar->get_range()) bar->set_position(int(target), true, true);
  }
}

void CMyListBox::OnChar(wxKeyEvent& event)
{
  const int key = event.GetKeyCode();
  // Ctrl+C can arrive as the control character 3 or as the letter itself.
  const bool copy = event.GetModifiers() == wxMOD_CONTROL && (key == 3 || key == 'C' || key == 'c');
  if (!copy) {
    event.Skip();
    return;
  }
  const wxString& text = m_model.selected_text();
  // With nothing selected the clipboard keeps what it holds.
  if (text.empty()) return;
  if (wxTheClipboard->Open()) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
  }
}

void CMyListBox::OnKillFocus(wxFocusEvent& event)
{
  // The drag ends before the selection is dropped, so no capture outlives the focus.
  end_drag();
  if (m_model.drop_selection()) Refresh(false);
  // The toolkit's own focus handling has to run as well.
  event.Skip();
}

void CMyListBox::OnCaptureLost(wxMouseCaptureLostEvent&)
{
  // The capture is gone already: end the drag, release nothing.
  if (m_model.end_selection()) Refresh(false);
}
