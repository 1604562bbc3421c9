/*
 * Maps a URL to its cache file path by percent-decoding it, hashing the bytes with SHA-1 and using
 * the hex digest as the file name.
 */
#include "net/http_cache.h"

#include <openssl/evp.h>

#include "common/hex.h"
#include "common/skin_path.h"

namespace {

}  // namespace

std::string http_percent_decode(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The bound keeps both digits inside the text: a trailing "%4" is copied unchanged, while
    // "%41" gives 4 * 16 + 1 = 65, "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

wxString http_cache_name_bytes(const std::string& bytes)
{
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // An empty name reports a failed digest; http_cache_path turns it into false.
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha1(), nullptr)) return wxString();
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    hex += "0123456789ABCDEF"[digest[i] >> 4];
    hex += "0123456789ABCDEF"[digest[i] & 15];
  }
  return wxString::FromAscii(hex.c_str());
}

wxString http_cache_name(const wxString& url)
{
  return http_cache_name_bytes(std::string(url.utf8_str()));
}

wxString http_cache_dir() { return skin_get_path("cache"); }

bool http_cache_path(const wxString& url, wxString& path)
{
  // Tested before decoding, so an escaped "%3F" does not count as "?".
  if (url.Find('?') != wxNOT_FOUND) return false;
  wxString name = http_cache_name_bytes(http_percent_decode(std::string(url.utf8_str())));
  if (name.empty()) return false;
  path = skin_get_path("cache/" + name);
  return true;
}
