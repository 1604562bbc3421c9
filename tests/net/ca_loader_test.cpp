/*
 * Checks that the embedded CA list matches the ca.pem fixture, that scrambling hides it
 * reversibly, and that the PEM loaders report how many certificates they added to an OpenSSL
 * store.
 */
#include "net/ca_loader.h"

#include <gtest/gtest.h>

#include <openssl/err.h>

#include <fstream>
#include <sstream>

#include "net/ca_scramble.h"
#include "support/tls_test_server.h"

namespace {

std::string read_file(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CaLoader, BuiltInListIsTheRoomBundleAndNotPlainInTheBinary)
{
  const std::string pem = embedded_ca_text();
  EXPECT_EQ(pem, read_file(devroom_file("ca.pem")));
  std::string scrambled = pem;
  // The transform works in place and undoes itself: one pass must hide the PEM marker, a second
  // over the same bytes must give back the text.
  ca_scramble(reinterpret_cast<unsigned char*>(scrambled.data()), scrambled.size());
  EXPECT_EQ(scrambled.find("BEGIN CERTIFICATE"), std::string::npos);
  ca_scramble(reinterpret_cast<unsigned char*>(scrambled.data()), scrambled.size());
  EXPECT_EQ(scrambled, pem);
}

TEST(CaLoader, CountsCertificatesAndRefusesGarbage)
{
  const std::string two = read_file(devroom_file("ca.pem")) + read_file(devroom_file("foreign-ca.pem"));
  X509_STORE* store = X509_STORE_new();
  EXPECT_EQ(store_load_ca_pem(store, two.data(), two.size()), 2);
  X509_STORE_free(store);

  store = X509_STORE_new();
  EXPECT_EQ(store_load_embedded_ca(store), 1);
  // Empties this thread's OpenSSL error queue, so the error peeked at below can only come from the
  // junk load.
  ERR_clear_error();
  const std::string junk = "not a certificate";
  EXPECT_EQ(store_load_ca_pem(store, junk.data(), junk.size()), 0);
  EXPECT_NE(ERR_peek_error(), 0u);  // the failure is on the error queue
  ERR_clear_error();
  X509_STORE_free(store);

  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  EXPECT_TRUE(ctx_load_embedded_ca(ctx));
  SSL_CTX_free(ctx);
}

}  // namespace
