#include "table/player_notes.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/deferred_writes.h"
#include "common/atomic_file.h"
#include "common/debug.h"

namespace fs = std::filesystem;

namespace {

// The length of the longest prefix of `s` (at most `limit` bytes) that ends
// on a UTF-8 character boundary.
size_t utf8_prefix(const std::string& s, size_t limit)
{
  if (s.size() <= limit) return s.size();
  size_t n = limit;
  // Step back over continuation bytes to the start of the cut character.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

wxString hex_encode(const wxString& text)
{
  static const char digits[] = "0123456789ABCDEF";
  const wxScopedCharBuffer utf8 = text.utf8_str();
  wxString out;
  out.reserve(utf8.length() * 2);
  for (size_t i = 0; i < utf8.length(); ++i) {
    const auto b = static_cast<unsigned char>(utf8.data()[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string note_folder(const std::string& root, const wxString& login)
{
  return (fs::path(root) / "notes" / hex_encode(login).utf8_string()).string();
}

std::string note_path(const std::string& root, const wxString& login, const wxString& player)
{
  return (fs::path(note_folder(root, login)) / hex_encode(player).utf8_string()).string();
}

wxString read_note(const std::string& path)
{
  std::string bytes;
  if (deferred_pending(path, bytes)) {
    // Saved a moment ago and still on its way to the disk.
    bytes.resize(std::min(bytes.size(), kNoteMaxBytes));
  } else {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return wxString();
    char buf[kNoteMaxBytes];
    size_t got = 0;
    while (got < sizeof buf) {
      const ssize_t r = ::read(fd, buf + got, sizeof buf - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += size_t(r);
    }
    ::close(fd);
    bytes.assign(buf, got);
  }
  bytes.resize(std::strlen(bytes.c_str()));  // up to the first NUL
  // A file cut at 256 bytes may end inside a character.
  const bool cut = bytes.size() == kNoteMaxBytes;
  size_t n = bytes.size();
  size_t start = n;
  while (cut && start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) --start;
  if (cut && start > 0) {
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (n - (start - 1) < want) n = start - 1;
  }
  bytes.resize(n);
  wxString note = wxString::FromUTF8(bytes.data(), bytes.size());
  // Not UTF-8 (written by another program): shown byte for byte.
  if (note.empty() && !bytes.empty()) note = wxString::From8BitData(bytes.data(), bytes.size());
  return note;
}

std::string note_bytes(const wxString& text)
{
  std::string bytes = text.utf8_string();
  bytes.resize(std::strlen(bytes.c_str()));
  bytes.resize(utf8_prefix(bytes, kNoteMaxBytes));
  return bytes;
}

bool write_note(const std::string& root, const wxString& login, const wxString& player, const wxString& text)
{
  const std::string folder = note_folder(root, login);
  std::error_code ec;
  fs::create_directories(folder, ec);  // 0777 less the umask
  if (ec) {
    debug_print("write_note(): cannot make the notes folder\n");
    return false;
  }
  // Written on the writing thread (app/deferred_writes.h), owner-only.
  return deferred_write(note_path(root, login, player), note_bytes(text), 0600);
}

void remove_note_leftovers(const std::string& root)
{
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(root) / "notes", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) remove_stale_temporaries(it->path().string());
}
