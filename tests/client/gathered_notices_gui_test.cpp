// Notices of one kind that come while a box of that kind is open reach the
// screen, every one: three "Information" notices 300 ms apart (play chips,
// a bonus, play chips again) give the first box, then one box with the
// other two; the player answers each with Enter. With and without a window
// manager.
#include "support/client_room.h"
#include "support/screen_input.h"
#include "support/screenshot.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ClientGatheredNotices : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override { start_window_manager(); }
  void TearDown() override { stop_window_manager(); }

  void send(int msg, std::vector<int32_t> words)
  {
    tableEventOut h = server_record(msg);
    for (size_t i = 0; i < words.size() && i < 7; ++i) h.w[i + 1] = words[i];
    server.send_record(h);
  }
  // The client has handled everything sent before (its answer to a ping).
  bool settled()
  {
    const size_t before = records_of(server, 1141).size();
    server.send_record(server_record(1141));
    return wait_records(server, 1141, before + 1, 30s);
  }
};

TEST_P(ClientGatheredNotices, ThreeDistinctInformationNoticesAllReachTheScreen)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  ASSERT_NE(wait_window_containing("Lobby: logged in as ana").id, 0u);

  send(1061, {0, 0, 5000});  // "We've added 5000 chips to your play money account!"
  std::this_thread::sleep_for(300ms);
  send(1145, {1000, 0, 2});  // a bonus of 10.00 "added to your account"
  std::this_thread::sleep_for(300ms);
  send(1061, {0, 0, 7000});
  ASSERT_TRUE(settled());

  // The first box: the first notice. The player turns to it (a box the
  // room sent leaves the keyboard where it was) and Enter answers it.
  // Clicked where the box is once it has its place (the client centres a
  // box once it has its size, and a window manager places it after it is
  // mapped: on a loaded machine a click made before lands beside it).
  const screen_window_t first = wait_window_placed(wait_window("Information", 30s));
  ASSERT_NE(first.id, 0u);
  ASSERT_TRUE(click_at(first.at(12, 12)));
  ASSERT_TRUE(keyboard_reaches(first, 30s));
  send_keys("", true);
  // The next box holds both notices that came meanwhile, the bonus and the
  // 7000 chips, and counts none the player has read.
  ASSERT_TRUE(client->next_line("notice box 'Information' again (2 texts, 2 since the last answer)", 30s))
      << client->errors();
  // The next box is another window: the first may still be going.
  const screen_window_t box = wait_window_where(
      [&](const screen_window_t& w) { return w.title == "Information" && w.id != first.id; }, 30s);
  ASSERT_NE(box.id, 0u);
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("client_gathered_notices_" + window_manager_name({GetParam(), 0}));
  // A click made while the box still moved is made again where it is now;
  // a click into a box that stayed put must give it the keyboard.
  for (screen_window_t clicked;;) {
    const screen_window_t placed = wait_window_placed(box);
    ASSERT_NE(placed.id, 0u) << "the box did not stay put";
    ASSERT_NE(placed.rect(), clicked.rect()) << "a click into the box gave it no keyboard: it goes to '"
                                             << keyboard_window_title() << "'";
    ASSERT_TRUE(click_at(placed.at(12, 12)));
    clicked = placed;
    if (keyboard_reaches(placed, 10s)) break;
  }
  send_keys("", true);
  ASSERT_TRUE(wait_window_gone("Information", 30s));
  ASSERT_TRUE(settled());
  ASSERT_TRUE(wait_screen_still());
  EXPECT_EQ(screen_window("Information").id, 0u) << "a third box came";
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientGatheredNotices, MORVASK_WINDOW_MANAGERS);

}  // namespace
