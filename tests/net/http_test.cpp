#include "net/http_thread.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/skin_path.h"
#include "net/events.h"
#include "net/http_cache.h"
#include "support/fake_main_frame.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"

namespace {

std::string read_all(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Cache file names are the 40-digit upper-case hex SHA-1 of the URL.
bool is_cache_name(const std::string& name)
{
  return name.size() == 40 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

constexpr time_t last_modified = 1700000000;  // 2023-11-14 22:13:20 GMT

// Serves a small site: conditional requests for the Last-Modified date get 304.
HttpResponse site(const HttpRequest& r)
{
  HttpResponse res;
  std::string path = r.target.substr(0, r.target.find('?'));
  if (path == "/b%41nner.png") path = "/bAnner.png";  // the server decodes escapes
  if (path == "/news.txt" || path == "/bAnner.png" || path == "/q") {
    if (r.header("if-modified-since") == http_date(last_modified)) {
      res.status = 304;
      return res;
    }
    res.headers.push_back({"Last-Modified", http_date(last_modified)});
    res.body = path == "/bAnner.png" ? std::string("\x89PNG\0\1", 6) : "hello news";
  } else if (path == "/fresh.png") {
    res.headers.push_back({"Last-Modified", http_date(last_modified)});
    res.headers.push_back({"Cache-Control", "public, max-age=60"});
    if (r.header("if-modified-since") == http_date(last_modified)) {
      res.status = 304;
      return res;
    }
    res.body = "fresh picture";
  } else if (path == "/undated.txt") {
    res.body = "no date";
  } else if (path == "/gone") {
    res.status = 304;  // not modified, whatever we have (even nothing)
  } else if (path == "/error") {
    res.status = 500;
    res.headers.push_back({"Last-Modified", http_date(last_modified)});
    res.body = "<html>server error</html>";
  } else if (path == "/missing") {
    res.status = 404;
    res.body = "not found";
  } else if (path == "/empty") {
    res.body = "";
  } else if (path == "/huge") {
    res.body.assign(http_max_body + 1, 'x');
  } else if (path == "/huge-chunked") {
    res.body.assign(http_max_body + 1, 'x');
    res.chunked = true;
  } else if (path == "/large") {
    res.body.assign(1024 * 1024, 'y');
    res.chunked = true;
  } else if (path == "/hang") {
    res.hang = true;
  } else if (path == "/sentinel") {
    res.body = "end";
  } else {
    res.status = 404;
  }
  return res;
}

class HttpTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    skin_set_dir(wxString::FromUTF8(dir.path().c_str()));
    ASSERT_TRUE(server.start());
    http_set_ca_pem(read_all(devroom_file("ca.pem")));
    ASSERT_TRUE(http_start());
    EXPECT_FALSE(http_start());
  }
  void TearDown() override
  {
    http_close();
    http_set_ca_pem("");
    server.stop();
    skin_set_dir("");
  }

  void download(const std::string& path, int id)
  {
    http_download(wxString::FromUTF8(server.url(path).c_str()), id);
  }

  // The HTTP events received, as (id, body).
  std::vector<std::pair<int, std::string>> delivered() const
  {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& e : frame->events()) {
      auto* poker = dynamic_cast<const wxPokerEvent*>(e.get());
      if (!poker || poker->get_code() != POKER_EVT_HTTP) continue;
      const http_buffer_t* body = poker->get_object<http_buffer_t>();
      out.push_back({poker->get_value(), body ? std::string(body->data.c_str(), body->length()) : "<none>"});
    }
    return out;
  }

  // Requests are served in order: once the sentinel arrives, everything
  // queued before it has been dealt with.
  void finish_with_sentinel()
  {
    download("/sentinel", 999);
    ASSERT_TRUE(frame->wait_until([](const auto& events) {
      for (const auto& e : events)
        if (auto* p = dynamic_cast<const wxPokerEvent*>(e.get()); p && p->get_value() == 999) return true;
      return false;
    }));
  }

  std::string cache_file(const std::string& path) const
  {
    return dir.file("cache/" + std::string(http_cache_name_bytes(server.url(path)).utf8_str()));
  }

  std::vector<std::string> cache_files() const
  {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("cache"), ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TempDir dir;
  std::unique_ptr<FakeMainFrame> frame = std::make_unique<FakeMainFrame>();
  HttpsTestServer server{site};
};

TEST_F(HttpTest, CacheCycleWithConditionalRequests)
{
  download("/news.txt", 7);
  ASSERT_TRUE(frame->wait_for(POKER_EVT_HTTP, 1));
  {
    auto* event = dynamic_cast<const wxPokerEvent*>(frame->events()[0].get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->get_value(), 7);
    const http_buffer_t* body = event->get_object<http_buffer_t>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->length(), 10);
    EXPECT_STREQ(body->data.c_str(), "hello news");  // NUL-terminated, length without it
  }
  auto files = cache_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(is_cache_name(files[0])) << files[0];
  std::string stored = cache_file("/news.txt");
  EXPECT_EQ(read_all(stored), "hello news");
  struct stat st {};
  ASSERT_EQ(stat(stored.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, last_modified);

  download("/news.txt", 8);
  ASSERT_TRUE(frame->wait_for(POKER_EVT_HTTP, 2));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("if-modified-since"), "");
  EXPECT_EQ(requests[1].header("if-modified-since"), http_date(last_modified));
  std::vector<std::pair<int, std::string>> expected = {{7, "hello news"}, {8, "hello news"}};
  EXPECT_EQ(delivered(), expected);  // the second from the cache, after a 304

  // A 304 when the cached copy has gone: nothing at all.
  download("/gone", 9);
  finish_with_sentinel();
  expected.push_back({999, "end"});
  EXPECT_EQ(delivered(), expected);
}

// The idle lobby's banners: every transfer goes over one kept connection
// (one TLS handshake), and a copy the server called fresh is delivered from
// the cache without asking again, while one without is asked each time.
TEST_F(HttpTest, OneConnectionForAllAndFreshCopiesAreNotAskedAgain)
{
  for (int i = 0; i < 3; ++i) {
    download("/news.txt", 10 + i);
    download("/fresh.png", 20 + i);
  }
  finish_with_sentinel();
  const auto got = delivered();
  ASSERT_EQ(got.size(), 7u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(got[size_t(2 * i)], std::make_pair(10 + i, std::string("hello news")));
    EXPECT_EQ(got[size_t(2 * i + 1)], std::make_pair(20 + i, std::string("fresh picture")));
  }
  int news = 0, fresh = 0;
  for (const HttpRequest& r : server.requests()) {
    news += r.target == "/news.txt";
    fresh += r.target == "/fresh.png";
  }
  EXPECT_EQ(news, 3);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(server.handshakes(), 1);
}

// A fresh copy whose cache file went away is asked for again.
TEST_F(HttpTest, FreshCopyWithoutItsCacheFileIsAskedAgain)
{
  download("/fresh.png", 1);
  finish_with_sentinel();
  ASSERT_TRUE(std::filesystem::remove(cache_file("/fresh.png")));
  download("/fresh.png", 2);
  ASSERT_TRUE(frame->wait_until([](const auto& events) {
    for (const auto& e : events)
      if (auto* p = dynamic_cast<const wxPokerEvent*>(e.get()); p && p->get_value() == 2) return true;
    return false;
  }));
  int fresh = 0;
  for (const HttpRequest& r : server.requests()) fresh += r.target == "/fresh.png";
  EXPECT_EQ(fresh, 2);
  const auto got = delivered();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], std::make_pair(2, std::string("fresh picture")));
}

TEST_F(HttpTest, UndatedResponseIsStoredWithDownloadTime)
{
  time_t before = time(nullptr);
  download("/undated.txt", 1);
  ASSERT_TRUE(frame->wait_for(POKER_EVT_HTTP, 1));
  time_t after = time(nullptr);
  struct stat st {};
  ASSERT_EQ(stat(cache_file("/undated.txt").c_str(), &st), 0);
  EXPECT_GE(st.st_mtime, before);
  EXPECT_LE(st.st_mtime, after);
}

TEST_F(HttpTest, QueryUrlsAreNeverCached)
{
  download("/q?page=1", 1);
  download("/q?page=1", 2);
  finish_with_sentinel();
  std::vector<std::string> only_sentinel = {std::filesystem::path(cache_file("/sentinel")).filename().string()};
  EXPECT_EQ(cache_files(), only_sentinel);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].header("if-modified-since"), "");
  std::vector<std::pair<int, std::string>> expected = {{1, "hello news"}, {2, "hello news"}, {999, "end"}};
  EXPECT_EQ(delivered(), expected);
}

TEST_F(HttpTest, PercentEscapesShareOneCacheFile)
{
  wxString a, b;
  ASSERT_TRUE(http_cache_path(wxString::FromUTF8(server.url("/b%41nner.png").c_str()), a));
  ASSERT_TRUE(http_cache_path(wxString::FromUTF8(server.url("/bAnner.png").c_str()), b));
  EXPECT_EQ(a, b);

  download("/bAnner.png", 1);
  ASSERT_TRUE(frame->wait_for(POKER_EVT_HTTP, 1));
  download("/b%41nner.png", 2);  // the server decodes it to the same resource
  ASSERT_TRUE(frame->wait_for(POKER_EVT_HTTP, 2));
  EXPECT_EQ(cache_files().size(), 1u);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/b%41nner.png");
  EXPECT_EQ(requests[1].header("if-modified-since"), http_date(last_modified));
  auto got = delivered();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].first, 2);
  EXPECT_EQ(got[1].second, std::string("\x89PNG\0\1", 6));  // binary bytes, NULs kept
}

TEST_F(HttpTest, FailedRequestsDeliverAndStoreNothing)
{
  testing::internal::CaptureStdout();
  download("/error", 1);         // 500 with a body
  download("/missing", 2);       // 404
  download("/empty", 3);         // 200 without a body
  download("/huge", 4);          // over the cap, declared length
  download("/huge-chunked", 5);  // over the cap, no length
  http_download("file:///etc/hostname", 6);
  http_download(wxString::FromUTF8(("ftp://127.0.0.1:" + std::to_string(server.port()) + "/x").c_str()), 7);
  download("/large", 8);  // a large body under the cap arrives whole
  finish_with_sentinel();
  std::string log = testing::internal::GetCapturedStdout();
  // Other schemes are refused by the transfer itself, before any access.
  EXPECT_NE(log.find("'file:///etc/hostname': Unsupported protocol"), std::string::npos) << log;
  EXPECT_NE(log.find("/x': Unsupported protocol"), std::string::npos) << log;
  auto got = delivered();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 8);
  EXPECT_EQ(got[0].second, std::string(1024 * 1024, 'y'));
  EXPECT_EQ(got[1].first, 999);
  // Only the good ones were stored.
  auto files = cache_files();
  std::sort(files.begin(), files.end());
  std::vector<std::string> expected = {
      std::filesystem::path(cache_file("/large")).filename().string(),
      std::filesystem::path(cache_file("/sentinel")).filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  // An error page is never made conditional later either.
  download("/error", 10);
  finish_with_sentinel();
  // The sentinel request comes last (and is conditional): look at the error page's.
  auto requests = server.requests();
  auto error = std::find_if(requests.rbegin(), requests.rend(),
                            [](const HttpRequest& r) { return r.target == "/error"; });
  ASSERT_NE(error, requests.rend());
  EXPECT_EQ(error->header("if-modified-since"), "");
}

TEST_F(HttpTest, CloseAbortsAHangingTransfer)
{
  download("/hang", 1);
  download("/news.txt", 2);  // queued behind it: dropped
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.requests().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server.requests().size(), 1u);
  auto start = std::chrono::steady_clock::now();
  http_close();
  auto took = std::chrono::steady_clock::now() - start;
  // The transfer's own time-out is 5 s; the stop aborts it well before.
  EXPECT_LT(took, std::chrono::milliseconds(4000));
  EXPECT_TRUE(delivered().empty());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpTest, CloseEndsAStalledTransferWithinATenthOfASecond)
{
  // No data flows, so nothing but the stop itself can end the wait: three
  // rounds, each of which must end promptly.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) { ASSERT_TRUE(http_start()); }
    const size_t before = server.requests().size();
    download("/hang", round);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.requests().size() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requests().size(), before + 1);
    // Well into the stall: libcurl checks for an abort often at first, then
    // about once a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    http_close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(delivered().empty());
}

TEST_F(HttpTest, BodyForAClosedLobbyIsFreed)
{
  frame.reset();  // the lobby is gone: its gate is closed
  download("/news.txt", 1);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The cache file is written just before the post is tried.
  while (!std::filesystem::exists(cache_file("/news.txt")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  http_close();
  EXPECT_TRUE(std::filesystem::exists(cache_file("/news.txt")));
  // The leak checker fails this test if the dropped body was not freed.
}

TEST(HttpCacheTest, NamesAndDecoding)
{
  EXPECT_EQ(http_cache_name("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"/b%41nner", "/bAnner"}, {"%6a%6A", "jj"}, {"100%", "100%"}, {"%4", "%4"},
      {"%zz%41", "%zzA"},       {"%%41", "%A"},   {"a%20b", "a b"}, {"%00x", std::string("\0x", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(http_percent_decode(c.in), c.out);
  }
  wxString path;
  EXPECT_FALSE(http_cache_path("https://example.org/list?lang=en", path));
  skin_set_dir("/opt/morvask/gfx");
  ASSERT_TRUE(http_cache_path("https://example.org/a%2Fb", path));
  EXPECT_EQ(path, "/opt/morvask/gfx/cache/" + http_cache_name("https://example.org/a/b"));
  skin_set_dir("");
}

}  // namespace

// Without a test CA the thread trusts the system's store and the room's
// built-in CAs: the development room's web site (its CA is the built-in one
// here) is reached; a server of another CA is not.
TEST_F(HttpTest, RoomCertificatesAreTrustedBesideTheSystemStore)
{
  http_close();
  http_set_ca_pem("");
  ASSERT_TRUE(http_start());
  HttpsTestServer foreign(site, devroom_file("foreign-server.pem"), devroom_file("foreign-server.key"));
  ASSERT_TRUE(foreign.start());
  testing::internal::CaptureStdout();
  http_download(wxString::FromUTF8(foreign.url("/undated.txt?x").c_str()), 1);
  download("/undated.txt?y", 2);
  finish_with_sentinel();
  const std::string log = testing::internal::GetCapturedStdout();
  const auto got = delivered();
  ASSERT_EQ(got.size(), 2u) << log;
  EXPECT_EQ(got[0], std::make_pair(2, std::string("no date")));
  EXPECT_EQ(got[1].first, 999);
  EXPECT_TRUE(foreign.requests().empty());  // the handshake failed before any request
  foreign.stop();
}
