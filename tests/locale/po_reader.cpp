/*
 * Reads PO text line by line into entries. Keyword lines choose the string being filled, bare
 * quoted lines add to it, and a blank line or the start of the next entry closes the current one.
 * Text is gathered as UTF-8 bytes and becomes wxString when the entry closes. Lines that fit
 * nowhere throw with their number.
 */
#include "po_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The value of a quoted PO string, escapes undone.
std::string unquote(const std::string& s, int line)
{
  // Only what lies between the first and last quote counts, so the keyword before it may stay:
  // msgstr[0] "%d zi" gives %d zi.
  size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string::npos || b == a) throw std::runtime_error("line " + std::to_string(line) + ": no string");
  std::string out;
  for (size_t i = a + 1; i < b; ++i) {
    char c = s[i];
    if (c != '\\' || i + 1 >= b) {
      out += c;
      continue;
    }
    char n = s[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      // An unknown escape keeps its backslash.
      default: out += '\\'; out += n; break;
    }
  }
  return out;
}

}  // namespace

bool po_entry_t::has_flag(const char* flag) const
{
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::vector<po_entry_t> read_po(const std::string& text)
{
  std::vector<po_entry_t> out;
  po_entry_t cur;
  bool started = false;     // cur has a msgid
  // Points into the strings below; null between entries, so a stray quoted line throws.
  std::string* target = nullptr;
  std::string ctx, id, plural, comments;
  std::vector<std::string> strs;
  // Without a msgid nothing is stored, so repeated blank lines add no empty entries.
  auto finish = [&] {
    if (started) {
      cur.context = wxString::FromUTF8(ctx);
      cur.msgid = wxString::FromUTF8(id);
      cur.msgid_plural = wxString::FromUTF8(plural);
      for (const std::string& s : strs) cur.msgstr.push_back(wxString::FromUTF8(s));
      cur.comments = wxString::FromUTF8(comments);
      out.push_back(cur);
    }
    cur = po_entry_t();
    started = false;
    target = nullptr;
    ctx.clear(), id.clear(), plural.clear(), comments.clear();
    strs.clear();
  };
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Otherwise a blank line with a CRLF ending would not look empty and would not close its
    // entry.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      finish();
      continue;
    }
    // Must come before the "#" test, which would close an open entry.
    if (line.rfind("#~", 0) == 0) continue;  // obsolete
    if (line[0] == '#') {
      if (started) finish();
      if (cur.line == 0) cur.line = number;
      if (line.rfind("#,", 0) == 0) {
        std::istringstream f(line.substr(2));
        std::string flag;
        while (std::getline(f, flag, ',')) {
          flag.erase(0, flag.find_first_not_of(' '));
          flag.erase(flag.find_last_not_of(' ') + 1);
          if (!flag.empty()) cur.flags.push_back(flag);
        }
      } else if (line.rfind("#.", 0) == 0) {
        comments += line.substr(2) + "\n";
      }
      continue;
    }
    if (line[0] == '"') {
      if (!target) throw std::runtime_error("line " + std::to_string(number) + ": string outside an entry");
      *target += unquote(line, number);
      continue;
    }
    if (cur.line == 0) cur.line = number;
    auto key = [&line](const char* k) { return line.rfind(k, 0) == 0; };
    if (key("msgctxt ")) {
      // finish() has reset the line number, so it is set again.
      if (started) finish(), cur.line = number;
      target = &ctx;
    } else if (key("msgid_plural ")) {
      target = &plural;
    } else if (key("msgid ")) {
      if (started && !strs.empty()) finish(), cur.line = number;
      started = true;
      target = &id;
    } else if (key("msgstr")) {
      // The index in brackets is not read: forms are numbered by their order in the file.
      strs.emplace_back();
      target = &strs.back();
    } else {
      throw std::runtime_error("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    *target += unquote(line, number);
  }
  // The last entry may have no blank line after it.
  finish();
  return out;
}

std::vector<po_entry_t> read_po_file(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + path);
  std::stringstream s;
  s << f.rdbuf();
  return read_po(s.str());
}
