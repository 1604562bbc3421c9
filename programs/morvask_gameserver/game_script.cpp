#include "morvask_gameserver/game_script.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "common/codepage.h"
#include "net/wire.h"
#include "morvask_gameserver/game_server.h"

namespace {

bool parse_number(const std::string& token, int64_t& value)
{
  if (token.compare(0, 3, "now") == 0) {
    // "now", "now+N", "now-N": seconds since 1970 when the scenario is read.
    int64_t offset = 0;
    if (token.size() > 3) {
      if (token[3] != '+' && token[3] != '-') return false;
      if (!parse_number(token.substr(4), offset)) return false;
      if (token[3] == '-') offset = -offset;
    }
    value = int64_t(std::time(nullptr)) + offset;
    return value >= INT32_MIN && value <= int64_t(UINT32_MAX);
  }
  if (token.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(token.c_str(), &end, 0);
  return errno == 0 && *end == '\0' && value >= INT32_MIN && value <= int64_t(UINT32_MAX);
}

// The escapes \0 \n \\ (and \" inside str="...") of a text payload, then
// code page 1250 (runs between NULs converted apart, so that escaped NULs
// survive). Any other backslash is a mistake of the scenario's author (a
// lone one would silently vanish): false.
bool wire_text(const std::string& rest, std::string& out)
{
  std::string unescaped;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\') {
      if (i + 1 >= rest.size()) return false;
      const char c = rest[++i];
      if (c != '0' && c != 'n' && c != '\\' && c != '"') return false;
      unescaped += c == '0' ? '\0' : c == 'n' ? '\n' : c;
    } else {
      unescaped += rest[i];
    }
  }
  size_t start = 0;
  for (;;) {
    const size_t nul = unescaped.find('\0', start);
    out += codepage_from_text(wxString::FromUTF8(unescaped.substr(start, nul - start)), codepage_t::cp1250);
    if (nul == std::string::npos) break;
    out += '\0';
    start = nul + 1;
  }
  return true;
}

// "u32=5 u64=0x1001 str=\"name\" ...": little-endian values and texts.
bool parse_fields(const std::string& rest, std::string& out)
{
  size_t i = 0;
  for (;;) {
    while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
    if (i >= rest.size() || rest[i] == '#') return true;
    const size_t eq = rest.find('=', i);
    if (eq == std::string::npos) return false;
    const std::string kind = rest.substr(i, eq - i);
    i = eq + 1;
    if (kind == "str") {
      if (i >= rest.size() || rest[i] != '"') return false;
      size_t end = i + 1;
      while (end < rest.size() && rest[end] != '"') end += rest[end] == '\\' ? 2 : 1;
      if (end >= rest.size()) return false;
      if (!wire_text(rest.substr(i + 1, end - i - 1), out)) return false;
      out += '\0';
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    int64_t v = 0;
    const std::string number = rest.substr(i, end - i);
    i = end;
    int bytes = kind == "u8" ? 1 : kind == "u16" ? 2 : kind == "u32" ? 4 : kind == "u64" ? 8 : 0;
    if (bytes == 0) return false;
    if (bytes == 8) {
      char* stop = nullptr;
      errno = 0;
      const unsigned long long u = std::strtoull(number.c_str(), &stop, 0);
      if (number.empty() || errno != 0 || *stop != '\0') return false;
      v = int64_t(u);
    } else if (!parse_number(number, v)) {
      return false;
    }
    for (int b = 0; b < bytes; ++b) out += char(uint64_t(v) >> (8 * b));
  }
}

bool parse_payload(const std::string& text, std::string& out)
{
  std::istringstream in(text);
  std::string kind;
  in >> kind;
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (kind == "hex") {
    std::string digits;
    for (char c : rest) {
      if (c == '#') break;  // a comment after the digits
      if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
      char* end = nullptr;
      const std::string pair = digits.substr(i, 2);
      const long v = std::strtol(pair.c_str(), &end, 16);
      if (*end) return false;
      out += char(v);
    }
    return true;
  }
  if (kind == "text") return wire_text(rest, out);
  if (kind == "fields") return parse_fields(rest, out);
  return false;
}

}  // namespace

bool parse_game_script(const std::string& text, std::vector<script_step_t>& steps, std::string& error)
{
  steps.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string payload_text;
    bool has_payload = false;
    const size_t colon = line.find(" : ");
    if (line.compare(0, 1, "#") != 0 && colon != std::string::npos) {
      payload_text = line.substr(colon + 3);
      line = line.substr(0, colon);
      has_payload = true;
    }
    const size_t hash = line.find('#');
    if (hash != std::string::npos && !has_payload) line = line.substr(0, hash);
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    if (tokens.empty()) continue;

    script_step_t step;
    step.line = number;
    // reply_at: the value to look for is no number; take it out first.
    if (tokens[0] == "reply_at") {
      if (tokens.size() < 5) return fail("usage: reply_at <client msg> <offset> <value> <msg> [w1 .. w7]");
      if (!parse_fields(tokens[3], step.match_bytes) || step.match_bytes.empty())
        return fail("bad value: " + tokens[3]);
      tokens.erase(tokens.begin() + 3);
    } else if (tokens[0] == "reply_if") {
      // The text is the one token that is not a number.
      if (tokens.size() < 5) return fail("usage: reply_if <client msg> <offset> <text> <msg> [w1 .. w7]");
      if (tokens[3] != "*" && !wire_text(tokens[3], step.if_text)) return fail("bad text: " + tokens[3]);
      tokens.erase(tokens.begin() + 3);
    }
    std::vector<int64_t> nums;
    for (size_t i = 1; i < tokens.size(); ++i) {
      int64_t v;
      if (!parse_number(tokens[i], v)) return fail("not a number: " + tokens[i]);
      nums.push_back(v);
    }
    const std::string& cmd = tokens[0];
    auto header_from = [&](size_t first) {
      if (nums.size() <= first || nums.size() > first + 8) return false;
      for (size_t i = first; i < nums.size(); ++i) step.header.w[i - first] = int32_t(uint32_t(nums[i]));
      return true;
    };
    if (cmd == "wait_client" || cmd == "expect") {
      step.kind = cmd == "wait_client" ? script_step_t::kWaitClient : script_step_t::kExpect;
      const size_t need = step.kind == script_step_t::kExpect ? 1 : 0;
      if (nums.size() < need || nums.size() > need + 1) return fail("usage: " + cmd);
      if (need) step.header.w[0] = int32_t(nums[0]);
      if (nums.size() > need) step.timeout_ms = int(nums[need]);
    } else if (cmd == "send" || cmd == "empty") {
      step.kind = cmd == "send" ? script_step_t::kSend : script_step_t::kEmpty;
      if (!header_from(0)) return fail("usage: " + cmd + " <msg> [w1 .. w7]");
    } else if (cmd == "greet") {
      step.kind = script_step_t::kGreet;
      if (!header_from(0)) return fail("usage: greet <msg> [w1 .. w7]");
    } else if (cmd == "reply") {
      step.kind = script_step_t::kReply;
      if (nums.size() < 4 || nums[1] < 0 || nums[1] > 5 || !header_from(3))
        return fail("usage: reply <client msg> <word 0-5> <value> <msg> [w1 .. w7]");
      step.reply_to = int(nums[0]);
      step.match_word = int(nums[1]);
      step.match_value = int32_t(uint32_t(nums[2]));
    } else if (cmd == "reply_at") {
      step.kind = script_step_t::kReply;
      if (nums.size() < 3 || nums[1] < 0 || nums[1] > 65535 || !header_from(2))
        return fail("usage: reply_at <client msg> <offset> <value> <msg> [w1 .. w7]");
      step.reply_to = int(nums[0]);
      step.match_offset = int(nums[1]);
    } else if (cmd == "reply_if") {
      step.kind = script_step_t::kReplyIf;
      if (nums[1] < 0 || !header_from(2)) return fail("usage: reply_if <client msg> <offset> <text> <msg> [w1 .. w7]");
      step.reply_to = int(nums[0]);
      step.if_offset = size_t(nums[1]);
    } else if (cmd == "send_chunked") {
      step.kind = script_step_t::kSend;
      if (nums.size() < 3 || nums[0] < 1 || nums[1] < 0 || !header_from(2))
        return fail("usage: send_chunked <n> <delay_ms> <msg> [w1 .. w7]");
      step.chunks = int(nums[0]);
      step.delay_ms = int(nums[1]);
    } else if (cmd == "raw_length") {
      step.kind = script_step_t::kRawLength;
      if (nums.size() != 2) return fail("usage: raw_length <msg> <length>");
      step.header.w[0] = int32_t(nums[0]);
      step.length = uint32_t(nums[1]);
    } else if (cmd == "sleep") {
      step.kind = script_step_t::kSleep;
      if (nums.size() != 1 || nums[0] < 0) return fail("usage: sleep <ms>");
      step.delay_ms = int(nums[0]);
    } else if (cmd == "close") {
      step.kind = script_step_t::kClose;
      if (!nums.empty()) return fail("usage: close");
    } else {
      return fail("unknown command: " + cmd);
    }
    if (has_payload) {
      if (step.kind != script_step_t::kSend && step.kind != script_step_t::kGreet &&
          step.kind != script_step_t::kReply && step.kind != script_step_t::kReplyIf)
        return fail("only send, greet and the replies take a payload");
      if (!parse_payload(payload_text, step.payload)) return fail("bad payload: " + payload_text);
    }
    steps.push_back(std::move(step));
  }
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the conditions of a run, handing every client record to the
// caller as it arrives.
class script_runner_t {
public:
  enum class end_t { done, timed_out, limit, cancelled };

  script_runner_t(GameServer& server, const script_run_options_t& options)
      : m_server(server), m_options(options),
        m_limit(options.limit.count() > 0 ? Clock::now() + options.limit : Clock::time_point::max())
  {
  }

  // Until `done()` holds, the step's `deadline` passes, the run's limit runs
  // out or the run is cancelled.
  end_t wait(const std::function<bool()>& done, Clock::time_point deadline)
  {
    for (;;) {
      deliver();
      if (done()) return end_t::done;
      if (m_options.cancelled && m_options.cancelled()) return end_t::cancelled;
      const auto now = Clock::now();
      if (now >= m_limit) return end_t::limit;
      if (now >= deadline) return end_t::timed_out;
      m_server.wait_for_records(m_delivered + 1, std::chrono::milliseconds(100));
    }
  }

  std::string reason(end_t end) const
  {
    return end == end_t::limit ? "the overall limit of " + std::to_string(m_options.limit.count()) + " ms ran out"
                               : "interrupted";
  }

private:
  void deliver()
  {
    if (!m_options.on_record) return;
    const auto got = m_server.received();
    for (; m_delivered < got.size(); ++m_delivered) m_options.on_record(got[m_delivered]);
  }

  GameServer& m_server;
  const script_run_options_t& m_options;
  const Clock::time_point m_limit;
  size_t m_delivered = 0;
};

}  // namespace

bool run_game_script(GameServer& server, const std::vector<script_step_t>& steps, std::string& error,
                     const script_run_options_t& options)
{
  script_runner_t runner(server, options);
  int clients = server.connections();
  size_t seen = 0;  // client records already matched by expect
  auto failed = [&](const script_step_t& s, script_runner_t::end_t end, const std::string& what) {
    error = "line " + std::to_string(s.line) + ": " +
            (end == script_runner_t::end_t::timed_out ? what : runner.reason(end));
    return false;
  };
  for (const script_step_t& s : steps) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(s.timeout_ms);
    switch (s.kind) {
    case script_step_t::kWaitClient: {
      const int want = ++clients;
      const auto end = runner.wait([&] { return server.connections() >= want; }, deadline);
      if (end != script_runner_t::end_t::done) return failed(s, end, "no client came");
      break;
    }
    case script_step_t::kExpect: {
      const auto end = runner.wait(
          [&] {
            const auto got = server.received();
            for (; seen < got.size(); ++seen) {
              if (int32_t(uint32_t(got[seen].header.w[0]) & ~kPayloadFlag) == s.header.w[0]) {
                ++seen;
                return true;
              }
            }
            return false;
          },
          deadline);
      if (end != script_runner_t::end_t::done)
        return failed(s, end, "record " + std::to_string(s.header.w[0]) + " did not come");
      break;
    }
    case script_step_t::kSend: {
      auto bytes = encode_server_record(s.header, s.payload.data(), uint32_t(s.payload.size()));
      if (s.chunks > 1) server.send_chunked(std::move(bytes), s.chunks, std::chrono::milliseconds(s.delay_ms));
      else server.send_bytes(std::move(bytes));
      break;
    }
    case script_step_t::kEmpty: server.send_record(s.header, {}, true); break;
    case script_step_t::kRawLength: {
      auto bytes = encode_server_record(s.header, nullptr, 0, true);
      put_le32(&bytes[32], s.length);
      server.send_bytes(std::move(bytes));
      break;
    }
    case script_step_t::kGreet:
      server.add_greeting(encode_server_record(s.header, s.payload.data(), uint32_t(s.payload.size())));
      break;
    case script_step_t::kReply:
      if (s.match_offset >= 0)
        server.add_reply_at(s.reply_to, s.match_offset, s.match_bytes,
                            encode_server_record(s.header, s.payload.data(), uint32_t(s.payload.size())));
      else
        server.add_reply(s.reply_to, s.match_word, s.match_value,
                         encode_server_record(s.header, s.payload.data(), uint32_t(s.payload.size())));
      break;
    case script_step_t::kReplyIf:
      server.add_reply_if(s.reply_to, s.if_offset, s.if_text,
                          encode_server_record(s.header, s.payload.data(), uint32_t(s.payload.size())));
      break;
    case script_step_t::kSleep: server.pause(std::chrono::milliseconds(s.delay_ms)); break;
    case script_step_t::kClose: server.close_client(); break;
    }
  }
  // The queued sends and sleeps take what they take.
  const auto end = runner.wait([&] { return server.wait_idle(std::chrono::milliseconds(0)); },
                               Clock::time_point::max());
  if (end != script_runner_t::end_t::done) {
    error = runner.reason(end) + " before the server finished sending";
    return false;
  }
  return true;
}
