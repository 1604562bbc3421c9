// Boxes, windows and the keyboard when the room's records and the player's
// keys and clicks interleave, as a player meets them, on the bare X server
// and under a window manager. Each case checks three things: the windows'
// stacking order (a box stays over every window until it is answered),
// where each typed key landed (what the room got), and when each answer left
// (at once, not when another box is answered).
#include "common/codepage.h"
#include "support/client_room.h"
#include "support/gui_app.h"
#include "support/screen_input.h"
#include "support/screenshot.h"
#include "support/window_manager.h"
#include "support/x11_windows.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kOak = 5120;          // the table of the room's table_turn_chat scenario
constexpr uint64_t kCarpati = 0x110000;  // "Carpati 1", the room's first Hold'em table
constexpr uint64_t kRila = 0x120000;     // "Rila 2"
constexpr uint64_t kMures = 0x130000;    // "Mures 3"

// USER_JOINED's seat record of the player Carol with 600 chips, as the
// room's seating scenario sends it.
const char* const kCarolJoins =
    "4361726f6c00000000000000000000000000000009000000580200000000000000000000000000000000000000000000fefefefefefefefe"
    "436c756a0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

std::string id_words(uint64_t id) { return std::to_string(uint32_t(id)) + " " + std::to_string(uint32_t(id >> 32)); }

// A notice of the room and the caption of its box.
struct notice_t {
  int msg;
  std::vector<int32_t> words;  // words 1 to 7
  std::string payload;
  const char* caption;
};

const notice_t kBonus{1145, {2500, 0, 2}, "", "Information"};              // modal, over the lobby
const notice_t kNewPassword{1083, {0}, "", "Success"};                     // modal, over the lobby
const notice_t kBounty{1143, {5120, 0, 2500}, std::string("Bob\n", 4), "Congratulations"};  // modal, over Oak
const notice_t kBroadcast{1117, {1}, std::string("Room\\Maintenance at noon", 25), "Broadcast Message"};
const notice_t kJackpot{1093, {1, 0, 0x00880000, 10, 0}, "", "Jackpot Notification"};

tableEventOut seat_offer(uint64_t table, int seat, int min_buyin)
{
  tableEventOut h = server_record(54);
  h.set_id(table);
  h.w[3] = seat;
  h.w[4] = min_buyin;
  return h;
}

std::string text_of(const ClientRecord& r) { return r.payload.substr(0, r.payload.find('\0')); }

std::string describe(const std::vector<stacked_window_t>& stack)
{
  std::string s;
  for (const stacked_window_t& w : stack) s += (s.empty() ? "'" : " < '") + w.title + "'";
  return "stacking, bottom first: " + s;
}

int stack_index(const std::vector<stacked_window_t>& stack, unsigned long id)
{
  for (size_t i = 0; i < stack.size(); ++i)
    if (stack[i].id == id) return int(i);
  return -1;
}

// The first (Yes, OK) or second (No) button of a box: the skin's 84 x 26
// buttons, 16 px apart, centred, their bottom 14 px above the box's.
wxPoint box_button(const screen_window_t& box, int buttons, bool first)
{
  const int left = (box.width - (buttons * 84 + (buttons - 1) * 16)) / 2;
  return box.at(left + (first ? 0 : 84 + 16) + 42, box.height - 14 - 13);
}

// Keys that clear the text field that has the keyboard.
void clear_field()
{
  wxUIActionSimulator sim;
  sim.Char(WXK_END);
  for (int i = 0; i < 8; ++i) sim.Char(WXK_BACK);
}

// The client against the room with a window manager or none, and what the
// cases share.
class BoxOrderBase : public ClientRoomTest {
protected:
  void start_wm(window_manager_t kind)
  {
    m_under_wm = kind != window_manager_t::none;
    m_wm = std::make_unique<scoped_window_manager>(kind);
    ASSERT_TRUE(m_wm->ok()) << m_wm->error();
  }
  void TearDown() override
  {
    // What the client said last, to tell why a case failed.
    if (HasFailure() && client) {
      client->read_for(std::chrono::milliseconds(500));
      const auto& lines = client->lines();
      for (size_t i = lines.size() > 100 ? lines.size() - 100 : 0; i < lines.size(); ++i)
        std::fprintf(stderr, "client: %s\n", lines[i].c_str());
    }
    m_wm.reset();
  }

  // Logged in as `name`, with the seven lists in (a seat offer needs its
  // table's row).
  void start_with_lists(const std::string& name)
  {
    ASSERT_NO_FATAL_FAILURE(start_logged_in(name));
    int lists = 0;
    ASSERT_GE(client->wait_for([&](const std::string& l) { return l == "lobby: record 1023" && ++lists == 7; }), 0)
        << client->errors();
    lobby = wait_window_containing("Lobby: logged in as " + name);
    ASSERT_NE(lobby.id, 0u);
  }

  void send_notice(const notice_t& n)
  {
    tableEventOut h = server_record(n.msg);
    for (size_t i = 0; i < n.words.size() && i < 7; ++i) h.w[i + 1] = n.words[i];
    server.send_record(h, n.payload);
  }

  // The client has handled every record sent before (its answer to a ping
  // sent now came back: records are handled in order), its main loop has
  // run since, and the screen has stopped changing.
  bool settle()
  {
    const size_t before = records_of(server, 1141).size();
    server.send_record(server_record(1141));
    if (!wait_records(server, 1141, before + 1, 30s)) return false;
    if (lobby.id && gui_round_trip(lobby, 30s) >= 30s) return false;
    return wait_screen_still(250ms, 20s);
  }

  // The room opens "Carpati 1" (its answer to a join); its free seats by
  // index, as the window reports them.
  std::map<int, wxRect> open_carpati()
  {
    std::map<int, wxRect> free;
    for (const auto& [seat, p] : open_carpati_seats(server, *client)) free[seat] = wxRect(p.x, p.y, p.width, p.height);
    return free;
  }

  // The room's table "Oak" at Alice's turn (table_turn_chat up to it); the
  // chat edit in window coordinates.
  void open_oak(wxRect& chat)
  {
    const size_t from = client->lines().size();
    ASSERT_EQ(play_until_send(server, "table_turn_chat.txt", 1045).kind, script_step_t::kSend);
    const std::string prefix = "table: raise edit at ";
    const int at = client->wait_for([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, from);
    ASSERT_GE(at, 0) << client->errors();
    wxRect raise;
    ASSERT_EQ(std::sscanf(client->lines()[size_t(at)].c_str() + prefix.size(), "%d,%d %dx%d, chat edit at %d,%d %dx%d",
                          &raise.x, &raise.y, &raise.width, &raise.height, &chat.x, &chat.y, &chat.width,
                          &chat.height),
              8);
    oak = wait_window_containing("Oak");
    ASSERT_NE(oak.id, 0u);
  }

  // A click into Oak's chat edit, once the table has settled where it is;
  // the table has the keyboard.
  void click_oak_chat(const wxRect& chat)
  {
    ASSERT_TRUE(settle());
    oak = wait_window_placed(oak);
    ASSERT_NE(oak.id, 0u);
    ASSERT_TRUE(click_at(oak.at(chat.x + 30, chat.y + chat.height / 2)));
    ASSERT_TRUE(keyboard_reaches(oak, 10s)) << "the table never had the keyboard; it goes to '"
                                            << keyboard_window_title() << "'";
  }

  // Waits for a box titled `caption` other than those in `known`.
  screen_window_t wait_box(const std::string& caption, const std::set<unsigned long>& known = {})
  {
    return wait_window_where([&](const screen_window_t& w) { return w.title == caption && !known.count(w.id); }, 30s);
  }

  // Waits until the window `id` is off the screen.
  bool wait_gone(unsigned long id, std::chrono::milliseconds timeout = 10s)
  {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      bool shown = false;
      for (const screen_window_t& w : screen_windows()) shown = shown || w.id == id;
      if (!shown) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      pump_events();
      std::this_thread::sleep_for(20ms);
    }
  }

  // Every window of `boxes` that shows is above every other window of the
  // client (once the client and the screen have settled).
  ::testing::AssertionResult boxes_on_top(const std::set<unsigned long>& boxes)
  {
    if (!settle()) return ::testing::AssertionFailure() << "the client did not settle";
    const std::vector<stacked_window_t> stack = stacked_windows();
    int lowest_box = int(stack.size()), highest_other = -1;
    for (size_t i = 0; i < stack.size(); ++i) {
      if (boxes.count(stack[i].id))
        lowest_box = std::min(lowest_box, int(i));
      else
        highest_other = int(i);
    }
    for (const unsigned long b : boxes)
      if (stack_index(stack, b) < 0) return ::testing::AssertionFailure() << "a box is off the screen; " << describe(stack);
    if (highest_other > lowest_box)
      return ::testing::AssertionFailure() << "'" << stack[size_t(highest_other)].title << "' is over '"
                                           << stack[size_t(lowest_box)].title << "'; " << describe(stack);
    return ::testing::AssertionSuccess();
  }

  // `upper` is above `lower` in the stacking order.
  ::testing::AssertionResult above(unsigned long upper, unsigned long lower)
  {
    const std::vector<stacked_window_t> stack = stacked_windows();
    const int u = stack_index(stack, upper), l = stack_index(stack, lower);
    if (u < 0 || l < 0) return ::testing::AssertionFailure() << "not both on the screen; " << describe(stack);
    if (u < l) return ::testing::AssertionFailure() << describe(stack);
    return ::testing::AssertionSuccess();
  }

  // A point of the window `id` (window coordinates inside `area`) that no
  // window above it covers, frames included; (-1, -1) when none.
  wxPoint visible_point(unsigned long id, const wxRect& area)
  {
    const std::vector<stacked_window_t> stack = stacked_windows();
    const int at = stack_index(stack, id);
    if (at < 0) return {-1, -1};
    const wxRect r = stack[size_t(at)].rect;
    for (int y = area.y; y < area.GetBottom(); y += 6)
      for (int x = area.x; x < area.GetRight(); x += 6) {
        const wxPoint p(r.x + x, r.y + y);
        bool covered = false;
        for (size_t i = size_t(at) + 1; i < stack.size() && !covered; ++i) covered = stack[i].outer.Contains(p);
        if (!covered) return p;
      }
    return {-1, -1};
  }

  // The player turns to a box (a click on a part of it that shows, off
  // its buttons) and answers it with Return.
  void answer_with_return(const screen_window_t& box)
  {
    const wxPoint p = visible_point(box.id, wxRect(4, 4, box.width - 8, std::max(8, box.height - 50)));
    ASSERT_NE(p.x, -1) << "'" << box.title << "' is covered; " << describe(stacked_windows());
    ASSERT_TRUE(click_at(p));
    ASSERT_TRUE(keyboard_reaches(box, 10s)) << "a click on '" << box.title << "' gave it no keyboard; it goes to '"
                                            << keyboard_window_title() << "'";
    send_keys("", true);
    ASSERT_TRUE(wait_gone(box.id)) << "Return did not answer '" << box.title << "'";
  }

  // The lobby takes the player's click again: a menu title that shows
  // opens its menu, and Escape closes it.
  void expect_lobby_takes_input()
  {
    ASSERT_NO_FATAL_FAILURE(show_lobby());
    const std::vector<stacked_window_t> stack = stacked_windows();
    const int title_x = client->last_with_prefix("lobby: menu titles at ").empty()
                            ? 0
                            : std::stoi(client->last_with_prefix("lobby: menu titles at "));
    const wxPoint p = visible_point(lobby.id, wxRect(title_x + 4, 3, 20, 10));
    ASSERT_NE(p.x, -1) << "the lobby's menu bar is covered; " << describe(stack);
    const size_t from = client->lines().size();
    ASSERT_TRUE(click_at(p));
    EXPECT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from,
                               10s),
              0)
        << "the lobby took no click: a menu did not open";
    EXPECT_TRUE(keyboard_reaches(lobby, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
    // Escape, with the pointer over the open menu, closes it.
    ASSERT_TRUE(move_pointer(wxPoint(p.x + 16, p.y + 17 + 9)));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_GE(client->wait_line("lobby: menu closed by Escape", from, 10s), 0)
        << "Escape went to '" << keyboard_window_title() << "'";
  }

  // A table that opens minimises the lobby (under a window manager): the
  // player brings it back from the task bar.
  void show_lobby()
  {
    if (stack_index(stacked_windows(), lobby.id) >= 0) return;
    restore_window(lobby.id);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (stack_index(stacked_windows(), lobby.id) < 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the lobby did not come back; " << describe(stacked_windows());
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(settle());
  }

  bool under_wm() const { return m_under_wm; }
  std::string wm_name() const { return m_under_wm ? "openbox" : "none"; }

  screen_window_t lobby, oak;

private:
  std::unique_ptr<scoped_window_manager> m_wm;
  bool m_under_wm = false;
};

// Cases run once per window manager.
class ClientBoxOrder : public BoxOrderBase, public WithWindowManager {
protected:
  void SetUp() override { start_wm(GetParam()); }
};

// Cases of a table, each once per window manager.
template <class Case>
class BoxOrderTable : public BoxOrderBase,
                      public ::testing::WithParamInterface<std::tuple<window_manager_t, Case>> {
protected:
  void SetUp() override { start_wm(std::get<0>(this->GetParam())); }
  const Case& the_case() const { return std::get<1>(this->GetParam()); }
};

template <class Case>
std::string table_case_name(const ::testing::TestParamInfo<std::tuple<window_manager_t, Case>>& info)
{
  return std::string(std::get<1>(info.param).name) + "_" +
         window_manager_name({std::get<0>(info.param), info.index});
}

// --- notices, then the player clicks the table ---------------------------------------

// Alice types at the table Oak when the room's notices come (a modal bonus,
// a broadcast and a jackpot over the lobby). She clicks into the table:
// the boxes stay over it, and the chat line she types reaches the room at
// Oak. Each box she answers leaves the others in sight.
TEST_P(ClientBoxOrder, BoxStaysInSightWhenThePlayerClicksTheTable)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("Alice"));
  lobby = wait_window_containing("Lobby: logged in as Alice");
  ASSERT_NE(lobby.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));

  std::vector<screen_window_t> boxes;
  std::set<unsigned long> ids;
  for (const notice_t& n : {kBonus, kBroadcast, kJackpot}) {
    send_notice(n);
    boxes.push_back(wait_box(n.caption));
    ASSERT_NE(boxes.back().id, 0u) << "no '" << n.caption << "' came";
    ids.insert(boxes.back().id);
  }
  ASSERT_TRUE(boxes_on_top(ids)) << "when the boxes came";
  // The player clicks into the table (its chat edit) and types a line.
  ASSERT_TRUE(click_at(oak.at(chat.x + 30, chat.y + chat.height / 2)));
  EXPECT_TRUE(boxes_on_top(ids)) << "after the click on the table";
  save_screen_screenshot("box_order_click_on_the_table_" + wm_name());
  EXPECT_TRUE(keyboard_reaches(oak, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("clicked at the table", true);
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), "clicked at the table");
  EXPECT_EQ(records_of(server, 49).back().header.id(), kOak);

  // The player answers the box on top each time; each answer leaves the
  // other boxes over every window.
  while (!ids.empty()) {
    const std::vector<stacked_window_t> stack = stacked_windows();
    auto top = std::find_if(stack.rbegin(), stack.rend(), [&](const stacked_window_t& w) { return ids.count(w.id); });
    ASSERT_NE(top, stack.rend()) << "the boxes left the screen unanswered; " << describe(stack);
    const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const screen_window_t& b) { return b.id == top->id; });
    SCOPED_TRACE(box->title);
    ASSERT_NO_FATAL_FAILURE(answer_with_return(*box));
    ids.erase(box->id);
    EXPECT_TRUE(boxes_on_top(ids)) << "after '" << box->title << "' was answered";
  }
  ASSERT_NO_FATAL_FAILURE(expect_lobby_takes_input());
  quit_client();
}

// --- stacked boxes answered in either order ---------------------------------------------

struct stacked_case_t {
  const char* name;
  size_t count;      // boxes: the bounty over Oak, the bonus and the new password over the lobby
  bool lower_first;  // answered in the order they came, or the newest first
};

using ClientStackedBoxes = BoxOrderTable<stacked_case_t>;

// Alice at Oak, then two or three modal boxes of the room, answered one by
// one: answering one never hides another (each stays over every window),
// and once the last is answered the lobby and the table take input.
TEST_P(ClientStackedBoxes, BoxStaysInSightWhileTheOthersAreAnswered)
{
  const stacked_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_logged_in("Alice"));
  lobby = wait_window_containing("Lobby: logged in as Alice");
  ASSERT_NE(lobby.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));

  // Each box smaller than the one before, so that a part of each lower one
  // shows for the player to turn to.
  const std::vector<notice_t> notices = {kBounty, kBonus, kNewPassword};
  std::vector<screen_window_t> boxes;
  std::set<unsigned long> ids;
  for (size_t i = 0; i < c.count; ++i) {
    send_notice(notices[i]);
    boxes.push_back(wait_box(notices[i].caption, ids));
    ASSERT_NE(boxes.back().id, 0u) << "no '" << notices[i].caption << "' came";
    ids.insert(boxes.back().id);
  }
  ASSERT_TRUE(boxes_on_top(ids)) << "when the boxes came";
  save_screen_screenshot(std::string("box_order_stacked_") + c.name + "_" + wm_name());
  if (!c.lower_first) std::reverse(boxes.begin(), boxes.end());
  for (const screen_window_t& box : boxes) {
    SCOPED_TRACE(box.title);
    ASSERT_NO_FATAL_FAILURE(answer_with_return(box));
    ids.erase(box.id);
    EXPECT_TRUE(boxes_on_top(ids)) << "after '" << box.title << "' was answered";
  }
  // Every box answered: the table and the lobby take input.
  ASSERT_TRUE(settle());
  oak = wait_window_containing("Oak");
  const wxPoint p = visible_point(oak.id, wxRect(chat.x + 20, chat.y + 4, 20, chat.height - 8));
  ASSERT_NE(p.x, -1) << "the chat edit is covered; " << describe(stacked_windows());
  ASSERT_TRUE(click_at(p));
  ASSERT_TRUE(keyboard_reaches(oak, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  send_keys("after the boxes", true);
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the table took no chat line";
  EXPECT_EQ(text_of(records_of(server, 49).back()), "after the boxes");
  ASSERT_NO_FATAL_FAILURE(expect_lobby_takes_input());
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Interleavings, ClientStackedBoxes,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(stacked_case_t{"TwoLowerFirst", 2, true},
                                                              stacked_case_t{"TwoUpperFirst", 2, false},
                                                              stacked_case_t{"ThreeLowerFirst", 3, true},
                                                              stacked_case_t{"ThreeUpperFirst", 3, false})),
                         table_case_name<stacked_case_t>);

// --- a menu open when a modal box comes -------------------------------------------------

struct menu_case_t {
  const char* name;
  enum { ok_button, return_key, escape_key } answer;
};

using ClientMenuAndBox = BoxOrderTable<menu_case_t>;

// The player has a lobby menu open when the room's modal bonus box comes:
// the box closes the menu and the pointer is free (any program takes
// clicks), the box is on top, and OK, Return or Escape answer it; then the
// lobby takes input again.
TEST_P(ClientMenuAndBox, MenuOpenWhenABoxComes)
{
  const menu_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  lobby = wait_window_placed(wait_window_containing("Lobby: logged in as ana"));
  ASSERT_NE(lobby.id, 0u);
  const std::string titles = client->last_with_prefix("lobby: menu titles at ");
  ASSERT_FALSE(titles.empty());
  const size_t from = client->lines().size();
  ASSERT_TRUE(click_at(lobby.at(std::stoi(titles) + 8, 8)));
  ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from, 10s),
            0)
      << "the menu did not open";
  ASSERT_TRUE(move_pointer(lobby.at(std::stoi(titles) + 30, 17 + 9)));

  send_notice(kBonus);
  const screen_window_t box = wait_box("Information");
  ASSERT_NE(box.id, 0u);
  ASSERT_TRUE(settle());
  save_screen_screenshot(std::string("box_order_menu_open_") + c.name + "_" + wm_name());
  EXPECT_FALSE(pointer_grabbed()) << "the pointer stays grabbed with the box up";
  EXPECT_TRUE(boxes_on_top({box.id}));

  switch (c.answer) {
    case menu_case_t::ok_button: ASSERT_TRUE(click_at(box_button(box, 1, true))); break;
    case menu_case_t::return_key:
    case menu_case_t::escape_key: {
      ASSERT_TRUE(click_at(box.at(12, 12)));
      ASSERT_TRUE(keyboard_reaches(box, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
      wxUIActionSimulator().Char(c.answer == menu_case_t::return_key ? WXK_RETURN : WXK_ESCAPE);
      pump_events();
      break;
    }
  }
  ASSERT_TRUE(wait_gone(box.id)) << "the box took no answer";
  EXPECT_FALSE(pointer_grabbed());
  // The lobby's Cashier button acts at the first click.
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));
  EXPECT_TRUE(server.wait_for_message(1103, 20s)) << "the lobby took no click: " << client->errors();
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Interleavings, ClientMenuAndBox,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(menu_case_t{"OkButton", menu_case_t::ok_button},
                                                              menu_case_t{"Return", menu_case_t::return_key},
                                                              menu_case_t{"Escape", menu_case_t::escape_key})),
                         table_case_name<menu_case_t>);

// --- typing in a dialog when a box comes ---------------------------------------------------

struct dialog_case_t {
  const char* name;
  bool buy_in;  // the buy-in of a seat at Carpati; else Find Player
};

using ClientDialogAndBox = BoxOrderTable<dialog_case_t>;

// The player types into a dialog when the room's modal bonus box comes:
// the box opens beside the dialog, every key lands in the dialog, whose
// button still acts (it is not disabled); the box is in sight once the
// dialog is done.
TEST_P(ClientDialogAndBox, KeysStayWithTheDialog)
{
  const dialog_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  std::string dialog_title;
  wxPoint button;
  if (c.buy_in) {
    const std::map<int, wxRect> free = open_carpati();
    ASSERT_FALSE(free.empty());
    const screen_window_t table = wait_window_placed(wait_window_containing("Carpati 1"));
    ASSERT_NE(table.id, 0u);
    const wxRect seat = free.begin()->second;
    ASSERT_TRUE(click_at(table.at(seat.x + seat.width / 2, seat.y + seat.height / 2)));
    ASSERT_TRUE(wait_records(server, 70, 1)) << client->errors();
    ASSERT_TRUE(play(server, "send 70 " + id_words(kCarpati) + " " + std::to_string(free.begin()->first) + " 400"));
    dialog_title = "Buy-in";
    button = {222 + 43, 252 + 15};  // OK
  } else {
    const std::string titles = client->last_with_prefix("lobby: menu titles at ");
    ASSERT_FALSE(titles.empty());
    const size_t from = client->lines().size();
    ASSERT_TRUE(click_at(lobby.at(std::stoi(titles) + 8, 8)));
    ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from),
              0);
    // The Lobby menu's third row.
    ASSERT_TRUE(click_at(lobby.at(30, 17 + 2 * 19 + 9)));
    ASSERT_TRUE(client->next_line("lobby: find player dialog")) << client->errors();
    dialog_title = "Find Player";
    button = {342 + 43, 14 + 14};  // Find
  }
  const screen_window_t dialog = wait_window_placed(wait_window(dialog_title));
  ASSERT_NE(dialog.id, 0u);
  // The dialog the player's click opened has the keyboard: the player types
  // straight away, without a click into it.
  ASSERT_TRUE(keyboard_reaches(dialog, 10s)) << "'" << dialog_title << "' came without the keyboard: it goes to '"
                                             << keyboard_window_title() << "'";
  clear_field();
  // The buy-in's amount in euros (the table's minimum is 4.00).
  send_keys(c.buy_in ? "4" : "Ild", false);

  send_notice(kBonus);
  const screen_window_t beside = wait_box("Information");
  ASSERT_NE(beside.id, 0u) << "the bonus box never came";
  ASSERT_TRUE(settle());
  save_screen_screenshot(std::string("box_order_typing_in_") + c.name + "_" + wm_name());
  // The box opens beside the dialog, not over what the player types into.
  EXPECT_FALSE(beside.rect().Intersects(dialog.rect())) << "the box covers the dialog";
  EXPECT_TRUE(wxRect(wxPoint(0, 0), wxGetDisplaySize()).Contains(beside.rect())) << "the box is off the screen";
  EXPECT_TRUE(keyboard_reaches(dialog, 5s)) << "the box took the keyboard from the dialog: it goes to '"
                                            << keyboard_window_title() << "'";
  send_keys(c.buy_in ? ".5" : "iko", false);
  const size_t from = client->lines().size();
  ASSERT_TRUE(click_at(dialog.at(button.x, button.y)));
  if (c.buy_in) {
    EXPECT_GE(client->wait_for([](const std::string& l) { return l.rfind("dlgbuyin(): amount=", 0) == 0; }, from, 20s),
              0)
        << "OK did not act: the dialog is disabled";
    EXPECT_EQ(client->last_with_prefix("dlgbuyin(): amount="), "4.5") << "the keys typed into the amount";
    ASSERT_TRUE(wait_records(server, 55, 1, 20s)) << "the seat was not taken";
    EXPECT_EQ(records_of(server, 55).back().header.w[5], 450);
  } else {
    ASSERT_TRUE(server.wait_for_message(1091, 20s)) << "Find did not act: the dialog is disabled";
    EXPECT_EQ(records_of(server, 1091).back().payload, std::string("Ildiko\0", 7)) << "the keys typed into the name";
    const screen_window_t find = wait_window("Find Player", 5s);
    ASSERT_NE(find.id, 0u);
    ASSERT_TRUE(click_at(find.at(342 + 43, 298 + 14)));  // Close
  }
  ASSERT_TRUE(wait_gone(dialog.id, 20s)) << "the dialog stayed";
  // The bonus box shows now, over every window.
  const screen_window_t box = wait_window_placed(beside);
  ASSERT_NE(box.id, 0u) << "the bonus box went with the dialog";
  EXPECT_TRUE(boxes_on_top({box.id}));
  ASSERT_NO_FATAL_FAILURE(answer_with_return(box));
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Interleavings, ClientDialogAndBox,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(dialog_case_t{"FindPlayer", false},
                                                              dialog_case_t{"BuyIn", true})),
                         table_case_name<dialog_case_t>);

// --- two tables and a seat offer -------------------------------------------------------------

// Alice has Carpati 1 open and types chat at Oak (opened after it) when the
// room offers her a seat at Carpati: the offer raises Carpati without taking
// the keyboard, and the line she types on reaches the room at Oak. "No"
// declines at once.
TEST_P(ClientBoxOrder, KeysStayAtTheTableWhenASeatOfferRaisesAnother)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty());
  const screen_window_t carpati = wait_window_containing("Carpati 1");
  ASSERT_NE(carpati.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));

  send_keys("typed while ", false);
  const size_t from = client->lines().size();
  server.send_record(seat_offer(kCarpati, free.begin()->first, 400));
  ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: seat offer 110000 seat ", 0) == 0; },
                             from),
            0)
      << client->errors();
  const screen_window_t box = wait_box("Information");
  ASSERT_NE(box.id, 0u);
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_seat_offer_while_typing_" + wm_name());
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_TRUE(above(carpati.id, oak.id)) << "the offer did not raise its table";
  EXPECT_TRUE(keyboard_reaches(oak, 5s)) << "the offer took the keyboard: it goes to '" << keyboard_window_title()
                                         << "'";
  send_keys("the offer came", true);
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), "typed while the offer came");
  EXPECT_EQ(records_of(server, 49).back().header.id(), kOak);

  ASSERT_TRUE(click_at(box_button(wait_window_placed(box), 2, false)));
  EXPECT_TRUE(wait_records(server, 55, 1, 10s)) << "No sent no decline";
  quit_client();
}

// The same, and "Yes": the buy-in of the offered seat takes the keyboard at
// once; the amount typed goes to it, not as chat at Oak.
TEST_P(ClientBoxOrder, KeysGoToTheBuyInAfterYes)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty());
  const screen_window_t carpati = wait_window_containing("Carpati 1");
  ASSERT_NE(carpati.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));

  server.send_record(seat_offer(kCarpati, free.begin()->first, 400));
  const screen_window_t box = wait_window_placed(wait_box("Information"));
  ASSERT_NE(box.id, 0u);
  ASSERT_TRUE(click_at(box_button(box, 2, true)));
  const screen_window_t buy_in = wait_window_placed(wait_window("Buy-in"));
  ASSERT_NE(buy_in.id, 0u) << client->errors();
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_buy_in_after_yes_" + wm_name());
  EXPECT_TRUE(boxes_on_top({buy_in.id}));
  EXPECT_TRUE(above(carpati.id, oak.id)) << "the buy-in's table is under the other";
  EXPECT_TRUE(keyboard_reaches(buy_in, 5s)) << "the buy-in did not take the keyboard: it goes to '"
                                            << keyboard_window_title() << "'";
  const size_t from = client->lines().size();
  send_keys("5", true);  // euros
  EXPECT_GE(client->wait_for([](const std::string& l) { return l.rfind("dlgbuyin(): amount=", 0) == 0; }, from, 10s), 0)
      << "Return did not answer the buy-in";
  EXPECT_EQ(client->last_with_prefix("dlgbuyin(): amount="), "5");
  EXPECT_TRUE(wait_records(server, 55, 1, 10s)) << "the seat was not taken";
  if (!records_of(server, 55).empty()) {
    EXPECT_EQ(records_of(server, 55).back().header.w[5], 500);
  }
  ASSERT_TRUE(settle());
  for (const ClientRecord& r : records_of(server, 49)) ADD_FAILURE() << "typed as chat: '" << text_of(r) << "'";
  quit_client();
}

// --- several seat offers, "Yes" to the first ------------------------------------------------

struct offers_case_t {
  const char* name;
  size_t count;  // offers: Carpati 1 (answered Yes), Rila 2, Mures 3 (answered No)
};

using ClientSeatOffers = BoxOrderTable<offers_case_t>;

// Seat offers for tables without windows come in a burst; "Yes" to the
// first joins Carpati 1, whose window opens with the seat's buy-in. Every
// later offer's box stays over that table, also after the buy-in's OK, and
// its "No" declines at once.
TEST_P(ClientSeatOffers, BoxStaysInSightOverTheTableTheYesOpened)
{
  const offers_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  const std::vector<std::pair<uint64_t, int>> offers = {{kCarpati, 5}, {kRila, 2}, {kMures, 3}};
  for (size_t i = 0; i < c.count; ++i) server.send_record(seat_offer(offers[i].first, offers[i].second, 400));

  std::set<unsigned long> known;
  const screen_window_t first = wait_window_placed(wait_box("Information"));
  ASSERT_NE(first.id, 0u);
  known.insert(first.id);
  ASSERT_TRUE(click_at(box_button(first, 2, true)));
  ASSERT_TRUE(wait_records(server, 21, 1)) << "Yes did not join the table: " << client->errors();
  ASSERT_EQ(open_carpati().count(5), 1u);
  const screen_window_t table = wait_window_containing("Carpati 1");
  ASSERT_NE(table.id, 0u);
  const screen_window_t buy_in = wait_window("Buy-in");
  ASSERT_NE(buy_in.id, 0u) << client->errors();
  screen_window_t next = wait_box("Information", known);
  ASSERT_NE(next.id, 0u) << "the second offer was not asked";
  save_screen_screenshot(std::string("box_order_offers_after_yes_") + c.name + "_" + wm_name());
  EXPECT_TRUE(above(next.id, table.id)) << "the second offer's box went under the table";
  // The buy-in's OK takes the seat; the offer's box stays over the table.
  const wxPoint ok = visible_point(buy_in.id, wxRect(222 + 20, 252 + 8, 40, 14));
  ASSERT_NE(ok.x, -1) << "the buy-in's OK is covered; " << describe(stacked_windows());
  ASSERT_TRUE(click_at(ok));
  ASSERT_TRUE(wait_records(server, 55, 1, 20s)) << "the buy-in's OK took no seat";
  EXPECT_EQ(records_of(server, 55).back().header.w[4], 1);
  ASSERT_TRUE(wait_gone(buy_in.id));
  for (size_t i = 1; i < c.count; ++i) {
    SCOPED_TRACE(i);
    if (i > 1) {
      next = wait_box("Information", known);
      ASSERT_NE(next.id, 0u) << "offer " << i + 1 << " was not asked";
    }
    known.insert(next.id);
    EXPECT_TRUE(boxes_on_top({next.id})) << "the offer's box is not in sight";
    EXPECT_TRUE(above(next.id, table.id));
    const size_t declined = records_of(server, 55).size();
    const screen_window_t placed = wait_window_placed(next);
    ASSERT_NE(placed.id, 0u);
    ASSERT_TRUE(click_at(box_button(placed, 2, false)));
    // Its table has no window: the room keeps or times out the seat, the
    // client sends nothing.
    ASSERT_TRUE(wait_gone(placed.id)) << "No did not answer the offer";
    EXPECT_EQ(records_of(server, 55).size(), declined) << "a seat without a window was declined to the room";
  }
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Interleavings, ClientSeatOffers,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(offers_case_t{"Two", 2}, offers_case_t{"Three", 3})),
                         table_case_name<offers_case_t>);

// --- an answer under a later box ----------------------------------------------------------

// Alice has Carpati 1 open; the room offers her a seat there (its box over
// the table), then answers a forgotten password (a modal box over the
// lobby, whose loop runs inside the offer's). She answers the offer "No"
// (its button, or Escape once a click on the part of it that shows gave it
// the keyboard): the decline leaves at once, with the later box still up,
// and the table takes input again.
TEST_P(ClientBoxOrder, AnswerActsAtOnceUnderALaterBox)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty());
  const screen_window_t carpati = wait_window_containing("Carpati 1");
  ASSERT_NE(carpati.id, 0u);
  ASSERT_TRUE(settle());
  server.send_record(seat_offer(kCarpati, free.begin()->first, 400));
  const screen_window_t offer = wait_box("Information");
  ASSERT_NE(offer.id, 0u);
  ASSERT_TRUE(settle());
  send_notice(kNewPassword);
  const screen_window_t later = wait_box(kNewPassword.caption);
  ASSERT_NE(later.id, 0u);
  ASSERT_TRUE(boxes_on_top({offer.id, later.id}));
  save_screen_screenshot("box_order_answer_under_a_later_box_" + wm_name());

  const screen_window_t placed = wait_window_placed(offer);
  ASSERT_NE(placed.id, 0u);
  const wxPoint no = box_button(placed, 2, false);
  const wxPoint on_no = visible_point(placed.id, wxRect(no.x - placed.x - 10, no.y - placed.y - 4, 20, 8));
  if (on_no.x != -1) {
    ASSERT_TRUE(click_at(on_no));
  } else {
    const wxPoint body = visible_point(placed.id, wxRect(4, 4, placed.width - 8, placed.height - 8));
    ASSERT_NE(body.x, -1) << "the offer's box is covered; " << describe(stacked_windows());
    ASSERT_TRUE(click_at(body));
    ASSERT_TRUE(keyboard_reaches(placed, 10s)) << "a click on the offer gave it no keyboard; it goes to '"
                                               << keyboard_window_title() << "'";
    wxUIActionSimulator().Char(WXK_ESCAPE);
    pump_events();
  }
  EXPECT_TRUE(wait_records(server, 55, 1, 10s)) << "No sent no decline while the later box was up";
  EXPECT_NE(screen_window(kNewPassword.caption).id, 0u) << "the later box went";
  EXPECT_TRUE(wait_gone(offer.id)) << "the answered box stayed";
  ASSERT_NO_FATAL_FAILURE(answer_with_return(later));
  ASSERT_TRUE(wait_records(server, 55, 1, 1s));
  EXPECT_EQ(records_of(server, 55).back().header.id(), kCarpati);
  EXPECT_EQ(records_of(server, 55).back().header.w[4], 0);
  ASSERT_NO_FATAL_FAILURE(expect_lobby_takes_input());
  quit_client();
}

// --- the player's answer under a question of the room ----------------------------------------

struct question_case_t {
  const char* name;
  enum { email, table_offer } question;  // the e-mail verdict (1082) or a table offer (1094)
  bool leave;                            // the player's "Confirm leave"; else the buy-in of a seat
};

using ClientQuestionOfTheRoom = BoxOrderTable<question_case_t>;

// The player answers a dialog of theirs (the buy-in of a seat at Carpati 1,
// or "Yes" to leave it) while a question of the room that came after it is
// open (over the lobby): the answer acts at once, the record leaving while
// the question is still up; the question stays in sight, and quitting with
// it open still ends the client.
TEST_P(ClientQuestionOfTheRoom, AnswerActsAtOnceUnderARoomQuestion)
{
  const question_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Carol"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty());
  const screen_window_t table = wait_window_placed(wait_window_containing("Carpati 1"));
  ASSERT_NE(table.id, 0u);
  const int seat = free.begin()->first;
  const wxRect at = free.begin()->second;
  ASSERT_TRUE(click_at(table.at(at.x + at.width / 2, at.y + at.height / 2)));
  ASSERT_TRUE(wait_records(server, 70, 1)) << client->errors();
  ASSERT_TRUE(play(server, "send 70 " + id_words(kCarpati) + " " + std::to_string(seat) + " 400"));
  screen_window_t mine = wait_window_placed(wait_window("Buy-in"));
  ASSERT_NE(mine.id, 0u);
  if (c.leave) {
    // Seated first; then the table's Leave asks.
    ASSERT_TRUE(click_at(mine.at(222 + 43, 252 + 15)));
    ASSERT_TRUE(wait_records(server, 55, 1)) << client->errors();
    ASSERT_TRUE(play(server, "send 1024 " + id_words(kCarpati) + " " + std::to_string(seat) + "\nsend 1026 " +
                                 id_words(kCarpati) + " " + std::to_string(seat) + " : hex " + kCarolJoins));
    ASSERT_TRUE(client->seen_line("table 110000: own seat " + std::to_string(seat))) << client->errors();
    ASSERT_TRUE(settle());
    const wxPoint leave = visible_point(table.id, wxRect(44 + 8, 8 + 6, 14, 14));
    ASSERT_NE(leave.x, -1) << "the table's Leave is covered; " << describe(stacked_windows());
    ASSERT_TRUE(click_at(leave));
    mine = wait_window_placed(wait_box("Confirm leave"));
    ASSERT_NE(mine.id, 0u) << "Leave did not ask";
  }
  ASSERT_TRUE(keyboard_reaches(mine, 10s)) << "'" << mine.title << "' came without the keyboard: it goes to '"
                                           << keyboard_window_title() << "'";
  const size_t sent = records_of(server, c.leave ? 22 : 55).size();

  // The room's question comes while the player's dialog is open.
  screen_window_t question;
  if (c.question == question_case_t::email) {
    send_notice({1082, {1}, "", "Error"});
    question = wait_box("Error");
  } else {
    ASSERT_TRUE(play(server, "send 1094 2065 0x0A000000 0 0x1100"));
    question = wait_window_where([](const screen_window_t& w) { return w.width == 440 && w.height == 236; }, 30s);
  }
  ASSERT_NE(question.id, 0u) << "the room's question never came";
  ASSERT_TRUE(settle());
  save_screen_screenshot(std::string("box_order_answer_under_a_question_") + c.name + "_" + wm_name());
  if (c.question == question_case_t::email) {
    EXPECT_TRUE(boxes_on_top({question.id})) << "the question is not in sight";
  }
  EXPECT_TRUE(above(mine.id, table.id)) << "the player's dialog went under its table";
  EXPECT_TRUE(keyboard_reaches(mine, 5s)) << "the question took the keyboard: it goes to '" << keyboard_window_title()
                                          << "'";

  // The player answers: the buy-in's amount typed and Return, or Return to
  // "Confirm leave" (Yes).
  if (!c.leave) {
    clear_field();
    send_keys("5", false);
  }
  send_keys("", true);
  ASSERT_TRUE(wait_records(server, c.leave ? 22 : 55, sent + 1, 10s))
      << "the answer sent nothing while the question was open";
  bool question_up = false;
  for (const screen_window_t& w : screen_windows()) question_up = question_up || w.id == question.id;
  EXPECT_TRUE(question_up) << "the question left the screen unanswered";
  const ClientRecord r = records_of(server, c.leave ? 22 : 55).back();
  EXPECT_EQ(r.header.id(), kCarpati);
  if (!c.leave) {
    EXPECT_EQ(r.header.w[5], 500) << "the keys typed into the amount";
  }
  EXPECT_TRUE(wait_gone(mine.id)) << "the answered dialog stayed";
  ASSERT_TRUE(settle());
  for (const ClientRecord& chat : records_of(server, 49)) ADD_FAILURE() << "typed as chat: '" << text_of(chat) << "'";
  // The program ends with the question open: it is cancelled.
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, ClientQuestionOfTheRoom,
    ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                       ::testing::Values(question_case_t{"BuyInUnderEmail", question_case_t::email, false},
                                         question_case_t{"LeaveUnderEmail", question_case_t::email, true},
                                         question_case_t{"BuyInUnderTableOffer", question_case_t::table_offer, false},
                                         question_case_t{"LeaveUnderTableOffer", question_case_t::table_offer, true})),
    table_case_name<question_case_t>);

// --- keys typed in each language through a box ---------------------------------------------

struct typed_case_t {
  const char* name;  // the client's language
  const char* before;  // typed at the table before the box comes
  const char* after;   // typed on while it is up, then Enter
  const char* later;   // typed once it is answered, then Enter
};

using ClientTypedLanguages = BoxOrderTable<typed_case_t>;

// A player of each language, in the client of that language, types a chat
// line at Oak when the room's modal bonus box comes: the keys typed on land
// in the chat edit and the line reaches the room whole, in the language's
// code page. The player turns to the box, answers it with Return, and the
// next line typed goes to the table again.
TEST_P(ClientTypedLanguages, KeysStayWithTheTableThroughABoxInEveryLanguage)
{
  const typed_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_client(std::string("[registry]\nlast_loginname=Alice\nlanguage=") + c.name + "\n"));
  ASSERT_TRUE(log_in(*client)) << client->errors();
  // The lobby's title is in the language: found by its size.
  lobby = wait_window_where([](const screen_window_t& w) { return w.width == 1000 && w.height == 700; });
  ASSERT_NE(lobby.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));
  const codepage_t cp = codepage_for_language(c.name);
  auto wire = [&](const std::string& utf8) { return codepage_from_text(wxString::FromUTF8(utf8.c_str()), cp); };

  ASSERT_TRUE(send_text(c.before, false));
  std::set<unsigned long> known;
  for (const screen_window_t& w : screen_windows()) known.insert(w.id);
  send_notice(kBonus);
  const screen_window_t box = wait_window_where([&](const screen_window_t& w) { return !known.count(w.id); }, 30s);
  ASSERT_NE(box.id, 0u) << "the bonus box never came";
  ASSERT_TRUE(settle());
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_TRUE(keyboard_reaches(oak, 5s)) << "the box took the keyboard: it goes to '" << keyboard_window_title()
                                         << "'";
  ASSERT_TRUE(send_text(c.after, true));
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), wire(std::string(c.before) + c.after));
  save_screen_screenshot(std::string("box_order_typed_") + c.name + "_" + wm_name());

  ASSERT_NO_FATAL_FAILURE(answer_with_return(box));
  EXPECT_TRUE(keyboard_reaches(oak, 10s)) << "the keyboard did not go back to the table: it goes to '"
                                          << keyboard_window_title() << "'";
  ASSERT_TRUE(send_text(c.later, true));
  ASSERT_TRUE(wait_records(server, 49, 2, 10s)) << "the line typed after the box never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), wire(c.later));
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, ClientTypedLanguages,
    ::testing::Combine(
        ::testing::Values(window_manager_t::none, window_manager_t::openbox),
        ::testing::Values(typed_case_t{"ro", "Ce flop frumos, ", "îmi țin perechea de ași!", "Știu, mâna asta e a mea"},
                          typed_case_t{"hu", "Szép flop, ", "megtartom az ászpárt!", "Köszönöm, ügyes húzás volt"},
                          typed_case_t{"de", "Schöner Flop, ", "ich halte das Asse-Paar!", "Grüße, gut gespielt"},
                          typed_case_t{"bg", "Хубав флоп, ", "държа чифт аса!", "Благодаря, добре изиграно"})),
    table_case_name<typed_case_t>);

// --- the room's windows and boxes leave the keyboard -----------------------------------------

using ClientRoomTable = BoxOrderTable<typed_case_t>;

// Oak's snapshot again, as the room sends it when it joins the player to
// the table anew (the JOIN_OK of table_turn_chat).
void send_oak_snapshot(GameServer& server)
{
  for (script_step_t step : room_scenario("table_turn_chat.txt"))
    if (step.kind == script_step_t::kSend && step.header.msg() == 1021) {
      std::string error;
      EXPECT_TRUE(run_game_script(server, {step}, error)) << error;
      return;
    }
  ADD_FAILURE() << "table_turn_chat.txt sends no JOIN_OK";
}

// A player of each language types a chat line at Oak when the room opens
// the table Carpati 1 (a table it moves the player to) and then sends it a
// second snapshot: the new table takes no keyboard, opens beside Oak, not
// over it, and the line reaches the room at Oak whole.
TEST_P(ClientRoomTable, RoomTableLeavesTheKeyboard)
{
  const typed_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_client(std::string("[registry]\nlast_loginname=Alice\nlanguage=") + c.name + "\n"));
  ASSERT_TRUE(log_in(*client)) << client->errors();
  lobby = wait_window_where([](const screen_window_t& w) { return w.width == 1000 && w.height == 700; });
  ASSERT_NE(lobby.id, 0u);
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));
  const codepage_t cp = codepage_for_language(c.name);
  auto wire = [&](const std::string& utf8) { return codepage_from_text(wxString::FromUTF8(utf8.c_str()), cp); };

  ASSERT_TRUE(send_text(c.before, false));
  ASSERT_FALSE(open_carpati().empty());
  const screen_window_t carpati = wait_window_placed(wait_window_containing("Carpati 1"));
  ASSERT_NE(carpati.id, 0u);
  ASSERT_TRUE(settle());
  save_screen_screenshot(std::string("room_table_opened_") + c.name + "_" + wm_name());
  EXPECT_TRUE(keyboard_reaches(oak, 5s)) << "the room's table took the keyboard: it goes to '"
                                         << keyboard_window_title() << "'";
  oak = wait_window_placed(oak);
  EXPECT_FALSE(carpati.x == oak.x && carpati.y == oak.y) << "the room's table opened exactly over Oak";
  EXPECT_GE(stack_index(stacked_windows(), carpati.id), 0) << describe(stacked_windows());
  ASSERT_TRUE(send_text(c.after, false));

  ASSERT_FALSE(open_carpati().empty());  // the room's snapshot of it again
  ASSERT_TRUE(settle());
  EXPECT_TRUE(keyboard_reaches(oak, 5s)) << "the snapshot took the keyboard: it goes to '" << keyboard_window_title()
                                         << "'";
  ASSERT_TRUE(send_text(c.later, true));
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), wire(std::string(c.before) + c.after + c.later));
  EXPECT_EQ(records_of(server, 49).back().header.id(), kOak);
  EXPECT_EQ(records_of(server, 49).size(), 1u);
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, ClientRoomTable,
    ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                       ::testing::Values(typed_case_t{"ro", "Ce flop frumos, ", "îmi țin ", "perechea de ași!"},
                                         typed_case_t{"bg", "Хубав флоп, ", "държа ", "чифт аса!"},
                                         typed_case_t{"de", "Schöner Flop, ", "ich halte ", "das Asse-Paar!"})),
    table_case_name<typed_case_t>);

struct record_box_case_t {
  const char* name;
  int msg;
  uint64_t table;  // the record's table (0: a lobby record)
  std::vector<int32_t> words;  // words 3 to 7
  std::chrono::seconds wait;   // how long the box may take (a timer's)
};

using ClientRecordBox = BoxOrderTable<record_box_case_t>;

// Alice sits at Oak and types a chat line at Carpati 1 when a record's box
// comes: an account error record's (over the lobby), a table record's (her
// sit-out time-out at Oak), and the question of the close timer a closed
// table starts at Oak ("Yes" first). The box stays on top and takes no key:
// the space and the Return she types go into Carpati's chat, the line
// reaches the room whole, and the box is still up, unanswered.
TEST_P(ClientRecordBox, RecordBoxLeavesTheKeyboard)
{
  const record_box_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_FALSE(open_carpati().empty());
  ASSERT_TRUE(settle());
  const screen_window_t carpati = wait_window_placed(wait_window_containing("Carpati 1"));
  ASSERT_NE(carpati.id, 0u);
  // The chat edit lies where Oak's does.
  ASSERT_TRUE(click_at(carpati.at(chat.x + 30, chat.y + chat.height / 2)));
  ASSERT_TRUE(keyboard_reaches(carpati, 10s)) << "Carpati never had the keyboard; it goes to '"
                                              << keyboard_window_title() << "'";
  ASSERT_TRUE(send_text("the box ", false));

  std::set<unsigned long> known;
  for (const screen_window_t& w : screen_windows()) known.insert(w.id);
  tableEventOut h = server_record(c.msg);
  h.set_id(c.table);
  for (size_t i = 0; i < c.words.size() && i < 5; ++i) h.w[i + 3] = c.words[i];
  server.send_record(h);
  const screen_window_t box = wait_window_where([&](const screen_window_t& w) { return !known.count(w.id); },
                                                c.wait + 30s);
  ASSERT_NE(box.id, 0u) << "no box came";
  ASSERT_TRUE(settle());
  save_screen_screenshot(std::string("record_box_") + c.name + "_" + wm_name());
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_TRUE(keyboard_reaches(carpati, 5s)) << "the box took the keyboard: it goes to '" << keyboard_window_title()
                                             << "'";
  ASSERT_TRUE(send_text("came, typed on", true));
  ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
  EXPECT_EQ(text_of(records_of(server, 49).back()), "the box came, typed on");
  EXPECT_EQ(records_of(server, 49).back().header.id(), kCarpati);
  ASSERT_TRUE(settle());
  EXPECT_NE(screen_window(box.title).id, 0u) << "a key typed for the chat answered the box";
  EXPECT_TRUE(records_of(server, 22).empty()) << "the table was left";
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, ClientRecordBox,
    ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                       ::testing::Values(record_box_case_t{"AccountError", 20053, 0, {}, 0s},
                                         record_box_case_t{"SitOutTimeOut", 1095, kOak, {0, 2}, 0s},
                                         record_box_case_t{"CloseTimer", 1078, kOak, {0}, 60s})),
    table_case_name<record_box_case_t>);

// A room's modal box over Oak disables it; the room then joins the player
// to Oak again (a second JOIN_OK with its snapshot). Oak stays disabled
// under its box: a line typed into its chat does not reach the room.
TEST_P(ClientBoxOrder, ASecondJoinLeavesTheTableUnderItsBox)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));
  send_notice(kBounty);
  const screen_window_t box = wait_box(kBounty.caption);
  ASSERT_NE(box.id, 0u);
  send_oak_snapshot(server);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(boxes_on_top({box.id}));
  save_screen_screenshot("second_join_under_box_" + wm_name());
  // The player clicks into Oak's chat and types a line.
  oak = wait_window_placed(oak);
  const wxPoint p = visible_point(oak.id, wxRect(chat.x + 10, chat.y + 2, chat.width - 20, chat.height - 4));
  ASSERT_NE(p.x, -1) << "Oak's chat is covered; " << describe(stacked_windows());
  ASSERT_TRUE(click_at(p));
  send_keys("under the box", true);
  ASSERT_TRUE(settle());
  for (const ClientRecord& r : records_of(server, 49)) ADD_FAILURE() << "typed under the box: '" << text_of(r) << "'";
  EXPECT_NE(screen_window(box.title).id, 0u);
  quit_client();
}

// --- the login dialog takes the keyboard -----------------------------------------------------

// The pointer rests off every window; the player types the password and
// Return without a click. The room refuses "wrong1": Return answers the
// refusal box, and the password typed into the dialog that opens again
// logs in.
TEST_P(ClientBoxOrder, LoginTakesTheKeyboardAtStartAndAfterARefusal)
{
  ASSERT_TRUE(server.start(kTestServerPort));
  ASSERT_TRUE(play(server, "reply_if 20 4 wrong1 20047 1"));
  ASSERT_TRUE(install_lobby_room(server));
  folder = std::make_unique<ClientFolder>(MORVASK_BINARY_DIR, "[registry]\nlast_loginname=ana\n");
  client = std::make_unique<ClientProcess>(MORVASK_CLIENT, folder->path(), runtime.path());
  ASSERT_TRUE(client->started());
  ASSERT_TRUE(move_pointer({1275, 1019}));
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();
  auto login_dialog = [&](const std::set<unsigned long>& known) {
    return wait_window_where(
        [&](const screen_window_t& w) { return w.width == 400 && w.height == 250 && !known.count(w.id); });
  };
  // The dialog comes centred over the lobby, wherever the lobby lies.
  auto expect_centred = [&](const screen_window_t& d) {
    const screen_window_t lobby_now = wait_window_placed(wait_window_containing("Morvask Hold'em Lobby"));
    ASSERT_NE(lobby_now.id, 0u);
    const wxPoint dc(d.x + d.width / 2, d.y + d.height / 2);
    const wxPoint lc(lobby_now.x + lobby_now.width / 2, lobby_now.y + lobby_now.height / 2);
    EXPECT_LE(std::abs(dc.x - lc.x), 24) << "the login dialog is not centred over the lobby";
    EXPECT_LE(std::abs(dc.y - lc.y), 40) << "the login dialog is not centred over the lobby";
  };
  const screen_window_t dialog = wait_window_placed(login_dialog({}));
  ASSERT_NE(dialog.id, 0u);
  expect_centred(dialog);
  EXPECT_TRUE(boxes_on_top({dialog.id}));
  ASSERT_TRUE(keyboard_reaches(dialog, 10s)) << "the login dialog did not take the keyboard: it goes to '"
                                             << keyboard_window_title() << "'";
  send_keys("wrong1", true);
  ASSERT_TRUE(wait_records(server, 20, 1, 20s)) << "no login reached the room";
  EXPECT_EQ(records_of(server, 20).back().payload.substr(0, 11), std::string("ana\0wrong1\0", 11));

  const screen_window_t refusal = wait_window_placed(wait_box("Error"));
  ASSERT_NE(refusal.id, 0u) << client->errors();
  save_screen_screenshot("box_order_login_refused_" + wm_name());
  EXPECT_TRUE(keyboard_reaches(refusal, 10s)) << "the refusal box did not take the keyboard: it goes to '"
                                              << keyboard_window_title() << "'";
  send_keys("", true);
  ASSERT_TRUE(wait_gone(refusal.id)) << "Return did not answer the refusal";
  ASSERT_TRUE(client->next_line("lobby: login dialog")) << client->errors();
  const screen_window_t again = wait_window_placed(login_dialog({dialog.id}));
  ASSERT_NE(again.id, 0u);
  expect_centred(again);
  ASSERT_TRUE(keyboard_reaches(again, 10s)) << "the login dialog did not take the keyboard again: it goes to '"
                                            << keyboard_window_title() << "'";
  send_keys("secret12", true);
  ASSERT_TRUE(wait_records(server, 20, 2, 20s)) << "the second login never reached the room";
  EXPECT_EQ(records_of(server, 20).back().payload.substr(0, 13), std::string("ana\0secret12\0", 13));
  EXPECT_TRUE(client->next_line("login_ok()", 20s)) << client->errors();
  quit_client();
}

// --- the player's own boxes take the keyboard -------------------------------------------------

// Seated at Carpati 1, the player clicks Exit: the question takes the
// keyboard; "No" keeps the table, and the next Exit asks again.
TEST_P(ClientBoxOrder, ExitAfterNoAsksAgainAndTakesTheKeyboard)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Carol"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty());
  const screen_window_t table = wait_window_placed(wait_window_containing("Carpati 1"));
  ASSERT_NE(table.id, 0u);
  const int seat = free.begin()->first;
  const wxRect at = free.begin()->second;
  ASSERT_TRUE(click_at(table.at(at.x + at.width / 2, at.y + at.height / 2)));
  ASSERT_TRUE(wait_records(server, 70, 1)) << client->errors();
  ASSERT_TRUE(play(server, "send 70 " + id_words(kCarpati) + " " + std::to_string(seat) + " 400"));
  const screen_window_t buy_in = wait_window_placed(wait_window("Buy-in"));
  ASSERT_NE(buy_in.id, 0u);
  ASSERT_TRUE(click_at(buy_in.at(222 + 43, 252 + 15)));
  ASSERT_TRUE(wait_records(server, 55, 1)) << client->errors();
  ASSERT_TRUE(play(server, "send 1024 " + id_words(kCarpati) + " " + std::to_string(seat) + "\nsend 1026 " +
                               id_words(kCarpati) + " " + std::to_string(seat) + " : hex " + kCarolJoins));
  ASSERT_TRUE(client->seen_line("table 110000: own seat " + std::to_string(seat))) << client->errors();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(settle());
    ASSERT_NO_FATAL_FAILURE(show_lobby());
    const wxPoint exit = visible_point(lobby.id, wxRect(886 + 30, 650 + 8, 36, 12));
    ASSERT_NE(exit.x, -1) << "the lobby's Exit is covered; " << describe(stacked_windows());
    ASSERT_TRUE(click_at(exit));
    const screen_window_t question = wait_window_placed(wait_window("Warning", 20s));
    ASSERT_NE(question.id, 0u) << "Exit did not ask";
    EXPECT_TRUE(boxes_on_top({question.id}));
    EXPECT_TRUE(keyboard_reaches(question, 10s)) << "the question did not take the keyboard: it goes to '"
                                                 << keyboard_window_title() << "'";
    ASSERT_TRUE(click_at(box_button(question, 2, false)));
    ASSERT_TRUE(wait_gone(question.id));
  }
  ASSERT_TRUE(settle());
  EXPECT_TRUE(records_of(server, 22).empty()) << "No left the table";
  quit_client();
}

// A transfer the room makes, from the cashier: the confirmation and the
// success box each take the keyboard and answer Return; the transfer
// leaves at the confirmation's Return.
TEST_P(ClientBoxOrder, CashierBoxesTakeTheKeyboard)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));  // Cashier
  const std::string prefix = "cashier: transfer tab at ";
  const int at = client->wait_for([&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  ASSERT_GE(at, 0) << client->errors();
  wxRect tab, button;
  ASSERT_EQ(std::sscanf(client->lines()[size_t(at)].c_str() + prefix.size(), "%d,%d %dx%d, transfer button at %d,%d %dx%d",
                        &tab.x, &tab.y, &tab.width, &tab.height, &button.x, &button.y, &button.width, &button.height),
            8);
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 handed on")) << client->errors();
  const screen_window_t cashier = wait_window_placed(wait_window("Cashier"));
  ASSERT_NE(cashier.id, 0u);
  ASSERT_TRUE(click_at(cashier.at(tab.x + tab.width / 2, tab.y + tab.height / 2)));
  ASSERT_TRUE(click_at(cashier.at(button.x + button.width / 2, button.y + button.height / 2)));
  ASSERT_NE(wait_window_placed(wait_window("Transfer Real Money")).id, 0u);
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 42 + 12}, "Bogdan", false));
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 76 + 12}, "Iasi", false));
  ASSERT_TRUE(type_into("Transfer Real Money", {160 + 20, 110 + 12}, "10", true));

  const screen_window_t confirm = wait_window_placed(wait_window("Confirm money transfer", 30s));
  ASSERT_NE(confirm.id, 0u) << client->errors();
  EXPECT_TRUE(boxes_on_top({confirm.id}));
  EXPECT_TRUE(keyboard_reaches(confirm, 10s)) << "the confirmation did not take the keyboard: it goes to '"
                                              << keyboard_window_title() << "'";
  send_keys("", true);
  EXPECT_TRUE(wait_records(server, 69, 1, 10s)) << "Return did not confirm the transfer";
  const screen_window_t success = wait_window_placed(wait_window("Success", 30s));
  ASSERT_NE(success.id, 0u) << client->errors();
  save_screen_screenshot("box_order_cashier_success_" + wm_name());
  EXPECT_TRUE(boxes_on_top({success.id}));
  EXPECT_TRUE(keyboard_reaches(success, 10s)) << "the success box did not take the keyboard: it goes to '"
                                              << keyboard_window_title() << "'";
  send_keys("", true);
  EXPECT_TRUE(wait_gone(success.id)) << "Return did not answer the success box";
  quit_client();
}

// Find Player searched twice by keys alone: a name and Return, the answer,
// another name and Return, then Escape. The field has the keyboard again
// when each answer comes, so the second name replaces the first, and
// Escape closes the dialog.
TEST_P(ClientBoxOrder, FindPlayerKeepsTheKeyboard)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  const std::string titles = client->last_with_prefix("lobby: menu titles at ");
  ASSERT_FALSE(titles.empty());
  size_t from = client->lines().size();
  ASSERT_TRUE(click_at(lobby.at(std::stoi(titles) + 8, 8)));
  ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from), 0);
  // The Lobby menu's third row.
  ASSERT_TRUE(click_at(lobby.at(30, 17 + 2 * 19 + 9)));
  ASSERT_TRUE(client->next_line("lobby: find player dialog")) << client->errors();
  const screen_window_t dialog = wait_window_placed(wait_window("Find Player"));
  ASSERT_NE(dialog.id, 0u);
  ASSERT_TRUE(keyboard_reaches(dialog, 10s)) << "Find Player came without the keyboard: it goes to '"
                                             << keyboard_window_title() << "'";
  size_t asked = 0;
  for (const std::string name : {"Ildiko", "Bogdan"}) {
    SCOPED_TRACE(name);
    from = client->lines().size();
    send_keys(name, true);
    ASSERT_TRUE(wait_records(server, 1091, ++asked, 20s)) << "Return did not ask the room";
    EXPECT_EQ(records_of(server, 1091).back().payload, name + '\0') << "the keys typed into the name";
    ASSERT_GE(client->wait_for([](const std::string& l) { return l.rfind("find player: ", 0) == 0; }, from, 20s), 0)
        << "the answer did not come";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(keyboard_reaches(dialog, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
  }
  save_screen_screenshot("box_order_find_player_twice_" + wm_name());
  wxUIActionSimulator().Char(WXK_ESCAPE);
  EXPECT_TRUE(wait_gone(dialog.id, 20s)) << "Escape did not close Find Player";
  ASSERT_TRUE(settle());
  EXPECT_EQ(records_of(server, 1091).size(), asked) << "a key asked the room again";
  quit_client();
}

// The player types a bonus code into the open cashier when the room's bonus
// notice comes (a box of the cashier's): it opens beside the cashier and
// stays in sight; every letter typed on lands in the field and the
// cashier's Claim button acts, with the box still up.
TEST_P(ClientBoxOrder, CashierKeepsItsKeysUnderTheRoomsBonus)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  ASSERT_TRUE(click_at(lobby.at(834 + 75, 562 + 15)));  // Cashier
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 handed on")) << client->errors();
  const screen_window_t cashier = wait_window_placed(wait_window("Cashier"));
  ASSERT_NE(cashier.id, 0u);
  ASSERT_TRUE(settle());
  // The claim field (the skin's rect_e_claimbonus) and the Claim button.
  ASSERT_TRUE(type_into("Cashier", {514 + 20, 400 + 12}, "WEL", false));

  send_notice(kBonus);
  const screen_window_t box = wait_window_placed(wait_box(kBonus.caption));
  ASSERT_NE(box.id, 0u) << "the bonus box never came";
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_cashier_keeps_its_keys_" + wm_name());
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_FALSE(box.rect().Intersects(cashier.rect())) << "the box covers the cashier";
  EXPECT_TRUE(wxRect(wxPoint(0, 0), wxGetDisplaySize()).Contains(box.rect())) << "the box is off the screen";
  EXPECT_TRUE(keyboard_reaches(cashier, 5s)) << "the box took the keyboard from the cashier: it goes to '"
                                             << keyboard_window_title() << "'";
  send_keys("COME", false);
  ASSERT_TRUE(click_at(cashier.at(514 + 125, 430 + 15)));  // Claim instant bonus
  ASSERT_TRUE(wait_records(server, 1144, 1, 20s)) << "Claim did not act: the cashier is disabled";
  const std::string payload = records_of(server, 1144).back().payload;
  EXPECT_EQ(payload.substr(0, payload.find('\0')), "WELCOME") << "the keys typed into the claim field";
  // The box is still in sight, and answered it goes.
  EXPECT_TRUE(boxes_on_top({box.id})) << "after the claim";
  ASSERT_NO_FATAL_FAILURE(answer_with_return(box));
  quit_client();
}

// --- a box up, then the player opens a dialog; the room's windows under a dialog --------

// Whether the windows `a` and `b` (frames included) overlap on the screen.
::testing::AssertionResult clear_of(unsigned long a, unsigned long b)
{
  const std::vector<stacked_window_t> stack = stacked_windows();
  const int i = stack_index(stack, a), j = stack_index(stack, b);
  if (i < 0 || j < 0) return ::testing::AssertionFailure() << "not both on the screen; " << describe(stack);
  const wxRect ra = stack[size_t(i)].outer, rb = stack[size_t(j)].outer;
  if (ra.Intersects(rb))
    return ::testing::AssertionFailure() << "'" << stack[size_t(i)].title << "' at " << ra.x << "," << ra.y << " "
                                         << ra.width << "x" << ra.height << " overlaps '" << stack[size_t(j)].title
                                         << "' at " << rb.x << "," << rb.y << " " << rb.width << "x" << rb.height;
  return ::testing::AssertionSuccess();
}

// The player opens Find Player from the lobby's menu (its third row) and
// types `name` into it; its window.
screen_window_t open_find_player_and_type(ClientProcess& client, const screen_window_t& lobby, const std::string& name)
{
  const std::string titles = client.last_with_prefix("lobby: menu titles at ");
  EXPECT_FALSE(titles.empty());
  if (titles.empty()) return {};
  const size_t from = client.lines().size();
  EXPECT_TRUE(click_at(lobby.at(std::stoi(titles) + 8, 8)));
  EXPECT_GE(client.wait_for([](const std::string& l) { return l.rfind("lobby: menu cover at ", 0) == 0; }, from), 0)
      << "the lobby's menu did not open";
  EXPECT_TRUE(click_at(lobby.at(30, 17 + 2 * 19 + 9)));
  EXPECT_TRUE(client.next_line("lobby: find player dialog")) << client.errors();
  const screen_window_t find = wait_window_placed(wait_window("Find Player"));
  EXPECT_NE(find.id, 0u);
  if (!find.id) return {};
  EXPECT_TRUE(keyboard_reaches(find, 10s)) << "Find Player came without the keyboard: it goes to '"
                                           << keyboard_window_title() << "'";
  clear_field();
  send_keys(name, false);
  return find;
}

// The rest of the name typed on, then Find: the whole name reaches the
// room; then the dialog is closed.
void find_and_close(GameServer& server, const screen_window_t& find, const std::string& rest, const std::string& whole)
{
  EXPECT_TRUE(keyboard_reaches(find, 5s)) << "the keyboard left Find Player: it goes to '" << keyboard_window_title()
                                          << "'";
  send_keys(rest, false);
  ASSERT_TRUE(click_at(find.at(342 + 43, 14 + 14)));  // Find
  ASSERT_TRUE(server.wait_for_message(1091, 20s)) << "Find did not act: the dialog is covered or disabled";
  EXPECT_EQ(records_of(server, 1091).back().payload, whole + std::string(1, '\0')) << "the keys typed into the name";
  ASSERT_TRUE(click_at(find.at(342 + 43, 298 + 14)));  // Close
}

// Two seat offers come in a burst; "Yes" to the first opens Carpati 1 with
// the seat's buy-in, over which the second offer was already waiting: it
// moves beside the buy-in, stays in sight, and the amount typed goes to the
// buy-in.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogBuyInAfterYes)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  server.send_record(seat_offer(kCarpati, 5, 400));
  server.send_record(seat_offer(kRila, 2, 400));
  const screen_window_t first = wait_window_placed(wait_box("Information"));
  ASSERT_NE(first.id, 0u);
  ASSERT_TRUE(click_at(box_button(first, 2, true)));
  ASSERT_TRUE(wait_records(server, 21, 1)) << "Yes did not join the table: " << client->errors();
  ASSERT_EQ(open_carpati().count(5), 1u);
  const screen_window_t buy_in = wait_window_placed(wait_window("Buy-in"));
  ASSERT_NE(buy_in.id, 0u) << client->errors();
  const screen_window_t second = wait_box("Information", {first.id});
  ASSERT_NE(second.id, 0u) << "the second offer was not asked";
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_offer_beside_the_buy_in_" + wm_name());
  EXPECT_TRUE(clear_of(second.id, buy_in.id)) << "the offer covers the buy-in";
  EXPECT_TRUE(boxes_on_top({second.id}));
  EXPECT_TRUE(wxRect(wxPoint(0, 0), wxGetDisplaySize()).Contains(wait_window_placed(second).rect()))
      << "the box is off the screen";
  // The amount field and Maximum show; the player clicks into the field
  // and types the amount.
  EXPECT_NE(visible_point(buy_in.id, wxRect(28, 146, 168 + 236, 28)).x, -1) << "Maximum or the amount is covered";
  const size_t from = client->lines().size();
  ASSERT_TRUE(type_into("Buy-in", {264 + 100, 148 + 12}, "", false));
  clear_field();
  send_keys("5", true);  // euros
  EXPECT_GE(client->wait_for([](const std::string& l) { return l.rfind("dlgbuyin(): amount=", 0) == 0; }, from, 10s), 0)
      << "Return did not answer the buy-in";
  EXPECT_EQ(client->last_with_prefix("dlgbuyin(): amount="), "5");
  ASSERT_TRUE(wait_records(server, 55, 1, 10s)) << "the seat was not taken";
  EXPECT_EQ(records_of(server, 55).back().header.w[5], 500);
  ASSERT_TRUE(wait_gone(buy_in.id));
  EXPECT_TRUE(boxes_on_top({second.id}));
  ASSERT_TRUE(click_at(box_button(wait_window_placed(second), 2, false)));
  ASSERT_TRUE(wait_gone(second.id)) << "No did not answer the offer";
  quit_client();
}

// A broadcast is up over the lobby when the player opens the cashier: the
// box moves beside the cashier and stays over it; the cashier has the
// keyboard.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogCashier)
{
  // Under Openbox the box, raised back over the cashier the window manager
  // activated, takes the activation, and the cashier takes it back over it.
  if (under_wm()) GTEST_SKIP() << "the cashier ends over the box under a window manager";
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  send_notice(kBroadcast);
  const screen_window_t box = wait_window_placed(wait_box("Broadcast Message"));
  ASSERT_NE(box.id, 0u);
  ASSERT_TRUE(settle());
  const wxPoint button = lobby.at(834 + 75, 562 + 15);  // Cashier
  ASSERT_FALSE(box.rect().Contains(button)) << "the box lies over the lobby's Cashier button";
  ASSERT_TRUE(click_at(button));
  ASSERT_TRUE(client->next_line("lobby: cashier record 1103 handed on")) << client->errors();
  const screen_window_t cashier = wait_window_placed(wait_window("Cashier"));
  ASSERT_NE(cashier.id, 0u);
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_broadcast_beside_the_cashier_" + wm_name());
  EXPECT_TRUE(clear_of(box.id, cashier.id)) << "the cashier and the box overlap";
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_TRUE(keyboard_reaches(cashier, 5s)) << "the cashier did not take the keyboard: it goes to '"
                                             << keyboard_window_title() << "'";
  ASSERT_NO_FATAL_FAILURE(answer_with_return(wait_window_placed(box)));
  quit_client();
}

// The player types a name into Find Player when the room opens a
// tournament's window: it opens under the dialog, which keeps the keys.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogTourneyWindowUnderIt)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  const screen_window_t find = open_find_player_and_type(*client, lobby, "Ild");
  ASSERT_NE(find.id, 0u);
  ASSERT_EQ(play_until_send(server, "tourney_room.txt", 1072).header.w[0], 1072);
  const screen_window_t tourney = wait_window("Tourney #5 Lobby");
  ASSERT_NE(tourney.id, 0u) << client->errors();
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_tourney_under_find_player_" + wm_name());
  EXPECT_TRUE(above(find.id, tourney.id)) << "the tournament's window covers Find Player";
  // A window manager gives the keyboard to a window mapped without a user
  // time: the player turns back to the name (a click into it).
  if (under_wm()) {
    ASSERT_TRUE(type_into("Find Player", {130 + 150, 16 + 12}, "", false));
  }
  ASSERT_NO_FATAL_FAILURE(find_and_close(server, find, "iko", "Ildiko"));
  ASSERT_TRUE(wait_gone(find.id, 20s));
  quit_client();
}

// Alice's turn comes again at Oak while she types a name into Find Player
// over the lobby: the turn raises Oak under the dialog, which keeps the
// keys.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogTurnRaisesTheTableUnderIt)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  ASSERT_TRUE(settle());
  ASSERT_NO_FATAL_FAILURE(show_lobby());
  const std::string titles = client->last_with_prefix("lobby: menu titles at ");
  ASSERT_FALSE(titles.empty());
  ASSERT_NE(visible_point(lobby.id, wxRect(std::stoi(titles) + 4, 3, 8, 10)).x, -1)
      << "the lobby's menu is covered; " << describe(stacked_windows());
  const screen_window_t find = open_find_player_and_type(*client, lobby, "Ild");
  ASSERT_NE(find.id, 0u);
  const size_t from = client->lines().size();
  ASSERT_TRUE(play(server, "send 1045 5120 0 21 10 990 5"));  // YOUR_TURN
  EXPECT_GE(client->wait_for([](const std::string& l) { return l.find("' raised by the room") != std::string::npos; },
                             from, 20s),
            0)
      << "the turn raised no table";
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_turn_under_find_player_" + wm_name());
  EXPECT_TRUE(above(find.id, oak.id)) << "the turn raised the table over Find Player";
  ASSERT_NO_FATAL_FAILURE(find_and_close(server, find, "iko", "Ildiko"));
  ASSERT_TRUE(wait_gone(find.id, 20s));
  quit_client();
}

// A broadcast is up over the lobby when the room opens a table (which
// minimises the lobby under a window manager): the box stays on the screen
// over the table.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogLobbyMinimisedKeepsItsBox)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  send_notice(kBroadcast);
  const screen_window_t box = wait_window_placed(wait_box("Broadcast Message"));
  ASSERT_NE(box.id, 0u);
  ASSERT_FALSE(open_carpati().empty());
  const screen_window_t table = wait_window_placed(wait_window_containing("Carpati 1"));
  ASSERT_NE(table.id, 0u);
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_table_opens_with_a_lobby_box_" + wm_name());
  EXPECT_TRUE(boxes_on_top({box.id})) << "the box left the screen with the lobby";
  EXPECT_TRUE(above(box.id, table.id));
  ASSERT_NO_FATAL_FAILURE(answer_with_return(wait_window_placed(box)));
  quit_client();
}

// The lobby has its modal bonus box and Oak a box of its own when the
// player clicks the table: both boxes stay in sight.
TEST_P(ClientBoxOrder, BoxBesideALaterDialogClickOnATableWithItsOwnBox)
{
  // Under Openbox the lobby's box, raised back over the table clicked, takes
  // the activation, and the table takes it back over it.
  if (under_wm()) GTEST_SKIP() << "the table ends over the lobby's box under a window manager";
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Alice"));
  wxRect chat;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  send_notice(kBonus);
  const screen_window_t bonus = wait_box("Information");
  ASSERT_NE(bonus.id, 0u);
  send_notice(kBounty);
  const screen_window_t bounty = wait_box("Congratulations");
  ASSERT_NE(bounty.id, 0u);
  ASSERT_TRUE(settle());
  oak = wait_window_placed(oak);
  const wxPoint p = visible_point(oak.id, wxRect(chat.x, chat.y, chat.width, chat.height));
  ASSERT_NE(p.x, -1) << "Oak's chat is covered; " << describe(stacked_windows());
  ASSERT_TRUE(click_at(p));
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_click_on_a_table_with_its_box_" + wm_name());
  EXPECT_TRUE(boxes_on_top({bonus.id, bounty.id}));
  ASSERT_NO_FATAL_FAILURE(answer_with_return(wait_window_placed(bounty)));
  ASSERT_NO_FATAL_FAILURE(answer_with_return(wait_window_placed(bonus)));
  ASSERT_NO_FATAL_FAILURE(expect_lobby_takes_input());
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientBoxOrder, MORVASK_WINDOW_MANAGERS);

// --- a press or a drag when a box comes ---------------------------------------------------

struct press_case_t {
  const char* name;
  enum { slider_arrow, slider_thumb, chat_selection, seat_menu } press;
};

using ClientPressAndBox = BoxOrderTable<press_case_t>;

// Alice at Oak, on her turn, holds the raise slider's arrow, drags its
// thumb or a selection in the chat edit, or has Bob's seat menu open, when
// the room's bounty box comes over the table and disables it: the press
// ends with the box. The raise stops where it was, no longer follows the
// pointer after the box (no button held), and is what the raise sends; the
// selection ends where it stood, so the letter typed after the box takes
// its place only; the seat menu closes.
TEST_P(ClientPressAndBox, DragEndsWithTheBox)
{
  const press_case_t& c = the_case();
  ASSERT_NO_FATAL_FAILURE(start_logged_in("Alice"));
  lobby = wait_window_containing("Lobby: logged in as Alice");
  ASSERT_NE(lobby.id, 0u);
  wxRect chat, track, arrow;
  ASSERT_NO_FATAL_FAILURE(open_oak(chat));
  const std::string slider_prefix = "table: raise slider at ";
  const int slider_at =
      client->wait_for([&](const std::string& l) { return l.rfind(slider_prefix, 0) == 0; }, 0, 20s);
  ASSERT_GE(slider_at, 0) << client->errors();
  const std::string slider = client->lines()[size_t(slider_at)].substr(slider_prefix.size());
  ASSERT_EQ(std::sscanf(slider.c_str(), "%d,%d %dx%d, its right arrow at %d,%d %dx%d", &track.x, &track.y,
                        &track.width, &track.height, &arrow.x, &arrow.y, &arrow.width, &arrow.height),
            8)
      << slider;
  ASSERT_TRUE(settle());
  oak = wait_window_placed(oak);
  ASSERT_NE(oak.id, 0u);

  // Settled, with every line the client wrote until then read.
  const auto settle_and_read = [&] {
    const size_t from = client->lines().size();
    if (!settle()) return false;
    return client->wait_line("lobby: record 1141", from, 20s) >= 0;
  };
  // The raise amounts the table showed from line `from` up to `to`.
  const std::string amount = "table: raise amount ";
  const auto amounts_after = [&](size_t from, size_t to = size_t(-1)) {
    std::vector<std::string> seen;
    for (size_t i = from; i < std::min(to, client->lines().size()); ++i)
      if (client->lines()[i].rfind(amount, 0) == 0) seen.push_back(client->lines()[i].substr(amount.size()));
    return seen;
  };
  const int slider_y = track.y + track.height / 2;
  wxUIActionSimulator sim;
  size_t from = client->lines().size();
  switch (c.press) {
    case press_case_t::slider_arrow:
      ASSERT_TRUE(move_pointer(oak.at(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)));
      sim.MouseDown();
      // The arrow repeats while it is held: the raise moves on.
      ASSERT_GE(client->wait_for([&](const std::string&) { return amounts_after(from).size() >= 2; }, from, 20s), 0)
          << "the held arrow did not move the raise";
      break;
    case press_case_t::slider_thumb:
      // The thumb (24 px wide) stands at the left end of the track.
      ASSERT_TRUE(move_pointer(oak.at(track.x + 12, slider_y)));
      sim.MouseDown();
      ASSERT_TRUE(settle());
      for (int dx = 8; dx <= 40; dx += 8) ASSERT_TRUE(move_pointer(oak.at(track.x + 12 + dx, slider_y)));
      ASSERT_GE(client->wait_for([&](const std::string& l) { return l.rfind(amount, 0) == 0; }, from, 20s), 0)
          << "the dragged thumb did not move the raise";
      break;
    case press_case_t::chat_selection: {
      ASSERT_NO_FATAL_FAILURE(click_oak_chat(chat));
      send_keys("hello world", false);
      const int y = chat.y + chat.height / 2;
      // From the end of the line leftwards, over its last letters.
      ASSERT_TRUE(move_pointer(oak.at(chat.x + chat.width - 4, y)));
      sim.MouseDown();
      for (int x = chat.x + chat.width - 12; x >= chat.x + 48; x -= 12) ASSERT_TRUE(move_pointer(oak.at(x, y)));
      // Into "hello w|orld"; the toolkit may join moves, so the last one
      // again once the client has taken those before.
      ASSERT_TRUE(settle());
      ASSERT_TRUE(move_pointer(oak.at(chat.x + 44, y)));
      ASSERT_TRUE(settle());
      break;
    }
    case press_case_t::seat_menu: {
      const std::string seats = client->last_with_prefix("table 1400: seats ");
      std::stringstream places(seats);
      wxRect bob;
      for (std::string place; places >> place;) {
        int seat = -1;
        if (std::sscanf(place.c_str(), "%d=%d,%d,%d,%d", &seat, &bob.x, &bob.y, &bob.width, &bob.height) == 5 &&
            seat == 1)
          break;
      }
      ASSERT_FALSE(bob.IsEmpty()) << "no place of Bob's seat in '" << seats << "'";
      ASSERT_TRUE(move_pointer(oak.at(bob.x + bob.width / 2, bob.y + bob.height / 2)));
      sim.MouseClick(wxMOUSE_BTN_RIGHT);
      ASSERT_GE(client->wait_line("table: seat menu of seat 1 open", from, 20s), 0) << "no seat menu opened";
      break;
    }
  }

  from = client->lines().size();
  send_notice(kBounty);
  const screen_window_t box = wait_box("Congratulations");
  ASSERT_NE(box.id, 0u) << "the bounty box never came";
  const int shown = client->wait_for(
      [](const std::string& l) { return l.rfind("window order: 'Congratulations' shown", 0) == 0; }, from, 20s);
  ASSERT_GE(shown, 0);
  // A press that went on behind the box would keep the screen moving.
  settle_and_read();
  save_screen_screenshot(std::string("box_order_press_") + c.name + "_" + wm_name());
  EXPECT_TRUE(amounts_after(size_t(shown)).empty()) << "the raise ran on behind the box to "
                                                    << amounts_after(size_t(shown)).back();
  if (c.press == press_case_t::seat_menu)
    EXPECT_GE(client->wait_line("table: seat menu closed", size_t(shown), 10s), 0) << "the seat menu stayed open";
  else
    sim.MouseUp();
  EXPECT_TRUE(boxes_on_top({box.id}));
  EXPECT_FALSE(pointer_grabbed()) << "the pointer stays grabbed with the box up";
  const std::vector<std::string> before_box = amounts_after(0, size_t(shown));
  ASSERT_NO_FATAL_FAILURE(answer_with_return(box));

  // After the box, with no button held.
  switch (c.press) {
    case press_case_t::slider_arrow:
    case press_case_t::slider_thumb: {
      ASSERT_TRUE(keyboard_reaches(oak, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
      for (int x = track.x + 4; x < track.GetRight(); x += 12) ASSERT_TRUE(move_pointer(oak.at(x, slider_y)));
      ASSERT_TRUE(settle_and_read());
      EXPECT_TRUE(amounts_after(size_t(shown)).empty())
          << "the slider followed the pointer after the box to " << amounts_after(size_t(shown)).back();
      // The raise sends the amount the slider stopped at (on top of the
      // 10 Alice's call brings her to).
      const wxRect edit = [&] {
        wxRect r;
        std::sscanf(client->last_with_prefix("table: raise edit at ").c_str(), "%d,%d %dx%d", &r.x, &r.y, &r.width,
                    &r.height);
        return r;
      }();
      ASSERT_TRUE(click_at(oak.at(edit.x + edit.width / 2, edit.y + edit.height / 2)));
      ASSERT_TRUE(keyboard_reaches(oak, 10s));
      send_keys("", true);
      ASSERT_TRUE(wait_records(server, 32, 1, 10s)) << "no raise reached the room";
      ASSERT_FALSE(before_box.empty());
      std::string stopped = before_box.back();  // "1,000"
      stopped.erase(std::remove(stopped.begin(), stopped.end(), ','), stopped.end());
      EXPECT_EQ(records_of(server, 32).front().header.w[3] + 10, std::stoi(stopped))
          << "the raise is not where the slider stopped";
      break;
    }
    case press_case_t::chat_selection: {
      ASSERT_TRUE(keyboard_reaches(oak, 10s)) << "the keyboard went to '" << keyboard_window_title() << "'";
      const int y = chat.y + chat.height / 2;
      for (int x = chat.x + 30; x >= chat.x + 2; x -= 7) ASSERT_TRUE(move_pointer(oak.at(x, y)));
      ASSERT_TRUE(settle());
      send_keys("X", true);
      ASSERT_TRUE(wait_records(server, 49, 1, 10s)) << "the chat line never reached the room";
      const std::string line = text_of(records_of(server, 49).back());
      // The letters before the selection stay; the letter replaced it.
      EXPECT_EQ(line.substr(0, 5), "hello") << "the selection followed the pointer after the box: '" << line << "'";
      EXPECT_EQ(line.back(), 'X') << line;
      EXPECT_LT(line.size(), std::string("hello world").size()) << "the selection was lost: '" << line << "'";
      break;
    }
    case press_case_t::seat_menu: break;
  }
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(Interleavings, ClientPressAndBox,
                         ::testing::Combine(::testing::Values(window_manager_t::none, window_manager_t::openbox),
                                            ::testing::Values(press_case_t{"SliderArrow", press_case_t::slider_arrow},
                                                              press_case_t{"SliderThumb", press_case_t::slider_thumb},
                                                              press_case_t{"ChatSelection", press_case_t::chat_selection},
                                                              press_case_t{"SeatMenu", press_case_t::seat_menu})),
                         table_case_name<press_case_t>);

// --- boxes on a small screen --------------------------------------------------------------

// The client on a screen of 800 x 600 (the X server's screen made that size
// before the window manager and the client start).
class ClientSmallScreen : public BoxOrderBase, public WithWindowManager {
protected:
  void SetUp() override
  {
    m_screen = std::make_unique<scoped_screen_size>(kWidth, kHeight);
    ASSERT_TRUE(m_screen->ok()) << m_screen->error();
    start_wm(GetParam());
  }
  void TearDown() override
  {
    BoxOrderBase::TearDown();
    m_screen.reset();
  }

  static constexpr int kWidth = 800, kHeight = 600;

private:
  std::unique_ptr<scoped_screen_size> m_screen;
};

// Four notices of the room come one after another: each box lies wholly on
// the screen, its frame included, with its OK button clear of the other
// boxes; a click on it answers that box and no other.
TEST_P(ClientSmallScreen, BoxesOnASmallScreen)
{
  ASSERT_NO_FATAL_FAILURE(start_logged_in("ana"));
  lobby = wait_window_containing("Lobby: logged in as ana");
  ASSERT_NE(lobby.id, 0u);
  std::vector<screen_window_t> boxes;
  for (const notice_t& n : {kBonus, kNewPassword, kBroadcast, kJackpot}) {
    send_notice(n);
    boxes.push_back(wait_box(n.caption));
    ASSERT_NE(boxes.back().id, 0u) << "no '" << n.caption << "' came";
  }
  ASSERT_TRUE(settle());
  save_screen_screenshot("box_order_small_screen_" + wm_name());
  const wxRect screen(0, 0, kWidth, kHeight);
  const std::vector<stacked_window_t> stack = stacked_windows();
  for (screen_window_t& box : boxes) {
    box = wait_window_placed(box);
    ASSERT_NE(box.id, 0u);
    const int at = stack_index(stack, box.id);
    ASSERT_GE(at, 0) << "'" << box.title << "' is off the screen; " << describe(stack);
    const wxRect outer = stack[size_t(at)].outer;
    EXPECT_TRUE(screen.Contains(outer)) << "'" << box.title << "' at " << outer.x << "," << outer.y << " "
                                        << outer.width << "x" << outer.height << " is not wholly on the screen";
    // Its OK button (84 x 26): no window above it covers any of it.
    const wxPoint ok = box_button(box, 1, true);
    const wxRect button(ok.x - 42, ok.y - 13, 84, 26);
    for (size_t i = size_t(at) + 1; i < stack.size(); ++i)
      EXPECT_FALSE(stack[i].outer.Intersects(button))
          << "'" << stack[i].title << "' covers the OK button of '" << box.title << "'; " << describe(stack);
  }
  // Each box answered at a click on its OK button, the newest first.
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    SCOPED_TRACE(box->title);
    ASSERT_TRUE(click_at(box_button(*box, 1, true)));
    ASSERT_TRUE(wait_gone(box->id)) << "the click did not answer '" << box->title << "'";
    for (auto other = box + 1; other != boxes.rend(); ++other)
      EXPECT_NE(stack_index(stacked_windows(), other->id), -1) << "the click answered '" << other->title << "' too";
  }
  quit_client();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ClientSmallScreen, MORVASK_WINDOW_MANAGERS);

}  // namespace
