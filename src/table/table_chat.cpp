/*
 * Turns chat input into mark-up lines and keeps them for the chat box. An incoming record passes
 * through chat_line_of, which drops it or gives it a text and a category; CChatHistory stores the
 * result, and chat_filter_t picks by category what is shown. Because hidden lines are stored as
 * well, changing the filter can bring them back. Dealer comments and typed text have their own
 * helpers.
 */
#include "table/table_chat.h"

#include <wx/intl.h>

#include "app/badwords.h"
#include "common/money_text.h"
#include "ui/markup.h"

namespace {
const char* const kDealerPrefixColour = "#c00000";
const char* const kDealerTextColour = "#A00000";
const wchar_t* const kSenderColour = L"#1D62BB";
const wchar_t* const kMessageColour = L"#141446";
}  // namespace

bool chat_filter_t::shows(int32_t category) const
{
  // Seated players are tested first, since their category 4 would also pass the observer test
  // below. Staff lines, at -1, reach the last line and pass at every dealer level from 1 to 3.
  if (category == kChatPlayer) return players;
  if (category > 3) return observers;
  return dealer_level >= category;
}

int dealer_level_of(const wxString& stored)
{
  long v = 0;
  if (!stored.ToLong(&v) || v < 1 || v > 3) return 3;
  return int(v);
}

int dealer_level_of_index(int index)
{
  return index == 0 ? 1 : index == 1 ? 2 : 3;
}

wxString escape_brackets(const wxString& text)
{
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text) {
    if (c == '[' || c == ']') out += '\\';
    out += c;
  }
  return out;
}

wxString dealer_markup(const wxString& text)
{
  if (text.empty()) return wxString();
  wxString out = wxString::Format("[c%s%s]", kDealerPrefixColour, _("Dealer: "));
  auto plain = [&](const wxString& piece) {
    if (!piece.empty()) out += wxString::Format("[c%s%s]", kDealerTextColour, piece);
  };
  const size_t n = text.length();
  size_t piece_start = 0;
  size_t i = 0;
  while (i < n) {
    if (text[i] == '[' && (i == 0 || text[i - 1] != '\\')) {
      // The plain words before a run are written out first, which keeps the order: "Ann wins
      // [b5]!" becomes the coloured "Ann wins ", the run "[b5]" as it is, and a coloured "!".
      plain(text.Mid(piece_start, i - piece_start));
      size_t end = text.find(']', i + 1);
      // A run that is never closed takes the rest of the text, so the loop still ends.
      end = end == wxString::npos ? n : end + 1;
      out += text.Mid(i, end - i);
      i = piece_start = end;
    } else {
      ++i;
    }
  }
  plain(text.Mid(piece_start));
  return out;
}

std::optional<chat_entry_t> chat_line_of(const chat_in_t& in)
{
  const bool staff = (in.sender_flags & (kChatFlagAdmin | kChatFlagHost)) != 0;
  // Blocking has no effect on staff, whose lines go on to be built.
  if (!staff && in.blocked) return std::nullopt;
  wxString sender = in.sender;
  // Admin is tested before host, so a sender with both flags is marked only as admin.
  if (in.sender_flags & kChatFlagAdmin)
    sender += " [ADMIN]";
  else if (in.sender_flags & kChatFlagHost)
    sender += " [HOST]";
  else if (!in.seated)
    sender += _(" (observer)");
  sender += ": ";
  // The length is bounded before escaping, so the added backslashes do not count towards it and no
  // escape is cut in half.
  const wxString message = chat_line_bounded(in.message);
  chat_entry_t line;
  if (staff) {
    // Staff may send their own mark-up (links); it is shown live.
    line.text = wxString::Format("[d%s%s][c%s%s]", kSenderColour, escape_brackets(sender), kMessageColour, message);
    line.category = kChatStaff;
  } else if (in.viewer_flags & (kChatFlagAdmin | kChatFlagHost)) {
    // A viewer with a staff flag gets the words without the bad-word filter, and the staff
    // category keeps the line visible under every chat setting.
    line.text = wxString::Format("[d%s%s][c%s%s]", kSenderColour, escape_markup(sender), kMessageColour,
                                 escape_markup(message));
    line.category = kChatStaff;
  } else {
    wxString filtered;
    // On a false result the output text is not used and the original message takes its place.
    if (!badwords_filter(message, filtered)) filtered = message;
    // Put together piece by piece: the common line, formatted for every
    // chat record.
    const wxString shown_sender = escape_markup(sender), shown_message = escape_markup(filtered);
    line.text.reserve(shown_sender.length() + shown_message.length() + 20);
    line.text << wxS("[c") << kSenderColour << shown_sender << wxS("][c") << kMessageColour << shown_message
              << wxS(']');
    line.category = in.seated ? kChatPlayer : kChatObserver;
  }
  return line;
}

void CChatHistory::add(chat_entry_t line)
{
  m_lines.push_back(std::move(line));
  while (m_lines.size() > kMaxLines) m_lines.pop_front();
}

std::vector<wxString> CChatHistory::shown(const chat_filter_t& filter) const
{
  std::vector<wxString> out;
  // The walk runs from the newest line backwards, so the limit cuts off the oldest matches; the
  // copy below restores the order.
  for (auto it = m_lines.rbegin(); it != m_lines.rend() && int(out.size()) < kMaxRefiltered; ++it)
    if (filter.shows(it->category)) out.push_back(it->text);
  return std::vector<wxString>(out.rbegin(), out.rend());
}

wxString chat_text_to_send(const wxString& typed)
{
  wxString s = typed;
  trim_blanks(s, false);
  trim_blanks(s, true);
  // Trimming comes before the bound, so blanks at the ends do not use up the permitted length.
  return chat_line_bounded(s);
}
