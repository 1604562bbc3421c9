// What the updater knows about files: the download job, the checks on the
// names an update list may give, MD5 digests, and confined storing of a
// download (inflated into a part file of its own, checked, then renamed into
// place).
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
// The list as it arrives: a list of max_list_size compresses to about that
// or less, so anything much larger is refused while it arrives, before it
// is held whole.
inline constexpr uint64_t max_list_body_size = 4u << 20;
inline constexpr uint64_t max_body_size = 256ull << 20;             // a response body
inline constexpr uint64_t max_file_size = 512ull << 20;             // an inflated file
inline constexpr uint64_t file_inflate_ratio = 20;                  // ... or this many times its download
inline constexpr uint64_t min_file_allowance = 1u << 20;            // small files may inflate this far

// The largest an inflated file of `compressed` bytes may become.
uint64_t inflated_limit(uint64_t compressed, bool keep_in_memory);

// A name from the update list: relative, "/"-separated segments that are
// not empty, "." or "..", with no backslash and no control character.
bool is_safe_relative_path(const std::string& name);

// Opens for reading the file `name` (a name that passes
// is_safe_relative_path) inside the directory `root`, so that what is read
// or run is really a file of the installation:
//   - every directory on the way is opened with O_NOFOLLOW | O_DIRECTORY,
//     so a symbolic link anywhere in the name is refused;
//   - the file itself is opened with O_NOFOLLOW | O_NONBLOCK (a FIFO never
//     blocks the open) and refused unless it is a regular file.
// Returns a close-on-exec descriptor, or -1 with `error` set.
int open_installed_file(const std::string& root, const std::string& name, std::string& error);

// Lower-case hex MD5 of an open file from its start (read in 1 MiB
// pieces); "" on a read error.
std::string fd_md5(int fd);
// The digest of the installed file `name` (opened as above); "" when it
// cannot be opened, so a missing, linked or special file never matches.
std::string installed_md5(const std::string& root, const std::string& name);
bool is_installed_current(const std::string& root, const std::string& name, const std::string& digest);
// The same for a path (no symbolic link as its last part, regular files
// only, never blocking).
std::string file_md5(const std::string& file);
std::string md5_hex(const void* data, size_t size);
// Two hex digests are equal, letter case ignored (empty never matches).
bool same_digest(const std::string& have, const std::string& digest);
// The file's digest equals `digest`, letter case ignored.
bool is_file_current(const std::string& file, const std::string& digest);

// Creates a new, empty file "<base>.~<six random letters or digits><suffix>"
// in dir_fd (O_EXCL, never through a link) with `mode`, its name in `name`:
// no other process can be writing to it. Returns the descriptor
// (close-on-exec), or -1 with errno set.
int create_unique_file(int dir_fd, const std::string& base, const std::string& suffix, unsigned mode,
                       std::string& name);
// Whether `entry` is such a file of `base`.
bool is_unique_file_of(const std::string& entry, const std::string& base, const std::string& suffix);
// Whether `entry` is a part file of a download, "<name>.~XXXXXX.part".
bool is_part_file_name(const std::string& entry);

// How long a part file or updater copy must have stood unchanged before an
// updater without the installation lock takes it for a killed run's: a
// running one writes its part file in one go once the download is in, and
// renames it within minutes even on a slow network folder.
inline constexpr int64_t leftover_age_without_lock_s = 24 * 60 * 60;

// Removes what a run that was killed between making and renaming its files
// left in the installation `root`: the part files of downloads anywhere in
// the tree, and the copies of the self-update ("<updater>.~XXXXXX.new",
// `updater_name` without its "tmp_") in the folder itself. Only regular
// files are removed, and no symbolic link is followed on the way. A process
// that holds the installation lock removes all of them (no other updater
// writes there); any other only those unchanged for
// leftover_age_without_lock_s, since another updater may be writing its own
// at this moment. Returns how many it removed.
int remove_leftover_files(const std::string& root, const std::string& updater_name);

// Why a download could not be stored: its data was damaged, too large or
// not the listed file, or the installation could not take it.
enum class store_fault { none, data, local };

// Stores one download under the installation directory `root`.
//   - local names ending exactly in ".gz" are inflated (zlib or gzip) and
//     stored without it; anything else is stored as received;
//   - to a file: missing directories are made 0755 without following links,
//     the data goes to a part file of this run's own, "<name>.~XXXXXX.part"
//     (0755 for executables, else 0644), every
//     write and the end of the stream are checked, the file is synced, its
//     MD5 compared with job.md5, and only then renamed over <name>;
//   - in memory (held != null): the inflated bytes go to *held.
// On failure nothing is left behind, the old file is intact, `error` says
// why and `fault` (when given) which kind of failure it was.
bool store_download(const std::string& root, const download_job_t& job, const std::string& data,
                    std::string* held, std::string& error, store_fault* fault = nullptr);

}  // namespace upd
