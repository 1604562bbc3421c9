// Cached access to ini files and the typed values of skin and settings files.
//
// Each file is parsed once per run, keyed by the exact file-name string, and
// never reloaded: reads come from the cached copy; every write edits it and
// rewrites the whole file at once. GUI thread only (no lock).
#pragma once

#include "common/ini_file.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <unordered_map>

struct ini_cache_entry_t {
  wxString file;  // exactly as the caller named it
  // Read freely; change only through ini_set and ini_delete, which keep the
  // index below.
  ini_file_t contents;

  // Lookups by name without walking the file: the first section of each
  // name, and per section the first entry of each key (a section's keys
  // are indexed the first time one is looked up). Sections and entries are
  // allocated one by one, so the pointers stay valid while they exist.
  struct index_t {
    index_t() = default;
    // A copy's contents are other objects: it is indexed afresh.
    index_t(const index_t&) {}
    index_t& operator=(const index_t&)
    {
      *this = index_t();
      return *this;
    }
    index_t(index_t&&) = default;
    index_t& operator=(index_t&&) = default;

    bool built = false;
    std::unordered_map<wxString, ini_section_t*> sections;
    std::unordered_map<const ini_section_t*, std::unordered_map<wxString, CListNode<ini_entry_t>*>> keys;
  };
  index_t index;

  bool operator==(const wxString& name) const { return file == name; }
};

// The cached copy of `file` (a missing file is cached empty). The reference
// stays valid until ini_cache_clear.
ini_cache_entry_t& get_cached_ini(const wxString& file);

// Saves of `file` (this exact name) write it owner-only (0600): files that
// hold player data. The mark stays for the rest of the run.
void ini_set_private(const wxString& file);

// Saves of `file` (this exact name) are left to its owner: ini_set and
// ini_delete change only the cached copy and call `changed`, which arranges
// the write (ini_cached_text gives its bytes) and returns what they return:
// false when a write it did at once failed, or when the file's last write
// failed and waits for its next try (the file then counts as unsaved, as
// after a failed save). An empty function goes back to a save at every
// change.
void ini_defer_saves(const wxString& file, std::function<bool()> changed);

// The bytes a save of the cached copy of `file` writes, and the file's name
// as the system takes it.
std::string ini_cached_text(const wxString& file);
std::string ini_path_bytes(const wxString& file);

// Drops every cached file (at shut-down, and in tests); names marked
// private stay private.
void ini_cache_clear();

// --- untyped access; `file` is used as given (relative to the working dir) ---

// The first `key` of the first section `section`; "" when anything is missing.
wxString ini_get(const wxString& file, const wxString& section, const wxString& key);

// Sets the first `key` of the first `section` (appending the key, or a new
// section, at the end when missing) and rewrites the file; false when the
// save fails (the cached change stays and goes out with the next save).
// Names and values the file format cannot hold are refused (false, nothing
// changes): CR or LF anywhere; an empty key, or one with '=' or a blank, or
// starting with '['; a section name that is empty or has ']' or a blank; a
// value starting or ending with a blank; a code point UTF-8 cannot hold.
// So whatever is accepted reads back unchanged (an empty value reads back
// as a missing one: "").
bool ini_set(const wxString& file, const wxString& section, const wxString& key, const wxString& value);

// Removes the first `key` of the first `section` and rewrites the file;
// false, with nothing written, when the section or the key is missing.
bool ini_delete(const wxString& file, const wxString& section, const wxString& key);

// --- typed values; `file` is relative to the skin directory ----------------
// Numbers read like atol (leading white space, sign, digits; none gives 0),
// clamped to int. Lists are comma-separated; a missing ',' repeats the last
// number ("7" as a pair is 7,7). The default is used only when the stored
// text is missing or empty.

// Reads `count` numbers from `text` by the rules above.
void ini_parse_numbers(const wxString& text, int* out, int count);

wxRect ini_get_rect(const wxString& section, const wxString& key, const wxString& file,
                    const wxRect& def = wxRect());                  // "x,y,w,h"
wxPoint ini_get_pair(const wxString& section, const wxString& key, const wxString& file,
                     const wxPoint& def = wxPoint(0, 0));           // "a,b" (a point or a size)
int ini_get_int(const wxString& section, const wxString& key, const wxString& file, int def = 0);
wxString ini_get_string(const wxString& section, const wxString& key, const wxString& file,
                        const wxString& def = wxString());
// "r,g,b", each component's low 8 bits; fully opaque.
wxColour ini_get_colour(const wxString& section, const wxString& key, const wxString& file,
                        const wxColour& def = wxColour(0, 0, 0));

bool ini_set_rect(const wxString& section, const wxString& key, const wxRect& value, const wxString& file);
bool ini_set_pair(const wxString& section, const wxString& key, const wxPoint& value, const wxString& file);
bool ini_set_int(const wxString& section, const wxString& key, int value, const wxString& file);
bool ini_set_string(const wxString& section, const wxString& key, const wxString& value, const wxString& file);
