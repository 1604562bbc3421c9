// The pure parts of the forgotten-password and activation-resend dialogs:
// their checks, their records and the texts of the resend reply.
//
// Record 1083 (client to server, sent by the lobby): the player name, a NUL,
// the e-mail address, a NUL, both as typed. Its reply is the lobby's.
// Record 71 (client to server): the address without surrounding blanks and
// tabs, and a NUL. The reply 71 carries the result in word 1 (0: no account
// with that address) and no payload.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The field a failed check names.
enum class forgot_field { none, name, email };

struct forgot_refusal_t {
  wxString message;  // translated; empty when the checks passed
  forgot_field focus = forgot_field::none;
  bool ok() const { return message.empty(); }
};

// A name of at least 3 characters, then the address's shape; both as typed.
forgot_refusal_t check_forgot(const wxString& name, const wxString& email);
tableEventIn forgot_password_header();
std::vector<uint8_t> forgot_password_payload(const wxString& name, const wxString& email);

// The address as record 71 carries it: blanks and tabs stripped at the
// right end, then at the left.
wxString resend_address(const wxString& typed);
// Empty when the stripped address has the e-mail shape, else the message.
wxString check_resend(const wxString& typed);
tableEventIn resend_activation_header();
std::vector<uint8_t> resend_activation_payload(const wxString& typed);

struct resend_reply_t {
  bool success = false;
  wxString text, caption;  // translated
  int style = 0;
};
// The reply's word 1; the success text quotes the field as it stands now
// (not stripped), escaped for the box mark-up.
resend_reply_t resend_activation_reply(int32_t result, const wxString& field_text);
