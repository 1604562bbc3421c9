// The profile change's pure parts: the checks of the OK button in their
// order, the request record 1113 and the texts of its reply.
//
// Record 1113 (client to server), payload of 212 bytes, little-endian,
// texts NUL-terminated and zero-filled:
//   0   u32 flags: 1 the e-mail field is present (always), 4 a new password
//   4   [33]  current password
//   37  [101] e-mail address
//   138 [41]  reserved, empty
//   179 [33]  new password (empty without flag 4)
// The reply 1113 carries the result in word 1 (0 refused) and no payload.
#pragma once

#include "net/records.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

inline constexpr size_t kProfileChangeSize = 212;
inline constexpr uint32_t kProfileEmailFlag = 1;
inline constexpr uint32_t kProfilePasswordFlag = 4;

// The field a failed check names.
enum class profile_field { none, current_password, new_password, email };

struct profile_form_t {
  wxString current_password;
  wxString new_password;
  wxString confirmation;
  wxString email;
  // Overwrites the three passwords before they are dropped.
  void wipe();
};

struct profile_refusal_t {
  wxString message;  // translated; empty when every check passed
  profile_field focus = profile_field::none;
  bool ok() const { return message.empty(); }
};

// The checks in order: current password given; new password of at least 6
// characters (an empty one too is refused: with the address read-only it
// would change nothing); confirmation equal; a digit in it; not the login
// name (both upper-cased, blanks and tabs trimmed); the address's shape.
profile_refusal_t check_profile_change(const profile_form_t& form, const wxString& login_name);

// The record's flags for a checked form.
uint32_t profile_change_flags(const profile_form_t& form);
// Record 1113: header and the 212-byte payload, texts as entered.
tableEventIn profile_change_header();
std::vector<uint8_t> profile_change_payload(const profile_form_t& form);

// What the reply's word 1 means.
struct profile_reply_t {
  bool success = false;
  wxString text, caption;  // translated
  int style = 0;
};
profile_reply_t profile_change_reply(int32_t result);
