// The game-server link against a real TLS server on 127.0.0.1.
#include "net/connection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/connect_thread.h"
#include "net/link_state.h"
#include "net/main_frame.h"
#include "net/wire.h"
#include "support/fake_main_frame.h"
#include "support/game_server.h"
#include "support/numbered.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header is not shipped with gcc).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#define MV_HAVE_MALLOC_HOOKS 1
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A port on 127.0.0.1 with nothing listening: connects are refused at once.
uint16_t closed_port()
{
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

tableEventOut header(int msg, int fill = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  for (int i = 1; i < 8; ++i) h.w[i] = fill + i;
  return h;
}

// Fast timings: 50-ms wait slices, sleeps shortened a hundredfold.
connect_config_t fast_config(std::vector<std::string> servers)
{
  connect_config_t c;
  c.servers = std::move(servers);
  c.slice_ms = 50;
  c.slice_limit = 36;
  c.connect_timeout_ms = 3000;
  c.sleep = [](int ms) { return ms / 100; };
  return c;
}

double process_cpu_seconds()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class Connection : public ::testing::Test {
protected:
  void TearDown() override { connect_close(); }

  void start_against(TestGameServer& s, const std::string& prefix = "")
  {
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(connect_start(fast_config({prefix + s.entry()})));
  }

  FakeMainFrame frame;
  TestGameServer server;
};

TEST_F(Connection, AnnouncesDisconnectedThenConnected)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  EXPECT_EQ(frame.poker_codes(), (std::vector<int>{POKER_EVT_DISCONNECTED, POKER_EVT_CONNECTED}));
  EXPECT_TRUE(connect_is_connected());
}

TEST_F(Connection, DeliversAScriptedStreamInOrder)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));

  std::string big(3000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  const auto chunked = encode_server_record(header(1021, 10), big.data(), uint32_t(big.size()));

  server.send_record(header(1023, 0));
  server.send_record(header(1092, 20), "", true);  // bit 31 with length 0
  // The payload record in three TLS writes; each must reset the silence
  // counter on its own.
  std::atomic<int> resets_seen{0};
  const size_t cut[] = {0, 40, 1500, chunked.size()};
  for (int i = 0; i < 3; ++i) {
    server.call([] { connect_silence_counter() = 1000; });
    server.send_bytes(std::vector<uint8_t>(chunked.begin() + long(cut[i]), chunked.begin() + long(cut[i + 1])));
    server.call([&] {
      const auto end = Clock::now() + 10s;
      while (connect_silence_counter() != 0 && Clock::now() < end) std::this_thread::sleep_for(5ms);
      if (connect_silence_counter() == 0) ++resets_seen;
    });
    server.pause(100ms);
  }
  server.send_record(header(1045, 30), "tail");

  ASSERT_TRUE(frame.wait_for(0, 4));
  const auto recs = frame.records();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].get_record()->w[0], 1023);
  EXPECT_EQ(recs[0].get_payload(), nullptr);
  EXPECT_EQ(recs[0].get_record()->w[7], 7);
  EXPECT_EQ(recs[1].get_record()->w[0], 1092);  // bit 31 cleared
  EXPECT_EQ(recs[1].get_payload(), nullptr);
  EXPECT_EQ(recs[2].get_record()->w[0], 1021);
  EXPECT_EQ(recs[2].get_record()->w[1], 11);
  ASSERT_EQ(recs[2].get_payload_size(), int(big.size()));
  EXPECT_EQ(std::memcmp(recs[2].get_payload(), big.data(), big.size()), 0);
  EXPECT_EQ(recs[3].get_record()->w[0], 1045);
  EXPECT_EQ(std::string(recs[3].get_payload(), 4), "tail");
  EXPECT_TRUE(server.wait_idle());
  EXPECT_EQ(resets_seen.load(), 3);
}

TEST_F(Connection, SendsClientRecords)
{
  tableEventIn h;
  h.w[0] = 20;
  h.set_id(0x1122334455667788ull);
  EXPECT_FALSE(connect_send(&h, nullptr, 0));  // not connected: nothing, no countdown reset
  EXPECT_EQ(frame.idle_resets(), 0);

  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  EXPECT_TRUE(connect_send(&h, nullptr, 0));
  EXPECT_TRUE(connect_send(&h, "login", 5));
  EXPECT_FALSE(connect_send(&h, "x", -1));
  EXPECT_FALSE(connect_send(&h, "x", int(kMaxPayload) + 1));
  EXPECT_EQ(frame.idle_resets(), 2);
  const std::string big(100000, 'b');
  EXPECT_TRUE(connect_send(&h, big.data(), int(big.size())));

  ASSERT_TRUE(server.wait_for_records(3));
  const auto got = server.received();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].header.w[0], 20);
  EXPECT_FALSE(got[0].had_length);
  EXPECT_EQ(got[0].header.id(), 0x1122334455667788ull);
  EXPECT_EQ(uint32_t(got[1].header.w[0]), 20u | kPayloadFlag);
  EXPECT_EQ(got[1].payload, "login");
  EXPECT_EQ(got[2].payload, big);
  EXPECT_TRUE(connect_is_connected());  // the refused sends did not break the link
}

#ifdef MV_HAVE_MALLOC_HOOKS
std::atomic<size_t> g_largest_alloc{0};
void note_alloc(const volatile void*, size_t size)
{
  size_t seen = g_largest_alloc.load();
  while (size > seen && !g_largest_alloc.compare_exchange_weak(seen, size)) {
  }
}
void note_free(const volatile void*) {}
#endif

TEST_F(Connection, OversizedLengthBreaksTheLinkWithoutAllocating)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
#ifdef MV_HAVE_MALLOC_HOOKS
  g_largest_alloc = 0;
  __sanitizer_install_malloc_and_free_hooks(note_alloc, note_free);
#endif
  for (uint32_t length : {kMaxPayload + 1, 0xFFFFFFF0u}) {
    SCOPED_TRACE(length);
    const int n = server.connections();
    std::vector<uint8_t> raw = encode_server_record(header(1023), nullptr, 0, true);
    put_le32(&raw[32], length);
    raw.resize(raw.size() + 64, 'z');  // some payload bytes that never complete it
    server.send_bytes(raw);
    ASSERT_TRUE(frame.wait_for(POKER_EVT_DISCONNECTED, size_t(n + 1)));
    ASSERT_TRUE(server.wait_for_client(n + 1));  // reconnected
    ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, size_t(n + 1)));
  }
#ifdef MV_HAVE_MALLOC_HOOKS
  __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
  EXPECT_LT(g_largest_alloc.load(), size_t(kMaxPayload));
#endif
  EXPECT_TRUE(frame.records().empty());
}

TEST_F(Connection, StalledPeerIsDeclaredDeadAfterTheSlices)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  const auto bytes = encode_server_record(header(1021), std::string(100, 'p').data(), 100);
  server.send_bytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 50));  // then nothing
  const auto start = Clock::now();
  ASSERT_TRUE(frame.wait_for(POKER_EVT_DISCONNECTED, 2));
  // 36 slices of 50 ms: not before ~1.8 s.
  EXPECT_GE(Clock::now() - start, 1500ms);
  EXPECT_TRUE(server.wait_for_client(2));
  EXPECT_TRUE(frame.records().empty());
}

TEST_F(Connection, BrokenLinkReconnectsToTheSameServer)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  server.close_client();
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, 2));
  EXPECT_EQ(frame.poker_codes(), (std::vector<int>{POKER_EVT_DISCONNECTED, POKER_EVT_CONNECTED,
                                                   POKER_EVT_DISCONNECTED, POKER_EVT_CONNECTED}));
  connect_shutdown();  // as the lobby's keep-alive does
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, 3));
  EXPECT_TRUE(server.wait_for_client(3));
}

TEST_F(Connection, PeerIdentityIsChecked)
{
  struct Case {
    const char* name;
    const char* cert;
    const char* key;
    const char* prefix;
    bool connects;
  } cases[] = {
      {"room CA, IP address", "server.pem", "server.key", "", true},
      {"room CA, host name", "server.pem", "server.key", "localhost@", true},
      {"room CA, wrong name", "server.pem", "server.key", "other.example@", false},
      {"foreign CA", "foreign-server.pem", "foreign-server.key", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMainFrame local;  // a fresh lobby per case
    TestGameServer s(devroom_file(c.cert), devroom_file(c.key));
    ASSERT_TRUE(s.start());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(connect_start(fast_config({c.prefix + s.entry()})));
    if (c.connects) {
      EXPECT_TRUE(local.wait_for(POKER_EVT_CONNECTED));
      EXPECT_TRUE(s.wait_for_client());
      // SNI only for names, never for an IP literal.
      EXPECT_EQ(s.last_server_name(), *c.prefix ? "localhost" : "");
    } else {
      // Several attempts, all at the same entry, none announced.
      const auto end = Clock::now() + 20s;
      while (s.accepted() < 3 && Clock::now() < end) std::this_thread::sleep_for(10ms);
      EXPECT_GE(s.accepted(), 3);
      EXPECT_EQ(local.count_of(POKER_EVT_CONNECTED), 0u);
    }
    connect_close();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("ssl error:") != std::string::npos, !c.connects) << out;
  }
}

// Records the connection thread's attempts and sleeps.
struct AttemptLog {
  std::mutex lock;
  std::vector<std::string> items;
  void add(std::string s)
  {
    std::lock_guard<std::mutex> l(lock);
    if (items.size() < 200) items.push_back(std::move(s));
  }
  std::vector<std::string> get()
  {
    std::lock_guard<std::mutex> l(lock);
    return items;
  }
  size_t attempts()
  {
    size_t n = 0;
    for (const auto& s : get()) n += s[0] == 'A';
    return n;
  }
};

TEST_F(Connection, RotatesAfterRefusalsAndBacksOff)
{
  AttemptLog log;
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(closed_port()),
                                    "127.0.0.1:" + std::to_string(closed_port())});
  c.on_attempt = [&](size_t cursor) { log.add(numbered("A", cursor)); };
  c.sleep = [&](int ms) {
    log.add(numbered("S", ms));
    return 0;
  };
  ASSERT_TRUE(connect_start(c));
  const auto end = Clock::now() + 20s;
  while (log.attempts() < 14 && Clock::now() < end) std::this_thread::sleep_for(5ms);
  connect_close();

  std::vector<std::string> expected;
  for (int i = 1; i <= 14; ++i) {
    if (i >= 12) expected.push_back("S10000");
    expected.push_back(numbered("A", (i - 1) % 2));
    expected.push_back("S1000");
  }
  auto got = log.get();
  ASSERT_GE(got.size(), expected.size());
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(frame.poker_codes(), std::vector<int>{POKER_EVT_DISCONNECTED});
}

TEST_F(Connection, FailedHandshakeKeepsTheEntry)
{
  TestGameServer foreign(devroom_file("foreign-server.pem"), devroom_file("foreign-server.key"));
  ASSERT_TRUE(foreign.start());
  ASSERT_TRUE(server.start());
  AttemptLog log;
  connect_config_t c = fast_config({foreign.entry(), server.entry()});
  c.on_attempt = [&](size_t cursor) { log.add(numbered("A", cursor)); };
  testing::internal::CaptureStdout();
  ASSERT_TRUE(connect_start(c));
  const auto end = Clock::now() + 20s;
  while (log.attempts() < 4 && Clock::now() < end) std::this_thread::sleep_for(5ms);
  connect_close();
  testing::internal::GetCapturedStdout();
  auto got = log.get();
  ASSERT_GE(got.size(), 4u);
  for (const auto& s : got) EXPECT_EQ(s, "A0");
  EXPECT_EQ(server.accepted(), 0);
}

TEST_F(Connection, CloseReturnsPromptlyFromARead)
{
  connect_config_t c = fast_config({});
  ASSERT_TRUE(server.start());
  c.servers = {server.entry()};
  c.slice_ms = 1000;  // the program's own timing: a read waits up to 36 s
  ASSERT_TRUE(connect_start(c));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  std::this_thread::sleep_for(200ms);  // the thread is now waiting for data
  const size_t before = frame.count();
  const auto start = Clock::now();
  connect_close();
  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_EQ(frame.count(), before);  // no DISCONNECTED after the stop
  EXPECT_FALSE(connect_is_connected());
}

TEST_F(Connection, CloseReturnsPromptlyFromABackOffSleep)
{
  std::atomic<int> long_sleeps{0};
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(closed_port())});
  c.backoff_after = 0;  // the 10-s sleep from the second attempt on
  c.sleep = [&](int ms) {
    if (ms == 10000) ++long_sleeps;
    return ms;  // real length
  };
  ASSERT_TRUE(connect_start(c));
  const auto end = Clock::now() + 20s;
  while (long_sleeps == 0 && Clock::now() < end) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(long_sleeps.load(), 1);
  const auto start = Clock::now();
  connect_close();
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST_F(Connection, StopPostingReadsAndDropsRecords)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  connect_stop_posting();
  std::atomic<bool> read{false};
  server.call([] { connect_silence_counter() = 1000; });
  for (int i = 0; i < 3; ++i) server.send_record(header(1023 + i), "abc");
  server.call([&] {
    const auto end = Clock::now() + 10s;
    while (connect_silence_counter() != 0 && Clock::now() < end) std::this_thread::sleep_for(5ms);
    read = connect_silence_counter() == 0;
  });
  server.close_client();  // not even the broken link is announced
  ASSERT_TRUE(server.wait_idle());
  EXPECT_TRUE(read.load());
  ASSERT_TRUE(server.wait_for_client(2));
  // Nothing more may be announced: a fixed time after the new link, as no
  // later event is awaited.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(frame.poker_codes(), (std::vector<int>{POKER_EVT_DISCONNECTED, POKER_EVT_CONNECTED}));
}

TEST_F(Connection, PausedThreadReadsNothingAndIdles)
{
  start_against(server);
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  connect_pause();
  // The thread takes the pause at its next slice and tells nobody: a fixed time.
  std::this_thread::sleep_for(200ms);
  server.send_record(header(1023), "late");
  server.close_client();
  ASSERT_TRUE(server.wait_idle());

  const double cpu_before = process_cpu_seconds();
  // A fixed window of real time: the processor time used in it is measured.
  std::this_thread::sleep_for(1s);
  const double cpu_used = process_cpu_seconds() - cpu_before;
  EXPECT_LT(cpu_used, 0.3);  // a spinning thread would use about 1 s
  EXPECT_TRUE(frame.records().empty());
  EXPECT_EQ(server.accepted(), 1);  // no reconnect

  const auto start = Clock::now();
  connect_close();
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST_F(Connection, PauseEndsABackOffSleepWithoutAnotherAttempt)
{
  AttemptLog log;
  std::atomic<int> long_sleeps{0};
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(closed_port())});
  c.backoff_after = 0;  // the 10-s sleep before the second attempt
  c.on_attempt = [&](size_t cursor) { log.add(numbered("A", cursor)); };
  c.sleep = [&](int ms) {
    if (ms != 10000) return 0;
    ++long_sleeps;
    return 400;
  };
  ASSERT_TRUE(connect_start(c));
  const auto end = Clock::now() + 20s;
  while (long_sleeps == 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(long_sleeps.load(), 1);
  const size_t attempts = log.attempts();
  connect_pause();
  std::this_thread::sleep_for(1s);  // well past the sleep's end
  EXPECT_EQ(log.attempts(), attempts);
  EXPECT_EQ(long_sleeps.load(), 1);
}

// A TCP listener on 127.0.0.1 that never speaks TLS.
struct SilentListener {
  int fd = -1;
  uint16_t port = 0;
  SilentListener()
  {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(fd); }
  // The next client, or -1 when none came within `timeout`.
  int accept_within(std::chrono::milliseconds timeout) const
  {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, int(timeout.count())) <= 0) return -1;
    return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
};

// Reads (and drops) what the peer sends until it closes; false when it has
// not closed within `timeout`.
bool peer_closes_within(int fd, std::chrono::milliseconds timeout)
{
  const auto end = Clock::now() + timeout;
  char buffer[4096];
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (::poll(&p, 1, int(std::max<long>(left.count(), 1))) <= 0) continue;
    if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

TEST_F(Connection, PauseEndsAHandshakeAtOnce)
{
  SilentListener silent;
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(silent.port)});
  c.slice_ms = 1000;  // the program's own timing: a handshake waits up to 36 s
  ASSERT_TRUE(connect_start(c));
  const int client = silent.accept_within(10s);
  ASSERT_GE(client, 0);
  std::this_thread::sleep_for(200ms);  // the thread waits for the server's hello
  connect_pause();
  EXPECT_TRUE(peer_closes_within(client, 2s));  // the attempt was given up
  ::close(client);
  EXPECT_LT(silent.accept_within(500ms), 0);  // and no other one made
  EXPECT_EQ(frame.poker_codes(), std::vector<int>{POKER_EVT_DISCONNECTED});
}

TEST_F(Connection, ServerThatDropsEachLinkIsRetriedAboutOnceASecond)
{
  TlsTestServer dropper([](TlsConnection&) {});  // handshake, then close
  ASSERT_TRUE(dropper.start());
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(dropper.port())});
  c.sleep = nullptr;  // real waits
  ASSERT_TRUE(connect_start(c));
  // A fixed window of real time: the links made in it are counted.
  std::this_thread::sleep_for(2500ms);
  const int links = dropper.handshakes();
  const auto start = Clock::now();
  connect_close();  // the thread is in a wait of 2 s
  EXPECT_LT(Clock::now() - start, 500ms);
  // Links at 0 s and 1 s, the next one due at 3 s.
  EXPECT_GE(links, 2);
  EXPECT_LE(links, 3);
  EXPECT_LE(frame.count_of(POKER_EVT_CONNECTED), 3u);
}

TEST_F(Connection, WaitAfterShortLinksDoublesToItsCapAndALastingLinkResetsIt)
{
  std::atomic<int> served{0};
  TlsTestServer dropper([&](TlsConnection&) {
    if (++served == 3) std::this_thread::sleep_for(400ms);  // this link lasts
  });
  ASSERT_TRUE(dropper.start());
  AttemptLog log;
  connect_config_t c = fast_config({"127.0.0.1:" + std::to_string(dropper.port())});
  c.short_link_ms = 300;
  c.sleep = [&](int ms) {
    log.add(numbered("S", ms));
    return ms / 100;
  };
  ASSERT_TRUE(connect_start(c));
  const std::vector<std::string> expected = {"S1000", "S2000",  // the lasting link: none
                                             "S1000", "S2000", "S4000", "S8000", "S16000", "S30000", "S30000"};
  const auto end = Clock::now() + 20s;
  while (log.get().size() < expected.size() && Clock::now() < end) std::this_thread::sleep_for(5ms);
  connect_close();
  auto got = log.get();
  ASSERT_GE(got.size(), expected.size());
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
}

TEST_F(Connection, ShutdownEndsAPendingSend)
{
  ASSERT_TRUE(server.start());
  connect_config_t c = fast_config({server.entry()});
  c.slice_ms = 1000;  // without the shutdown the send would wait for the server
  ASSERT_TRUE(connect_start(c));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  server.call([] { std::this_thread::sleep_for(3s); });  // the server stops reading
  // The server's thread takes the call and says nothing: a fixed time.
  std::this_thread::sleep_for(100ms);
  // More than the loopback socket buffers hold: the send has to wait.
  const std::string big(kMaxPayload - 1, 's');
  std::atomic<bool> sending{false};
  Clock::time_point shutdown_at;
  std::thread lobby([&sending, &shutdown_at] {
    // Shut down only once the send is under way (bytes queued on the socket),
    // so a slow start on a loaded machine cannot make it miss the shutdown.
    while (!sending.load()) std::this_thread::sleep_for(1ms);
    const auto deadline = Clock::now() + 10s;
    for (;;) {
      int queued = 0;
      const int fd = link_state().fd;
      if (fd >= 0 && ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0) break;
      if (Clock::now() > deadline) break;
      std::this_thread::sleep_for(5ms);
    }
    // Well into the waiting send (it gives no sign of waiting): a fixed time.
    std::this_thread::sleep_for(200ms);
    shutdown_at = Clock::now();
    connect_shutdown();
  });
  tableEventIn h;
  h.w[0] = 1085;
  sending = true;
  const bool sent = connect_send(&h, big.data(), int(big.size()));
  const auto ended = Clock::now();
  lobby.join();
  EXPECT_FALSE(sent);
  EXPECT_LT(ended - shutdown_at, 2s);  // the server would go on stalling for seconds
  ASSERT_TRUE(frame.wait_for(POKER_EVT_DISCONNECTED, 2));
  EXPECT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, 2));
}

TEST_F(Connection, StartTwiceIsRefused)
{
  start_against(server);
  EXPECT_FALSE(connect_start(fast_config({server.entry()})));
}

}  // namespace
