// Seats as a player takes and leaves them through the lobby: the exit of a
// seated player, and seats the room reserves from waiting lists (record 54),
// each asked and each answer sent back to the room.
#include "support/client_room.h"
#include "support/screen_input.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kCarpati = 0x110000;  // "Carpati 1", the room's first Hold'em table
constexpr uint64_t kRila = 0x120000;     // "Rila 2"
constexpr uint64_t kMures = 0x130000;    // "Mures 3"
constexpr uint64_t kOlt = 0x140000;      // "Olt 4"

// USER_JOINED's seat record (pokerSeatState) of the player Carol with 600
// chips, as the room's seating scenario sends it.
const char* const kCarolJoins =
    "4361726f6c00000000000000000000000000000009000000580200000000000000000000000000000000000000000000fefefefefefefefe"
    "436c756a0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

std::string id_words(uint64_t id)
{
  return std::to_string(uint32_t(id)) + " " + std::to_string(uint32_t(id >> 32));
}

// A click on the first (Yes) or second (No) button of a two-button box:
// the skin's 84 x 26 buttons, 16 px apart, centred, their bottom 14 px
// above the box's.
bool click_box_button(const screen_window_t& box, bool first)
{
  if (!box.id) return false;
  const int left = (box.width - (2 * 84 + 16)) / 2;
  return click_at(box.at(left + (first ? 0 : 84 + 16) + 42, box.height - 14 - 13));
}

class ClientSeating : public ClientRoomTest {
protected:
  // Logged in as `name`, with the seven lists in (record 54 needs the
  // offered table's row).
  void start_with_lists(const std::string& name)
  {
    ASSERT_NO_FATAL_FAILURE(start_logged_in(name));
    int lists = 0;
    ASSERT_GE(client->wait_for([&](const std::string& l) { return l == "lobby: record 1023" && ++lists == 7; }), 0)
        << client->errors();
  }

  // The room opens "Carpati 1" (its snapshot, the answer to a join); the
  // free seats as the window reports them, by seat index.
  std::map<int, wxRect> open_carpati()
  {
    std::map<int, wxRect> free;
    for (const auto& [seat, p] : open_carpati_seats(server, *client)) free[seat] = wxRect(p.x, p.y, p.width, p.height);
    return free;
  }

  // A click on a free seat of the table window; the room reserves it with
  // the minimum buy-in 400 and the buy-in dialog opens.
  void click_seat(const screen_window_t& table, int seat, const wxRect& at)
  {
    const size_t asked = records_of(server, 70).size();
    ASSERT_TRUE(click_at(table.at(at.x + at.width / 2, at.y + at.height / 2)));
    ASSERT_TRUE(wait_records(server, 70, asked + 1)) << client->errors();
    EXPECT_EQ(records_of(server, 70).back().header.w[3], seat);
    ASSERT_TRUE(play(server, "send 70 " + id_words(kCarpati) + " " + std::to_string(seat) + " 400"));
    ASSERT_NE(wait_window("Buy-in").id, 0u) << client->errors();
  }

  // The buy-in dialog's OK (the amount it suggests).
  void buy_in_ok()
  {
    const screen_window_t dialog = wait_window("Buy-in");
    ASSERT_NE(dialog.id, 0u);
    ASSERT_TRUE(click_at(dialog.at(222 + 43, 252 + 15)));
  }

  // Records 55 (take or decline a reserved seat) the room has had.
  std::vector<ClientRecord> seat_answers() const { return records_of(server, 55); }
};

// A player seated at a table clicks Exit: the lobby asks first. No keeps
// the client and the table, and the next Exit asks again at once; Yes
// leaves the table and the client.
TEST_F(ClientSeating, ExitWhileSeatedAsksFirstNoKeepsTheTableYesLeaves)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("Carol"));
  const screen_window_t lobby = wait_window_containing("Lobby: logged in as Carol");
  ASSERT_NE(lobby.id, 0u);
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_FALSE(free.empty()) << client->errors();
  const screen_window_t table = wait_window_containing("Carpati 1");
  ASSERT_NE(table.id, 0u);

  // Sit down: a click on a free seat, OK in the buy-in dialog, and the room
  // seats the player.
  const int seat = free.begin()->first;
  ASSERT_NO_FATAL_FAILURE(click_seat(table, seat, free.begin()->second));
  ASSERT_NO_FATAL_FAILURE(buy_in_ok());
  ASSERT_TRUE(wait_records(server, 55, 1)) << client->errors();
  EXPECT_EQ(seat_answers()[0].header.w[4], 1);
  ASSERT_TRUE(play(server, "send 1024 " + id_words(kCarpati) + " " + std::to_string(seat) + "\nsend 1026 " +
                               id_words(kCarpati) + " " + std::to_string(seat) + " : hex " + kCarolJoins));
  const std::string seated = "table 110000: own seat " + std::to_string(seat);
  ASSERT_TRUE(client->seen_line(seated)) << client->errors();

  // Exit: the room says the player is in no tournament, and the lobby asks.
  ASSERT_TRUE(click_at(lobby.at(886 + 48, 650 + 14)));
  ASSERT_TRUE(client->next_line("lobby: asked the room about the player's tourneys")) << client->errors();
  ASSERT_NE(wait_window("Warning", 20s).id, 0u) << "exit while seated did not ask: " << client->errors();
  save_screen_screenshot("exit_while_seated_question");
  ASSERT_TRUE(click_box_button(wait_window_placed(wait_window("Warning")), false));
  ASSERT_TRUE(wait_window_gone("Warning"));
  // No: nothing left, the client and the table stay.
  server.send_record(server_record(1141));
  ASSERT_TRUE(client->next_line("ytping...")) << client->errors();
  EXPECT_EQ(client->index_of("lobby: quit"), -1);
  EXPECT_TRUE(records_of(server, 22).empty());
  EXPECT_NE(screen_window("Carpati 1").id, 0u);

  // The player's next Exit asks again at once (the room is not asked
  // again), and so after every "No"; Yes leaves the table and ends the
  // client.
  const auto exit_questions = [&] {
    int n = 0;
    for (const ClientRecord& r : records_of(server, 1122)) n += r.header.w[1] == 1;
    return n;
  };
  for (int no = 0; no < 2; ++no) {
    SCOPED_TRACE(no);
    ASSERT_TRUE(click_at(lobby.at(886 + 48, 650 + 14)));
    ASSERT_NE(wait_window("Warning", 20s).id, 0u) << "one Exit after No did not ask: " << client->errors();
    ASSERT_TRUE(click_box_button(wait_window("Warning"), false));
    ASSERT_TRUE(wait_window_gone("Warning"));
    EXPECT_EQ(exit_questions(), 1);
  }
  server.send_record(server_record(1141));
  ASSERT_TRUE(client->next_line("ytping...")) << client->errors();
  EXPECT_EQ(client->index_of("lobby: quit"), -1);
  EXPECT_NE(screen_window("Carpati 1").id, 0u);
  ASSERT_TRUE(click_at(lobby.at(886 + 48, 650 + 14)));
  ASSERT_NE(wait_window("Warning", 20s).id, 0u) << client->errors();
  ASSERT_TRUE(click_box_button(wait_window_placed(wait_window("Warning")), true));
  EXPECT_EQ(client->wait_exit(), 0) << client->errors();
  ASSERT_FALSE(records_of(server, 22).empty());
  EXPECT_EQ(records_of(server, 22)[0].header.id(), kCarpati);
}

// Seats offered from three waiting lists in a burst, with repeats: each
// offer is asked once, one box after the other. None of the tables has a
// window: No leaves the reservation to the room (nothing is sent), Yes
// joins the table (21). Offers of a seat outside the table are refused as
// they come.
TEST_F(ClientSeating, SeatOffersInABurstAreAskedOneAfterTheOther)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  auto offer = [&](uint64_t id, int seat) {
    tableEventOut h = server_record(54);
    h.set_id(id);
    h.w[3] = seat;
    h.w[4] = 400;
    return h;
  };
  // Answers one box: the offer named in its asked line, Yes or No. The next
  // box comes at once, with the same title: each is told by its window.
  unsigned long last_box = 0;
  auto answer = [&](size_t& from, uint64_t expected, bool yes) {
    unsigned long long id = 0;
    int seat = 0;
    const int at = client->wait_for(
        [&](const std::string& l) {
          return l.size() > 6 && l.compare(l.size() - 6, 6, " asked") == 0 &&
                 std::sscanf(l.c_str(), "lobby: seat offer %llX seat %d", &id, &seat) == 2;
        },
        from);
    ASSERT_GE(at, 0) << "no seat offer was asked: " << client->errors();
    from = size_t(at) + 1;
    EXPECT_EQ(id, expected);
    const screen_window_t box =
        wait_window_where([&](const screen_window_t& w) { return w.title == "Information" && w.id != last_box; });
    ASSERT_NE(box.id, 0u);
    last_box = box.id;
    // The box is mapped before it has its place: the client centres it
    // once it has its size, and a window manager places it too. A click
    // made before then lands beside the button (on a loaded machine the
    // move can come a good while after the map).
    char answered[80];
    std::snprintf(answered, sizeof answered, "lobby: seat offer %llX seat %d answered %s", id, seat, yes ? "yes" : "no");
    // A click made while the box still moved is made again where it is now;
    // a click on a box that stayed put must answer it.
    for (screen_window_t clicked;;) {
      const screen_window_t placed = wait_window_placed(box);
      ASSERT_NE(placed.id, 0u) << "the box did not stay put";
      ASSERT_NE(placed.rect(), clicked.rect()) << "the click on the box's button was not answered: " << client->errors();
      ASSERT_TRUE(click_box_button(placed, yes));
      clicked = placed;
      if (client->wait_line(answered, from, 10s) >= 0) break;
    }
  };

  // Two tables, both declined.
  size_t from = client->lines().size();
  server.send_record(offer(kRila, 2));
  server.send_record(offer(kMures, 3));
  ASSERT_NO_FATAL_FAILURE(answer(from, kRila, false));
  ASSERT_NO_FATAL_FAILURE(answer(from, kMures, false));

  // Three tables and repeats of two of them: No, Yes, No. Two offers of
  // seats the tables do not have come first: refused, never asked.
  server.send_record(offer(kRila, 10));
  server.send_record(offer(kMures, -1));
  server.send_record(offer(kRila, 4));
  server.send_record(offer(kMures, 5));
  server.send_record(offer(kRila, 4));
  server.send_record(offer(kOlt, 6));
  server.send_record(offer(kMures, 5));
  ASSERT_NO_FATAL_FAILURE(answer(from, kRila, false));
  save_screen_screenshot("seat_offers_second_of_three");
  ASSERT_NO_FATAL_FAILURE(answer(from, kMures, true));
  ASSERT_NO_FATAL_FAILURE(answer(from, kOlt, false));
  ASSERT_TRUE(wait_records(server, 21, 1)) << client->errors();

  // Nothing more is asked: a ping after the last answer comes back first
  // (its echo also follows anything the answers sent).
  const size_t pings = records_of(server, 1141).size();
  server.send_record(server_record(1141));
  ASSERT_TRUE(client->next_line("ytping...")) << client->errors();
  ASSERT_TRUE(wait_records(server, 1141, pings + 1)) << client->errors();
  int asked = 0;
  for (const std::string& l : client->lines())
    asked += l.rfind("lobby: seat offer ", 0) == 0 && l.compare(l.size() - 6, 6, " asked") == 0;
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(client->count("lobby: seat offer 120000 seat 4 again: asked once"), 1);
  EXPECT_EQ(client->count("lobby: seat offer 130000 seat 5 again: asked once"), 1);
  int refused = 0;
  for (const std::string& l : client->lines())
    refused += l.rfind("lobby: seat offer 120000 seat 10 refused: the table has ", 0) == 0 ||
               l.rfind("lobby: seat offer 130000 seat -1 refused: the table has ", 0) == 0;
  EXPECT_EQ(refused, 2);

  EXPECT_TRUE(seat_answers().empty()) << "a seat without a window was declined to the room";
  const std::vector<ClientRecord> joins = records_of(server, 21);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].header.id(), kMures);

  quit_client();
}

// Seats offered from waiting lists and declined (No), by whether the
// offered table's window is open: over its window the room hears the
// decline (55, words 4 and 5 zero) with the table password it always reads,
// empty: a single 0 byte. Asked without the table's window, nothing is sent
// (the room keeps or times out its own reservation), even while another
// table's window is open.
TEST_F(ClientSeating, SeatDeclineReachesTheRoomOnlyFromTheTablesWindow)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  const struct {
    const char* what;
    uint64_t table;
    int seat;
    bool open_first;  // the room opens the table's window before the offer
    bool declined;    // record 55 reaches the room
  } rows[] = {
      {"no window open", kRila, 2, false, false},
      {"the table's window open", kCarpati, 3, true, true},
      {"only another table's window open", kMures, 4, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.open_first) {
      ASSERT_FALSE(open_carpati().empty()) << client->errors();
      ASSERT_NE(wait_window_containing("Carpati 1").id, 0u);
    }
    const size_t answers = seat_answers().size();
    const size_t pings = records_of(server, 1141).size();
    const size_t from = client->lines().size();
    tableEventOut h = server_record(54);
    h.set_id(row.table);
    h.w[3] = row.seat;
    h.w[4] = 400;
    server.send_record(h);
    const screen_window_t box = wait_window_placed(wait_window("Information"));
    ASSERT_NE(box.id, 0u) << client->errors();
    if (row.open_first) save_screen_screenshot("seat_decline_over_the_table");
    ASSERT_TRUE(click_box_button(box, false));
    char answered[80];
    std::snprintf(answered, sizeof answered, "lobby: seat offer %llX seat %d answered no",
                  static_cast<unsigned long long>(row.table), row.seat);
    ASSERT_GE(client->wait_line(answered, from), 0) << client->errors();
    ASSERT_TRUE(wait_window_gone("Information"));
    // The ping's echo follows whatever the answer sent.
    server.send_record(server_record(1141));
    ASSERT_TRUE(wait_records(server, 1141, pings + 1)) << client->errors();
    const std::vector<ClientRecord> sent = seat_answers();
    if (!row.declined) {
      EXPECT_EQ(sent.size(), answers) << "declined to the room without the table's window";
      continue;
    }
    ASSERT_EQ(sent.size(), answers + 1) << "the room did not hear the decline";
    const ClientRecord& decline = sent.back();
    EXPECT_EQ(decline.header.id(), row.table);
    EXPECT_EQ(decline.header.w[3], row.seat);
    EXPECT_EQ(decline.header.w[4], 0);
    EXPECT_EQ(decline.header.w[5], 0);
    EXPECT_TRUE(decline.had_length);
    EXPECT_EQ(decline.payload, std::string(1, '\0')) << "the empty table password";
  }
  quit_client();
}

// The player has clicked a seat and its buy-in dialog is open when the room
// offers another seat of the table from its waiting list. Yes: the open
// dialog gives way (its seat is declined to the room), the offered seat's
// dialog opens, and its OK takes the offered seat.
TEST_F(ClientSeating, SeatOffersYesWhileTheBuyInIsOpenTakesTheOfferedSeat)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_GE(free.size(), 2u) << client->errors();
  const screen_window_t table = wait_window_containing("Carpati 1");
  ASSERT_NE(table.id, 0u);
  const int clicked = free.begin()->first;
  const int offered = std::next(free.begin())->first;
  ASSERT_NO_FATAL_FAILURE(click_seat(table, clicked, free.begin()->second));

  tableEventOut h = server_record(54);
  h.set_id(kCarpati);
  h.w[3] = offered;
  h.w[4] = 500;
  server.send_record(h);
  ASSERT_NE(wait_window("Information").id, 0u) << client->errors();
  save_screen_screenshot("seat_offer_over_open_buy_in");
  ASSERT_TRUE(click_box_button(wait_window_placed(wait_window("Information")), true));

  // The clicked seat is declined, and the offered seat's dialog comes.
  ASSERT_TRUE(wait_records(server, 55, 1, 20s)) << "the room heard nothing: " << client->errors();
  EXPECT_EQ(seat_answers()[0].header.w[3], clicked);
  EXPECT_EQ(seat_answers()[0].header.w[4], 0);
  ASSERT_TRUE(client->seen_line("table: the open buy-in gives way to seat " + std::to_string(offered)));
  ASSERT_NE(wait_window("Buy-in").id, 0u) << client->errors();
  save_screen_screenshot("seat_offer_buy_in");
  ASSERT_NO_FATAL_FAILURE(buy_in_ok());
  ASSERT_TRUE(wait_records(server, 55, 2)) << client->errors();
  const ClientRecord taken = seat_answers()[1];
  EXPECT_EQ(taken.header.id(), kCarpati);
  EXPECT_EQ(taken.header.w[3], offered);
  EXPECT_EQ(taken.header.w[4], 1);
  EXPECT_GE(taken.header.w[5], 500);

  quit_client();
}

// A seat offered at a table whose window is not open: Yes joins the table
// (21); once the room has opened it (its snapshot), the reserved seat's
// buy-in dialog comes by itself over the table, with the offer's minimum,
// and its OK takes the offered seat.
TEST_F(ClientSeating, SeatOffersYesWithoutTheWindowOpensItsBuyIn)
{
  ASSERT_NO_FATAL_FAILURE(start_with_lists("ana"));
  constexpr int kOffered = 5;
  tableEventOut h = server_record(54);
  h.set_id(kCarpati);
  h.w[3] = kOffered;
  h.w[4] = 500;
  server.send_record(h);
  ASSERT_TRUE(click_box_button(wait_window_placed(wait_window("Information")), true));
  ASSERT_TRUE(wait_records(server, 21, 1)) << "the table was not joined: " << client->errors();
  EXPECT_EQ(records_of(server, 21).back().header.id(), kCarpati);
  // The room answers the join with the table's snapshot.
  const std::map<int, wxRect> free = open_carpati();
  ASSERT_EQ(free.count(kOffered), 1u) << "the offered seat is not free in the room's snapshot";
  ASSERT_NE(wait_window("Buy-in").id, 0u) << "the reserved seat's buy-in did not come: " << client->errors();
  ASSERT_TRUE(wait_screen_still());
  save_screen_screenshot("seat_offer_buy_in_after_join");
  // Over the table window, which opened with it.
  const std::vector<screen_window_t> shown = screen_windows();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().title, "Buy-in") << "the buy-in opened under '" << shown.back().title << "'";
  EXPECT_TRUE(records_of(server, 70).empty()) << "the reserved seat was asked for again";
  ASSERT_NO_FATAL_FAILURE(buy_in_ok());
  ASSERT_TRUE(wait_records(server, 55, 1)) << client->errors();
  const ClientRecord taken = seat_answers()[0];
  EXPECT_EQ(taken.header.id(), kCarpati);
  EXPECT_EQ(taken.header.w[3], kOffered);
  EXPECT_EQ(taken.header.w[4], 1);
  EXPECT_GE(taken.header.w[5], 500);
  quit_client();
}

}  // namespace
