// A box the room opens leaves the keyboard where the player is: the lobby,
// on whose edge the pointer rests, keeps it. The player turns to the box (a
// click into it) and answers it with Enter - on the bare X server (where
// the keyboard follows the pointer until a program sets it) and under a
// window manager.
#include "support/client_room.h"
#include "support/screen_input.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A record that opens a box over the lobby, and the box's caption.
struct box_case_t {
  const char* name;
  int msg;
  std::vector<int32_t> words;  // words 1 to 7
  const char* caption;
};

class ClientBoxKeyboard : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override { start_window_manager(); }
  void TearDown() override { stop_window_manager(); }
};

TEST_P(ClientBoxKeyboard, ABoxOfTheRoomWaitsUntilThePlayerTurnsToIt)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  const std::vector<box_case_t> cases = {
      {"modal bonus notice", 1145, {2500, 0, 2}, "Information"},
      {"modeless high hand notice", 1093, {1, 0, 0x00880000, 10, 0}, "Jackpot Notification"},
  };
  for (const box_case_t& c : cases) {
    SCOPED_TRACE(c.name);
    // The player's pointer rests on the lobby's edge, away from where the
    // box comes, and the keyboard follows it there: another program had
    // the keyboard last and gave it up.
    ASSERT_TRUE(move_pointer(lobby.at(6, lobby.height / 2)));
    if (!under_window_manager()) {
      ASSERT_TRUE(release_keyboard());
    }
    ASSERT_TRUE(keyboard_reaches(lobby, 10s)) << "the lobby never had the keyboard";
    tableEventOut h = server_record(c.msg);
    for (size_t i = 0; i < c.words.size() && i < 7; ++i) h.w[i + 1] = c.words[i];
    server.send_record(h);
    const screen_window_t box = wait_window(c.caption);
    ASSERT_NE(box.id, 0u) << "no box came";
    ASSERT_TRUE(wait_screen_still());
    EXPECT_TRUE(keyboard_reaches(lobby, 1s)) << "the box took the keyboard: it goes to '" << keyboard_window_title()
                                             << "'";
    if (c.msg == 1145)
      save_screen_screenshot("box_keyboard_" + window_manager_name({GetParam(), 0}));
    // A click into the box, then Enter.
    EXPECT_TRUE(answer_box(c.caption));
    EXPECT_TRUE(wait_window_gone(c.caption, 10s)) << "Enter did not answer the box";
  }
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientBoxKeyboard, MORVASK_WINDOW_MANAGERS);

}  // namespace
