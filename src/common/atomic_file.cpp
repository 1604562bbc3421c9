#include "common/atomic_file.h"

#include "common/text_chars.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr std::string_view kCrashSuffix = ".crash";  // an earlier crash path's copy
// Where files cannot be locked, a temporary unchanged this long is a
// killed write's.
constexpr time_t kUnlockedTemporaryAgeS = 24 * 3600;

std::atomic<unsigned> g_counter{0};

std::string folder_of(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename in `folder` durable; a failure here costs only durability.
void sync_folder(const std::string& folder)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Appends the decimal digits of `v`; false when they do not fit.
bool append_number(unsigned long v, char* out, size_t& at, size_t size)
{
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  if (size - at <= n) return false;
  while (n > 0) out[at++] = digits[--n];
  return true;
}

bool all_digits(std::string_view s)
{
  if (s.empty()) return false;
  for (const char c : s)
    if (!is_digit(c)) return false;
  return true;
}

// Removes `path` when it is a regular file nobody holds locked. Where the
// file system has no locks, whether a writer holds it cannot be told: a
// temporary left unchanged for a day is no write in progress.
void remove_if_unheld(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
    else if (file_locks_unsupported(errno) && st.st_mtime + kUnlockedTemporaryAgeS < ::time(nullptr))
      ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

bool file_locks_unsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

bool write_all(int fd, const void* data, size_t size)
{
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool atomic_temp_name(const char* target, size_t target_size, char* out, size_t out_size)
{
  if (out_size <= target_size + kTempInfix.size()) return false;
  std::memcpy(out, target, target_size);
  size_t at = target_size;
  std::memcpy(out + at, kTempInfix.data(), kTempInfix.size());
  at += kTempInfix.size();
  if (!append_number(static_cast<unsigned long>(::getpid()), out, at, out_size) || out_size - at <= 1) return false;
  out[at++] = '.';
  if (!append_number(g_counter.fetch_add(1), out, at, out_size)) return false;
  out[at] = '\0';
  return true;
}

bool is_write_temporary(std::string_view file)
{
  if (file.size() > kCrashSuffix.size() && file.substr(file.size() - kCrashSuffix.size()) == kCrashSuffix) return true;
  // "<name>.tmp<digits>.<digits>", or ".w<digits>" at the end.
  const size_t infix = file.rfind(kTempInfix);
  if (infix == std::string_view::npos || infix == 0) return false;
  const std::string_view rest = file.substr(infix + kTempInfix.size());
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos || !all_digits(rest.substr(0, dot))) return false;
  std::string_view count = rest.substr(dot + 1);
  if (!count.empty() && count[0] == 'w') count.remove_prefix(1);
  return all_digits(count);
}

bool write_file_atomically(const std::string& target, std::string_view bytes, const atomic_write_t& how)
{
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  remove_stale_temporaries(folder_of(target), target.substr(target.rfind('/') + 1));
  struct stat old;
  const bool keep = how.keep_mode && ::stat(target.c_str(), &old) == 0;

  std::string temp(target.size() + 48, '\0');
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    if (!atomic_temp_name(target.data(), target.size(), temp.data(), temp.size())) {
      errno = ENAMETOOLONG;
      return false;
    }
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, how.mode);
    if (fd < 0) {
      if (errno != EEXIST) return false;
      continue;
    }
    // Held until the rename: the lock tells a cleaner the file is in use.
    // A cleaner that took the file between open and lock has unlinked it.
    // A file system without locks (a network folder whose lock service is
    // missing) has no such cleaner: the write goes on without.
    int error = 0, locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
    if (locked != 0 && !file_locks_unsupported(errno)) error = errno;
    struct stat own {};
    if (error == 0 && ::fstat(fd, &own) != 0) error = errno;
    if (error != 0 || own.st_nlink == 0) {
      if (error != 0) ::unlink(temp.c_str());
      ::close(fd);
      fd = -1;
      // Anything but a cleaner's unlink fails again on the next name.
      if (error != 0) {
        errno = error;
        return false;
      }
    }
  }
  if (fd < 0) return false;
  const std::string temp_name = temp.c_str();

  bool ok = true;
  if (keep) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  else if (!how.keep_mode) ok = ::fchmod(fd, how.mode) == 0;
  ok = ok && write_all(fd, bytes) && ::fsync(fd) == 0;
  // Renamed while still open and locked, so no cleaner can take it first;
  // the data reached the disk (fsync) before, so the close cannot lose any.
  ok = ok && (how.rename ? how.rename(temp_name.c_str(), target.c_str()) : ::rename(temp_name.c_str(), target.c_str())) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(temp_name.c_str());
    errno = error;
    return false;
  }
  sync_folder(folder_of(target));
  return true;
}

void remove_stale_temporaries(const std::string& folder, const std::string& name)
{
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view file = e->d_name;
    if (!is_write_temporary(file)) continue;
    if (!name.empty() && (file.substr(0, name.size()) != name ||
                          (file.substr(name.size(), kTempInfix.size()) != kTempInfix &&
                           file.substr(name.size()) != kCrashSuffix)))
      continue;
    remove_if_unheld(folder + "/" + e->d_name);
  }
  ::closedir(d);
}
