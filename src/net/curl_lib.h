// libcurl, loaded on first use. The client needs it only for pictures and
// pages of the room's web site, well after its first window is up; loading
// it with the program pulled in about thirty more libraries at every start.
#pragma once

#include <curl/curl.h>

struct curl_lib_t {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
};

// The library, loaded and initialised (curl_global_init) by the first call
// from any thread; null when it cannot be loaded, and then at every call.
const curl_lib_t* curl_lib();
