// The cashier's answers as the player meets them: the client logged in to
// the room, its cashier opened by a click on the lobby's Cashier button, and
// the room's replies to deposits, withdrawals and bonus claims. Each reply
// shows exactly one box (its caption once on the screen), answered with
// Enter; nothing shows it again, whatever else the room sends with it (the
// new balance, the cards asked for anew). With and without a window manager.
#include "support/client_room.h"
#include "support/screen_input.h"
#include "support/screenshot.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One record of the room with its words 1 to 7 and payload.
struct reply_record_t {
  int msg;
  std::vector<int32_t> words;
  std::string payload;
};

// One reply of the cashier and the boxes it shows, in order.
struct reply_case_t {
  const char* name;
  std::vector<reply_record_t> records;
  std::vector<const char*> captions;
};

std::vector<reply_case_t> reply_cases()
{
  // The balance that comes with a result (words 1 play money, 3 real money).
  const reply_record_t balance{56, {1000000, 0, 118000, 2500, 10000, 1500}, ""};
  return {
      {"card withdrawal recorded (1142)", {{1142, {0, 0, 77, 0}, ""}, balance}, {"Success"}},
      {"card withdrawal (1138)", {{1138, {0, 0, 78, 0}, ""}, {1114, {-5000}, ""}}, {"Success"}},
      {"card withdrawal refused", {{1142, {-5}, ""}}, {"Error"}},
      {"card deposit recorded, then approved",
       {{1137, {0, 0, 1, 1}, ""}, balance, {1139, {3, 5000, 1, 1}, ""}, balance},
       {"Success", "Deposit success"}},
      {"deposit refused", {{1137, {-8}, ""}}, {"Error"}},
      {"Neteller withdrawal", {{1110, {0, 0, 55, 0}, ""}, balance}, {"Success"}},
      {"Moneybookers withdrawal", {{1112, {0, 0, 56, 0}, ""}}, {"Success"}},
      {"TKVR withdrawal", {{1125, {0, 0, 57, 0}, ""}}, {"Success"}},
      {"bonus code refused", {{1144, {1}, ""}}, {"Error"}},
  };
}

int windows_titled(const std::string& title)
{
  int n = 0;
  for (const screen_window_t& w : screen_windows()) n += w.title == title;
  return n;
}

class ClientCashierBoxes : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override { start_window_manager(); }
  void TearDown() override { stop_window_manager(); }

  // The client has handled everything the room sent before: its answer to a
  // ping sent now has come (the records are handled in order).
  bool settled()
  {
    const size_t before = records_of(server, 1141).size();
    server.send_record(server_record(1141));
    return wait_records(server, 1141, before + 1, 30s);
  }
  // The client's lines since `from` that say a cashier box of `caption`
  // was shown.
  int boxes_told(size_t from, const std::string& caption)
  {
    client->read_for(200ms);
    int n = 0;
    const std::vector<std::string>& lines = client->lines();
    for (size_t i = from; i < lines.size(); ++i) n += lines[i] == "lobby: cashier box '" + caption + "'";
    return n;
  }
};

TEST_P(ClientCashierBoxes, OneBoxPerReply)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);

  // The lobby's Withdraw button (the skin's rect_btn_withdraw) opens the
  // cashier on its withdrawal page; it asks the room for its data.
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 598 + 13)));
  const screen_window_t cashier = wait_window("Cashier", 30s);
  ASSERT_NE(cashier.id, 0u) << client->errors();
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 handed on")) << client->errors();
  bool shot = false;

  // Each kind of reply the room sends, with what comes along with it.
  for (const reply_case_t& c : reply_cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(settled());
    const size_t before = client->lines().size();
    for (const reply_record_t& r : c.records) {
      tableEventOut h = server_record(r.msg);
      for (size_t i = 0; i < r.words.size() && i < 7; ++i) h.w[i + 1] = r.words[i];
      server.send_record(h, r.payload);
    }
    for (const char* caption : c.captions) {
      SCOPED_TRACE(caption);
      const screen_window_t box = wait_window(caption, 30s);
      ASSERT_NE(box.id, 0u) << "no box came";
      // Everything the room sent is handled: still one box of its kind.
      ASSERT_TRUE(settled());
      ASSERT_TRUE(wait_screen_still());
      EXPECT_EQ(windows_titled(caption), 1);
      if (!shot) {
        save_screen_screenshot("client_cashier_one_box_" + window_manager_name({GetParam(), 0}));
        shot = true;
      }
      // The player turns to the box (a box the room sent leaves the keyboard
      // where it was) and answers it with Enter.
      ASSERT_TRUE(answer_box(caption));
      ASSERT_TRUE(wait_window_gone(caption, 30s)) << "Enter did not answer the box";
    }
    // Nothing shows the reply again once it is answered.
    ASSERT_TRUE(settled());
    ASSERT_TRUE(wait_screen_still());
    for (const char* caption : c.captions) {
      EXPECT_EQ(windows_titled(caption), 0) << caption << " came again";
      EXPECT_EQ(boxes_told(before, caption), int(std::count(c.captions.begin(), c.captions.end(), std::string(caption))));
    }
  }
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientCashierBoxes, MORVASK_WINDOW_MANAGERS);

}  // namespace
