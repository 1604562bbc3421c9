/*
 * Unscrambles the compiled-in CA text in memory and adds its certificates and revocation lists to
 * an OpenSSL X509_STORE. Both embedded-list loaders end in store_load_ca_pem, and its count of
 * added items decides success.
 */
#include "net/ca_loader.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include "common/debug.h"
#include "net/ca_scramble.h"

extern const unsigned char g_embedded_ca[];
extern const size_t g_embedded_ca_size;

std::string embedded_ca_text()
{
  std::string text(reinterpret_cast<const char*>(g_embedded_ca), g_embedded_ca_size);
  ca_scramble(reinterpret_cast<unsigned char*>(text.data()), text.size());
  return text;
}

int store_load_ca_pem(X509_STORE* store, const char* pem, size_t size)
{
  // BIO_new_mem_buf takes an int length and treats a negative one as a request to call strlen, so
  // an oversized buffer must be refused before the cast.
  if (!store || !pem || size == 0 || size > size_t(INT32_MAX)) return 0;
  BIO* bio = BIO_new_mem_buf(pem, int(size));
  if (!bio) {
    ERR_raise(ERR_LIB_X509, ERR_R_SYS_LIB);
    return 0;
  }
  STACK_OF(X509_INFO)* items = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!items || sk_X509_INFO_num(items) == 0) {
    if (items) sk_X509_INFO_free(items);
    ERR_raise(ERR_LIB_X509, ERR_R_PEM_LIB);
    return 0;
  }
  int count = 0;
  for (int i = 0; i < sk_X509_INFO_num(items); ++i) {
    X509_INFO* item = sk_X509_INFO_value(items, i);
    if (item->x509 && X509_STORE_add_cert(store, item->x509) == 1) ++count;
    if (item->crl && X509_STORE_add_crl(store, item->crl) == 1) ++count;
  }
  // The store holds its own references to what it accepted, so the parsed items can be freed
  // whether or not they were added.
  sk_X509_INFO_pop_free(items, X509_INFO_free);
  return count;
}

int store_load_embedded_ca(X509_STORE* store)
{
  const std::string pem = embedded_ca_text();
  return store_load_ca_pem(store, pem.data(), pem.size());
}

bool ctx_load_embedded_ca(SSL_CTX* ctx, const char* /*file*/)
{
  if (!ctx) return false;
  const int count = store_load_embedded_ca(SSL_CTX_get_cert_store(ctx));
  if (count == 0) debug_print("built-in CA list yields no certificate: every handshake will fail\n");
  return count > 0;
}
