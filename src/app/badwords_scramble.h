// The scrambling of "badwords.def": the byte at offset i is XORed with byte
// i mod 4 of the 32-bit key in little-endian order. Applying it twice gives
// the text back. Shared by the client and the tool that writes the file.
#pragma once

#include <cstdint>
#include <string>

inline void badwords_scramble(std::string& data, uint32_t key)
{
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(static_cast<uint8_t>(data[i]) ^ ((key >> (8 * (i % 4))) & 0xFF));
}
