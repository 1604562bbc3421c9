#include "app/single_instance.h"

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

bool check_single_instance() { return check_single_instance(single_instance_lock_path()); }

bool check_single_instance(const std::string& lock_path)
{
  if (g_lock_fd >= 0) return true;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(lock_path).parent_path();
  if (!dir.empty() && !std::filesystem::exists(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
  }
  const int fd = ::open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;  // EWOULDBLOCK: another client runs
  }
  g_lock_fd = fd;
  return true;
}

void close_instance_event()
{
  if (g_lock_fd < 0) return;
  ::flock(g_lock_fd, LOCK_UN);
  ::close(g_lock_fd);
  g_lock_fd = -1;
}
