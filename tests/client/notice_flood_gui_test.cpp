// What a long session throws at the client, as a player meets it: a room
// that floods one kind of notice (thousands of records that each open a
// box), and a room that never answers the question the exit asks.
#include "support/client_room.h"
#include "support/gui_app.h"
#include "support/screen_input.h"

#include "lobby/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using ms = std::chrono::milliseconds;

// One kind of notice: the record that opens it and the caption of its box.
struct flood_kind_t {
  const char* name;
  int msg;
  std::vector<int32_t> words;  // words 1 to 7
  std::string payload;
  const char* caption;
  // A record of a table: its window is opened first (the development
  // room's first Hold'em table, "Carpati 1", id 0x110000).
  bool table = false;
  // The record ends the link for good (the client reads no more, so the
  // room's pings go unanswered): only its window is asked.
  bool link_ends = false;
};

std::vector<flood_kind_t> flood_kinds()
{
  std::string one_tourney(8, '\0');
  one_tourney[1] = 0x14;  // tournament id 0x1400: #5
  return {
      {"HighHand", 1093, {1, 0, 0x00880000, 10, 0}, "", "Jackpot Notification"},
      {"Bonus", 1145, {2500, 0, 2}, "", "Information"},
      {"PlayChipsAdded", 1061, {0, 0, 1000}, "", "Information"},
      {"PlayChipsRefused", 20055, {0, 0, 3, 1}, "", "Error"},
      {"TourneySeating", 1102, {0x1400, 0}, "", "Tourney Seating"},
      {"ForgotPassword", 1083, {1}, "", "Error"},
      {"BountyWon", 1143, {0, 0, 5000}, std::string("Bob\n", 5), "Congratulations"},
      {"VerifyEmail", 1082, {1}, "", "Error"},
      {"AccountDataError", 20053, {}, "", "Error"},
      {"DuplicateAccount", 1134, {1}, "", "Error"},
      {"ConfirmLeave", 1122, {1}, one_tourney, "Confirm leave"},
      {"TableSeatRefused", 70, {0x110000, 0, -2}, "", "Error", true},
      {"LoginRefused", 20047, {1}, "", "Error"},
      {"IPBlocked", 20061, {}, "", "Error", false, true},
  };
}

int windows_titled(const std::string& title)
{
  int n = 0;
  for (const screen_window_t& w : screen_windows()) n += w.title == title;
  return n;
}

class ClientFlood : public ClientRoomTest, public testing::WithParamInterface<size_t> {
protected:
  // The client's answer to a ping sent now: how long it took (or the
  // timeout when none came).
  ms round_trip(int32_t tag, ms timeout)
  {
    const size_t before = records_of(server, 1141).size();
    tableEventOut ping = server_record(1141);
    ping.w[1] = tag;
    const auto start = clock_type::now();
    server.send_record(ping);
    // Reading the client's output meanwhile: a full pipe would stop it.
    while (records_of(server, 1141).size() <= before && clock_type::now() < start + timeout) client->read_for(5ms);
    return std::chrono::duration_cast<ms>(clock_type::now() - start);
  }
};

// 5,000 records of one notice kind from the room, in batches with a ping
// after each: the client keeps one box of the kind (a few windows in all),
// answers every ping (round trips in the test's output), and quits on
// SIGTERM with the boxes open.
TEST_P(ClientFlood, FloodOfOneNoticeKindKeepsOneBoxAndTheClientAnswers)
{
  const flood_kind_t kind = flood_kinds()[GetParam()];
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  if (kind.table) {
    // The room's snapshot of the table (its answer to a join) opens the window.
    for (const script_step_t& step : room_scenario("lobby_room.txt"))
      if (step.kind == script_step_t::kReply && step.reply_to == 21)
        server.send_bytes(encode_server_record(step.header, step.payload.data(), uint32_t(step.payload.size())));
    ASSERT_NE(wait_window_containing("Carpati 1").id, 0u) << client->errors();
  }
  const int windows_before = int(screen_windows().size());
  const ms quiet = round_trip(0, 10s);
  ASSERT_LT(quiet, 10s) << "no answer to a ping before the flood";

  constexpr int kFlood = 5000, kBatch = 100;
  tableEventOut h = server_record(kind.msg);
  for (size_t i = 0; i < kind.words.size() && i < 7; ++i) h.w[i + 1] = kind.words[i];
  const std::vector<uint8_t> one =
      encode_server_record(h, kind.payload.empty() ? nullptr : kind.payload.data(), uint32_t(kind.payload.size()));
  // The lobby answers the window manager's ping from its main loop: how
  // long the loop is held, whatever the link does.
  const screen_window_t lobby = wait_window_containing("Morvask Hold'em Lobby");
  ASSERT_NE(lobby.id, 0u);
  std::vector<ms> trips, gui_trips;
  int most_boxes = 0, most_windows = 0;
  for (int sent = 0; sent < kFlood; sent += kBatch) {
    std::vector<uint8_t> batch;
    for (int i = 0; i < kBatch; ++i) batch.insert(batch.end(), one.begin(), one.end());
    server.send_bytes(std::move(batch));
    if (!kind.link_ends) {
      trips.push_back(round_trip(sent / kBatch + 1, 30s));
      ASSERT_LT(trips.back(), 30s) << "the client stopped answering after " << sent + kBatch << " records\n"
                                   << client->errors();
    }
    gui_trips.push_back(gui_round_trip(lobby, 30s));
    ASSERT_LT(gui_trips.back(), 30s) << "the lobby stopped answering after " << sent + kBatch << " records\n"
                                     << client->errors();
    most_boxes = std::max(most_boxes, windows_titled(kind.caption));
    most_windows = std::max(most_windows, int(screen_windows().size()));
  }
  ASSERT_NE(wait_window(kind.caption).id, 0u) << "no box of the kind at all";
  save_screen_screenshot(std::string("client_flood_") + kind.name);
  const auto median_and_worst = [](std::vector<ms> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? std::pair<ms, ms>() : std::pair<ms, ms>(v[v.size() / 2], v.back());
  };
  const auto [median, worst] = median_and_worst(trips);
  const auto [gui_median, gui_worst] = median_and_worst(gui_trips);
  std::fprintf(stderr,
               "%s: %zu pings, round trip median %lld ms, worst %lld ms; lobby window median %lld ms, worst %lld ms; "
               "%d boxes, %d windows (%d before)\n",
               kind.name, trips.size(), static_cast<long long>(median.count()),
               static_cast<long long>(worst.count()), static_cast<long long>(gui_median.count()),
               static_cast<long long>(gui_worst.count()), most_boxes, most_windows, windows_before);
  RecordProperty("round_trip_median_ms", int(median.count()));
  RecordProperty("round_trip_worst_ms", int(worst.count()));
  RecordProperty("window_round_trip_worst_ms", int(gui_worst.count()));
  EXPECT_LE(most_boxes, 1);
  EXPECT_LE(most_windows, windows_before + 3);
  // Every record was handled (the ping after the last batch came back) and
  // the client answered all through: no batch froze it. How fast it answers
  // is a figure for the log, not a pass mark: this runs with the sanitizers
  // on a shared machine (bench/client_flood.py measures it).
  EXPECT_LE(worst, 10000ms);
  EXPECT_LE(gui_worst, 10000ms);

  const auto quit = clock_type::now();
  quit_client();
  EXPECT_LT(clock_type::now() - quit, 20s);
}

INSTANTIATE_TEST_SUITE_P(ClientFlood, ClientFlood, testing::Range(size_t(0), flood_kinds().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return flood_kinds()[info.param].name; });

// The room repeats its question (1082, the e-mail address verified) 500
// times in one burst: the player is asked once, answers "No" with a click,
// and nothing more is asked; the same record after the answer asks again.
class ClientRoomQuestions : public ClientRoomTest {};

TEST_F(ClientRoomQuestions, SameQuestionOnceFromABurstOfIdenticalRecords)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  tableEventOut h = server_record(1082);
  h.w[1] = 0;
  const std::vector<uint8_t> one = encode_server_record(h, nullptr, 0);
  constexpr int kBurst = 500;
  std::vector<uint8_t> burst;
  burst.reserve(one.size() * kBurst);
  for (int i = 0; i < kBurst; ++i) burst.insert(burst.end(), one.begin(), one.end());
  server.send_bytes(std::move(burst));
  // Every record of the burst is handled before the ping's answer.
  server.send_record(server_record(1141));
  ASSERT_TRUE(client->next_line("ytping...", 60s)) << client->errors();
  const screen_window_t box = wait_window("Success", 30s);
  ASSERT_NE(box.id, 0u) << client->errors();
  EXPECT_EQ(windows_titled("Success"), 1);
  save_screen_screenshot("same_question_once");
  const std::string asked_once = "notice box 'Success': the room's question is open already: asked once";
  EXPECT_EQ(client->count(asked_once), kBurst - 1);
  EXPECT_EQ(client->count("notice box 'Success' already open: the room's question waits"), 0);

  // "No" (the second of the skin's 84 x 26 buttons, 16 px apart, centred,
  // their bottom 14 px above the box's).
  const int left = (box.width - (2 * 84 + 16)) / 2;
  ASSERT_TRUE(click_at(box.at(left + 84 + 16 + 42, box.height - 14 - 13)));
  ASSERT_TRUE(wait_window_gone("Success", 30s)) << client->errors();
  server.send_record(server_record(1141));
  ASSERT_TRUE(client->next_line("ytping...", 60s)) << client->errors();
  EXPECT_EQ(client->index_of("notice box: a waiting question of the room is asked"), -1);
  EXPECT_EQ(screen_window("Success").id, 0u) << "a repeat of the question was asked after the answer";

  // Answered, the question may come again.
  server.send_bytes(std::vector<uint8_t>(one));
  ASSERT_NE(wait_window("Success", 30s).id, 0u) << client->errors();
  EXPECT_EQ(client->count(asked_once), kBurst - 1);
  quit_client();
}

// The exit asks the room about the player's tourneys (1122 mode 1).
class ClientExit : public ClientRoomTest {
protected:
  // The client logged in against the development room's lobby, whose
  // answer to the exit's question is left out when `silent`.
  void start(bool silent)
  {
    ASSERT_TRUE(server.start(kTestServerPort));
    std::vector<script_step_t> answers;
    for (const script_step_t& step : room_scenario("lobby_room.txt")) {
      if (step.kind == script_step_t::kWaitClient) break;
      const bool exit_answer = step.kind == script_step_t::kReply && step.reply_to == 1122 && step.match_value == 1;
      if (silent && exit_answer) continue;
      answers.push_back(step);
    }
    std::string error;
    ASSERT_TRUE(run_game_script(server, answers, error)) << error;
    folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "[registry]\nlast_loginname=ana\n");
    client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(log_in(*client)) << client->errors();
  }
  // A click on the lobby's Exit button (the skin's rect_btn_exit); how long
  // the client took to end, or -1 s when it did not end within `limit`.
  ms click_exit(ms limit)
  {
    const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
    EXPECT_GT(lobby.width, 0);
    const auto start = clock_type::now();
    EXPECT_TRUE(click_at(lobby.at(886 + 48, 650 + 14)));
    EXPECT_TRUE(server.wait_for_message(1122));
    const int rc = client->wait_exit(limit);
    if (rc < 0) return ms(-1000);
    EXPECT_EQ(rc, 0) << client->errors();
    return std::chrono::duration_cast<ms>(clock_type::now() - start);
  }
};

// A room that never answers the exit's question: the exit goes on after the
// bounded wait, as when the room has nothing to confirm.
TEST_F(ClientExit, SilentRoomExitEndsAfterTheBoundedWait)
{
  ASSERT_NO_FATAL_FAILURE(start(true));
  const ms took = click_exit(30s);
  ASSERT_GE(took.count(), 0) << "the client is still waiting for the room";
  EXPECT_GE(took, ms(kLeaveAnswerWaitMs));
  EXPECT_GE(client->index_of("lobby: the room did not answer about the tourneys: leaving"), 0);
  // The exit asked once; the question went out as mode 1.
  const std::vector<ClientRecord> asked = records_of(server, 1122);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().header.w[1], 1);
}

// The development room answers the question as a room does (nothing to
// confirm): one click on Exit ends the client at once, without the wait.
TEST_F(ClientExit, DevelopmentRoomAnswersTheExitsQuestion)
{
  ASSERT_NO_FATAL_FAILURE(start(false));
  const ms took = click_exit(30s);
  ASSERT_GE(took.count(), 0) << "the client did not end";
  EXPECT_EQ(client->index_of("lobby: the room did not answer about the tourneys: leaving"), -1);
}

}  // namespace
