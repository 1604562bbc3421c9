// The e-mail shape rule of the account dialogs: not empty, an "@", a last
// "." after the first "@", and something after that "." (nothing else is
// examined: "@.x" passes).
#pragma once

#include <wx/string.h>

bool email_shape_ok(const wxString& text);
