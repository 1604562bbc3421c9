// A loopback TLS listener (the development room's and the tests'): on
// 127.0.0.1, with the given server certificate and key. Every accepted
// client is handshaken on a thread of its own and then handed to the
// handler; a connection's thread is joined once it has ended, and stop() (and
// the destructor) ends the listener and every connection and joins all
// threads.
//
// The handler runs on the connection's thread and is the only user of the
// connection's SSL object. The connection's helpers wait in short slices and
// give up once the server is stopping, so handlers end promptly.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TlsConnection {
public:
  TlsConnection(SSL* ssl, int fd, const std::atomic<bool>& stopping) : m_ssl(ssl), m_fd(fd), m_stopping(stopping) {}

  SSL* ssl() const { return m_ssl; }
  int fd() const { return m_fd; }
  bool stopping() const { return m_stopping.load(); }

  // Writes every byte; false on error, timeout or stop.
  bool write_all(const void* data, size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads up to n bytes: > 0 the count, 0 when the peer closed, -1 on error or
  // stop, -2 when nothing came within the timeout.
  int read_some(void* buffer, size_t n, std::chrono::milliseconds timeout);
  // Reads exactly n bytes; false on close, error, timeout or stop.
  bool read_exact(void* buffer, size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Closes the TCP connection at once (no TLS close notify).
  void drop();

private:
  bool wait(short events, std::chrono::steady_clock::time_point deadline);

  SSL* m_ssl;
  int m_fd;
  const std::atomic<bool>& m_stopping;
};

class TlsServer {
public:
  using Handler = std::function<void(TlsConnection&)>;

  TlsServer(Handler handler, std::string cert_file, std::string key_file);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port the system picks) and starts
  // accepting; false (with a message on stderr) on failure.
  bool start(uint16_t port = 0);
  void stop();
  uint16_t port() const { return m_port; }

  // TCP connections accepted, and TLS handshakes completed.
  int accepted() const { return m_accepted.load(); }
  int handshakes() const { return m_handshakes.load(); }
  // The server name (SNI) the last client sent; empty when none.
  std::string last_server_name() const;

private:
  struct connection_thread_t {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void accept_loop();
  void serve(int fd, std::shared_ptr<std::atomic<bool>> done);
  // Joins the connection threads that have ended. Caller holds m_lock.
  void reap_finished();

  Handler m_handler;
  std::string m_cert_file, m_key_file;
  SSL_CTX* m_ctx = nullptr;
  int m_listen_fd = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_accepted{0}, m_handshakes{0};
  std::thread m_acceptor;
  mutable std::mutex m_lock;
  std::vector<connection_thread_t> m_connections;
  std::vector<int> m_open_fds;
  std::string m_server_name;
};
