/*
 * Accepts TCP clients on the loopback address, carries out the TLS handshake on a thread per
 * client and runs the handler there. The sockets are non-blocking: an SSL call is tried first, and
 * when OpenSSL has to wait for the socket, poll() does so in short slices. The acceptor, the
 * connection threads and their helpers share m_stopping; m_lock guards the thread list, the open
 * descriptors and the server name. stop() ends the acceptor before the connections, so none is
 * added while it shuts them down.
 */
#include "morvask_gameserver/tls_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSliceMs = 50;
}  // namespace

// Waits in slices of at most 50 ms: with 120 ms left it polls for 50, 50 and 20, so a stop is
// noticed within about one slice. True means that poll() reported something, which may be an error
// or a hang-up; the caller's next SSL call finds out which.
bool TlsConnection::wait(short events, Clock::time_point deadline)
{
  while (!m_stopping.load()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{m_fd, events, 0};
    const int r = ::poll(&p, 1, int(std::min<long long>(left, kSliceMs)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
  return false;
}

bool TlsConnection::write_all(const void* data, size_t n, std::chrono::milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < n) {
    if (m_stopping.load()) return false;
    // SSL_get_error() also looks at this thread's error queue, so an old entry could make a plain
    // want-write look like a failure.
    ERR_clear_error();
    // After a want result done is unchanged, so the retry passes the same pointer and length, as
    // OpenSSL requires by default.
    const int r = SSL_write(m_ssl, p + done, int(std::min<size_t>(n - done, 1 << 30)));
    if (r > 0) {
      done += size_t(r);
      continue;
    }
    const int e = SSL_get_error(m_ssl, r);
    if (e == SSL_ERROR_WANT_WRITE) {
      if (!wait(POLLOUT, deadline)) return false;
    } else if (e == SSL_ERROR_WANT_READ) {
      if (!wait(POLLIN, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

int TlsConnection::read_some(void* buffer, size_t n, std::chrono::milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (m_stopping.load()) return -1;
    ERR_clear_error();
    // Read before polling: decrypted bytes may already wait inside the SSL object, where poll()
    // cannot see them. It also lets a timeout of 0 return what has arrived.
    const int r = SSL_read(m_ssl, buffer, int(std::min<size_t>(n, 1 << 30)));
    if (r > 0) return r;
    const int e = SSL_get_error(m_ssl, r);
    if (e == SSL_ERROR_ZERO_RETURN) return 0;
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      if (Clock::now() >= deadline) return -2;
      if (!wait(e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline)) return m_stopping.load() ? -1 : -2;
      continue;
    }
    // A peer that closes without a TLS close notify reads as closed too.
    if (e == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) return 0;
    // OpenSSL can also report such a bare close as a protocol error with this reason.
    if (e == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING)
      return 0;
    return -1;
  }
}

bool TlsConnection::read_exact(void* buffer, size_t n, std::chrono::milliseconds timeout)
{
  // One deadline covers the whole read, so a peer sending a byte at a time cannot renew it.
  const auto deadline = Clock::now() + timeout;
  char* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    const int r = read_some(p + done, n - done, left);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}

// Shuts the socket down without closing it: the descriptor still belongs to TlsServer::serve(),
// which closes it after the handler returns.
void TlsConnection::drop() { ::shutdown(m_fd, SHUT_RDWR); }

TlsServer::TlsServer(Handler handler, std::string cert_file, std::string key_file)
    : m_handler(std::move(handler)), m_cert_file(std::move(cert_file)), m_key_file(std::move(key_file))
{
}

TlsServer::~TlsServer()
{
  // Connection threads call SSL_new() on m_ctx, so they are joined before it is freed.
  stop();
  if (m_ctx) SSL_CTX_free(m_ctx);
}

bool TlsServer::start(uint16_t port)
{
  m_ctx = SSL_CTX_new(TLS_server_method());
  if (!m_ctx || SSL_CTX_use_certificate_chain_file(m_ctx, m_cert_file.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(m_ctx, m_key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
    std::fprintf(stderr, "test server: cannot load %s / %s\n", m_cert_file.c_str(), m_key_file.c_str());
    return false;
  }
  m_listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_listen_fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  socklen_t len = sizeof addr;
  const int one = 1;
  ::setsockopt(m_listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(m_listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_listen_fd, 16) != 0 ||
      ::getsockname(m_listen_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    std::perror("test server: listen");
    return false;
  }
  // Read back from getsockname(), because with port 0 the system chose the number.
  m_port = ntohs(addr.sin_port);
  m_acceptor = std::thread(&TlsServer::accept_loop, this);
  return true;
}

void TlsServer::stop()
{
  // Nothing sets this flag back, so an object that was stopped cannot serve again.
  m_stopping = true;
  if (m_acceptor.joinable()) m_acceptor.join();
  std::vector<connection_thread_t> threads;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    for (int fd : m_open_fds) ::shutdown(fd, SHUT_RDWR);
    // Taken out under the lock but joined after it, because a connection thread needs m_lock to
    // remove its descriptor before it ends.
    threads.swap(m_connections);
  }
  for (auto& t : threads) t.thread.join();
  if (m_listen_fd >= 0) ::close(m_listen_fd);
  m_listen_fd = -1;
}

std::string TlsServer::last_server_name() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_server_name;
}

void TlsServer::accept_loop()
{
  while (!m_stopping.load()) {
    pollfd p{m_listen_fd, POLLIN, 0};
    if (::poll(&p, 1, kSliceMs) <= 0) continue;
    const int fd = ::accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    ++m_accepted;
    std::lock_guard<std::mutex> lock(m_lock);
    reap_finished();
    m_open_fds.push_back(fd);
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_connections.push_back({std::thread(&TlsServer::serve, this, fd, done), done});
  }
}

void TlsServer::reap_finished()
{
  // A client that reconnects for hours must not pile up ended threads.
  auto ended = std::stable_partition(m_connections.begin(), m_connections.end(),
                                     [](const connection_thread_t& c) { return !c.done->load(); });
  // Joining while m_lock is held cannot deadlock: a thread sets done after its last use of the
  // lock.
  for (auto it = ended; it != m_connections.end(); ++it) it->thread.join();
  m_connections.erase(ended, m_connections.end());
}

void TlsServer::serve(int fd, std::shared_ptr<std::atomic<bool>> done)
{
  SSL* ssl = SSL_new(m_ctx);
  TlsConnection conn(ssl, fd, m_stopping);
  bool ok = ssl && SSL_set_fd(ssl, fd) == 1;
  // Bounds the handshake, so a silent client cannot hold its thread until stop().
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (ok && !m_stopping.load()) {
    ERR_clear_error();
    const int r = SSL_accept(ssl);
    if (r == 1) break;
    const int e = SSL_get_error(ssl, r);
    pollfd p{fd, short(e == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) || Clock::now() > deadline) ok = false;
    else ::poll(&p, 1, kSliceMs);
  }
  if (ok && !m_stopping.load()) {
    {
      const char* sni = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
      std::lock_guard<std::mutex> lock(m_lock);
      m_server_name = sni ? sni : "";
    }
    // Counted after the name is stored, so whoever waits for the count finds this client's name,
    // or that of a later one.
    ++m_handshakes;
    m_handler(conn);
    SSL_shutdown(ssl);  // best effort: a close notify when the socket takes it
  }
  if (ssl) SSL_free(ssl);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Removed and closed under one lock, so stop() cannot shut down a number the system has
    // meanwhile given to another socket.
    m_open_fds.erase(std::remove(m_open_fds.begin(), m_open_fds.end(), fd), m_open_fds.end());
    ::close(fd);
  }
  done->store(true);
}
