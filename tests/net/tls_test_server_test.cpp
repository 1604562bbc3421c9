// The loopback TLS listener that the transport and HTTP tests build on.
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A plain blocking OpenSSL client that trusts the development room's CA.
struct Client {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  SSL* ssl = nullptr;
  int fd = -1;

  bool connect(uint16_t port)
  {
    SSL_CTX_load_verify_locations(ctx, devroom_file("ca.pem").c_str(), nullptr);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set1_host(ssl, "127.0.0.1");
    return SSL_connect(ssl) == 1;
  }
  ~Client()
  {
    if (ssl) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
    SSL_CTX_free(ctx);
  }
};

TEST(TlsTestServer, HandsHandshakenConnectionsToTheHandler)
{
  TlsTestServer server([](TlsConnection& c) {
    char buf[5];
    if (c.read_exact(buf, 5)) c.write_all(buf, 5);
  });
  ASSERT_TRUE(server.start());
  ASSERT_NE(server.port(), 0);
  for (int i = 0; i < 2; ++i) {
    Client client;
    ASSERT_TRUE(client.connect(server.port()));
    ASSERT_EQ(SSL_write(client.ssl, "hello", 5), 5);
    char back[6] = {};
    ASSERT_EQ(SSL_read(client.ssl, back, 5), 5);
    EXPECT_STREQ(back, "hello");
  }
  EXPECT_EQ(server.handshakes(), 2);
}

TEST(TlsTestServer, StopEndsWaitingHandlersPromptly)
{
  int result = 99;
  TlsTestServer server([&](TlsConnection& c) {
    char buf[1];
    result = c.read_some(buf, 1, 60s);  // nothing ever comes
  });
  ASSERT_TRUE(server.start());
  Client client;
  ASSERT_TRUE(client.connect(server.port()));
  const auto start = std::chrono::steady_clock::now();
  while (server.handshakes() == 0 && std::chrono::steady_clock::now() - start < 10s) std::this_thread::sleep_for(5ms);
  server.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(result, -1);
}

}  // namespace
