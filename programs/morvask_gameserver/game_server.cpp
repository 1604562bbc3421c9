#include "morvask_gameserver/game_server.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>

#include "net/wire.h"

namespace {
// How long the connection waits for the client when no action is queued
// (and within a scenario's sleep): a new action waits at most this long.
constexpr std::chrono::milliseconds kIdleWait{20};
}  // namespace

GameServer::GameServer(std::string cert_file, std::string key_file)
    : m_tls([this](TlsConnection& c) { serve(c); }, std::move(cert_file), std::move(key_file))
{
}

GameServer::~GameServer() { stop(); }

void GameServer::stop()
{
  m_tls.stop();
  std::lock_guard<std::mutex> lock(m_lock);
  m_busy = false;
  m_cv.notify_all();
}

std::string GameServer::entry() const { return "127.0.0.1:" + std::to_string(port()); }

bool GameServer::wait_for_client(int n, std::chrono::milliseconds timeout)
{
  std::unique_lock<std::mutex> lock(m_lock);
  return m_cv.wait_for(lock, timeout, [&] { return m_current >= n; });
}

void GameServer::enqueue(Action a)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_actions.push_back(std::move(a));
  m_cv.notify_all();
}

void GameServer::send_record(const tableEventOut& header, const std::string& payload, bool with_length)
{
  send_bytes(encode_server_record(header, payload.data(), uint32_t(payload.size()), with_length));
}

void GameServer::send_bytes(std::vector<uint8_t> bytes)
{
  Action a{Action::kSend};
  a.bytes = std::move(bytes);
  enqueue(std::move(a));
}

void GameServer::send_chunked(std::vector<uint8_t> bytes, int chunks, std::chrono::milliseconds delay)
{
  Action a{Action::kSend};
  a.bytes = std::move(bytes);
  a.chunks = std::max(1, chunks);
  a.delay = delay;
  enqueue(std::move(a));
}

void GameServer::pause(std::chrono::milliseconds delay)
{
  Action a{Action::kPause};
  a.delay = delay;
  enqueue(std::move(a));
}

void GameServer::call(std::function<void()> fn)
{
  Action a{Action::kCall};
  a.fn = std::move(fn);
  enqueue(std::move(a));
}

void GameServer::add_greeting(std::vector<uint8_t> bytes)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_greetings.push_back(std::move(bytes));
}

void GameServer::add_reply(int msg, int word, int32_t value, std::vector<uint8_t> bytes)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_replies.push_back(Reply{msg, word, value, -1, {}, std::move(bytes)});
}

void GameServer::add_reply_at(int msg, int offset, std::string match, std::vector<uint8_t> bytes)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_replies.push_back(Reply{msg, 0, 0, offset, std::move(match), std::move(bytes)});
}

void GameServer::add_reply_if(int msg, size_t offset, std::string field, std::vector<uint8_t> bytes)
{
  std::lock_guard<std::mutex> lock(m_lock);
  // A whole text field: the text and its NUL; none matches any payload.
  const bool any = field.empty();
  const int at = int(std::min<size_t>(offset, INT32_MAX));
  m_replies.push_back(Reply{msg, 0, 0, any ? -1 : at, any ? std::string() : field + '\0', std::move(bytes), true});
}

bool GameServer::answer(TlsConnection& conn, const ClientRecord& rec)
{
  std::vector<std::vector<uint8_t>> out;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    const int msg = int32_t(uint32_t(rec.header.w[0]) & ~kPayloadFlag);
    bool matched = false;  // a conditional reply has answered
    for (const Reply& r : m_replies) {
      if (r.msg != msg) continue;
      if (r.conditional && matched) continue;
      if (r.word > 0 && (r.word >= 6 || rec.header.w[r.word] != r.value)) continue;
      if (r.offset >= 0 && (rec.payload.size() < size_t(r.offset) + r.match.size() ||
                            rec.payload.compare(size_t(r.offset), r.match.size(), r.match) != 0))
        continue;
      if (r.conditional) matched = true;
      out.push_back(r.bytes);
    }
  }
  for (const auto& bytes : out)
    if (!conn.write_all(bytes.data(), bytes.size())) return false;
  return true;
}

void GameServer::close_client() { enqueue(Action{Action::kClose}); }

bool GameServer::wait_idle(std::chrono::milliseconds timeout)
{
  std::unique_lock<std::mutex> lock(m_lock);
  return m_cv.wait_for(lock, timeout, [&] { return m_actions.empty() && !m_busy; });
}

std::vector<ClientRecord> GameServer::received() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_received;
}

bool GameServer::wait_for_records(size_t n, std::chrono::milliseconds timeout) const
{
  std::unique_lock<std::mutex> lock(m_lock);
  return m_cv.wait_for(lock, timeout, [&] { return m_received.size() >= n; });
}

bool GameServer::wait_for_message(int msg, std::chrono::milliseconds timeout) const
{
  std::unique_lock<std::mutex> lock(m_lock);
  return m_cv.wait_for(lock, timeout, [&] {
    return std::any_of(m_received.begin(), m_received.end(), [&](const ClientRecord& r) {
      return int32_t(uint32_t(r.header.w[0]) & ~kPayloadFlag) == msg;
    });
  });
}

// Takes every complete client record off the front of `buffer`. False when a
// record announces a length beyond the cap (the connection is then dropped).
bool GameServer::read_records(TlsConnection& conn, std::vector<uint8_t>& buffer, std::chrono::milliseconds wait)
{
  uint8_t chunk[16384];
  const int n = conn.read_some(chunk, sizeof chunk, wait);
  if (n == 0 || n == -1) return false;
  if (n > 0) buffer.insert(buffer.end(), chunk, chunk + n);
  for (;;) {
    if (buffer.size() < size_t(kClientHeaderSize)) return true;
    ClientRecord rec;
    rec.header = decode_client_header(buffer.data());
    size_t used = kClientHeaderSize;
    if (uint32_t(rec.header.w[0]) & kPayloadFlag) {
      if (buffer.size() < used + 4) return true;
      const uint32_t len = get_le32(&buffer[used]);
      if (len > kMaxPayload) return false;
      used += 4;
      if (buffer.size() < used + len) return true;
      rec.payload.assign(reinterpret_cast<const char*>(&buffer[used]), len);
      rec.had_length = true;
      used += len;
    }
    buffer.erase(buffer.begin(), buffer.begin() + long(used));
    // Answer first, so that a test that saw the record also finds the reply
    // on its way.
    if (!answer(conn, rec)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.push_back(std::move(rec));
    m_cv.notify_all();
  }
}

void GameServer::serve(TlsConnection& conn)
{
  int me;
  std::vector<std::vector<uint8_t>> greetings;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    me = ++m_current;
    greetings = m_greetings;
    m_cv.notify_all();
  }
  for (const auto& bytes : greetings)
    if (!conn.write_all(bytes.data(), bytes.size())) return;
  std::vector<uint8_t> inbound;
  while (!conn.stopping()) {
    Action a{Action::kPause};
    bool have = false;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (me != m_current) break;  // a newer client took over
      if (!m_actions.empty()) {
        a = std::move(m_actions.front());
        m_actions.pop_front();
        m_busy = have = true;
      }
    }
    bool alive = true;
    bool more = false;  // further actions wait behind this one
    if (have) {
      switch (a.kind) {
      case Action::kSend: {
        const size_t step = (a.bytes.size() + size_t(a.chunks) - 1) / size_t(a.chunks);
        for (size_t off = 0; alive && off < a.bytes.size(); off += step) {
          if (off > 0) std::this_thread::sleep_for(a.delay);
          alive = conn.write_all(&a.bytes[off], std::min(step, a.bytes.size() - off));
        }
        break;
      }
      case Action::kPause: {
        // Only the sending pauses: records are still read and answered.
        const auto end = std::chrono::steady_clock::now() + a.delay;
        while (alive && std::chrono::steady_clock::now() < end) alive = read_records(conn, inbound, kIdleWait);
        break;
      }
      case Action::kCall: a.fn(); break;
      case Action::kClose:
        conn.drop();
        alive = false;
        break;
      }
      std::lock_guard<std::mutex> lock(m_lock);
      m_busy = false;
      more = !m_actions.empty();
      m_cv.notify_all();
    }
    // Records go out as fast as the client takes them (the socket's buffer
    // holds back the sending when it does not): between two queued actions
    // only what the client already sent is read. Only a scenario's sleep
    // pauses; with nothing queued the wait for the client is the idle wait.
    if (alive) alive = read_records(conn, inbound, more ? std::chrono::milliseconds(0) : kIdleWait);
    if (!alive) break;
  }
}
