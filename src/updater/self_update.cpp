#include "updater/self_update.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "common/atomic_file.h"
#include "common/debug.h"
#include "updater/install_lock.h"
#include "updater/update_files.h"

namespace upd {

namespace {

// The running file's path. Once that file was removed, or another one
// renamed over it (as a self-update does while an updater started from the
// old file runs), the kernel shows the path with " (deleted)" after it:
// that mark is no part of a name in the installation.
std::string self_exe()
{
  std::error_code ec;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return {};
  constexpr std::string_view mark = " (deleted)";
  if (path.size() > mark.size() && std::string_view(path).substr(path.size() - mark.size()) == mark) {
    // Unless a file of that very name is the one running.
    struct stat running {}, named {};
    const bool named_so = ::stat("/proc/self/exe", &running) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                          running.st_dev == named.st_dev && running.st_ino == named.st_ino;
    if (!named_so) {
      path.resize(path.size() - mark.size());
      debug_print("my own file was replaced while I run: '%s'\n", path.c_str());
    }
  }
  return path;
}

}  // namespace

std::string get_my_name()
{
  std::string name = std::filesystem::path(self_exe()).filename().string();
  debug_print("get_my_name(): '%s'\n", name.c_str());
  return name;
}

std::string get_my_path()
{
  std::string exe = self_exe();
  std::string dir = exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string();
  debug_print("get_my_path(): '%s'\n", dir.c_str());
  return dir;
}

bool is_own_updater_path(const std::string& my_dir, const std::string& my_name, const std::string& target)
{
  if (my_dir.empty() || my_name.rfind("tmp_", 0) != 0 || my_name.size() <= 4) return false;
  namespace fs = std::filesystem;
  fs::path t(target);
  if (t.is_relative()) t = fs::path(my_dir) / t;  // the working directory is my_dir
  fs::path expected = fs::path(my_dir) / my_name.substr(4);
  return t.lexically_normal() == expected.lexically_normal();
}

bool replace_updater(const std::string& my_dir, const std::string& my_name, const std::string& target,
                     std::string& error)
{
  if (!is_own_updater_path(my_dir, my_name, target)) {
    error = "refusing to replace '" + target + "'";
    return false;
  }
  const std::string dest = my_name.substr(4);
  std::string tmp;
  int dir = ::open(my_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = std::string("cannot open '") + my_dir + "': " + std::strerror(errno);
    return false;
  }
  int in = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = std::string("cannot read myself: ") + std::strerror(errno);
    ::close(dir);
    return false;
  }
  // A copy of this run's own (copies a killed run left are removed at the
  // start of the next run).
  int out = create_unique_file(dir, dest, ".new", 0755, tmp);
  if (out < 0) {
    error = std::string("cannot create a copy of '") + dest + "': " + std::strerror(errno);
    ::close(in);
    ::close(dir);
    return false;
  }
  bool ok = ::fchmod(out, 0755) == 0;
  char buffer[65536];
  while (ok) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = write_all(out, buffer, size_t(n));
  }
  if (ok) ok = ::fsync(out) == 0;
  if (::close(out) != 0) ok = false;
  ::close(in);
  if (ok) ok = ::renameat(dir, tmp.c_str(), dir, dest.c_str()) == 0;
  if (!ok) {
    error = std::string("copy failed: ") + std::strerror(errno);
    ::unlinkat(dir, tmp.c_str(), 0);
  }
  ::close(dir);
  return ok;
}

void exec_program(int fd, const std::string& shown_path, const std::vector<std::string>& argv, int hand_on_fd)
{
  // Sockets, pipes and files of this process are not the next program's.
  if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int other = 3; other < 65536; ++other) ::fcntl(other, F_SETFD, FD_CLOEXEC);
  }
  char magic[2] = {};
  if (::pread(fd, magic, sizeof magic, 0) == 2 && magic[0] == '#' && magic[1] == '!')
    ::fcntl(fd, F_SETFD, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The environment is built here rather than changed with setenv: other
  // threads of the toolkit may be reading it.
  const std::string lock_entry = std::string(lock_fd_variable) + "=" + std::to_string(hand_on_fd);
  const std::string lock_prefix = std::string(lock_fd_variable) + "=";
  std::vector<char*> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, lock_prefix.c_str(), lock_prefix.size()) != 0) env.push_back(*e);
  if (hand_on_fd >= 0) {
    ::fcntl(hand_on_fd, F_SETFD, 0);
    env.push_back(const_cast<char*>(lock_entry.c_str()));
  }
  env.push_back(nullptr);
  debug_print("exec '%s'\n", shown_path.c_str());
  ::fexecve(fd, args.data(), env.data());
  int saved = errno;
  if (hand_on_fd >= 0) ::fcntl(hand_on_fd, F_SETFD, FD_CLOEXEC);
  debug_print("exec '%s' failed: %s\n", shown_path.c_str(), std::strerror(saved));
  errno = saved;
}

}  // namespace upd
