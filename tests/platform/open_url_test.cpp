#include "platform/open_url.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

class OpenUrl : public testing::Test {
protected:
  void SetUp() override
  {
    launched_.clear();
    set_url_launcher([this](const std::string& url) {
      launched_.push_back(url);
      return true;
    });
    set_url_file_root(dir_.path());
  }
  void TearDown() override
  {
    set_url_launcher(nullptr);
    set_url_file_root("");
  }
  bool open(const wxString& url)
  {
    testing::internal::CaptureStdout();
    bool opened = open_url(url);
    output_ = testing::internal::GetCapturedStdout();
    return opened;
  }

  TempDir dir_;
  std::vector<std::string> launched_;
  std::string output_;
};

TEST_F(OpenUrl, WebAddressesPassUnchanged)
{
  for (const char* url : {"https://x/?a=1;b=$(id)", "http://example.com/a b", "HTTPS://Example.com/"}) {
    launched_.clear();
    EXPECT_TRUE(open(url)) << url;
    EXPECT_EQ(launched_, std::vector<std::string>{url});
  }
}

TEST_F(OpenUrl, RefusesOtherSchemesAndForeignFiles)
{
  dir_.write("inside/page.html", "<html></html>");
  std::string outside_dir = dir_.path() + "/../";
  const std::vector<std::string> refused = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "file://" + dir_.path() + "/inside/../../" + std::filesystem::path(dir_.path()).filename().string() +
          "-missing.html",
      "file://" + dir_.path() + "/inside/%2e%2e/%2e%2e/etc/passwd",
      "file://" + dir_.path() + "/inside/missing.html",
      "ftp://example.com/",
      "https://",
      "https://x/\nrm",
      "-https://x/",
      "xdg-open",
      "",
  };
  for (const std::string& url : refused) {
    EXPECT_FALSE(open(wxString::FromUTF8(url))) << url;
    EXPECT_NE(output_.find("refused"), std::string::npos) << url;
  }
  EXPECT_TRUE(launched_.empty());
}

TEST_F(OpenUrl, OwnPageOpensByItsResolvedPath)
{
  dir_.write("s3d.html", "<html></html>");
  std::string text = dir_.write("notes.txt", "x");
  std::filesystem::create_symlink("/etc/passwd", dir_.file("link.html"));
  EXPECT_TRUE(open(wxString::FromUTF8("file://" + dir_.path() + "/./s3d.html")));
  std::string root = std::filesystem::canonical(dir_.path()).string();
  EXPECT_EQ(launched_, std::vector<std::string>{"file://" + root + "/s3d.html"});
  EXPECT_FALSE(open(wxString::FromUTF8("file://" + text)));
  EXPECT_FALSE(open(wxString::FromUTF8("file://" + dir_.path() + "/link.html")));
}

TEST_F(OpenUrl, AddedDirectoryPagesOpenAndOnlyThere)
{
  TempDir other;
  other.write("s3d.html", "<html></html>");
  other.write("note.txt", "x");
  const std::string page = "file://" + other.path() + "/s3d.html";
  EXPECT_FALSE(open(wxString::FromUTF8(page)));
  add_url_file_root(other.path());
  add_url_file_root(other.path());
  EXPECT_TRUE(open(wxString::FromUTF8(page)));
  EXPECT_FALSE(open(wxString::FromUTF8("file://" + other.path() + "/note.txt")));
  EXPECT_FALSE(open(wxString::FromUTF8("file://" + other.path() + "/../etc/passwd")));
  set_url_file_root(dir_.path());
  EXPECT_FALSE(open(wxString::FromUTF8(page)));
  EXPECT_EQ(launched_.size(), 1u);
}

// The real launcher runs xdg-open found on PATH, handing it the address as
// one argument and no shell in between.
TEST(OpenUrlLauncher, HandsTheAddressToXdgOpenAsOneArgument)
{
  TempDir dir;
  std::string record = dir.file("argv");
  std::string script = dir.write("bin/xdg-open",
                                 "#!/bin/sh\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                                 "mv \"$0.tmp\" \"" + record + "\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.path() + "/bin:" + old_path).c_str(), 1);

  const std::string url = "https://x/?a=1;b=$(id)&c=`id` 'q' \"d\" |e";
  testing::internal::CaptureStdout();
  bool opened = open_url(wxString::FromUTF8(url));
  testing::internal::GetCapturedStdout();
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_TRUE(opened);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(dir.read("argv"), "1\n" + url + "\n");
}

// The page named to the player when no browser opens: no session id, no
// form data, no user.
TEST(UrlPageName, LeavesTheSecretsOut)
{
  const struct {
    const char* url;
    const char* page;
  } rows[] = {
      {"https://web.example.test/backend/index.php?uid=4711&sessid=1234567890123&get=handhistory&mylasthands=10",
       "https://web.example.test/backend/index.php"},
      {"https://ana:secret@web.example.test:8444/hh#sessid=1", "https://web.example.test:8444/hh"},
      {"file:///home/ana/.local/share/s3d/page.html", "file:///home/ana/.local/share/s3d/page.html"},
      {"not an address", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(url_page_name(r.url), r.page) << r.url;
}

// When no browser can be opened the program is told, whether xdg-open is
// missing (at once) or gives up (from the thread that reaps it).
TEST(OpenUrlLauncher, ReportsWhenNoBrowserCouldBeOpened)
{
  std::mutex lock;
  std::condition_variable told;
  std::vector<std::string> failed;
  set_url_failure_handler([&](const std::string& url) {
    std::lock_guard<std::mutex> g(lock);
    failed.push_back(url);
    told.notify_all();
  });
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";

  TempDir empty;  // no xdg-open on the path at all
  setenv("PATH", empty.path().c_str(), 1);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(open_url("https://example.invalid/a"));
  testing::internal::GetCapturedStdout();
  {
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.invalid/a"});
  }

  TempDir dir;  // xdg-open that finds no browser (its exit status 3)
  const std::string script = dir.write("bin/xdg-open", "#!/bin/sh\nexit 3\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  setenv("PATH", (dir.path() + "/bin:" + old_path).c_str(), 1);
  testing::internal::CaptureStdout();
  const bool started = open_url("https://example.invalid/b");
  testing::internal::GetCapturedStdout();
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_TRUE(started);
  {
    std::unique_lock<std::mutex> g(lock);
    EXPECT_TRUE(told.wait_for(g, std::chrono::seconds(60), [&] { return failed.size() == 2; }));
    if (failed.size() == 2) {
      EXPECT_EQ(failed[1], "https://example.invalid/b");
    }
  }
  set_url_failure_handler(nullptr);
}

}  // namespace
