// The form in which the built-in CA list is kept inside the program: every
// byte XORed with a xorshift32 key stream. The list is public data; the
// scrambling only keeps it from being found or edited as plain text in the
// binary. Applying it twice gives the original back.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kCaScrambleSeed = 0x6D76636Bu;

inline void ca_scramble(unsigned char* data, size_t size)
{
  uint32_t state = kCaScrambleSeed;
  for (size_t i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    data[i] ^= static_cast<unsigned char>(state >> 24);
  }
}
