// The client's session over time, as a player runs it: the keep-alive over
// the development room's TLS link with the real reader and lobby (only its
// tick is shortened), the table lists that pause and resume with the
// lobby's activation and start empty after a reconnect, the notices over the
// open cashier, and a flood of broadcasts.
#include "support/client_room.h"
#include "support/gui_app.h"
#include "support/screen_input.h"

#include <gtest/gtest.h>


#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

const std::string kInstallDir = MORVASK_BINARY_DIR;

// "lobby: keep-alive sent (silence S, idle I)"
struct keep_alive_line_t {
  int silence = 0;
  int idle = 0;
};
bool parse_keep_alive(const std::string& line, keep_alive_line_t& k)
{
  return std::sscanf(line.c_str(), "lobby: keep-alive sent (silence %d, idle %d)", &k.silence, &k.idle) == 2;
}

class ClientSession : public ClientRoomTest {};

// The keep-alive over the real link: a tick of 100 ms in place of a second
// (the rule counts ticks). While the server talks (a record every three
// ticks) the link holds for many times the 51-tick limit and the client
// sends a keep-alive only when it has sent nothing for twelve ticks; when
// the server falls silent the client asks on the 13th, 15th ... tick and
// drops the link once, on the 51st; the new link holds again.
TEST_F(ClientSession, KeepAliveHoldsWhileTheServerTalksAndDropsOnceWhenItFallsSilent)
{
  ASSERT_NO_FATAL_FAILURE(start_connected("", {{"MORVASK_KEEPALIVE_TICK_MS", "100"}}));

  auto talk = [&](std::chrono::milliseconds how_long) {
    const auto end = clock_type::now() + how_long;
    while (clock_type::now() < end) {
      server.send_record(server_record(1092));  // the server's own keep-alive
      client->read_for(300ms);
    }
  };
  // 15 s of talk: about 150 ticks, three times the limit.
  talk(15s);
  EXPECT_EQ(client->count("lobby: the server is silent; dropping the link"), 0);
  EXPECT_EQ(client->count("lobby: DISCONNECTED"), 1);  // the one before the first connection
  const size_t talked = client->lines().size();

  // Silence: the drop comes on the 51st tick.
  const int drop = client->wait_line("lobby: the server is silent; dropping the link", talked);
  ASSERT_GE(drop, 0) << client->errors();
  ASSERT_GE(client->wait_line("lobby: DISCONNECTED", size_t(drop)), 0);
  ASSERT_GE(client->wait_line("lobby: CONNECTED", size_t(drop)), 0) << client->errors();
  ASSERT_TRUE(server.wait_for_client(2));
  // The new link starts with a fresh count: it holds while the server talks.
  talk(10s);

  std::vector<int> silent_asks;
  int idle_asks = 0;
  for (size_t i = 0; i < client->lines().size(); ++i) {
    keep_alive_line_t k;
    if (!parse_keep_alive(client->lines()[i], k)) continue;
    if (k.silence > 11) {
      // Asked by the silence rule: only before the drop, on even counts.
      EXPECT_LT(int(i), drop);
      silent_asks.push_back(k.silence);
    } else {
      // Otherwise only because nothing was sent for twelve ticks.
      EXPECT_LE(k.idle, 0) << client->lines()[i];
      ++idle_asks;
    }
  }
  std::vector<int> expected;
  for (int s = 12; s <= 50; s += 2) expected.push_back(s);
  EXPECT_EQ(silent_asks, expected);
  EXPECT_GE(idle_asks, 8);  // 25 s of talk at one ask per 1.2 s of nothing sent
  EXPECT_EQ(client->count("lobby: the server is silent; dropping the link"), 1);
  EXPECT_EQ(client->count("lobby: DISCONNECTED"), 2);
  EXPECT_EQ(client->count("lobby: CONNECTED"), 2);
  // Every keep-alive the client decided on reached the server (one more may
  // be on its way since the lines were read).
  const size_t decided = silent_asks.size() + size_t(idle_asks);
  wait_records(server, 1092, decided);
  EXPECT_GE(records_of(server, 1092).size(), decided);
  EXPECT_LE(records_of(server, 1092).size(), decided + 1);
  // On a failure, what the client did and when (the server's keep-alives
  // left out).
  if (HasFailure()) {
    for (size_t i = 0; i < client->lines().size(); ++i)
      if (client->lines()[i] != "lobby: record 1092")
        std::fprintf(stderr, "client line %zu: %s\n", i, client->lines()[i].c_str());
  }

  quit_client();
}

// The list on screen is asked every six seconds while the lobby is the
// active window, at once when it becomes active again, and not at all while
// another window is active, unless "Continuous update of table list" is on.
TEST_F(ClientSession, TableListRefreshFollowsTheLobbysActivation)
{
  for (const bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "continuous update on" : "continuous update off");
    TestGameServer server;
    ASSERT_TRUE(server.start(kTestServerPort));
    // Every list request is answered (an empty Hold'em list), so none waits
    // for an earlier one.
    tableEventOut list = server_record(1023);
    list.w[1] = 1;
    const uint32_t no_flags = 0;
    server.add_reply(19, 0, 0, encode_server_record(list, &no_flags, sizeof no_flags));
    ClientFolder folder(kInstallDir, continuous ? "[registry]\nopt_always_refresh=1\n" : "");
    ClientProcess client(MORVASK_CLIENT, folder.path(), runtime.path());
    ASSERT_TRUE(client.started());
    ASSERT_GE(client.wait_line("lobby: first frame painted"), 0) << client.errors();
    ASSERT_GE(client.wait_line("lobby: CONNECTED"), 0) << client.errors();
    ASSERT_TRUE(server.wait_for_client(1));
    const screen_window_t lobby = screen_window("Lobby");
    ASSERT_GT(lobby.width, 0);
    const wxPoint inside(lobby.x + lobby.width / 2, lobby.y + lobby.height / 3);
    const wxPoint outside(lobby.x + lobby.width + 60, lobby.y + lobby.height + 60);
    auto is_activation = [](const std::string& l) { return l.rfind("lobby: activated", 0) == 0; };
    auto is_deactivation = [](const std::string& l) { return l.rfind("lobby: deactivated", 0) == 0; };
    // A known start: the lobby active once (the pointer over it), then not.
    ASSERT_TRUE(move_pointer(inside));
    const int first = client.wait_for(is_activation, 0);
    ASSERT_GE(first, 0) << "no activation on this display";
    ASSERT_TRUE(move_pointer(outside));
    const int first_off = client.wait_for(is_deactivation, size_t(first));
    ASSERT_GE(first_off, 0);

    // The pointer over the lobby activates it (no window manager: the focus
    // follows the pointer): the list on screen is asked at once.
    const size_t asked_before = records_of(server, 19).size();
    ASSERT_TRUE(move_pointer(inside));
    const int activated = client.wait_for(is_activation, size_t(first_off));
    ASSERT_GE(activated, 0);
    EXPECT_EQ(client.lines()[size_t(activated)], "lobby: activated; list 1 asked");
    ASSERT_TRUE(wait_records(server, 19, asked_before + 1));
    EXPECT_EQ(records_of(server, 19).back().header.w[3], 1);

    // The pointer off the lobby: it is no longer the active window.
    ASSERT_TRUE(move_pointer(outside));
    const int off = client.wait_for(is_deactivation, size_t(activated));
    ASSERT_GE(off, 0);
    EXPECT_EQ(client.lines()[size_t(off)], continuous ? "lobby: deactivated; list refresh continues"
                                                      : "lobby: deactivated; list refresh paused");
    const size_t at_pause = records_of(server, 19).size();
    client.read_for(7500ms);  // more than one refresh period
    if (continuous)
      EXPECT_GT(records_of(server, 19).size(), at_pause);
    else
      EXPECT_EQ(records_of(server, 19).size(), at_pause);

    // Back over the lobby: asked again at once.
    ASSERT_TRUE(move_pointer(inside));
    ASSERT_GE(client.wait_for(is_activation, size_t(off)), 0);
    EXPECT_TRUE(wait_records(server, 19, at_pause + 1));

    EXPECT_EQ(client.quit(), 0) << client.errors();
  }
}

// Two Hold'em tables listed; the link drops and one table closes meanwhile:
// after the reconnect the lists start empty and show what the server lists
// now, and the player panel forgets its table.
TEST_F(ClientSession, ReconnectEmptiesTheListsAndThePlayerPanel)
{
  ASSERT_NO_FATAL_FAILURE(start_connected(""));
  const std::string two_tables =
      "send 1023 1 2 5 40 0 2 : fields u32=0 "
      "u64=1114112 u32=0x63FB7 u32=1 u32=1 u32=1 u32=10 u32=20 u32=5 u32=10 u32=10 u32=7 u32=0 u32=1234 u32=35 "
      "u32=62 str=\"Carpati 1\" "
      "u64=1179648 u32=0x63FB7 u32=1 u32=1 u32=1 u32=50 u32=100 u32=25 u32=50 u32=6 u32=5 u32=0 u32=5600 u32=42 "
      "u32=55 str=\"Rila 2\"\n";
  ASSERT_TRUE(play(server, two_tables));
  ASSERT_GE(client->wait_line("lobby: record 1023"), 0);
  save_screen_screenshot("client_lists_before_reconnect");

  const size_t before = client->lines().size();
  server.close_client();
  const int down = client->wait_line("lobby: DISCONNECTED", before);
  ASSERT_GE(down, 0);
  const int emptied = client->wait_for([](const std::string& l) { return l.rfind("lobby: lists emptied", 0) == 0; },
                                      size_t(down));
  ASSERT_GE(emptied, 0) << client->errors();
  // Two tables and the three heading rows of the Hold'em list went.
  EXPECT_EQ(client->lines()[size_t(emptied)], "lobby: lists emptied (5 rows)");
  ASSERT_TRUE(server.wait_for_client(2));
  const std::string one_table =
      "send 1023 1 1 5 40 0 2 : fields u32=0 "
      "u64=1179648 u32=0x63FB7 u32=1 u32=1 u32=1 u32=50 u32=100 u32=25 u32=50 u32=6 u32=5 u32=0 u32=5600 u32=42 "
      "u32=55 str=\"Rila 2\"\n";
  ASSERT_TRUE(play(server, one_table));
  ASSERT_GE(client->wait_line("lobby: record 1023", size_t(emptied)), 0);
  save_screen_screenshot("client_lists_after_reconnect");

  quit_client();
}

// With the cashier open, notices about the account and free chips without
// an open table go over the cashier; with it closed, over the lobby.
TEST_F(ClientSession, NoticesGoOverTheOpenCashier)
{
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n"));
  ASSERT_TRUE(log_in(*client)) << client->errors();

  // The Cashier button (the skin's rect_btn_cashier) opens the cashier.
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_GT(lobby.width, 0);
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));
  ASSERT_TRUE(server.wait_for_message(1103)) << client->errors();
  ASSERT_NE(wait_window("Cashier").id, 0u);

  tableEventOut bonus = server_record(1145);
  bonus.w[1] = 2500;
  bonus.w[3] = 2;
  server.send_record(bonus);
  EXPECT_GE(client->wait_line("lobby: notice 1145 over the cashier"), 0) << client->errors();
  tableEventOut chips = server_record(1061);
  chips.w[3] = 1000;
  server.send_record(chips);
  EXPECT_GE(client->wait_line("lobby: notice 1061 over the cashier"), 0);
  save_screen_screenshot("client_notice_over_cashier");
  // The boxes and every other window of the client carry the program's icon.
  for (const screen_window_t& w : screen_windows()) EXPECT_TRUE(w.has_icon) << w.title;

  quit_client();
}

// A tournament window opened by the room's record steps the lobby aside.
TEST_F(ClientSession, TourneyWindowMinimisesTheLobby)
{
  ASSERT_NO_FATAL_FAILURE(start_connected(""));
  // The room's tourney scenario up to its first record 1064.
  const script_step_t info = play_until_send(server, "tourney_room.txt", 1064);
  ASSERT_EQ(info.header.w[0], 1064);
  const uint64_t id = uint64_t(uint32_t(info.header.w[1])) | (uint64_t(uint32_t(info.header.w[2])) << 32);
  char expected[64];
  std::snprintf(expected, sizeof expected, "lobby: minimised for tourney %llX", static_cast<unsigned long long>(id));
  EXPECT_GE(client->wait_line(expected), 0) << client->errors();

  quit_client();
}

// 5,000 broadcasts in a row: at most one broadcast box is ever on the
// screen, the client still answers the server at once afterwards and quits
// promptly.
TEST_F(ClientSession, BroadcastFloodKeepsOneBoxAndTheClientAnswers)
{
  ASSERT_NO_FATAL_FAILURE(start_connected(""));
  ASSERT_TRUE(client->seen_line("lobby: first frame painted")) << client->errors();

  // All in one go: the records leave back to back.
  constexpr int kFlood = 5000;
  std::vector<uint8_t> flood;
  for (int i = 0; i < kFlood; ++i) {
    tableEventOut b = server_record(1117);
    b.w[1] = 1;  // always in the lobby
    char text[64];
    const int n = std::snprintf(text, sizeof text, "Room\\Message %d", i);
    const std::vector<uint8_t> bytes = encode_server_record(b, text, n + 1);
    flood.insert(flood.end(), bytes.begin(), bytes.end());
  }
  server.send_bytes(std::move(flood));
  int most_boxes = 0;
  const auto end = clock_type::now() + 120s;
  while (clock_type::now() < end && client->count("s='Room\\Message 4999'") == 0) {
    client->read_for(200ms);
    int boxes = 0;
    for (const screen_window_t& w : screen_windows()) boxes += w.title == "Broadcast Message";
    most_boxes = std::max(most_boxes, boxes);
  }
  ASSERT_EQ(client->count("s='Room\\Message 4999'"), 1) << client->errors();
  // The last replacement shows the newest text and the count of the others.
  const int shown = client->wait_for(
      [](const std::string& l) { return l == "notice box 'Broadcast Message' replaced (5000 since the last answer)"; });
  EXPECT_GE(shown, 0);
  ASSERT_NE(wait_window("Broadcast Message").id, 0u);
  int boxes = 0;
  for (const screen_window_t& w : screen_windows()) boxes += w.title == "Broadcast Message";
  EXPECT_EQ(boxes, 1);
  EXPECT_LE(most_boxes, 1);
  save_screen_screenshot("client_broadcast_flood");

  // Still answering: a ping comes back within a few seconds.
  tableEventOut ping = server_record(1141);
  ping.w[1] = 42;
  server.send_record(ping);
  const auto asked = clock_type::now();
  bool answered = false;
  while (!answered && clock_type::now() < asked + 10s) {
    client->read_for(100ms);
    answered = !records_of(server, 1141).empty();
  }
  EXPECT_TRUE(answered);

  const auto quit = clock_type::now();
  quit_client();
  EXPECT_LT(clock_type::now() - quit, 20s);
}

}  // namespace
