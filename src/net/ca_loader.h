// The built-in CA list: the room's certificate authorities (and revocation
// lists, if any) compiled into the program. The game-server link and the
// updater trust these and nothing else: never the system's store.
#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstddef>
#include <string>

// The PEM text of the built-in list, unscrambled.
std::string embedded_ca_text();

// Adds every certificate and revocation list of PEM text to the store;
// returns how many were added, 0 when nothing could be read (an error is
// then on the TLS library's queue).
int store_load_ca_pem(X509_STORE* store, const char* pem, size_t size);
// The same for the built-in list (the updater's loader).
int store_load_embedded_ca(X509_STORE* store);
// The built-in list into a context's store; true when at least one item
// was added. `file` is not used (the list is built in) and may be null.
bool ctx_load_embedded_ca(SSL_CTX* ctx, const char* file = nullptr);
