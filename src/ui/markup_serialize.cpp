// Writing an item back as mark-up, its plain text, and the debug dump.
//
// sf_parse(sf_serialize(x)) gives x back, except that:
// - adjacent plain runs come back as one run, and empty plain runs vanish;
// - a plain run with a fixed width whose text starts with a tag letter
//   (c, d, b, l, i, w) comes back as that tag;
// - a link comes back not underlined and always coloured (black when it had
//   no colour); a link name or target holding "]" cannot be written; one
//   ending in a backslash comes back with a zero-width space (U+200B) after
//   it, the same link otherwise;
// - a tag's text ending in a backslash reads "\]" as an escaped bracket;
// - numbers are clamped to what the parser reads (span 1..99, widths and
//   picture numbers 0..9999, tab stops 0..32767).
#include "ui/markup.h"

#include "common/debug.h"

#include <algorithm>

namespace {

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

// A link attribute: "|" written "\|". In the name, which is read again as
// tag text, a bracket after a backslash is escaped too ("\[" would read as
// "["). A final backslash would escape the "|" or "]" that follows and make
// the rest of the tag part of this value (name "bob\" and target "trny:5"
// would read back as the name "bob|href=trny:5"); a zero-width space after it
// keeps it a backslash.
wxString escape_link_value(const wxString& text, bool name)
{
  wxString out;
  out.reserve(text.length() + 2);
  wxUniChar previous = 0;
  for (wxUniChar c : text) {
    if (c == '|' || (name && c == '[' && previous == '\\')) out += '\\';
    out += c;
    previous = c;
  }
  if (!out.empty() && out.Last() == '\\') out += wxUniChar(0x200B);
  return out;
}

wxString hex_colour(const wxColour& c)
{
  unsigned v = c.IsOk() ? (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | c.Blue() : 0;
  return wxString::Format("#%06X", v);
}

}  // namespace

wxString sf_serialize(const sf_item_t& item)
{
  wxString out;
  if (!item.tabs.empty()) {
    out += "[t";
    for (const sf_tab_t& tab : item.tabs) {
      wxChar kind = (tab.kind == ',' || tab.kind == ']' || tab.kind == 0) ? wxChar('l') : tab.kind;
      out += kind;
      out += wxString::Format("%d,", std::clamp(tab.width, 0, sf_max_tab_width));
    }
    out.Last() = ']';
  }
  const bool spans = item.span > 1;
  if (spans) out += wxString::Format("[s%02d", std::min(item.span, sf_max_span));

  for (const sf_style_t& run : item.subitems) {
    const bool fixed = run.width > 0 && !run.tab;
    size_t p = wxString::npos;
    if (fixed) {
      out += wxString::Format("[w%04d", std::min(run.width, sf_max_four_digits));
      p = out.length();
    }
    if (run.is_link()) {
      out += "[l|name=" + escape_link_value(run.str, true) + "|href=" + escape_link_value(run.target, false) +
             "|color=" + hex_colour(run.has_color ? run.color : *wxBLACK) + "|bold=" + (run.bold ? "1" : "0") + "]";
    } else if (run.bold && run.has_color) {
      out += "[d" + hex_colour(run.color) + escape_brackets(run.str) + "]";
    } else if (run.has_color) {
      out += "[c" + hex_colour(run.color) + escape_brackets(run.str) + "]";
    } else if (run.bold) {
      out += "[b" + escape_brackets(run.str) + "]";
    } else if (run.tab) {
      out += "\t";
    } else if (run.is_img) {
      // The code text is escaped too: the parser resolves "\]" in a tag's text.
      out += wxString::Format("[i%04d", std::clamp(run.img_idx, 0, sf_max_four_digits)) + escape_brackets(run.str) + "]";
    } else {
      out += escape_brackets(run.str);
      if (fixed) out += "]";
    }
    if (fixed && p < out.length() && out[p] == '[') out.erase(p, 1);
  }
  if (spans) out += "]";
  return out;
}

wxString sf_to_text(const sf_item_t& item)
{
  wxString out;
  for (const sf_style_t& run : item.subitems) out += run.str;
  return out;
}

void sf_dump(const sf_item_t& item)
{
  debug_print("sf_dump(): span=%d\nsubitems:\n", item.span);
  for (const sf_style_t& run : item.subitems) {
    wxString colour = run.color.IsOk() ? wxString::Format("(%d, %d, %d)", run.color.Red(), run.color.Green(), run.color.Blue())
                                       : wxString("(0, 0, 0)");
    debug_print("tab=%d, bold=%d, color=%d, color='%s', str='%s', target='%s', width=%d, is_img = %d, img_idx=%d\n",
                int(run.tab), int(run.bold), int(run.has_color), colour.utf8_str().data(), run.str.utf8_str().data(),
                run.target.utf8_str().data(), run.width, int(run.is_img), run.img_idx);
  }
  debug_print("sf_dump() end\n");
}
