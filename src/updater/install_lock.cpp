#include "updater/install_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/debug.h"

namespace upd {

namespace {

int g_inherited = -1;  // the descriptor a previous phase named, not yet checked
int g_lock = -1;
struct stat g_lock_dir {};  // the folder the lock is for

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The inherited descriptor, when it is open on the lock file in dir_fd and
// its description holds (or can take) the lock.
bool adopt_inherited(int dir_fd, const std::string& name)
{
  const int fd = g_inherited;
  g_inherited = -1;
  if (fd < 0) return false;
  struct stat have {}, want {};
  if (::fstat(fd, &have) != 0 || !S_ISREG(have.st_mode)) return false;
  if (::fstatat(dir_fd, name.c_str(), &want, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(have, want)) return false;
  // The same description that locked it may lock it again; any other
  // description fails here while the holder lives.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  g_lock = fd;
  debug_print("install lock handed on (fd %d)\n", fd);
  return true;
}

}  // namespace

void claim_inherited_lock()
{
  const char* v = std::getenv(lock_fd_variable);
  if (!v) return;
  char* end = nullptr;
  errno = 0;
  long fd = std::strtol(v, &end, 10);
  if (errno == 0 && end != v && *end == 0 && fd > 2 && fd < 1 << 20) g_inherited = int(fd);
  ::unsetenv(lock_fd_variable);
}

lock_state take_install_lock(const std::string& dir, std::string& error)
{
  if (g_lock >= 0) return lock_state::held;
  const std::string name = install_lock_name;
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    error = "cannot open '" + dir + "': " + std::strerror(errno);
    return lock_state::failed;
  }
  if (::fstat(dir_fd, &g_lock_dir) != 0) g_lock_dir = {};
  if (adopt_inherited(dir_fd, name)) {
    ::close(dir_fd);
    return lock_state::held;
  }
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::openat(dir_fd, name.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder we may not write to: an existing lock file still locks.
    fd = ::openat(dir_fd, name.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == ENOENT) {
      ::close(dir_fd);
      return lock_state::not_writable;
    }
  }
  const int saved = errno;
  ::close(dir_fd);
  if (fd < 0) {
    error = "cannot open '" + name + "': " + std::strerror(saved);
    return lock_state::failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "'" + name + "' is not a plain file";
    return lock_state::failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return lock_state::busy;
    error = "cannot lock '" + name + "': " + std::strerror(why);
    // No lock can be had here, by us or by another updater.
    if (why == ENOLCK || why == EOPNOTSUPP || why == ENOSYS) return lock_state::unavailable;
    return lock_state::failed;
  }
  g_lock = fd;
  return lock_state::held;
}

int install_lock_fd() { return g_lock; }

bool install_lock_covers(int dir_fd)
{
  struct stat st {};
  return g_lock >= 0 && ::fstat(dir_fd, &st) == 0 && g_lock_dir.st_ino != 0 && same_file(st, g_lock_dir);
}

void release_install_lock()
{
  if (g_lock >= 0) ::close(g_lock);
  g_lock = -1;
}

}  // namespace upd
