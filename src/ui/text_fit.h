// Texts that do not fit where they are drawn: a label or list cell cut with
// "..." or wider than its box, a text pushed past its tab stop, or one
// wrapped into more lines than its box is high. The
// drawing code reports each; an observer (the label-fit window tests, a
// debug build) hears of them. GUI thread only.
#pragma once

#include <wx/string.h>

#include <functional>

struct text_cut_t {
  wxString text;      // the whole text as it was to be drawn
  const char* where;  // "ellipsis", "wrapped out of its box", "too wide",
                      // "list cell cut", "past its tab stop"
  int available = 0;  // pixels of the box (width, or height when wrapped)
  int needed = 0;     // pixels the text needs
};

// Replaces the observer (an empty function: none); returns the previous one.
std::function<void(const text_cut_t&)> set_text_cut_observer(std::function<void(const text_cut_t&)> observer);
bool text_cut_observed();
void report_text_cut(const text_cut_t& cut);
