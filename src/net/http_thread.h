// HTTP download thread: fetches web resources (news, banners) one after
// another and hands each body to the lobby window as a wxPokerEvent
// POKER_EVT_HTTP with value = the request id and the body as its object
// (event.get_object<http_buffer_t>()), freed with the last copy of the event.
// Responses go through the disk cache of http_cache.h with conditional
// requests: an unchanged resource (304) is delivered from the cache. A
// cached copy the server said stays fresh ("Cache-Control: max-age=N", a day
// at most) is delivered from the cache without asking the server until that
// time has passed (the first request of a run always asks).
//
// Servers are verified against the system's store and the room's built-in
// CAs (net/ca_loader.h), read once into one store that every connection
// shares. One transfer handle serves every request, so the connection and
// its TLS session are kept between transfers.
//
// Failed requests (transfer error, time-out, status other than 2xx or 304,
// body over http_max_body, empty body) deliver nothing; the requester is not
// told.
#pragma once

#include <wx/string.h>

#include <string>

// One response body.
struct http_buffer_t {
  std::string data;  // the bytes; data.c_str() is NUL-terminated
  int length() const { return static_cast<int>(data.size()); }
};

// Larger bodies are dropped like a failed transfer.
inline constexpr long http_max_body = 8L * 1024 * 1024;

// Loads and initialises libcurl now (the thread does so for its first
// request); false when it cannot be loaded.
bool http_global_init();

// Starts the thread (start-up); false when it runs already.
bool http_start();
// Stops the thread (shut-down): a running transfer is aborted at once, even
// one where no data flows, and nothing more is delivered; queued requests
// are dropped.
void http_close();
// Queues a request and returns at once. GUI thread.
void http_download(const wxString& url, int id);

// Tests only: trust the CAs of this PEM text instead of the system's store
// and the room's built-in CAs (takes effect at the next http_start). An
// empty text goes back to those.
void http_set_ca_pem(const std::string& pem);
