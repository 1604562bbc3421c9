// Scenario scripts of the test game server, parsed and played against the
// real connection thread.
#include "support/game_script.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/connect_thread.h"
#include "net/connection.h"
#include "support/fake_main_frame.h"
#include "support/game_server.h"

namespace {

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
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[0].kind, script_step_t::kWaitClient);
  EXPECT_EQ(steps[0].timeout_ms, 5000);
  EXPECT_EQ(steps[1].header.w[0], 18);
  EXPECT_EQ(steps[2].header.w[3], 0x7fffffff);
  EXPECT_EQ(steps[2].header.w[4], -1);
  EXPECT_EQ(steps[2].payload, std::string("a\0b", 3));
  EXPECT_EQ(steps[3].chunks, 3);
  EXPECT_EQ(steps[3].payload, "\x01\x02\xff");
  EXPECT_EQ(steps[4].kind, script_step_t::kEmpty);
  EXPECT_EQ(steps[5].length, 0xFFFFFFF0u);
  EXPECT_EQ(steps[6].delay_ms, 10);
  EXPECT_EQ(steps[7].kind, script_step_t::kClose);

  for (const char* bad : {"jump 1", "send", "send 1 2 3 4 5 6 7 8 9", "sleep x", "send 1 : hex 123",
                          "close : text x", "expect", "raw_length 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_game_script(std::string("sleep 1\n") + bad + "\n", steps, error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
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
  ASSERT_TRUE(parse_game_script("wait_client\n"
                                "expect 18\n"
                                "send 18 1 32\n"
                                "send_chunked 4 20 1023 0 0 : text tables\n"
                                "empty 1092\n"
                                "close\n"
                                "wait_client\n",
                                steps, error))
      << error;
  std::thread client([&] {
    // The lobby's first words once connected.
    if (!frame.wait_for(POKER_EVT_CONNECTED)) return;
    tableEventIn version;
    version.w[0] = 18;
    connect_send(&version, nullptr, 0);
  });
  const bool played = run_game_script(server, steps, error);
  client.join();
  EXPECT_TRUE(played) << error;
  ASSERT_TRUE(frame.wait_for(POKER_EVT_CONNECTED, 2));
  connect_close();

  const auto recs = frame.records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].get_record()->w[2], 32);
  EXPECT_EQ(std::string(recs[1].get_payload(), size_t(recs[1].get_payload_size())), "tables");
  EXPECT_EQ(recs[2].get_record()->w[0], 1092);
}

}  // namespace
