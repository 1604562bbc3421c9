// What the updater knows about files: the download job, the checks on the
// names an update list may give, MD5 digests, and confined storing of a
// download (inflated into "<name>.part", checked, then renamed into place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace upd {

// One queued download. Names use "/" as separator.
struct download_job_t {
  std::string remote_path;   // path part of the URL
  std::string local_name;    // relative to the installation directory
  bool executable = false;   // stored 0755 (else 0644)
  bool keep_in_memory = false;
  std::string md5;           // expected digest of the stored result; empty: not checked
};

// Limits of what a download may become.
inline constexpr uint64_t max_list_size = 1u << 20;                 // the update list, inflated
inline constexpr uint64_t max_body_size = 256ull << 20;             // a response body
inline constexpr uint64_t max_file_size = 512ull << 20;             // an inflated file
inline constexpr uint64_t file_inflate_ratio = 20;                  // ... or this many times its download
inline constexpr uint64_t min_file_allowance = 1u << 20;            // small files may inflate this far

// The largest an inflated file of `compressed` bytes may become.
uint64_t inflated_limit(uint64_t compressed, bool keep_in_memory);

// A name from the update list: relative, "/"-separated segments that are
// not empty, "." or "..", with no backslash and no control character.
bool is_safe_relative_path(const std::string& name);

// Lower-case hex MD5 of the file's contents (read in 1 MiB pieces); "" when
// it cannot be opened. Symbolic links are not followed.
std::string file_md5(const std::string& file);
std::string md5_hex(const void* data, size_t size);
// Two hex digests are equal, letter case ignored (empty never matches).
bool same_digest(const std::string& have, const std::string& digest);
// The file's digest equals `digest`, letter case ignored.
bool is_file_current(const std::string& file, const std::string& digest);

// Stores one download under the installation directory `root`.
//   - local names ending exactly in ".gz" are inflated (zlib or gzip) and
//     stored without it; anything else is stored as received;
//   - to a file: missing directories are made 0755 without following links,
//     the data goes to "<name>.part" (0755 for executables, else 0644), every
//     write and the end of the stream are checked, the file is synced, its
//     MD5 compared with job.md5, and only then renamed over <name>;
//   - in memory (held != null): the inflated bytes go to *held.
// On failure nothing is left behind, the old file is intact, and `error`
// says why.
bool store_download(const std::string& root, const download_job_t& job, const std::string& data,
                    std::string* held, std::string& error);

}  // namespace upd
