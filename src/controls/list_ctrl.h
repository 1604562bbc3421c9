// The skinned multi-column list: the lobby's table, tournament and player
// lists and the lists of dialogs. Rows of mark-up cells painted into its own
// window (stripes, highlight, aligned and spanning cells), a column header
// above it (list_header.h) and, on request, a scroll bar at its right. The
// rows, orders, selection and input rules are ListModel's (list_model.h);
// this window draws them and turns pointer, wheel and keys into calls.
//
// Events to the parent window, processed before the causing call returns
// (never queued): wxEVT_LIST_ITEM_SELECTED, _DESELECTED, _ACTIVATED and
// _RIGHT_CLICK with the list's id and the row index in GetInt() (GetIndex()
// stays empty). GUI thread only.
#pragma once

#include "controls/list_header.h"
#include "controls/list_model.h"
#include "controls/scroll_bar.h"
#include "ui/default_attributes.h"

#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/weakref.h>

#include <memory>

class CMyBase;
class wx_text_canvas;
class text_extent_cache;

// Style bit of Create: the list gets a scroll bar (15 pixels wide, beside
// the header and the rows).
constexpr long LIST_STYLE_SCROLLBAR = 0x80000000L;

class CMyListCtrl : public wxControl, private ListView {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  static constexpr int kScrollBarWidth = 15;

  // Reads the [listcontrol] colours and makes the fonts (needs a display).
  CMyListCtrl();
  ~CMyListCtrl() override;

  // pos and size cover the header, the rows and the scroll bar.
  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style = 0);

  // --- rows, cells and sorting (see ListModel) ---------------------------------
  int append_item(const wxString& markup, bool refresh = true) { return m_model.append_item(markup, refresh); }
  int insert_item(int position, const wxString& markup, bool refresh = true)
  {
    return m_model.insert_item(position, markup, refresh);
  }
  bool delete_item(int index, bool refresh = true) { return m_model.delete_item(index, refresh); }
  void delete_all_items(bool refresh = true) { m_model.delete_all_items(refresh); }
  bool set_item_text(int index, int column, const wxString& markup)
  {
    return m_model.set_item_text(index, column, markup);
  }
  wxString get_item_text(int index, int column) const { return m_model.get_item_text(index, column); }
  bool get_item_text_to(int index, int column, wxString& out) const
  {
    return m_model.get_item_text_to(index, column, out);
  }
  wxString get_item_markup(int index, int column) const { return m_model.get_item_markup(index, column); }
  bool set_item_sort(int index, int column, int value) { return m_model.set_item_sort(index, column, value); }
  int get_item_sort(int index, int column) const { return m_model.get_item_sort(index, column); }
  bool set_item_group(int index, int key, const wxColour* colour = nullptr)
  {
    return m_model.set_item_group(index, key, colour);
  }
  int get_item_group(int index) const { return m_model.get_item_group(index); }
  bool set_item_data(int index, void* data) { return m_model.set_item_data(index, data); }
  void* get_item_data(int index) const { return m_model.get_item_data(index); }
  bool set_item_id(int index, std::uint64_t id) { return m_model.set_item_id(index, id); }
  std::uint64_t get_item_id(int index) const { return m_model.get_item_id(index); }
  int find_item_by_data(const void* data) const { return m_model.find_item_by_data(data); }
  int find_item_by_id(std::uint64_t id) const { return m_model.find_item_by_id(id); }
  const list_row_t* get_row(int index, bool display_order) const { return m_model.get_row(index, display_order); }
  int get_item_count() const { return m_model.get_item_count(); }
  int get_column_count() const { return m_model.get_column_count(); }
  CMyHeaderCtrl* get_header() const { return m_header.get(); }
  CMyBase* get_owner() const { return m_owner; }
  void set_text_colour(const wxColour& colour) { m_model.set_text_colour(colour); }
  void add_sort_column(int column) { m_model.add_sort_column(column); }
  bool set_sort(int column, bool ascending) { return m_model.set_sort(column, ascending); }
  bool set_column_format(int column, int alignment) { return m_model.set_column_format(column, alignment); }
  int get_column_format(int column) const { return m_model.get_column_format(column); }
  void set_auto_update(bool on, bool apply) { m_model.set_auto_update(on, apply); }
  void sort_column(int column) { m_model.sort_column(column); }
  void sort_items() { m_model.sort_items(); }
  unsigned get_desc_idx(unsigned position) const { return m_model.get_desc_idx(position); }
  int get_selection() const { return m_model.get_selection(); }

  // --- display, scrolling and selection ----------------------------------------
  bool Show(bool show = true) override;
  // The toolkit's refresh, then the scroll range is evaluated again.
  void Refresh(bool erase = true, const wxRect* rect = nullptr) override;
  void init_scroll_bar();
  bool select_item(int index) { return m_model.select_item(index); }
  bool ensure_visible(int index) { return m_model.ensure_visible(index); }
  bool scroll_to(int first, bool refresh) { return m_model.scroll_to(first, refresh); }
  void update_scroll_range(bool redraw) { m_model.update_scroll_range(redraw); }
  bool get_item_rect(int index, wxRect& rect) const { return m_model.get_item_rect(index, rect); }
  bool is_item_visible(int index) const { return m_model.is_item_visible(index); }
  int get_first_visible() const { return m_model.first_visible(); }
  // Deletes and makes again the normal and the bold font.
  void reset_fonts();

  ListModel& model() { return m_model; }
  const ListModel& model() const { return m_model; }
  CMyScrollBar* scroll_bar() const { return m_bar.get(); }
  // The skin's row colours: odd, even, highlight, odd pen.
  const wxColour& colour(int which) const { return m_colours[which & 3]; }
  // While held, the rows repaint nothing: a caller that refills the list
  // and compares what it shows (list_shown_key) repaints it once, when that
  // changed.
  void hold_repaints(bool hold) { m_hold_repaints = hold; }

private:
  // ListView
  void send_list_event(list_event kind, int index) override;
  void refresh_all() override;
  void refresh_rect(const wxRect& rect) override;
  void take_focus() override;
  void navigate(bool forward) override;
  void header_changed() override;
  bool has_scroll_bar() const override;
  void bar_set_range(int range, bool redraw) override;
  bool bar_set_position(int position, bool redraw, bool notify) override;
  int bar_position() const override;
  bool bar_enabled() const override;
  void bar_enable(bool enable) override;

  void load_colours();
  void draw_row_background(wxDC& dc, const wxRect& rect, const list_row_t* row, bool odd);
  void draw_row(wxDC& dc, const wxRect& slot, const list_row_t& row);

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnSize(wxSizeEvent& event);

  ListModel m_model;
  CMyBase* m_owner = nullptr;
  wxColour m_colours[4];  // col_odd, col_even, col_highlight, col_oddpen
  bool m_wants_bar = false;
  bool m_created = false;
  bool m_hold_repaints = false;
  wxWeakRef<CMyScrollBar> m_bar;
  wxWeakRef<CMyHeaderCtrl> m_header;
  wxFont m_font;
  wxFont m_bold;
  wxBitmap m_measure_bitmap;
  wxMemoryDC m_measure_dc;
  std::unique_ptr<wx_text_canvas> m_measurer;
  // What fitting cells measures: most texts of a long list repeat.
  std::unique_ptr<text_extent_cache> m_fit_measurer;

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
