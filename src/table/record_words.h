// Reading the header of a table record: bytes inside the little-endian
// words, and seat indexes checked against the table's seat count.
#pragma once

#include <cstdint>
#include <optional>

#include "net/records.h"

// Byte n (0..31) of the header as it stood on the wire.
inline uint8_t header_byte(const tableEventOut& h, int n)
{
  if (n < 0 || n >= 32) return 0;
  return uint8_t(uint32_t(h.w[n / 4]) >> (8 * (n % 4)));
}

// Word `word` as a seat index of a table with `seats` seats; nullopt when
// it is not one.
inline std::optional<int> header_seat(const tableEventOut& h, int word, int seats)
{
  int32_t s = h.w[word];
  if (s < 0 || s >= seats) return std::nullopt;
  return int(s);
}
