// The rows of the skinned list control without a window: cells of mark-up,
// one sort order per column (sorted lazily), row groups, secondary sort
// columns, the descending mapping, the selection, scrolling and what mouse,
// wheel and keys do. The list window (list_ctrl.h) draws it and feeds it
// input; everything it needs of that window goes through ListView.
//
// Indexes: a row's index is its position in the order of the current sort
// column (column 0 while there is none). With a descending sort the rows are
// shown through get_desc_idx, which reverses them inside each group.
//
// Sorting is lazy. With auto update on, every insertion re-sorts all orders
// and every cell text its column's order. Sorting is stable, and a re-sort
// moves only the rows whose compared cells or group changed since the last
// one (each to where a stable sort of the whole order puts it), so keeping
// a large list up to date costs time in proportion to what changed, plus a
// linear pass. A cell, sort value or group written again as it was is no
// change (its column is still due for a sort). Bulk fills switch auto update off,
// use the indexes append_item returns (nothing moves meanwhile) and switch it
// on again with apply before the event loop runs: a header click while the
// orders are unsorted shows an unsorted list.
//
// GUI thread only. List events reach the view at once, inside the call that
// caused them; their handlers may change the list.
#pragma once

#include "controls/list_header_model.h"
#include "ui/markup.h"
#include "ui/text_measurer.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One cell: where the mark-up it was set from and its plain text lie in
// the row's characters, and what sorting reads of it (its mark-up item is
// the row's, list_row_t::item).
struct list_cell_t {
  // The leading number of the text (cell_number), read once when the text
  // is set: sorting compares it many times.
  std::int64_t number = 0;
  int sort = 0;                     // sort value; 0 means none
  // The mark-up at markup_at in list_row_t::chars; the text either right
  // behind it (text_apart) or the mark-up's own end (the mark-up itself, or
  // what follows its picture tags). A length of 0 is the empty text, stored
  // nowhere.
  std::uint32_t markup_at = 0, markup_len = 0, text_len = 0;
  // The width the cell was fitted to (-1: never set; widths beyond 32767
  // count as 32767) and the measurer it was fitted with (the low bits of
  // ListModel's generation), so that setting it again to the same mark-up
  // at the same width parses and fits nothing.
  std::int16_t fit_width = -1;
  std::uint16_t fit_generation = 0;
  bool has_number = false;
  bool text_apart = false;
  // The columns the mark-up spans (its "[s" header).
  std::uint8_t span = 1;

  std::uint32_t text_at() const { return text_apart ? markup_at + markup_len + 1 : markup_at + markup_len - text_len; }
  // Characters it takes in the row, NULs included.
  std::size_t stored() const
  {
    return (markup_len || text_apart ? markup_len + 1 : 0) + (text_apart ? text_len + 1 : 0);
  }
};

// A row's cells, one per header column, kept in the row itself.
class list_cells_t {
public:
  std::size_t size() const { return m_count; }
  list_cell_t& operator[](std::size_t i) { return m_cells[i]; }
  const list_cell_t& operator[](std::size_t i) const { return m_cells[i]; }
  list_cell_t* begin() { return m_cells; }
  list_cell_t* end() { return m_cells + m_count; }
  const list_cell_t* begin() const { return m_cells; }
  const list_cell_t* end() const { return m_cells + m_count; }
  // Up to kMaxListColumns; cells added are empty.
  void resize(std::size_t n);
  void erase(std::size_t i);

private:
  list_cell_t m_cells[kMaxListColumns];
  std::uint8_t m_count = 0;
};

enum { LIST_ROW_SELECTED = 1 };

// Made and freed by the list (make, destroy): the characters of a row
// written whole lie right behind it, in the same piece of memory.
struct list_row_t {
  // Room for `room` characters, one byte each unless `wide`.
  static list_row_t* make(std::size_t room, bool wide);
  static void destroy(list_row_t* row);
  list_row_t(const list_row_t&) = delete;
  list_row_t& operator=(const list_row_t&) = delete;

  // What the orders and the index by id read of every row comes first, in
  // its first 64 bytes, and what removing a row reads right behind: a long
  // list walks them across many rows at a time. The cells come last.
  std::uint64_t id = 0;
  list_row_t* next_with_hash = nullptr;    // ListModel's index of rows by id
  int positions[kMaxListColumns] = {};     // index in the order of each column
  int flags = 0;
  // Bit c: what order c compares this row by changed since order c was
  // last sorted, so the row may stand out of place there.
  std::uint16_t stale = 0;
  bool wide = false;
  int group = 0;
  // The mark-up and texts of the cells, each followed by a NUL: the room
  // behind the row, or memory of its own once the row outgrew it. A cell
  // set again takes new room at the end; the row packs its characters when
  // it runs out. One byte a character (Latin-1, and the euro sign and the
  // marks of code page 1252 at 0x80-0x9F) while the row has no other
  // characters, else a wxChar each (wide). Offsets and sizes count characters.
  std::uint32_t chars_used = 0, chars_size = 0;
  void* chars = nullptr;
  void* data = nullptr;                    // the caller's, not owned
  // The cells' mark-up items, made from the mark-up when first needed
  // (drawing, get_item) and kept: a list of many rows holds items only for
  // the rows that were drawn. An item that fitting cut is kept from the
  // start: the mark-up alone does not give it. Drawing measures the runs
  // again and keeps what it measured in them. Null until the first.
  mutable std::unique_ptr<std::unique_ptr<sf_item_t>[]> items;
  wxColour colour;                         // not IsOk(): the list's text colour
  list_cells_t cells;                      // one per header column, always

  std::size_t text_length(int column) const;
  wxString text(int column) const;
  // The mark-up the cell was set from.
  wxString markup(int column) const;
  // The cell's parsed mark-up (made when first asked for); column in range.
  sf_item_t& item(int column) const;
  // The cell's item goes (its mark-up changed), or is this one.
  void set_item(int column, std::unique_ptr<sf_item_t> item);
  void* room_behind() { return this + 1; }
  const wxChar* wide_chars() const { return static_cast<const wxChar*>(chars); }
  const unsigned char* narrow_chars() const { return static_cast<const unsigned char*>(chars); }
  // The cell's plain text, NUL-terminated, as wxChar: the row's own where it
  // is wide, else widened into `buffer`.
  const wxChar* text_wide(int column, std::wstring& buffer) const;

private:
  list_row_t() = default;
  ~list_row_t() = default;
};

struct list_group_t {
  int key = 0;
  int count = 0;
  // Rows of the group whose cell c has a sort value.
  int sort_values[kMaxListColumns] = {};
};

enum class list_event {
  selected,     // a row became selected: its index
  deselected,   // the selected row lost its selection: its old index
  activated,    // double click or Space: the row's index
  right_click,  // right button anywhere: the selection after the click, -1 for none
};

// What the model asks of the list window. The defaults do nothing, which
// is what a model without a window needs.
class ListView {
public:
  virtual ~ListView() = default;
  // Processed by the receiver before this call returns.
  virtual void send_list_event(list_event, int /*index*/) {}
  // Repaints; the model re-evaluates the scroll range itself.
  virtual void refresh_all() {}
  virtual void refresh_rect(const wxRect&) {}
  virtual void take_focus() {}
  virtual void navigate(bool /*forward*/) {}
  // The header's columns, sort column or direction changed.
  virtual void header_changed() {}
  // The scroll bar beside the list; without one nothing below is called.
  virtual bool has_scroll_bar() const { return false; }
  // A position beyond the new range is pulled back and announced (the
  // announcement comes back through ListModel::on_scroll).
  virtual void bar_set_range(int /*range*/, bool /*redraw*/) {}
  // False when refused (outside the range or already there).
  virtual bool bar_set_position(int /*position*/, bool /*redraw*/, bool /*notify*/) { return false; }
  virtual int bar_position() const { return 0; }
  virtual bool bar_enabled() const { return false; }
  virtual void bar_enable(bool) {}
};

class ListModel {
public:
  static constexpr int kRowHeight = 15;

  ListModel();
  ~ListModel();
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  // Not owned; null for none.
  void set_view(ListView* view) { m_view = view ? view : &m_no_view; }
  // Measures cell texts when they are fitted; null: texts are not cut.
  void set_measurer(text_measurer* measurer)
  {
    m_measurer = measurer;
    ++m_measurer_generation;  // cells set again are fitted again
  }
  // The list window's client size; the header is as wide.
  void set_client_size(int width, int height);
  int client_width() const { return m_width; }
  // Whole rows the window shows (v); v + 1 slots are painted.
  int visible_rows() const { return m_height / kRowHeight; }

  // --- columns (the header's) ------------------------------------------------
  const ListHeaderModel& header() const { return m_header; }
  // -1 at the tenth column. Rows already there get an empty cell.
  int add_column(const wxString& title, int weight, int alignment = 0);
  // Every row loses the cell; orders, secondary sort columns and the sort
  // column follow. Refused for the last column while there are rows.
  bool delete_column(int index);
  bool set_column_text(int index, const wxString& title);
  bool set_column_format(int column, int alignment);
  int get_column_format(int column) const;  // -1 when out of range
  bool get_column_rect(int column, wxRect& rect) const;
  int get_column_count() const { return m_header.get_column_count(); }
  // Forwards to the header, then sort_notification.
  bool set_sort(int column, bool ascending);
  // A click at x on the header.
  void header_click(int x);

  // --- rows ------------------------------------------------------------------
  int append_item(const wxString& markup, bool refresh = true);
  // The position the row was given; -1 when the list has no column. A
  // negative position counts as 0, one past the end appends.
  int insert_item(int position, const wxString& markup, bool refresh = true);
  // A row with the mark-up of its first `count` columns at once: the same
  // as inserting it with the first and setting the others (with auto update
  // the orders are sorted once, after all of them are set).
  int append_item(const wxString* markups, int count, bool refresh = true);
  int insert_item(int position, const wxString* markups, int count, bool refresh = true);
  // Room for this many rows in the orders and the index of ids, so that a
  // list filled in bulk grows each once.
  void reserve(int rows);
  bool delete_item(int index, bool refresh = true);
  // Deletes the rows at these indexes (all taken in the current order before
  // any goes; repeats and indexes out of range are ignored) in one pass over
  // each order: the same as deleting them one by one from the bottom up.
  // The number deleted.
  int delete_items(const std::vector<int>& indexes, bool refresh = true);
  void delete_all_items(bool refresh = true);
  // Parses, fits to the column (and the columns it spans) and stores; with
  // auto update the column re-sorts. Repaints nothing.
  bool set_item_text(int index, int column, const wxString& markup);
  wxString get_item_text(int index, int column) const;
  bool get_item_text_to(int index, int column, wxString& out) const;
  wxString get_item_markup(int index, int column) const;
  const sf_item_t* get_item(int index, int column) const;
  // Never re-sort by themselves.
  bool set_item_sort(int index, int column, int value);
  int get_item_sort(int index, int column) const;
  bool set_item_group(int index, int key, const wxColour* colour = nullptr);
  int get_item_group(int index) const;
  bool set_item_data(int index, void* data);
  void* get_item_data(int index) const;
  bool set_item_id(int index, std::uint64_t id);
  std::uint64_t get_item_id(int index) const;
  // The id of every row, in the current order.
  std::vector<std::uint64_t> get_item_ids() const;
  // Asks for the memory of the row at this index ahead of use: a caller that
  // writes rows scattered over a long list names the next ones as it goes.
  void prefetch_item(int index) const;
  int find_item_by_data(const void* data) const;
  // The first (or with `last` the last) row with this id in the current
  // order; -1 for none. Rows with an id other than 0 are found without
  // walking the list.
  int find_item_by_id(std::uint64_t id, bool last = false) const;
  // With display_order and a descending sort, index is a display position.
  const list_row_t* get_row(int index, bool display_order) const;
  int get_item_count() const { return int(m_orders[0].size()); }
  void set_text_colour(const wxColour& colour) { m_text_colour = colour; }
  const wxColour& text_colour() const { return m_text_colour; }
  void add_sort_column(int column);
  const std::vector<list_group_t>& groups() const { return m_groups; }

  // --- sorting -----------------------------------------------------------------
  void set_auto_update(bool on, bool apply);
  bool auto_update() const { return m_auto_update; }
  // Puts the column's order in order (the rows that changed since it was
  // last sorted).
  void sort_column(int column);
  // Sorts the order shown; the others wait until they are shown.
  void sort_items();
  // After the header's sort changed: the new order takes in the changes made
  // while it was not shown (unless auto update is off), then the selected row
  // keeps its selection under its index in the new order (a fresh selected
  // event when the index changed) and is scrolled into view.
  void sort_notification(int old_column, int new_column, bool ascending);
  // Reverses positions inside each group; its own inverse.
  unsigned get_desc_idx(unsigned position) const;
  int current_column() const;
  bool ascending() const { return m_header.is_ascending(); }
  int display_position(int index) const;
  int index_at_display(int position) const { return display_position(position); }

  // --- display and scrolling ---------------------------------------------------
  int first_visible() const { return m_first; }
  void refresh();
  void update_scroll_range(bool redraw);
  bool scroll_to(int first, bool refresh);
  bool ensure_visible(int index);
  bool get_item_rect(int index, wxRect& rect) const;
  bool is_item_visible(int index) const;
  // The index of the row at y in the window, -1 for none.
  int row_under(int y) const;
  // The scroll bar announced a position.
  void on_scroll(int position) { scroll_to(position, true); }

  // --- selection and input -------------------------------------------------------
  int get_selection() const { return m_selection; }
  // A negative index clears the selection. False for an index past the end.
  bool select_item(int index);
  void left_down(int y);
  void right_down(int y);
  void left_dclick(int y);
  void wheel(int rotation, int delta, bool horizontal);
  // False: the key is not the list's (the window passes it on).
  bool key(int code, bool shift);

  // For tests: every invariant of the orders, groups and selection; the
  // first broken one is described in `why`.
  bool check_consistency(std::string* why = nullptr) const;

private:
  list_row_t* row_at(int index) const;
  list_cell_t* cell_at(int index, int column) const;
  list_row_t* selected_row() const;
  void follow_row(const list_row_t* selected);
  void mark_all_dirty();
  // The row's cells compared by the orders in `columns` (bit c: order c)
  // changed: it goes on those orders' lists of rows to put in place.
  void mark_stale(list_row_t& row, unsigned columns);
  void cell_changed(list_row_t& row, int column);
  // Every order sorts whole the next time (the comparison itself changed).
  void mark_all_full();
  void forget_stale(const list_row_t* row);
  void index_id(list_row_t* row);
  void unindex_id(const list_row_t* row);
  std::size_t id_bucket(std::uint64_t id) const;
  void rehash_ids(std::size_t buckets);
  bool place_stale_rows(int column, bool check);
  bool mixed_sort_values(int column) const;
  bool sort_by_keys(int column);
  // Two rows of order `column` became neighbours (a row between them left).
  void neighbours_met(int column, const list_row_t& first, const list_row_t& second);
  int compare_rows(const list_row_t& p, const list_row_t& q, int column) const;
  // False when the cell already held that mark-up, fitted as it would be now.
  bool set_cell(list_row_t& row, int column, const wxString& markup);
  // Where `need` characters for the cell in `column` go in the row's block:
  // the block is packed (and grown) when they do not fit behind what is there,
  // leaving out what the cell held before.
  // `wide`: what comes needs wxChars.
  std::uint32_t take_chars(list_row_t& row, int column, std::size_t need, bool wide);
  int fit_width(int column, int span) const;
  // The row joins (+1) or leaves (-1) its group.
  list_group_t& group_add(const list_row_t& row, int delta);
  void send(list_event kind, int index) { m_view->send_list_event(kind, index); }

  ListView m_no_view;
  ListView* m_view = &m_no_view;
  text_measurer* m_measurer = nullptr;
  unsigned m_measurer_generation = 1;
  ListHeaderModel m_header;
  std::vector<list_row_t*> m_orders[kMaxListColumns];  // rows owned through order 0
  bool m_dirty[kMaxListColumns] = {};
  // Order c must be sorted whole next time: its stale list does not tell.
  bool m_full[kMaxListColumns] = {};
  // Rows with stale bit c, each once.
  std::vector<list_row_t*> m_stale[kMaxListColumns];
  // False: no two neighbours in order c that are not stale compare the
  // wrong way round (the comparison of rows whose sort values are mixed
  // need not be a consistent order). True: not known.
  bool m_unsure[kMaxListColumns] = {};
  // Room for the sorts, kept between them.
  std::vector<list_row_t*> m_scratch[2];
  std::vector<list_group_t> m_groups;                  // ascending keys
  std::vector<int> m_secondary;
  // The rows by id, those with an id other than 0: chains of rows through
  // next_with_hash, a power of two of them (none while no row has an id).
  std::vector<list_row_t*> m_id_buckets;
  std::size_t m_id_count = 0;
  int m_id_shift = 64;
  int m_selection = -1;
  bool m_auto_update = true;
  int m_first = 0;
  long long m_wheel = 0;
  int m_width = 0;
  int m_height = 0;
  wxColour m_text_colour = wxColour(0, 0, 0);
};
