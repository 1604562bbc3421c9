/*
 * Turns collected input bytes into 32-bit words, eleven bytes a word, from one pool shared by the
 * whole process.
 */
#include "app/entropy.h"

#include <algorithm>

namespace {
constexpr size_t take_size = 11;
EntropyPool g_pool;
}  // namespace

void EntropyPool::add(uint8_t b)
{
  if (count_ < capacity) {
    bytes_[count_++] = b;
    return;
  }
  for (uint8_t& x : bytes_) x ^= b;
}

uint32_t EntropyPool::take()
{
  if (count_ < take_size) return 0;
  uint32_t word = 0;
  for (size_t i = 0; i < 10; ++i) word |= static_cast<uint32_t>(bytes_[i] & 7u) << (3 * i);
  word |= static_cast<uint32_t>(bytes_[10] & 3u) << 30;
  // The rest moves to the front: with 13 bytes held, bytes 11 and 12 become 0 and 1.
  std::copy(bytes_.begin() + take_size, bytes_.begin() + count_, bytes_.begin());
  count_ -= take_size;
  return word;
}

void entropy_add(uint8_t b) { g_pool.add(b); }

uint32_t entropy_take() { return g_pool.take(); }
