/*
 * Checks the updater's download side in two layers. The rules come first, as plain values: server
 * entries, URLs, the stall watch fed with invented clocks, and the order in which servers are
 * tried. The later tests run the real download thread against local TLS servers along one path:
 * connect_start, enqueue_download, then a wait until the recorder has seen the expected event. The
 * thread posts while the test reads, so the recorder guards its events with a mutex. Only one
 * thread can run at a time, so a case must close it before the next one starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/whole_file.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
#include "updater/download_thread.h"
#include "updater_fixtures.h"

using namespace upd;
using namespace std::chrono_literals;

TEST(UpdateServers, EntriesParseOrAreRefused)
{
  // An entry is host, port and vhost, and the second colon is required even when the vhost is
  // empty. Blanks around a part are dropped but one inside the host is refused. Ports 0 and 65536
  // mark the two ends just outside the accepted range.
  struct {
    const char* text;
    bool ok;
    const char* host;
    unsigned port;
    const char* vhost;
  } cases[] = {
      {"update.example:443:", true, "update.example", 443, ""},
      {"10.0.0.1:443:update.example", true, "10.0.0.1", 443, "update.example"},
      {" 127.0.0.1 : 8445 : localhost ", true, "127.0.0.1", 8445, "localhost"},
      {"host:443", false, "", 0, ""},
      {"host::", false, "", 0, ""},
      {":443:", false, "", 0, ""},
      {"host:0:", false, "", 0, ""},
      {"host:65536:", false, "", 0, ""},
      {"host:44x:", false, "", 0, ""},
      {"ho st:443:", false, "", 0, ""},
      {"host:443:evil@other", false, "", 0, ""},
      {"host:443:a/b", false, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    update_server_t s;
    ASSERT_EQ(parse_update_server(c.text, s), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(s.host, c.host);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.vhost, c.vhost);
  }
  // Entries are separated by semicolons and trimmed, and the empty ones between or after them
  // yield nothing.
  EXPECT_EQ(split_server_list(" a:1: ;; b:2:c ;"), (std::vector<std::string>{"a:1:", "b:2:c"}));
}

TEST(UpdateServers, UrlsKeepTheServerAndEncodeThePath)
{
  update_server_t named{"update.example", 443, ""};
  // With a vhost, the URL carries that name, so the Host header and the certificate check use it.
  // The connect-to string, in libcurl's form of name, port, real host, real port, sends the
  // connection to the address instead.
  update_server_t by_ip{"10.0.0.1", 8443, "update.example"};
  EXPECT_EQ(make_url(named, "/files/a b.dat.gz"), "https://update.example:443/files/a%20b.dat.gz");
  EXPECT_EQ(make_connect_to(named), "");
  EXPECT_EQ(make_url(by_ip, "/x.gz"), "https://update.example:8443/x.gz");
  EXPECT_EQ(make_connect_to(by_ip), "update.example:8443:10.0.0.1:8443");
  // A prefix from the list can never move the request to another host.
  EXPECT_EQ(make_url(named, "@evil.example/x"), "https://update.example:443/@evil.example/x");
  // A percent sign is itself encoded, so paths must be given in plain form: one that was already
  // encoded would be encoded twice.
  EXPECT_EQ(make_url(named, "/a?b#c%d"), "https://update.example:443/a%3Fb%23c%25d");
}

namespace {

// Feeds a watch with the default stall rule a transfer that receives
// `bytes_at(ms)` bytes by each moment, polled every 100 ms as libcurl's
// progress callback is at most; returns when it stalled (-1: never, within
// `until_ms`).
int64_t stall_time(const std::function<int64_t(int64_t)>& bytes_at, int64_t until_ms)
{
  const download_settings_t s;
  // The settings give the window in seconds, while the watch counts in milliseconds like the clock
  // fed to it.
  stall_watch_t watch(s.stall_window_s * 1000, s.stall_bytes);
  for (int64_t ms = 0; ms <= until_ms; ms += 100)
    if (watch.stalled(ms, bytes_at(ms))) return ms;
  return -1;
}

}  // namespace

TEST(UpdaterStallRule, SlowSteadyLinksFinishAndStalledOnesFail)
{
  const download_settings_t s;
  const int64_t five_mb = 5000000;
  // The rows sit on both sides of the limit. In a 30 s window 100 B/s brings 3000 bytes and
  // passes, while 60 B/s brings 1800 and stalls. A burst of 2048 bytes every 25 s falls into every
  // such window, but with 40 s between bursts a whole window can pass with nothing.
  struct {
    const char* what;
    std::function<int64_t(int64_t)> bytes_at;
    int64_t until_ms;
    bool stalls;
  } cases[] = {
      // 5 MB at 2 KB/s: 2,441 s, within the bound of one attempt.
      // (until the last byte has come: the transfer ends there)
      {"5 MB at 2 KB/s", [](int64_t ms) { return ms * 2048 / 1000; }, five_mb * 1000 / 2048, false},
      {"5 MB at 500 B/s", [](int64_t ms) { return ms / 2; }, five_mb * 2, false},
      {"100 B/s", [](int64_t ms) { return ms / 10; }, 600000, false},
      {"2 KiB at once every 25 s", [](int64_t ms) { return (ms / 25000 + 1) * 2048; }, 600000, false},
      {"nothing at all", [](int64_t) { return int64_t(0); }, 600000, true},
      {"1 byte a second", [](int64_t ms) { return ms / 1000; }, 600000, true},
      {"60 B/s", [](int64_t ms) { return ms * 60 / 1000; }, 600000, true},
      {"fast, then nothing", [](int64_t ms) { return std::min<int64_t>(ms * 100000, 1 << 24); }, 600000, true},
      {"2 KiB at once every 40 s", [](int64_t ms) { return (ms / 40000 + 1) * 2048; }, 600000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t at = stall_time(c.bytes_at, c.until_ms);
    // The search further down ends only for a transfer that does stall, so the steady ones must
    // leave the loop here.
    if (!c.stalls) {
      EXPECT_EQ(at, -1);
      continue;
    }
    ASSERT_NE(at, -1);
    // No sooner than the first moment whose last 30 s brought too little,
    // and no later than a sixteenth of the window after it.
    const int64_t window = s.stall_window_s * 1000;
    // The search starts at one full window, since it looks back that far, and steps by 100 ms like
    // the polls. For "fast, then nothing" the cap of 16777216 bytes is reached by 200 ms, so first
    // becomes 30200. With nothing received at all it stays 30000, and the stall must show by 30000
    // + 1875 + 200 = 32075.
    int64_t first = window;
    while (c.bytes_at(first) - c.bytes_at(first - window) >= s.stall_bytes) first += 100;
    EXPECT_GE(at, first);
    EXPECT_LE(at, first + window / 16 + 200);
  }
  // A 5 MB file at 2 KB/s also fits the bound of one attempt.
  EXPECT_GT(s.attempt_limit_s, five_mb / 2048);
  // No rule (a window or byte count of 0): nothing stalls.
  stall_watch_t off(0, 2048);
  EXPECT_FALSE(off.stalled(3600000, 0));
}

TEST(Failover, FiveOnTheFirstEntryThenOneOnEachOther)
{
  failover_t f(3);
  std::vector<size_t> cursors;
  // Each granted attempt is answered with its outcome before the next is asked for; the cursor
  // names the entry that attempt is for.
  while (f.next_attempt()) {
    cursors.push_back(f.cursor());
    f.failed();
  }
  EXPECT_EQ(cursors, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 2}));
  EXPECT_FALSE(f.next_attempt());

  // Success on the second entry: later jobs stay there; five failures there
  // give the third one attempt, then nothing is left.
  failover_t g(3);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(g.next_attempt());
    g.failed();
  }
  ASSERT_TRUE(g.next_attempt());
  EXPECT_EQ(g.cursor(), 1u);
  // A success renews the allowance of the entry it happened on: the second entry had one attempt
  // before, and now gets five more failures. The first entry is not returned to.
  g.succeeded();
  cursors.clear();
  while (g.next_attempt()) {
    cursors.push_back(g.cursor());
    g.failed();
  }
  EXPECT_EQ(cursors, (std::vector<size_t>{1, 1, 1, 1, 1, 2}));

  // A download that cannot be stored moves on at once.
  failover_t h(2);
  ASSERT_TRUE(h.next_attempt());
  h.store_failed();
  ASSERT_TRUE(h.next_attempt());
  EXPECT_EQ(h.cursor(), 1u);

  failover_t none(0);
  EXPECT_FALSE(none.next_attempt());
}

namespace {

// Records what the thread posts.
class recorder : public upd_event_sink {
public:
  // Runs on the download thread. Every event wakes the waiter, which then recounts the code it is
  // waiting for.
  void post(const upd::wxPokerEvent& e) override
  {
    std::lock_guard<std::mutex> lock(m);
    events.emplace_back(e);
    cv.notify_all();
  }
  // Waits for a DONE or ERROR count.
  bool wait_for(int code, size_t count, std::chrono::seconds limit = 60s)
  {
    std::unique_lock<std::mutex> lock(m);
    // Events posted before the call count too, so a test can't miss a fast one. At the time limit
    // the condition is checked once more, and false means the count was not reached.
    return cv.wait_for(lock, limit, [&] { return count_locked(code) >= count; });
  }
  size_t count(int code)
  {
    std::lock_guard<std::mutex> lock(m);
    return count_locked(code);
  }
  // Hands out copies, so the caller can go on reading them without the lock while the thread
  // appends more events.
  std::vector<upd::wxPokerEvent> of(int code)
  {
    std::lock_guard<std::mutex> lock(m);
    std::vector<upd::wxPokerEvent> out;
    for (auto& e : events)
      if (e.GetId() == code) out.push_back(e);
    return out;
  }

private:
  // The caller must hold m. The wait condition uses this instead of count(), which would lock the
  // same non-recursive mutex a second time.
  size_t count_locked(int code)
  {
    size_t n = 0;
    for (auto& e : events)
      if (e.GetId() == code) ++n;
    return n;
  }
  std::mutex m;
  std::condition_variable cv;
  std::vector<upd::wxPokerEvent> events;
};

// Stops the thread even when a failed ASSERT leaves a test early.
struct ThreadCloser {
  ~ThreadCloser() { connect_close(); }
};

std::string read_ca(const std::string& name)
{
  std::string pem;
  read_whole_file(devroom_file(name), pem);
  return pem;
}

// Serves files from a map; anything else is 404.
HttpsTestServer::Script serve_files(std::map<std::string, HttpResponse> routes)
{
  // The map is captured by copy, so the script outlives the caller's routes. Targets are matched
  // exactly as they arrive on the wire, so a route for a name with a blank must be written with
  // %20.
  return [routes](const HttpRequest& r) {
    auto it = routes.find(r.target);
    if (it != routes.end()) return it->second;
    HttpResponse nf;
    nf.status = 404;
    nf.body = "not here";
    return nf;
  };
}

HttpResponse body(const std::string& data)
{
  HttpResponse r;
  r.body = data;
  return r;
}

// Both names carry the .gz ending; the stored file loses it. The digest is that of the unpacked
// content, not of the compressed body.
download_job_t job(const std::string& remote, const std::string& local, bool held = false, std::string md5 = "")
{
  download_job_t j;
  j.remote_path = remote;
  j.local_name = local;
  j.keep_in_memory = held;
  j.md5 = std::move(md5);
  return j;
}

class DownloadThreadTest : public ::testing::Test {
protected:
  download_settings_t settings(std::vector<std::string> servers)
  {
    download_settings_t s;
    s.servers = std::move(servers);
    s.root = dir.path();
    s.connect_timeout_s = 5;
    // One second instead of the default keeps the stall case short, since a failing entry can be
    // tried five times before the error is posted.
    s.stall_window_s = 1;
    s.ca_pem = read_ca("ca.pem");
    return s;
  }
  // The connection goes to the loopback address while the certificate is checked against the
  // vhost, so a test can change the name and still reach the same server.
  std::string entry(const HttpsTestServer& server, const std::string& vhost = "localhost")
  {
    return "127.0.0.1:" + std::to_string(server.port()) + ":" + vhost;
  }
  TempDir dir;
  recorder events;
  // Declared last and therefore destroyed first: the thread ends while the recorder it posts to
  // and the folder it writes in still exist.
  ThreadCloser closer;
};

}  // namespace

TEST_F(DownloadThreadTest, HeldListAndStoredFilesWithProgress)
{
  std::string big(300000, 'b');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  const std::string gz = gzip(big);
  HttpsTestServer server(serve_files({{"/updates/updates.def.gz", body(gzip("[global]\n"))},
                                      {"/files/dir/big.dat.gz", body(gz)},
                                      {"/files/with%20blank.gz", body(gzip("blank"))},
                                      {"/files/chunked.gz", [] {
                                         HttpResponse r = body(gzip("no length"));
                                         r.chunked = true;
                                         return r;
                                       }()}}));
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(connect_start(settings({"localhost:" + std::to_string(server.port()) + ":"}), events));
  EXPECT_FALSE(connect_start(settings({}), events));  // one thread only
  // The first job is held in memory, so its event brings the text itself and a length of 9, the
  // size of "[global]" with its line end. The others go to disk, and the second one's event is
  // checked to carry no data.
  enqueue_download(job("/updates/updates.def.gz", "updates.def.gz", true));
  enqueue_download(job("/files/dir/big.dat.gz", "dir/big.dat.gz", false, md5_hex(big.data(), big.size())));
  enqueue_download(job("/files/with blank.gz", "with blank.gz"));
  enqueue_download(job("/files/chunked.gz", "chunked.gz"));
  ASSERT_TRUE(events.wait_for(UPD_EVT_FILE_DONE, 4));
  auto done = events.of(UPD_EVT_FILE_DONE);
  EXPECT_EQ(done[0].get_text(), "[global]\n");
  EXPECT_EQ(done[0].get_value(), 9);
  EXPECT_EQ(done[1].get_blob(), nullptr);
  std::string stored;
  // The folder "dir" did not exist before, so storing the file has to create it.
  ASSERT_TRUE(read_whole_file(dir.file("dir/big.dat"), stored));
  EXPECT_EQ(stored, big);
  EXPECT_EQ(dir.read("with blank"), "blank");
  EXPECT_EQ(dir.read("chunked"), "no length");
  // Progress for every announced length, in 64 bits, ending with the whole.
  std::map<std::string, std::vector<upd::wxPokerEvent>> progress;
  // Events are grouped by remote path, as the jobs' progress arrives in one common list.
  for (auto& p : events.of(UPD_EVT_PROGRESS)) progress[p.get_text()].push_back(p);
  ASSERT_EQ(progress.size(), 3u);  // none for the body without a length
  EXPECT_EQ(progress.count("/files/chunked.gz"), 0u);
  // The total counts the compressed bytes that travel, not the 300000 of the unpacked file.
  EXPECT_EQ(progress["/files/dir/big.dat.gz"].back().get_total(), int64_t(gz.size()));
  for (auto& [path, list] : progress) {
    SCOPED_TRACE(path);
    EXPECT_EQ(list.back().get_value(), list.back().get_total());
    // Values must rise strictly, so the same amount is not reported twice in a row.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i].get_value(), list[i - 1].get_value());
  }
  EXPECT_EQ(events.count(UPD_EVT_ERROR), 0u);
  // Requests went out in order, over HTTP/1.1, for the listed host.
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/updates/updates.def.gz");
  EXPECT_EQ(requests[0].header("host"), "localhost:" + std::to_string(server.port()));
}

TEST_F(DownloadThreadTest, FailsOverFiveOneOneThenReportsTheLastReason)
{
  HttpsTestServer a(serve_files({})), b(serve_files({})), c(serve_files({}));
  ASSERT_TRUE(a.start() && b.start() && c.start());
  ASSERT_TRUE(connect_start(settings({entry(a), entry(b), entry(c)}), events));
  enqueue_download(job("/updates/updates.def.gz", "updates.def.gz", true));
  ASSERT_TRUE(events.wait_for(UPD_EVT_ERROR, 1));
  // One job makes 5 + 1 + 1 = 7 requests and still ends in a single error event.
  EXPECT_EQ(a.requests().size(), 5u);
  EXPECT_EQ(b.requests().size(), 1u);
  EXPECT_EQ(c.requests().size(), 1u);
  EXPECT_EQ(events.of(UPD_EVT_ERROR)[0].get_text(), "http code: 404");
  EXPECT_EQ(events.count(UPD_EVT_FILE_DONE), 0u);
}

TEST_F(DownloadThreadTest, ASecondEntryThatWorksKeepsLaterJobs)
{
  HttpsTestServer down(serve_files({}));
  HttpsTestServer up(serve_files({{"/a.gz", body(gzip("a"))}, {"/b.gz", body(gzip("b"))}}));
  ASSERT_TRUE(down.start() && up.start());
  ASSERT_TRUE(connect_start(settings({entry(down), entry(up)}), events));
  enqueue_download(job("/a.gz", "a.gz"));
  enqueue_download(job("/b.gz", "b.gz"));
  ASSERT_TRUE(events.wait_for(UPD_EVT_FILE_DONE, 2));
  // All five requests here were for the first file. The second job goes straight to the entry that
  // worked, which therefore sees one request for each file.
  EXPECT_EQ(down.requests().size(), 5u);
  EXPECT_EQ(up.requests().size(), 2u);
  EXPECT_EQ(dir.read("b"), "b");
}

TEST_F(DownloadThreadTest, HostileServersAreRefused)
{
  HttpsTestServer good(serve_files({{"/f.gz", body(gzip("good"))}}));
  ASSERT_TRUE(good.start());
  const std::string gz = gzip(std::string(100000, 'x'));
  HttpResponse redirect;
  redirect.status = 302;
  redirect.headers.push_back({"Location", "http://127.0.0.1:" + std::to_string(good.port()) + "/f.gz"});
  HttpResponse stall;
  stall.hang = true;
  // Each row breaks one thing. The digest row sends a valid gzip of other content, so only the
  // digest can tell; the bomb unpacks to 64 MiB of zeros from a small body.
  struct {
    const char* what;
    HttpResponse response;
    std::string md5;
  } cases[] = {
      {"empty body", body(""), ""},
      {"redirect to http", redirect, ""},
      {"truncated gzip", body(gz.substr(0, gz.size() / 2)), ""},
      {"gzip bomb", body(gzip(std::string(64u << 20, '\0'))), ""},
      {"digest mismatch", body(gzip("tampered")), md5_hex("good", 4)},
      {"server error", [] { HttpResponse r; r.status = 500; r.body = "x"; return r; }(), ""},
      {"stall", stall, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier version is in place before each case, so the checks below can show that a failed
    // download neither replaces it nor leaves its partial file.
    dir.write("f", "old");
    HttpsTestServer bad([&](const HttpRequest&) { return c.response; });
    ASSERT_TRUE(bad.start());
    // A recorder for each case, as an error kept from an earlier one would end the wait at once.
    // The thread must be closed before this recorder goes out of scope.
    recorder rec;
    download_settings_t s = settings({entry(bad)});
    ASSERT_TRUE(connect_start(s, rec));
    enqueue_download(job("/f.gz", "f.gz", false, c.md5));
    ASSERT_TRUE(rec.wait_for(UPD_EVT_ERROR, 1));
    connect_close();
    bad.stop();
    EXPECT_EQ(rec.count(UPD_EVT_FILE_DONE), 0u);
    EXPECT_EQ(dir.read("f"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.part")));
    EXPECT_FALSE(rec.of(UPD_EVT_ERROR)[0].get_text().empty());
  }
  // The redirect was refused before anything was asked of the plain port.
  EXPECT_EQ(good.requests().size(), 0u);
}

TEST_F(DownloadThreadTest, OnlyTheBuiltInCaAndTheRightNameAreTrusted)
{
  HttpsTestServer good(serve_files({{"/f.gz", body(gzip("f"))}}));
  ASSERT_TRUE(good.start());
  struct {
    const char* what;
    std::string entry;
    bool ok;
  } cases[] = {
      {"vhost the certificate names", entry(good, "localhost"), true},
      {"vhost it does not name", entry(good, "update.test"), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case stored, so that the file's presence speaks for this case
    // alone.
    std::filesystem::remove(dir.file("f"));
    recorder rec;
    ASSERT_TRUE(connect_start(settings({c.entry}), rec));
    enqueue_download(job("/f.gz", "f.gz"));
    ASSERT_TRUE(c.ok ? rec.wait_for(UPD_EVT_FILE_DONE, 1) : rec.wait_for(UPD_EVT_ERROR, 1));
    connect_close();
    EXPECT_EQ(std::filesystem::exists(dir.file("f")), c.ok);
  }
  // The server's certificate is not from the CA the updater trusts.
  recorder rec;
  // Same server and a name the certificate carries: only the CA differs from the case that
  // succeeded.
  download_settings_t s = settings({entry(good)});
  s.ca_pem = read_ca("foreign-ca.pem");
  ASSERT_TRUE(connect_start(s, rec));
  enqueue_download(job("/f.gz", "f.gz"));
  ASSERT_TRUE(rec.wait_for(UPD_EVT_ERROR, 1));
  connect_close();
  EXPECT_FALSE(std::filesystem::exists(dir.file("f")));
}

TEST_F(DownloadThreadTest, CloseEndsAnIdleOrBusyThreadPromptly)
{
  // No job is queued, so nothing is contacted and the close meets an idle thread.
  ASSERT_TRUE(connect_start(settings({"localhost:1:"}), events));
  auto t0 = std::chrono::steady_clock::now();
  connect_close();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
  EXPECT_FALSE(connect_running());

  HttpResponse hang;
  hang.hang = true;
  HttpsTestServer stalled([&](const HttpRequest&) { return hang; });
  ASSERT_TRUE(stalled.start());
  download_settings_t s = settings({entry(stalled)});
  // With a 60 s window the stall rule can't end the transfer within the 3 s allowed below; only
  // the close can.
  s.stall_window_s = 60;
  ASSERT_TRUE(connect_start(s, events));
  enqueue_download(job("/f.gz", "f.gz"));
  // Waits up to 200 times 10 ms for the request to reach the server, so that the close meets a
  // transfer under way.
  for (int i = 0; i < 200 && stalled.requests().empty(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(stalled.requests().size(), 1u);
  t0 = std::chrono::steady_clock::now();
  connect_close();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
  EXPECT_EQ(events.count(UPD_EVT_ERROR), 0u);  // a stop is not a failure
}
