#include "app/single_instance.h"

#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

int g_lock_fd = -1;

std::string env(const char* name)
{
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string single_instance_lock_path()
{
  const std::string runtime = env("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return runtime + "/morvaskholdem.lock";
  std::string cache = env("XDG_CACHE_HOME");
  if (cache.empty()) cache = env("HOME") + "/.cache";
  return cache + "/morvaskholdem/morvaskholdem.lock";
}

instance_t check_single_instance() { return check_single_instance(single_instance_lock_path()); }

instance_t check_single_instance(const std::string& lock_path)
{
  if (g_lock_fd >= 0) return instance_t::first;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(lock_path).parent_path();
  int dir_error = 0;
  if (!dir.empty() && !std::filesystem::exists(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    dir_error = ec.value();
    ::chmod(dir.c_str(), 0700);
  }
  const int fd = ::open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // A folder that could not be made says more than the missing file.
    if (errno == ENOENT && dir_error != 0) errno = dir_error;
    return instance_t::no_lock_file;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // Only a lock held elsewhere means another client runs; where the file
    // system has no locks (a home folder on a network mount without its
    // lock daemon) the client goes on without one, as the saves do.
    if (error == EWOULDBLOCK) return instance_t::another;
    errno = error;
    return file_locks_unsupported(error) ? instance_t::no_locks : instance_t::no_lock_file;
  }
  g_lock_fd = fd;
  return instance_t::first;
}

void close_instance_event()
{
  if (g_lock_fd < 0) return;
  ::flock(g_lock_fd, LOCK_UN);
  ::close(g_lock_fd);
  g_lock_fd = -1;
}
