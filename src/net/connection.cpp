#include "net/connection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <new>
#include <vector>

#include "common/debug.h"
#include "net/connect_thread.h"
#include "net/link_state.h"
#include "net/main_frame.h"
#include "net/wire.h"

namespace {
// What a TLS wait is for: a pause ends a read's wait (the reader then idles)
// and a handshake's (the attempt is given up), never a send's.
enum class wait_role_t { read, write, handshake };
bool ssl_wait_kind(int result, int kind, int sys_errno, wait_role_t role);
}  // namespace

link_state_t& link_state()
{
  static link_state_t state;
  return state;
}

void link_wake()
{
  const int fd = link_state().wake_fd;
  if (fd < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void link_drain_wake()
{
  const int fd = link_state().wake_fd;
  if (fd < 0) return;
  uint64_t value;
  [[maybe_unused]] ssize_t n = ::read(fd, &value, sizeof value);
}

void link_close_socket()
{
  link_state_t& s = link_state();
  std::lock_guard<std::mutex> lock(s.fd_lock);
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

void link_free_session()
{
  link_state_t& s = link_state();
  if (s.ssl) SSL_free(s.ssl);
  s.ssl = nullptr;
}

bool connect_is_connected() { return link_state().connected.load(); }

void connect_shutdown()
{
  debug_print("connect_shutdown()\n");
  link_state_t& s = link_state();
  std::lock_guard<std::mutex> lock(s.fd_lock);
  if (s.fd < 0) return;
  ::shutdown(s.fd, SHUT_RDWR);
  s.abort = true;
  link_wake();
}

bool connect_send(const tableEventIn* header, const void* payload, int length)
{
  if (!connect_is_connected()) return false;
  std::vector<uint8_t> record;
  if (!encode_client_record(*header, payload, length, record)) {
    debug_print("connect_send(): bad payload length %d\n", length);
    return false;
  }
  if (CMainFrame* frame = get_main_frame()) frame->reset_idle_countdown();
  if (!ssl_send(record.data(), int(record.size()))) {
    connect_shutdown();
    return false;
  }
  return true;
}

bool ssl_send(const void* buffer, int length)
{
  link_state_t& s = link_state();
  std::lock_guard<std::mutex> lock(s.conn_mutex);
  if (!s.ssl) return false;
  const char* p = static_cast<const char*>(buffer);
  int offset = 0;
  while (offset < length) {
    int r;
    // A retry after a want-read/want-write passes the same bytes again.
    do {
      ERR_clear_error();
      r = SSL_write(s.ssl, p + offset, length - offset);
    } while (r <= 0 && ssl_wait(r, false));
    if (r <= 0) return false;
    offset += r;
  }
  return true;
}

int ssl_recv(void* buffer, int length)
{
  link_state_t& s = link_state();
  char* p = static_cast<char*>(buffer);
  int offset = 0;
  while (offset < length) {
    int r;
    for (;;) {
      // Once paused, nothing more is read: the thread idles until stop.
      if (s.pause.load()) {
        if (s.wait_paused) s.wait_paused();
        return -1;
      }
      std::unique_lock<std::mutex> lock(s.conn_mutex);
      if (!s.ssl) {
        debug_print("ssl_recv(): ssl is null\n");
        return -1;
      }
      ERR_clear_error();
      r = SSL_read(s.ssl, p + offset, length - offset);
      if (r > 0) break;
      // The error kind must be read before the session is given up.
      const int kind = SSL_get_error(s.ssl, r);
      const int saved_errno = errno;
      lock.unlock();
      if (!ssl_wait_kind(r, kind, saved_errno, wait_role_t::read)) {
        debug_print("ssl_recv(): ssl_wait returned an error\n");
        return r;
      }
    }
    connect_silence_counter().store(0);
    offset += r;
  }
  return length;
}

namespace {
// Waits on the socket (and the wake signal) for the kind of readiness the TLS
// library asked for. `kind` and `sys_errno` were taken right after the call.
// A read's wait returns true on a pause, so the reader notices it on its
// retry; a handshake's returns false.
bool ssl_wait_kind(int result, int kind, int sys_errno, wait_role_t role)
{
  link_state_t& s = link_state();
  const bool reading = role == wait_role_t::read;
  if (result >= 0 || s.abort.load() || s.stop.load()) return false;
  if (kind == SSL_ERROR_SYSCALL && (sys_errno == EAGAIN || sys_errno == EWOULDBLOCK || sys_errno == EINTR)) {
    debug_print("socket error occurred: %d\n", sys_errno);
    kind = reading ? SSL_ERROR_WANT_READ : SSL_ERROR_WANT_WRITE;
  }
  if (kind != SSL_ERROR_WANT_READ && kind != SSL_ERROR_WANT_WRITE) return false;

  // The wait gives up after slice_limit slices of slice_ms without the
  // socket getting ready. It is one wait up to that deadline, not a wake-up
  // every slice: an idle link costs the thread nothing. The wake signal
  // (abort, stop, pause) still ends it at once.
  using clock = std::chrono::steady_clock;
  const clock::time_point deadline = clock::now() + std::chrono::milliseconds(int64_t(s.slice_ms) * s.slice_limit);
  while (s.fd >= 0 && !s.abort.load() && !s.stop.load()) {
    // Flags come before the wake signal: a pause seen here is never missed.
    if (s.pause.load() && role != wait_role_t::write) return role == wait_role_t::read;
    const int64_t left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) {
      debug_print("ssl_wait(): retries=%d\n", s.slice_limit);
      return false;
    }
    pollfd p[2] = {{s.fd, short(kind == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0},
                   {s.wake_fd, POLLIN, 0}};
    const int r = ::poll(p, s.wake_fd >= 0 ? 2 : 1, int(std::min<int64_t>(left, INT_MAX)));
    if (r < 0) {
      if (errno == EINTR) continue;
      debug_print("ssl_wait(): ret=%d\n", r);
      return false;
    }
    if (r == 0) continue;  // the deadline is checked above
    if (p[0].revents) return true;
    // Only the wake signal: the loop condition sees abort, stop or pause.
    if (!s.abort.load() && !s.stop.load()) link_drain_wake();
  }
  return false;
}

}  // namespace

bool ssl_wait(int result, bool reading)
{
  const int saved_errno = errno;
  link_state_t& s = link_state();
  if (result >= 0 || !s.ssl) return false;
  const int kind = SSL_get_error(s.ssl, result);
  return ssl_wait_kind(result, kind, saved_errno, reading ? wait_role_t::read : wait_role_t::write);
}

bool ssl_wait_handshake(int result)
{
  const int saved_errno = errno;
  link_state_t& s = link_state();
  if (result >= 0 || !s.ssl) return false;
  const int kind = SSL_get_error(s.ssl, result);
  return ssl_wait_kind(result, kind, saved_errno, wait_role_t::handshake);
}

bool connect_recv(tableEventOut* header, char** payload, unsigned int* length)
{
  link_state_t& s = link_state();
  MV_ASSERT(s.connected.load());
  *payload = nullptr;
  *length = 0;
  uint8_t raw[kServerHeaderSize];
  bool ok = ssl_recv(raw, kServerHeaderSize) == kServerHeaderSize;
  if (!ok) debug_print("ssl_recv returned an error...\n");
  if (ok) {
    *header = decode_server_header(raw);
    if (header->w[0] >= 0) return true;
    uint8_t len_bytes[4];
    ok = ssl_recv(len_bytes, 4) == 4;
    if (ok) {
      const uint32_t n = get_le32(len_bytes);
      if (n == 0) return true;
      // A length beyond the cap (or one that cannot be had) breaks the link
      // like any read failure; nothing of that size is allocated.
      char* block = n <= kMaxPayload ? new (std::nothrow) char[n] : nullptr;
      if (!block) {
        debug_print("connect_recv(): refusing a payload of %u bytes\n", n);
        ok = false;
      } else if (ssl_recv(block, int(n)) == int(n)) {
        *payload = block;
        *length = n;
        return true;
      } else {
        delete[] block;
        ok = false;
      }
    }
  }
  // Broken link.
  std::lock_guard<std::mutex> lock(s.conn_mutex);
  debug_print("no connection\n");
  post_disconnected();
  link_free_session();
  link_close_socket();
  return false;
}
