// The dialog layout file "dialogs.ini": one section per dialog with its
// client size (`dialog_size`), its title (`dialog_title`) and one record per
// control ("field=value;field=value..."), and the rules that read them.
// Pure functions over an ini_file_t, called by the dialog base and the
// control factory; GUI thread only (the file is loaded once, without lock).
//
// Record fields: no quoting and no trimming; a value cannot hold ";" but may
// hold "=" after the first one; the first field with the asked name wins.
// Numbers read like atol (blanks, sign, digits; no digits give 0), saturate
// instead of overflowing, and a missing "," repeats the number before it
// ("10, 20" as a rectangle is 10,20,20,20). Positions are clamped to
// +-layout_max and sizes to 0..layout_max, so no record can ask for a window
// or a sprite larger than any screen.
#pragma once

#include "common/codepage.h"
#include "common/ini_file.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

// The largest position or size a layout record can give, in pixels.
inline constexpr int layout_max = 8192;

// "dialogs.ini" in the working directory, read on the first call and kept
// for the rest of the run; a missing file is an empty layout.
const ini_file_t& dialog_layout_file();

// The section of that name (exact match), or null.
const ini_section_t* find_layout_section(const ini_file_t& file, const wxString& section);
// The value of `key` in `section`; empty when either is missing.
wxString get_layout_value(const ini_file_t& file, const wxString& section, const wxString& key);

// The client size of a dialog (`dialog_size`, two numbers); 0 x 0 when the
// section or key is missing.
wxSize dialog_size(const ini_file_t& file, const wxString& section);
// The same, but `fallback` when either side is 0: a dialog is never created
// invisible because its section is missing (reported on the debug output).
wxSize dialog_client_size(const ini_file_t& file, const wxString& section, const wxSize& fallback);
// The dialog's title (`dialog_title`) through the message catalogs; empty
// when missing.
wxString dialog_title(const ini_file_t& file, const wxString& section);

// The value of field `name` in a control record, or `def` when absent.
wxString get_ctrl_field(const wxString& record, const wxString& name, const wxString& def);

// "x, y, width, height" by the number rule above.
wxRect parse_rect(const wxString& text);
// "width, height" by the same rule (a lone 300 is 300 x 300).
wxSize parse_size(const wxString& text);

// Label escapes: "\\" a backslash, "\n" a new line, "\t" a tab, "\x" and two
// hexadecimal digits the byte with that value read in the code page `cp`
// (the language's, as the labels' bytes were shown); a backslash before any
// other character is dropped and the character kept, and a backslash as the
// very last character stays.
// "\x" cases: with fewer than three characters after the backslash it is a
// backslash before "x" ("x" kept); a first hex digit followed by anything
// else gives that digit's value and keeps the other character as text;
// a non-hex first character keeps "x" as text. A byte 0 gives nothing (it
// would end the label where the toolkit hands it on).
wxString unescape_text(const wxString& text, codepage_t cp = wire_codepage());

// A label of a record: translated through the message catalogs, then
// unescaped; a label with escapes the catalog lacks is looked up again
// unescaped, as the code's own texts hold it ("\n" a new line). An empty
// label stays empty.
wxString layout_label(const wxString& raw);

// Flags: `vcenter`, `fill` and `border` are true only for the exact "1";
// `password`, `multiline` and `writable` for every value but "0".
inline bool layout_flag_exact(const wxString& value) { return value == "1"; }
inline bool layout_flag_not_zero(const wxString& value) { return value != "0"; }
