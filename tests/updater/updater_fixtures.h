// Helpers of the updater tests: gzip and zlib compression.
#pragma once

#include <zlib.h>

#include <stdexcept>
#include <string>

// Compresses a whole string in memory with a single zlib pass at level 9, where window_bits also
// picks the container format, and throws if setup or compression fails.
inline std::string deflate_with(const std::string& data, int window_bits)
{
  z_stream zs{};
  if (deflateInit2(&zs, 9, Z_DEFLATED, window_bits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound gives the worst-case size, so one Z_FINISH call can complete without an output
  // loop.
  std::string out(deflateBound(&zs, uLong(data.size())) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = uInt(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  int rc = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(zs.total_out);
  return out;
}

// Adding 16 to the 15-bit (32 KB) window makes zlib write a gzip wrapper.
inline std::string gzip(const std::string& data) { return deflate_with(data, 15 + 16); }
inline std::string zlib_compress(const std::string& data) { return deflate_with(data, 15); }
