// Record headers of the game-server protocol, as this program holds them.
// On the wire every word is a little-endian 32-bit number (see net/wire.h).
#pragma once

#include <cstdint>

// Bit 31 of word 0 on the wire: a 32-bit length and that many payload bytes
// follow the header. Cleared before a server record is handed on.
inline constexpr uint32_t kPayloadFlag = 0x80000000u;

// Largest payload this client accepts from the server or sends. The protocol
// sets no bound; the biggest real records (table lists, pictures) are far
// smaller, and a larger length is treated as a broken link.
inline constexpr uint32_t kMaxPayload = 16u * 1024u * 1024u;

// Header of a client record: six words (24 bytes on the wire).
struct tableEventIn {
  int32_t w[6] = {};

  int32_t msg() const { return w[0]; }
  // The 64-bit table or tournament id in words 1 (low) and 2 (high).
  uint64_t id() const { return uint64_t(uint32_t(w[1])) | (uint64_t(uint32_t(w[2])) << 32); }
  void set_id(uint64_t id)
  {
    w[1] = int32_t(uint32_t(id));
    w[2] = int32_t(uint32_t(id >> 32));
  }
};

// Header of a server record: eight words (32 bytes on the wire).
struct tableEventOut {
  int32_t w[8] = {};

  int32_t msg() const { return w[0]; }
  uint64_t id() const { return uint64_t(uint32_t(w[1])) | (uint64_t(uint32_t(w[2])) << 32); }
  void set_id(uint64_t id)
  {
    w[1] = int32_t(uint32_t(id));
    w[2] = int32_t(uint32_t(id >> 32));
  }
};

inline constexpr int kClientHeaderSize = 24;
inline constexpr int kServerHeaderSize = 32;
