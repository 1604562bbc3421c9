// A prefix and a number as one text ("p17"). Built by appending: GCC 12 at
// -O3 warns wrongly (-Wrestrict) about a literal put before a temporary
// string, as in "p" + std::to_string(17).
#pragma once

#include <string>

template <class Int>
std::string numbered(const char* prefix, Int n)
{
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}
