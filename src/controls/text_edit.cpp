/*
 * Holds the text, caret, selection and scroll position of a single-line entry as index arithmetic,
 * taking pixel widths from an attached measurer. A key press goes through key, which edits the
 * text and returns a result telling the caller whether to notify, ring, copy or paste; the
 * clipboard itself stays outside. Indexes count characters of the shown text, which in password
 * mode has one asterisk per hidden character, so the same index fits both strings. Code that moves
 * the caret by keyboard or drag then scrolls it into view.
 */
#include "controls/text_edit.h"

#include "common/codepage.h"

#include <algorithm>

bool edit_char_allowed(wxUniChar c)
{
  const wxUint32 v = c.GetValue();
  if (v < 32 || v == 127 || (v >= 0x80 && v < 0xA0)) return false;
  // ASCII is settled here, so a real '?' does not meet the test below, where '?' stands for
  // failure.
  if (v < 0x80) return true;
  // '?' is what the code page writes for a character it cannot hold.
  return codepage_from_text(wxString(c), wire_codepage()) != "?";
}

void TextEdit::set_value(const wxString& value)
{
  if (m_password) {
    m_hidden = value;
    m_shown = wxString('*', value.length());
  } else {
    m_shown = value;
    m_hidden.clear();
  }
  m_first = 0;
  m_caret = 0;
  clear_selection();
}

void TextEdit::set_selection(int from, int to)
{
  const int len = length();
  // With 5 characters, (-1, -1) gives 0 to 5 and the caret at 5. A start beyond the end is kept as
  // given, so code reading the selection sorts the ends itself.
  from = from < 0 ? 0 : std::min(from, len);
  to = to < 0 ? len : std::min(to, len);
  if (from == to)
    clear_selection();
  else {
    m_sel_start = from;
    m_sel_end = to;
  }
  m_caret = to;
}

void TextEdit::extend_selection(int p)
{
  // Must run before the caret moves: the end that sits at the caret travels, the other stays as
  // anchor. From caret 2 with neither end there, a step right sets 2 to 3; after the caret has
  // followed to 3, the next step gives 2 to 4.
  if (m_sel_start == m_caret)
    m_sel_start = p;
  else {
    if (m_sel_end != m_caret) m_sel_start = m_caret;
    m_sel_end = p;
  }
  if (m_sel_start == m_sel_end) clear_selection();
}

wxString TextEdit::selected_text() const
{
  if (!has_selection()) return wxString();
  const int a = std::clamp(std::min(m_sel_start, m_sel_end), 0, length());
  const int b = std::clamp(std::max(m_sel_start, m_sel_end), 0, length());
  return m_shown.Mid(size_t(a), size_t(b - a));
}

void TextEdit::remove(int from, int to)
{
  from = std::clamp(from, 0, length());
  to = std::clamp(to, from, length());
  m_shown.erase(size_t(from), size_t(to - from));
  if (m_password) m_hidden.erase(size_t(from), size_t(to - from));
}

bool TextEdit::delete_selection()
{
  if (!has_selection()) return false;
  const int a = std::min(m_sel_start, m_sel_end);
  const int b = std::max(m_sel_start, m_sel_end);
  // The caret goes to the lower end, whichever way the selection was made: 5 to 2 removes
  // characters 2 to 4 and leaves the caret at 2.
  m_caret = std::clamp(a, 0, length());
  remove(a, b);
  clear_selection();
  return true;
}

void TextEdit::insert_at_caret(const wxString& text)
{
  m_caret = std::clamp(m_caret, 0, length());
  if (m_password) {
    m_hidden.insert(size_t(m_caret), text);
    m_shown.insert(size_t(m_caret), wxString('*', text.length()));
  } else {
    m_shown.insert(size_t(m_caret), text);
  }
  m_caret += int(text.length());
}

edit_result TextEdit::key(const edit_key_t& k)
{
  if (m_read_only) return edit_result::pass_on;
  const int len = length();
  const bool plain_ctrl = k.ctrl && !k.alt && !k.shift && !k.meta;

  if (k.ch) {
    const int lower = k.ch >= 'A' && k.ch <= 'Z' ? k.ch + 32 : k.ch;
    if (plain_ctrl && lower == 'c') return has_selection() && !selected_text().empty() ? edit_result::copy
                                                                                       : edit_result::handled;
    if (plain_ctrl && lower == 'v') return edit_result::paste;
    if (plain_ctrl && lower == 'a') {
      set_selection(-1, -1);
      return edit_result::handled;
    }
    // One of Ctrl and Alt is a shortcut (Ctrl and Alt together are AltGr).
    if (k.ctrl != k.alt || k.meta) return edit_result::pass_on;
    // Checked before delete_selection, so a refused character leaves the selected text in place.
    if (k.ch < 32 || k.ch == 127 || k.ch > 0x10FFFF || !edit_char_allowed(wxUniChar(wxUint32(k.ch))))
      return edit_result::refused;
    delete_selection();
    insert_at_caret(wxString(wxUniChar(wxUint32(k.ch))));
    ensure_caret_visible();
    return edit_result::changed;
  }

  switch (k.key) {
  case EDIT_KEY_LEFT:
    // A plain arrow drops the selection and still moves one place; at the text's edge it only
    // drops it.
    if (m_caret > 0) {
      if (k.shift)
        extend_selection(m_caret - 1);
      else
        clear_selection();
      --m_caret;
    } else if (!k.shift && has_selection()) {
      clear_selection();
    }
    ensure_caret_visible();
    return edit_result::handled;
  case EDIT_KEY_RIGHT:
    if (m_caret < len) {
      if (k.shift)
        extend_selection(m_caret + 1);
      else
        clear_selection();
      ++m_caret;
    } else if (!k.shift && has_selection()) {
      clear_selection();
    }
    ensure_caret_visible();
    return edit_result::handled;
  case EDIT_KEY_BACK:
    if (delete_selection()) {
      ensure_caret_visible();
      return edit_result::changed;
    }
    if (len > 0 && m_caret > 0) {
      remove(m_caret - 1, m_caret);
      --m_caret;
      ensure_caret_visible();
      return edit_result::changed;
    }
    return edit_result::handled;
  case EDIT_KEY_DELETE:
    // A change in every case, also with nothing after the caret.
    if (!delete_selection() && m_caret < len) remove(m_caret, m_caret + 1);
    ensure_caret_visible();
    return edit_result::changed;
  case EDIT_KEY_HOME:
    if (k.shift)
      extend_selection(0);
    else
      clear_selection();
    m_first = 0;
    m_caret = 0;
    return edit_result::handled;
  case EDIT_KEY_END:
    if (k.shift)
      extend_selection(len);
    else
      clear_selection();
    m_caret = len;
    ensure_caret_visible();
    return edit_result::handled;
  // Codes 1, 3 and 22 are Ctrl+A, Ctrl+C and Ctrl+V as control characters, which the control
  // passes as keys because they are below 32; the letter forms are handled above.
  case 3:
    if (!plain_ctrl) return edit_result::pass_on;
    return has_selection() && !selected_text().empty() ? edit_result::copy : edit_result::handled;
  case 22:
    return plain_ctrl ? edit_result::paste : edit_result::pass_on;
  case 1:  // Ctrl+A: select the whole text
    if (!plain_ctrl) return edit_result::pass_on;
    set_selection(-1, -1);
    return edit_result::handled;
  default:
    return edit_result::pass_on;
  }
}

bool TextEdit::paste(const wxString& text)
{
  if (m_read_only) return false;
  const bool deleted = delete_selection();
  insert_at_caret(text);
  m_caret = length();
  ensure_caret_visible();
  // Replacing a selection with nothing is still a change, so the caller must notify.
  return deleted || !text.empty();
}

int TextEdit::measure(int from, int to) const
{
  if (!m_measure || to <= from) return 0;
  return m_measure->text_width(m_shown.Mid(size_t(from), size_t(to - from)));
}

bool TextEdit::ensure_caret_visible()
{
  const int old = m_first;
  m_caret = std::clamp(m_caret, 0, length());
  m_first = std::clamp(m_first, 0, length());
  if (m_caret < m_first) {
    // Rounding up makes the start land at or left of the caret. If the step were 5, a start of 12
    // and a caret of 4 would give 2 steps and a start of 2.
    const int steps = (m_first - m_caret + kEditScrollStep - 1) / kEditScrollStep;
    m_first = std::max(0, m_first - steps * kEditScrollStep);
  }
  const int limit = m_width - kEditRightRoom;
  if (measure(m_first, m_caret) >= limit) {
    // The smallest number of steps after which the text up to the caret
    // fits (widths shrink as the start moves right, so a bisection finds
    // what stepping one by one would); never past the caret, which also
    // ends the search in a control too narrow for one character.
    int lo = 1, hi = (m_caret - m_first) / kEditScrollStep, found = -1;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (measure(m_first + mid * kEditScrollStep, m_caret) < limit) {
        found = mid;
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    m_first = found > 0 ? m_first + found * kEditScrollStep : m_caret;
  }
  return m_first != old;
}

int TextEdit::visible_count() const
{
  const int limit = m_width - kEditRightRoom;
  int lo = 0, hi = length() - m_first, best = 0;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    // Taking 0 without measuring gives the search a valid answer even when the control is too
    // narrow for one character.
    if (mid == 0 || measure(m_first, m_first + mid) < limit) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

int TextEdit::hit_test(int x) const
{
  const int len = length();
  if (x > kEditMargin) {
    // The first boundary at or right of x (boundaries grow with the index).
    int lo = m_first + 1, hi = len, i = len;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (kEditMargin + measure(m_first, mid) >= x) {
        i = mid;
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    if (i <= m_first) return m_first;
    const int b = kEditMargin + measure(m_first, i);
    const int prev = kEditMargin + measure(m_first, i - 1);
    // Picks the nearer of the two boundaries around x: between 20 and 30, x 24 gives i - 1, and
    // the tie at 25 goes to i. An x beyond the text fails b >= x and yields the length.
    if (b >= x && x - prev < b - x) return i - 1;
    return i;
  }
  if (x == kEditMargin) return m_first;
  // Left of the margin: into the characters scrolled out to the left. The
  // last index (walking down) whose boundary is at or left of x.
  int lo = 0, hi = m_first - 1, i = -1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (kEditMargin - measure(mid, m_first) <= x) {
      i = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Further left than the whole text; press and drag turn this into 0.
  if (i < 0) return -1;
  const int b = kEditMargin - measure(i, m_first);
  const int prev = kEditMargin - measure(i + 1, m_first);
  if (prev - x < x - b) return i + 1;
  return i;
}

void TextEdit::press(int x)
{
  m_caret = std::max(0, hit_test(x));
  // An empty range at the click is the anchor from which drag moves the other end.
  m_sel_start = m_sel_end = m_caret;
}

void TextEdit::drag(int x)
{
  m_caret = std::max(0, hit_test(x));
  m_sel_end = m_caret;
  if (m_sel_start < 0) m_sel_start = m_caret;
  // Scrolling here lets a drag past either side reach text outside the view.
  ensure_caret_visible();
}

void TextEdit::release()
{
  // A click without movement leaves an empty range, which is removed here.
  if (m_sel_start == m_sel_end) clear_selection();
}

void TextEdit::focus_in()
{
  if (!has_selection()) set_selection(-1, -1);
}
