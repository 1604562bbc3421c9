/*
 * Turns ini text into an ini_file_t and back, and loads and saves such files whole. Loading reads
 * all the bytes and passes them to parse_ini_text, which decodes each name, key and value
 * separately with text_from_bytes. Saving formats the complete text first, encoding with
 * bytes_from_text, and hands it to write_file_atomically. The section list holds raw owning
 * pointers, so the copy, move and clear functions carry the ownership. Paths go through the same
 * encoder as the contents, so file names are UTF-8 whatever the locale.
 */
#include "common/ini_file.h"

#include "common/atomic_file.h"
#include "common/debug.h"

#include <cstdio>

bool ini_text_encodable(unsigned cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_eol(char c) { return c == '\r' || c == '\n'; }

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above
// U+10FFFF. False on the first fault.
bool decode_utf8(const unsigned char* p, size_t n, std::wstring& out)
{
  out.clear();
  // A sequence never yields more characters than it has bytes, so n is enough for the whole
  // result.
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    const unsigned c = p[i];
    if (c < 0x80) {
      out += static_cast<wchar_t>(c);
      ++i;
      continue;
    }
    size_t len;
    unsigned cp, min;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return false;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
    }
    // i < n holds here, so the subtraction cannot wrap. A sequence cut off by the end is refused
    // before p[i + k] is read.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned b = p[i + k];
      if ((b & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82 and then 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone does not rule out E0 80 80 (below min), ED A0 80 (0xD800) or F4 90 80 80
    // (0x110000).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out += static_cast<wchar_t>(cp);
    i += len;
  }
  return true;
}

// Our files are UTF-8; a token that is not valid UTF-8 (a hand-edited file
// in another encoding, or damage) is read byte by byte as Latin-1 rather
// than dropped. Either way the text holds only code points that write back
// as UTF-8 and read back the same.
wxString text_from_bytes(const char* p, size_t n)
{
  if (n == 0) return wxString();
  std::wstring w;
  if (!decode_utf8(reinterpret_cast<const unsigned char*>(p), n, w)) {
    // A failed decode leaves the characters before the fault in w; they must go, because the token
    // is read again from its first byte.
    w.clear();
    // Without the unsigned char step, a byte such as 0xE9 would be sign-extended where char is
    // signed instead of giving U+00E9.
    for (size_t i = 0; i < n; ++i) w += static_cast<wchar_t>(static_cast<unsigned char>(p[i]));
  }
  return wxString(w.data(), w.size());
}

// UTF-8 of the text; a code point UTF-8 cannot hold (a lone surrogate, or
// one above U+10FFFF, only ever set by a caller) is written as U+FFFD.
std::string bytes_from_text(const wxString& s)
{
  std::string out;
  out.reserve(s.length());
  for (wxUniChar ch : s) {
    unsigned cp = static_cast<unsigned>(ch.GetValue());
    if (!ini_text_encodable(cp)) cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // 0x20AC is split into 2, 2 and 0x2C here, giving E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string path_bytes(const wxString& file) { return bytes_from_text(file); }

// The folder and the name of `path`.
std::string folder_of(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the text before the slash is empty, so the root is named outright.
  return slash == 0 ? "/" : path.substr(0, slash);
}
// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// --- ini_file_t ------------------------------------------------------------

ini_file_t::ini_file_t(const ini_file_t& other)
{
  try {
    for (auto* p = other.sections.first(); p;) sections.append(new ini_section_t(*other.sections.next(p)));
  } catch (...) {
    // The destructor does not run when a constructor throws, so the sections copied so far are
    // deleted here.
    clear();
    throw;
  }
}

// The new list starts empty, so the swap takes over all sections and leaves `other` with none.
ini_file_t::ini_file_t(ini_file_t&& other) noexcept { sections.swap(other.sections); }

ini_file_t& ini_file_t::operator=(const ini_file_t& other)
{
  if (this == &other) return *this;
  // The copy is complete before anything changes, so a throw leaves this object as it was. After
  // the swap, `copy` deletes the old sections.
  ini_file_t copy(other);
  sections.swap(copy.sections);
  return *this;
}

ini_file_t& ini_file_t::operator=(ini_file_t&& other) noexcept
{
  // Without this check clear() would delete the very sections about to be taken over.
  if (this == &other) return *this;
  clear();
  sections.swap(other.sections);
  return *this;
}

ini_file_t::~ini_file_t() { clear(); }

void ini_file_t::clear()
{
  // next(p) moves p on before the section is deleted. The list holds dangling pointers until it is
  // cleared below.
  for (auto* p = sections.first(); p;) delete sections.next(p);
  sections.clear();
}

// The file keeps ownership, so the pointer must not be used after clear(). The section can be
// changed through it although the method is const.
ini_section_t* ini_file_t::find_section(const wxString& name) const
{
  for (auto* p = sections.first(); p;) {
    ini_section_t* s = sections.next(p);
    if (s->name == name) return s;
  }
  return nullptr;
}

ini_section_t* ini_file_t::add_section(const wxString& name)
{
  auto* s = new ini_section_t{name, {}};
  // Until append succeeds, s is the only pointer to the new section.
  try {
    sections.append(s);
  } catch (...) {
    delete s;
    throw;
  }
  return s;
}

// --- reading ---------------------------------------------------------------

ini_file_t parse_ini_text(const char* data, size_t size)
{
  ini_file_t ini;
  const char* p = data;
  const char* const end = data + size;
  // The section being read; it enters `ini` only at the next '[' or at the end of the text.
  ini_section_t current;

  auto skip_blanks = [&] {
    while (p < end && is_blank(*p)) ++p;
  };
  // Takes the whole run of line ends, so CR LF and empty lines pass in one go.
  auto skip_line = [&] {
    while (p < end && !is_eol(*p)) ++p;
    while (p < end && is_eol(*p)) ++p;
  };
  // The lines "a=1", "[]", "b=2", "[x]", "c=3" give one section x holding a, b and c. Entries that
  // no named section follows are dropped with `current`.
  auto flush_section = [&] {
    if (current.name.empty()) return;  // entries wait for the next named section
    auto* s = ini.add_section(current.name);
    // The new section's list is empty, so the swap also empties `current` for the next section.
    s->entries.swap(current.entries);
    current.name.clear();
  };

  for (;;) {
    skip_blanks();
    if (p >= end) break;
    if (*p == '[') {
      flush_section();
      ++p;
      skip_blanks();
      const char* start = p;
      while (p < end && *p != ']' && !is_blank(*p) && !is_eol(*p)) ++p;
      current.name = text_from_bytes(start, static_cast<size_t>(p - start));
      skip_line();
    } else if (is_eol(*p)) {
      while (p < end && is_eol(*p)) ++p;
    } else {
      const char* key_start = p;
      while (p < end && *p != '=' && !is_eol(*p) && !is_blank(*p)) ++p;
      const char* key_end = p;
      skip_blanks();
      // One character is taken as the '=' (a well-formed line has one there).
      if (p < end && !is_eol(*p)) ++p;
      skip_blanks();
      const char* value_start = p;
      while (p < end && !is_eol(*p)) ++p;
      // Only the ends are trimmed: "k = a b " gives the key "k" and the value "a b".
      const char* value_end = p;
      while (value_end > value_start && is_blank(value_end[-1])) --value_end;
      skip_line();
      if (key_end > key_start && value_end > value_start)
        current.entries.append(ini_entry_t{text_from_bytes(key_start, static_cast<size_t>(key_end - key_start)),
                                           text_from_bytes(value_start, static_cast<size_t>(value_end - value_start))});
    }
  }
  // No '[' follows the last section, so it is added here.
  flush_section();
  return ini;
}

ini_file_t load_ini_file(const wxString& file)
{
  const std::string path = path_bytes(file);
  // An empty path would turn into the folder "." with an empty name.
  if (!path.empty()) remove_stale_temporaries(folder_of(path), name_of(path));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ini_file_t();
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread returns 0 at the end and on an error alike, and ferror must be asked while f is still
  // open. A partly read file counts as empty rather than being parsed as if complete.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return ini_file_t();
  return parse_ini_text(data.data(), data.size());
}

// --- writing ---------------------------------------------------------------

std::string format_ini_text(const ini_file_t& ini)
{
  std::string out;
  for (auto* p = ini.sections.first(); p;) {
    const ini_section_t* s = ini.sections.next(p);
    // The empty line this puts before each header is skipped when the text is parsed again.
    out += "\n[";
    out += bytes_from_text(s->name);
    out += "]\n";
    for (auto* e = s->entries.first(); e;) {
      const ini_entry_t& entry = s->entries.next(e);
      out += bytes_from_text(entry.key);
      out += '=';
      out += bytes_from_text(entry.value);
      out += '\n';
    }
  }
  return out;
}

bool save_ini_file(const wxString& file, const ini_file_t& ini, ini_file_mode mode)
{
  const std::string target = path_bytes(file);
  if (target.empty()) return false;
  // The new file takes the old one's permissions, 0600 for private files,
  // or 0666 less the umask for a new file.
  atomic_write_t how;
  how.mode = mode == ini_file_mode::private_ ? 0600 : 0666;
  how.keep_mode = mode == ini_file_mode::keep;
  return write_file_atomically(target, format_ini_text(ini), how);
}

// --- diagnostics -----------------------------------------------------------

void dump_ini_file(const ini_file_t& ini)
{
  for (auto* p = ini.sections.first(); p;) {
    const ini_section_t* s = ini.sections.next(p);
    // The temporary string lives until the end of the statement, so c_str() stays valid during the
    // call.
    debug_print("[%s]\n", bytes_from_text(s->name).c_str());
    for (auto* e = s->entries.first(); e;) {
      const ini_entry_t& entry = s->entries.next(e);
      debug_print("   '%s' = '%s'\n", bytes_from_text(entry.key).c_str(), bytes_from_text(entry.value).c_str());
    }
  }
}
