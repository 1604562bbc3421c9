#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/whole_file.h"
#include "support/temp_dir.h"
#include "updater/install_lock.h"
#include "updater/self_update.h"
#include "updater/upd_event.h"

using namespace upd;

TEST(UpdaterEvent, CopiesOwnTheirBlob)
{
  upd::wxPokerEvent a(UPD_EVT_PROGRESS);
  a.set_value(int64_t(3) << 40);
  a.set_total(int64_t(4) << 40);
  a.set_text("/files/a.gz");
  std::unique_ptr<wxEvent> clone(a.Clone());
  auto* b = static_cast<upd::wxPokerEvent*>(clone.get());
  ASSERT_NE(b->get_blob(), a.get_blob());
  a.free_blob();
  EXPECT_EQ(b->get_text(), "/files/a.gz");
  EXPECT_EQ(b->get_value(), int64_t(3) << 40);
  EXPECT_EQ(b->get_total(), int64_t(4) << 40);
  EXPECT_EQ(b->GetId(), UPD_EVT_PROGRESS);
  EXPECT_EQ(b->GetEventType(), wxEVT_UPD);

  // Assigning an event without a blob frees the target's.
  upd::wxPokerEvent none(UPD_EVT_ERROR);
  *b = none;
  EXPECT_EQ(b->get_blob(), nullptr);
  EXPECT_EQ(b->get_blob_size(), 0);

  upd::wxPokerEvent empty;
  empty.set_text("");
  EXPECT_EQ(empty.get_blob_size(), 1);
  EXPECT_EQ(empty.get_blob()[0], '\0');
  // Held bytes may contain zeros; their count is the value.
  const std::string bytes("a\0b", 3);
  empty.set_bytes(bytes.data(), bytes.size());
  EXPECT_EQ(std::string(empty.get_blob(), 3), bytes);
  empty = empty;
  EXPECT_EQ(std::string(empty.get_blob(), 3), bytes);
}

TEST(SelfUpdate, TheSecondPhaseReplacesOnlyTheUpdaterBesideIt)
{
  struct {
    const char* dir;
    const char* name;
    const char* target;
    bool ok;
  } cases[] = {
      {"/opt/m", "tmp_upd", "./upd", true},
      {"/opt/m", "tmp_upd", "/opt/m/upd", true},
      {"/opt/m", "tmp_upd", "/opt/m/./upd", true},
      {"/opt/m", "tmp_upd", "upd", true},
      {"/opt/m", "tmp_upd", "/opt/m/other", false},
      {"/opt/m", "tmp_upd", "/etc/passwd", false},
      {"/opt/m", "tmp_upd", "../m2/upd", false},
      {"/opt/m", "tmp_upd", "./tmp_upd", false},
      {"/opt/m", "upd", "./upd", false},     // not started as the temporary copy
      {"/opt/m", "tmp_", "./", false},
      {"", "tmp_upd", "./upd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(is_own_updater_path(c.dir, c.name, c.target), c.ok);
  }

  TempDir dir;
  std::string error;
  dir.write("upd", "old updater");
  EXPECT_FALSE(replace_updater(dir.path(), "tmp_upd", dir.file("victim"), error));
  EXPECT_FALSE(std::filesystem::exists(dir.file("victim")));
  ASSERT_TRUE(replace_updater(dir.path(), "tmp_upd", "./upd", error)) << error;
  std::string copied, self;
  ASSERT_TRUE(read_whole_file(dir.file("upd"), copied));
  ASSERT_TRUE(read_whole_file("/proc/self/exe", self));
  EXPECT_TRUE(copied == self);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("upd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  for (auto& e : std::filesystem::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".new");
}

TEST(SelfUpdate, OwnNameAndDirectoryComeFromTheRunningFile)
{
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(get_my_name(), exe.filename().string());
  EXPECT_EQ(get_my_path(), exe.parent_path().string());
}

TEST(UpdaterInstallLock, OneHolderAtATimeAndTheHandedOnDescriptorIsAdopted)
{
  TempDir dir;
  std::string error;
  const std::string lock_path = dir.file(install_lock_name);
  // Another process's lock: a description of its own on the same file.
  auto other_holds = [&]() {
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  };

  ASSERT_EQ(take_install_lock(dir.path(), error), lock_state::held) << error;
  int probe = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(::fcntl(install_lock_fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);  // no program started keeps it
  release_install_lock();
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);  // let go
  ::close(probe);

  // Held by another: busy, without waiting.
  int other = other_holds();
  EXPECT_EQ(take_install_lock(dir.path(), error), lock_state::busy);
  EXPECT_EQ(install_lock_fd(), -1);

  // A descriptor named in the environment that is not the lock holder's
  // (here: another description of the lock file, and a descriptor of some
  // other file) is not adopted; the other file's stays open.
  int stray = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
  ::setenv(lock_fd_variable, std::to_string(stray).c_str(), 1);
  claim_inherited_lock();
  EXPECT_EQ(::getenv(lock_fd_variable), nullptr);
  EXPECT_EQ(take_install_lock(dir.path(), error), lock_state::busy);
  ::close(other);
  dir.write("unrelated", "x");
  int unrelated = ::open(dir.file("unrelated").c_str(), O_RDONLY | O_CLOEXEC);
  ::setenv(lock_fd_variable, std::to_string(unrelated).c_str(), 1);
  claim_inherited_lock();
  ASSERT_EQ(take_install_lock(dir.path(), error), lock_state::held) << error;
  EXPECT_NE(install_lock_fd(), unrelated);
  EXPECT_NE(::fcntl(unrelated, F_GETFD), -1);
  ::close(unrelated);
  release_install_lock();

  // The descriptor the previous phase locked and handed on is taken over.
  int handed = other_holds();
  ::setenv(lock_fd_variable, std::to_string(handed).c_str(), 1);
  claim_inherited_lock();
  ASSERT_EQ(take_install_lock(dir.path(), error), lock_state::held) << error;
  EXPECT_EQ(install_lock_fd(), handed);
  release_install_lock();

  // A lock file that is a link or a FIFO is refused, and never waited on.
  for (const char* kind : {"link", "fifo"}) {
    SCOPED_TRACE(kind);
    std::filesystem::remove(lock_path);
    if (std::string(kind) == "link")
      std::filesystem::create_symlink(dir.file("unrelated"), lock_path);
    else
      ASSERT_EQ(::mkfifo(lock_path.c_str(), 0644), 0);
    EXPECT_EQ(take_install_lock(dir.path(), error), lock_state::failed);
    EXPECT_EQ(install_lock_fd(), -1);
  }
  EXPECT_EQ(dir.read("unrelated"), "x");
}
