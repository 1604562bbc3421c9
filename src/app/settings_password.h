// The remembered password of "settings.ini": AES-256-GCM under a random key
// of the current user, kept in "$XDG_DATA_HOME/morvaskholdem/key" (else
// "~/.local/share/morvaskholdem/key"), created owner-only. Stored as
// upper-case hex of version (1) | nonce (12) | ciphertext | tag (16).
// Another user has another key and reads an empty password.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

// The text to store; "" for an empty password or when no key can be made
// (the password is then not remembered).
wxString protect_password(const wxString& password);

// The password from the stored text; "" when it cannot be turned back. Read
// also: an odd-length text is an old clear password, used unchanged; other
// hex is the old machine-bound form. Neither is ever written.
wxString unprotect_password(const wxString& stored);

// The key file of the current user.
std::string password_key_path();

// The old machine-bound form (read only): the check byte of this machine
// (from the first adapter address; high bit always set) and the decoding of
// bytes whose first byte is that check byte.
uint8_t machine_key_byte();
std::string read_machine_bound(const std::string& bytes, uint8_t key_byte);
// The running key after `c` at position `i` (shared with the tests' encoder).
inline uint8_t machine_key_next(uint8_t key, size_t i, uint8_t c)
{
  return static_cast<uint8_t>(key * 31u + i * 7u + c + 0x5Bu);
}
