// Characters that the program's text readers and writers single out.
#pragma once

#include <wx/unichar.h>

// The group mark of Hungarian and Bulgarian numbers on screen, which a typed
// amount may hold too.
inline constexpr wchar_t no_break_space = L'\u00A0';

// '0' to '9' only (not the other scripts' digits that iswdigit may accept).
inline bool is_digit(wxUniChar c) { return c >= '0' && c <= '9'; }
