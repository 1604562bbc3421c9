#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "updater/install_lock.h"
#include "updater/update_files.h"
#include "updater_fixtures.h"

using namespace upd;

TEST(UpdatePaths, OnlyRelativeNamesInsideTheInstallation)
{
  struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"a", true},          {"a/b.dat", true},  {"gfx/small/x.png", true}, {"..a", true},
      {"", false},          {".", false},       {"..", false},             {"../x", false},
      {"/abs", false},      {"/etc/passwd", false}, {"a/../../x", false},  {"a/./b", false},
      {"a//b", false},      {"a/", false},      {"a\\b", false},           {"..\\x", false},
      {"a\tb", false},      {"a\nb", false},    {"a\x7f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_safe_relative_path(c.name), c.ok);
  }
  EXPECT_FALSE(is_safe_relative_path(std::string("a\0b", 3)));
  EXPECT_FALSE(is_safe_relative_path(std::string(300, 'a')));
  EXPECT_FALSE(is_safe_relative_path(std::string(5000, 'a')));
}

TEST(FileDigest, EmptyChunkCrossingAndMissingFiles)
{
  TempDir dir;
  EXPECT_EQ(file_md5(dir.write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
  // One byte past the 1 MiB read: the second read must be fed too.
  std::string big((1u << 20) + 1, 'x');
  big.back() = 'y';
  EXPECT_EQ(file_md5(dir.write("big", big)), md5_hex(big.data(), big.size()));
  EXPECT_NE(md5_hex(big.data(), big.size()), md5_hex(big.data(), big.size() - 1));
  EXPECT_EQ(file_md5(dir.file("missing")), "");
  EXPECT_EQ(file_md5(dir.path()), "");  // a directory has no digest
  // Upper-case notes match.
  std::string digest = md5_hex("abc", 3);
  dir.write("abc", "abc");
  std::string upper = digest;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(is_file_current(dir.file("abc"), upper));
  EXPECT_FALSE(is_file_current(dir.file("abc"), ""));
  EXPECT_FALSE(is_file_current(dir.file("missing"), digest));
}

TEST(InstalledFiles, OnlyRegularFilesReachedWithoutALinkOnTheWay)
{
  TempDir dir;
  dir.write("install/sub/real.dat", "real");
  dir.write("outside/x.dat", "outside");
  const std::string root = dir.file("install");
  std::filesystem::create_directory_symlink("../outside", root + "/link");
  std::filesystem::create_symlink("real.dat", root + "/sub/alias.dat");
  std::filesystem::create_directories(root + "/sub/dir");
  ASSERT_EQ(::mkfifo((root + "/sub/pipe").c_str(), 0644), 0);
  const char* refused[] = {"link/x.dat", "sub/alias.dat", "sub/pipe", "sub/dir", "sub",
                           "missing",    "../outside/x.dat", "sub/real.dat/x", ""};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    std::string error;
    int fd = open_installed_file(root, name, error);
    EXPECT_LT(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(installed_md5(root, name), "");  // a FIFO is refused, not waited on
  }
  std::string error;
  int fd = open_installed_file(root, "sub/real.dat", error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(fd_md5(fd), md5_hex("real", 4));
  EXPECT_EQ(fd_md5(fd), md5_hex("real", 4));  // from the start every time
  ::close(fd);
  EXPECT_TRUE(is_installed_current(root, "sub/real.dat", md5_hex("real", 4)));
  EXPECT_FALSE(is_installed_current(root, "link/x.dat", md5_hex("outside", 7)));
  // The path form refuses a FIFO too, without waiting for a writer.
  EXPECT_EQ(file_md5(root + "/sub/pipe"), "");
}

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override { old_umask = ::umask(022); }
  void TearDown() override { ::umask(old_umask); }

  bool store(const std::string& name, const std::string& data, const std::string& md5 = "", bool exe = false)
  {
    download_job_t job;
    job.local_name = name;
    job.executable = exe;
    job.md5 = md5;
    return store_download(install, job, data, nullptr, error, &fault);
  }
  int mode_of(const std::string& rel)
  {
    struct stat st {};
    if (::lstat((install + "/" + rel).c_str(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
  }
  bool no_part_files()
  {
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.path().extension() == ".part") return false;
    return true;
  }

  TempDir dir;
  std::string install = dir.path() + "/install";
  std::string canary = dir.path() + "/canary";
  std::string error;
  store_fault fault = store_fault::none;
  mode_t old_umask = 0;

  void make_dirs()
  {
    std::filesystem::create_directories(install);
    std::filesystem::create_directories(canary);
    dir.write("canary/keep", "canary");
  }
};

TEST_F(StoreTest, InflatesIntoNestedDirectoriesWithFixedModes)
{
  make_dirs();
  ::umask(0);  // modes must not depend on the umask
  std::string data(100000, 'd');
  ASSERT_TRUE(store("a/b/c.dat.gz", gzip(data), md5_hex(data.data(), data.size()))) << error;
  EXPECT_EQ(dir.read("install/a/b/c.dat"), data);
  EXPECT_EQ(mode_of("a/b/c.dat"), 0644);
  EXPECT_EQ(mode_of("a"), 0755);
  EXPECT_EQ(mode_of("a/b"), 0755);
  ASSERT_TRUE(store("client.gz", gzip("#!/bin/sh\n"), "", true)) << error;
  EXPECT_EQ(mode_of("client"), 0755);
  // Not ".gz" exactly: stored as received.
  ASSERT_TRUE(store("raw.GZ", "not inflated")) << error;
  EXPECT_EQ(dir.read("install/raw.GZ"), "not inflated");
  // zlib framing is accepted too.
  ASSERT_TRUE(store("z.gz", zlib_compress("zz"))) << error;
  EXPECT_EQ(dir.read("install/z"), "zz");
  EXPECT_TRUE(no_part_files());
}

TEST_F(StoreTest, DamagedDownloadsLeaveTheOldFileAndNoPartFile)
{
  make_dirs();
  dir.write("install/f", "old");
  const std::string good = gzip(std::string(50000, 'n') + "tail");
  struct {
    const char* what;
    std::string data;
    std::string md5;
  } cases[] = {
      {"truncated gzip", good.substr(0, good.size() / 2), ""},
      {"gzip without its trailer", good.substr(0, good.size() - 4), ""},
      {"not gzip at all", "plain text", ""},
      {"empty", "", ""},
      {"digest mismatch", gzip("other"), md5_hex("new", 3)},
      {"bomb", gzip(std::string(40u << 20, '\0')), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(store("f.gz", c.data, c.md5));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fault, store_fault::data);
    EXPECT_EQ(dir.read("install/f"), "old");
    EXPECT_TRUE(no_part_files());
  }
}

TEST_F(StoreTest, NeverWritesThroughLinksOrOutside)
{
  make_dirs();
  std::filesystem::create_directory_symlink(canary, install + "/link");
  EXPECT_FALSE(store("link/x.gz", gzip("evil")));
  EXPECT_EQ(fault, store_fault::local);  // the installation, not the download, is at fault
  EXPECT_FALSE(store("../canary/x.gz", gzip("evil")));
  EXPECT_FALSE(store("/tmp/x.gz", gzip("evil")));
  // A link in the file's own place is replaced, not followed.
  std::filesystem::create_symlink(canary + "/keep", install + "/target");
  ASSERT_TRUE(store("target.gz", gzip("mine"))) << error;
  EXPECT_EQ(fault, store_fault::none);
  EXPECT_EQ(dir.read("canary/keep"), "canary");
  EXPECT_EQ(dir.read("install/target"), "mine");
  EXPECT_FALSE(std::filesystem::is_symlink(install + "/target"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(canary), std::filesystem::directory_iterator()), 1);
}

TEST_F(StoreTest, HeldDownloadsAreAssembledAndCapped)
{
  std::string held;
  download_job_t job;
  job.local_name = "updates.def.gz";
  job.keep_in_memory = true;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "file" + std::to_string(i) + "=0123456789abcdef0123456789abcdef\n";
  ASSERT_GT(text.size(), 16384u);
  ASSERT_TRUE(store_download(dir.path(), job, gzip(text), &held, error)) << error;
  EXPECT_EQ(held, text);
  // Over 1 MiB inflated: refused.
  EXPECT_FALSE(store_download(dir.path(), job, gzip(std::string((1u << 20) + 1, 'a')), &held, error));
  EXPECT_EQ(held, text);
}

TEST_F(StoreTest, UpdaterPartFilesAreEachRunsOwn)
{
  make_dirs();
  std::string data;
  for (unsigned x = 1; data.size() < (1u << 20); x = x * 1103515245u + 12345u) data += char(x >> 23);
  const std::string gz = gzip(data), md5 = md5_hex(data.data(), data.size());

  // Two runs storing the same file at once: each writes its own part file
  // and renames it into place, so both succeed and the file is whole.
  std::atomic<int> failures{0};
  auto run = [&] {
    for (int i = 0; i < 10; ++i) {
      download_job_t job;
      job.local_name = "big.dat.gz";
      job.md5 = md5;
      std::string why;
      if (!store_download(install, job, gz, nullptr, why)) ++failures;
    }
  };
  std::thread a(run), b(run);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(dir.read("install/big.dat") == data);
  EXPECT_TRUE(no_part_files());

  // Another run's part file is never touched, neither by a store that
  // succeeds nor by one that fails.
  dir.write("install/big.dat.~Other1.part", "another run is writing this");
  ASSERT_TRUE(store("big.dat.gz", gz, md5)) << error;
  EXPECT_FALSE(store("big.dat.gz", gzip("tampered"), md5));
  EXPECT_EQ(dir.read("install/big.dat.~Other1.part"), "another run is writing this");

}

TEST_F(StoreTest, LeftoversOfAKilledRunAreRemovedAtTheStart)
{
  make_dirs();
  namespace fs = std::filesystem;
  struct case_t {
    const char* name;
    bool removed_under_lock;
  };
  const std::vector<case_t> cases = {
      {"a/b.dat.~Abc123.part", true},           // beside a file the run will store
      {"gfx/gone.png.~zzzzzz.part", true},      // its file left the list
      {"x.~000000.part", true},                 //
      {"d/e/f/g.ini.~Q1w2E3.part", true},       // deep down
      {"upd.~Xy12ab.new", true},                // a copy of the self-update
      {"a/upd.~Xy12ab.new", false},             // the updater's copies are at the top only
      {"other.~Xy12ab.new", false},             // another program's
      {"big.dat.part", false},                  // not named as a part file is
      {"big.dat.~abc.part", false},             //
      {"big.dat.~abc_de.part", false},          //
      {".~abcdef.part", false},                 // no file name before it
      {"big.dat.~abcdef.partial", false},       //
      {"big.dat.~abcdef.part.gz", false},       //
  };
  auto place = [&](const std::string& name) { dir.write("install/" + name, "left"); };
  auto check = [&](const char* when, auto removed) {
    SCOPED_TRACE(when);
    for (const case_t& c : cases)
      EXPECT_EQ(fs::exists(install + "/" + c.name), !removed(c)) << c.name;
    // Nothing through a link: a linked folder and a linked "part file" stay,
    // and what they lead to too; a folder named like a part file is a folder.
    EXPECT_TRUE(fs::is_symlink(install + "/link"));
    EXPECT_TRUE(fs::is_symlink(install + "/linked.dat.~abcdef.part"));
    EXPECT_EQ(dir.read("canary/keep"), "canary");
    EXPECT_EQ(dir.read("canary/c.dat.~abcdef.part"), "outside");
    EXPECT_TRUE(fs::is_directory(install + "/folder.~abcdef.part"));
  };
  dir.write("canary/c.dat.~abcdef.part", "outside");
  fs::create_directory_symlink("../canary", install + "/link");
  fs::create_symlink("../canary/keep", install + "/linked.dat.~abcdef.part");
  fs::create_directories(install + "/folder.~abcdef.part");
  place("folder.~abcdef.part/in.dat.~abcdef.part");

  // Without the lock another updater may be writing its own part files:
  // only those that stood a day are taken for a killed run's.
  for (const case_t& c : cases) place(c.name);
  const std::string old_one = "a/b.dat.~Abc123.part", old_copy = "upd.~Xy12ab.new";
  for (const std::string& name : {old_one, old_copy}) {
    const timespec two_days_ago[2] = {{::time(nullptr) - 2 * leftover_age_without_lock_s, 0},
                                      {::time(nullptr) - 2 * leftover_age_without_lock_s, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (install + "/" + name).c_str(), two_days_ago, 0), 0);
  }
  // (A lock on another folder does not count.)
  fs::create_directories(dir.path() + "/elsewhere");
  std::string lock_error;
  ASSERT_EQ(take_install_lock(dir.path() + "/elsewhere", lock_error), lock_state::held);
  EXPECT_EQ(remove_leftover_files(install, "upd"), 2);
  release_install_lock();
  check("without the lock", [&](const case_t& c) { return c.name == old_one || c.name == old_copy; });
  EXPECT_TRUE(fs::exists(install + "/folder.~abcdef.part/in.dat.~abcdef.part"));

  // Under the lock no other updater runs: every leftover goes, and only those.
  for (const case_t& c : cases) place(c.name);
  ASSERT_EQ(take_install_lock(install, lock_error), lock_state::held) << lock_error;
  EXPECT_EQ(remove_leftover_files(install, "tmp_upd"), 6);
  release_install_lock();
  check("under the lock", [](const case_t& c) { return c.removed_under_lock; });
  EXPECT_FALSE(fs::exists(install + "/folder.~abcdef.part/in.dat.~abcdef.part"));
}

TEST(InflateLimit, SmallFilesGetAFloorLargeOnesACeiling)
{
  EXPECT_EQ(inflated_limit(10, true), max_list_size);
  EXPECT_EQ(inflated_limit(10, false), min_file_allowance);
  EXPECT_EQ(inflated_limit(1u << 20, false), 20ull << 20);
  EXPECT_EQ(inflated_limit(100ull << 20, false), max_file_size);
}
