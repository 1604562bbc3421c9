/*
 * Keeps parsed ini files in memory and answers reads and writes from those copies. A lookup goes
 * from the file name to its cache entry, then through the entry's index to the section and the
 * key; a write takes the same path, changes the contents and the index together, and ends in save.
 * The typed getters and setters are a layer on top that resolves the file through skin_get_path
 * and converts between text and numbers. The cache, the private names, the failed saves and the
 * deferred owners are separate static containers, tied together only by the exact file name.
 */
#include "common/ini_cache.h"

#include "common/skin_path.h"

#include <climits>

namespace {

// Entries are only appended, so references to them stay valid.
CList<ini_cache_entry_t>& cache()
{
  static CList<ini_cache_entry_t> list;
  return list;
}

// Names of the files saved owner-only. They belong to the name, not to a
// cache entry, so they outlive ini_cache_clear.
CList<wxString>& private_files()
{
  static CList<wxString> list;
  return list;
}

// Looked up at each save, so a file marked private after it was loaded is still written owner-only
// from its next save on.
ini_file_mode mode_of(const wxString& file)
{
  return private_files().find(file) ? ini_file_mode::private_ : ini_file_mode::keep;
}

bool is_blank(wxUniChar c) { return c == ' ' || c == '\t'; }

bool encodable(const wxString& s)
{
  for (wxUniChar c : s)
    if (!ini_text_encodable(static_cast<unsigned>(c.GetValue()))) return false;
  return true;
}

// What the writer can put into a file and read back unchanged: the reader
// cuts names at blanks and line ends, keys also at '=', sections at ']',
// and trims the blanks around a value.
bool storable(const wxString& section, const wxString& key, const wxString& value)
{
  if (section.empty() || section.find_first_of("] \t\r\n") != wxString::npos) return false;
  if (key.empty() || key.find_first_of("= \t\r\n") != wxString::npos) return false;
  if (key[0] == '[') return false;
  // Only the ends of a value matter for blanks, and '=' is allowed in it: "a = b" passes, " a" and
  // "a " do not.
  if (value.find_first_of("\r\n") != wxString::npos) return false;
  if (!value.empty() && (is_blank(value[0]) || is_blank(value.Last()))) return false;
  return encodable(section) && encodable(key) && encodable(value);
}

// Builds the section map on first use. After that nothing rebuilds it, so code that adds a section
// must also enter it here, as ini_set does.
ini_cache_entry_t::index_t& index_of(ini_cache_entry_t& entry)
{
  ini_cache_entry_t::index_t& index = entry.index;
  if (!index.built) {
    index.built = true;
    for (auto* p = entry.contents.sections.first(); p;) {
      ini_section_t* section = entry.contents.sections.next(p);
      index.sections.emplace(section->name, section);  // the first of a name stays
    }
  }
  return index;
}

ini_section_t* find_section(ini_cache_entry_t& entry, const wxString& name)
{
  const auto& sections = index_of(entry).sections;
  const auto it = sections.find(name);
  return it == sections.end() ? nullptr : it->second;
}

// The first entry of `key` in a section of `entry`.
CListNode<ini_entry_t>* find_node(ini_cache_entry_t& entry, ini_section_t* section, const wxString& key)
{
  // The presence of a section in keys means that all its entries are indexed. emplace keeps the
  // first of equal keys: with a=1, b=2, a=3 the key a leads to the node holding 1.
  auto& index = index_of(entry);
  auto found = index.keys.find(section);
  if (found == index.keys.end()) {
    found = index.keys.emplace(section, std::unordered_map<wxString, CListNode<ini_entry_t>*>()).first;
    for (auto* p = section->entries.first(); p; p = p->next) found->second.emplace(p->data.key, p);
  }
  const auto it = found->second.find(key);
  return it == found->second.end() ? nullptr : it->second;
}

ini_entry_t* find_entry(ini_cache_entry_t& entry, ini_section_t* section, const wxString& key)
{
  auto* node = find_node(entry, section, key);
  return node ? &node->data : nullptr;
}

// Files whose last save failed: their cached contents are not on disk.
CList<wxString>& unsaved_files()
{
  static CList<wxString> list;
  return list;
}

// Files whose saves their owner does (ini_defer_saves).
std::unordered_map<wxString, std::function<bool()>>& deferred_files()
{
  static std::unordered_map<wxString, std::function<bool()>> map;
  return map;
}

// Saves through the owner's function if the file has one, otherwise straight to disk, and records
// the outcome. A file on the unsaved list is written again by ini_set even when the value is
// unchanged, so setting the same value retries a failed save.
bool save(const ini_cache_entry_t& entry)
{
  const auto deferred = deferred_files().find(entry.file);
  const bool ok = deferred != deferred_files().end() ? deferred->second()
                                                     : save_ini_file(entry.file, entry.contents, mode_of(entry.file));
  auto* unsaved = unsaved_files().find(entry.file);
  if (!ok && !unsaved) unsaved_files().append(entry.file);
  if (ok && unsaved) unsaved_files().remove(unsaved);
  return ok;
}

// The cache is keyed by the name skin_get_path returns, so the typed getters and setters must both
// resolve the file this way to meet at the same entry.
wxString skin_value(const wxString& section, const wxString& key, const wxString& file)
{
  return ini_get(skin_get_path(file), section, key);
}

}  // namespace

// Names are compared as strings, so two spellings of one path give two independent copies. The new
// entry is moved into the list before its index is built.
ini_cache_entry_t& get_cached_ini(const wxString& file)
{
  CList<ini_cache_entry_t>& list = cache();
  if (auto* node = list.find(file)) return list.get(node);
  ini_cache_entry_t entry;
  entry.file = file;
  entry.contents = load_ini_file(file);
  return list.get(list.append(std::move(entry)));
}

void ini_set_private(const wxString& file)
{
  if (!private_files().find(file)) private_files().append(file);
}

// References from get_cached_ini dangle after this, and the next access parses the file again.
// Deferred owners and the unsaved list are kept.
void ini_cache_clear() { cache().clear(); }

void ini_defer_saves(const wxString& file, std::function<bool()> changed)
{
  if (changed) deferred_files()[file] = std::move(changed);
  else deferred_files().erase(file);
}

std::string ini_cached_text(const wxString& file) { return format_ini_text(get_cached_ini(file).contents); }

std::string ini_path_bytes(const wxString& file) { return std::string(file.utf8_str()); }

wxString ini_get(const wxString& file, const wxString& section, const wxString& key)
{
  ini_cache_entry_t& entry = get_cached_ini(file);
  ini_section_t* s = find_section(entry, section);
  if (!s) return wxString();
  ini_entry_t* e = find_entry(entry, s, key);
  return e ? e->value : wxString();
}

bool ini_set(const wxString& file, const wxString& section, const wxString& key, const wxString& value)
{
  // Checked before the file is even loaded, so a refused call leaves no trace.
  if (!storable(section, key, value)) return false;
  ini_cache_entry_t& entry = get_cached_ini(file);
  ini_section_t* s = find_section(entry, section);
  if (!s) {
    s = entry.contents.add_section(section);
    index_of(entry).sections.emplace(section, s);
  }
  // This lookup also fills the key map of s, which the append in the else branch relies on:
  // otherwise keys[s] would start empty there, and find_node would take a map with just the new
  // key for the whole section.
  if (ini_entry_t* e = find_entry(entry, s, key)) {
    // The same value again (the language at every start): the file already
    // holds it, and is not written (and flushed to the disk) once more.
    if (e->value == value && !unsaved_files().find(file)) return true;
    e->value = value;
  } else
    index_of(entry).keys[s].emplace(key, s->entries.append(ini_entry_t{key, value}));
  return save(entry);
}

bool ini_delete(const wxString& file, const wxString& section, const wxString& key)
{
  ini_cache_entry_t& entry = get_cached_ini(file);
  ini_section_t* s = find_section(entry, section);
  if (!s) return false;
  auto* node = find_node(entry, s, key);
  if (!node) return false;
  // Frees the node while the index still points to it, so no lookup in this section may come
  // before the erase below. With a=1, b=2, a=3, deleting a makes the next read of a give 3. The
  // section stays even when it has no entries left.
  s->entries.remove(node);
  // A later entry of the same key may now be the first: index the
  // section's keys again when next asked.
  index_of(entry).keys.erase(s);
  return save(entry);
}

// --- typed values ------------------------------------------------------------

void ini_parse_numbers(const wxString& text, int* out, int count)
{
  // p and end point into this buffer, so it has to live as long as the loop.
  const wxScopedCharBuffer buf = text.utf8_str();
  const char* p = buf.data();
  const char* const end = p + buf.length();
  for (int i = 0; i < count; ++i) {
    // atol's rules, clamped to int instead of overflowing.
    const char* q = p;
    while (q < end && (*q == ' ' || (*q >= '\t' && *q <= '\r'))) ++q;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    long long v = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q) {
      v = v * 10 + (*q - '0');
      // The cap is one above INT_MAX so that a negated number can reach INT_MIN: "-99999999999"
      // gives -2147483648, while the positive form is brought down to 2147483647 below. Capping at
      // each digit also keeps v from overflowing on long input.
      if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    out[i] = static_cast<int>(v);
    // Move past the next ','; without one, later numbers repeat this one.
    const char* comma = p;
    while (comma < end && *comma != ',') ++comma;
    // "1,,3" read as three numbers gives 1,0,3. A trailing comma counts: "5," as a pair is 5,0,
    // but "5" is 5,5.
    if (comma < end) p = comma + 1;
  }
}

wxRect ini_get_rect(const wxString& section, const wxString& key, const wxString& file, const wxRect& def)
{
  wxString text = skin_value(section, key, file);
  // Only empty text selects the default. Incomplete text is still parsed: "1,2" gives 1,2,2,2, and
  // text without digits gives zeros.
  if (text.empty()) return def;
  int v[4];
  ini_parse_numbers(text, v, 4);
  return wxRect(v[0], v[1], v[2], v[3]);
}

wxPoint ini_get_pair(const wxString& section, const wxString& key, const wxString& file, const wxPoint& def)
{
  wxString text = skin_value(section, key, file);
  if (text.empty()) return def;
  int v[2];
  ini_parse_numbers(text, v, 2);
  return wxPoint(v[0], v[1]);
}

int ini_get_int(const wxString& section, const wxString& key, const wxString& file, int def)
{
  wxString text = skin_value(section, key, file);
  if (text.empty()) return def;
  int v;
  ini_parse_numbers(text, &v, 1);
  return v;
}

wxString ini_get_string(const wxString& section, const wxString& key, const wxString& file, const wxString& def)
{
  wxString text = skin_value(section, key, file);
  return text.empty() ? def : text;
}

wxColour ini_get_colour(const wxString& section, const wxString& key, const wxString& file, const wxColour& def)
{
  wxString text = skin_value(section, key, file);
  if (text.empty()) return def;
  int v[3];
  ini_parse_numbers(text, v, 3);
  // Masking wraps instead of clamping: 300 becomes 44 and -1 becomes 255.
  return wxColour(static_cast<unsigned char>(v[0] & 0xFF), static_cast<unsigned char>(v[1] & 0xFF),
                  static_cast<unsigned char>(v[2] & 0xFF));
}

// Writes the form ini_get_rect reads. The numbers always pass the value check in ini_set, so false
// means a refused section or key name, or a failed save.
bool ini_set_rect(const wxString& section, const wxString& key, const wxRect& value, const wxString& file)
{
  return ini_set(skin_get_path(file), section, key,
                 wxString::Format("%d,%d,%d,%d", value.x, value.y, value.width, value.height));
}

bool ini_set_pair(const wxString& section, const wxString& key, const wxPoint& value, const wxString& file)
{
  return ini_set(skin_get_path(file), section, key, wxString::Format("%d,%d", value.x, value.y));
}

bool ini_set_int(const wxString& section, const wxString& key, int value, const wxString& file)
{
  return ini_set(skin_get_path(file), section, key, wxString::Format("%d", value));
}

// An empty value is accepted and stored, but ini_get_string then answers with its default.
bool ini_set_string(const wxString& section, const wxString& key, const wxString& value, const wxString& file)
{
  return ini_set(skin_get_path(file), section, key, value);
}
