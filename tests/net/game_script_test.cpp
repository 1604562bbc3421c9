// Scenario scripts of the test game server, parsed and played against the
// real connection thread.
#include "support/game_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <thread>

#include "net/connect_thread.h"
#include "net/connection.h"
#include "support/fake_main_frame.h"
#include "support/game_server.h"

namespace {

// Parses command scripts into lists of script_step_t, checks the steps field by field, then plays
// such lists on a TestGameServer while connect_start() runs the client side. Records sent by the
// server end up in FakeMainFrame, where the tests read them back and compare them in order of
// arrival. A scenario test starts the server first, because the client's configuration needs
// server.entry(), and sends with connect_send() only after POKER_EVT_CONNECTED. Scripts made only
// of greetings and replies are handed to run_game_script() before the client connects; the last
// test plays a script that waits for the client, so there the client speaks from a second thread.
TEST(GameScript, ParsesCommandsAndRejectsMistakes)
{
  std::vector<script_step_t> steps;
  std::string error;
  ASSERT_TRUE(parse_game_script("# comment\n"
                                "wait_client 5000\n"
                                "expect 18\n"
                                "send 1023 1 2 0x7fffffff -1 : text a\\0b\n"
                                "send_chunked 3 50 1021 9 : hex 01 02 ff # bytes\n"
                                "empty 1092\n"
                                "raw_length 1023 0xFFFFFFF0\n"
                                "sleep 10\r\n"
                                "\n"
                                "close\n",
                                steps, error))
      << error;
  // The ten lines give eight steps: the comment line and the blank line leave none, so the indexes
  // below count commands, not lines.
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[0].kind, script_step_t::kWaitClient);
  EXPECT_EQ(steps[0].timeout_ms, 5000);
  EXPECT_EQ(steps[1].header.w[0], 18);
  EXPECT_EQ(steps[2].header.w[3], 0x7fffffff);
  EXPECT_EQ(steps[2].header.w[4], -1);
  // The script holds a backslash and a 0, which the parser turns into one NUL byte. The explicit
  // length 3 keeps the expected string from ending at that NUL, and shows that text adds no
  // terminator of its own.
  EXPECT_EQ(steps[2].payload, std::string("a\0b", 3));
  EXPECT_EQ(steps[3].chunks, 3);
  // The trailing "# bytes" is cut off as a comment and does not become payload.
  EXPECT_EQ(steps[3].payload, "\x01\x02\xff");
  EXPECT_EQ(steps[4].kind, script_step_t::kEmpty);
  // The value is above the signed 32-bit range and must come through unchanged, neither clamped
  // nor refused.
  EXPECT_EQ(steps[5].length, 0xFFFFFFF0u);
  // This line of the script ends in CR LF; the CR must not spoil the number.
  EXPECT_EQ(steps[6].delay_ms, 10);
  EXPECT_EQ(steps[7].kind, script_step_t::kClose);

  // Each entry breaks one rule: an unknown command, missing or too many values, a word that is no
  // number, an odd count of hex digits, a payload on a command that takes none.
  for (const char* bad : {"jump 1", "send", "send 1 2 3 4 5 6 7 8 9", "sleep x", "send 1 : hex 123",
                          "close : text x", "expect", "raw_length 1",
                          // A backslash that is no escape (it used to vanish:
                          // "Room\Welcome" reached the client as "RoomWelcome").
                          "send 1117 1 : text Room\\Welcome", "send 1 : text trailing\\",
                          "send 1 : fields str=\"a\\qb\"", "reply_if 20 0 a\\x 1019"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_game_script(std::string("sleep 1\n") + bad + "\n", steps, error));
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

TEST(GameScript, GreetingsRepliesFieldsAndTheTime)
{
  std::vector<script_step_t> steps;
  std::string error;
  // Read before parsing, so it is a lower bound for each "now" in the script.
  const int64_t before = int64_t(std::time(nullptr));
  ASSERT_TRUE(parse_game_script("greet 18 1 32 0 now\n"
                                "reply 19 3 7 1023 7 : fields u8=255 u16=0x1234 u32=-1 u64=0x0102030405060708 "
                                "str=\"a b\\0c\" u32=now-60\n"
                                "reply 20 0 0 1019 5\n",
                                steps, error))
      << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, script_step_t::kGreet);
  // No server has run yet, so "now" is replaced by the clock while parsing, not when the greeting
  // is sent.
  EXPECT_GE(steps[0].header.w[4], before);
  EXPECT_EQ(steps[1].kind, script_step_t::kReply);
  EXPECT_EQ(steps[1].reply_to, 19);
  EXPECT_EQ(steps[1].match_word, 3);
  EXPECT_EQ(steps[1].match_value, 7);
  EXPECT_EQ(steps[1].header.w[0], 1023);
  const std::string& p = steps[1].payload;
  // The sizes follow the fields in order, without padding: u8, u16, u32, u64, the string and the
  // last u32. The string takes 6 bytes: the five of "a b\0c" and the NUL that a str field adds.
  ASSERT_EQ(p.size(), 1u + 2 + 4 + 8 + 6 + 4);
  // Numbers are stored low byte first: 0x1234 becomes 34 12.
  EXPECT_EQ(p.substr(0, 7), std::string("\xff\x34\x12\xff\xff\xff\xff", 7));
  EXPECT_EQ(p.substr(7, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
  EXPECT_EQ(p.substr(15, 6), std::string("a b\0c\0", 6));
  uint32_t stamp = 0;
  // The stamp starts at 1 + 2 + 4 + 8 + 6 = 21, which is not a multiple of 4, hence the copy
  // instead of a cast pointer.
  std::memcpy(&stamp, p.data() + 21, 4);
  EXPECT_GE(int64_t(stamp), before - 60);
  // Five seconds of slack allow for the clock moving on between reading it and parsing.
  EXPECT_LE(int64_t(stamp), before - 55);
  EXPECT_EQ(steps[2].match_word, 0);

  for (const char* bad : {"reply 19 3 7", "reply 19 6 0 1023", "greet", "reply 1 0 0 2 : fields u7=1",
                          "reply 1 0 0 2 : fields str=\"open", "reply 1 0 0 2 : fields u32=x", "send 1 now+x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_game_script(std::string(bad) + "\n", steps, error));
  }
}

// Greetings go to every client after its handshake, replies answer the
// records they match (word and value), on every connection.
TEST(GameScript, GreetsEveryClientAndAnswersMatchingRecords)
{
  FakeMainFrame frame;
  TestGameServer server;
  ASSERT_TRUE(server.start());
  std::vector<script_step_t> steps;
  std::string error;
  // Two lines share the condition "word 3 is 2", and both must answer: plain replies do not stop
  // at the first match.
  ASSERT_TRUE(parse_game_script("greet 18 1 32\n"
                                "reply 19 3 2 1023 2\n"
                                "reply 19 3 2 1092\n"
                                "reply 19 3 5 1023 5\n",
                                steps, error))
      << error;
  // Returns without waiting for a client, so the greeting and replies are in place before the
  // first connection.
  ASSERT_TRUE(run_game_script(server, steps, error)) << error;
  connect_config_t config;
  config.servers = {server.entry()};
  config.slice_ms = 50;
  config.sleep = [](int) { return 10; };
  ASSERT_TRUE(connect_start(config));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  auto ask = [](int list) {
    tableEventIn h;
    h.w[0] = 19;
    h.w[3] = list;
    connect_send(&h, nullptr, 0);
  };
  ask(2);
  ask(3);  // no reply
  ask(5);
  // Counts the unanswered record too, so all three requests have arrived before the link is cut.
  ASSERT_TRUE(server.wait_for_records(3));
  // A dropped link: the new connection is greeted again.
  server.close_client();
  // Connections are counted from the server's start: the second one is the reconnect.
  ASSERT_TRUE(server.wait_for_client(2));
  for (int i = 0; i < 100 && frame.records().size() < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  connect_close();

  std::vector<int> got;
  // Folds words 0 and 1 into one number to compare: 1023 with 2 gives 10232.
  for (const auto& r : frame.records()) got.push_back(r.get_record()->w[0] * 10 + r.get_record()->w[1]);
  EXPECT_EQ(got, (std::vector<int>{181, 10232, 10920, 10235, 181}));
}

// A sleep holds back the server's own sends only: a client record that
// arrives meanwhile is answered at once (a keep-alive or a list request never
// waits for the scenario).
TEST(GameScript, ASleepHoldsBackSendsButNotReplies)
{
  FakeMainFrame frame;
  TestGameServer server;
  ASSERT_TRUE(server.start());
  std::vector<script_step_t> steps;
  std::string error;
  // Word 0 with value 0 matches any record of that type: the keep-alive below has 1092 in its word
  // 0, not 0, and is still answered.
  ASSERT_TRUE(parse_game_script("reply 1092 0 0 1092 7\n", steps, error)) << error;
  ASSERT_TRUE(run_game_script(server, steps, error)) << error;
  connect_config_t config;
  config.servers = {server.entry()};
  config.slice_ms = 50;
  config.slice_limit = 400;  // the link outlives the sleep's silence
  config.sleep = [](int) { return 10; };
  ASSERT_TRUE(connect_start(config));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  ASSERT_TRUE(server.wait_for_client(1));
  // Taken before the pause begins, so the final check for at least 4000 ms cannot fail through a
  // late start.
  const auto start = std::chrono::steady_clock::now();
  server.pause(std::chrono::milliseconds(4000));
  tableEventOut after{};
  after.w[0] = 1023;
  server.send_record(after);
  tableEventIn keep_alive;
  keep_alive.w[0] = 1092;
  ASSERT_TRUE(connect_send(&keep_alive, nullptr, 0));
  // Waits at most 150 * 20 ms = 3 s, less than the pause, so an answer held back until its end
  // would fail the test.
  for (int i = 0; i < 150 && frame.records().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Exactly one record also shows that the 1023 queued earlier is still held.
  ASSERT_EQ(frame.records().size(), 1u);
  EXPECT_EQ(frame.records()[0].get_record()->w[1], 7);  // the answer, during the sleep
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
  // The queued send goes once the sleep is over.
  for (int i = 0; i < 300 && frame.records().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(frame.records().size(), 2u);
  EXPECT_EQ(frame.records()[1].get_record()->w[0], 1023);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
  connect_close();
}

// reply_at answers by what the client's payload holds at an offset: a text
// field with its NUL, or a 32-bit number.
TEST(GameScript, RepliesMatchPayloadValues)
{
  FakeMainFrame frame;
  TestGameServer server;
  ASSERT_TRUE(server.start());
  std::vector<script_step_t> steps;
  std::string error;
  for (const char* bad : {"reply_at 1079 0 str=\"ana\"", "reply_at 1079 0 u32=x 20059", "reply_at 1079 -1 u32=1 2",
                          "reply_at 1079 0 str=\"open 2", "reply_at 1079 0 7 2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_game_script(std::string(bad) + "\n", steps, error));
  }
  // The script is UTF-8, while the client sends the name in code page 1250, so the value must be
  // converted before it is compared.
  ASSERT_TRUE(parse_game_script("reply_at 1079 0 str=\"taken\" 20059 3\n"
                                "reply_at 1079 0 str=\"Pl\u00e9\" 1081 0\n"
                                "reply_at 1137 4 u32=2000 1124 1\n",
                                steps, error))
      << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].match_offset, 0);
  // Six bytes: the NUL belongs to the value, which is what keeps "takenX" from matching.
  EXPECT_EQ(steps[0].match_bytes, std::string("taken", 6));
  // 2000 is 0x7D0, so d0 07 00 00 with the low byte first.
  EXPECT_EQ(steps[2].match_bytes, std::string("\xd0\x07\0\0", 4));
  ASSERT_TRUE(run_game_script(server, steps, error)) << error;
  connect_config_t config;
  config.servers = {server.entry()};
  config.slice_ms = 50;
  config.sleep = [](int) { return 10; };
  ASSERT_TRUE(connect_start(config));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  auto send = [](int msg, const std::string& payload) {
    tableEventIn h;
    h.w[0] = msg;
    connect_send(&h, payload.data(), int(payload.size()));
  };
  send(1079, std::string("takenX\0pw\0", 10));     // a longer name: no match
  send(1079, std::string("taken\0pw\0", 9));       // 20059 3
  send(1079, std::string("Pl\xe9\0", 4));           // the name in code page 1250: 1081
  send(1079, std::string("tak", 3));                 // shorter than the value: no match
  send(1137, std::string("\0\0\0\0\xd0\x07\0\0", 8));  // 1124
  send(1137, std::string("\xd0\x07\0\0", 4));      // the number at another offset: no match
  // Waits for all six, including the three that get no answer.
  ASSERT_TRUE(server.wait_for_records(6));
  for (int i = 0; i < 100 && frame.records().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // No fourth answer may come: a fixed time, as none is awaited.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  connect_close();

  std::vector<int> got;
  for (const auto& r : frame.records()) got.push_back(r.get_record()->w[0] * 10 + r.get_record()->w[1]);
  EXPECT_EQ(got, (std::vector<int>{200593, 10810, 11241}));
}

// Among reply_if lines only the first match answers, while a plain reply for the same record
// answers as well, in script order.
TEST(GameScript, ConditionalRepliesMatchAPayloadFieldFirstMatchOnly)
{
  std::vector<script_step_t> steps;
  std::string error;
  EXPECT_FALSE(parse_game_script("reply_if 1113 4 wrong1\n", steps, error));
  EXPECT_FALSE(parse_game_script("reply_if 1113 -1 x 1113 0\n", steps, error));
  ASSERT_TRUE(parse_game_script("reply_if 1083 0 nobody 1083 1\n"
                                "reply 1083 0 0 4242\n"
                                "reply_if 1083 0 * 1083 0\n"
                                "reply_if 1083 0 ana 1083 7\n",
                                steps, error))
      << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, script_step_t::kReplyIf);
  EXPECT_EQ(steps[0].if_text, "nobody");
  // "*" is kept as an empty text, which stands for any payload.
  EXPECT_EQ(steps[2].if_text, "");

  FakeMainFrame frame;
  TestGameServer server;
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(run_game_script(server, steps, error)) << error;
  connect_config_t config;
  config.servers = {server.entry()};
  config.slice_ms = 50;
  config.sleep = [](int) { return 10; };
  ASSERT_TRUE(connect_start(config));
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED));
  auto forgot = [](const std::string& payload) {
    tableEventIn h;
    h.w[0] = 1083;
    connect_send(&h, payload.data(), int(payload.size()));
  };
  forgot(std::string("nobody\0a@b.c\0", 14));  // the name field matches whole
  forgot(std::string("nobodyelse\0a@b.c\0", 18));
  forgot(std::string("ana\0a@b.c\0", 11));  // "*" answers before the later line
  forgot(std::string("no", 2));
  ASSERT_TRUE(server.wait_for_records(4));
  // Eight records are due: each of the four requests gets one reply_if answer and the plain 4242.
  for (int i = 0; i < 100 && frame.records().size() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  connect_close();

  std::vector<int> got;
  for (const auto& r : frame.records()) got.push_back(r.get_record()->w[0] * 10 + r.get_record()->w[1]);
  // Only "nobody" gets 1083 1, ahead of 4242 as its line comes first. The others fall to "*",
  // which stands after the plain reply, so 4242 precedes 1083 0. The "ana" line never answers.
  EXPECT_EQ(got, (std::vector<int>{10831, 42420, 42420, 10830, 42420, 10830, 42420, 10830}));
}

TEST(GameScript, PlaysAgainstTheConnectionThread)
{
  FakeMainFrame frame;
  TestGameServer server;
  ASSERT_TRUE(server.start());
  connect_config_t config;
  config.servers = {server.entry()};
  config.slice_ms = 50;
  config.sleep = [](int) { return 10; };
  ASSERT_TRUE(connect_start(config));

  std::vector<script_step_t> steps;
  std::string error;
  // The last wait_client holds the script until the client has come back after the close.
  ASSERT_TRUE(parse_game_script("wait_client\n"
                                "expect 18\n"
                                "send 18 1 32\n"
                                "send_chunked 4 20 1023 0 0 : text tables\n"
                                "empty 1092\n"
                                "close\n"
                                "wait_client\n",
                                steps, error))
      << error;
  // run_game_script() blocks at "expect 18" until the client has spoken, so the record must come
  // from another thread.
  std::thread client([&] {
    // The lobby's first words once connected.
    if (!frame.wait_for(POKER_EVT_CONNECTED)) return;
    tableEventIn version;
    version.w[0] = 18;
    connect_send(&version, nullptr, 0);
  });
  const bool played = run_game_script(server, steps, error);
  // Joined before any assertion can leave the test: destroying a joinable std::thread ends the
  // program.
  client.join();
  EXPECT_TRUE(played) << error;
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, 2));
  connect_close();

  const auto recs = frame.records();
  // The chunked send must count as a single record, whatever pieces it arrived in.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].get_record()->w[2], 32);
  EXPECT_EQ(std::string(recs[1].get_payload(), size_t(recs[1].get_payload_size())), "tables");
  EXPECT_EQ(recs[2].get_record()->w[0], 1092);
}

}  // namespace
