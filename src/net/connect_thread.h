// The connection thread: connects to the game server, performs the TLS
// handshake against the built-in CA and the entry's name, reads records and
// posts each one to the lobby (through the lobby gate) as a wxServerEvent,
// and connects again when the link breaks. The lobby learns of both edges
// through POKER_EVT_CONNECTED and POKER_EVT_DISCONNECTED.
//
// Every wait of the thread (TCP connect, TLS waits, the 1-second and
// 10-second sleeps, the pause) ends as soon as connect_close is called, and
// connect_pause stops connecting, handshaking and reading at once.
//
// A link that breaks soon after its handshake (a server that accepts and
// drops) is not retried at once: the next attempt waits, 1 s at first and
// twice as long after each further short link, up to 30 s; a link that
// lasted resets the wait, and a broken lasting link is retried at once.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/my_thread.h"
#include "net/server_list.h"

class wxEvent;

// Timings and the server list; the defaults are the program's, tests shorten
// them.
struct connect_config_t {
  std::vector<std::string> servers;  // "[name@]a.b.c.d:port" entries, tried in order
  std::string test_server;           // LOCAL_TEST: "[name@]a.b.c.d", port 34445
  int slice_ms = 1000;               // one TLS wait slice
  int slice_limit = 36;              // empty slices before a wait gives up
  int connect_timeout_ms = 5000;     // TCP connect
  int retry_delay_ms = 1000;         // after a failed TCP connect
  int backoff_ms = 10000;            // before each attempt after ...
  int backoff_after = 10;            // ... more than this many failures in a row
  int short_link_ms = 5000;          // a link that broke sooner is a short link
  int drop_delay_ms = 1000;          // wait after the first short link ...
  int drop_delay_max_ms = 30000;     // ... doubling up to this
  // Maps each sleep's nominal length (ms) to the wait actually made; the
  // wait is cut short by connect_close either way. Tests record sleeps here.
  std::function<int(int)> sleep;
  // Called before each TCP connect with the server-list cursor.
  std::function<void(size_t)> on_attempt;
};

// The room's server list, and the test server when LOCAL_TEST is set.
connect_config_t default_connect_config();

// Start-up: TLS set-up, then the thread. False when a thread exists already
// or the set-up failed.
bool connect_start();
bool connect_start(const connect_config_t& config);
// Shut-down: stops and joins the thread, then tears the TLS set-up down.
// Returns promptly whatever the thread was waiting for; no notification is
// posted after the stop.
void connect_close();
// From now on nothing more is posted to the lobby (records are still read
// and dropped). GUI thread; the lobby calls it when the player quits.
void connect_stop_posting();
// The thread stops reading and connecting for good (blocked until close).
void connect_pause();

// The two notifications, posted under the posting lock (connection thread).
void post_connected();
void post_disconnected();

// TLS library set-up and tear-down (context, built-in CA, peer checks).
bool ssl_init(const connect_config_t& config);
void ssl_cleanup();

// Connects the non-blocking socket; 0 when established, -1 otherwise
// (refused, timed out, or interrupted by close/shutdown/pause).
int connect_with_timeout(int fd, const server_entry_t& entry, int timeout_ms);
bool set_socket_blocking(int fd, bool blocking);

class CConnectThread : public CMyThread {
public:
  explicit CConnectThread(const connect_config_t& config);

  void stop_posting();
  // Posts a copy to the lobby unless posting is disabled.
  void post(const wxEvent& event);

protected:
  void Entry() override;

private:
  // Sleeps the configured form of `nominal_ms`; false as soon as the thread
  // is stopped or paused.
  bool pause_for(int nominal_ms);
  bool open_socket();
  bool handshake();
  // After a broken link: the wait before the next attempt (short links only).
  void wait_after_drop();

  connect_config_t m_config;
  CServerList m_servers;
  server_entry_t m_entry;
  int m_failures = 0;
  std::chrono::steady_clock::time_point m_link_up;  // when the last handshake ended
  int m_drop_delay_ms = 0;  // the last wait after a short link; 0: none since a lasting one
  std::mutex m_post_lock;
  bool m_posting_disabled = false;
};
