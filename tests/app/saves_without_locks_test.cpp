// Saves into a folder whose file system has no locks (an NFSv3 mount whose
// lock daemon is not running): every flock fails with ENOLCK. The test runs
// itself again in a child with a library preloaded that makes flock fail, so
// nothing but that child sees it.
#include "app/deferred_writes.h"

#include "common/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildFolder = "MORVASK_TEST_SAVE_FOLDER";

// In the child: the program's saves, and the clean-up of what killed
// writes left, with every flock failing.
void save_without_locks(const std::string& folder)
{
  const std::string probe = folder + "/probe";
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the library that takes the locks away is not loaded";
  ASSERT_EQ(errno, ENOLCK);
  ::close(fd);
  ::unlink(probe.c_str());

  // Settings and notes, on the writing thread and at its stop.
  const std::string settings = folder + "/settings.ini", notes = folder + "/notes.txt";
  ASSERT_TRUE(deferred_writes_start());
  for (int i = 1; i <= 20; ++i) {
    EXPECT_TRUE(deferred_write(settings, "[registry]\nchange=" + std::to_string(i) + "\n", 0600));
    if (i % 5 == 0) deferred_writes_flush();
    EXPECT_FALSE(deferred_failed(settings)) << i;
  }
  EXPECT_TRUE(deferred_write(notes, "Bob: calls everything\n", 0600));
  EXPECT_EQ(deferred_writes_stop(), 0);
  // Written at once (no thread).
  EXPECT_TRUE(deferred_write(notes, "Bob: calls everything\nAna: bluffs\n", 0600));

  // Without locks the clean-up cannot tell a killed write's temporary from
  // one being written: the one that stood two days goes, a fresh one stays.
  const std::string old_temp = settings + ".tmp4242.1", fresh_temp = settings + ".tmp4242.2";
  for (const std::string& temp : {old_temp, fresh_temp}) {
    const int t = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(t, 0);
    ::close(t);
  }
  const time_t then = ::time(nullptr) - 2 * 24 * 3600;
  const timespec times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old_temp.c_str(), times, 0), 0);
  remove_stale_temporaries(folder);
  EXPECT_FALSE(std::filesystem::exists(old_temp));
  EXPECT_TRUE(std::filesystem::exists(fresh_temp));
  ::unlink(fresh_temp.c_str());
}

}  // namespace

TEST(SaveWithoutLocks, SettingsAndNotesAreWrittenAndNothingIsLeftBehind)
{
  if (const char* folder = std::getenv(kChildFolder)) {
    save_without_locks(folder);
    return;
  }
  TempDir dir;
  // The child's environment, made before the fork.
  std::vector<std::string> env = {std::string("LD_PRELOAD=" MORVASK_NO_FLOCK_LIB),
                                  // (The preloaded library comes before the sanitizer's.)
                                  "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                                  std::string(kChildFolder) + "=" + dir.path()};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=SaveWithoutLocks.SettingsAndNotesAreWrittenAndNothingIsLeftBehind";
  std::string name = "test_app";
  char* argv[] = {name.data(), filter.data(), nullptr};

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the saves in the child failed (its output is above)";

  // The files, and nothing else: no temporary of any save.
  EXPECT_EQ(dir.read("settings.ini"), "[registry]\nchange=20\n");
  EXPECT_EQ(dir.read("notes.txt"), "Bob: calls everything\nAna: bluffs\n");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"settings.ini", "notes.txt"}));
}
