// The single-instance lock: held by one process, free again however it ends.
#include "app/single_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that takes the lock and reports through a pipe; killed
// by the test.
pid_t hold_lock_in_child(const std::string& path)
{
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const char ok = check_single_instance(path) == instance_t::first ? '1' : '0';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  char got = 0;
  const bool read_ok = read(fds[0], &got, 1) == 1;
  close(fds[0]);
  return read_ok && got == '1' ? pid : -1;
}

TEST(SingleInstance, SecondHolderFailsUntilTheFirstDies)
{
  TempDir dir;
  const std::string path = dir.file("run/morvaskholdem.lock");
  const pid_t child = hold_lock_in_child(path);
  ASSERT_GT(child, 0);
  EXPECT_EQ(check_single_instance(path), instance_t::another);
  kill(child, SIGKILL);  // no clean-up at all: the kernel drops the lock
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(check_single_instance(path), instance_t::first);
  EXPECT_EQ(check_single_instance(path), instance_t::first);  // holding it already
  close_instance_event();
  close_instance_event();  // harmless twice
}

// A lock file that cannot be made is not another client: the caller hears
// why (errno).
TEST(SingleInstance, ALockFileThatCannotBeMadeSaysWhy)
{
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder.lock")));
  errno = 0;
  EXPECT_EQ(check_single_instance(dir.file("folder.lock")), instance_t::no_lock_file);
  EXPECT_EQ(errno, EISDIR);
  std::ofstream(dir.file("plain")) << "a file where the folder should be";
  errno = 0;
  EXPECT_EQ(check_single_instance(dir.file("plain/run/morvaskholdem.lock")), instance_t::no_lock_file);
  EXPECT_EQ(errno, ENOTDIR);
  // Nothing is held: the lock is there to be taken.
  EXPECT_EQ(check_single_instance(dir.file("morvaskholdem.lock")), instance_t::first);
  close_instance_event();
}

TEST(SingleInstance, LockPathFollowsTheRuntimeFolder)
{
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(single_instance_lock_path(), "/run/user/4242/morvaskholdem.lock");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("XDG_CACHE_HOME", "/tmp/cachehome", 1);
  EXPECT_EQ(single_instance_lock_path(), "/tmp/cachehome/morvaskholdem/morvaskholdem.lock");
  unsetenv("XDG_CACHE_HOME");
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace
