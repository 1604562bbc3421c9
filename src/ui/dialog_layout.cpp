/*
 * Looks up strings in a parsed ini file and turns them into sizes, rectangles, titles and label
 * text. The lookups go through get_layout_value(), which answers an empty string for anything
 * missing, so the parsers meet empty text rather than an error. Numbers are clamped as they leave
 * parse_rect() and parse_size(). Labels take their own path, translation first and escapes after
 * it.
 */
#include "ui/dialog_layout.h"

#include "common/debug.h"
#include "common/hex.h"
#include "common/ini_cache.h"

#include <wx/translation.h>

#include <algorithm>

namespace {

int clamp_position(int v) { return std::clamp(v, -layout_max, layout_max); }
int clamp_size(int v) { return std::clamp(v, 0, layout_max); }

}  // namespace

const ini_file_t& dialog_layout_file()
{
  static const ini_file_t file = load_ini_file("dialogs.ini");
  return file;
}

const ini_section_t* find_layout_section(const ini_file_t& file, const wxString& section)
{
  return file.find_section(section);
}

wxString get_layout_value(const ini_file_t& file, const wxString& section, const wxString& key)
{
  const ini_section_t* s = find_layout_section(file, section);
  if (!s) return wxString();
  auto* node = s->entries.find(key);
  return node ? s->entries.get(node).value : wxString();
}

wxSize dialog_size(const ini_file_t& file, const wxString& section)
{
  return parse_size(get_layout_value(file, section, "dialog_size"));
}

wxSize dialog_client_size(const ini_file_t& file, const wxString& section, const wxSize& fallback)
{
  // A negative side has become 0 by now, so "-5, 200" takes the whole fallback, not only its
  // width.
  wxSize size = dialog_size(file, section);
  if (size.x > 0 && size.y > 0) return size;
  debug_print("dialog_client_size(): no size for '%s', using %dx%d\n", section.utf8_string().c_str(), fallback.x,
              fallback.y);
  return fallback;
}

wxString dialog_title(const ini_file_t& file, const wxString& section)
{
  wxString title = get_layout_value(file, section, "dialog_title");
  // In gettext catalogs the empty message id is the header entry, so an empty title is returned
  // without a lookup.
  return title.empty() ? title : wxString(wxGetTranslation(title));
}

wxString get_ctrl_field(const wxString& record, const wxString& name, const wxString& def)
{
  const wxString prefix = name + "=";
  const size_t len = record.length();
  size_t start = 0;
  while (start < len) {
    size_t end = record.find(';', start);
    if (end == wxString::npos) end = len;
    // The length test keeps the compare inside this field, and the "=" in the prefix rules out
    // longer names: asked for "text", "textcolor=1;text=Hi" gives "Hi".
    if (end - start >= prefix.length() && record.compare(start, prefix.length(), prefix) == 0)
      return record.substr(start + prefix.length(), end - start - prefix.length());
    start = end + 1;
  }
  return def;
}

wxRect parse_rect(const wxString& text)
{
  int v[4];
  ini_parse_numbers(text, v, 4);
  // For example "-9000, 5, -3, 40" becomes x -8192, y 5, width 0, height 40.
  return wxRect(clamp_position(v[0]), clamp_position(v[1]), clamp_size(v[2]), clamp_size(v[3]));
}

wxSize parse_size(const wxString& text)
{
  int v[2];
  ini_parse_numbers(text, v, 2);
  return wxSize(clamp_size(v[0]), clamp_size(v[1]));
}

wxString unescape_text(const wxString& text, codepage_t cp)
{
  wxString out;
  out.reserve(text.length());
  const size_t len = text.length();
  for (size_t i = 0; i < len; ++i) {
    wxUniChar c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 == len) {  // a lone backslash at the end stays
      out += c;
      break;
    }
    wxUniChar n = text[++i];
    if (n == 'n') {
      out += '\n';
    } else if (n == 't') {
      out += '\t';
    } else if (n != 'x' || len - i < 3) {
      // i stands on the character after the backslash, so len - i counts the "x" too: a final
      // "\x4" leaves 2 and comes out as "x4".
      out += n;  // "\\" and any other character; a short "\x" keeps "x"
    } else {
      int hi = hex_value(text[i + 1]);
      if (hi < 0) {
        out += n;
        continue;
      }
      int lo = hex_value(text[i + 2]);
      int byte = hi;
      // i moves onto each digit used and the loop steps past the last: "\x41" gives "A", while
      // "\x4g" gives byte 4 and leaves "g" for the next round.
      ++i;
      if (lo >= 0) {
        byte = hi * 16 + lo;
        ++i;
      }
      if (byte >= 0x80) {
        char b = static_cast<char>(byte);
        out += codepage_to_text(&b, 1, cp);
      } else if (byte != 0) {
        out += wxUniChar(byte);  // ASCII is the same in every code page
      }
    }
  }
  return out;
}

wxString layout_label(const wxString& raw)
{
  if (raw.empty()) return raw;
  const wxString translated = wxGetTranslation(raw);
  // A lookup without an entry returns its argument, so a different text means the catalog had one.
  if (translated != raw) return unescape_text(translated);
  // The catalog holds the text as the code writes it, its escapes ("\n")
  // already read: a label with escapes is found in that form.
  const wxString plain = unescape_text(raw);
  // This result is not unescaped again: its escapes are already read, and a second pass would eat
  // backslashes meant as text.
  return plain == raw ? plain : wxGetTranslation(plain);
}
