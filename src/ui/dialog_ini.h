// The dialog layout file as the dialog base reads it: the process-wide
// "dialogs.ini" (dialog_layout.h), or in tests another file. GUI thread only.
#pragma once

#include "ui/dialog_layout.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

// The layout file the dialogs read.
const ini_file_t& get_dialogs_ini();
// Tests: read the layout from this file instead; an empty path goes back to
// the process-wide "dialogs.ini".
void use_dialogs_ini(const wxString& path);

// The client size of a dialog from its section's dialog_size. A missing or
// empty size falls back to `requested` when that is positive, else to the
// smallest dialog size.
wxSize dialog_client_size(const wxString& section, const wxSize& requested);
// The translated dialog_title of the section ("" when missing).
wxString dialog_caption(const wxString& section);
