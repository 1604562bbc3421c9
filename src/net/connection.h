// The game-server link as the rest of the program uses it: send a record,
// ask whether the link is up, shut it down. Record layout: net/wire.h.
#pragma once

#include "net/records.h"

// Sends one client record (GUI thread). length 0: no payload. True when
// every byte went to the TLS session; false when not connected (nothing is
// sent), when the length is negative or above kMaxPayload (nothing is sent),
// or when the write failed (the link is then shut down).
bool connect_send(const tableEventIn* header, const void* payload, int length);
// The link is up (handshake done and not found broken).
bool connect_is_connected();
// Shuts the socket down both ways and ends every wait, so the reader sees a
// broken link, tears the session down and reconnects. Any thread.
void connect_shutdown();

// Transport internals, used by the connection thread.

// Reads one server record (connection thread, connected). On success with a
// payload, *payload is a new char[] block of *length bytes owned by the
// caller. False: the link broke; it has been torn down and the disconnected
// notification posted. Bit 31 of word 0 is left as read.
bool connect_recv(tableEventOut* header, char** payload, unsigned int* length);
// Writes length bytes under the connection mutex; true when all were written.
bool ssl_send(const void* buffer, int length);
// Reads exactly length bytes: length on success, -1 without a session, else
// the failing read's result (0 or negative).
int ssl_recv(void* buffer, int length);
// After a TLS call returned `result` <= 0: waits until the socket is ready
// for the retry. True: retry; false: give up.
bool ssl_wait(int result, bool reading);
// The same for the handshake (connection thread): false at once on a pause.
bool ssl_wait_handshake(int result);
