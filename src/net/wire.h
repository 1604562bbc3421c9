// Byte layout of the records on the wire (all words little-endian):
//   client record: 24-byte tableEventIn header; when a payload of n > 0 bytes
//                  follows, bit 31 of word 0 is set, then n (32 bits), then
//                  the n bytes: 28 + n bytes in all.
//   server record: 32-byte tableEventOut header; when bit 31 of word 0 is set,
//                  a 32-bit length follows and, when it is not 0, that many
//                  payload bytes.
// Pure functions: the transport and the test server both use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/records.h"

inline void put_le32(uint8_t* p, uint32_t v)
{
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

inline uint32_t get_le32(const uint8_t* p)
{
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The whole client record in one buffer. False (and `out` empty) when the
// length is negative or above kMaxPayload, or a payload is missing.
bool encode_client_record(const tableEventIn& header, const void* payload, int length,
                          std::vector<uint8_t>& out);
// Reads a client record's header from 24 bytes (bit 31 left as it is).
tableEventIn decode_client_header(const uint8_t* bytes);

// A server record as the server writes it (the test server's side). A
// payload of 0 bytes with `with_length` writes bit 31 and a length of 0.
std::vector<uint8_t> encode_server_record(const tableEventOut& header, const void* payload,
                                          uint32_t length, bool with_length = false);
// Reads a server record's header from 32 bytes (bit 31 left as it is).
tableEventOut decode_server_header(const uint8_t* bytes);
