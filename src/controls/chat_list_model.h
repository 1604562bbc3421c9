// The chat box's lines without a window: each line is a mark-up line with
// its smiley and card codes turned into pictures, word-wrapped to the box's
// width into pieces (one piece per displayed row). The model keeps the
// totals that scrolling needs, the first displayed row, the hit test shared
// with painting, and the mouse selection with the text it copies.
//
// Text sizes come from an injected text_measurer; the window measures with
// its fonts, tests with a fake. GUI thread only.
#pragma once

#include "ui/markup.h"
#include "ui/text_measurer.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// One displayed row: a piece of a wrapped line.
struct listbox_line_t {
  int width = 0;   // measured, px
  int height = 0;  // measured, px
  std::unique_ptr<sf_item_t> item;
  // Selected pixel range of the piece: 0, 0 nothing; -1, -1 the whole piece.
  int sel_start = 0;
  int sel_end = 0;
  // Another for every piece made (a wrap makes them all afresh): what a
  // window drew of a piece may be kept under it.
  std::uint64_t serial = 0;

  bool whole_selected() const { return sel_start == -1 && sel_end == -1; }
  bool has_selection() const { return sel_start != 0 || sel_end != 0; }
};

// One line: its whole mark-up (kept for re-wrapping) and its pieces.
struct chat_line_t {
  std::unique_ptr<sf_item_t> source;
  std::vector<listbox_line_t> pieces;  // never empty
  int height = 0;                      // sum of the pieces' heights
  int tag = 0;
  std::int64_t data = 0;

  int rows() const { return int(pieces.size()); }
};

// A piece by line and piece index; line -1 is "no piece".
struct piece_ref {
  int line = -1;
  int piece = -1;

  bool valid() const { return line >= 0; }
  bool operator==(const piece_ref& o) const { return line == o.line && piece == o.piece; }
  bool operator!=(const piece_ref& o) const { return !(*this == o); }
  // Display order.
  bool operator<(const piece_ref& o) const { return line < o.line || (line == o.line && piece < o.piece); }
};

// How codes typed in a line become pictures.
struct chat_inline_t {
  wxArrayString smileys;      // codes, which are also the pictures' texts
  wxArrayString card_codes;   // chat-card codes ("As*c_")
  wxArrayString card_texts;   // what each card picture stands for ("As")
  sf_image_source images;     // pictures by inline number; null: the skin's
  std::function<bool()> show_cards;  // the player's option; null: off
};

// The smiley and chat-card codes of the loaded skin, pictures from the skin.
chat_inline_t skin_chat_inline();

// What a drag step asks of the window.
enum class chat_drag_t {
  none,         // nothing changed
  changed,      // the selection changed: repaint
  scroll_up,    // the pointer is above the text: scroll one row up
  scroll_down,  // the pointer is below the text: scroll one row down
};

class ChatListModel {
public:
  // Defaults of the bounds. Lines come from other players: the history and
  // each line's mark-up are bounded so a flood cannot grow memory or the
  // time a line takes to wrap without limit.
  static constexpr size_t kDefaultMaxLines = 1000;
  static constexpr size_t kDefaultMaxLineChars = 4096;
  // Space between the view's edges and the text.
  static constexpr int kTextInset = 3;

  explicit ChatListModel(text_measurer& measurer) : m_measurer(measurer) {}
  ChatListModel(const ChatListModel&) = delete;
  ChatListModel& operator=(const ChatListModel&) = delete;

  void set_inline(chat_inline_t codes) { m_inline = std::move(codes); }
  // 0 leaves that bound off. A lower line bound drops the oldest lines now.
  void set_max_lines(size_t n);
  void set_max_line_chars(size_t n) { m_max_chars = n; }
  size_t max_lines() const { return m_max_lines; }

  // The text area's size in px (the window's client size). A new width
  // re-wraps every line; the height only changes how many rows fit.
  void set_view_size(int width, int height);
  wxSize view_size() const { return wxSize(m_view_w, m_view_h); }
  int wrap_width() const { return m_view_w - 2 * kTextInset; }
  // Pictures as pictures (true) or as their codes; re-wraps every line.
  void set_show_images(bool show);
  bool show_images() const { return m_show_images; }
  // Wraps every line again (the measurer's fonts changed).
  void relayout();

  // --- lines ----------------------------------------------------------------
  // Inserts a mark-up line at index (clamped to 0..count); returns where it
  // is after the history bound dropped the oldest lines (-1 when it was
  // dropped itself). Ends a running drag.
  int insert_line(const wxString& markup, int index);
  int append_line(const wxString& markup) { return insert_line(markup, count()); }
  // False for an index outside the lines. Ends a running drag. A line above
  // the view shifts the first row with it, so the view stays on its rows.
  bool delete_line(int index);
  void clear();
  int count() const { return int(m_lines.size()); }
  const chat_line_t& line(int index) const { return m_lines[size_t(index)]; }

  bool set_line_tag(int index, int tag);
  int get_line_tag(int index) const;
  bool set_line_data(int index, std::int64_t data);
  std::int64_t get_line_data(int index) const;

  int total_height() const { return m_total_height; }
  int total_rows() const { return m_total_rows; }

  // --- scrolling ------------------------------------------------------------
  // Average row height (at least 1; 10 rows fit while there are none).
  int visible_rows() const;
  bool all_fit() const { return visible_rows() >= m_total_rows; }
  // Positions of the scroll bar: total rows - visible rows + 1, else 1.
  int scroll_range() const;
  int first_row() const { return m_first_row; }
  // When all rows fit: whether row <= 0, nothing changes. Else false for a
  // row outside 0..total rows - visible rows; true after moving there.
  bool scroll_to(int row);
  // At the bottom: all rows fit or `position` is the last one.
  bool is_at_bottom(int position) const { return all_fit() || position >= scroll_range() - 1; }

  // --- walking --------------------------------------------------------------
  // The piece of the first displayed row (none without lines).
  piece_ref first_displayed() const;
  piece_ref next(piece_ref p) const;
  piece_ref prev(piece_ref p) const;
  const listbox_line_t& piece(piece_ref p) const { return m_lines[size_t(p.line)].pieces[size_t(p.piece)]; }
  // The piece under a point relative to the text origin (kTextInset,
  // kTextInset), as painting lays the rows out; none outside them.
  piece_ref hit_test(wxPoint p) const;

  // --- selection ------------------------------------------------------------
  // A press at p (text origin): when it hits a piece, every highlight goes,
  // the drag starts there with an empty selection; true then.
  bool begin_selection(wxPoint p);
  bool dragging() const { return m_anchor.valid(); }
  // The pointer moved to p during a drag.
  chat_drag_t drag_to(wxPoint p);
  // The drag ends (release, capture lost, lines changed). With nothing
  // selected the highlight goes; true when it did (repaint).
  bool end_selection();
  // The focus went: the drag ends and any selection goes; true to repaint.
  bool drop_selection();
  const wxString& selected_text() const { return m_selected; }

private:
  void wrap(chat_line_t& line);
  std::unique_ptr<sf_item_t> build_item(const wxString& markup) const;
  void clear_highlight();
  void remove_line(size_t index);
  listbox_line_t& piece_mut(piece_ref p) { return m_lines[size_t(p.line)].pieces[size_t(p.piece)]; }
  wxString piece_text(piece_ref p, int& from, int& to);

  text_measurer& m_measurer;
  chat_inline_t m_inline;
  // A deque: the oldest line goes from the front for every new one.
  std::deque<chat_line_t> m_lines;
  size_t m_max_lines = kDefaultMaxLines;
  size_t m_max_chars = kDefaultMaxLineChars;
  int m_view_w = 0;
  int m_view_h = 0;
  bool m_show_images = true;
  int m_total_height = 0;
  int m_total_rows = 0;
  int m_first_row = 0;
  piece_ref m_anchor;
  int m_anchor_x = 0;
  // Some piece may carry a highlight (else clearing walks nothing).
  bool m_highlight = false;
  wxString m_selected;
  std::uint64_t m_serial = 0;  // the last piece's
};
