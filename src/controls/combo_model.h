// The window-free rules of the combo box: its items, the type-ahead buffer
// of choice mode, the completion of writable mode, and where the pop-up
// list goes. The combo box (combo_box.h) and its pop-up (combo_popup.h)
// are thin windows over these. GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// One item: its text and the caller's 64-bit value.
struct combo_item_t {
  wxString text;
  uint32_t data_low = 0;
  uint32_t data_high = 0;
  uint64_t data() const { return (uint64_t(data_high) << 32) | data_low; }
};

class ComboItems {
public:
  void append(const wxString& text, uint32_t low = 0, uint32_t high = 0) { m_items.push_back({text, low, high}); }
  void clear() { m_items.clear(); }
  int count() const { return int(m_items.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  // Empty for an index outside the items.
  wxString text(int index) const { return valid(index) ? m_items[size_t(index)].text : wxString(); }
  // 0 for an index outside the items.
  uint64_t data(int index) const { return valid(index) ? m_items[size_t(index)].data() : 0; }
  // The first item whose text equals `text` exactly; -1 when none.
  int find_string(const wxString& text) const;
  // The first item whose text begins with `prefix`, both in lower case
  // (whole Unicode, not only ASCII); -1 when none.
  int find_prefix(const wxString& prefix) const;
  // The first item whose text begins with `prefix` as it stands; -1 when none.
  int find_prefix_exact_case(const wxString& prefix) const;

private:
  std::vector<combo_item_t> m_items;
};

// The letters typed in choice mode. The combo box's typing timer ticks it;
// a tick that saw no letter since the one before empties it, so a buffer
// lives one to two tick periods after the last letter. The timer runs only
// while there is a buffer: the first letter starts it, and the tick that
// empties the buffer stops it.
class TypeAhead {
public:
  // Adds the letter; returns the buffer.
  const wxString& add(wxUniChar c)
  {
    m_buffer += c;
    m_no_key_since_tick = false;
    return m_buffer;
  }
  // One tick; returns whether the timer must keep running (a buffer is left).
  bool tick()
  {
    if (m_no_key_since_tick) m_buffer.clear();
    m_no_key_since_tick = true;
    return !m_buffer.empty();
  }
  const wxString& buffer() const { return m_buffer; }

private:
  wxString m_buffer;
  bool m_no_key_since_tick = true;
};

// Completion in writable mode, after a key was applied: the item whose text
// should replace `text`, or -1. Nothing for a text shorter than two
// characters, one equal to the text before the key (`last`), or when the
// first item beginning with it (case-sensitive) is missing or is the text
// itself.
int completion_for(const ComboItems& items, const wxString& text, const wxString& last);

// Pop-up geometry.
inline constexpr int kComboRowHeight = 15;
inline constexpr int kComboMaxRows = 8;
inline constexpr int kComboButtonSize = 18;

// The height of a pop-up of `count` rows: at most eight rows of 15 px plus
// 4 px of border.
int combo_popup_height(int count);

// The pop-up's rectangle on the screen: below the control (`control` in
// screen coordinates, the text part), as wide as the text part plus the
// drop button. When it would leave the bottom of `screen` it opens above
// the control instead, as far as there is room there.
wxRect combo_popup_rect(const wxRect& control, int button_width, int count, const wxRect& screen);
