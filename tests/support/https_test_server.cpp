/*
 * Answers HTTPS requests on a TLS connection with whatever the test's script returns. For each
 * connection, serve() cuts request heads out of the byte stream, parses and records them, calls
 * the script and passes its response to send(), then goes on to the next request on the same
 * connection. A response can also hang, trickle out slowly, go out in chunks or announce a length
 * of its own. The recorded requests are guarded by m_lock.
 */
#include "support/https_test_server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

const char* reason(int status)
{
  switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string lower(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s)
{
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t\r");
  // For " text/html\r", a = 1 and b = 9, so 9 characters are kept.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

std::string HttpRequest::header(const std::string& lower_name) const
{
  // Names are stored in lower case by serve(), so the lookup must use lower case too. A missing
  // header and an empty one both give an empty string.
  auto it = headers.find(lower_name);
  return it == headers.end() ? std::string() : it->second;
}

std::string http_date(time_t t)
{
  tm g{};
  gmtime_r(&t, &g);
  char buf[64];
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Day and month names come from the tables above, so the locale cannot change them. Time 0 gives
  // "Thu, 01 Jan 1970 00:00:00 GMT".
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[g.tm_wday], g.tm_mday,
                months[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
  return buf;
}

HttpsTestServer::HttpsTestServer(Script script)
    : m_script(std::move(script)), m_tls([this](TlsConnection& conn) { serve(conn); })
{
}

HttpsTestServer::HttpsTestServer(Script script, std::string cert_file, std::string key_file)
    : m_script(std::move(script)),
      m_tls([this](TlsConnection& conn) { serve(conn); }, std::move(cert_file), std::move(key_file))
{
}

std::string HttpsTestServer::url(const std::string& path) const
{
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<HttpRequest> HttpsTestServer::requests() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

void HttpsTestServer::serve(TlsConnection& conn)
{
  std::string pending;
  for (;;) {
    // One request head (the client sends no bodies).
    size_t end;
    // A read may end in the middle of a head or run into the next one; pending carries the surplus
    // over to the next round.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      char buf[4096];
      int n = conn.read_some(buf, sizeof buf, std::chrono::seconds(15));
      if (n <= 0) return;
      pending.append(buf, size_t(n));
    }
    std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);

    HttpRequest request;
    size_t line_end = head.find("\r\n");
    std::string first = head.substr(0, line_end);
    size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    request.method = first.substr(0, sp1);
    // The target lies between the first and last space: in "GET /a HTTP/1.1" these are at 3 and 6,
    // giving 2 characters from position 4.
    request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    while (line_end != std::string::npos) {
      size_t start = line_end + 2;
      // The last header has no line break after it, since the head was cut before the blank line;
      // npos then takes the rest and ends the loop.
      line_end = head.find("\r\n", start);
      std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
      size_t colon = line.find(':');
      if (colon != std::string::npos) request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
    }
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // Recorded before the script runs, so a test can see the request even while its response
      // hangs. The lock is released first, which lets the script call requests() itself.
      m_requests.push_back(request);
    }
    HttpResponse response = m_script(request);
    if (response.hang) {
      char c;
      // Keeps the connection open without answering for as long as the read returns -2; a byte
      // from the client or any other result ends it.
      while (conn.read_some(&c, 1, std::chrono::milliseconds(100)) == -2) {
      }
      return;
    }
    if (!send(conn, response)) return;
  }
}

bool HttpsTestServer::send(TlsConnection& conn, const HttpResponse& response)
{
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  for (const auto& h : response.headers) out += h.first + ": " + h.second + "\r\n";
  bool has_body = response.status != 304 && response.status != 204;
  // Chunked framing carries its own sizes, so no length is sent with it. Otherwise
  // announced_length, when not negative, replaces the real body size.
  if (response.chunked)
    out += "Transfer-Encoding: chunked\r\n";
  else if (has_body)
    out += "Content-Length: " +
           (response.announced_length >= 0 ? std::to_string(response.announced_length)
                                            : std::to_string(response.body.size())) +
           "\r\n";
  out += "\r\n";
  if (!conn.write_all(out.data(), out.size())) return false;
  if (!has_body) return true;
  if (response.trickle_bytes_per_s > 0 && !response.chunked) {
    // The pause after each byte: 20 bytes per second gives 50 ms. Integer division makes it 0 for
    // rates above 1000.
    const auto gap = std::chrono::milliseconds(1000 / response.trickle_bytes_per_s);
    for (char byte : response.body) {
      if (!conn.write_all(&byte, 1)) return false;
      // The wait ends early when the client goes away or the server stops.
      char c;
      int n = conn.read_some(&c, 1, gap);
      if (n == 0 || n == -1) return false;
    }
    return true;
  }
  if (!response.chunked) return conn.write_all(response.body.data(), response.body.size());
  const size_t chunk = 64 * 1024;
  for (size_t at = 0; at < response.body.size(); at += chunk) {
    // A body of 100000 bytes goes out as chunks of 65536 and 34464, with size lines "10000" and
    // "86a0" in hex.
    size_t n = std::min(chunk, response.body.size() - at);
    char size_line[32];
    std::snprintf(size_line, sizeof size_line, "%zx\r\n", n);
    if (!conn.write_all(size_line, std::string(size_line).size()) ||
        !conn.write_all(response.body.data() + at, n) || !conn.write_all("\r\n", 2))
      return false;
  }
  // The zero-size chunk ends the body; an empty body consists of this alone.
  return conn.write_all("0\r\n\r\n", 5);
}
