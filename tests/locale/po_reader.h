// A reader of gettext PO files, enough for our catalogs: contexts, plural
// entries, flags and extracted comments; obsolete ("#~") entries are skipped.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct po_entry_t {
  wxString context;
  wxString msgid;
  wxString msgid_plural;          // empty unless a plural entry
  std::vector<wxString> msgstr;   // one, or one per plural form
  std::vector<std::string> flags;  // "c-format", "fuzzy", ...
  wxString comments;              // the extracted ("#.") comments, joined
  int line = 0;                   // where the entry starts in the file

  bool has_flag(const char* flag) const;
};

// The entries of a PO file's text (UTF-8), the header (msgid "") included.
// Throws std::runtime_error on a line it cannot read.
std::vector<po_entry_t> read_po(const std::string& text);
std::vector<po_entry_t> read_po_file(const std::string& path);
