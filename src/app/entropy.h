// A small pool of bytes from the player's own input (mouse moves, sent chat)
// that the table window packs into one word of each action record. Not a
// source of cryptographic randomness. GUI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class EntropyPool {
public:
  static constexpr size_t capacity = 128;

  // Appends the byte, or once the pool is full XORs it into every byte.
  void add(uint8_t b);
  // With at least eleven bytes held: the low three bits of bytes 0..9 and
  // the low two bits of byte 10, packed from bit 0 up; the eleven bytes
  // leave the pool. Otherwise 0 and the pool is unchanged.
  uint32_t take();

  size_t count() const { return count_; }
  const std::array<uint8_t, capacity>& bytes() const { return bytes_; }

private:
  std::array<uint8_t, capacity> bytes_{};
  size_t count_ = 0;
};

// The process-wide pool.
void entropy_add(uint8_t b);
uint32_t entropy_take();
