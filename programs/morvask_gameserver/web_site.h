// The development room's web site: an HTTPS server on 127.0.0.1 that serves
// the files of one folder, as the room's web site serves the lobby's news
// texts, banner lists and banner pictures:
//   /news/index.php?id=N&lang=L  ->  news/newsN_L.txt (else newsN_en.txt)
//   /news/bannerlist_L           ->  news/bannerlist_L (else bannerlist_en)
//   /any/path                    ->  that file below the folder
// Nothing outside the folder is served ("..", escaped slashes and NUL bytes
// are refused). Every request is printed on standard output. Connections
// are kept open between requests; files are sent with their Last-Modified
// time (If-Modified-Since gets 304) and web_site_cache_control's line.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "morvask_gameserver/tls_server.h"

// The file that answers `target` (a request target as sent: path and query),
// or empty when there is none.
std::string web_site_file(const std::string& root, const std::string& target);

// The Content-Type of a served file, by its name.
std::string web_site_content_type(const std::string& file);

// The Cache-Control value of a request target: news texts "no-cache", the
// banner list fresh for five minutes, banner pictures for a day.
std::string web_site_cache_control(const std::string& target);

class WebSite {
public:
  WebSite(std::string root, std::string cert_file, std::string key_file);
  ~WebSite();

  bool start(uint16_t port = 0) { return m_tls.start(port); }
  void stop() { m_tls.stop(); }
  uint16_t port() const { return m_tls.port(); }
  // The request targets received, in order.
  std::vector<std::string> requests() const;
  // Print each request on standard output (the program), or not (tests).
  void set_verbose(bool on) { m_verbose = on; }

private:
  void serve(TlsConnection& conn);

  std::string m_root;
  bool m_verbose = false;
  mutable std::mutex m_lock;
  std::vector<std::string> m_requests;
  TlsServer m_tls;
};
