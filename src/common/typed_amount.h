// What the player types into an amount field, read the one way every field
// reads it: the decimal mark of the current language and the point, digits
// grouped by the language's group mark where the groups stand right, an
// optional euro sign on amounts of money. What cannot be read with
// certainty is refused with a message that shows the form expected (a
// first group that begins with 0, "0,500", is no grouped number), and an
// amount beyond the largest with the largest, so that a typed amount never
// reaches the room with another magnitude.
#pragma once

#include "common/money_text.h"

#include <wx/string.h>

struct typed_amount_t {
  bool ok = false;
  money_t value = 0;  // cents or chips; 0 for an empty text
  wxString error;     // why it was refused, in the current language
};

// `cents`: an amount of money (at most two decimals), else a number of
// chips (whole: "450.00" and "450,00" are 450, "410,50" is refused). An
// empty text (blanks only) is 0, for the field's own check to judge.
typed_amount_t read_typed_amount(const wxString& text, bool cents);

