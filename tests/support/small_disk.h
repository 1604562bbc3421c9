// A small disk of the test's own, to see how saves fail: a tmpfs mounted
// over a fresh folder in a mount namespace of this process (as root; the
// rest of the system never sees it). The test fills it or makes it
// read-only, and frees it again.
//
// A thread keeps the mount namespace it was started in: make the disk
// before starting the threads that are to write into it (the deferred
// writer). Processes started afterwards share it.
#pragma once

#include "support/temp_dir.h"

#include <string>

class SmallDisk {
public:
  SmallDisk();
  // Mounted over an existing folder, whose contents it hides.
  explicit SmallDisk(const std::string& over);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // False when this system lets the test have no namespace or tmpfs (not
  // root): the test is then skipped, with `why`.
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // The whole content of path()/name, or "" when it cannot be read.
  std::string read(const std::string& name) const;

  // Takes every free block (a write of one more byte fails with ENOSPC),
  // and gives them back.
  bool fill();
  bool unfill();
  // Remounts the disk read-only (EROFS) or writable again.
  bool set_read_only(bool read_only);

private:
  void mount_disk();

  TempDir dir_;
  std::string path_;
  bool ok_ = false;
  std::string why_;
};
