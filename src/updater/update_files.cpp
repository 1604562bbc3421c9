/*
 * Turns downloaded bytes into installed files and compares files with their MD5 digests.
 * store_download() inflates a .gz download, hashes it and either returns the result in memory or
 * writes it to a uniquely named part file, which replaces the target only after the sync and the
 * digest check. Names below the root are opened folder by folder from an open descriptor, and a
 * symbolic link at any of these steps is refused. The digest functions return an empty string on
 * failure, which same_digest() never matches. The fixed pattern of the temporary names lets
 * remove_leftover_files() recognise what a stopped run left behind.
 */
#include "updater/update_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "common/atomic_file.h"
#include "common/debug.h"
#include "updater/install_lock.h"

namespace upd {

namespace {

// A running MD5. One failed step clears ok for good, and hex() then returns an empty string
// instead of the digest of part of the data. hex() finishes the context, so it is called once,
// after the last update().
struct md5_ctx {
  md5_ctx() : ctx(EVP_MD_CTX_new()) { ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1; }
  ~md5_ctx() { EVP_MD_CTX_free(ctx); }
  void update(const void* p, size_t n)
  {
    if (ok && n) ok = EVP_DigestUpdate(ctx, p, n) == 1;
  }
  std::string hex()
  {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ok || EVP_DigestFinal_ex(ctx, digest, &len) != 1) return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
      // High half first: the byte 0x3f becomes "3f".
      out += digits[digest[i] >> 4];
      out += digits[digest[i] & 15];
    }
    return out;
  }
  EVP_MD_CTX* ctx;
  bool ok = false;
};

// Owns one descriptor and closes it on every way out of a function. Copying is deleted because two
// owners would close the same number twice.
struct fd_closer {
  int fd = -1;
  explicit fd_closer(int f) : fd(f) {}
  ~fd_closer()
  {
    if (fd >= 0) ::close(fd);
  }
  fd_closer(const fd_closer&) = delete;
  fd_closer& operator=(const fd_closer&) = delete;
};

// Keeps empty segments, so that is_safe_relative_path() can refuse them: "a//b" gives "a", "" and
// "b". The result holds at least one part, which lets callers use back() unchecked.
std::vector<std::string> split_path(const std::string& name)
{
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Opens every directory of `dirs` below root_fd (with `create`, making the
// missing ones 0755 first), never following a symbolic link. -1 on failure.
int open_confined_dir(int root_fd, const std::vector<std::string>& dirs, bool create, std::string& error)
{
  // Works on a duplicate, because the loop closes each folder once the next is open, while root_fd
  // stays the caller's. With no folders to open, the duplicate itself is returned; either way the
  // caller closes the result.
  int fd = ::fcntl(root_fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot open the installation directory: ") + std::strerror(errno);
    return -1;
  }
  for (const std::string& d : dirs) {
    // EEXIST may also mean a plain file or a link of that name; the open below then fails on it.
    if (create && ::mkdirat(fd, d.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create directory '" + d + "': " + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    int next = ::openat(fd, d.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // close() may overwrite errno, so the reason for a failed open is saved first.
    int saved = errno;
    ::close(fd);
    if (next < 0) {
      error = "cannot open directory '" + d + "': " + std::strerror(saved);
      return -1;
    }
    fd = next;
  }
  return fd;
}

// Opens `file` in dir_fd for reading: not through a link, never blocking,
// a regular file only. -1 on failure.
int open_regular_at(int dir_fd, const std::string& file, std::string& error)
{
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the type check
  // could refuse it. The flag is taken off again below, once the file is known to be regular.
  int fd = ::openat(dir_fd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open '" + file + "': " + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "'" + file + "' is not a regular file";
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Feeds the data, inflated when `compressed`, to `sink` in pieces of at
// most 16 KiB; false on a damaged or short stream, past `limit`, or when
// the sink refuses a piece.
template <class Sink>
bool produce(const std::string& data, bool compressed, uint64_t limit, Sink&& sink, std::string& error)
{
  if (!compressed) {
    if (data.size() > limit) {
      error = "file too large";
      return false;
    }
    // Data of 40000 bytes goes out as 16384, 16384 and 7232 bytes. Empty data calls the sink not
    // once and succeeds.
    for (size_t off = 0; off < data.size(); off += 16384)
      if (!sink(data.data() + off, std::min<size_t>(16384, data.size() - off))) return false;
    return true;
  }
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // zlib or gzip header
    error = "inflate init failed";
    return false;
  }
  // The stream lives on the stack; the pointer only makes sure inflateEnd() runs on each return
  // below.
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
  unsigned char out[16384];
  uint64_t produced = 0;
  size_t offset = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    // avail_in is narrower than size_t, so the input is handed over in steps of at most 1 GiB, the
    // next one when the last is used up.
    if (zs.avail_in == 0 && offset < data.size()) {
      size_t n = std::min<size_t>(data.size() - offset, 1u << 30);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + offset));
      zs.avail_in = uInt(n);
      offset += n;
    }
    zs.next_out = out;
    zs.avail_out = sizeof out;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      // Z_BUF_ERROR here means the input ended before the stream did.
      error = rc == Z_BUF_ERROR ? "compressed data cut short" : "compressed data damaged";
      return false;
    }
    size_t got = sizeof out - zs.avail_out;
    produced += got;
    // Checked before the sink sees the piece, so the sink never receives more than `limit` bytes,
    // however far the stream would inflate.
    if (produced > limit) {
      error = "inflated data too large";
      return false;
    }
    if (got && !sink(reinterpret_cast<const char*>(out), got)) return false;
  }
  return true;
}

}  // namespace

// Creates the file as base, ".~", six random letters or digits, then suffix, such as
// "a.dat.~Xk3f9Q.part", and returns it open for writing. O_EXCL makes a name that is already taken
// fail, even when a link holds it; only that failure is retried with new letters, up to 100 times.
// On -1, errno tells the caller why.
int create_unique_file(int dir_fd, const std::string& base, const std::string& suffix, unsigned mode,
                       std::string& name)
{
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
      // Without the kernel's randomness: the process id and the clock.
      unsigned long long x = (unsigned long long)::getpid() * 2654435761u ^ (unsigned long long)::clock() ^
                             (unsigned long long)attempt << 40;
      for (unsigned char& r : random) {
        r = (unsigned char)x;
        x = x * 6364136223846793005ull + 1442695040888963407ull;
      }
    }
    std::string candidate = base + ".~";
    for (unsigned char r : random) candidate += letters[r % 62];
    candidate += suffix;
    int fd = ::openat(dir_fd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Matches the names create_unique_file() builds. The total length is fixed first, so the offsets
// below stay inside the string: base "game" with ".new" needs 4 + 2 + 6 + 4 = 16 characters, as in
// "game.~Ab12Cd.new".
bool is_unique_file_of(const std::string& entry, const std::string& base, const std::string& suffix)
{
  const size_t n = base.size() + 2 + 6 + suffix.size();
  if (entry.size() != n || entry.compare(0, base.size(), base) != 0 || entry.compare(base.size(), 2, ".~") != 0 ||
      entry.compare(n - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = base.size() + 2; i < base.size() + 8; ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

bool is_part_file_name(const std::string& entry)
{
  static const std::string suffix = ".part";
  // The pattern takes 13 characters and the rest is the base, which must not be empty:
  // "a.~Ab12Cd.part" has 14 and gives the base "a".
  const size_t fixed = 2 + 6 + suffix.size();
  return entry.size() > fixed && is_unique_file_of(entry, entry.substr(0, entry.size() - fixed), suffix);
}

namespace {

// Deeper than any name an update list may give (1024 characters).
constexpr int max_leftover_depth = 512;

struct leftover_sweep_t {
  std::string updater_copy_base;  // "<updater>": its copies are "<updater>.~XXXXXX.new" at the top
  time_t older_than = 0;          // a file changed at or after this time stays; 0: none stays
  int removed = 0;

  bool is_old_enough(const struct stat& st) const
  {
    return older_than == 0 || st.st_mtime < older_than;
  }

  // `dir_fd` is the folder `path` ("" at the top) of the installation.
  void sweep(int dir_fd, const std::string& path, int depth)
  {
    // closedir() closes the descriptor it was given, and dir_fd is still needed below, so the
    // listing gets a duplicate. A duplicate shares its read position with the original, hence the
    // rewind. The listing is read to its end and closed before anything is removed or entered.
    int fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
      ::close(fd);
      return;
    }
    ::rewinddir(d);
    std::vector<std::string> leftovers, folders;
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const bool leftover = is_part_file_name(name) ||
                            (depth == 0 && is_unique_file_of(name, updater_copy_base, ".new"));
      // Some file systems report no entry type. Such entries are tried as folders, and O_DIRECTORY
      // refuses those that are not.
      if (leftover)
        leftovers.push_back(name);
      else if (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN)
        folders.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : leftovers) {
      struct stat st {};
      if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      // A folder that merely bears a leftover's name is searched like the others and not removed.
      if (S_ISDIR(st.st_mode)) folders.push_back(name);
      if (!S_ISREG(st.st_mode) || !is_old_enough(st)) continue;
      if (::unlinkat(dir_fd, name.c_str(), 0) == 0) {
        debug_print("removed '%s%s', left by a run that was stopped\n", path.c_str(), name.c_str());
        ++removed;
      }
    }
    // A name of 1024 characters has at most 512 segments, so its folders lie within this depth.
    // Leftovers in the current folder have already been handled.
    if (depth >= max_leftover_depth) return;
    for (const std::string& name : folders) {
      // Never through a link: a folder that is one is not ours to clean.
      int sub = ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (sub < 0) continue;
      sweep(sub, path + name + "/", depth + 1);
      ::close(sub);
    }
  }
};

}  // namespace

int remove_leftover_files(const std::string& root, const std::string& updater_name)
{
  int root_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) return 0;
  fd_closer closer(root_fd);
  leftover_sweep_t sweep;
  // A run under the name "tmp_X" looks for the copies of "X".
  sweep.updater_copy_base = updater_name.rfind("tmp_", 0) == 0 ? updater_name.substr(4) : updater_name;
  // Without the installation lock another updater may be writing its part files right now, so only
  // files past the age margin are removed. With the lock, age does not matter.
  if (!install_lock_covers(root_fd)) sweep.older_than = ::time(nullptr) - leftover_age_without_lock_s;
  sweep.sweep(root_fd, std::string(), 0);
  return sweep.removed;
}

// The allowance grows with the size of the download, but has a floor that leaves small files room
// and a ceiling that wins over both. For a download held in memory its size plays no part.
uint64_t inflated_limit(uint64_t compressed, bool keep_in_memory)
{
  if (keep_in_memory) return max_list_size;
  uint64_t by_ratio = std::max(compressed * file_inflate_ratio, min_file_allowance);
  return std::min(by_ratio, max_file_size);
}

bool is_safe_relative_path(const std::string& name)
{
  if (name.empty() || name.size() > 1024) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  // "data/a.dat" passes. "/a", "a/" and "a//b" each contain an empty segment and are refused, as
  // is "a/../b". A segment of 200 characters plus the 13 of a part file's pattern still fits the
  // usual limit of 255 bytes for a file name.
  for (const std::string& seg : split_path(name))
    if (seg.empty() || seg == "." || seg == ".." || seg.size() > 200) return false;
  return true;
}

std::string md5_hex(const void* data, size_t size)
{
  md5_ctx md5;
  md5.update(data, size);
  return md5.hex();
}

std::string fd_md5(int fd)
{
  md5_ctx md5;
  std::vector<char> buffer(1u << 20);
  off_t at = 0;
  for (;;) {
    // pread() leaves the descriptor's own position alone, so the caller can go on using the very
    // file that was hashed. A read error gives an empty string, never the digest of a partly read
    // file.
    ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string();
    }
    if (n == 0) break;
    md5.update(buffer.data(), size_t(n));
    at += n;
  }
  return md5.hex();
}

// Returns a descriptor the caller must close, or -1 with the reason in `error`. Missing folders
// are not created here.
int open_installed_file(const std::string& root, const std::string& name, std::string& error)
{
  if (!is_safe_relative_path(name)) {
    error = "unsafe name '" + name + "'";
    return -1;
  }
  int root_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) {
    error = std::string("cannot open the installation directory: ") + std::strerror(errno);
    return -1;
  }
  fd_closer root_closer(root_fd);
  std::vector<std::string> dirs = split_path(name);
  const std::string file = dirs.back();
  dirs.pop_back();
  int dir_fd = open_confined_dir(root_fd, dirs, false, error);
  if (dir_fd < 0) return -1;
  fd_closer dir_closer(dir_fd);
  return open_regular_at(dir_fd, file, error);
}

std::string installed_md5(const std::string& root, const std::string& name)
{
  debug_print("md5 for '%s'...\n", name.c_str());
  std::string error;
  int fd = open_installed_file(root, name, error);
  if (fd < 0) {
    debug_print("%s\n", error.c_str());
    return std::string();
  }
  fd_closer closer(fd);
  std::string hex = fd_md5(fd);
  debug_print("%s\n", hex.c_str());
  return hex;
}

bool is_installed_current(const std::string& root, const std::string& name, const std::string& digest)
{
  // A missing or unreadable file has an empty digest and so counts as not current.
  return same_digest(installed_md5(root, name), digest);
}

std::string file_md5(const std::string& file)
{
  debug_print("md5 for '%s'...\n", file.c_str());
  std::string error;
  // The path is used as given, absolute or relative to the working directory, without the name
  // check and folder walk of open_installed_file().
  int fd = open_regular_at(AT_FDCWD, file, error);
  if (fd < 0) return std::string();
  fd_closer closer(fd);
  std::string hex = fd_md5(fd);
  debug_print("%s\n", hex.c_str());
  return hex;
}

bool same_digest(const std::string& have, const std::string& digest)
{
  // An empty string on either side gives false, so a failed hash never passes for a match. Upper
  // and lower case hex digits are equal.
  if (have.empty() || have.size() != digest.size()) return false;
  return std::equal(have.begin(), have.end(), digest.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool is_file_current(const std::string& file, const std::string& digest) { return same_digest(file_md5(file), digest); }

// With `held` the result stays in memory and no file is touched; otherwise it is installed under
// `root`. On failure, `fault` tells the two causes apart: `data` for the downloaded bytes or the
// name, `local` for the installation.
bool store_download(const std::string& root, const download_job_t& job, const std::string& data,
                    std::string* held, std::string& error, store_fault* fault)
{
  error.clear();
  store_fault ignored = store_fault::none;
  store_fault& kind = fault ? *fault : ignored;
  kind = store_fault::data;  // until the data has been produced
  const std::string& name = job.local_name;
  if (!is_safe_relative_path(name)) {
    error = "unsafe local name '" + name + "'";
    return false;
  }
  std::vector<std::string> parts = split_path(name);
  std::string file = parts.back();
  parts.pop_back();
  size_t dot = file.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : file.substr(dot + 1);
  const bool compressed = ext == "gz";
  // "maps/a.dat.gz" is installed as "a.dat" in "maps"; a name without the ending is stored as it
  // came. The name ".gz" leaves nothing and is refused below.
  if (compressed) file.erase(dot);
  debug_print("directory: '%zu parts', filename='%s', ext='%s', to_file=%d\n", parts.size(), file.c_str(),
              ext.c_str(), held ? 0 : 1);
  debug_print("data_size=%zu\nzipped=%d\n", data.size(), compressed ? 1 : 0);
  if (file.empty()) {
    error = "empty file name";
    return false;
  }
  const uint64_t limit = inflated_limit(data.size(), held != nullptr);

  if (held) {
    std::string out;
    bool ok = produce(data, compressed, limit,
                      [&](const char* p, size_t n) {
                        out.append(p, n);
                        return true;
                      },
                      error);
    if (!ok) return false;
    // The digest is that of the inflated bytes, not of the download. A job without a digest skips
    // the check. `held` is assigned only after it, so a failure leaves the caller's string as it
    // was.
    if (!job.md5.empty() && !same_digest(md5_hex(out.data(), out.size()), job.md5)) {
      error = "digest mismatch";
      return false;
    }
    *held = std::move(out);
    kind = store_fault::none;
    return true;
  }

  int root_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) {
    error = "cannot open the installation directory";
    kind = store_fault::local;
    return false;
  }
  fd_closer root_closer(root_fd);
  int dir_fd = open_confined_dir(root_fd, parts, true, error);
  if (dir_fd < 0) {
    kind = store_fault::local;
    return false;
  }
  fd_closer dir_closer(dir_fd);

  const mode_t mode = job.executable ? 0755 : 0644;
  // A part file of this run's own: another process's is never touched.
  std::string part;
  int fd = create_unique_file(dir_fd, file, ".part", mode, part);
  if (fd < 0) {
    error = "cannot create '" + name + "': " + std::strerror(errno);
    kind = store_fault::local;
    return false;
  }
  bool ok = ::fchmod(fd, mode) == 0;  // the umask may have taken bits away
  if (!ok) error = std::string("cannot set the mode: ") + std::strerror(errno);
  // Follows whose fault a failure is: true after a failed chmod or write, false while produce()
  // itself can find the data damaged.
  bool local = !ok;
  md5_ctx md5;
  if (ok)
    ok = produce(data, compressed, limit,
                 [&](const char* p, size_t n) {
                   md5.update(p, n);
                   if (write_all(fd, p, n)) return true;
                   error = std::string("write error: ") + std::strerror(errno);
                   local = true;
                   return false;
                 },
                 error);
  if (ok) local = true;  // from here on only the installation can fail
  // The contents must be on disk before the rename; otherwise a power loss could leave the final
  // name on an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    error = std::string("sync error: ") + std::strerror(errno);
    ok = false;
  }
  // The descriptor is closed in any case, but its error counts only when nothing failed earlier,
  // so the first message is kept.
  if (::close(fd) != 0 && ok) {
    error = std::string("close error: ") + std::strerror(errno);
    ok = false;
  }
  if (ok && !job.md5.empty()) {
    if (!same_digest(md5.hex(), job.md5)) {
      error = "digest mismatch for '" + name + "'";
      // A wrong digest is the download's fault, although all writing succeeded.
      local = false;
      ok = false;
    }
  }
  // Both names are in the same folder, so the rename swaps the file in one step: a reader finds
  // the old file or the complete new one. The folder sync after it makes the new entry itself
  // lasting.
  if (ok && ::renameat(dir_fd, part.c_str(), dir_fd, file.c_str()) != 0) {
    error = "cannot replace '" + file + "': " + std::strerror(errno);
    ok = false;
  }
  // Every failure after the part file was created ends here, so the part file is removed and the
  // installed file is left as it was.
  if (!ok) {
    kind = local ? store_fault::local : store_fault::data;
    ::unlinkat(dir_fd, part.c_str(), 0);
    return false;
  }
  ::fsync(dir_fd);
  kind = store_fault::none;
  return true;
}

}  // namespace upd
