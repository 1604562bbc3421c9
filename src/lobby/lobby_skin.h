// Values the lobby reads from its skin section.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// "r,g,b" as the skin writes lobby colours: each number read like atol
// (blanks, sign, digits), the text cut after the next ","; with no "," left
// the same number is read again ("10,20" is 10, 20, 20). Empty is black.
wxColour parse_colour(const wxString& text);
