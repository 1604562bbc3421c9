// The updater's download thread: one joinable thread with one libcurl
// handle works through a FIFO of jobs, trying the update servers in order,
// and reports to an event sink (the window) with wxPokerEvent notifications.
//
// Transfers are HTTPS only (redirects too), trust only the built-in CA list,
// speak HTTP/1.1, time out when connecting, stalling or trickling (each
// download has a deadline that grows with what it has received, the list
// one of its own besides), and stop at once on connect_close().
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
  long low_speed_time_s = 30;        // below 1 byte/s for this long: a stall
  // A download must average min_rate bytes a second after a grace time
  // (which covers connecting): one of n bytes must end within
  // rate_grace_ms + n / min_rate seconds, so a server that trickles is left
  // for the next one.
  long rate_grace_ms = 60000;
  long min_rate = 4096;
  long list_timeout_ms = 120000;     // the whole update list, per attempt
  std::string ca_pem;                // empty: the built-in CA list
};

// Whether a download that has run `elapsed_ms` and received `received`
// bytes is slower than the settings allow.
bool too_slow(const download_settings_t& settings, int64_t elapsed_ms, int64_t received);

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
