// The account activation's pure parts: the code as the record carries it,
// and the activation record (1080).
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "account/cashier_requests.h"

// The typed code as an unsigned 32-bit number, read as the standard base-10
// unsigned conversion does: leading white space skipped, one optional sign
// (a minus negates modulo 2^32), digits up to the first other character; no
// digits give 0, and a value beyond 4294967295 gives 4294967295. Whatever
// follows the digits is ignored.
uint32_t activation_code_value(const wxString& text);

// 1080: word 1 the code; payload the player name and its NUL.
cashier_request_t verify_email_request(const wxString& name, uint32_t code);
