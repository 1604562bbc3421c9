#include "scene/picture_size.h"

#include <fstream>

wxSize picture_file_size(const wxString& file)
{
  std::ifstream in(file.fn_str(), std::ios::binary);
  auto byte = [&in] { return in.get(); };
  const int first = byte(), second = byte();
  if (first == 0x89 && second == 'P') {
    // The signature's other six bytes, the header chunk's length and name,
    // then width and height, 4 bytes each, most significant first.
    in.seekg(16, std::ios::beg);
    int v[8];
    for (int& b : v) b = byte();
    if (!in) return wxSize(0, 0);
    const int w = v[0] << 24 | v[1] << 16 | v[2] << 8 | v[3], h = v[4] << 24 | v[5] << 16 | v[6] << 8 | v[7];
    return w > 0 && h > 0 && w <= 16384 && h <= 16384 ? wxSize(w, h) : wxSize(0, 0);
  }
  if (first != 0xFF || second != 0xD8) return wxSize(0, 0);
  for (int segments = 0; in && segments < 1000; ++segments) {
    int marker = byte();
    if (marker != 0xFF) return wxSize(0, 0);
    while (marker == 0xFF) marker = byte();
    if (marker < 0) return wxSize(0, 0);
    // Markers without a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    const int hi = byte(), lo = byte();
    if (hi < 0 || lo < 0) return wxSize(0, 0);
    const int length = hi << 8 | lo;
    if (length < 2) return wxSize(0, 0);
    // The frame headers (SOF0..SOF15 but DHT, JPG and DAC): precision,
    // height, width.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      int v[5];
      for (int& b : v) b = byte();
      if (!in) return wxSize(0, 0);
      const int w = v[3] << 8 | v[4], h = v[1] << 8 | v[2];
      return w > 0 && h > 0 ? wxSize(w, h) : wxSize(0, 0);
    }
    in.seekg(length - 2, std::ios::cur);
  }
  return wxSize(0, 0);
}
