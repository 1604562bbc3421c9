/*
 * Answers HTTP requests over TLS from the files of one folder. serve() runs on a connection's
 * thread, cuts request heads out of the received bytes, lets web_site_file() turn the target into
 * a file name, and builds the answer from that file, its modification time and the cache rule. A
 * path is decoded first and checked second, so the check sees what the escapes stand for.
 * Connections share the request list, guarded by m_lock, and the root folder and verbose flag,
 * which serve() reads without a lock.
 */
#include "morvask_gameserver/web_site.h"

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// Tested before a read of up to 2048 bytes, so the bytes held can reach 16384 + 2048 = 18432.
constexpr size_t kMaxRequestHead = 16 * 1024;

int hex_value(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decoded path, or false for an escape that hides a slash, a backslash
// or a NUL byte, or a broken escape.
bool decode_path(const std::string& in, std::string& out)
{
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both digits must be there: a path ending in %4 is refused. %41 gives 4 * 16 + 1 = 65, the
      // letter A, and i += 2 plus the loop's own step skips the three characters.
      if (i + 2 >= in.size() || hex_value(in[i + 1]) < 0 || hex_value(in[i + 2]) < 0) return false;
      c = char(hex_value(in[i + 1]) * 16 + hex_value(in[i + 2]));
      if (c == '/') return false;
      i += 2;
    }
    // Applies to plain and decoded characters alike; a NUL would end the name early once c_str()
    // passes it to the system.
    if (c == '\0' || c == '\\') return false;
    out += c;
  }
  return true;
}

// Expects decoded text, so %2e%2e arrives as two dots and is refused. Whole segments are compared:
// a..b passes. The leading slash is required because the path is appended straight to the root.
bool safe_path(const std::string& path)
{
  if (path.empty() || path[0] != '/') return false;
  std::stringstream in(path);
  for (std::string segment; std::getline(in, segment, '/');)
    if (segment == "..") return false;
  return true;
}

bool is_regular(const std::string& file)
{
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A query parameter's value ("" when absent).
std::string query_value(const std::string& query, const std::string& name)
{
  // Comparing with the equals sign included keeps lang from matching language=fr. The first match
  // wins, and escapes in the value stay undecoded.
  std::stringstream in(query);
  for (std::string pair; std::getline(in, pair, '&');)
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
  return {};
}

// The two letters go into file names, so nothing longer or with other characters may pass; the
// cast keeps negative char values away from islower().
bool is_language(const std::string& s) { return s.size() == 2 && islower(uint8_t(s[0])) && islower(uint8_t(s[1])); }

}  // namespace

std::string web_site_file(const std::string& root, const std::string& target)
{
  const size_t q = target.find('?');
  std::string path;
  if (!decode_path(target.substr(0, q), path) || !safe_path(path)) return {};
  const std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
  std::vector<std::string> candidates;
  if (path == "/news/index.php") {
    const std::string id = query_value(query, "id"), lang = query_value(query, "lang");
    // The id becomes part of a file name, hence digits alone. With id=12&lang=fr the candidates
    // are news12_fr.txt and then news12_en.txt; a lang that fails is_language() leaves just the
    // English one.
    if (id.empty() || id.size() > 3 || id.find_first_not_of("0123456789") != std::string::npos) return {};
    if (is_language(lang)) candidates.push_back(root + "/news/news" + id + "_" + lang + ".txt");
    candidates.push_back(root + "/news/news" + id + "_en.txt");
  } else {
    candidates.push_back(root + path);
    // A page in a language the site lacks falls back to English.
    if (path.size() > 3 && path[path.size() - 3] == '_' && is_language(path.substr(path.size() - 2)))
      candidates.push_back(root + path.substr(0, path.size() - 2) + "en");
  }
  // The order decides: the language asked for stands before the English fallback.
  for (const std::string& c : candidates)
    if (is_regular(c)) return c;
  return {};
}

std::string web_site_content_type(const std::string& file)
{
  // Case counts here: a name ending in .PNG, or one without an ending such as bannerlist_en, is
  // sent as plain text.
  auto ends = [&file](const char* ext) {
    const std::string e(ext);
    return file.size() >= e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".gif")) return "image/gif";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".html")) return "text/html; charset=utf-8";
  return "text/plain; charset=utf-8";
}

WebSite::WebSite(std::string root, std::string cert_file, std::string key_file)
    : m_root(std::move(root)), m_tls([this](TlsConnection& c) { serve(c); }, std::move(cert_file), std::move(key_file))
{
}

// Joins the connection threads while the members that serve() uses still exist.
WebSite::~WebSite() { m_tls.stop(); }

std::vector<std::string> WebSite::requests() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

namespace {

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string http_date(time_t t)
{
  tm g {};
  gmtime_r(&t, &g);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &g);
  return text;
}

// A date in that form; -1 when the text is none.
time_t parse_http_date(const std::string& text)
{
  tm g {};
  // Text left over after GMT makes the date invalid, and the empty value of an absent header gives
  // -1 as well.
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &g);
  return end && *end == '\0' ? timegm(&g) : time_t(-1);
}

// A header's value (names compared without case), "" when absent.
std::string header_value(const std::string& head, const std::string& lower_name)
{
  std::stringstream in(head);
  std::string line;
  std::getline(in, line);  // the request line
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = char(std::tolower(uint8_t(c)));
    // lower_name must already be in lower case; the first header of that name wins.
    if (name != lower_name) continue;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

}  // namespace

std::string web_site_cache_control(const std::string& target)
{
  // The news texts change at any time; the banner list now and then; a
  // banner picture's name changes with its picture.
  if (target.compare(0, 15, "/news/index.php") == 0) return "no-cache";
  // Tested before the shorter /news/ prefix, which would match these targets too and let them be
  // cached for a day.
  if (target.compare(0, 16, "/news/bannerlist") == 0) return "max-age=300";
  if (target.compare(0, 6, "/news/") == 0) return "max-age=86400";
  return "no-cache";
}

// Requests are answered one after another on the connection, which stays
// open for the next (HTTP/1.1 keep-alive) until the client closes it, asks
// for its end or says nothing for two minutes. Files carry their
// Last-Modified time, and a request with If-Modified-Since of that time or
// later gets 304.
void WebSite::serve(TlsConnection& conn)
{
  // Keeps what came after a request head, so several requests sent at once are answered in order
  // without another read.
  std::string pending;
  for (bool first = true;; first = false) {
    std::string head;
    char buffer[2048];
    // The limit holds per read, not per request, so a client that keeps sending bytes renews it.
    const auto wait = first ? std::chrono::seconds(10) : std::chrono::seconds(120);
    while (pending.find("\r\n\r\n") == std::string::npos) {
      if (pending.size() > kMaxRequestHead) return;
      const int n = conn.read_some(buffer, sizeof buffer, wait);
      if (n <= 0) return;
      pending.append(buffer, size_t(n));
    }
    const size_t head_end = pending.find("\r\n\r\n") + 4;
    head = pending.substr(0, head_end);
    pending.erase(0, head_end);  // requests carry no body: the next one may follow
    const size_t line_end = head.find("\r\n");
    std::stringstream line(head.substr(0, line_end));
    std::string method, target, version;
    // Missing fields stay empty: without a method the answer is 405, and without HTTP/1.1 the
    // connection closes after the answer.
    line >> method >> target >> version;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_requests.push_back(target);
    }
    if (m_verbose) {
      std::printf("web request %s %s\n", method.c_str(), target.c_str());
      std::fflush(stdout);
    }
    std::string connection = header_value(head, "connection");
    for (char& c : connection) c = char(std::tolower(uint8_t(c)));
    const bool keep = version == "HTTP/1.1" && connection.find("close") == std::string::npos;
    std::string status = "404 Not Found", type = "text/plain", body = "not found\n", extra;
    if (method != "GET" && method != "HEAD") {
      status = "405 Method Not Allowed";
      body = "GET only\n";
    } else if (const std::string file = web_site_file(m_root, target); !file.empty()) {
      struct stat st {};
      const time_t modified = ::stat(file.c_str(), &st) == 0 ? st.st_mtime : time(nullptr);
      const time_t since = parse_http_date(header_value(head, "if-modified-since"));
      type = web_site_content_type(file);
      extra = "Last-Modified: " + http_date(modified) + "\r\nCache-Control: " + web_site_cache_control(target) + "\r\n";
      // Both times are whole seconds: a file changed at second 100 gets 304 for a date of 100 or
      // later, and is sent in full for 99.
      if (since != time_t(-1) && modified <= since) {
        status = "304 Not Modified";
        body.clear();
      } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        status = "200 OK";
        body = content.str();
      }
    }
    const bool no_body = method == "HEAD" || status.compare(0, 3, "304") == 0;
    std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\n" + extra;
    // HEAD still gets the length of the body that GET would have had; a 304 carries none.
    if (status.compare(0, 3, "304") != 0) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    response += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!no_body) response += body;
    if (!conn.write_all(response.data(), response.size()) || !keep) return;
  }
}
