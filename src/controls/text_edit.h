// The editing model of the single-line text control: the text (with its
// password mask), the caret, the selection, the horizontal scroll and what
// every key, click and paste does to them. No window: widths come from a
// small measuring interface, the clipboard and the notification stay with
// the control (text_ctrl.h). Indexes count characters. GUI thread only.
#pragma once

#include <wx/string.h>

// The width in pixels of a text in the control's font.
class text_width_measure {
public:
  virtual ~text_width_measure() = default;
  virtual int text_width(const wxString& text) = 0;
};

// What a key did.
enum class edit_result {
  pass_on,   // not ours: the event goes on (Tab, Enter, Escape, Up, Down, ...)
  handled,   // caret or selection moved; repaint
  changed,   // the text changed: repaint and notify the parent
  refused,   // a character the control cannot take: nothing changed (bell)
  copy,      // Ctrl+C: the control puts selected_text() on the clipboard
  paste,     // Ctrl+V: the control reads the clipboard and calls paste()
};

// Key codes of the editing keys (the toolkit's values).
enum : int {
  EDIT_KEY_BACK = 8,
  EDIT_KEY_DELETE = 127,
  EDIT_KEY_END = 312,
  EDIT_KEY_HOME = 313,
  EDIT_KEY_LEFT = 314,
  EDIT_KEY_RIGHT = 316,
};

// One character event: either a character (`ch`, a code point of 32 or
// more other than 127) or a key (`key`, one of the codes above, or 3 and 22
// for Ctrl+C and Ctrl+V). Keeping them apart matters: the toolkit's key
// codes overlap real characters (314 is U+013A).
struct edit_key_t {
  int key = 0;
  int ch = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The left margin of the text and the room kept free at the right.
constexpr int kEditMargin = 3;
constexpr int kEditRightRoom = 6;
// How far the text scrolls at a time, in characters.
constexpr int kEditScrollStep = 4;

// A character the control takes from the keyboard or a paste: not a control
// character (C0, DEL, C1) and one the server's code page can hold.
bool edit_char_allowed(wxUniChar c);

class TextEdit {
public:
  TextEdit() = default;

  void set_password(bool on) { m_password = on; }
  void set_read_only(bool on) { m_read_only = on; }
  bool password() const { return m_password; }
  bool read_only() const { return m_read_only; }
  // The measure must outlive the model; null measures every text as 0.
  void set_measure(text_width_measure* measure) { m_measure = measure; }
  // The control's width in pixels.
  void set_width(int width) { m_width = width; }
  int width() const { return m_width; }

  // Replaces the text; caret and scroll to 0, no selection.
  void set_value(const wxString& value);
  // The real text (the hidden one in password mode).
  wxString value() const { return m_password ? m_hidden : m_shown; }
  // The text as drawn: one '*' per character in password mode.
  const wxString& shown() const { return m_shown; }
  int length() const { return int(m_shown.length()); }

  int caret() const { return m_caret; }
  int sel_start() const { return m_sel_start; }
  int sel_end() const { return m_sel_end; }
  int first_visible() const { return m_first; }
  bool has_selection() const { return m_sel_start >= 0 && m_sel_end >= 0; }

  // from < 0 -> 0, to < 0 -> the length; equal ends clear the selection;
  // the caret goes to `to` (after that adjustment).
  void set_selection(int from, int to);
  void clear_selection() { m_sel_start = m_sel_end = -1; }
  // Shift with a cursor key: the caret's new position p moves the end of
  // the selection that sits at the caret, anchored at the other.
  void extend_selection(int p);
  // The selected part of the shown text ("" without a selection).
  wxString selected_text() const;
  // Removes the selected characters; the caret goes to the smaller end.
  // False when there was no selection.
  bool delete_selection();

  // One character event.
  edit_result key(const edit_key_t& key);
  // Inserts text (already filtered by the control) at the caret after
  // deleting a selection; the caret goes to the end of the whole text.
  // False when nothing changed (no selection and an empty text).
  bool paste(const wxString& text);

  // Scrolls so that the caret lies inside the width minus the right room,
  // in steps of kEditScrollStep characters, never past the caret. True when
  // the first visible index moved.
  bool ensure_caret_visible();
  // The character boundary nearest to x (control coordinates); below 0 when
  // x lies left of the first character.
  int hit_test(int x) const;
  // How many characters from the first visible one are drawn: the longest
  // run narrower than the width minus the right room.
  int visible_count() const;

  // Mouse and focus (the read-only rules are the control's).
  void press(int x);
  void drag(int x);
  void release();
  // Entering the control: with no selection, the whole text is selected.
  void focus_in();

private:
  int measure(int from, int to) const;
  void insert_at_caret(const wxString& text);
  void remove(int from, int to);

  wxString m_shown;
  wxString m_hidden;
  bool m_password = false;
  bool m_read_only = false;
  int m_caret = 0;
  int m_sel_start = -1;
  int m_sel_end = -1;
  int m_first = 0;
  int m_width = 0;
  text_width_measure* m_measure = nullptr;
};
