/*
 * Fetches queued jobs one at a time over HTTPS on a worker thread and reports progress, finished
 * files and the final error to an event sink. connect_start creates the thread, enqueue_download
 * feeds its queue, and connect_close stops and joins it. The loop in Entry asks failover_t which
 * server entry to try, lets attempt run libcurl into a fresh transfer_t, and hands the body to
 * store_download. A failed job stays in hand until it is stored or the entries run out, which ends
 * the thread. Both the waiting loop and a running transfer watch g_stop.
 */
#include "updater/download_thread.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/clist.h"
#include "common/debug.h"
#include "net/ca_loader.h"
#include "net/my_thread.h"

namespace upd {

namespace {

// Names go unescaped into the URL and the connect-to mapping, so the separators of both are
// refused, as are blanks, control characters and bytes outside ASCII.
bool is_name_char(unsigned char c) { return c > 0x20 && c < 0x7f && c != ':' && c != '/' && c != '@'; }

std::string trim(const std::string& s)
{
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// An empty string passes: a server entry may leave its vhost empty, and parse_update_server checks
// the host for emptiness itself.
bool valid_name(const std::string& s)
{
  for (unsigned char c : s)
    if (!is_name_char(c)) return false;
  return true;
}

// What the callbacks of one attempt fill.
struct transfer_t {
  std::string body;
  int64_t total = 0;  // announced length; 0 when not announced
  std::string path;   // the job's remote path, for progress texts
  upd_event_sink* sink = nullptr;
  std::chrono::steady_clock::time_point started{};
  std::chrono::steady_clock::time_point last_progress{};
  uint64_t max_body = 0;  // larger bodies are refused
  std::unique_ptr<stall_watch_t> watch;
  bool too_large = false;
  bool stalled = false;
};

std::atomic<bool> g_stop{false};

// libcurl takes any return value other than the size it offered as a failed write and ends the
// transfer.
size_t write_callback(char* data, size_t size, size_t count, void* user)
{
  auto* t = static_cast<transfer_t*>(user);
  size_t n = size * count;
  if (n == 0) return 0;
  if (t->body.size() + n > t->max_body) {
    // Tells attempt why the write failed; the result code alone would say only that there was a
    // write error.
    t->too_large = true;
    return 0;
  }
  // An exception must not unwind through libcurl's C frames, so running out of memory becomes a
  // short write.
  try {
    t->body.append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Without an announced length there is no total to show, so such a body arrives without progress
  // events.
  if (t->total > 0) {
    // About ten a second, and always the last piece.
    auto now = std::chrono::steady_clock::now();
    bool last = int64_t(t->body.size()) >= t->total;
    if (last || now - t->last_progress >= std::chrono::milliseconds(100)) {
      t->last_progress = now;
      wxPokerEvent event(UPD_EVT_PROGRESS);
      event.set_value(int64_t(t->body.size()));
      event.set_total(t->total);
      event.set_text(t->path);
      t->sink->post(event);
    }
  }
  return n;
}

// Runs once per header line. The line is not null-terminated, hence the length checks before each
// comparison.
size_t header_callback(char* line, size_t size, size_t count, void* user)
{
  auto* t = static_cast<transfer_t*>(user);
  size_t n = size * count;
  static const char key[] = "Content-Length: ";
  const size_t klen = sizeof key - 1;
  if (n >= 5 && std::memcmp(line, "HTTP/", 5) == 0) t->total = 0;  // a new response (after a redirect)
  if (n > klen && std::memcmp(line, key, klen) == 0) {
    int64_t v = 0;
    size_t i = klen;
    // Stops at the first non-digit, so "Content-Length: 1234" plus its line end gives 1234. The
    // bound is tested before each step, so the value stays below about ten times 2^50 and cannot
    // overflow.
    for (; i < n && line[i] >= '0' && line[i] <= '9' && v < (int64_t(1) << 50); ++i) v = v * 10 + (line[i] - '0');
    t->total = v;
  }
  return n;
}

// A non-zero return aborts the transfer. libcurl also calls this while no data flows, so a stop or
// a stall is noticed on a silent connection too.
int xferinfo_callback(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
  if (g_stop.load()) return 1;
  auto* t = static_cast<transfer_t*>(user);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t->started);
  if (t->watch->stalled(elapsed.count(), int64_t(now))) {
    t->stalled = true;
    return 1;
  }
  return 0;
}

// What a failed transfer says about the server.
upd_failure failure_of(CURLcode rc)
{
  switch (rc) {
    case CURLE_FILESIZE_EXCEEDED:  // the announced length is over the cap
      return UPD_FAIL_DAMAGED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return UPD_FAIL_TLS;
    default:
      return UPD_FAIL_SERVERS;
  }
}

struct ca_source_t {
  std::string pem;  // empty: built-in
};

// libcurl calls this before the handshake. If no certificate could be added, the transfer fails
// here with a code that failure_of reports as a TLS failure.
CURLcode ssl_ctx_callback(CURL*, void* ssl_ctx, void* user)
{
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  auto* ca = static_cast<const ca_source_t*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  int added = ca->pem.empty() ? store_load_embedded_ca(store) : store_load_ca_pem(store, ca->pem.data(), ca->pem.size());
  debug_print("load_verify_locations returned: %d\n", added);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_mode(ctx, SSL_MODE_AUTO_RETRY);
  return added > 0 ? CURLE_OK : CURLE_SSL_CONNECT_ERROR;
}

// The queue is shared under m_queue_lock; the last error and failure belong to the worker alone.
// The sink is held by reference and must outlive the thread.
class CConnectThread : public CMyThread {
public:
  CConnectThread(download_settings_t settings, upd_event_sink& sink)
      : CMyThread("download"), m_settings(std::move(settings)), m_sink(sink)
  {
    m_ca.pem = m_settings.ca_pem;
  }

  void enqueue(const download_job_t& job)
  {
    {
      std::lock_guard<std::mutex> lock(m_queue_lock);
      m_queue.append(job);
    }
    m_queue_cv.notify_all();
  }

  void stop()
  {
    {
      std::lock_guard<std::mutex> lock(m_queue_lock);
      // Set under the queue lock although it is atomic: otherwise it could change between the
      // worker's check and its sleep, and the wake-up would be lost.
      g_stop.store(true);
    }
    m_queue_cv.notify_all();
    request_stop();
  }

protected:
  void Entry() override
  {
    CURL* curl = curl_easy_init();
    if (!curl) {
      post_error("Error initializing CURL!", UPD_FAIL_START);
      return;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl_guard(curl, curl_easy_cleanup);
    set_options(curl);

    failover_t failover(m_settings.servers.size());
    bool have_job = false;
    download_job_t job;
    for (;;) {
      // Asked before waiting for work, so an empty server list ends the thread with an error event
      // even if no job was ever queued.
      if (!failover.next_attempt()) {
        post_error(m_last_error, m_last_failure);
        break;
      }
      {
        std::unique_lock<std::mutex> lock(m_queue_lock);
        // A job still in hand from a failed attempt goes on at once, without waiting for the queue
        // to fill.
        m_queue_cv.wait(lock, [&] { return g_stop.load() || have_job || !m_queue.empty(); });
        // Jobs still queued at a stop are dropped without an event.
        if (g_stop.load()) break;
        if (!have_job) {
          job = m_queue.remove_head();
          have_job = true;
        }
      }
      update_server_t server;
      if (!parse_update_server(m_settings.servers[failover.cursor()], server)) {
        m_last_error = "bad update server entry '" + m_settings.servers[failover.cursor()] + "'";
        m_last_failure = UPD_FAIL_SERVERS;
        // An entry that cannot be parsed counts as a failed attempt, so the loop moves past it in
        // the end instead of spinning on it.
        failover.failed();
        continue;
      }
      transfer_t t;
      t.path = job.remote_path;
      t.sink = &m_sink;
      bool ok = attempt(curl, server, job, t);
      // Must come before the result is looked at: a transfer aborted by the stop looks like a
      // failed one and would be counted against the server.
      if (g_stop.load()) break;
      if (!ok) {
        // What arrived was unusable, as a damaged download is: the next
        // entry gets its one try. Anything else may pass on this one.
        if (m_last_failure == UPD_FAIL_DAMAGED)
          failover.store_failed();
        else
          failover.failed();
        continue;
      }
      std::string held, error;
      store_fault fault = store_fault::none;
      if (!store_download(m_settings.root, job, t.body, job.keep_in_memory ? &held : nullptr, error, &fault)) {
        debug_print("store failed: %s\n", error.c_str());
        m_last_error = error;
        // A local fault is reported as a storage problem, anything else as a damaged download;
        // both count as a store failure for the failover.
        m_last_failure = fault == store_fault::local ? UPD_FAIL_STORAGE : UPD_FAIL_DAMAGED;
        failover.store_failed();
        continue;
      }
      failover.succeeded();
      have_job = false;
      // Posted only after store_download has succeeded. The bytes and their size travel with the
      // event just for jobs kept in memory.
      wxPokerEvent done(UPD_EVT_FILE_DONE);
      if (job.keep_in_memory) {
        done.set_bytes(held.data(), held.size());
        done.set_value(int64_t(held.size()));
      }
      m_sink.post(done);
    }
    debug_print("download thread exiting\n");
  }

private:
  void post_error(const std::string& text, upd_failure failure)
  {
    wxPokerEvent event(UPD_EVT_ERROR);
    event.set_text(text);
    event.set_value(failure);
    m_sink.post(event);
  }

  // These options stay on the handle for the life of the thread; attempt sets those that change
  // with the server or the job. The error buffer and m_ca are passed by pointer and must outlive
  // the handle.
  void set_options(CURL* curl)
  {
    // Keeps libcurl from using signals for timeouts, which does not work in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_callback);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, header_callback);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);  // for the stop and deadline checks
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, xferinfo_callback);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errbuf);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed, so they need the same limit to https as the first request.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Only the built-in CAs: no system bundle or directory.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, ssl_ctx_callback);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &m_ca);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl require that the certificate matches the host name in the URL,
    // which is the vhost when there is one.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // HTTP/1.1, so the length header comes as "Content-Length: ".
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.connect_timeout_s);
  }

  // Makes one request and leaves the body in t. On false, m_last_error and m_last_failure are set
  // for the caller, which chooses the failover step by them.
  bool attempt(CURL* curl, const update_server_t& server, const download_job_t& job, transfer_t& t)
  {
    debug_print("host='%s', port=%u, vhost='%s'\n", server.host.c_str(), server.port, server.vhost.c_str());
    const std::string url = make_url(server, job.remote_path);
    debug_print("tmp='%s'\n", url.c_str());
    curl_slist* connect_to = nullptr;
    const std::string mapping = make_connect_to(server);
    if (!mapping.empty()) connect_to = curl_slist_append(nullptr, mapping.c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> guard(connect_to, curl_slist_free_all);
    // A null list also clears the mapping, so an entry without a vhost connects to its own host.
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect_to);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // A bound for the whole attempt (the list's own, shorter); stalls are
    // the progress callback's.
    const long limit_ms = job.keep_in_memory ? m_settings.list_timeout_ms : m_settings.attempt_limit_s * 1000;
    // Zero means no limit to libcurl, and a negative setting is turned into that.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(limit_ms, 0L));
    // A body announced over the cap is refused on its headers; one that
    // comes without a length, by the write callback.
    t.max_body = job.keep_in_memory ? m_settings.max_list_body : m_settings.max_body;
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.max_body));
    t.watch = std::make_unique<stall_watch_t>(int64_t(m_settings.stall_window_s) * 1000, m_settings.stall_bytes);
    // libcurl may fail without writing a text; an old one left here would then be reported for the
    // new failure.
    m_errbuf[0] = 0;
    t.started = std::chrono::steady_clock::now();
    CURLcode rc = curl_easy_perform(curl);
    // libcurl does not copy the list, and the guard frees it on return while the handle lives on.
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, nullptr);
    if (rc != CURLE_OK) {
      // The cap is hit in two ways: libcurl refuses the announced length, or write_callback
      // refuses the data.
      const bool too_large = t.too_large || rc == CURLE_FILESIZE_EXCEEDED;
      m_last_failure = too_large ? UPD_FAIL_DAMAGED : failure_of(rc);
      if (t.stalled)
        m_last_error = "download stalled";
      else
        m_last_error = too_large ? "download too large" : (m_errbuf[0] ? m_errbuf : curl_easy_strerror(rc));
      debug_print("transfer failed: %s\n", m_last_error.c_str());
      return false;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // With redirects followed this is the status of the last response. The body of an error page
    // has been received by now but is not stored.
    if (status != 200) {
      char text[64];
      std::snprintf(text, sizeof text, "http code: %ld", status);
      m_last_error = text;
      m_last_failure = UPD_FAIL_SERVERS;
      return false;
    }
    if (t.body.empty()) {
      m_last_error = "empty reply";
      m_last_failure = UPD_FAIL_SERVERS;
      return false;
    }
    return true;
  }

  download_settings_t m_settings;
  upd_event_sink& m_sink;
  ca_source_t m_ca;
  char m_errbuf[CURL_ERROR_SIZE] = {};
  std::string m_last_error;
  upd_failure m_last_failure = UPD_FAIL_SERVERS;
  std::mutex m_queue_lock;
  std::condition_variable m_queue_cv;
  CList<download_job_t> m_queue;
};

std::unique_ptr<CConnectThread> g_thread;

}  // namespace

// Reads "host:port:vhost". "a:443:b" gives all three and "a:443:" an empty vhost, but "a:443" is
// refused for its missing second colon. A further colon lands in the vhost and is refused there.
// `out` changes only on success.
bool parse_update_server(const std::string& text, update_server_t& out)
{
  size_t c1 = text.find(':');
  if (c1 == std::string::npos) return false;
  size_t c2 = text.find(':', c1 + 1);
  if (c2 == std::string::npos) return false;
  update_server_t s;
  s.host = trim(text.substr(0, c1));
  std::string port = trim(text.substr(c1 + 1, c2 - c1 - 1));
  s.vhost = trim(text.substr(c2 + 1));
  if (s.host.empty() || !valid_name(s.host) || !valid_name(s.vhost)) return false;
  // At most five digits keep atoi well within range; the check below then refuses 0 and values
  // such as 70000.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  s.port = unsigned(std::atoi(port.c_str()));
  if (s.port == 0 || s.port > 65535) return false;
  out = s;
  return true;
}

// Blank items are dropped: "a:1:; ;b:2:c;" gives two entries. After a final semicolon the start
// equals the text's length, which substr still accepts.
std::vector<std::string> split_server_list(const std::string& text)
{
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(';', start);
    std::string item = trim(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (!item.empty()) out.push_back(item);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

// The path is taken as not yet escaped: "a b" becomes "/a%20b", and a percent sign becomes "%25".
// Question and hash marks are escaped too, so they stay part of the path.
std::string make_url(const update_server_t& server, const std::string& remote_path)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string path;
  if (remote_path.empty() || remote_path[0] != '/') path = "/";
  for (unsigned char c : remote_path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 std::strchr("-._~/!$&'()*+,;=:@", c) != nullptr;
    // strchr also finds the terminating null, so a zero byte would pass as plain without the
    // second test.
    if (plain && c != 0) {
      path += char(c);
    } else {
      path += '%';
      path += hex[c >> 4];
      path += hex[c & 15];
    }
  }
  const std::string& name = server.vhost.empty() ? server.host : server.vhost;
  return "https://" + name + ":" + std::to_string(server.port) + path;
}

// Makes libcurl's "name:port:target:port" form: host a, port 443, vhost b give "b:443:a:443". The
// request and the certificate check then use b while the connection goes to a.
std::string make_connect_to(const update_server_t& server)
{
  if (server.vhost.empty()) return std::string();
  const std::string port = std::to_string(server.port);
  return server.vhost + ":" + port + ":" + server.host + ":" + port;
}

// Once the failures reach the limit, each call moves one entry on, as the count is not reset here.
// Past the last entry the cursor rests at the end and the answer is false.
bool failover_t::next_attempt()
{
  if (m_failures >= first_entry_attempts) {
    if (m_cursor + 1 >= m_entries) {
      m_cursor = m_entries;
      return false;
    }
    ++m_cursor;
  }
  return m_cursor < m_entries;
}

// Sixteen steps to a window keep the sample list short: a window of 16000 ms takes a sample at
// most once a second. The first sample stands for the start of the transfer, with nothing
// received.
stall_watch_t::stall_watch_t(int64_t window_ms, int64_t min_bytes)
    : m_window_ms(window_ms), m_min_bytes(min_bytes), m_step_ms(std::max<int64_t>(1, window_ms / 16))
{
  m_samples.push_back({0, 0});
}

// With a 16000 ms window and a minimum of 1000 bytes, a call at 17000 ms compares with the sample
// taken at 1000 ms: 500 bytes then and 1400 now is a gain of 900, a stall. Before a whole window
// has passed the answer is false. A window or minimum of zero or less turns the check off.
bool stall_watch_t::stalled(int64_t elapsed_ms, int64_t received)
{
  if (m_window_ms <= 0 || m_min_bytes <= 0) return false;
  if (elapsed_ms - m_samples.back().at_ms >= m_step_ms) m_samples.push_back({elapsed_ms, received});
  // The newest sample at least a window old is where the window starts.
  const int64_t cutoff = elapsed_ms - m_window_ms;
  // At least one sample stays, so front and back are valid on the next call.
  size_t drop = 0;
  while (drop + 1 < m_samples.size() && m_samples[drop + 1].at_ms <= cutoff) ++drop;
  m_samples.erase(m_samples.begin(), m_samples.begin() + ptrdiff_t(drop));
  return m_samples.front().at_ms <= cutoff && received - m_samples.front().received < m_min_bytes;
}

bool download_global_init() { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

// The settings are copied. g_thread has no lock of its own, so starting, enqueuing and closing
// belong on one thread.
bool connect_start(const download_settings_t& settings, upd_event_sink& sink)
{
  if (g_thread) {
    debug_print("connect_thread already created !!\n");
    return false;
  }
  // The last connect_close left the flag set; it must be cleared before the new thread runs, or
  // its loop would end at once.
  g_stop.store(false);
  g_thread = std::make_unique<CConnectThread>(settings, sink);
  if (!g_thread->run()) {
    g_thread.reset();
    return false;
  }
  return true;
}

// Blocks until the worker has left its loop; a running transfer ends at its next progress
// callback. Only then may the object go, since the worker uses its members.
void connect_close()
{
  debug_print("connect_close()\n");
  if (!g_thread) return;
  g_thread->stop();
  debug_print("waiting for thread\n");
  g_thread->wait_finished();
  g_thread.reset();
}

// Stays true after the thread has ended by itself on an error; only connect_close clears it and
// makes a new connect_start possible.
bool connect_running() { return g_thread != nullptr; }

// Without a started thread the job is dropped silently.
void enqueue_download(const download_job_t& job)
{
  if (g_thread) g_thread->enqueue(job);
}

}  // namespace upd
