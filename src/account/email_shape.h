// The e-mail shape rule of the account forms: not empty, an "@", a last "."
// after the first "@", and at least one character after that ".". Nothing
// more is examined (the server checks the address itself).
#pragma once

#include <wx/string.h>

bool email_shape_ok(const wxString& text);
