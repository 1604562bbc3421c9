// The chat box: a scrolling list of mark-up lines (chat and dealer
// messages) with smileys and card pictures, word-wrapped to its width. It
// paints itself over the owner's scene (its frame is a sprite there), keeps
// its own vertical scroll bar at its right edge, scrolls by rows with the
// bar and the wheel, selects text with the mouse across rows and lines and
// copies it with Ctrl+C. It sends no events to its parent.
//
// The lines are mark-up: text from other players must be escaped
// (escape_markup) before it is put into a line; append_text does that for
// a line that is plain text as a whole. The lines and their wrapping are
// ChatListModel's. GUI thread only.
#pragma once

#include "controls/chat_list_model.h"
#include "controls/scroll_bar.h"
#include "ui/default_attributes.h"
#include "ui/text_extent_cache.h"
#include "ui/wx_text_canvas.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/weakref.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMyBase;
class CSceneBitmap;

class CMyListBox : public wxControl {
public:
  // The theme's defaults, asked for once: every paint context reads them.
  wxVisualAttributes GetDefaultAttributes() const override
  {
    return cached_default_attributes<wxControl>(this, m_default_attributes);
  }
  static constexpr int kScrollBarWidth = 15;

  CMyListBox();
  ~CMyListBox() override;

  // The native window is the size narrowed by the scroll bar; the frame
  // sprite and the scroll bar take the rest.
  bool Create(CMyBase* owner, wxWindowID id, const wxPoint& pos, const wxSize& size, long style = 0);

  // Lines. Indices are display order; insert clamps its index.
  int append_line(const wxString& markup, bool refresh = true);
  int insert_line(const wxString& markup, int index, bool refresh = true);
  // A line of plain text: shown as it stands, nothing in it read as mark-up.
  int append_text(const wxString& text, bool refresh = true);
  bool delete_line(int index);
  // The oldest `n` lines go at once: one scroll range update, one repaint.
  void delete_first_lines(int n);
  // Lines at the end, the oldest beyond `keep` dropped, and the view on the
  // newest when it showed the newest before, without drawing anything: the
  // lines, the rows and the scroll position are current at once, the screen
  // once show_changes() runs (a steady chat is drawn once for several
  // lines).
  void add_lines(const std::vector<const wxString*>& markup, int keep);
  // Whether add_lines left something the screen does not show yet.
  bool changes_waiting() const { return m_changes_waiting; }
  // Draws what add_lines changed: the rows and the scroll bar.
  void show_changes();
  void clear();
  int get_count() const { return m_model.count(); }
  bool set_line_tag(int index, int tag) { return m_model.set_line_tag(index, tag); }
  int get_line_tag(int index) const { return m_model.get_line_tag(index); }
  bool set_line_data(int index, std::int64_t data) { return m_model.set_line_data(index, data); }
  std::int64_t get_line_data(int index) const { return m_model.get_line_data(index); }
  // The history bound (oldest lines go first) and the longest line kept.
  void set_max_lines(size_t n);
  void set_max_line_chars(size_t n) { m_model.set_max_line_chars(n); }

  // Both fonts become "Arial" of that pixel size scaled by the owner's
  // scene (never below 9 px); lines are re-wrapped by the next set_size or
  // set_show_images.
  void set_font_size(int pixels);
  void set_show_images(bool show);
  // The player's option whether card codes become card pictures, asked for
  // each new line; without one they stay text.
  void set_show_cards_option(std::function<bool()> option);

  void init_back();
  void move(int x, int y);
  virtual void set_size(int w, int h);
  // Hiding or disabling ends a drag and lets the mouse go.
  bool Show(bool show = true) override;
  bool Enable(bool enable = true) override;
  void init_scroll_bar();
  void update_scroll_range(bool redraw);
  void refresh_scroll_range() { update_scroll_range(true); }
  bool is_at_bottom() const;
  bool scroll_to_bottom();
  bool scroll_to(int row, bool refresh);

  // For tests and the table window.
  const ChatListModel& model() const { return m_model; }
  CMyScrollBar* scroll_bar() const { return m_bar.get(); }
  CSceneBitmap* frame_sprite() const { return m_frame; }
  const wxString& selected_text() const { return m_model.selected_text(); }
  // Paints of the box so far, and the serial of the last row the last one
  // drew (0 before any).
  int paints() const { return m_paints; }
  std::uint64_t last_painted_row() const { return m_last_painted_row; }

private:
  // The origin of the text inside the window.
  static constexpr int kInset = ChatListModel::kTextInset;

  void end_drag();
  void sync_bar(bool redraw);
  void scroll_rows(int delta);

  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnChar(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  wxFont m_font;
  wxFont m_bold;
  wxBitmap m_measure_bitmap;
  wxMemoryDC m_measure_dc;
  wx_text_canvas m_measurer;
  // Sizes of the texts measured before: a chat says "gl", the same names
  // and the dealer's same words again and again, and each measurement
  // shapes the text anew. Cleared when the fonts change.
  text_extent_cache m_sizes;
  // What each row shown last drew, by piece serial: a row already drawn is
  // copied, not laid out and drawn again (a new line moves every row up).
  // A row's text on transparent pixels; rows with a selection are drawn
  // directly. Cleared with the fonts.
  std::unordered_map<std::uint64_t, wxBitmap> m_rows;
  // The pictures of the rows drawn last, by what they show (their mark-up):
  // a chat says "gl" and "ty" again, the dealer his same words, and a new
  // row that shows what one of these showed takes its picture. The oldest
  // go first beyond kRowTexts; cleared with the fonts and the options.
  static constexpr size_t kRowTexts = 256;
  std::unordered_map<std::wstring, wxBitmap> m_row_texts;
  std::deque<std::wstring> m_row_text_order;
  void forget_row_pictures();
  const wxBitmap& row_picture(const listbox_line_t& piece);
  ChatListModel m_model;
  bool m_show_images = true;
  std::function<bool()> m_show_cards;
  int m_wheel_rest = 0;
  // Inside add_lines: the view's moves wait for show_changes.
  bool m_quiet = false;
  bool m_changes_waiting = false;
  int m_paints = 0;
  std::uint64_t m_last_painted_row = 0;
  wxWeakRef<CMyScrollBar> m_bar;
  CMyBase* m_owner = nullptr;
  CSceneBitmap* m_frame = nullptr;

  wxDECLARE_EVENT_TABLE();

private:
  mutable std::unique_ptr<wxVisualAttributes> m_default_attributes;
};
