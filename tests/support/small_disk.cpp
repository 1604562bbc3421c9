/*
 * Mounts a 256 KiB tmpfs over a folder and lets a test fill it, free it or make it read-only. Both
 * constructors go through mount_disk(), whose outcome in ok_ decides whether the destructor has
 * anything to unmount. The destructor's body runs before dir_ is destroyed, so the mount is gone
 * when the temporary folder is removed.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kOptions = "size=256k,mode=0755";
constexpr const char* kFiller = ".filler";

}  // namespace

SmallDisk::SmallDisk() : path_(dir_.path()) { mount_disk(); }

SmallDisk::SmallDisk(const std::string& over) : path_(over) { mount_disk(); }

void SmallDisk::mount_disk()
{
  if (::unshare(CLONE_NEWNS) != 0) {
    why_ = std::string("no mount namespace: ") + std::strerror(errno);
    return;
  }
  // Nothing mounted here reaches the rest of the system.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", path_.c_str(), "tmpfs", 0, kOptions) != 0) {
    why_ = std::string("no tmpfs: ") + std::strerror(errno);
    return;
  }
  ok_ = true;
}

SmallDisk::~SmallDisk()
{
  if (ok_) ::umount2(path_.c_str(), MNT_DETACH);
}

std::string SmallDisk::read(const std::string& name) const
{
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool SmallDisk::fill()
{
  const int fd = ::open(file(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'x');
  // Whole blocks, then single bytes into the last partial one.
  while (::write(fd, block.data(), block.size()) > 0) {}
  while (::write(fd, block.data(), 1) > 0) {}
  // Read before close(), which may set errno itself.
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

bool SmallDisk::unfill() { return ::unlink(file(kFiller).c_str()) == 0; }

bool SmallDisk::set_read_only(bool read_only)
{
  // A remount to read-only fails with EBUSY while a file on the disk is open for writing, so
  // writers must close theirs first.
  const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, kOptions) == 0;
}
