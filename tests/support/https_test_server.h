// A scripted HTTPS server on 127.0.0.1 for the download tests, on top of the
// loopback TLS listener: every request is recorded and answered by the
// test's script. Connections are kept alive between requests.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/tls_test_server.h"

struct HttpRequest {
  std::string method;
  std::string target;                          // as sent: "/news.txt"
  std::map<std::string, std::string> headers;  // names in lower case
  std::string header(const std::string& lower_name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool chunked = false;  // no Content-Length: the body in chunks
  bool hang = false;     // send nothing until the client goes or the server stops
  int trickle_bytes_per_s = 0;  // > 0: a (not chunked) body goes out a byte at a time at this rate
  long long announced_length = -1;  // >= 0: the Content-Length sent instead of the body's (a lie)
};

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string http_date(time_t t);

class HttpsTestServer {
public:
  using Script = std::function<HttpResponse(const HttpRequest&)>;

  explicit HttpsTestServer(Script script);
  // With another certificate (e.g. the foreign CA's "foreign-server.pem").
  HttpsTestServer(Script script, std::string cert_file, std::string key_file);
  bool start() { return m_tls.start(); }
  void stop() { m_tls.stop(); }
  uint16_t port() const { return m_tls.port(); }
  // "https://127.0.0.1:<port>" + path
  std::string url(const std::string& path) const;

  std::vector<HttpRequest> requests() const;
  // TLS handshakes completed (one per connection).
  int handshakes() const { return m_tls.handshakes(); }

private:
  void serve(TlsConnection& conn);
  bool send(TlsConnection& conn, const HttpResponse& response);

  Script m_script;
  mutable std::mutex m_lock;
  std::vector<HttpRequest> m_requests;
  TlsTestServer m_tls;
};
