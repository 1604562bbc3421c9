// The table model around a hand, records in and effects out: the option box
// that lasts one hand, the seat records that take a seat out of the hand,
// the table cleared when a hand ends, a tournament's new stakes taken at
// the next hand, the hand histories (where they go, a hand finished before
// a re-join), a waiting-list seat kept for the window, and the title.
#include "table/table_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/skin_path.h"
#include "net/msg_ids.h"
#include "scripted_hand.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/turn_buttons.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

class HandLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  wxString login = "Alice";
  int reserved_seat = -1;  // a seat accepted from the waiting list
  money_t reserved_min = 0;
  int reservations_taken = 0;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }  // 2008-03-05 20:00:00 CET
  std::optional<hh_tournament_t> tournament_row(uint64_t) const override { return hh_tournament_t{0, false, 100, 10}; }
  bool take_seat_reservation(uint64_t, int32_t& seat, money_t& min_buyin) override
  {
    if (reserved_seat < 0) return false;
    ++reservations_taken;
    seat = reserved_seat;
    min_buyin = reserved_min;
    reserved_seat = -1;
    return true;
  }
};

int count(const table_effects_t& fx, table_effect_kind k)
{
  int n = 0;
  for (const auto& e : fx) n += e.kind == k;
  return n;
}

std::string read_text(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class HandCourse : public testing::Test {
protected:
  table_effects_t feed(CTableModel& m, const tableEventOut& h, const std::string& payload = {})
  {
    return m.handle(h, payload.empty() ? nullptr : payload.data(), payload.size());
  }
  table_effects_t snapshot(CTableModel& m, const std::vector<uint8_t>& snap = oak_snapshot())
  {
    return m.handle(header(1021), snap.data(), snap.size());
  }
  wxString root() const { return wxString::FromUTF8(dir.file("HH").c_str()); }
  // The scripted hand up to (not including) record `end`, turns answered.
  void play(CTableModel& m, size_t end)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = 0; i < end && i < hand.size(); ++i) {
      feed(m, hand[i].h, hand[i].payload);
      if (hand[i].turn) m.click(hand[i].button);
    }
  }

  TempDir dir;
  HandLobby lobby;
  ScopedTz tz_;
};

// "Fold to any bet" answers every bet of one hand and no more: the next
// hand finds it unticked; the other option boxes keep their ticks.
TEST_F(HandCourse, FoldToAnyBetLastsOneHand)
{
  CTableModel m(5 << 10, lobby, root());
  snapshot(m);
  feed(m, header(1030, {101, 100, 0, 0b11}));
  m.tick_option(306, true);
  m.tick_option(307, true);
  ASSERT_TRUE(m.option_ticks().fold_any);
  const table_effects_t fx = feed(m, header(1030, {102, 101, 1, 0b11}));
  EXPECT_FALSE(m.option_ticks().fold_any);
  EXPECT_TRUE(m.option_ticks().auto_post);
  EXPECT_GT(count(fx, table_effect_kind::preactions), 0);
  // The unticked box no longer answers the turn: the buttons show.
  const table_effects_t turn = feed(m, header(1045, {0x1 | 0x4 | 0x10, 10, 990, 5}));
  EXPECT_EQ(count(turn, table_effect_kind::send), 0);
  EXPECT_TRUE(m.buttons().any());
}

// The seat records that take a seat out of the hand or give it back, and
// the own fold, as a table: the own seat's Back button, "Sit out next hand",
// the turn list, the to-act mark, the dealt-in flag and the history line.
TEST_F(HandCourse, SeatRecordsFollowTheOwnSeat)
{
  struct row {
    const char* name;
    std::vector<tableEventOut> records;  // the last one is the record checked
    bool own;               // the records name Alice's seat (0)
    bool back_button;       // only the return to the game is offered
    int sit_out_next;       // 305 afterwards: 1 ticked, 0 unticked
    bool leaves_turn_list;  // the window leaves the turn list
    bool dealt_in;
    const char* history;    // a line of the running hand ("" none)
  };
  const tableEventOut kTurn = header(1045, {0x1 | 0x4 | 0x10, 10, 990, 5});  // the own turn: buttons show
  const row rows[] = {
      {"sit out", {header(1053, {0, 1})}, true, true, 1, true, false, "Alice is sitting out\r\n"},
      {"sit-out mark", {header(1053, {0, 3})}, true, true, 1, true, true, "Alice is sitting out\r\n"},
      {"other sits out", {header(1053, {1, 1})}, false, false, 0, false, false, "Bob is sitting out\r\n"},
      {"waits for BB", {header(1060, {0})}, true, false, 0, true, false, ""},
      {"other waits for BB", {header(1060, {1})}, false, false, 0, false, false, ""},
      // The own fold: no other table's action brings this one forward.
      {"own fold", {kTurn, header(1046, {0, 0})}, true, false, 0, true, true, "Alice: folds\r\n"},
      // A fold after the time-out's sit-out mark keeps the Back button.
      {"fold after the sit-out mark", {kTurn, header(1053, {0, 3}), header(1046, {0, 0})}, true, true, 1, true, true,
       "Alice: folds\r\n"},
      {"other folds", {header(1046, {1, 0})}, false, false, 0, false, true, "Bob: folds\r\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    CTableModel m(5 << 10, lobby, root());
    snapshot(m);
    feed(m, header(1030, {101, 100, 0, 0b11}));
    const int seat = r.own ? 0 : 1;
    feed(m, header(1044, {seat, 0, 0, 0, 10}));
    ASSERT_TRUE(m.seat(seat).acting);
    table_effects_t fx;
    for (const tableEventOut& record : r.records) fx = feed(m, record);
    const tableEventOut& last = r.records.back();
    EXPECT_EQ(m.seat(seat).acting, last.w[0] == 1060);  // 1060 leaves the mark alone
    EXPECT_EQ(m.seat(seat).dealt_in, r.dealt_in);
    const auto& words = m.buttons().words;
    EXPECT_EQ(std::count(words.begin(), words.end(), uint32_t(TURN_BACK)) > 0, r.back_button);
    EXPECT_EQ(m.buttons().any(), r.back_button);  // the turn's action buttons are gone
    EXPECT_EQ(m.option_ticks().sit_out_next, r.sit_out_next == 1);
    EXPECT_EQ(count(fx, table_effect_kind::leave_turn_list) > 0, r.leaves_turn_list);
    const std::string buffer = utf8(m.history().buffer());
    EXPECT_TRUE(!*r.history || buffer.find(r.history) != std::string::npos) << buffer;
  }

  // Coming back or leaving unticks "Sit out next hand".
  for (const tableEventOut& after : {header(1054, {0}), header(1029, {0})}) {
    SCOPED_TRACE(after.w[0]);
    CTableModel m(5 << 10, lobby, root());
    snapshot(m);
    feed(m, header(1053, {0, 1}));
    ASSERT_TRUE(m.option_ticks().sit_out_next);
    const table_effects_t fx = feed(m, after);
    EXPECT_FALSE(m.option_ticks().sit_out_next);
    EXPECT_FALSE(m.buttons().any());
    EXPECT_GT(count(fx, table_effect_kind::preactions), 0);
  }
}

// A seat waiting for the big blind is dealt no hole cards.
TEST_F(HandCourse, WaitingForTheBigBlindGetsNoCards)
{
  CTableModel m(5 << 10, lobby, root());
  snapshot(m);
  feed(m, header(1030, {101, 100, 0, 0b11}));
  feed(m, header(1060, {1}));
  feed(m, header(1031, {50 | 45 << 8}));
  for (const deal_step_t& s : m.deal_steps()) EXPECT_NE(s.seat, 1);
  EXPECT_TRUE(m.seat(1).state.cards.empty());
}

// The own time bank's display goes when the next player is named.
TEST_F(HandCourse, NextToActReleasesTheOwnTimeBank)
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  alice.time_bank = 60;
  bob.name = "Bob";
  bob.chips = 1000;
  CTableModel m(5 << 10, lobby, root());
  snapshot(m, join_ok_bytes(6, {alice, bob}));
  feed(m, header(1030, {101, 100, 0, 0b11}));
  feed(m, header(1088, {0, 20}));
  ASSERT_FALSE(m.own_time_bank_text().empty());
  const table_effects_t fx = feed(m, header(1044, {1, 0, 10, 10, 10}));
  EXPECT_TRUE(m.own_time_bank_text().empty());
  EXPECT_GT(count(fx, table_effect_kind::time_bank), 0);
}

// 1043: after the summary nothing of the hand stays on the table, and the
// finished hand is written all the same when the player leaves.
TEST_F(HandCourse, HandEndClearsTheTable)
{
  CTableModel m(5 << 10, lobby, root());
  const std::vector<scripted_record> hand = oak_hand();
  play(m, hand.size() - 1);
  ASSERT_EQ(m.table().board_cards().size(), 5u);
  ASSERT_FALSE(m.own_cards_in_hand().empty());
  const table_effects_t fx = feed(m, hand.back().h);
  const pokerTableState& t = m.table();
  EXPECT_TRUE(t.board_cards().empty());
  EXPECT_EQ(t.pot, 0);
  EXPECT_EQ(t.rake, 0);
  EXPECT_EQ(t.pot_count, 0);
  for (money_t p : t.pots) EXPECT_EQ(p, 0);
  EXPECT_EQ(t.stage, 0);
  EXPECT_EQ(m.total_pot(), 0);
  for (int i = 0; i < m.seat_count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(m.seat(i).state.cards.empty());
    EXPECT_EQ(m.seat(i).state.in_front, 0);
    EXPECT_FALSE(m.seat(i).dealt_in);
    EXPECT_FALSE(m.seat(i).showed);
    EXPECT_FALSE(m.seat(i).acting);
  }
  EXPECT_TRUE(m.own_cards_in_hand().empty());  // no hand strength left to show
  EXPECT_EQ(m.seat(0).state.chips, 1030);      // the chips stay
  for (table_effect_kind k : {table_effect_kind::board, table_effect_kind::pots, table_effect_kind::all_seats})
    EXPECT_GT(count(fx, k), 0);
  // The own last cards stay at hand for the hover over the own seat.
  EXPECT_EQ(m.hover_cards(100).size(), 2u);
  m.leave();
  const std::string text = read_text(dir.file("HH/Alice/2008-03/2008-03-05-Oak.txt"));
  EXPECT_NE(text.find("Board [Qh Jh 2c 7d Th]\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Seat 1: Alice (small blind) showed [Ah Kd] and won (60) with "), std::string::npos);
}

// A re-join between a hand's end and the next hand (every reconnect) keeps
// the finished hand: it is written before the history starts afresh.
TEST_F(HandCourse, SnapshotWritesTheFinishedHandFirst)
{
  CTableModel m(5 << 10, lobby, root());
  play(m, oak_hand().size());
  snapshot(m);
  const std::string text = read_text(dir.file("HH/Alice/2008-03/2008-03-05-Oak.txt"));
  EXPECT_NE(text.find("MorvaskHoldem Game #101: "), std::string::npos) << text;
  EXPECT_NE(text.find("*** SUMMARY ***"), std::string::npos);
  // Written once: the next hand's start or the leave adds nothing more.
  m.leave();
  EXPECT_EQ(read_text(dir.file("HH/Alice/2008-03/2008-03-05-Oak.txt")), text);
}

// Without a root of its own the history lies in "HandHistory" beside the
// skin directory, inside the installation.
TEST_F(HandCourse, HistoryBesideTheSkinDirectory)
{
  skin_set_dir(wxString::FromUTF8(dir.file("gfx").c_str()));
  CTableModel m(5 << 10, lobby);
  play(m, oak_hand().size());
  m.leave();
  skin_set_dir(wxString());
  EXPECT_FALSE(read_text(dir.file("HandHistory/Alice/2008-03/2008-03-05-Oak.txt")).empty());
}

// A tournament's new level reaches the table at the next hand: the stakes,
// the bet unit, the title and the history header; a hand that started
// before keeps the old stakes.
TEST_F(HandCourse, TournamentStakesAtTheNextHand)
{
  const uint64_t id = (5 << 10) | 3;
  auto at = [&](int msg, std::vector<int32_t> words = {}) {
    tableEventOut h = header(msg, std::move(words));
    h.set_id(id);
    return h;
  };
  CTableModel m(id, lobby, root());
  // The snapshot's level: blinds 102/103, small bet 104 (the levels
  // written by join_ok_bytes).
  const std::vector<uint8_t> snap = join_ok_bytes(6, {[] {
    seat_bytes a;
    a.name = "Alice";
    a.chips = 1000;
    return a;
  }(), [] {
    seat_bytes b;
    b.name = "Bob";
    b.chips = 1000;
    return b;
  }()}, true);
  ASSERT_FALSE(m.handle(at(1021), snap.data(), snap.size()).empty());
  feed(m, at(1030, {101, 100, 0, 0b11}));
  EXPECT_EQ(m.table().small_blind, 102);
  EXPECT_EQ(m.table().small_bet, 104);

  CRecordWriter w(56);
  const int32_t running[7] = {0, 0, 20, 40, 40, 80, 2}, next[7] = {0, 0, 40, 80, 80, 160, 3};
  for (size_t i = 0; i < 7; ++i) {
    w.put_i32(i * 4, running[i]);
    w.put_i32(28 + i * 4, next[i]);
  }
  const std::string limits(w.data().begin(), w.data().end());
  feed(m, at(MSG_LIMITS_UP), limits);
  EXPECT_EQ(m.table().small_blind, 102);  // this hand keeps its stakes
  const table_effects_t fx = feed(m, at(1030, {102, 101, 1, 0b11}));
  const pokerTableState& t = m.table();
  EXPECT_EQ(t.small_blind, 20);
  EXPECT_EQ(t.big_blind, 40);
  EXPECT_EQ(t.small_bet, 40);
  EXPECT_EQ(t.big_bet, 80);
  EXPECT_EQ(t.ante, 0);
  EXPECT_EQ(t.bring_in, 0);
  EXPECT_EQ(m.betting().bet_unit, 40);
  EXPECT_GT(count(fx, table_effect_kind::title), 0);
  EXPECT_EQ(utf8(m.title()), "Oak - Blinds 20/40 - No Limit Hold'em");
  const std::string head = utf8(m.history().buffer());
  EXPECT_NE(head.find("Hold'em No Limit - Level 2 (20/40) - "), std::string::npos) << head;

  // A break ends at the next hand as well.
  feed(m, at(MSG_TOURNEY_BREAK, {5, 0}));
  ASSERT_NE(m.table().break_state, 0);
  feed(m, at(1030, {103, 102, 0, 0b11}));
  EXPECT_EQ(m.table().break_state, 0);
}

// A seat accepted from the waiting list while the table had no window is
// taken once the snapshot is in: the buy-in dialog with the offer's
// minimum. Logged out, the offer waits.
TEST_F(HandCourse, WaitingListSeatTakenAtTheSnapshot)
{
  lobby.login = "Carol";
  lobby.reserved_seat = 3;
  lobby.reserved_min = 400;
  lobby.logged_in = false;
  {
    CTableModel m(5 << 10, lobby, root());
    EXPECT_EQ(count(snapshot(m), table_effect_kind::buy_in), 0);
    EXPECT_EQ(lobby.reservations_taken, 0);
  }
  lobby.logged_in = true;
  CTableModel m(5 << 10, lobby, root());
  const table_effects_t fx = snapshot(m);
  ASSERT_EQ(count(fx, table_effect_kind::buy_in), 1);
  EXPECT_EQ(fx.front().kind, table_effect_kind::snapshot);  // drawn first, then the dialog
  for (const table_effect_t& e : fx)
    if (e.kind == table_effect_kind::buy_in) {
      EXPECT_EQ(e.seat, 3);
      EXPECT_EQ(e.value, -1);
      EXPECT_EQ(e.amount, 400);
    }
  EXPECT_EQ(m.requested_seat(), 3);
  // Taken once: a later re-join asks nothing.
  EXPECT_EQ(count(snapshot(m), table_effect_kind::buy_in), 0);
}

// Smaller steps: a snapshot of the own seat sitting out ticks "Sit out next
// hand"; hole cards open the first betting round without blinds; dead
// money sounds as it goes into the pot; leaving the seat takes the own
// time bank's display away.
TEST_F(HandCourse, SmallerSteps)
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  alice.state = 1;  // sitting out
  alice.time_bank = 30;
  bob.name = "Bob";
  bob.chips = 1000;
  CTableModel m(5 << 10, lobby, root());
  snapshot(m, join_ok_bytes(6, {alice, bob}));
  EXPECT_TRUE(m.option_ticks().sit_out_next);

  feed(m, header(1054, {0}));
  feed(m, header(1030, {101, 100, 0, 0b11}));
  ASSERT_EQ(m.table().stage, 1);
  feed(m, header(1051, {0, 1}));  // antes only: no big blind opens the round
  feed(m, header(1031, {50 | 45 << 8}));
  EXPECT_EQ(m.table().stage, 4);

  for (int msg : {1057, 1059, 1055}) {
    SCOPED_TRACE(msg);
    int collect = 0, bet = 0;
    for (const table_effect_t& e : feed(m, header(msg, {1, 5, 10}))) {
      collect += e.kind == table_effect_kind::sound && e.text == "collectchips.wav";
      bet += e.kind == table_effect_kind::sound && e.text == "callraise.wav";
    }
    EXPECT_EQ(collect, msg == 1055 ? 0 : 1);
    EXPECT_EQ(bet, 1);
  }

  feed(m, header(1088, {0, 20}));
  ASSERT_FALSE(m.own_time_bank_text().empty());
  const table_effects_t fx = feed(m, header(1029, {0}));
  EXPECT_GT(count(fx, table_effect_kind::time_bank), 0);
  EXPECT_TRUE(m.own_time_bank_text().empty());
}

// The window title by game, stakes and flags.
TEST_F(HandCourse, TitleWording)
{
  struct row {
    uint64_t id;
    int32_t game, limit;
    uint8_t flags;
    int32_t ante, options;
    const char* title;
  };
  const row rows[] = {
      {5 << 10, 1, 1, 0x40, 0, 0, "Oak - Blinds 5/10 - No Limit Hold'em - Play Money"},
      {5 << 10, 2, 2, 0x40, 0, 0, "Oak - Blinds 5/10 - Pot Limit Omaha - Play Money"},
      {5 << 10, 3, 3, 0x40, 0, 0, "Oak - Stakes 10/20 - Fixed Limit Omaha H/L - Play Money"},
      {5 << 10, 3, 1, 0x00, 0, 0, "Oak - Stakes 10/20 - No Limit Omaha H/L - Play Money"},
      {5 << 10, 4, 3, 0x20, 2, 0, "Oak - Stakes 10/20 Ante 2 - Fixed Limit Stud - Play Money"},
      {5 << 10, 5, 3, 0x21, 200, 0, "Oak - Stakes \xe2\x82\xac" "0.10/\xe2\x82\xac" "0.20 Ante \xe2\x82\xac" "2.00 - Fixed Limit Stud H/L"},
      {5 << 10, 1, 1, 0x45, 0, 2,
       "Oak - Blinds \xe2\x82\xac" "0.05/\xe2\x82\xac" "0.10 - No Limit Hold'em - PRIVATE TABLE - NO ALLIN PROTECTION"},
      {(5 << 10) | 1, 1, 1, 0x60, 3, 0, "Oak - Blinds 5/10 Ante 3 - No Limit Hold'em"},
      {5 << 10, 1, 1, 0x60, 3, 0, "Oak - Blinds 5/10 - No Limit Hold'em - Play Money"},
      {5 << 10, 7, 1, 0x40, 0, 0, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.title);
    const bool tournament = (r.id & 0x3ff) != 0;
    std::vector<uint8_t> snap = join_ok_bytes(6, {}, tournament);
    CRecordWriter w(snap.size());
    w.put_bytes(0, snap.data(), snap.size());
    w.put_i32(205, r.game);
    w.put_i32(209, r.limit);
    w.put_u8(225, r.flags);
    w.put_i32(181, r.ante);
    w.put_i32(313, r.options);
    snap = w.data();
    CTableModel m(r.id, lobby, root());
    tableEventOut h = header(1021);
    h.set_id(r.id);
    ASSERT_FALSE(m.handle(h, snap.data(), snap.size()).empty());
    EXPECT_EQ(utf8(m.title()), r.title);
  }
}

}  // namespace
