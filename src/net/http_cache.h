// The HTTP disk cache: one file per URL without "?" in the folder "cache"
// of the skin directory, named by the SHA-1 of the percent-decoded URL.
#pragma once

#include <wx/string.h>

#include <string>

// Every "%" followed by two hexadecimal digits becomes that byte.
std::string http_percent_decode(const std::string& text);

// The 40 upper-case hexadecimal digits of the SHA-1 digest of the URL's
// bytes (UTF-8).
wxString http_cache_name(const wxString& url);
wxString http_cache_name_bytes(const std::string& bytes);

// False when the URL contains "?" (never cached); otherwise `path` = the
// skin directory's "cache" folder + http_cache_name of the decoded URL.
bool http_cache_path(const wxString& url, wxString& path);

// The folder the cache files go in.
wxString http_cache_dir();
