// A little-endian byte builder for the lobby's record tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct payload_bytes {
  std::vector<uint8_t> b;
  payload_bytes& u8(uint8_t v) { b.push_back(v); return *this; }
  payload_bytes& u32(uint32_t v)
  {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  payload_bytes& u64(uint64_t v)
  {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  payload_bytes& str(const std::string& s)
  {
    // Byte by byte: an insert of the text into a small vector makes GCC 12
    // at -O3 warn wrongly (-Wstringop-overflow).
    for (char c : s) b.push_back(uint8_t(c));
    b.push_back(0);
    return *this;
  }
  const void* data() const { return b.data(); }
  size_t size() const { return b.size(); }
};
