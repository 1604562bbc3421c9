// The mark-up parser. It walks the line with indexes (no erasing from the
// front), so a line costs time linear in its length.
#include "ui/markup.h"

#include "common/hex.h"
#include "common/text_chars.h"
#include "ui/skin_inline.h"

#include <algorithm>
#include <climits>

namespace {


// Like sscanf "%d" on one comma-free piece: blanks, a sign, digits (at least
// one). The value saturates instead of overflowing.
bool read_int(const wxString& piece, size_t pos, long long& out)
{
  while (pos < piece.length() && (piece[pos] == ' ' || piece[pos] == '\t')) ++pos;
  bool neg = false;
  if (pos < piece.length() && (piece[pos] == '-' || piece[pos] == '+')) neg = piece[pos++] == '-';
  if (pos >= piece.length() || !is_digit(piece[pos])) return false;
  long long v = 0;
  for (; pos < piece.length() && is_digit(piece[pos]); ++pos) v = std::min<long long>(v * 10 + (piece[pos] - '0'), INT_MAX);
  out = neg ? -v : v;
  return true;
}

// "[t...]" header: the stop list runs from index 2 to `end` (exclusive).
void parse_tab_header(sf_item_t& item, const wxString& s, size_t end)
{
  size_t pos = 2;
  while (pos < end) {
    size_t comma = s.find(',', pos);
    if (comma == wxString::npos || comma > end) comma = end;
    if (comma - pos >= 2) {
      long long width = 0;
      if (read_int(s.substr(pos, comma - pos), 1, width))
        item.tabs.push_back({s[pos], int(std::clamp<long long>(width, 0, sf_max_tab_width))});
    }
    pos = comma + 1;
  }
}

// Reads the text of a tag: up to the first "]" that is not escaped, which is
// consumed too. "\[" and "\]" give the bracket; other characters are taken as
// they are. `at(i)` gives the i-th character of the text source, `size` its
// length; returns the number of characters consumed.
template <typename At>
size_t read_tag_text(At at, size_t size, wxString& out)
{
  size_t i = 0;
  while (i < size) {
    wxUniChar c = at(i);
    if (c == '\\' && i + 1 < size && (at(i + 1) == '[' || at(i + 1) == ']')) {
      out += at(i + 1);
      i += 2;
    } else if (c == ']') {
      return i + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return i;
}

class parser {
public:
  parser(sf_item_t& item, const wxString& s, size_t begin, size_t end, const sf_image_source& images)
      : item_(item), s_(s), begin_(begin), end_(end), images_(images)
  {
  }

  void run()
  {
    wxString plain;
    size_t p = begin_;
    while (p < end_) {
      wxUniChar c = s_[p];
      if ((c == '[' || c == ']') && !plain.empty() && plain.Last() == '\\') {
        // An escaped bracket: the backslash goes, the bracket stays text.
        plain.RemoveLast();
        plain += c;
        ++p;
      } else if (c == '[') {
        if (!plain.empty()) {
          sf_add_text(item_, plain);
          plain.clear();
        }
        if (p + 1 == end_) {  // a final "[" is plain text
          plain += c;
          ++p;
        } else {
          p = read_tag(p);
        }
      } else {
        // Plain text up to the next bracket goes in one piece.
        size_t q = p + 1;
        while (q < end_ && s_[q] != '[' && s_[q] != ']') ++q;
        plain.append(s_, p, q - p);
        p = q;
      }
    }
    if (!plain.empty()) sf_add_text(item_, plain);
  }

private:
  wxUniChar at(size_t i) const { return i < end_ ? s_[i] : wxUniChar(0); }

  // Reads the tag whose "[" is at `open`; returns the position after it.
  size_t read_tag(size_t open)
  {
    sf_style_t run;
    size_t letter = open + 1;
    if (at(letter) == 'w') {
      size_t pos = letter + 1;
      run.width = read_digits_bounded(pos, 4);
      letter = pos;  // the "[" now stands before the character after the digits
    }
    // The fixed counts below are taken from the tag's "[" whatever the
    // characters are; `letter - open - 1` characters of a width prefix were
    // removed before, so counts are relative to the letter.
    size_t text = letter;
    switch (static_cast<wchar_t>(at(letter))) {
      case 'c':
      case 'd':
        run.has_color = true;
        run.bold = at(letter) == 'd';
        run.color = colour_at(letter + 1);
        text = letter + 8;
        break;
      case 'b':
        run.bold = true;
        text = letter + 1;
        break;
      case 'l':
        return read_link(open, run);
      case 'i': {
        size_t pos = letter + 1;
        run.img_idx = read_digits_bounded(pos, 4);
        text = pos;
        wxImage img = images_ ? images_(run.img_idx) : wxImage();
        if (img.IsOk()) {
          run.is_img = true;
          run.bitmap = img;
        } else {
          run.img_idx = 0;
        }
        break;
      }
      default:
        text = letter;  // the letter is the first character of the text
        break;
    }
    text = std::min(text, end_);
    size_t used = read_tag_text([&](size_t i) { return s_[text + i]; }, end_ - text, run.str);
    item_.subitems.push_back(std::move(run));
    return text + used;
  }

  int read_digits_bounded(size_t& pos, int max_digits)
  {
    int value = 0;
    for (int i = 0; i < max_digits && pos < end_ && is_digit(s_[pos]); ++i, ++pos)
      value = value * 10 + (s_[pos] - '0');
    return value;
  }

  wxColour colour_at(size_t pos) const
  {
    size_t stop = std::min(end_, pos + 7);
    return sf_parse_colour(pos < stop ? s_.substr(pos, stop - pos) : wxString());
  }

  // "[l|...]": attributes from the tag text T (up to the first "]", escaped
  // or not); the name then stands in T's place and is read as the run's text
  // together with what follows T.
  size_t read_link(size_t open, sf_style_t& run)
  {
    size_t close = s_.find(']', open);
    if (close == wxString::npos || close > end_) close = end_;
    const wxString tag = s_.substr(open, close - open);
    wxString href = "empty", colour, name = "...", bold = "0", underlined = "0";
    sf_get_attr(tag, "href", href);
    sf_get_attr(tag, "color", colour);
    sf_get_attr(tag, "name", name);
    sf_get_attr(tag, "bold", bold);
    sf_get_attr(tag, "underlined", underlined);
    long long v = 0;
    run.bold = read_int(bold, 0, v) && v != 0;
    run.underlined = read_int(underlined, 0, v) && v != 0;
    run.target = href;
    if (!colour.empty()) {
      run.color = sf_parse_colour(colour);
      run.has_color = true;
    } else {
      run.color = *wxBLACK;
    }
    const size_t n = name.length();
    size_t used = read_tag_text([&](size_t i) { return i < n ? name[i] : s_[close + (i - n)]; },
                                n + (end_ - close), run.str);
    item_.subitems.push_back(std::move(run));
    // The terminating "]" can only lie after the name (a name holds none).
    return used > n ? close + (used - n) : close;
  }

  sf_item_t& item_;
  const wxString& s_;
  size_t begin_;
  size_t end_;
  const sf_image_source& images_;
};

}  // namespace

void sf_add_text(sf_item_t& item, const wxString& text)
{
  size_t start = 0;
  while (start < text.length()) {
    size_t tab = text.find('\t', start);
    if (tab == wxString::npos) tab = text.length();
    if (tab > start) {
      sf_style_t run;
      run.str = text.substr(start, tab - start);
      item.subitems.push_back(std::move(run));
    }
    if (tab < text.length()) {
      sf_style_t run;
      run.tab = true;
      item.subitems.push_back(std::move(run));
    }
    start = tab + 1;
  }
}

bool sf_get_attr(const wxString& tag, const wxString& key, wxString& value)
{
  const wxString pattern = key + "=";
  size_t from = 0;
  while (true) {
    size_t at = tag.find(pattern, from);
    if (at == wxString::npos) return false;
    bool counts = at > 0 && tag[at - 1] == '|' && !(at > 1 && tag[at - 2] == '\\');
    if (!counts) {
      from = at + 1;
      continue;
    }
    size_t pos = at + pattern.length();
    wxString result;
    for (; pos < tag.length(); ++pos) {
      wxUniChar c = tag[pos];
      if (c == '|') {
        if (!result.empty() && result.Last() == '\\' && tag[pos - 1] == '\\') {
          result.Last() = '|';  // "\|" is a bar in the value
          continue;
        }
        break;
      }
      result += c;
    }
    value = result;
    return true;
  }
}

wxColour sf_parse_colour(const wxString& text)
{
  unsigned long v = 0;
  if (text.length() >= 2 && text[0] == '#' && hex_value(text[1]) >= 0) {
    for (size_t i = 1; i < text.length() && i <= 6 && hex_value(text[i]) >= 0; ++i) v = v * 16 + hex_value(text[i]);
  }
  return wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::unique_ptr<sf_item_t> sf_parse(const wxString& text)
{
  return sf_parse(text, [](int n) { return skin_get_inline_image(n); });
}

std::unique_ptr<sf_item_t> sf_parse(const wxString& text, const sf_image_source& images)
{
  auto item = std::make_unique<sf_item_t>();
  // Without brackets and tabs the line is one run of plain text (most cells
  // of a list are).
  if (text.find_first_of(L"[]\t") == wxString::npos) {
    if (!text.empty()) {
      item->subitems.emplace_back();
      item->subitems.back().str = text;
    }
    return item;
  }
  size_t begin = 0, end = text.length();
  if (text.StartsWith(L"[t")) {
    size_t e = text.find(']');
    if (e == wxString::npos) e = end - 1;
    parse_tab_header(*item, text, e);
    begin = e + 1;
  }
  if (end - begin >= 2 && text[begin] == '[' && text[begin + 1] == 's') {
    size_t pos = begin + 2;
    size_t stop = std::min(end, begin + 4);
    if (pos < stop && is_digit(text[pos])) {
      int span = 0;
      for (; pos < stop && is_digit(text[pos]); ++pos) span = span * 10 + (text[pos] - '0');
      item->span = std::max(1, span);
    }
    begin = stop;
    if (begin < end) --end;  // the "]" closing the span wrapper, whatever it is
  }
  parser(*item, text, begin, end, images).run();
  return item;
}

wxString escape_markup(const wxString& text, markup_context where)
{
  wxString out;
  out.reserve(text.length() + 8);
  for (wxUniChar c : text) {
    switch (where) {
      case markup_context::text:
      case markup_context::fixed_width:
        if (c == '[' || c == ']') out += '\\';
        out += c;
        break;
      case markup_context::link_name:
        if (c == ']') {
          out += wxUniChar(0xFF3D);
          continue;
        }
        if (c == '[' || c == '|') out += '\\';
        out += c;
        break;
      case markup_context::link_href:
        if (c == ']')
          out += "%5D";
        else if (c == '\\')
          out += "%5C";
        else {
          if (c == '|') out += '\\';
          out += c;
        }
        break;
    }
  }
  // A final backslash would escape whatever bracket or bar the template puts
  // next; an invisible zero-width space keeps it apart.
  if (where != markup_context::link_href && !out.empty() && out.Last() == '\\') out += wxUniChar(0x200B);
  // After "[wNNNN" the next character picks the tag; an invisible zero-width
  // space keeps a leading letter text.
  if (where == markup_context::fixed_width && !out.empty() && wxString("bcdil").Find(out[0]) != wxNOT_FOUND)
    out.Prepend(wxUniChar(0x200B));
  return out;
}

std::unique_ptr<sf_item_t> sf_clone(const sf_item_t& item) { return std::make_unique<sf_item_t>(item); }

void sf_append(sf_item_t& item, const sf_item_t& other)
{
  // Copy first: `other` may be `item`.
  std::vector<sf_style_t> runs = other.subitems;
  std::vector<sf_tab_t> tabs = other.tabs;
  item.subitems.insert(item.subitems.end(), runs.begin(), runs.end());
  item.tabs.insert(item.tabs.end(), tabs.begin(), tabs.end());
}
