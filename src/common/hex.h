// Hexadecimal digits, for the decoders of escapes, colours and stored keys.
#pragma once

#include <wx/unichar.h>

// The value 0..15 of a hexadecimal digit (either case), or -1.
constexpr int hex_value(char32_t c)
{
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

inline int hex_value(char c) { return hex_value(static_cast<char32_t>(static_cast<unsigned char>(c))); }
inline int hex_value(wxUniChar c) { return hex_value(static_cast<char32_t>(c.GetValue())); }
