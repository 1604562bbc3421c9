// Settings written as the program writes them: on the writing thread, once
// per burst of changes, and nothing lost at a normal end or in a crash.
#include "app/deferred_writes.h"

#include "app/crash_handler.h"
#include "app/settings.h"
#include "common/atomic_file.h"
#include "common/ini_cache.h"
#include "support/numbered.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

class DeferredSettings : public testing::Test {
protected:
  void SetUp() override
  {
    ini_cache_clear();
    settings_use_file(dir.file("settings.ini"));
    ASSERT_TRUE(deferred_writes_start());
    // The program's scheduler runs a commit after the event being handled;
    // here the test runs them when it chooses.
    settings_defer_commits([this](std::function<void()> f) { posted.push_back(std::move(f)); });
  }
  void TearDown() override
  {
    settings_defer_commits({});
    deferred_writes_stop();
    ini_cache_clear();
    settings_use_file("settings.ini");
  }
  void run_posted()
  {
    auto calls = std::move(posted);
    posted.clear();
    for (auto& f : calls) f();
  }
  std::string disk() const { return dir.read("settings.ini"); }

  TempDir dir;
  std::vector<std::function<void()>> posted;
};

TEST_F(DeferredSettings, BurstOfChangesIsOneWriteAfterTheBurst)
{
  const uint64_t before = deferred_write_count();
  // Blocking 3,000 players' chat one after another in one go.
  for (int i = 0; i < 3000; ++i)
    ASSERT_TRUE(settings_set(wxString::Format("player%d", i), "blocked", settings_chat_section("alice")));
  EXPECT_EQ(settings_get("player2999", "alice_chat"), "blocked");  // in effect at once
  EXPECT_EQ(posted.size(), 1u);  // one commit asked for the whole burst
  EXPECT_EQ(deferred_write_count(), before);
  EXPECT_EQ(disk(), "");

  run_posted();
  deferred_writes_flush();
  EXPECT_EQ(deferred_write_count(), before + 1);
  const std::string text = disk();
  EXPECT_NE(text.find("\nplayer0=blocked\n"), std::string::npos);
  EXPECT_NE(text.find("\nplayer2999=blocked\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(dir.file("settings.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The next burst is the next write; the section read from the disk sees
  // what was just changed even before it lands.
  ASSERT_TRUE(settings_set("player7", "on", "alice_chat"));
  ASSERT_TRUE(settings_delete("player8", "alice_chat"));
  const ini_section_t section = settings_get_section("alice_chat");
  EXPECT_EQ(section.entries.count(), 2999);
  run_posted();
  deferred_writes_flush();
  EXPECT_LE(deferred_write_count(), before + 2);
  EXPECT_NE(disk().find("\nplayer7=on\n"), std::string::npos);
  EXPECT_EQ(disk().find("\nplayer8="), std::string::npos);
}

TEST_F(DeferredSettings, NormalEndWritesWhatIsLeft)
{
  ASSERT_TRUE(settings_set("language", "de", "registry"));
  ASSERT_TRUE(settings_set_option("opt_sound", false));
  // The program ends before its event loop runs the commit: shut-down
  // commits and stops the writer, which writes before it ends.
  settings_defer_commits({});
  deferred_writes_stop();
  EXPECT_EQ(disk(), "\n[registry]\nlanguage=de\nopt_sound=0\n");
  ini_cache_clear();  // the next start
  EXPECT_EQ(settings_language(), "de");
}

// A child process changes a setting and faults at once, while the write is
// still queued (the writer waits for the rest of a burst): the crash handler
// writes it.
TEST_F(DeferredSettings, CrashHandlerWritesWhatIsQueued)
{
  settings_defer_commits({});
  deferred_writes_stop();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(1);
    set_crash_notice_program(nullptr);
    install_crash_handler();
    if (!deferred_writes_start()) _exit(2);
    settings_set("last_loginname", "alice", "registry");
    settings_set("language", "bg", "registry");
    raise(SIGSEGV);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_NE(dir.read(crash_log_name).find("An unhandled exception"), std::string::npos) << dir.read(crash_log_name);
  EXPECT_EQ(disk(), "\n[registry]\nlast_loginname=alice\nlanguage=bg\n");
  struct stat st {};
  EXPECT_NE(stat(dir.file("settings.ini.crash").c_str(), &st), 0);  // renamed into place
  ASSERT_TRUE(deferred_writes_start());  // for TearDown
}

// Many files in flight at once (more than the writer's slots), each written
// with its newest contents.
TEST(DeferredWrites, ManyFilesEachGetTheirNewestContents)
{
  TempDir dir;
  ASSERT_TRUE(deferred_writes_start());
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 100; ++i)
      ASSERT_TRUE(deferred_write(dir.file(numbered("f", i)), numbered("round ", round), 0600));
  std::string pending;
  if (deferred_pending(dir.file("f99"), pending)) {
    EXPECT_EQ(pending, "round 2");
  }
  deferred_writes_stop();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(dir.read(numbered("f", i)), "round 2") << i;
  EXPECT_FALSE(deferred_pending(dir.file("f0"), pending));
}

// Saves that fail on the writing thread (a full disk): the player is told
// once, what was set stays what is read, and the next write takes it to the
// disk once there is room again.
class FailedSave : public testing::Test {
protected:
  void SetUp() override
  {
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    ini_cache_clear();
    settings_use_file(disk.file("settings.ini"));
    deferred_writes_on_failure([this] { ++told; });
    ASSERT_TRUE(deferred_writes_start());  // after the disk: the thread sees it
    settings_defer_commits([this](std::function<void()> f) { posted.push_back(std::move(f)); });
  }
  void TearDown() override
  {
    settings_defer_commits({});
    deferred_writes_stop();
    deferred_writes_on_failure({});
    ini_cache_clear();
    settings_use_file("settings.ini");
  }
  // The commit the program runs after the event, then the writer's pass.
  void commit()
  {
    auto calls = std::move(posted);
    posted.clear();
    for (auto& f : calls) f();
    deferred_writes_flush();
  }
  wxString on_disk_after_writes(const wxString& key)
  {
    const ini_section_t section = settings_get_section("registry");
    const auto* node = section.entries.find(key);
    return node ? node->data.value : wxString();
  }

  SmallDisk disk;
  std::atomic<int> told{0};
  std::vector<std::function<void()>> posted;
};

TEST_F(FailedSave, SettingsStayReadableThePlayerIsToldOnceAndTheyAreWrittenAgain)
{
  ASSERT_TRUE(settings_set("language", "de", "registry"));
  commit();
  ASSERT_EQ(disk.read("settings.ini"), "\n[registry]\nlanguage=de\n");

  ASSERT_TRUE(disk.fill());
  settings_set("last_loginname", "alice", "registry");
  commit();
  EXPECT_EQ(told.load(), 1);
  EXPECT_EQ(disk.read("settings.ini"), "\n[registry]\nlanguage=de\n");  // the old file, whole
  EXPECT_EQ(on_disk_after_writes("last_loginname"), "alice");
  EXPECT_TRUE(deferred_failed(disk.file("settings.ini")));
  // Changes while the disk stays full: not saved, and said so; the player
  // was told already.
  EXPECT_FALSE(settings_set("opt_sound", "0", "registry"));
  commit();
  EXPECT_EQ(told.load(), 1);
  EXPECT_EQ(settings_get("opt_sound", "registry"), "0");

  // Room again. The same value set once more is written: the cache knows
  // that its file is not on the disk.
  ASSERT_TRUE(disk.unfill());
  settings_set("last_loginname", "alice", "registry");
  commit();
  EXPECT_EQ(disk.read("settings.ini"), "\n[registry]\nlanguage=de\nlast_loginname=alice\nopt_sound=0\n");
  EXPECT_FALSE(deferred_failed(disk.file("settings.ini")));
  EXPECT_EQ(told.load(), 1);

  // A new failure after everything was saved is told again.
  ASSERT_TRUE(disk.fill());
  settings_set("language", "bg", "registry");
  commit();
  EXPECT_EQ(told.load(), 2);
  // The next write of any file takes the settings along.
  ASSERT_TRUE(disk.unfill());
  ASSERT_TRUE(deferred_write(disk.file("other"), "x", 0600));
  deferred_writes_flush();
  EXPECT_EQ(disk.read("settings.ini"), "\n[registry]\nlanguage=bg\nlast_loginname=alice\nopt_sound=0\n");
}

// The normal end tries once more what failed.
TEST_F(FailedSave, SettingsThatFailedAreTriedOnceMoreAtTheEnd)
{
  ASSERT_TRUE(disk.set_read_only(true));
  settings_set("last_loginname", "bob", "registry");
  commit();
  EXPECT_EQ(told.load(), 1);
  EXPECT_EQ(disk.read("settings.ini"), "");
  ASSERT_TRUE(disk.set_read_only(false));
  settings_defer_commits({});
  deferred_writes_stop();
  EXPECT_EQ(disk.read("settings.ini"), "\n[registry]\nlast_loginname=bob\n");
  ASSERT_TRUE(deferred_writes_start());  // for TearDown
}

// What a save killed between its write and its rename leaves behind goes at
// the next start: the temporaries of every form (the settings' ones hold
// the remembered password), not one a live writer holds.
TEST(Leftover, TemporariesOfKilledWritesAreRemovedButNotOneInUse)
{
  TempDir dir;
  const std::string settings = dir.file("settings.ini");
  dir.write("settings.ini", "\n[registry]\nlast_password=old\n");
  // A write killed after its data and before its rename.
  const pid_t pid = fork();
  if (pid == 0) {
    char temp[512];
    if (!atomic_temp_name(settings.data(), settings.size(), temp, sizeof temp)) _exit(1);
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || !write_all(fd, "\n[registry]\nlast_password=secret\n")) _exit(2);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Earlier versions' names: the writer's and the crash handler's.
  dir.write("settings.ini.tmp4242.w7", "last_password=secret");
  dir.write("settings.ini.crash", "last_password=secret");
  // A write under way in this process.
  char live[512];
  ASSERT_TRUE(atomic_temp_name(settings.data(), settings.size(), live, sizeof live));
  const int held = ::open(live, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Names that only look alike, and a link.
  dir.write("settings.ini.tmpx.1", "kept");
  dir.write("notes.tmp12.3a", "kept");
  ASSERT_EQ(::symlink("settings.ini", dir.file("link.tmp1.2").c_str()), 0);
  std::vector<std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) before.push_back(e.path().filename().string());
  ASSERT_EQ(before.size(), 8u);

  remove_stale_temporaries(dir.path());
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  const std::string live_name = std::filesystem::path(live).filename().string();
  std::vector<std::string> expected = {"link.tmp1.2", "notes.tmp12.3a", "settings.ini", "settings.ini.tmpx.1", live_name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);
  ::close(held);
  EXPECT_EQ(dir.read("settings.ini"), "\n[registry]\nlast_password=old\n");
}

}  // namespace
