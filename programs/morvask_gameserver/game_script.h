// Scenarios for the scripted game server, as text: one command per line, '#'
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
//   greet <msg> [w1 .. w7] [: payload] a record sent to every client right
//                                      after its handshake (reconnects too)
//   reply <cmsg> <k> <v> <msg> [w1 .. w7] [: payload]
//                                      whenever a client record <cmsg> with
//                                      word k equal to v arrives (k 0: any),
//                                      answer with this record; several
//                                      replies to one record go in order
//   reply_at <cmsg> <offset> <value> <msg> [w1 .. w7] [: payload]
//                                      the same for a client record <cmsg>
//                                      whose payload holds <value> at byte
//                                      <offset>: u32=N (little-endian) or
//                                      str="text" (code page 1250 and its
//                                      NUL; no blanks in the text)
//   reply_if <cmsg> <offset> <text> <msg> [w1 .. w7] [: payload]
//                                      answer a client record <cmsg> whose
//                                      payload holds the text (code page
//                                      1250, the escapes of text) and its
//                                      NUL at that offset; "*" matches any.
//                                      Of the reply_if lines of one record
//                                      only the first that matches answers
//
// A payload is "hex <digits>", "text <rest of line>" (code page 1250, with
// the escapes \0 \n \\, and \" inside str="..."; any other backslash is an
// error; no NUL is added) or "fields" followed by
// little-endian values: u8=N u16=N u32=N u64=N and str="text" (code page
// 1250, NUL-terminated; the escapes of text). The numbers "now", "now+N" and
// "now-N" stand for the time in seconds since 1970 when the scenario is read.
//
// Sends, sleeps and close are queued to the server's connection and run
// there in order; waits run on the caller's thread and see every client
// record from the previous match on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/records.h"

struct script_step_t {
  enum Kind { kWaitClient, kExpect, kSend, kEmpty, kRawLength, kSleep, kClose, kGreet, kReply, kReplyIf } kind = kSleep;
  tableEventOut header;
  std::string payload;
  int chunks = 1;
  int delay_ms = 0;      // send_chunked
  int timeout_ms = 20000;  // wait_client, expect
  uint32_t length = 0;   // raw_length
  int reply_to = 0;      // reply: the client record's id ...
  int match_word = 0;    // ... the word compared (0: none) ...
  int32_t match_value = 0;  // ... and its value
  int match_offset = -1;     // reply_at: the payload offset ...
  std::string match_bytes;   // ... and the bytes found there
  size_t if_offset = 0;  // reply_if: the payload offset ...
  std::string if_text;   // ... and the text there (empty: any)
  int line = 0;
};

// Parses a whole scenario; false with "line N: ..." in `error`.
bool parse_game_script(const std::string& text, std::vector<script_step_t>& steps, std::string& error);

class GameServer;
struct ClientRecord;

struct script_run_options_t {
  // Limit of the whole run; zero: none. Without it the run takes as long as
  // the scenario needs: each wait has its own time-out, and the queued sends
  // and sleeps are waited out however long they take.
  std::chrono::milliseconds limit{0};
  // Each client record, in order, as soon as it has arrived (caller's thread).
  std::function<void(const ClientRecord&)> on_record;
  // Polled while waiting: true ends the run (a signal, say).
  std::function<bool()> cancelled;
};

// Plays the steps against the server, in order, and returns once everything
// queued has run; false with the reason in `error` ("line N: ..." for a wait
// that timed out).
bool run_game_script(GameServer& server, const std::vector<script_step_t>& steps, std::string& error,
                     const script_run_options_t& options = {});
