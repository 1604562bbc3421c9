/*
 * Turns mark-up lines into wrapped rows and keeps the row and height totals, the first displayed
 * row and the mouse selection consistent with them. A new line is parsed once into a source item,
 * and wrapping cuts that source into pieces again whenever the width or picture setting changes.
 * Scrolling works on row numbers across the whole list, which first_displayed translates into a
 * line and piece for painting and hit testing. A selection runs from begin_selection through
 * drag_to to end_selection; because its anchor is a line and piece index, code that adds or
 * removes lines ends the drag first.
 */
#include "controls/chat_list_model.h"

#include "ui/markup_layout.h"
#include "ui/skin_inline.h"

#include <algorithm>

chat_inline_t skin_chat_inline()
{
  // show_cards stays null here, so card codes remain text until the caller supplies that option.
  chat_inline_t c;
  c.smileys = skin_get_smiley_codes();
  c.card_codes = skin_get_chat_card_codes();
  c.card_texts = skin_get_card_codes();
  c.images = [](int n) { return skin_get_inline_image(n); };
  return c;
}

void ChatListModel::set_max_lines(size_t n)
{
  m_max_lines = n;
  if (n == 0 || m_lines.size() <= n) return;
  // The drag must be over before this, since remove_line shifts the indices an anchor would hold.
  end_selection();
  while (m_lines.size() > n) remove_line(0);
}

void ChatListModel::set_view_size(int width, int height)
{
  const bool rewrap = width != m_view_w;
  m_view_w = width;
  m_view_h = height;
  // A taller view lowers the last permitted first row, so the row is clamped before scroll_to,
  // which refuses values out of range. With 40 rows and 6 visible the last is 34; at 10 visible it
  // becomes 30.
  if (rewrap)
    relayout();
  else
    scroll_to(std::min(m_first_row, std::max(0, m_total_rows - visible_rows())));
}

void ChatListModel::set_show_images(bool show)
{
  m_show_images = show;
  relayout();
}

void ChatListModel::relayout()
{
  // New pieces carry no highlight: a selection that pointed into the old
  // ones is gone with them.
  m_anchor = piece_ref();
  m_selected.clear();
  m_total_height = 0;
  m_total_rows = 0;
  for (chat_line_t& line : m_lines) {
    wrap(line);
    m_total_height += line.height;
    m_total_rows += line.rows();
  }
  // Rewrapping keeps the row number, not the text that stood there, so the view may show other
  // content afterwards.
  m_first_row = std::clamp(m_first_row, 0, std::max(0, m_total_rows - visible_rows()));
  m_highlight = false;
}

std::unique_ptr<sf_item_t> ChatListModel::build_item(const wxString& markup) const
{
  // The limit counts raw mark-up characters, tags included, and is applied before parsing; 0 turns
  // it off.
  const wxString text = m_max_chars && markup.length() > m_max_chars ? markup.Left(m_max_chars) : markup;
  std::unique_ptr<sf_item_t> item = m_inline.images ? sf_parse(text, m_inline.images) : sf_parse(text);
  auto insert = [&](const wxArrayString& codes, const wxArrayString& texts, int base) {
    if (codes.empty()) return;
    if (m_inline.images)
      sf_insert_images(*item, codes, texts, base, m_inline.images);
    else
      sf_insert_images(*item, codes, texts, base);
  };
  insert(m_inline.smileys, m_inline.smileys, inline_smiley_base);
  // The option is asked only while a line is built. Rewrapping reuses the stored source, so
  // toggling it later leaves existing lines as they are.
  if (m_inline.show_cards && m_inline.show_cards())
    insert(m_inline.card_codes, m_inline.card_texts, inline_chat_card_base);
  return item;
}

// Rebuilds one line's pieces and height but leaves the list totals alone; the callers add them.
void ChatListModel::wrap(chat_line_t& line)
{
  line.source->show_images = m_show_images;
  // Linear in the line's length whatever the width: a width too small for
  // one character or picture leaves the rest on a single row.
  std::vector<std::unique_ptr<sf_item_t>> rows =
      sf_wrap_lines(*line.source, wrap_width(), m_measurer, sf_wrap_words_chars);
  line.pieces.clear();
  line.height = 0;
  for (std::unique_ptr<sf_item_t>& row : rows) {
    listbox_line_t p;
    p.item = std::move(row);
    const wxSize s = sf_get_extent(*p.item, m_measurer);
    p.width = s.x;
    // An empty line still takes a row of text height, so rows never
    // measure 0 and the average row height stays meaningful.
    p.height = s.y > 0 ? s.y : m_measurer.text_extent("Ay", false).y;
    line.height += p.height;
    // The counter is not reset by clear or relayout, so a picture cached under an old serial
    // cannot be taken for a new piece.
    p.serial = ++m_serial;
    line.pieces.push_back(std::move(p));
  }
  // Every line must own at least one piece: next enters a following line at piece 0 and prev at
  // rows() - 1, both without checking.
  if (line.pieces.empty()) {
    listbox_line_t p;
    p.item = std::make_unique<sf_item_t>();
    p.height = m_measurer.text_extent("Ay", false).y;
    line.height = p.height;
    p.serial = ++m_serial;
    line.pieces.push_back(std::move(p));
  }
}

int ChatListModel::insert_line(const wxString& markup, int index)
{
  end_selection();
  index = std::clamp(index, 0, count());
  chat_line_t line;
  line.source = build_item(markup);
  wrap(line);
  m_total_height += line.height;
  m_total_rows += line.rows();
  m_lines.insert(m_lines.begin() + index, std::move(line));
  while (m_max_lines && m_lines.size() > m_max_lines) {
    // The oldest line goes, unless it is the one just inserted.
    const int drop = index == 0 ? 1 : 0;
    remove_line(size_t(drop));
    if (drop < index) --index;
  }
  return index;
}

void ChatListModel::remove_line(size_t index)
{
  int start = 0;
  for (size_t i = 0; i < index; ++i) start += m_lines[i].rows();
  const chat_line_t& line = m_lines[index];
  if (start + line.rows() <= m_first_row)
    m_first_row -= line.rows();
  else if (start < m_first_row)
    m_first_row = start;
  m_total_height -= line.height;
  m_total_rows -= line.rows();
  // The erase invalidates the reference `line`, so the totals are reduced before it.
  m_lines.erase(m_lines.begin() + long(index));
  m_first_row = std::clamp(m_first_row, 0, std::max(0, m_total_rows - visible_rows()));
}

bool ChatListModel::delete_line(int index)
{
  if (index < 0 || index >= count()) return false;
  end_selection();
  remove_line(size_t(index));
  return true;
}

void ChatListModel::clear()
{
  end_selection();
  m_lines.clear();
  m_total_height = 0;
  m_total_rows = 0;
  m_first_row = 0;
  m_anchor = piece_ref();
  m_selected.clear();
  m_highlight = false;
}

bool ChatListModel::set_line_tag(int index, int tag)
{
  if (index < 0 || index >= count()) return false;
  m_lines[size_t(index)].tag = tag;
  return true;
}

int ChatListModel::get_line_tag(int index) const
{
  // An index outside the lines gives 0, the same as a line whose tag was never set.
  return index < 0 || index >= count() ? 0 : m_lines[size_t(index)].tag;
}

bool ChatListModel::set_line_data(int index, std::int64_t data)
{
  if (index < 0 || index >= count()) return false;
  m_lines[size_t(index)].data = data;
  return true;
}

std::int64_t ChatListModel::get_line_data(int index) const
{
  return index < 0 || index >= count() ? 0 : m_lines[size_t(index)].data;
}

// --- scrolling ------------------------------------------------------------------

int ChatListModel::visible_rows() const
{
  if (m_total_rows <= 0) return 10;
  // 40 rows totalling 640 px give (640 + 20 + 1) / 40 = 16 px on average, so a 100 px view counts
  // 6 rows.
  const long long average = std::max<long long>(1, (m_total_height + m_total_rows / 2 + 1) / m_total_rows);
  // A box lower than one row still shows one.
  return int(std::max<long long>(1, m_view_h / average));
}

int ChatListModel::scroll_range() const
{
  const int visible = visible_rows();
  // 40 rows with 6 visible give 35 positions, 0 to 34, and 34 is also the last row scroll_to
  // accepts.
  return visible < m_total_rows ? m_total_rows - visible + 1 : 1;
}

bool ChatListModel::scroll_to(int row)
{
  if (all_fit()) {
    // Everything fits: the view starts at the top, whatever row it started
    // at before lines went away.
    if (row > 0) return false;
    m_first_row = 0;
    return true;
  }
  if (row < 0 || row > m_total_rows - visible_rows()) return false;
  m_first_row = row;
  return true;
}

// --- walking --------------------------------------------------------------------

piece_ref ChatListModel::first_displayed() const
{
  if (m_lines.empty()) return piece_ref();
  if (m_first_row >= m_total_rows / 2 && m_first_row < m_total_rows) {
    // Nearer the end (where the chat usually stands): walk back from there.
    int start = m_total_rows;
    for (size_t i = m_lines.size(); i-- > 0;) {
      start -= m_lines[i].rows();
      if (m_first_row >= start) return piece_ref{int(i), m_first_row - start};
    }
  }
  int before = 0;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const int rows = m_lines[i].rows();
    if (m_first_row < before + rows) return piece_ref{int(i), m_first_row - before};
    before += rows;
  }
  return piece_ref{0, 0};
}

piece_ref ChatListModel::next(piece_ref p) const
{
  if (!p.valid()) return p;
  if (p.piece + 1 < m_lines[size_t(p.line)].rows()) return piece_ref{p.line, p.piece + 1};
  if (p.line + 1 < count()) return piece_ref{p.line + 1, 0};
  return piece_ref();
}

piece_ref ChatListModel::prev(piece_ref p) const
{
  if (!p.valid()) return p;
  if (p.piece > 0) return piece_ref{p.line, p.piece - 1};
  if (p.line > 0) return piece_ref{p.line - 1, m_lines[size_t(p.line - 1)].rows() - 1};
  return piece_ref();
}

piece_ref ChatListModel::hit_test(wxPoint p) const
{
  // A negative x still hits the row; the selection methods clamp it to the piece's width
  // themselves.
  if (p.x >= m_view_w || p.y < 0) return piece_ref();
  int y = 0;
  for (piece_ref r = first_displayed(); r.valid() && y < m_view_h; r = next(r)) {
    const int h = piece(r).height;
    if (p.y < y + h) return r;
    y += h;
  }
  return piece_ref();
}

// --- selection ------------------------------------------------------------------

void ChatListModel::clear_highlight()
{
  if (!m_highlight) return;
  m_highlight = false;
  for (chat_line_t& line : m_lines)
    for (listbox_line_t& p : line.pieces) p.sel_start = p.sel_end = 0;
}

wxString ChatListModel::piece_text(piece_ref r, int& from, int& to)
{
  listbox_line_t& p = piece_mut(r);
  wxString text = sf_fit_width(*p.item, m_measurer, from, to);
  // The range is stored after the call, so the highlight matches whatever sf_fit_width leaves in
  // from and to.
  p.sel_start = from;
  p.sel_end = to;
  m_highlight = true;
  return text;
}

bool ChatListModel::begin_selection(wxPoint p)
{
  const piece_ref r = hit_test(p);
  if (!r.valid()) return false;
  clear_highlight();
  const int x = std::clamp(p.x, 0, piece(r).width);
  m_anchor = r;
  m_anchor_x = x;
  listbox_line_t& a = piece_mut(r);
  a.sel_start = a.sel_end = x;
  // Set even for this zero-width mark, so that a click without a drag is cleaned up by
  // end_selection.
  m_highlight = true;
  m_selected.clear();
  return true;
}

chat_drag_t ChatListModel::drag_to(wxPoint p)
{
  if (!dragging()) return chat_drag_t::none;
  if (p.y < 0) {
    if (m_first_row > 0) return chat_drag_t::scroll_up;
    // Already at the top row: the pointer counts as being at the start of the text, so the
    // selection extends to there.
    p = wxPoint(0, 0);
  } else if (p.y >= m_view_h) {
    return m_first_row < m_total_rows ? chat_drag_t::scroll_down : chat_drag_t::none;
  }
  const piece_ref r = hit_test(p);
  if (!r.valid()) return chat_drag_t::none;
  const int x = std::clamp(p.x, 0, piece(r).width);
  clear_highlight();
  if (r == m_anchor) {
    int from = std::min(x, m_anchor_x), to = std::max(x, m_anchor_x);
    m_selected = piece_text(r, from, to);
    return chat_drag_t::changed;
  }
  // Pieces in display order from the earlier end to the later one; a new
  // line starts with "\n", pieces of one line join without a separator.
  std::vector<wxString> parts;
  // Handles only the pieces strictly between the two ends, which piece_text covers. When the ends
  // are adjacent the loop does not run, and just the line break, if any, is added.
  auto add = [&](piece_ref from_piece, piece_ref to_piece) {
    piece_ref q = from_piece;
    for (piece_ref n = next(q); n.valid() && n != to_piece; q = n, n = next(n)) {
      if (n.line != q.line) parts.push_back("\n");
      listbox_line_t& w = piece_mut(n);
      w.sel_start = w.sel_end = -1;
      m_highlight = true;
      parts.push_back(sf_to_text(*w.item));
    }
    if (to_piece.line != q.line) parts.push_back("\n");
  };
  // Dragging backwards still yields text in reading order. With the anchor at x 40 and the pointer
  // at x 25 of an earlier piece 90 px wide, the ranges are 25 to 90 there and 0 to 40 in the
  // anchor's piece.
  if (r < m_anchor) {
    int from = x, to = piece(r).width;
    parts.push_back(piece_text(r, from, to));
    add(r, m_anchor);
    from = 0;
    to = m_anchor_x;
    parts.push_back(piece_text(m_anchor, from, to));
  } else {
    int from = m_anchor_x, to = piece(m_anchor).width;
    parts.push_back(piece_text(m_anchor, from, to));
    add(m_anchor, r);
    from = 0;
    to = x;
    parts.push_back(piece_text(r, from, to));
  }
  size_t length = 0;
  for (const wxString& s : parts) length += s.length();
  m_selected.clear();
  m_selected.reserve(length);
  for (const wxString& s : parts) m_selected += s;
  return chat_drag_t::changed;
}

bool ChatListModel::end_selection()
{
  m_anchor = piece_ref();
  // Nothing highlighted: nothing to draw again (every new chat line ends
  // the drag, and most of the time there is none).
  if (!m_selected.empty() || !m_highlight) return false;
  clear_highlight();
  return true;
}

bool ChatListModel::drop_selection()
{
  end_selection();
  if (m_selected.empty()) return false;
  // end_selection leaves the highlight in place while there is selected text, so it is removed
  // here.
  clear_highlight();
  m_selected.clear();
  return true;
}
