/*
 * Turns the remembered password into text that can be stored, and back. Protecting reads the
 * user's key file, creates it if it cannot be read, and encrypts into one blob that is written out
 * as hex. Unprotecting sorts the stored text by its length and then by its first decoded byte,
 * which selects either the authenticated decryption or the machine-bound decoder. Both directions
 * share the blob layout and the additional data, so a change to either leaves stored passwords
 * unreadable. Failures come back as an empty string.
 */
#include "app/settings_password.h"

#include "common/codepage.h"
#include "common/debug.h"
#include "common/hex.h"
#include "platform/mac_addresses.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// First byte of the blob. It must stay below 0x80, because machine_key_byte() always sets the high
// bit and unprotect_password() tells the two forms apart by this byte.
constexpr uint8_t format_version = 1;
constexpr size_t key_size = 32, nonce_size = 12, tag_size = 16;
constexpr size_t header_size = 1 + nonce_size;
const unsigned char aad[] = "morvaskholdem remembered password";

using secret_key_t = std::array<unsigned char, key_size>;

// Closes the descriptor on every way out of a scope; a negative value from a failed open is left
// alone.
struct fd_closer {
  int fd;
  ~fd_closer()
  {
    if (fd >= 0) close(fd);
  }
};

// A relative XDG_DATA_HOME is ignored in favour of HOME. An empty result means there is no place
// for a key, which callers must check before building a path.
std::string data_dir()
{
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/morvaskholdem";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return {};
  return std::string(home) + "/.local/share/morvaskholdem";
}

bool make_dirs(const std::string& dir)
{
  // Starts at 1 so that the leading slash is not taken for an empty name: "/a/b" makes "/a", then
  // "/a/b". Folders that already exist are accepted.
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Reads the key: a regular file of exactly 32 bytes owned by this user.
bool read_key(secret_key_t& key)
{
  std::string path = password_key_path();
  if (path.empty()) return false;
  fd_closer f{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  struct stat st {};
  if (f.fd < 0 || fstat(f.fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_size != static_cast<off_t>(key_size)) return false;
  return read(f.fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
}

// Creates the key whole or not at all: written to a private temporary file,
// then linked into place (which fails when another run got there first).
bool create_key(secret_key_t& key)
{
  std::string path = password_key_path();
  if (path.empty() || !make_dirs(data_dir())) return false;
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return false;
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  // A leftover from an earlier process with the same pid would make the O_EXCL open below fail.
  unlink(tmp.c_str());
  bool written;
  {
    fd_closer f{open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (f.fd < 0) return false;
    written = write(f.fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(f.fd) == 0;
  }
  // Unlike a rename, link never replaces an existing file, so a key that already protects a stored
  // password is not overwritten.
  bool linked = written && link(tmp.c_str(), path.c_str()) == 0;
  unlink(tmp.c_str());
  if (linked) return true;
  return read_key(key);  // another run created it meanwhile
}

std::string to_hex(const std::vector<unsigned char>& bytes)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool from_hex(const std::string& text, std::string& out)
{
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = hex_value(text[i]), lo = hex_value(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

using ctx_ptr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Fills `out` as version, nonce, ciphertext and tag: 8 bytes of password give 1 + 12 + 8 + 16 = 37
// bytes, or 74 hex digits. The pointers stay valid because `out` is not resized after the assign.
bool encrypt(const secret_key_t& key, const std::string& plain, std::vector<unsigned char>& out)
{
  out.assign(header_size + plain.size() + tag_size, 0);
  out[0] = format_version;
  unsigned char* nonce = out.data() + 1;
  unsigned char* cipher = out.data() + header_size;
  unsigned char* tag = cipher + plain.size();
  // GCM must not see the same nonce twice under one key, so each call draws a new one.
  if (RAND_bytes(nonce, nonce_size) != 1) return false;
  ctx_ptr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad, sizeof aad - 1) == 1 &&
         EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tag_size, tag) == 1;
}

bool decrypt(const secret_key_t& key, const std::string& blob, std::string& plain)
{
  // Also keeps the subtraction below from wrapping round.
  if (blob.size() < header_size + tag_size) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
  size_t cipher_size = blob.size() - header_size - tag_size;
  std::vector<unsigned char> tag(bytes + header_size + cipher_size, bytes + blob.size());
  // The spare byte keeps the buffer non-empty when the ciphertext is empty.
  std::vector<unsigned char> out(cipher_size + 1);
  ctx_ptr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0, total = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes + 1) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad, sizeof aad - 1) == 1 &&
            EVP_DecryptUpdate(ctx.get(), out.data(), &len, bytes + header_size, static_cast<int>(cipher_size)) == 1;
  // Saved now because the final call overwrites len.
  total = len;
  // The tag has to be set before the final call, which checks it; `plain` is assigned only after
  // that check succeeds.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tag_size, tag.data()) == 1 &&
       EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &len) == 1;
  if (!ok) return false;
  plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(total + len));
  return true;
}

}  // namespace

std::string password_key_path()
{
  std::string dir = data_dir();
  return dir.empty() ? std::string() : dir + "/key";
}

wxString protect_password(const wxString& password)
{
  // Returns before the key is touched, so an empty password never creates a key file.
  if (password.empty()) return wxString();
  secret_key_t key{};
  if (!read_key(key) && !create_key(key)) {
    debug_print("protect_password: no key file, the password is not remembered\n");
    return wxString();
  }
  std::vector<unsigned char> blob;
  std::string plain = password.utf8_string();
  bool ok = encrypt(key, plain, blob);
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(plain.data(), plain.size());
  return ok ? wxString(to_hex(blob)) : wxString();
}

wxString unprotect_password(const wxString& stored)
{
  std::string text = stored.utf8_string();
  if (text.empty()) return wxString();
  if (text.size() % 2 != 0) return stored;  // an old clear password
  std::string bytes;
  if (!from_hex(text, bytes)) return wxString();
  if (static_cast<uint8_t>(bytes[0]) == format_version) {
    // Our own form: a foreign key or a changed byte reads empty, never as
    // the old form (whose check byte can never be 1).
    secret_key_t key{};
    std::string plain;
    bool ok = read_key(key) && decrypt(key, bytes, plain);
    OPENSSL_cleanse(key.data(), key.size());
    wxString password = ok ? wxString::FromUTF8(plain) : wxString();
    OPENSSL_cleanse(plain.data(), plain.size());
    return password;
  }
  return codepage_to_text(read_machine_bound(bytes, machine_key_byte()), codepage_t::cp1250);
}

uint8_t machine_key_byte()
{
  uint8_t mac[1][6];
  get_mac_addresses(1, mac);
  // Folds the address into one byte, modulo 256: with a first address byte of 0x02, 61 * 17 + 2 =
  // 1039 leaves 15.
  uint8_t k = 0x3D;
  for (uint8_t b : mac[0]) k = static_cast<uint8_t>(k * 17u + b);
  return static_cast<uint8_t>(k | 0x80);
}

std::string read_machine_bound(const std::string& bytes, uint8_t key_byte)
{
  if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != key_byte) return {};
  std::string password;
  uint8_t key = key_byte;
  // Bytes must be decoded in order, as each decoded one feeds the next key. With key byte 0x80, a
  // stored 0xE1 gives 'a' (0x61), and the next key is 128 * 31 + 7 + 97 + 91 = 4163, which leaves
  // 0x43.
  for (size_t i = 1; i < bytes.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(static_cast<uint8_t>(bytes[i]) ^ key);
    password += static_cast<char>(c);
    key = machine_key_next(key, i, c);
  }
  return password;
}
