#include "table/table_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scripted_hand.h"
#include "support/table_model_fixture.h"
#include "table/turn_buttons.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

class TableModelTest : public TableModelFixture {
protected:
  using TableModelFixture::feed;
  static table_effects_t feed(CTableModel& m, const scripted_record& r) { return feed(m, r.h, r.payload); }
  static std::vector<tableEventIn> sends(const table_effects_t& fx)
  {
    std::vector<tableEventIn> out;
    for (const auto& e : fx)
      if (e.kind == table_effect_kind::send) out.push_back(e.record);
    return out;
  }
};

bool has(const table_effects_t& fx, table_effect_kind k)
{
  for (const auto& e : fx)
    if (e.kind == k) return true;
  return false;
}

// The whole hand: the records the player answers with, the chips after the
// award, the dealer lines and the history file written when leaving.
TEST_F(TableModelTest, ScriptedHandToTheShowdown)
{
  CTableModel m(5 << 10, lobby, history_root());
  std::vector<tableEventIn> sent;
  for (const scripted_record& r : oak_hand()) {
    SCOPED_TRACE(r.h.w[0]);
    const table_effects_t fx = feed(m, r);
    if (r.turn) {
      ASSERT_TRUE(has(fx, table_effect_kind::turn));
      ASSERT_TRUE(m.buttons().any());
      const table_effects_t out = m.click(r.button);
      for (const tableEventIn& e : sends(out)) sent.push_back(e);
      EXPECT_FALSE(m.buttons().any());
    }
  }
  const table_effects_t bye = m.leave();
  for (const tableEventIn& e : sends(bye)) sent.push_back(e);

  ASSERT_EQ(sent.size(), 5u);
  const int want[][2] = {{28, 5}, {28, 20}, {27, 0}, {27, 0}, {22, 0}};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].w[0], want[i][0]) << i;
    EXPECT_EQ(sent[i].w[3], want[i][1]) << i;
    EXPECT_EQ(sent[i].id(), uint64_t(5 << 10));
    EXPECT_EQ(sent[i].w[5], 0);
  }
  EXPECT_EQ(m.seat(0).state.chips, 1030);
  EXPECT_EQ(m.seat(1).state.chips, 970);
  EXPECT_EQ(m.my_seat(), 0);

  const auto& chat = m.chat();
  auto said = [&](const std::string& text) {
    for (const chat_entry_t& l : chat.lines())
      if (utf8(l.text).find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("Starting hand #101"));
  EXPECT_TRUE(said("Alice wins main pot \\[60\\] ("));
  EXPECT_TRUE(said("Dealing hole cards: Ah Kd."));

  std::ifstream in(dir.file("HandHistory/Alice/2008-03/2008-03-05-Oak.txt"), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const char* lines[] = {
      "MorvaskHoldem Game #101: Hold'em No Limit (5/10) - 2008/03/05 - 20:00:00 (CET)\r\n",
      "Table 'Oak' 6-max Seat #1 is the button\r\n",
      "Seat 1: Alice (1000 in chips)\r\n",
      "Seat 2: Bob (1000 in chips)\r\n",
      "Alice: posts small blind 5\r\n",
      "Bob: posts big blind 10\r\n",
      "*** HOLE CARDS ***\r\nDealt to Alice [Ah Kd]\r\n",
      "Alice: calls 5\r\n",
      "Bob: checks\r\n",
      "*** FLOP *** [Qh Jh 2c]\r\n",
      "Bob: bets 20\r\n",
      "Alice: calls 20\r\n",
      "*** TURN *** [Qh Jh 2c] [7d]\r\n",
      "*** RIVER *** [Qh Jh 2c 7d] [Th]\r\n",
      "*** SHOW DOWN ***\r\n",
      "Bob: shows [9s 9c] (",
      "Alice: shows [Ah Kd] (",
      "Alice collected 60 from pot\r\n",
      "*** SUMMARY ***\r\n",
      "Total pot 60 | Rake 0\r\n",
      "Board [Qh Jh 2c 7d Th]\r\n",
      "Seat 1: Alice (small blind) showed [Ah Kd] and won (60) with ",
      "Seat 2: Bob (big blind) showed [9s 9c] and lost with ",
  };
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << text;
    at = found;
  }
  EXPECT_EQ(text.substr(text.size() - 6), "\r\n\r\n\r\n");
}

// Records of a table that has no snapshot yet, or that name seats outside
// the table, change nothing.
TEST_F(TableModelTest, RefusedRecordsChangeNothing)
{
  CTableModel m(5 << 10, lobby, history_root("h"));
  EXPECT_TRUE(m.handle(header(1030, {101, 100, 0, 3}), nullptr, 0).empty());  // before the snapshot
  std::vector<uint8_t> snap = oak_snapshot();
  EXPECT_TRUE(m.handle(header(1021), snap.data(), snap.size() - 1).empty());  // cut short
  EXPECT_FALSE(m.has_snapshot());
  ASSERT_FALSE(m.handle(header(1021), snap.data(), snap.size()).empty());
  for (const tableEventOut& h : {header(1055, {6, 5}), header(1055, {-1, 5}), header(1048, {9, 5}),
                                 header(1029, {6}), header(1030, {1, 0, 7, 3}), header(44, {-1, 5})}) {
    SCOPED_TRACE(h.w[0]);
    EXPECT_TRUE(m.handle(h, nullptr, 0).empty());
  }
  EXPECT_EQ(m.seat(0).state.chips, 1000);
  EXPECT_EQ(m.table().pot, 0);
  // A turn for a watcher has no seat to answer from.
  lobby.login = "Carol";
  CTableModel w(5 << 10, lobby, history_root("h"));
  w.handle(header(1021), snap.data(), snap.size());
  EXPECT_EQ(w.my_seat(), -1);
  EXPECT_TRUE(w.handle(header(1045, {0x5, 10, 990, 5}), nullptr, 0).empty());
  EXPECT_TRUE(w.click(206).empty());
}

// Seat events: a join with the login name seats the player, another name
// never does; leaving the own seat writes the pending hand first.
TEST_F(TableModelTest, SeatEvents)
{
  CTableModel m(5 << 10, lobby, history_root("HH"));
  seat_bytes bob;
  bob.name = "Bob";
  bob.chips = 1000;
  std::vector<uint8_t> snap = join_ok_bytes(6, {seat_bytes(), bob});
  m.handle(header(1021), snap.data(), snap.size());
  EXPECT_EQ(m.my_seat(), -1);
  auto joined = [&](int seat, const std::string& name) {
    CRecordWriter w(kSeatStateSize);
    seat_bytes s;
    s.name = name;
    s.chips = 500;
    write_seat(w, 0, s);
    const auto bytes = w.data();
    return m.handle(header(1026, {seat}), bytes.data(), bytes.size());
  };
  joined(2, "Alicia");
  EXPECT_EQ(m.my_seat(), -1);
  EXPECT_EQ(utf8(m.seat(2).state.name), "Alicia");
  joined(0, "Alice");
  EXPECT_EQ(m.my_seat(), 0);
  m.handle(header(1030, {7, 6, 1, 0b11}), nullptr, 0);
  m.handle(header(1029, {0}), nullptr, 0);
  EXPECT_EQ(m.my_seat(), -1);
  EXPECT_TRUE(m.seat(0).state.is_free());
  // The hand without a summary is not written; the folder exists only once a hand was.
  EXPECT_FALSE(std::ifstream(dir.file("HH/Alice/2008-03/2008-03-05-Oak.txt")).good());

  // Uncalled bet: the chips go back behind and the pot shrinks, 0 included.
  m.handle(header(1055, {1, 5}), nullptr, 0);
  m.handle(header(44, {1, 5}), nullptr, 0);
  EXPECT_EQ(m.seat(1).state.chips, 1000);
  EXPECT_EQ(m.seat(1).state.in_front, 0);
  EXPECT_EQ(m.table().pot, 0);
}

// The raise controls of a no-limit turn: the slider's last position is the
// maximum, the label shows the total, a refused quick amount changes nothing.
TEST_F(TableModelTest, SizingTheRaise)
{
  CTableModel m(5 << 10, lobby, history_root("h"));
  const std::vector<scripted_record> hand = oak_hand();
  size_t turn = 0;
  while (!hand[turn].turn) feed(m, hand[turn++]);
  feed(m, hand[turn]);  // call 5 (in front 5), raise 10..990, unit 10
  ASSERT_TRUE(m.buttons().raise_controls);
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise to\n20");
  const int range = raise_slider_range(m.raise_limits());
  ASSERT_GT(range, 2);
  m.slide_raise(range - 1);
  EXPECT_EQ(m.turn().raise_amount, 990);
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise to\n1,000");
  table_effects_t fx;
  const std::optional<int> at = m.quick_raise(BTN_RAISE_POT, fx);
  ASSERT_TRUE(at.has_value());
  EXPECT_GE(m.turn().raise_amount, 10);
  EXPECT_LE(m.turn().raise_amount, 990);
  EXPECT_EQ(*at, raise_slider_position(m.raise_limits(), m.turn().raise_amount));
  const money_t kept = m.turn().raise_amount;
  EXPECT_FALSE(m.quick_raise(999, fx).has_value());
  EXPECT_EQ(m.turn().raise_amount, kept);
  m.slide_raise(range - 1);
  const auto sent = sends(m.click(207));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 32);
  EXPECT_EQ(sent[0].w[3], 990);
  // Without an open turn the slider changes nothing.
  EXPECT_TRUE(m.slide_raise(0).empty());
}

// The turn flags become labels, action words and records.
TEST(TurnButtons, FlagsToButtonsAndRecords)
{
  struct Case {
    uint32_t flags;
    int button;
    int msg;
    int32_t arg;
    const char* label;
  } cases[] = {
      {TURN_FOLD | TURN_CHECK, 205, 26, 0, "Fold"},
      {TURN_CHECK | TURN_CALL, 206, 27, 0, "Check"},  // the first flag wins
      {TURN_CALL, 206, 28, 5, "Call\n5"},
      {TURN_SBBB_DEBT, 206, 40, 0, "Post\nSB & BB"},
      {TURN_SB_DEBT, 206, 38, 0, "Post SB"},
      {TURN_BB_DEBT, 206, 39, 0, "Post BB"},
      {TURN_SHOW, 206, 43, 1, "Show cards"},
      {TURN_BET, 207, 29, 40, "Bet\n55"},  // in front 10 + call 5 + raise 40
      {TURN_RAISE, 207, 32, 40, "Raise to\n55"},
      {TURN_MUCK, 207, 43, 0, "Muck"},
      {TURN_BACK, 207, 42, 0, "Back"},
      {TURN_FOLD_SHOW, 208, 63, 0, "Fold & show"},
      {TURN_BET_DOUBLE, 209, 30, 20, "Bet\n20"},         // twice the small bet
      {TURN_RAISE_DOUBLE, 209, 31, 30, "Raise to\n30"},  // in front + twice the small bet: label = wire
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    turn_state_t t;
    t.call_amount = 5;
    t.raise_amount = 40;
    turn_context_t ctx;
    ctx.chips = 500;
    ctx.in_front = 10;
    ctx.small_bet = 10;
    const action_buttons_t b = make_action_buttons(c.flags, t, ctx);
    EXPECT_EQ(utf8(b.labels[size_t(c.button - 205)]), c.label);
    auto rec = button_record(c.button, b, t, ctx);
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->msg, c.msg);
    EXPECT_EQ(rec->arg, c.arg);
  }
  // A button whose word offers nothing sends nothing.
  EXPECT_FALSE(button_record(207, make_action_buttons(TURN_FOLD, {}, {}), {}, {}).has_value());
  EXPECT_FALSE(button_record(210, make_action_buttons(TURN_FOLD, {}, {}), {}, {}).has_value());
}

TEST(TurnButtons, AdjustmentsAndGuard)
{
  turn_state_t t;
  t.call_amount = 100;
  EXPECT_EQ(adjust_turn_flags(TURN_CALL | TURN_RAISE, 100, 0, 10, t), uint32_t(TURN_CALL));  // call takes all
  EXPECT_EQ(adjust_turn_flags(TURN_CALL | TURN_RAISE, 101, 0, 10, t), uint32_t(TURN_CALL | TURN_RAISE));
  EXPECT_EQ(adjust_turn_flags(TURN_BET_DOUBLE, 9, 0, 10, t), 0u);  // below one unit
  t.raise_min = 20;
  t.raise_max = 1000;
  EXPECT_EQ(initial_raise_amount(0, t), 20);
  EXPECT_EQ(initial_raise_amount(50, t), 50);
  t.raise_max = 30;
  EXPECT_EQ(initial_raise_amount(50, t), 30);
  EXPECT_TRUE(click_too_early(1499, 1000));
  EXPECT_FALSE(click_too_early(1500, 1000));
  // A 32-bit amount near the limit does not wrap in the labels' sums.
  turn_state_t big;
  big.call_amount = 2'000'000'000;
  big.raise_amount = 2'000'000'000;
  turn_context_t ctx;
  ctx.in_front = 2'000'000'000;
  EXPECT_EQ(utf8(make_action_buttons(TURN_RAISE, big, ctx).labels[2]), "Raise to\n2,147,483,647");
}

}  // namespace
