// What a translation must keep of its English text, checked entry by entry:
// printf placeholders (numbered ones by number), mark-up tags with their
// parameters, link targets, alignment prefixes, line breaks and tabs, menu
// accelerators, and the characters of the language's code page; and how a
// piece that another text puts after its colon begins.
#pragma once

#include "po_reader.h"

#include "common/codepage.h"

#include <wx/string.h>

#include <vector>

enum class catalog_fault {
  placeholder,
  markup_tag,
  link_target,
  alignment,
  newlines,
  tabs,
  accelerator,
  codepage,
  sentence_start
};

// How a language begins a sentence that stands after a colon ("... could
// not be saved: the disk is full."): German with a capital letter, the
// others as English, in lower case.
enum class after_colon { lower_case, capital };

const char* catalog_fault_name(catalog_fault kind);

struct catalog_problem_t {
  catalog_fault kind;
  wxString detail;
};

// The faults of one translation `text` of `english` (for a plural entry,
// each form against the English plural). `c_format`: the entry is a printf
// format. `two_lines`: a one-line English label the translation may break
// into two lines (a button of two lines).
std::vector<catalog_problem_t> check_translation(const wxString& english, const wxString& text, bool c_format,
                                                 bool two_lines, codepage_t cp);

// Every translated form of every entry of a catalog; the header and
// untranslated forms are skipped. Each problem's detail names the entry.
// An entry whose translators' comment says it stands after a colon "as a
// sentence of its own" begins as `sentence` says.
std::vector<catalog_problem_t> check_catalog(const std::vector<po_entry_t>& entries, codepage_t cp,
                                             after_colon sentence = after_colon::lower_case);
