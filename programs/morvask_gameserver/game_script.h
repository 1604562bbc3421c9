// Scenarios for the test game server, as text: one command per line, '#'
// starts a comment. Numbers are decimal (may be negative) or 0x hex.
//
//   wait_client [timeout_ms]           wait for the next client's handshake
//   expect <msg> [timeout_ms]          wait for a client record with that id
//   send <msg> [w1 .. w7] [: payload]  a server record (words default to 0)
//   send_chunked <n> <delay_ms> <msg> [w1 .. w7] [: payload]
//                                      the same in n TLS writes, delay apart
//   empty <msg> [w1 .. w7]             bit 31 set with a length of 0
//   raw_length <msg> <length>          bit 31 and any length, no payload
//   sleep <ms>                         pause the server's sending
//   close                              drop the client's connection
//
// A payload is "hex <digits>" or "text <rest of line>" (code page 1250, with
// the escapes \0 \n \\; no NUL is added).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/records.h"

struct script_step_t {
  enum Kind { kWaitClient, kExpect, kSend, kEmpty, kRawLength, kSleep, kClose } kind = kSleep;
  tableEventOut header;
  std::string payload;
  int chunks = 1;
  int delay_ms = 0;      // send_chunked
  int timeout_ms = 20000;  // wait_client, expect
  uint32_t length = 0;   // raw_length
  int line = 0;
};

// Parses a whole scenario; false with "line N: ..." in `error`.
bool parse_game_script(const std::string& text, std::vector<script_step_t>& steps, std::string& error);

class TestGameServer;
// Plays the steps against the server, in order; false with the failing
// step's line in `error` (a wait that timed out).
bool run_game_script(TestGameServer& server, const std::vector<script_step_t>& steps, std::string& error);
