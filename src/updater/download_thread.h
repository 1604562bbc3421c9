// The updater's download thread: one joinable thread with one libcurl
// handle works through a FIFO of jobs, trying the update servers in order,
// and reports to an event sink (the window) with wxPokerEvent notifications.
//
// Transfers are HTTPS only (redirects too), trust only the built-in CA list,
// speak HTTP/1.1, time out when connecting or stalling (too few bytes in a
// window of time) or past a bound per attempt, and stop at once on
// connect_close().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "updater/update_files.h"
#include "updater/upd_event.h"

namespace upd {

// One update server: "host:port:vhost". host is a name or an address; vhost,
// when set, is the name the certificate must carry (and the request's Host),
// host then only says where to connect.
struct update_server_t {
  std::string host;
  unsigned port = 0;
  std::string vhost;
};

// False for anything but that form (empty host, port outside 1..65535,
// blanks or control characters inside a name).
bool parse_update_server(const std::string& text, update_server_t& out);
// The room's ';'-separated list, entries trimmed, empty ones dropped.
std::vector<std::string> split_server_list(const std::string& text);

// The URL of a remote path on a server, and the connect-to mapping that
// sends it to host when a vhost is set (empty otherwise). The path always
// starts with "/", and bytes that would change the URL's meaning (blanks,
// "%", "?", "#", controls, non-ASCII) are percent-encoded.
std::string make_url(const update_server_t& server, const std::string& remote_path);
std::string make_connect_to(const update_server_t& server);

// Which server to use and when to give up: five attempts on the first
// entry, then one on each further entry; the cursor never moves back.
class failover_t {
public:
  explicit failover_t(size_t entries) : m_entries(entries) {}
  // Before an attempt: false when every entry has been used up.
  bool next_attempt();
  void failed() { ++m_failures; }
  // A download that arrived but could not be stored: try the next entry.
  void store_failed() { m_failures = first_entry_attempts; }
  void succeeded() { m_failures = 0; }
  size_t cursor() const { return m_cursor; }

  static constexpr int first_entry_attempts = 5;

private:
  size_t m_entries;
  size_t m_cursor = 0;
  int m_failures = 0;
};

// Where notifications go; called on the download thread.
class upd_event_sink {
public:
  virtual ~upd_event_sink() = default;
  virtual void post(const wxPokerEvent& event) = 0;
};

struct download_settings_t {
  std::vector<std::string> servers;  // "host:port:vhost", in order
  std::string root = ".";            // the installation directory
  long connect_timeout_s = 15;
  // A transfer stalls, and fails, when fewer than stall_bytes bytes arrived
  // in the last stall_window_s seconds (waiting for the reply included):
  // 2 KiB in 30 s is about 70 bytes a second, so a link that still moves
  // data, however slowly, goes on, and one that dribbles a byte a second
  // is left for the next server after half a minute.
  long stall_window_s = 30;
  long stall_bytes = 2048;
  // What one attempt at a file may take in all, so a server that keeps just
  // above the stall rate cannot hold the updater for ever: 4 hours. A 5 MB
  // file at 2 KB/s takes 43 minutes, at 500 B/s under 3 hours.
  long attempt_limit_s = 4 * 3600;
  // The update list, a few KiB, has a bound of its own per attempt.
  long list_timeout_ms = 120000;
  // What a response may bring before it is refused: a file, and the list
  // (refused as it arrives, before it is held whole).
  uint64_t max_body = max_body_size;
  uint64_t max_list_body = max_list_body_size;
  std::string ca_pem;                // empty: the built-in CA list
};

// Tells a stalled transfer: fewer than `min_bytes` bytes arrived within the
// last `window_ms` milliseconds. Fed the elapsed time and the bytes so far
// as the transfer goes; keeps a few samples (one per window / 16), so it
// judges the last window to within a sixteenth of it, a little in the
// transfer's favour.
class stall_watch_t {
public:
  stall_watch_t(int64_t window_ms, int64_t min_bytes);
  // True when the transfer has stalled.
  bool stalled(int64_t elapsed_ms, int64_t received);

private:
  struct sample_t {
    int64_t at_ms;
    int64_t received;
  };
  int64_t m_window_ms;
  int64_t m_min_bytes;
  int64_t m_step_ms;
  std::vector<sample_t> m_samples;  // oldest first
};

// Once in main(), before any thread starts.
bool download_global_init();

// Starts the thread; false when it runs already.
bool connect_start(const download_settings_t& settings, upd_event_sink& sink);
// Stops the thread (a running transfer is aborted) and joins it; nothing is
// posted afterwards. Does nothing when it does not run.
void connect_close();
bool connect_running();
// Appends a job; GUI thread.
void enqueue_download(const download_job_t& job);

}  // namespace upd
