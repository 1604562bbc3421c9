/*
 * Puts a list model on screen as a window with a header above it and, on request, a scroll bar
 * beside it. Pointer, wheel, key and scroll events go straight to the model, which answers through
 * the ListView overrides: repaints, focus, list events and bar changes. Painting then reads the
 * rows back from the model and draws them slot by slot. Header and bar are siblings of this
 * window, held by weak references, so showing and destroying must be passed on to them by hand.
 */
#include "controls/list_ctrl.h"

#include "common/ini_cache.h"
#include "platform/child_window.h"
#include "scene/buffered_paint.h"
#include "scene/fonts.h"
#include "ui/markup_layout.h"
#include "ui/my_base.h"
#include "ui/text_extent_cache.h"
#include "ui/wx_text_canvas.h"

#include <wx/dcclient.h>
#include <wx/listctrl.h>

#include <algorithm>

CMyListCtrl::CMyListCtrl()
{
  load_colours();
  reset_fonts();
  m_model.set_view(this);
}

CMyListCtrl::~CMyListCtrl()
{
  // The model must not reach this window while it goes.
  m_model.set_view(nullptr);
  m_model.set_measurer(nullptr);
  // The parent may have destroyed the header or the bar already; the weak reference is then null
  // and the step is skipped.
  if (CMyHeaderCtrl* h = m_header.get()) h->Destroy();
  if (CMyScrollBar* b = m_bar.get()) {
    b->set_target(nullptr);
    b->Destroy();
  }
  if (HasCapture()) ReleaseMouse();
}

void CMyListCtrl::load_colours()
{
  // The order is that of the indices used in draw_row_background: 0 odd, 1 even, 2 highlight, 3
  // odd pen. A missing key gives black.
  static const char* const keys[4] = {"col_odd", "col_even", "col_highlight", "col_oddpen"};
  for (int i = 0; i < 4; ++i)
    m_colours[i] = ini_get_colour("listcontrol", keys[i], "skin.ini", wxColour(0, 0, 0));
}

void CMyListCtrl::reset_fonts()
{
  // Taken down from the user to the used: the model lets go of the cache, the cache goes before
  // the canvas it measures with, and the canvas before its fonts are replaced. If a font or the DC
  // fails below, the model is left with no measurer.
  m_model.set_measurer(nullptr);
  m_fit_measurer.reset();
  m_measurer.reset();
  m_font = get_font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
  m_bold = get_font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial");
  // Made once and kept over font changes. One pixel is enough, as this DC only measures text.
  if (!m_measure_bitmap.IsOk()) {
    m_measure_bitmap.Create(1, 1, 24);
    m_measure_dc.SelectObject(m_measure_bitmap);
  }
  if (m_measure_dc.IsOk() && m_font.IsOk() && m_bold.IsOk()) {
    m_measurer = std::make_unique<wx_text_canvas>(m_measure_dc, m_font, m_bold);
    m_fit_measurer = std::make_unique<text_extent_cache>(*m_measurer);
    m_model.set_measurer(m_fit_measurer.get());
  }
}

bool CMyListCtrl::Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
  if (!owner || !owner->get_window()) return false;
  // The bit has to go before the style reaches wxControl::Create, where the same value is
  // wxVSCROLL and would ask for a native scroll bar.
  m_wants_bar = (style & LIST_STYLE_SCROLLBAR) != 0;
  style &= ~LIST_STYLE_SCROLLBAR;
  const int hh = header_height();
  // The rows get what the header and the bar leave: a size of 300 x 200 with a bar gives a width
  // of 285 and a height of 200 less the header's, never below 0.
  const int width = m_wants_bar ? size.x - kScrollBarWidth : size.x;
  const bool ok = wxControl::Create(owner->get_window(), id, wxPoint(pos.x, pos.y + hh),
                                    wxSize(std::max(0, width), std::max(0, size.y - hh)),
                                    style | wxWANTS_CHARS | wxBORDER_NONE, wxDefaultValidator, "control");
  // Set before the header is made, and even when creation failed, because the header finds its
  // scene through get_owner().
  m_owner = owner;
  if (ok) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The size handler is not bound yet, so the model is told its first size here.
    const wxSize c = GetClientSize();
    m_model.set_client_size(c.x, c.y);
    if (m_wants_bar) {
      auto* bar = new CMyScrollBar;
      // A list made hidden (Hide before Create) makes its parts hidden.
      if (!IsShown()) bar->wxWindow::Show(false);
      if (bar->Create(owner, wxID_ANY, wxPoint(pos.x + size.x - kScrollBarWidth, pos.y),
                      wxSize(kScrollBarWidth, size.y), SB_STYLE_VERTICAL)) {
        bar->set_target(this);
        bar->init();
        m_bar = bar;
      } else {
        // The bar never became a window, so no parent will delete it; m_bar stays null and the
        // list works as one without a bar.
        delete bar;
      }
    }
    Bind(wxEVT_PAINT, &CMyListCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &CMyListCtrl::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CMyListCtrl::OnRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CMyListCtrl::OnLeftDClick, this);
    Bind(wxEVT_MOUSEWHEEL, &CMyListCtrl::OnMouseWheel, this);
    Bind(wxEVT_CHAR, &CMyListCtrl::OnChar, this);
    Bind(wxEVT_SCROLL_CHANGED, &CMyListCtrl::OnScroll, this);
    Bind(wxEVT_SIZE, &CMyListCtrl::OnSize, this);
    // Until this is set, repaints and focus requests from the model are dropped, so rows can be
    // added before Create.
    m_created = true;
  }
  // The header is made whatever the result; it places itself above the list.
  m_header = new CMyHeaderCtrl(this, wxID_ANY);
  if (ok) m_model.update_scroll_range(false);
  return ok;
}

bool CMyListCtrl::Show(bool show)
{
  if (CMyHeaderCtrl* h = m_header.get()) h->Show(show);
  if (CMyScrollBar* b = m_bar.get()) b->Show(show);
  return show_child_in_place(*this, show);
}

void CMyListCtrl::Refresh(bool erase, const wxRect* rect)
{
  // The model's own repaints go through refresh_all(), which calls wxControl::Refresh directly and
  // so doesn't evaluate the scroll range again.
  wxControl::Refresh(erase, rect);
  if (m_created) m_model.update_scroll_range(true);
}

void CMyListCtrl::init_scroll_bar()
{
  if (CMyScrollBar* b = m_bar.get()) b->init();
}

// --- ListView -----------------------------------------------------------------------

void CMyListCtrl::send_list_event(list_event kind, int index)
{
  wxEventType type = wxEVT_LIST_ITEM_SELECTED;
  switch (kind) {
  case list_event::selected:
    type = wxEVT_LIST_ITEM_SELECTED;
    break;
  case list_event::deselected:
    type = wxEVT_LIST_ITEM_DESELECTED;
    break;
  case list_event::activated:
    type = wxEVT_LIST_ITEM_ACTIVATED;
    break;
  case list_event::right_click:
    type = wxEVT_LIST_ITEM_RIGHT_CLICK;
    break;
  }
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxListEvent e(type, GetId());
  e.SetInt(index);
  e.SetEventObject(this);
  // The parent's handlers run inside this call and may change the list, so rows read before it can
  // be out of date after it.
  parent->GetEventHandler()->ProcessEvent(e);
}

void CMyListCtrl::refresh_all()
{
  // A hold stops only repaints asked for by the model; a call of Refresh() still paints.
  if (m_created && !m_hold_repaints) wxControl::Refresh(false);
}

void CMyListCtrl::refresh_rect(const wxRect& rect)
{
  if (m_created && !m_hold_repaints) RefreshRect(rect, false);
}

void CMyListCtrl::take_focus()
{
  if (m_created) SetFocus();
}

void CMyListCtrl::navigate(bool forward)
{
  // Deferred: the focus moves after the key's handling is over.
  CallAfter([this, forward] {
    Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
  });
}

void CMyListCtrl::header_changed()
{
  if (CMyHeaderCtrl* h = m_header.get()) h->sync();
}

bool CMyListCtrl::has_scroll_bar() const { return m_bar.get() != nullptr; }

void CMyListCtrl::bar_set_range(int range, bool redraw)
{
  if (CMyScrollBar* b = m_bar.get()) b->set_range(range, redraw);
}

bool CMyListCtrl::bar_set_position(int position, bool redraw, bool notify)
{
  CMyScrollBar* b = m_bar.get();
  return b && b->set_position(position, redraw, notify);
}

int CMyListCtrl::bar_position() const
{
  const CMyScrollBar* b = m_bar.get();
  return b ? b->get_position() : 0;
}

bool CMyListCtrl::bar_enabled() const
{
  const CMyScrollBar* b = m_bar.get();
  return b && b->IsEnabled();
}

void CMyListCtrl::bar_enable(bool enable)
{
  if (CMyScrollBar* b = m_bar.get()) b->Enable(enable);
}

// --- painting -------------------------------------------------------------------------

void CMyListCtrl::draw_row_background(wxDC& dc, const wxRect& rect, const list_row_t* row, bool odd)
{
  const wxColour& col_odd = m_colours[0];
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(m_colours[1]));
  dc.DrawRectangle(rect);
  const bool selected = row && (row->flags & LIST_ROW_SELECTED);
  // An even, unselected row is done. The others are filled again from 2 pixels further right,
  // which leaves a strip of the even colour at the left edge.
  if (!odd && !selected) return;
  wxRect r = rect;
  r.x += 2;  // the width stays
  const wxColour& fill = selected ? m_colours[2] : col_odd;
  dc.SetBrush(wxBrush(fill));
  dc.DrawRectangle(r);
  // Compared by colour value, so a highlight equal to the odd colour gets the lines too.
  if (fill == col_odd) {
    const wxPen old = dc.GetPen();
    dc.SetPen(wxPen(m_colours[3], 1, wxPENSTYLE_SOLID));
    dc.DrawLine(r.x, r.y, r.x + r.width, r.y);
    dc.DrawLine(r.x, r.y + r.height - 1, r.x + r.width, r.y + r.height - 1);
    dc.SetPen(old);
  }
}

void CMyListCtrl::draw_row(wxDC& dc, const wxRect& slot, const list_row_t& row)
{
  wx_text_canvas canvas(dc, m_font, m_bold);
  const int cells = int(row.cells.size());
  for (int i = 0; i < cells; ++i) {
    sf_item_t* item = &row.item(i);
    wxRect r;
    if (!m_model.get_column_rect(i, r)) continue;
    const int alignment = m_model.get_column_format(i);
    // A spanning cell takes the following columns' room; their cells are not drawn.
    const int span = std::max(1, item->span);
    // With span 3 at cell 1, the widths of columns 2 and 3 are added, i becomes 3 and the loop
    // goes on at cell 4. A span past the row's last cell ends there.
    int next = i + 1;
    for (; next < i + span && next < cells; ++next) {
      wxRect more;
      if (m_model.get_column_rect(next, more)) r.width += more.width;
    }
    i = next - 1;
    if (r.width <= 0) continue;
    r.y = slot.y;
    r.height = slot.height;
    const wxSize extent = sf_get_extent(*item, canvas);
    // In a column of 100 pixels a text of 40 starts at 3 on the left, 57 on the right or 30
    // centred. A right-aligned or centred text wider than its column starts left of it.
    int dx;
    if (alignment == LIST_ALIGN_LEFT)
      dx = 3;
    else if (alignment == LIST_ALIGN_RIGHT)
      dx = r.width - extent.x - 3;
    else
      dx = r.width / 2 - extent.x / 2;
    // Each run is centred in the row on its own: a picture taller than the
    // text (the lock before a table's name) leaves the text on the line of
    // the other columns.
    const wxColour& colour = row.colour.IsOk() ? row.colour : m_model.text_colour();
    sf_draw(*item, wxPoint(r.x + dx, r.y), canvas, colour, false, r.height);
  }
}

void CMyListCtrl::OnPaint(wxPaintEvent&)
{
  CMyBufferedPaintDC dc(this);
  const wxSize c = GetClientSize();
  const int v = m_model.visible_rows(), count = m_model.get_item_count();
  const int first = m_model.first_visible();
  // One slot beyond visible_rows() is painted, for a row cut off by the lower edge. Slots past the
  // last row still get their stripe.
  for (int k = 0; k <= v; ++k) {
    const int i = first + k;
    const wxRect slot(0, k * ListModel::kRowHeight, c.x, ListModel::kRowHeight);
    if (!slot.Intersects(dc.box())) continue;
    const list_row_t* row = i < count ? m_model.get_row(i, true) : nullptr;
    // The stripe follows the row's position in the list, not the slot: with first at 3 the top
    // slot is odd, so stripes move along when scrolling.
    draw_row_background(dc, slot, row, (i & 1) != 0);
    if (row) draw_row(dc, slot, *row);
  }
}

// --- input ------------------------------------------------------------------------------

void CMyListCtrl::OnLeftDown(wxMouseEvent& event) { m_model.left_down(event.GetPosition().y); }

void CMyListCtrl::OnRightDown(wxMouseEvent& event) { m_model.right_down(event.GetPosition().y); }

void CMyListCtrl::OnLeftDClick(wxMouseEvent& event) { m_model.left_dclick(event.GetPosition().y); }

void CMyListCtrl::OnMouseWheel(wxMouseEvent& event)
{
  m_model.wheel(event.GetWheelRotation(), event.GetWheelDelta(),
                event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL);
}

void CMyListCtrl::OnChar(wxKeyEvent& event)
{
  // wxWANTS_CHARS brings Tab and Enter here as well; keys the model doesn't use are passed on.
  if (!m_model.key(event.GetKeyCode(), event.ShiftDown())) event.Skip();
}

void CMyListCtrl::OnScroll(wxScrollEvent& event) { m_model.on_scroll(event.GetPosition()); }

void CMyListCtrl::OnSize(wxSizeEvent& event)
{
  const wxSize c = GetClientSize();
  // The model needs the new size before it works out the scroll range from it.
  m_model.set_client_size(c.x, c.y);
  m_model.update_scroll_range(true);
  event.Skip();
}
