// The account form's pure parts: the checks of its OK button in their order,
// the account record (1079) and what each result code (1081 and 20059,
// word 1) shows and does.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "account/cashier_requests.h"

// The form's fields: what the player typed, the state list's text and the
// selected country row.
struct register_form_t {
  wxString name, password, confirm, first_name, last_name, street, city, zip, email, referrer;
  wxString state;
  int country_row = 0;
  bool adult = false;

  // Overwrites both passwords with blanks, then empties them.
  void wipe_passwords();
};

// The field a check or a result points at.
enum class register_field { none, name, password, first_name, last_name, city, street, zip, email, referrer };

struct register_check_t {
  wxString message;  // empty when the checks passed
  register_field focus = register_field::none;
  bool clear_passwords = false;  // the two passwords differ
  wxString referrer;             // the referrer as it is sent (trimmed)
  bool ok() const { return message.empty(); }
};

// The checks in their order; the first failure wins.
register_check_t check_register(const register_form_t& form);

// The country value of the record: "<name>:<code>" of the row (row 0 when
// the row is out of range).
wxString country_value(int row);

// 1079, no header words: eleven NUL-terminated texts (player name,
// password, e-mail, first name, last name, city, street, state,
// "<country>:<code>", ZIP code, trimmed referrer). State and country go as
// code page 1250 bytes whatever the language; the rest in the wire code page.
cashier_request_t create_account_request(const register_form_t& form, const wxString& referrer);

// What a result code does. Codes are unsigned: a negative word is a large code.
struct register_result_t {
  wxString text, caption;  // empty text: no box
  int style = 516;
  register_field focus = register_field::none;
  bool ask_activation = false;  // 0: the Yes/No question; Yes ends with 5103, else 5101
};
register_result_t register_result(uint32_t code);
