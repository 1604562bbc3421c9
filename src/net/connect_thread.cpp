/*
 * Runs the game-server link on a background thread that connects, performs the TLS handshake, then
 * reads records and posts them as events. Control passes through link_state(): other threads set
 * the atomic flags first and then signal the eventfd, which interrupts the poll calls here.
 * conn_mutex covers the session, while fd_lock covers changes of the descriptor. The TLS context
 * and the eventfd are created before the thread starts and freed only after it has ended.
 */
#include "net/connect_thread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "common/debug.h"
#include "net/ca_loader.h"
#include "net/connection.h"
#include "net/events.h"
#include "net/link_state.h"
#include "net/main_frame.h"
#include "room_config.h"

namespace {
std::unique_ptr<CConnectThread> g_thread;

// The thread must stop what it is doing: closed, or paused for good.
bool link_halted()
{
  const link_state_t& s = link_state();
  return s.stop.load() || s.pause.load();
}
}  // namespace

connect_config_t default_connect_config()
{
  connect_config_t config;
  for (const char* entry : room::game_servers) config.servers.emplace_back(entry);
  if (std::getenv("LOCAL_TEST")) config.test_server = room::test_server;
  return config;
}

bool ssl_init(const connect_config_t& config)
{
  link_state_t& s = link_state();
  // A write to a peer that has gone must fail, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  s.ctx = SSL_CTX_new(TLS_client_method());
  if (!s.ctx || SSL_CTX_set_min_proto_version(s.ctx, TLS1_2_VERSION) != 1) {
    ssl_cleanup();
    return false;
  }
  // The eventfd is non-blocking because link_drain_wake is also called when no signal is pending,
  // and must then return at once. One read takes all the signals gathered so far.
  s.wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (s.wake_fd < 0) {
    ssl_cleanup();
    return false;
  }
  s.slice_ms = config.slice_ms;
  s.slice_limit = config.slice_limit;
  // An empty CA list is only logged here. With SSL_VERIFY_PEER set, the handshakes then fail
  // instead of start-up.
  const bool loaded = ctx_load_embedded_ca(s.ctx);
  debug_print("load_verify_locations returned: %d\n", loaded ? 1 : 0);
  SSL_CTX_set_verify(s.ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_mode(s.ctx, SSL_MODE_AUTO_RETRY);
  return true;
}

// Also handles a half-built set-up, since ssl_init calls it on its own failures. Resetting both
// members lets it run again without a double free or close.
void ssl_cleanup()
{
  link_state_t& s = link_state();
  if (s.ctx) SSL_CTX_free(s.ctx);
  s.ctx = nullptr;
  if (s.wake_fd >= 0) ::close(s.wake_fd);
  s.wake_fd = -1;
}

bool set_socket_blocking(int fd, bool blocking)
{
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

int connect_with_timeout(int fd, const server_entry_t& entry, int timeout_ms)
{
  link_state_t& s = link_state();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(entry.port);
  if (inet_pton(AF_INET, entry.address.c_str(), &addr.sin_addr) != 1) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return 0;
  // An interrupted connect goes on in the background, so EINTR is waited out just like
  // EINPROGRESS.
  if (errno != EINPROGRESS && errno != EINTR) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (s.stop.load() || s.abort.load() || s.pause.load()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return -1;
    pollfd p[2] = {{fd, POLLOUT, 0}, {s.wake_fd, POLLIN, 0}};
    const int r = ::poll(p, 2, int(left));
    if (r < 0 && errno != EINTR) return -1;
    if (r > 0 && p[0].revents) break;
    // A signal with no flag behind it is stale and must be drained, or poll would return
    // immediately and the loop would spin. If a flag is set, the check at the top of the loop ends
    // the attempt.
    if (r > 0 && p[1].revents && !s.stop.load() && !s.abort.load() && !s.pause.load()) link_drain_wake();
  }
  // Poll also reports the socket ready when the connection was refused; only SO_ERROR tells
  // success from failure.
  int error = 0;
  socklen_t len = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return -1;
  return 0;
}

CConnectThread::CConnectThread(const connect_config_t& config)
    : CMyThread("connect"), m_config(config), m_servers(config.servers)
{
  if (!config.test_server.empty()) m_servers.set_test_server(config.test_server);
}

void CConnectThread::stop_posting()
{
  // post() holds the same lock while it hands over the event, so once this returns no post is
  // under way and none can follow.
  std::lock_guard<std::mutex> lock(m_post_lock);
  m_posting_disabled = true;
}

void CConnectThread::post(const wxEvent& event)
{
  std::lock_guard<std::mutex> lock(m_post_lock);
  if (!m_posting_disabled) main_frame_post(event);
}

void post_connected()
{
  link_state_t& s = link_state();
  // After a stop, connected stays false, which Entry checks before it reads anything.
  if (s.stop.load()) return;
  s.connected = true;
  if (g_thread) g_thread->post(wxPokerEvent(POKER_EVT_CONNECTED));
}

void post_disconnected()
{
  link_state_t& s = link_state();
  s.connected = false;
  if (!s.stop.load() && g_thread) g_thread->post(wxPokerEvent(POKER_EVT_DISCONNECTED));
}

bool CConnectThread::pause_for(int nominal_ms)
{
  link_state_t& s = link_state();
  const int actual = m_config.sleep ? m_config.sleep(nominal_ms) : nominal_ms;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(actual, 0));
  // Stop and pause both come with the wake signal, so the sleep is a wait on it.
  for (;;) {
    if (link_halted() || stop_requested()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return true;
    pollfd p{s.wake_fd, POLLIN, 0};
    if (::poll(&p, 1, int(left)) > 0 && !link_halted()) link_drain_wake();
  }
}

// With the defaults, successive links shorter than 5000 ms wait 1000, 2000, 4000, 8000, 16000 and
// then 30000 ms, as 32000 is capped. One link that lasts 5000 ms or more sets the delay back to 0.
void CConnectThread::wait_after_drop()
{
  const auto lasted = std::chrono::steady_clock::now() - m_link_up;
  if (lasted >= std::chrono::milliseconds(m_config.short_link_ms)) {
    m_drop_delay_ms = 0;  // a normal drop: reconnect at once
    return;
  }
  m_drop_delay_ms = m_drop_delay_ms == 0 ? m_config.drop_delay_ms
                                         : std::min(m_drop_delay_ms * 2, m_config.drop_delay_max_ms);
  debug_print("link lasted %lld ms: next attempt in %d ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count()),
              m_drop_delay_ms);
  pause_for(m_drop_delay_ms);
}

// A new socket connected to the current entry. Caller holds conn_mutex.
bool CConnectThread::open_socket()
{
  link_state_t& s = link_state();
  // An abort left over from connect_shutdown belongs to the previous socket and would end the new
  // connect at once.
  s.abort = false;
  link_drain_wake();
  // Flags are set before the wake signal, so a stop or pause that was just
  // drained is still seen here.
  if (link_halted()) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  MV_ASSERT(fd >= 0);
  {
    // connect_shutdown reads the descriptor from other threads under fd_lock, without conn_mutex,
    // so holding conn_mutex is not enough here.
    std::lock_guard<std::mutex> lock(s.fd_lock);
    s.fd = fd;
  }
  // An entry that cannot be parsed counts as a failed connect: the socket is closed and Entry
  // moves on to the next server.
  const bool parsed = m_servers.get_server_address(m_entry);
  if (m_config.on_attempt) m_config.on_attempt(m_servers.cursor());
  if (!set_socket_blocking(fd, false)) debug_print("could not make the socket non-blocking\n");
  if (parsed && connect_with_timeout(fd, m_entry, m_config.connect_timeout_ms) == 0) return true;
  link_close_socket();
  return false;
}

// The TLS session over the connected socket. Caller holds conn_mutex.
bool CConnectThread::handshake()
{
  link_state_t& s = link_state();
  if (link_halted()) {
    link_close_socket();
    return false;
  }
  s.ssl = SSL_new(s.ctx);
  bool ok = s.ssl && SSL_set_fd(s.ssl, s.fd) == 1;
  // The peer must be the entry's server: its name (also sent as SNI) or,
  // without one, its IP address.
  if (ok) ok = SSL_set1_host(s.ssl, m_entry.peer_name().c_str()) == 1;
  if (ok && !m_entry.name.empty()) ok = SSL_set_tlsext_host_name(s.ssl, m_entry.name.c_str()) == 1;
  if (ok) {
    int r;
    do {
      // SSL_get_error also looks at this thread's error queue, so an old entry there could turn a
      // plain want-read into a fatal error.
      ERR_clear_error();
      r = SSL_connect(s.ssl);
    } while (r <= 0 && ssl_wait_handshake(r));
    if (r <= 0 && link_halted()) {
      ok = false;  // ended by a stop or pause, not by the peer
    } else if (r <= 0) {
      char text[256];
      ERR_error_string_n(ERR_peek_error(), text, sizeof text);
      debug_print("ssl error: %s\n", text);
      const long verify = SSL_get_verify_result(s.ssl);
      if (verify != X509_V_OK) debug_print("ssl verify: %s\n", X509_verify_cert_error_string(verify));
      ok = false;
    }
  }
  if (!ok) {
    link_free_session();
    link_close_socket();
  }
  return ok;
}

// Each pass does whatever step is missing: without a socket it connects, without a session it
// handshakes, and then it reads one record. A failed connect_recv has already closed both, so the
// next pass starts again from the connect.
void CConnectThread::Entry()
{
  link_state_t& s = link_state();
  MV_ASSERT(s.ctx);
  // Lets ssl_recv park this thread when a pause arrives in the middle of a read. The lambda
  // captures this, so the teardown clears it.
  s.wait_paused = [this] { wait_stop_forever(); };
  // Nothing outlives the thread: session and socket go with it.
  struct link_teardown_t {
    ~link_teardown_t()
    {
      link_state_t& s = link_state();
      // ssl_send holds conn_mutex while it writes, so the session cannot be freed under a sender.
      // The loop's own lock is scoped to one pass and is released before this destructor runs.
      std::lock_guard<std::mutex> lock(s.conn_mutex);
      s.connected = false;
      link_free_session();
      link_close_socket();
      s.wait_paused = nullptr;
    }
  } teardown;
  m_failures = 0;
  m_drop_delay_ms = 0;
  post_disconnected();
  while (!s.stop.load()) {
    if (s.pause.load()) {
      wait_stop_forever();
      continue;
    }
    std::unique_lock<std::mutex> lock(s.conn_mutex);
    // With the defaults, the first attempt held back by 10 s is the one after 11 failures in a
    // row, since 10 is not yet more than backoff_after.
    if (m_failures > m_config.backoff_after && !pause_for(m_config.backoff_ms)) continue;
    if (s.fd < 0 && !open_socket()) {
      if (link_halted()) continue;  // ended by a stop or pause, not a failure
      ++m_failures;
      // Released first so that the retry delay does not keep conn_mutex locked.
      lock.unlock();
      m_servers.next_server();
      pause_for(m_config.retry_delay_ms);
      continue;
    }
    if (!s.ssl) {
      if (!handshake()) {
        // Same entry again at once: a failed handshake does not rotate.
        if (!link_halted()) ++m_failures;
        continue;
      }
      m_failures = 0;
      m_link_up = std::chrono::steady_clock::now();
      post_connected();
    }
    // connect_recv locks conn_mutex itself, and std::mutex is not recursive, so keeping it here
    // would deadlock.
    lock.unlock();
    // A stop during the handshake left the link unannounced: end here.
    if (!s.connected.load()) continue;

    tableEventOut header;
    char* payload = nullptr;
    unsigned int length = 0;
    if (!connect_recv(&header, &payload, &length)) {
      // The disconnect has already been posted by connect_recv; only the delay is left to do.
      wait_after_drop();
      continue;
    }
    // connect_recv allocates the payload with new[] and passes ownership here; the pointer is null
    // and the length 0 when the record has none.
    const std::unique_ptr<char[]> block(payload);
    header.w[0] = int32_t(uint32_t(header.w[0]) & ~kPayloadFlag);
    post(wxServerEvent(header, block.get(), int(length)));
  }
  debug_print("thread() exiting\n");
}

bool connect_start() { return connect_start(default_connect_config()); }

bool connect_start(const connect_config_t& config)
{
  if (g_thread) {
    debug_print("connect_thread already created !!\n");
    return false;
  }
  if (!ssl_init(config)) {
    debug_print("fatal error: initializing ssl\n");
    return false;
  }
  link_state_t& s = link_state();
  // link_state() outlives each thread and connect_close leaves stop set, so the flags must be
  // cleared before run(), or the new thread would leave its loop at once.
  s.stop = false;
  s.pause = false;
  s.abort = false;
  g_thread = std::make_unique<CConnectThread>(config);
  if (!g_thread->run()) {
    g_thread.reset();
    ssl_cleanup();
    return false;
  }
  return true;
}

void connect_close()
{
  if (!g_thread) return;
  debug_print("closing connect thread\n");
  link_state_t& s = link_state();
  // The flag goes up before the wake signal and the socket shutdown, so whichever wait they end
  // finds it set. ssl_cleanup has to come after the join, because the thread uses the context and
  // the eventfd until it ends.
  s.stop = true;
  g_thread->request_stop();
  link_wake();
  connect_shutdown();
  g_thread->wait_finished();
  g_thread.reset();
  debug_print("cleaning up ssl\n");
  ssl_cleanup();
}

void connect_stop_posting()
{
  if (g_thread) g_thread->stop_posting();
}

void connect_pause()
{
  // Set before the wake, so that a woken wait sees it. In this code only connect_start clears it
  // again.
  link_state().pause = true;
  link_wake();
}
