/*
 * Turns the typed activation code into a 32-bit number and packs it with the player name into one
 * record.
 */
#include "account/activate_logic.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/codepage.h"
#include "net/msg_ids.h"

uint32_t activation_code_value(const wxString& text)
{
  const std::string s(text.utf8_str());
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Only digits may follow the one sign (strtoull would take a second sign).
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
  // strtoull sets errno only on failure, so an old ERANGE left here would be taken for an
  // overflow.
  errno = 0;
  char* end = nullptr;
  const unsigned long long magnitude = std::strtoull(s.c_str() + i, &end, 10);
  // The limit applies before the sign: "-5000000000" gives 4294967295, while "-1" reaches the
  // negation below and gives the same value.
  if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
  const uint32_t value = uint32_t(magnitude);
  return negative ? uint32_t(0u - value) : value;
}

cashier_request_t verify_email_request(const wxString& name, uint32_t code)
{
  cashier_request_t r;
  r.header.w[0] = MSG_VERIFY_EMAIL;
  r.header.w[1] = int32_t(code);
  std::string bytes = text_to_wire(name);
  r.payload.assign(bytes.begin(), bytes.end());
  r.payload.push_back(0);
  return r;
}
