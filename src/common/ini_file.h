// The ini file format: named sections of ordered key=value entries, read and
// written whole. Files are UTF-8; names and values are held as wxString.
//
// Reading rules: no comments; blanks are space and tab; line ends are CR or
// LF; an entry with an empty key or value is dropped; entries before the
// first named section go to it; "[]" starts no section; a section name ends
// at ']' or a blank and the rest of its line is ignored; repeated sections
// and keys are kept (lookups take the first).
#pragma once

#include "common/clist.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

struct ini_entry_t {
  wxString key;
  wxString value;

  // Entries are found by key, exactly and case-sensitively.
  bool operator==(const wxString& k) const { return key == k; }
};

struct ini_section_t {
  wxString name;
  CList<ini_entry_t> entries;
};

// Owns its sections (each allocated on its own); copies are deep.
class ini_file_t {
public:
  ini_file_t() = default;
  ini_file_t(const ini_file_t& other);
  ini_file_t(ini_file_t&& other) noexcept;
  ini_file_t& operator=(const ini_file_t& other);
  ini_file_t& operator=(ini_file_t&& other) noexcept;
  virtual ~ini_file_t();

  // Deletes every section.
  void clear();
  // The first section of that name, or null.
  ini_section_t* find_section(const wxString& name) const;
  // Appends a new empty section owned by the file.
  ini_section_t* add_section(const wxString& name);

  CList<ini_section_t*> sections;
};

// How a saved file may be read by others.
enum class ini_file_mode {
  keep,     // an existing file keeps its permissions; a new one follows the umask
  private_  // owner read/write only (0600): files that hold player data
};

// Parses the whole text (never reads past `size`). Each name and value is
// decoded as strict UTF-8, or byte by byte as Latin-1 when it is not valid
// UTF-8; so for any bytes, what is read writes back as text that reads back
// the same.

ini_file_t parse_ini_text(const char* data, size_t size);
// The exact bytes save_ini_file writes: "\n[name]\n" then "key=value\n" lines.
std::string format_ini_text(const ini_file_t& ini);

// True when code point `cp` can be written to a file and read back (UTF-8
// holds it: no surrogate, nothing above U+10FFFF).
bool ini_text_encodable(unsigned cp);

// A missing, unreadable or empty file gives an empty ini_file_t, silently.
// Loading and saving first remove the temporary files that an interrupted
// save of the same file left behind (see save_ini_file).
ini_file_t load_ini_file(const wxString& file);

// Writes the file atomically (write_file_atomically, common/atomic_file.h).
// On any failure returns false and the previous file is left as it was. A
// temporary file nobody holds locked is left over from a killed save and is
// removed by the next load or save.
bool save_ini_file(const wxString& file, const ini_file_t& ini,
                   ini_file_mode mode = ini_file_mode::keep);

// Prints the contents to the debug output.
void dump_ini_file(const ini_file_t& ini);
