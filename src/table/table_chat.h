// The table's chat: the lines of the chat box (players, observers, staff and
// the dealer's comments), each kept with its category, the filter that
// decides which of them the box shows, and the mark-up each kind of line
// gets. No window here; the table model keeps the history and the window
// shows what the filter lets through.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// Categories: -1 staff (always shown), 1..3 dealer lines of that level,
// 4 seated players' chat, 5 observers' chat.
enum : int32_t {
  kChatStaff = -1,
  kChatPlayer = 4,
  kChatObserver = 5,
};

// Sender flags of an incoming chat, and the viewer's own account flags.
constexpr uint32_t kChatFlagAdmin = 0x40;
constexpr uint32_t kChatFlagHost = 0x20;
constexpr uint32_t kAccountChatRevoked = 0x100;

struct chat_entry_t {
  wxString text;  // mark-up
  int32_t category = 0;
};

struct chat_filter_t {
  bool players = true;    // seated players' chat
  bool observers = true;  // observers' chat
  int dealer_level = 3;   // 1 "Silent", 2 "Normal", 3 "All"

  bool shows(int32_t category) const;
};

// The dealer level stored in the settings ("" or anything outside 1..3 is 3).
int dealer_level_of(const wxString& stored);
// The dealer-level box's item index 0, 1, 2 as a level.
int dealer_level_of_index(int index);

// "[" as "\[" and "]" as "\]"; nothing else changes.
wxString escape_brackets(const wxString& text);

// A dealer comment as one chat line: the red "Dealer: " prefix, the plain
// words dark red; mark-up runs of the text ("[...]", not "\[") are copied
// unchanged. Empty for an empty text.
wxString dealer_markup(const wxString& text);

// An incoming chat record's line. nullopt when the line is dropped (the
// sender is blocked by the viewer and is not staff).
struct chat_in_t {
  wxString sender;
  wxString message;
  uint32_t sender_flags = 0;
  bool seated = false;         // the sender sits at this table
  uint32_t viewer_flags = 0;   // the logged-in player's account flags
  bool blocked = false;        // the viewer blocked the sender's chat
};
std::optional<chat_entry_t> chat_line_of(const chat_in_t& in);

// The chat history: oldest first, bounded.
class CChatHistory {
public:
  static constexpr size_t kMaxLines = 3000;
  // The most lines the box keeps after adding one, and after a re-filter.
  static constexpr int kMaxShown = 100;
  static constexpr int kMaxRefiltered = 101;

  void add(chat_entry_t line);
  // The newest lines the filter shows, at most kMaxRefiltered, oldest first.
  std::vector<wxString> shown(const chat_filter_t& filter) const;
  const std::deque<chat_entry_t>& lines() const { return m_lines; }

private:
  std::deque<chat_entry_t> m_lines;
};

// The text the player typed, as it goes out: blanks and tabs trimmed at
// both ends, cut to the longest chat line. Empty: nothing to send.
wxString chat_text_to_send(const wxString& typed);
