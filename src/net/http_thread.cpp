#include "net/http_thread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "common/debug.h"
#include "common/whole_file.h"
#include "net/ca_loader.h"
#include "net/curl_lib.h"
#include "net/events.h"
#include "net/http_cache.h"
#include "net/main_frame.h"
#include "net/my_thread.h"

namespace {

struct http_request_t {
  wxString url;
  int id = -1;
};

std::mutex g_queue_lock;
std::condition_variable g_queue_cv;
std::deque<http_request_t> g_queue;
std::atomic<bool> g_stop{false};
std::string g_ca_pem;  // tests only; read by the thread it was set before

// The thread's transfer driver while it exists: http_close wakes its wait,
// so a stalled transfer is abandoned at once.
std::mutex g_multi_lock;
CURLM* g_multi = nullptr;

constexpr long transfer_timeout_s = 5;

size_t http_write_callback(char* data, size_t size, size_t count, void* user)
{
  auto* buffer = static_cast<http_buffer_t*>(user);
  size_t n = size * count;
  if (n == 0) return 0;
  // A body without a declared length can still grow past the cap.
  if (buffer->data.size() + n > static_cast<size_t>(http_max_body)) return 0;
  try {
    buffer->data.append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;  // fails the transfer
  }
  return n;
}

// What a response says of how long its body stays fresh: "Cache-Control:
// max-age=N" (no-store and no-cache make it stale at once). Read from the
// headers of each transfer; -1 when the server said nothing.
struct freshness_t {
  long max_age_s = -1;
};

size_t http_header_callback(char* data, size_t size, size_t count, void* user)
{
  auto* fresh = static_cast<freshness_t*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
  // A new response (after a redirect, or a 100 Continue) starts afresh.
  if (line.compare(0, 5, "http/") == 0) fresh->max_age_s = -1;
  if (line.compare(0, 14, "cache-control:") != 0) return n;
  if (line.find("no-store") != std::string::npos || line.find("no-cache") != std::string::npos) {
    fresh->max_age_s = 0;
    return n;
  }
  const size_t at = line.find("max-age=");
  if (at != std::string::npos) {
    const char* digits = line.c_str() + at + 8;
    if (std::isdigit(static_cast<unsigned char>(*digits))) {
      const long long v = std::strtoll(digits, nullptr, 10);
      // A day at most: a copy is asked for again at least once a day.
      fresh->max_age_s = long(std::min<long long>(v, 24 * 3600));
    }
  }
  return n;
}

// Aborts a running transfer as soon as the service is stopping.
int http_progress_callback(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
  return g_stop.load() ? 1 : 0;
}

struct curl_easy_deleter {
  void operator()(CURL* curl) const { curl_lib()->easy_cleanup(curl); }
};
struct curl_multi_deleter {
  void operator()(CURLM* multi) const { curl_lib()->multi_cleanup(multi); }
};

// Publishes the thread's driver to http_close for as long as it lives.
class multi_registration {
public:
  explicit multi_registration(CURLM* multi)
  {
    std::lock_guard<std::mutex> lock(g_multi_lock);
    g_multi = multi;
  }
  ~multi_registration()
  {
    std::lock_guard<std::mutex> lock(g_multi_lock);
    g_multi = nullptr;
  }
  multi_registration(const multi_registration&) = delete;
  multi_registration& operator=(const multi_registration&) = delete;
};

// Runs one transfer on the driver; waits on its sockets and on the wake-up
// of http_close, so a stop ends even a transfer where no data flows.
CURLcode perform(CURLM* multi, CURL* curl)
{
  if (curl_lib()->multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!g_stop.load()) {
    if (curl_lib()->multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int queued = 0;
      result = CURLE_FAILED_INIT;
      while (CURLMsg* msg = curl_lib()->multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) result = msg->data.result;
      break;
    }
    if (curl_lib()->multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  curl_lib()->multi_remove_handle(multi, curl);
  return result;
}

void http_set_time_condition(CURL* curl, const wxString& url)
{
  curl_lib()->easy_setopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_NONE));
  curl_lib()->easy_setopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(0));
  wxString path;
  if (!http_cache_path(url, path)) return;
  struct stat st {};
  if (stat(path.utf8_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  curl_lib()->easy_setopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
  curl_lib()->easy_setopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(st.st_mtime));
}

// Writes the body under a temporary name and renames it into place, so a
// crash never leaves a truncated file that a later 304 would replay.
bool write_cache_file(const wxString& path, const std::string& body, time_t file_time)
{
  std::error_code ec;
  std::filesystem::path dir(std::string(http_cache_dir().utf8_str()));
  std::filesystem::create_directories(dir, ec);
  std::filesystem::permissions(dir, std::filesystem::perms(0755), ec);

  std::string final_path(path.utf8_str());
  std::string temp = final_path + ".part";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    debug_print("http cache: cannot create '%s'\n", temp.c_str());
    return false;
  }
  size_t done = 0;
  while (done < body.size()) {
    ssize_t w = write(fd, body.data() + done, body.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<size_t>(w);
  }
  bool ok = done == body.size();
  timespec times[2] = {{file_time, 0}, {file_time, 0}};
  if (ok) futimens(fd, times);
  if (close(fd) != 0) ok = false;
  if (!ok || rename(temp.c_str(), final_path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

void post_body(std::unique_ptr<http_buffer_t> buffer, int id)
{
  wxPokerEvent event(POKER_EVT_HTTP);
  event.set_value(id);
  event.set_object<http_buffer_t>(std::shared_ptr<const http_buffer_t>(std::move(buffer)));
  // Through the lobby's gate: once the lobby is closing the event (and the
  // body with it) is dropped here.
  main_frame_post(event);
}

// True when the cache file of `url` now holds what the server says is the
// resource (stored afresh, or confirmed unchanged).
bool http_deliver(CURL* curl, const wxString& url, std::unique_ptr<http_buffer_t> buffer, int id)
{
  long status = 0;
  long unmet = 0;
  curl_lib()->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_lib()->easy_getinfo(curl, CURLINFO_CONDITION_UNMET, &unmet);

  wxString path;
  bool cacheable = http_cache_path(url, path);
  bool from_cache = false;
  if (buffer->data.empty() && (status == 304 || unmet)) {
    // Not modified (or a 200 whose date curl found not newer): the stored copy.
    if (!cacheable || !read_whole_file(std::string(path.utf8_str()), buffer->data)) return false;
    from_cache = true;
  } else if (status < 200 || status > 299) {
    // Error pages are neither delivered nor cached: the lobby would show
    // them, and a cached one would be replayed by later 304s.
    debug_print("http: status %ld for '%s'\n", status, static_cast<const char*>(url.utf8_str()));
    return false;
  }
  if (buffer->data.empty()) return false;

  bool stored = from_cache;
  if (!from_cache && cacheable) {
    curl_off_t file_time = -1;
    curl_lib()->easy_getinfo(curl, CURLINFO_FILETIME_T, &file_time);
    stored = write_cache_file(path, buffer->data, file_time >= 0 ? static_cast<time_t>(file_time) : time(nullptr));
  }
  post_body(std::move(buffer), id);
  return stored;
}

// Copies of cacheable URLs that the server said stay fresh for a while:
// until then they are delivered from the cache without asking the server.
// The HTTP thread's own.
class fresh_copies_t {
public:
  using clock = std::chrono::steady_clock;

  void confirmed(const std::string& url, long max_age_s)
  {
    if (max_age_s > 0) m_until[url] = clock::now() + std::chrono::seconds(max_age_s);
    else m_until.erase(url);
  }
  // The cached body while it is fresh; false when the server must be asked.
  bool take(const std::string& url, const wxString& request_url, http_buffer_t& body)
  {
    const auto it = m_until.find(url);
    if (it == m_until.end()) return false;
    wxString path;
    if (clock::now() < it->second && http_cache_path(request_url, path) &&
        read_whole_file(std::string(path.utf8_str()), body.data) && !body.data.empty())
      return true;
    m_until.erase(it);
    body.data.clear();
    return false;
  }

private:
  std::unordered_map<std::string, clock::time_point> m_until;
};

// The trusted CAs, built once for the thread's life: libcurl makes a new TLS
// context for every connection, and each one is handed this store instead
// of reading and decoding the certificate files again.
struct x509_store_deleter {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using x509_store_ptr = std::unique_ptr<X509_STORE, x509_store_deleter>;

// The system's store and, beside it, the room's own CAs (the built-in list):
// a room may serve its web site under the CA of its game servers. With a
// test PEM, only its CAs.
x509_store_ptr make_ca_store(const std::string& test_pem)
{
  x509_store_ptr store(X509_STORE_new());
  if (!store) return store;
  if (test_pem.empty()) {
    if (X509_STORE_set_default_paths(store.get()) != 1) debug_print("http: the system's CA store cannot be read\n");
    const std::string room = embedded_ca_text();
    if (!room.empty()) store_load_ca_pem(store.get(), room.data(), room.size());
  } else {
    store_load_ca_pem(store.get(), test_pem.data(), test_pem.size());
  }
  return store;
}

// Every new connection's context takes the shared store, with the
// verification flags libcurl set on the context's own (so verification is
// exactly what libcurl asks for; only the CAs come from our store).
CURLcode use_shared_store(CURL*, void* ssl_ctx, void* shared)
{
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  auto* store = static_cast<X509_STORE*>(shared);
  if (const X509_STORE* own = SSL_CTX_get_cert_store(ctx))
    X509_STORE_set_flags(store, X509_VERIFY_PARAM_get_flags(X509_STORE_get0_param(own)));
  if (X509_STORE_up_ref(store) != 1) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set_cert_store(ctx, store);
  return CURLE_OK;
}

void set_options(CURL* curl, X509_STORE* store, freshness_t* fresh)
{
  curl_lib()->easy_setopt(curl, CURLOPT_WRITEFUNCTION, http_write_callback);
  curl_lib()->easy_setopt(curl, CURLOPT_HEADERFUNCTION, http_header_callback);
  curl_lib()->easy_setopt(curl, CURLOPT_HEADERDATA, fresh);
  // The progress callback only watches the stop flag; nothing is printed.
  curl_lib()->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_lib()->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, http_progress_callback);
  curl_lib()->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_lib()->easy_setopt(curl, CURLOPT_TIMEOUT, transfer_timeout_s);
  curl_lib()->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_lib()->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_lib()->easy_setopt(curl, CURLOPT_FILETIME, 1L);
  // The URLs come from the server's lists: web protocols only.
  curl_lib()->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_lib()->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_lib()->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(http_max_body));
  // No CA files of libcurl's own: every context gets the shared store.
  curl_lib()->easy_setopt(curl, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  curl_lib()->easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  curl_lib()->easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, use_shared_store);
  curl_lib()->easy_setopt(curl, CURLOPT_SSL_CTX_DATA, store);
  // The connection (and the TLS session) is kept between transfers, which
  // come tens of seconds apart; libcurl's default lets it go after 118 s.
  curl_lib()->easy_setopt(curl, CURLOPT_MAXAGE_CONN, 600L);
  curl_lib()->easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 1L);
}

class CHTTPThread : public CMyThread {
public:
  CHTTPThread() : CMyThread("http") {}

protected:
  void Entry() override
  {
    debug_print("http thread started...\n");
    // libcurl and the transfer handles are made for the first request,
    // which comes well after the lobby is up.
    std::unique_lock<std::mutex> lock(g_queue_lock);
    g_queue_cv.wait(lock, [] { return g_stop.load() || !g_queue.empty(); });
    if (g_stop.load()) return;
    lock.unlock();
    if (!curl_lib()) {
      debug_print("http: libcurl cannot be loaded; nothing is downloaded\n");
      return;
    }
    const std::unique_ptr<CURLM, curl_multi_deleter> multi(curl_lib()->multi_init());
    const std::unique_ptr<CURL, curl_easy_deleter> curl(curl_lib()->easy_init());
    if (!multi || !curl) return;
    const multi_registration registration(multi.get());
    const x509_store_ptr store = make_ca_store(g_ca_pem);
    if (!store) return;
    freshness_t fresh;
    fresh_copies_t fresh_copies;
    set_options(curl.get(), store.get(), &fresh);

    lock.lock();
    for (;;) {
      g_queue_cv.wait(lock, [] { return g_stop.load() || !g_queue.empty(); });
      if (g_stop.load()) break;
      http_request_t request = g_queue.front();
      g_queue.pop_front();
      lock.unlock();

      auto buffer = std::make_unique<http_buffer_t>();
      std::string url(request.url.utf8_str());
      if (fresh_copies.take(url, request.url, *buffer)) {
        // Still fresh: no connection, no request.
        post_body(std::move(buffer), request.id);
        lock.lock();
        continue;
      }
      curl_lib()->easy_setopt(curl.get(), CURLOPT_WRITEDATA, buffer.get());
      curl_lib()->easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
      http_set_time_condition(curl.get(), request.url);
      fresh = freshness_t();
      CURLcode rc = perform(multi.get(), curl.get());
      if (rc != CURLE_OK)
        debug_print("http: '%s': %s\n", url.c_str(), curl_lib()->easy_strerror(rc));
      else if (!g_stop.load() && http_deliver(curl.get(), request.url, std::move(buffer), request.id))
        fresh_copies.confirmed(url, fresh.max_age_s);

      lock.lock();
    }
    lock.unlock();
    debug_print("thread d exiting...\n");
  }
};

std::unique_ptr<CHTTPThread> g_thread;

}  // namespace

bool http_global_init() { return curl_lib() != nullptr; }

bool http_start()
{
  if (g_thread) return false;
  g_stop.store(false);
  g_thread = std::make_unique<CHTTPThread>();
  if (!g_thread->run()) {
    g_thread.reset();
    return false;
  }
  return true;
}

void http_close()
{
  if (!g_thread) return;
  {
    std::lock_guard<std::mutex> lock(g_queue_lock);
    g_stop.store(true);
    g_queue.clear();
  }
  g_queue_cv.notify_all();
  {
    // A transfer in progress waits on its sockets: end that wait now.
    std::lock_guard<std::mutex> lock(g_multi_lock);
    if (g_multi) curl_lib()->multi_wakeup(g_multi);
  }
  g_thread->wait_finished();
  g_thread.reset();
}

void http_download(const wxString& url, int id)
{
  debug_print("http_download(): url='%s', id=%d\n", static_cast<const char*>(url.utf8_str()), id);
  {
    std::lock_guard<std::mutex> lock(g_queue_lock);
    g_queue.push_back({url, id});
  }
  g_queue_cv.notify_all();
}

void http_set_ca_pem(const std::string& pem) { g_ca_pem = pem; }
