// Masks offensive words in chat lines. The list comes from "badwords.def",
// scrambled with the room's key. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// The longest chat line the client takes, in characters: a line read from
// the server or typed is cut to this length where it enters, and the filter
// never looks further (what lies beyond is dropped from its output too).
constexpr size_t chat_line_max_length = 1000;

// A chat line cut to chat_line_max_length.
inline wxString chat_line_bounded(const wxString& line)
{
  return line.length() > chat_line_max_length ? line.Left(chat_line_max_length) : line;
}

class BadWords {
public:
  // Adds the patterns of a plain list, one per line. A first character that
  // is not a letter is a prefix ('!' matches inside words; any other only
  // marks the line). Lines that are empty, or hold anything but letters and
  // a blank at either edge, add nothing. Longer patterns come first.
  void add_lines(const std::string& text);
  // out = line (cut to chat_line_max_length) with every matched stretch
  // replaced by "***"; true when anything was replaced.
  bool filter(const wxString& line, wxString& out) const;
  // The same without the length bound; time linear in the line's length.
  bool mask(const wxString& line, wxString& out) const;

  // Upper case, with their prefix, in matching order.
  const std::vector<std::string>& patterns() const { return patterns_; }
  void clear() { patterns_.clear(); }

private:
  void insert(const std::string& pattern, size_t effective_length);

  std::vector<std::string> patterns_;
};

// Loads the scrambled list at `path` into the process-wide filter. False,
// with a line on standard error, when it cannot be read whole.
bool badwords_load_file(const std::string& path, uint32_t key);
// "badwords.def" of the working directory, with the room's key.
bool badwords_load();
// The process-wide filter.
bool badwords_filter(const wxString& line, wxString& out);
