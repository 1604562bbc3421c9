// The connection state shared by the framing functions (connection.cpp) and
// the connection thread (connect_thread.cpp). Internal to the transport.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <mutex>

struct link_state_t {
  // Guards the TLS session's lifetime and every call into it. The reader
  // takes it around each single read; a sender holds it for a whole record.
  std::mutex conn_mutex;
  // Guards the socket number itself, so a shutdown from another thread can
  // never reach a descriptor that was closed (and maybe reused) meanwhile.
  std::mutex fd_lock;
  int fd = -1;
  SSL* ssl = nullptr;
  SSL_CTX* ctx = nullptr;
  // eventfd polled beside the socket: abort, stop and pause end a wait at once.
  int wake_fd = -1;

  std::atomic<bool> connected{false};  // handshake done, link not yet found broken
  std::atomic<bool> abort{false};      // connect_shutdown; cleared with a new socket
  std::atomic<bool> stop{false};       // connect_close
  std::atomic<bool> pause{false};      // connect_pause; never cleared

  // TLS waits: given up after slice_limit slices of slice_ms without progress
  // (one wait to that deadline).
  int slice_ms = 1000;
  int slice_limit = 36;
  // Blocks the connection thread until stop (a paused reader calls it).
  std::function<void()> wait_paused;
};

link_state_t& link_state();

// Wakes every wait of the transport (after setting abort, stop or pause).
void link_wake();
// Empties the wake signal (with a new socket; flags are checked afterwards).
void link_drain_wake();
// Closes the socket and marks it none, under the socket lock.
void link_close_socket();
// Frees the TLS session, if any. Caller holds conn_mutex.
void link_free_session();
