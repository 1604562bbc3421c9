// Reading and writing a file in one piece, as raw bytes. Header-only so the
// build tools can use it without linking the common library.
#pragma once

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <string_view>

// False when the file cannot be opened or read; out is then unspecified.
inline bool read_whole_file(const std::filesystem::path& path, std::string& out)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {  // the stream buffer throws on a read error (a directory)
    return false;
  }
  return !in.bad();
}

// Replaces the file's contents; false when it cannot be created or written.
inline bool write_whole_file(const std::filesystem::path& path, std::string_view data)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  return !out.fail();
}
