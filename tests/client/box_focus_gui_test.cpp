// Where the keyboard goes while boxes open and close, as a player meets it,
// on the bare X server and under a window manager: a notice of the room
// that comes while the player types at a table leaves the keys there; a box
// the player turns to takes them, and gives them back when it is answered;
// boxes stacked over the lobby each answer Return.
#include "support/client_room.h"
#include "support/gui_app.h"
#include "support/screen_input.h"
#include "support/screenshot.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ClientBoxFocus : public ClientRoomTest, public WithWindowManager {
protected:
  void SetUp() override { start_window_manager(); }
  void TearDown() override { stop_window_manager(); }
};

// A notice of the room that opens a box over the lobby, and the box's
// caption.
struct notice_t {
  const char* name;
  int msg;
  std::vector<int32_t> words;  // words 1 to 7
  std::string payload;
  const char* caption;
};

tableEventOut notice_record(const notice_t& n)
{
  tableEventOut h = server_record(n.msg);
  for (size_t i = 0; i < n.words.size() && i < 7; ++i) h.w[i + 1] = n.words[i];
  return h;
}

// The raise and chat edits of the table window, from the client's line
// "table: raise edit at X,Y WxH, chat edit at X,Y WxH" (window coordinates).
struct table_edits_t {
  wxRect raise, chat;
};

bool wait_table_edits(ClientProcess& client, table_edits_t& edits)
{
  const std::string prefix = "table: raise edit at ";
  const int at = client.wait_for([&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  if (at < 0) return false;
  wxRect& r = edits.raise;
  wxRect& c = edits.chat;
  return std::sscanf(client.lines()[size_t(at)].c_str() + prefix.size(), "%d,%d %dx%d, chat edit at %d,%d %dx%d", &r.x,
                     &r.y, &r.width, &r.height, &c.x, &c.y, &c.width, &c.height) == 8;
}

// The text of the chat records the room received (the client sends the
// line alone).
std::vector<std::string> chat_lines(const GameServer& server)
{
  std::vector<std::string> lines;
  for (const ClientRecord& r : records_of(server, 49)) lines.push_back(r.payload.substr(0, r.payload.find('\0')));
  return lines;
}

// The topmost window with a title (a window manager keeps windows of its
// own on the screen: untitled, or its 1x1 check window named after it).
screen_window_t topmost_titled()
{
  const std::vector<screen_window_t> shown = screen_windows();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (!it->title.empty() && it->width > 1 && it->height > 1) return *it;
  return {};
}

// The x of each lobby menu title (window coordinates), from the client's
// line "lobby: menu titles at X,X,...".
std::vector<int> menu_titles(ClientProcess& client)
{
  std::vector<int> titles;
  const int at = client.wait_for([](const std::string& l) { return l.rfind("lobby: menu titles at ", 0) == 0; });
  if (at < 0) return titles;
  const std::string xs = client.lines()[size_t(at)].substr(22);
  for (size_t from = 0; from <= xs.size();) {
    const size_t comma = xs.find(',', from);
    titles.push_back(std::stoi(xs.substr(from, comma - from)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return titles;
}

// Keys that clear a text field the pointer clicked into.
void clear_field()
{
  wxUIActionSimulator sim;
  sim.Char(WXK_END);
  for (int i = 0; i < 8; ++i) sim.Char(WXK_BACK);
}

// Alice types at the table "Oak" on her turn (the room's table_turn_chat
// scenario up to her turn) while the room's notices open boxes over the
// lobby: every chat line and the raise amount reach the room whole. Then
// she turns to a box, answers it with Enter, and types on at the table
// without a click: the keyboard came back to the chat edit.
TEST_P(ClientBoxFocus, TypingThroughNotice)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("Alice"));
  ASSERT_EQ(play_until_send(server, "table_turn_chat.txt", 1045).kind, script_step_t::kSend);
  table_edits_t edits;
  ASSERT_TRUE(wait_table_edits(*client, edits)) << client->errors();
  const screen_window_t table = wait_window_containing("Oak");
  ASSERT_NE(table.id, 0u);

  const std::vector<notice_t> notices = {
      {"high hand", 1093, {1, 0, 0x00880000, 10, 0}, "", "Jackpot Notification"},
      {"lobby broadcast", 1117, {1}, std::string("Room\\Maintenance at noon", 25), "Broadcast Message"},
  };
  // The chat: a click into its edit, then a line typed across each notice.
  ASSERT_TRUE(click_at(table.at(edits.chat.x + 30, edits.chat.y + edits.chat.height / 2)));
  ASSERT_TRUE(keyboard_reaches(table, 10s)) << "the table never had the keyboard";
  size_t sent = 0;
  for (const notice_t& n : notices) {
    SCOPED_TRACE(n.name);
    const std::string first = "typed while the ", rest = std::string(n.name) + " came";
    send_keys(first, false);
    server.send_record(notice_record(n), n.payload);
    ASSERT_NE(wait_window(n.caption, 30s).id, 0u) << "no box came";
    // The box is on the screen: what the player types now still belongs
    // to the chat.
    send_keys(rest, true);
    ASSERT_TRUE(wait_records(server, 49, ++sent, 10s)) << "the line never reached the room";
    EXPECT_EQ(chat_lines(server).back(), first + rest);
  }
  save_screen_screenshot("box_focus_typing_through_notice_" + window_manager_name({GetParam(), 0}));

  // The raise: "250" typed into the amount edit, a notice between its
  // digits, Enter raises.
  ASSERT_TRUE(click_at(table.at(edits.raise.x + edits.raise.width / 2, edits.raise.y + edits.raise.height / 2)));
  ASSERT_TRUE(keyboard_reaches(table, 10s));
  clear_field();
  send_keys("2", false);
  notice_t bonus{"bonus", 1145, {2500, 0, 2}, "", "Information"};
  server.send_record(notice_record(bonus));
  ASSERT_NE(wait_window("Information", 30s).id, 0u);
  send_keys("50", true);
  ASSERT_TRUE(wait_records(server, 32, 1, 10s)) << "no raise reached the room";
  // Words 1-2 the table; the amount follows.
  const ClientRecord raise = records_of(server, 32).front();
  std::string words;
  for (int i = 3; i < 6; ++i) words += " " + std::to_string(raise.header.w[i]);
  // 250 in the edit: 240 on top of the 10 to call.
  EXPECT_EQ(raise.header.w[3], 240) << "the raise's words 3-5:" << words;

  // The player turns to the bonus box (a click on its body) and answers it
  // with Enter; the keyboard goes back to the table, which had it before.
  ASSERT_TRUE(answer_box("Information"));
  EXPECT_TRUE(wait_window_gone("Information", 10s));
  EXPECT_TRUE(keyboard_reaches(table, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("back at the table", true);
  ASSERT_TRUE(wait_records(server, 49, ++sent, 10s)) << "the line typed after the box never reached the room";
  EXPECT_EQ(chat_lines(server).back(), "back at the table");
  quit_client();
}

// Two boxes of different kinds over the lobby (the room's bonus notice,
// then its answer to a forgotten password): the newer one runs, the older
// waits disabled. The player turns to the newer one and answers it with
// Return; the older one comes back with the keyboard and answers Return
// alone.
TEST_P(ClientBoxFocus, StackedBoxes)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(move_pointer(lobby.at(6, lobby.height / 2)));
  server.send_record(notice_record({"bonus", 1145, {2500, 0, 2}, "", "Information"}));
  ASSERT_NE(wait_window("Information").id, 0u);
  server.send_record(notice_record({"new password", 1083, {0}, "", "Success"}));
  ASSERT_NE(wait_window("Success").id, 0u);
  save_screen_screenshot("box_focus_stacked_boxes_" + window_manager_name({GetParam(), 0}));

  ASSERT_TRUE(answer_box("Success"));
  ASSERT_TRUE(wait_window_gone("Success", 10s)) << "Return did not answer the newer box";
  const screen_window_t older = wait_window("Information", 10s);
  ASSERT_NE(older.id, 0u);
  EXPECT_TRUE(keyboard_reaches(older, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("", true);
  EXPECT_TRUE(wait_window_gone("Information", 10s)) << "Return did not answer the older box";

  // A box the player's own click opens (About, from its menu) takes the
  // keyboard at once.
  const std::vector<int> titles = menu_titles(*client);
  ASSERT_EQ(titles.size(), 8u);
  ASSERT_TRUE(click_at(lobby.at(titles[7] + 8, 8)));
  ASSERT_TRUE(click_at(lobby.at(titles[7] + 20, 17 + 9)));
  const screen_window_t about = wait_window("About", 30s);
  ASSERT_NE(about.id, 0u);
  EXPECT_TRUE(keyboard_reaches(about, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("", true);
  EXPECT_TRUE(wait_window_gone("About", 10s)) << "Return did not answer the About box";
  quit_client();
}

// Two modal boxes of different windows: a bounty won at the table "Oak"
// over the table window, then the room's answer to a forgotten password
// over the lobby, whose box runs inside the first one's. The player turns to
// the lower (first) box and answers it with Enter: it leaves the screen at
// once, not only once the upper one is answered, and the keyboard goes back
// to the table's chat edit, which had it. Then the upper box answers Enter.
TEST_P(ClientBoxFocus, StackedBoxesTheLowerAnsweredFirstLeaves)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("Alice"));
  ASSERT_EQ(play_until_send(server, "table_turn_chat.txt", 1045).kind, script_step_t::kSend);
  table_edits_t edits;
  ASSERT_TRUE(wait_table_edits(*client, edits)) << client->errors();
  const screen_window_t table = wait_window_containing("Oak");
  ASSERT_NE(table.id, 0u);
  ASSERT_TRUE(click_at(table.at(edits.chat.x + 30, edits.chat.y + edits.chat.height / 2)));
  ASSERT_TRUE(keyboard_reaches(table, 10s)) << "the table never had the keyboard";

  const notice_t bounty{"bounty", 1143, {5120, 0, 2500}, std::string("Bob\n", 4), "Congratulations"};
  server.send_record(notice_record(bounty), bounty.payload);
  const screen_window_t lower = wait_window(bounty.caption, 30s);
  ASSERT_NE(lower.id, 0u) << "no bounty box came";
  server.send_record(notice_record({"new password", 1083, {0}, "", "Success"}));
  const screen_window_t upper = wait_window("Success", 30s);
  ASSERT_NE(upper.id, 0u);
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("box_focus_two_modal_boxes_" + window_manager_name({GetParam(), 0}));

  // The player clicks a part of the lower box that shows (off its buttons),
  // then presses Enter.
  wxRect covered = upper.rect();
  if (under_window_manager()) covered.Inflate(32);  // the frame around it
  bool clicked = false;
  for (const wxPoint& p : {wxPoint(8, 8), wxPoint(lower.width - 8, 8), wxPoint(8, lower.height / 2),
                           wxPoint(lower.width - 8, lower.height / 2), wxPoint(lower.width / 2, 8)}) {
    if (covered.Contains(lower.at(p.x, p.y))) continue;
    ASSERT_TRUE(click_at(lower.at(p.x, p.y)));
    clicked = true;
    break;
  }
  ASSERT_TRUE(clicked) << "the upper box covers the lower one";
  ASSERT_TRUE(keyboard_reaches(lower, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("", true);
  EXPECT_TRUE(wait_window_gone(bounty.caption, 10s)) << "the answered box stayed on the screen";
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("box_focus_lower_box_answered_" + window_manager_name({GetParam(), 0}));
  EXPECT_TRUE(keyboard_reaches(table, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("after the box", true);
  EXPECT_TRUE(wait_records(server, 49, 1, 10s)) << "the line typed after the box never reached the room";
  EXPECT_NE(screen_window("Success").id, 0u) << "the upper box went with the lower one";

  // The upper box still waits, over the table that took the keyboard back.
  ASSERT_TRUE(wait_screen_still());
  EXPECT_EQ(topmost_titled().title, "Success");
  ASSERT_TRUE(answer_box("Success"));
  EXPECT_TRUE(wait_window_gone("Success", 10s)) << "Enter did not answer the upper box";
  quit_client();
}

// The room's broadcast comes while the player types the password into the
// login dialog: the keys stay in the field. The player turns to the box and
// answers it with Enter; the keyboard goes back to the password field, and
// the rest of the password and Enter log in.
TEST_P(ClientBoxFocus, TypingThroughNoticeAtLogin)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_client("[registry]\nlast_loginname=ana\n"));
  ASSERT_TRUE(client->seen_line("lobby: login dialog")) << client->errors();
  // The login dialog (the layout's [dlglogin], 400 x 250) and its password
  // field (edit_2).
  const screen_window_t dialog =
      wait_window_where([](const screen_window_t& w) { return w.width == 400 && w.height == 250; });
  ASSERT_NE(dialog.id, 0u);
  ASSERT_TRUE(type_into(dialog.title, {146 + 40, 80 + 12}, "secr", false));
  const notice_t broadcast{"lobby broadcast", 1117, {1}, std::string("Room\\Maintenance at noon", 25),
                           "Broadcast Message"};
  server.send_record(notice_record(broadcast), broadcast.payload);
  ASSERT_NE(wait_window(broadcast.caption, 30s).id, 0u) << "no box came";
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("box_focus_notice_at_login_" + window_manager_name({GetParam(), 0}));
  ASSERT_TRUE(answer_box(broadcast.caption));
  EXPECT_TRUE(wait_window_gone(broadcast.caption, 10s)) << "Enter did not answer the box";
  EXPECT_TRUE(keyboard_reaches(dialog, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("et12", true);
  ASSERT_TRUE(wait_records(server, 20, 1, 20s)) << "no login reached the room: " << client->errors();
  EXPECT_EQ(records_of(server, 20).back().payload.substr(0, 13), std::string("ana\0secret12\0", 13))
      << "the name and the password the room got";
  EXPECT_TRUE(client->next_line("login_ok()", 20s)) << "the login did not go through: " << client->errors();
  quit_client();
}

// A lobby menu the player opened with a click closes on Escape, the
// pointer still over it: the menu and its cover leave the screen, and the
// next click on a lobby control (the Cashier button) acts, rather than
// only closing the menu.
TEST_P(ClientBoxFocus, EscapeClosesTheLobbyMenu)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  const std::vector<int> titles = menu_titles(*client);
  ASSERT_EQ(titles.size(), 8u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The first title's menu, then the last one's.
    const int title = round == 0 ? titles[0] : titles[7];
    const size_t from = client->lines().size();
    ASSERT_TRUE(click_at(lobby.at(title + 8, 8)));
    ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from, 10s),
              0)
        << "the menu did not open";
    ASSERT_TRUE(move_pointer(lobby.at(title + 20, 17 + 9)));
    ASSERT_TRUE(wait_screen_still());
    if (round == 0) save_screen_screenshot("box_focus_lobby_menu_open_" + window_manager_name({GetParam(), 0}));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_GE(client->wait_line("lobby: menu closed by Escape", from, 10s), 0)
        << "Escape did not close the menu; keys went to '" << keyboard_window_title() << "'";
  }
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("box_focus_lobby_menu_escaped_" + window_manager_name({GetParam(), 0}));
  // The Cashier button (the skin's rect_btn_cashier) opens the cashier at
  // the first click.
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));
  EXPECT_TRUE(server.wait_for_message(1103, 20s)) << "the click on Cashier did not act: " << client->errors();
  quit_client();
}

// A transfer the room refuses, from the cashier: the error box opens over
// the transfer dialog, on top of every window, and the player answers it;
// the transfer dialog and the cashier take the player's clicks again.
TEST_P(ClientBoxFocus, RefusedTransferBoxIsAnswerable)
{
  if (HasFailure()) return;
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  // The Cashier button (the skin's rect_btn_cashier).
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));
  const std::string prefix = "cashier: transfer tab at ";
  const int at = client->wait_for([&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  ASSERT_GE(at, 0) << client->errors();
  wxRect tab, button;
  ASSERT_EQ(std::sscanf(client->lines()[size_t(at)].c_str() + prefix.size(), "%d,%d %dx%d, transfer button at %d,%d %dx%d",
                        &tab.x, &tab.y, &tab.width, &tab.height, &button.x, &button.y, &button.width, &button.height),
            8);
  ASSERT_TRUE(server.wait_for_message(1103)) << client->errors();
  const screen_window_t shown = wait_window_where([&](const screen_window_t& w) {
    return w.id != lobby.id && w.width > 300 && w.title.find("Lobby") == std::string::npos;
  });
  ASSERT_NE(shown.id, 0u);
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 handed on")) << client->errors();
  // The player clicks where the cashier is once the window manager has
  // placed it.
  const screen_window_t cashier = wait_window_placed(shown);
  ASSERT_NE(cashier.id, 0u) << "the cashier did not stay put";
  ASSERT_TRUE(click_at(cashier.at(tab.x + tab.width / 2, tab.y + tab.height / 2)));
  ASSERT_TRUE(click_at(cashier.at(button.x + button.width / 2, button.y + button.height / 2)));
  // The transfer dialog: Bogdan of Iasi, 20.00, which the room refuses.
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 42 + 12}, "Bogdan", false));
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 76 + 12}, "Iasi", false));
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 110 + 12}, "20", true));
  ASSERT_NE(wait_window("Confirm money transfer", 30s).id, 0u) << client->errors();
  ASSERT_TRUE(answer_box("Confirm money transfer"));
  const screen_window_t error = wait_window("Error", 30s);
  ASSERT_NE(error.id, 0u) << client->errors();
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("box_focus_refused_transfer_" + window_manager_name({GetParam(), 0}));
  // The box is the topmost window: the player sees it.
  EXPECT_EQ(topmost_titled().id, error.id) << "the topmost window is '" << topmost_titled().title << "'";
  ASSERT_TRUE(answer_box("Error"));
  EXPECT_TRUE(wait_window_gone("Error", 10s)) << "the error box took no answer";
  // The transfer dialog takes the player's Cancel again.
  const screen_window_t transfer = wait_window("Transfer Real Money", 10s);
  ASSERT_NE(transfer.id, 0u);
  ASSERT_TRUE(click_at(transfer.at(280 + 43, 170 + 14)));
  EXPECT_TRUE(wait_window_gone("Transfer Real Money", 10s)) << "the transfer dialog took no click";
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientBoxFocus, MORVASK_WINDOW_MANAGERS);

}  // namespace
