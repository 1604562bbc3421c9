// The scripted game server of the development room and the tests: a
// TlsServer that speaks the record framing. The caller (a test, or a
// scenario played by game_script.h) drives it: send records whole or in
// chunks with delays, send raw bytes (an oversized length), stall, close the
// client; and it records every client record it receives, in order.
//
// Actions go to the newest connection and run in order on its thread;
// wait_idle() waits until every queued action is done.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net/records.h"
#include "morvask_gameserver/tls_server.h"

struct ClientRecord {
  tableEventIn header;  // as read, bit 31 left as it came
  std::string payload;
  bool had_length = false;  // bit 31 was set
};

class GameServer {
public:
  GameServer(std::string cert_file, std::string key_file);
  ~GameServer();

  bool start(uint16_t port = 0) { return m_tls.start(port); }
  void stop();
  uint16_t port() const { return m_tls.port(); }
  // "127.0.0.1:<port>", a server-list entry.
  std::string entry() const;

  int connections() const { return m_tls.handshakes(); }
  int accepted() const { return m_tls.accepted(); }
  std::string last_server_name() const { return m_tls.last_server_name(); }
  // Waits until `n` clients have completed their handshake.
  bool wait_for_client(int n = 1, std::chrono::milliseconds timeout = std::chrono::seconds(60));

  // Queued actions on the newest connection.
  void send_record(const tableEventOut& header, const std::string& payload = {}, bool with_length = false);
  void send_bytes(std::vector<uint8_t> bytes);
  // The bytes in `chunks` TLS writes of near-equal size, `delay` apart.
  void send_chunked(std::vector<uint8_t> bytes, int chunks, std::chrono::milliseconds delay);
  // Holds back the later actions for `delay`; client records are still read
  // and answered meanwhile.
  void pause(std::chrono::milliseconds delay);
  // Calls `fn` on the connection's thread between two actions.
  void call(std::function<void()> fn);
  // Closes the newest connection's TCP link (no close notify).
  void close_client();
  // Sent to every client right after its handshake, in the order added.
  void add_greeting(std::vector<uint8_t> bytes);
  // Sent whenever a client record `msg` arrives whose word `word` equals
  // `value` (word 0: any record `msg`); several replies go in the order added.
  void add_reply(int msg, int word, int32_t value, std::vector<uint8_t> bytes);
  // The same for a client record `msg` whose payload holds `match` at byte
  // `offset`.
  void add_reply_at(int msg, int offset, std::string match, std::vector<uint8_t> bytes);
  // Sent when a client record `msg` arrives whose payload holds, at
  // `offset`, the text `field` and its NUL (a whole text field); an empty
  // field matches every record `msg`. Of the answers added this way for one
  // record, only the first that matches is sent; all go in the order added.
  void add_reply_if(int msg, size_t offset, std::string field, std::vector<uint8_t> bytes);

  // Waits until every queued action has run.
  bool wait_idle(std::chrono::milliseconds timeout = std::chrono::seconds(60));

  std::vector<ClientRecord> received() const;
  bool wait_for_records(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  // Waits for a client record with this message id (bit 31 ignored).
  bool wait_for_message(int msg, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
  struct Action {
    enum Kind { kSend, kPause, kCall, kClose };
    explicit Action(Kind k) : kind(k) {}
    Kind kind;
    std::vector<uint8_t> bytes;
    int chunks = 1;
    std::chrono::milliseconds delay{0};
    std::function<void()> fn;
  };
  struct Reply {
    int msg = 0;
    int word = 0;
    int32_t value = 0;
    int offset = -1;  // >= 0: match `match` in the payload instead of a word
    std::string match;
    std::vector<uint8_t> bytes;
    bool conditional = false;  // add_reply_if: the first that matches only
  };
  void enqueue(Action a);
  // Writes the replies to `rec`; false when the link broke.
  bool answer(TlsConnection& conn, const ClientRecord& rec);
  void serve(TlsConnection& conn);
  // Reads what the client sent, waiting up to `wait` for it (0: only what
  // has arrived), and answers each complete record.
  bool read_records(TlsConnection& conn, std::vector<uint8_t>& buffer, std::chrono::milliseconds wait);

  TlsServer m_tls;
  mutable std::mutex m_lock;
  mutable std::condition_variable m_cv;
  std::deque<Action> m_actions;
  int m_current = 0;  // handshake number of the newest connection
  bool m_busy = false;
  std::vector<ClientRecord> m_received;
  std::vector<std::vector<uint8_t>> m_greetings;
  std::vector<Reply> m_replies;
};
