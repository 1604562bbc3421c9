// A picture file's size read from its header, without decoding it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The width and height a JPEG or PNG file gives in its header (whatever
// its name says it is); (0, 0) when the file cannot be read as either, or
// gives a side of 0 (or, for PNG, over 16384).
wxSize picture_file_size(const wxString& file);
