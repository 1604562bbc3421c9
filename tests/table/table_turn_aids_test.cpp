// What the table model does around the own turn without the window: the
// pre-selection and option boxes answering a turn, the raise edit, the
// action clock and the time banks, the waiting-list offer, the question
// before leaving, broadcasts and the rebuy offer.
#include "table/table_model.h"

#include <gtest/gtest.h>

#include <climits>

#include "scripted_hand.h"
#include "support/temp_dir.h"
#include "table/table_offers.h"
#include "support/numbered.h"

namespace {

// Expected texts in the tests are narrow literals, so every wxString is turned into UTF-8 bytes
// before it is compared or searched.
std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Answers the model's lobby queries from plain public fields. The model holds on to the lobby it
// was given, so a test can change login, presence or the logged-in flag between two records and
// watch the model react.
class FakeLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  wxString login = "Alice";
  int presence = 0;
  money_t real = 0, tourney = 0, points = 0;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  // A fixed time keeps the tests independent of the wall clock.
  time_t server_time() const override { return 1204743600; }
  int table_presence(uint64_t) const override { return presence; }
  money_t real_money_balance() const override { return real; }
  money_t tourney_money_balance() const override { return tourney; }
  money_t points_balance() const override { return points; }
  // Only notes the table id. Nobody gets logged in by this call: a test sets logged_in itself and
  // then calls the model's logged_in().
  void show_login(uint64_t id) override { login_asked_for = id; }
  uint64_t login_asked_for = 0;
};

// Picks the outgoing records out of the effects, in order. Tests check the size of the result as
// well as its content, so an extra record fails them too.
std::vector<tableEventIn> sends(const table_effects_t& fx)
{
  std::vector<tableEventIn> out;
  for (const auto& e : fx)
    if (e.kind == table_effect_kind::send) out.push_back(e.record);
  return out;
}

bool has(const table_effects_t& fx, table_effect_kind k)
{
  for (const auto& e : fx)
    if (e.kind == k) return true;
  return false;
}

// gtest builds a new fixture for each test, so model, lobby and history directory start fresh and
// the tests can run in any order.
class TurnAids : public testing::Test {
protected:
  table_effects_t feed(const scripted_record& r)
  {
    // A record without payload is passed as a null pointer with size 0, the same form the
    // header-only overload below uses.
    return m.handle(r.h, r.payload.empty() ? nullptr : r.payload.data(), r.payload.size());
  }
  table_effects_t feed(tableEventOut h) { return m.handle(h, nullptr, 0); }
  // The scripted hand up to (not including) record `end`.
  void play_to(size_t end)
  {
    const std::vector<scripted_record> hand = oak_hand();
    // Starts at record 0 on every call. A second play_to in the same test therefore feeds the
    // snapshot again instead of carrying on from the last record.
    for (size_t i = 0; i < end; ++i) feed(hand[i]);
  }
  // Index of the n-th (1-based) turn of the scripted hand.
  static size_t turn_index(int n)
  {
    const std::vector<scripted_record> hand = oak_hand();
    // The short circuit lets n drop only on records that are turns. With n = 2 the first turn
    // makes it 1, the second makes it 0 and that index is returned. When the hand has fewer turns
    // the result is hand.size(), which is no valid index, so callers that index with it must ask
    // for a turn that exists.
    for (size_t i = 0; i < hand.size(); ++i)
      if (hand[i].turn && --n == 0) return i;
    return hand.size();
  }

  // The directory and the lobby must stay declared before the model: its initializer uses both,
  // and members are destroyed in reverse order, so the model goes first.
  TempDir dir;
  FakeLobby lobby;
  // The table id is 5 << 10, that is 5120, and outgoing records carry it. The tournament tables
  // below use the same id with the lowest bit set.
  CTableModel m{5 << 10, lobby, wxString::FromUTF8(dir.file("HandHistory").c_str())};
};

// --- pre-selections ------------------------------------------------------------

TEST_F(TurnAids, TickedCallAnswersTheTurnWithoutButtons)
{
  const size_t turn = turn_index(1);
  play_to(turn);  // blinds posted, Alice (small blind) next to act
  const preaction_boxes_t& pre = m.preactions();
  EXPECT_TRUE(pre[PRE_CHECKCALL].visible);
  // Alice has 5 in as small blind and the highest bet is 10, so calling costs 10 - 5 = 5.
  EXPECT_EQ(utf8(m.preaction_text(PRE_CHECKCALL)), "Call 5");
  EXPECT_EQ(utf8(m.preaction_text(PRE_BETRAISE)), "Raise to 20");
  EXPECT_TRUE(pre[PRE_CHECKFOLD].visible);
  EXPECT_FALSE(pre[PRE_CHECKCALL_ANY].visible) << "no limit shows no 'Call any'";
  EXPECT_FALSE(pre[PRE_BETRAISE_ANY].visible);

  // Box ids start at 300 and the preaction index is the id less 300, so 301 is PRE_CHECKCALL. The
  // tick has to come before the turn record, which is the moment it gets answered.
  m.tick_preaction(301, true);
  const table_effects_t fx = feed(oak_hand()[turn]);
  const std::vector<tableEventIn> out = sends(fx);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].w[0], 28);
  // For a call, word 3 holds the chips to add, here the 5 announced in the box.
  EXPECT_EQ(out[0].w[3], 5);
  EXPECT_FALSE(has(fx, table_effect_kind::turn)) << "no buttons, no attention";
  EXPECT_FALSE(m.buttons().any());
  // The box is used up by its answer; left ticked, it would also answer the next turn.
  EXPECT_FALSE(m.preactions()[PRE_CHECKCALL].ticked);
  EXPECT_FALSE(m.preactions()[PRE_CHECKCALL].visible);
}

TEST_F(TurnAids, RaiseBeforeTheTurnUnticksTheAmountBoxAndShowsTheButtons)
{
  const size_t turn = turn_index(1);
  play_to(turn);
  m.tick_preaction(301, true);
  EXPECT_TRUE(m.preactions()[PRE_CHECKCALL].ticked);
  // Another raise: the highest bet goes from 10 to 30.
  feed(header(1044, {0, 0, 30, 30, 20}));
  // The tick agreed to a call of 5. Keeping it after the raise would commit the player to 25
  // without being asked.
  EXPECT_FALSE(m.preactions()[PRE_CHECKCALL].ticked);
  // The new highest bet of 30 less the 5 already in leaves 25.
  EXPECT_EQ(utf8(m.preaction_text(PRE_CHECKCALL)), "Call 25");
  const table_effects_t fx = feed(header(1045, {0x1 | 0x4 | 0x10, 20, 990, 25}));
  // With the tick gone nothing answers the turn, so it reaches the player as buttons.
  EXPECT_TRUE(sends(fx).empty());
  EXPECT_TRUE(has(fx, table_effect_kind::turn));
  EXPECT_TRUE(m.buttons().any());
}

TEST_F(TurnAids, BoxesAnswerByTheTurnFlags)
{
  struct row {
    const char* what;
    int box;           // 300..304 ticked before the turn, or 305..307
    // Sent as the first data word of the turn record. In the rows, 0x2 goes with a free check and
    // 0x4 with a bet to call; the raise box acts when 0x10 is set and sends nothing when it is
    // missing.
    uint32_t flags;
    int record;        // sent, 0 none
    int32_t word3;
    // The check/fold box survives a free check but goes once it has folded. The call and raise
    // boxes go after one turn, even when they sent nothing, while the option boxes 305 to 307 stay
    // until changed.
    bool still_ticked;
  };
  const row rows[] = {
      {"check/fold checks when free", 304, 0x1 | 0x2 | 0x8, 27, 0, true},
      {"check/fold folds facing a bet", 304, 0x1 | 0x4 | 0x10, 26, 0, false},
      {"the call box calls", 301, 0x1 | 0x4, 28, 5, false},
      {"the raise box raises by the turn's amount", 303, 0x1 | 0x4 | 0x10, 32, 10, false},
      {"a box whose action is gone sends nothing", 303, 0x1 | 0x4, 0, 0, false},
      {"fold to any bet checks when free", 307, 0x1 | 0x2 | 0x8, 27, 0, true},
      {"fold to any bet folds, no question", 307, 0x1 | 0x4, 26, 0, true},
      {"sit out next hand sits out", 305, 0x100, 34, 0, true},
      {"auto-post posts the blind", 306, 0x40 | 0x100, 35, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row gets its own model and directory, so ticks and hand state from one row cannot
    // answer the turn of the next.
    TempDir d;
    CTableModel model(5 << 10, lobby, wxString::FromUTF8(d.file("HH").c_str()));
    const std::vector<scripted_record> hand = oak_hand();
    const size_t turn = turn_index(1);
    for (size_t i = 0; i < turn; ++i)
      model.handle(hand[i].h, hand[i].payload.empty() ? nullptr : hand[i].payload.data(), hand[i].payload.size());
    if (r.box <= 304) {
      model.tick_preaction(r.box, true);
      // Without this check a refused tick would let the row that expects no record pass for the
      // wrong reason.
      ASSERT_TRUE(model.preactions()[size_t(r.box - 300)].ticked);
    } else {
      model.tick_option(r.box, true);
    }
    // The words after the flags are the same in each row: minimum raise 10, maximum raise 990,
    // call 5. That is why the raise row expects 10 in word 3 and the call row 5.
    const table_effects_t fx = model.handle(header(1045, {int32_t(r.flags), 10, 990, 5}), nullptr, 0);
    const std::vector<tableEventIn> out = sends(fx);
    // A ticked box that cannot act must not swallow the turn: the player still gets the buttons.
    if (r.record == 0) {
      EXPECT_TRUE(out.empty());
      EXPECT_TRUE(has(fx, table_effect_kind::turn));
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].w[0], r.record);
    EXPECT_EQ(out[0].w[3], r.word3);
    EXPECT_EQ(out[0].id(), uint64_t(5 << 10));
    EXPECT_FALSE(has(fx, table_effect_kind::turn));
    // The two kinds of boxes keep their state in different places: 300 to 304 in the preactions
    // array, 305 to 307 in named option ticks.
    const bool ticked = r.box <= 304 ? model.preactions()[size_t(r.box - 300)].ticked
                        : r.box == 305  ? model.option_ticks().sit_out_next
                        : r.box == 306  ? model.option_ticks().auto_post
                                        : model.option_ticks().fold_any;
    EXPECT_EQ(ticked, r.still_ticked);
  }
}

TEST_F(TurnAids, OptionBoxesSendAndShowByTheSeat)
{
  play_to(2);  // snapshot and new hand: Alice seated and dealt in
  EXPECT_TRUE(m.option_boxes().sit_out_next);
  EXPECT_TRUE(m.option_boxes().auto_post);
  EXPECT_TRUE(m.option_boxes().fold_any);
  // 57 carries the box's new state; no entropy word.
  for (bool on : {true, false}) {
    // The tick itself returns the record, without waiting for a turn. On gives 1 in word 3, off
    // gives 0.
    const std::vector<tableEventIn> out = sends(m.tick_option(305, on));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].w[0], 57);
    EXPECT_EQ(out[0].w[3], on ? 1 : 0);
    EXPECT_EQ(out[0].w[4], 0);
    EXPECT_EQ(out[0].w[5], 0);
  }
  // Asked to post right now: ticking auto-post posts at once.
  feed(header(1045, {0x40 | 0x100, 0, 0, 0}));
  // Here the turn comes first and the tick answers it. The table of rows above covers the other
  // order, where the box is ticked already when the turn arrives.
  const std::vector<tableEventIn> posted = sends(m.tick_option(306, true));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].w[0], 35);
  // "Back" unticks "Sit out next hand".
  m.tick_option(305, true);
  feed(header(1045, {int32_t(TURN_BACK), 0, 0, 0}));
  // The tick goes with the click on the button, and the click still sends its one record.
  ASSERT_EQ(sends(m.click(207)).size(), 1u);
  EXPECT_FALSE(m.option_ticks().sit_out_next);

  // A watcher sees no box; at a tournament table auto-post never shows.
  FakeLobby eve;
  eve.login = "Eve";
  CTableModel watcher(5 << 10, eve, wxString::FromUTF8(dir.file("HH2").c_str()));
  const std::vector<scripted_record> hand = oak_hand();
  // Alice's boxes already show after two records, so by the seventh a box hidden from Eve is
  // hidden because she has no seat.
  for (size_t i = 0; i < 7; ++i) {
    const scripted_record& r = hand[i];
    watcher.handle(r.h, r.payload.empty() ? nullptr : r.payload.data(), r.payload.size());
  }
  EXPECT_FALSE(watcher.option_boxes().sit_out_next);
  for (const preaction_box_t& b : watcher.preactions()) EXPECT_FALSE(b.visible);
  CTableModel tourney((5 << 10) | 1, lobby, wxString::FromUTF8(dir.file("HH3").c_str()));
  // The lambda is called on the spot so that the snapshot bytes can be const while the seat is
  // filled in field by field.
  const std::vector<uint8_t> snap = [] {
    seat_bytes alice;
    alice.name = "Alice";
    alice.chips = 1500;
    return join_ok_bytes(6, {alice}, true);
  }();
  tourney.handle(header(1021), snap.data(), snap.size());
  // A model that rejected the snapshot would hide auto-post too, so the checks below mean
  // something only once it is accepted.
  ASSERT_TRUE(tourney.has_snapshot());
  EXPECT_TRUE(tourney.option_boxes().sit_out_next);
  EXPECT_FALSE(tourney.option_boxes().auto_post);
}

TEST_F(TurnAids, HiddenBoxCannotBeTicked)
{
  play_to(2);
  // Between hands' streets nothing is shown yet: a tick is refused.
  m.tick_preaction(301, true);
  // If the tick were kept, a box the player never saw could answer the coming turn.
  EXPECT_FALSE(m.preactions()[PRE_CHECKCALL].ticked);
}

// --- the raise edit ---------------------------------------------------------------

TEST_F(TurnAids, RaiseEditTakesAllowedTotalsAndEnterRaises)
{
  const size_t turn = turn_index(2);  // the flop: call 20, raise 20..970
  // The + 1 feeds the turn record as well, so the buttons are up; the pre-selection tests stop
  // just before it.
  play_to(turn + 1);
  ASSERT_TRUE(m.buttons().raise_controls);
  // The edit shows the total, call plus raise, while turn().raise_amount holds only the part above
  // the call.
  EXPECT_EQ(utf8(m.raise_total_text()), "40");  // 20 to call and the minimum 20
  table_effects_t fx;
  // The allowed totals run from 20 + 20 = 40 to 20 + 970 = 990, so 39 is one below the range and
  // 1000 is above it. A refused text leaves the stored amount alone.
  for (const char* refused : {"", "abc", "39", "1000", "-5"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(m.type_raise(refused, fx).has_value());
    EXPECT_EQ(m.turn().raise_amount, 20);
  }
  const std::optional<int> at = m.type_raise("120", fx);
  ASSERT_TRUE(at.has_value());
  // The typed total of 120 less the 20 to call is a raise of 100.
  EXPECT_EQ(m.turn().raise_amount, 100);
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise to\n120");
  EXPECT_GT(*at, 0);
  // A refused Enter sends nothing and keeps the turn open, which is what allows the second Enter
  // to answer it.
  EXPECT_TRUE(sends(m.enter_raise("1000")).empty());
  const std::vector<tableEventIn> out = sends(m.enter_raise("990"));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].w[0], 32);
  // 990 less the call of 20 gives 970, the largest raise of this turn.
  EXPECT_EQ(out[0].w[3], 970);
  EXPECT_FALSE(m.buttons().any());
}

// A text the raise edit cannot bet (no amount, or outside the turn's
// range) takes the amount off button 207: neither a click nor Enter sends
// the amount read from an earlier text; both say why in the chat.
TEST_F(TurnAids, RaiseEditRefusedTextBetsNothingAndSaysWhy)
{
  const size_t turn = turn_index(2);  // the flop: call 20, raise 20..970
  play_to(turn + 1);
  table_effects_t fx;
  ASSERT_TRUE(m.type_raise("120", fx).has_value());
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise to\n120");
  // The rows cover three answers: commas that do not group by thousands, a well-grouped number one
  // above the largest 32-bit int, and a readable or empty text outside 40 to 990.
  const struct {
    const char* typed;
    const char* why;
  } refused[] = {
      {"1,20", "Type the number of chips as 450."},
      {"0,500", "Type the number of chips as 450."},
      {"2,147,483,648", "The number of chips is too large. The largest number is 2,147,483,647."},
      {"999", "Type an amount from 40 to 990."},
      {"", "Type an amount from 40 to 990."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    // Emptied so that the check for a buttons effect sees this call's effects and none from an
    // earlier text.
    fx.clear();
    EXPECT_FALSE(m.type_raise(r.typed, fx).has_value());
    // The loop variable is a reference into the array, so comparing addresses finds the first row.
    // Only that text changes the label from an amount to plain "Raise"; the later ones find it
    // changed already.
    if (&r == &refused[0]) {
      EXPECT_TRUE(has(fx, table_effect_kind::buttons));  // relabelled once
    }
    EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise");
    // Both calls are made before the loop body starts, the click first. Each returned list must
    // hold a chat line and no outgoing record.
    for (const table_effects_t& out : {m.click(207), m.enter_raise(r.typed)}) {
      EXPECT_TRUE(sends(out).empty());
      ASSERT_TRUE(has(out, table_effect_kind::chat_line));
      EXPECT_NE(utf8(m.chat().lines().back().text).find(r.why), std::string::npos) << utf8(m.chat().lines().back().text);
    }
    EXPECT_TRUE(m.buttons().any());  // the turn goes on
    EXPECT_TRUE(m.buttons().raise_controls);
  }
  // The slider gives the button an amount again.
  fx = m.slide_raise(0);
  // Slider position 0 is the minimum, 20 to call plus 20.
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Raise to\n40");
  ASSERT_TRUE(m.type_raise("130", fx).has_value());
  const std::vector<tableEventIn> out = sends(m.enter_raise("130"));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].w[0], 32);
  // 130 less the call of 20; none of the refused texts has left a trace in the amount.
  EXPECT_EQ(out[0].w[3], 110);
}

// --- action clock and time bank ------------------------------------------------

TEST_F(TurnAids, ClockCountsDownAndGoesWithTheNextRecords)
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  // In seconds; 90 shows up as 1:30 once the own warning comes.
  alice.time_bank = 90;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
  m.handle(header(1021), snap.data(), snap.size());

  // Another seat's warning: the clock runs, no time-bank button.
  table_effects_t fx = feed(header(1088, {1, 3}));
  // The record names seat 1 and 3 seconds, and the clock pads the seconds to two digits.
  EXPECT_EQ(utf8(m.clock_text()), "Time left:\n[w20 03] secs");
  EXPECT_FALSE(m.time_bank_button());
  bool restart = false;
  // The forced flag marks the clock effect that restarts the timer, so an unforced clock effect
  // alone does not count.
  for (const auto& e : fx) restart = restart || (e.kind == table_effect_kind::clock && e.force);
  EXPECT_TRUE(restart);
  // Three ticks use up the 3 seconds. At 0 the text disappears instead of showing 00.
  for (const char* left : {"Time left:\n[w20 02] secs", "Time left:\n[w20 01] secs", ""}) {
    m.clock_tick();
    EXPECT_EQ(utf8(m.clock_text()), left);
  }
  m.clock_tick();
  EXPECT_EQ(m.clock_seconds(), 0) << "never below 0";

  // The own warning: dealer line, time bank shown with its button, forced sound.
  fx = feed(header(1088, {0, 15}));
  EXPECT_TRUE(m.time_bank_button());
  EXPECT_EQ(utf8(m.own_time_bank_text()), "[w00351:30]");
  bool forced_timeout = false;
  for (const auto& e : fx) forced_timeout = forced_timeout || (e.kind == table_effect_kind::sound && e.force);
  EXPECT_TRUE(forced_timeout);
  EXPECT_NE(utf8(m.chat().lines().back().text).find("it's your turn. You have 15 seconds"), std::string::npos);
  // Each of these records stops the clock.
  for (const tableEventOut& h : {header(1044, {1, 0, 0, 0, 10}), header(45, {0, 0}), header(1089, {1, 0, 30})}) {
    // The clock is started again for each record; otherwise the first one would have stopped it
    // and the others would prove nothing.
    feed(header(1088, {1, 9}));
    ASSERT_FALSE(m.clock_text().empty());
    feed(h);
    EXPECT_TRUE(m.clock_text().empty()) << h.w[0];
  }
  // Seconds at or below 0 start no clock; a seat outside the table neither.
  feed(header(1088, {1, 0}));
  EXPECT_TRUE(m.clock_text().empty());
  feed(header(1088, {7, 10}));
  EXPECT_TRUE(m.clock_text().empty());
}

TEST_F(TurnAids, TimeBankRunsForOneSeatAndStopsAtZero)
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  // Deliberately different from the 90 in the record below, which shows where the running time
  // comes from.
  alice.time_bank = 5;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
  m.handle(header(1021), snap.data(), snap.size());
  feed(header(1088, {0, 15}));
  ASSERT_TRUE(m.time_bank_button());
  const std::vector<tableEventIn> asked = sends(m.request_time_bank());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].w[0], 1089);
  EXPECT_EQ(asked[0].w[3], 0);
  EXPECT_EQ(asked[0].w[4], 0);

  // The own time bank runs: the button goes, the sprite counts down to 0:00.
  feed(header(1089, {0, 1, 90}));
  EXPECT_FALSE(m.time_bank_button());
  EXPECT_EQ(m.time_bank_seat(), 0);
  // The record's 90 seconds replace the 5 from the snapshot.
  EXPECT_EQ(utf8(m.own_time_bank_text()), "[w00351:30]");
  m.time_bank_tick();
  EXPECT_EQ(utf8(m.own_time_bank_text()), "[w00351:29]");
  feed(header(1089, {0, 1, 1}));
  // One second is left and two ticks follow: the first reaches 0 and the second must stay there
  // instead of going negative.
  m.time_bank_tick();
  m.time_bank_tick();
  EXPECT_EQ(utf8(m.own_time_bank_text()), "[w00350:00]");
  feed(header(1089, {0, 0, 0}));
  // -1 means that no seat's time bank is running.
  EXPECT_EQ(m.time_bank_seat(), -1);
  EXPECT_TRUE(m.own_time_bank_text().empty());

  // Another seat: its status line shows the time; the stop gives the chips back.
  feed(header(1089, {1, 1, 90}));
  // The second word of the record starts (1) or stops (0) the bank of the seat in the first word;
  // the third holds the seconds.
  EXPECT_EQ(utf8(m.seat(1).status), "1:30");
  m.time_bank_tick();
  EXPECT_EQ(utf8(m.seat(1).status), "1:29");
  feed(header(1089, {1, 0, 89}));
  EXPECT_TRUE(m.seat(1).status.empty());
  EXPECT_TRUE(m.time_bank_tick().empty()) << "no time bank runs";
  // Seats outside the table are dropped.
  for (int seat : {-1, 6, 1000}) EXPECT_TRUE(feed(header(1089, {seat, 1, 30})).empty());
}

TEST(TurnAidTexts, MinutesAndSeconds)
{
  // Negative times carry a single sign in front. INT_MIN has a magnitude of 2147483648, which does
  // not fit in a 32-bit int, so it cannot simply be negated there: 35791394 minutes make
  // 2147483640 seconds and 8 remain.
  const std::pair<int32_t, const char*> rows[] = {
      {0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {90, "1:30"}, {-90, "-1:30"},
      {INT_MAX, "35791394:07"}, {INT_MIN, "-35791394:08"},
  };
  for (const auto& [t, text] : rows) EXPECT_EQ(utf8(minutes_seconds_text(t)), text) << t;
}

// --- window events -----------------------------------------------------------------

TEST_F(TurnAids, LeaveQuestionFollowsTheSeatAndTheHand)
{
  // The arguments are seated and in a hand. Without a seat there is no question, whatever the
  // second one says.
  EXPECT_EQ(utf8(leave_question_text(false, true)), "");
  EXPECT_EQ(utf8(leave_question_text(true, false)), "Are you sure you want to leave this table?");
  EXPECT_EQ(utf8(leave_question_text(true, true)),
            "If you leave in the middle of a hand, your hand will be folded.\n"
            "Are you sure you want to leave this table?");
  // The snapshot alone seats Alice without a hand; the next record deals her in and brings the
  // warning about folding.
  play_to(1);
  EXPECT_EQ(utf8(m.leave_question()), "Are you sure you want to leave this table?");
  play_to(2);
  EXPECT_NE(utf8(m.leave_question()).find("folded"), std::string::npos);
  // This record ends the hand, so leaving costs nothing more and the short question returns.
  feed(header(1043));
  EXPECT_EQ(utf8(m.leave_question()), "Are you sure you want to leave this table?");
  lobby.login = "Eve";  // a watcher
  CTableModel watcher(5 << 10, lobby, wxString::FromUTF8(dir.file("HH2").c_str()));
  const std::vector<scripted_record> hand = oak_hand();
  const scripted_record& snap = hand[0];
  watcher.handle(snap.h, snap.payload.data(), snap.payload.size());
  EXPECT_TRUE(watcher.leave_question().empty());
}

TEST_F(TurnAids, WaitingListOfferedAtAFullRingTable)
{
  // Six players at a six-seat table leave no seat free, which is the condition for the offer.
  std::vector<seat_bytes> full(6);
  for (int i = 0; i < 6; ++i) {
    full[size_t(i)].name = numbered("P", i);
    full[size_t(i)].chips = 100;
  }
  const std::vector<uint8_t> snap = join_ok_bytes(6, full);
  lobby.login = "Eve";
  m.handle(header(1021), snap.data(), snap.size());
  // Index 2 is button 207, the same one that carries the raise during a turn.
  EXPECT_EQ(m.buttons().words[2], TURN_JOIN_WAITLIST);
  EXPECT_EQ(utf8(m.buttons().labels[2]), "Join to\nwaitlist");
  lobby.presence = 2;
  // The model reads the presence from the lobby when asked to update, so changing the field has no
  // effect on the buttons until this call.
  m.update_seat_buttons(true);
  EXPECT_EQ(m.buttons().words[2], TURN_LEAVE_WAITLIST);
  m.update_seat_buttons(false);
  EXPECT_FALSE(m.buttons().any());
  // A free seat: nothing offered.
  lobby.presence = 0;
  feed(header(1029, {3}));
  EXPECT_FALSE(m.buttons().any());
  // A tournament table never offers it.
  const std::vector<uint8_t> tsnap = join_ok_bytes(6, full, true);
  CTableModel tourney((5 << 10) | 1, lobby, wxString::FromUTF8(dir.file("HH3").c_str()));
  tourney.handle(header(1021), tsnap.data(), tsnap.size());
  // An unread snapshot would also leave the buttons empty, so its acceptance is checked first.
  ASSERT_TRUE(tourney.has_snapshot());
  EXPECT_FALSE(tourney.buttons().any());

  // Joining while logged out asks for the login first, then joins.
  lobby.logged_in = false;
  // A new model is needed because a seat has been freed at the first one.
  CTableModel later(5 << 10, lobby, wxString::FromUTF8(dir.file("HH4").c_str()));
  later.handle(header(1021), snap.data(), snap.size());
  ASSERT_EQ(later.buttons().words[2], TURN_JOIN_WAITLIST);
  // The click is remembered, not sent: the model asks the lobby for a login with its table id and
  // holds the join until logged_in() is called.
  EXPECT_TRUE(sends(later.click(207)).empty());
  EXPECT_EQ(lobby.login_asked_for, uint64_t(5 << 10));
  lobby.logged_in = true;
  const std::vector<tableEventIn> joined = sends(later.logged_in());
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].w[0], 52);
  EXPECT_FALSE(later.buttons().any());
}

TEST_F(TurnAids, LoginFindsTheOwnSeat)
{
  // The snapshot arrives while nobody is logged in, so Alice's seat is not recognised as the own
  // one. logged_in() then finds it in the state already held, with no further record.
  lobby.logged_in = false;
  play_to(1);
  EXPECT_EQ(m.my_seat(), -1);
  lobby.logged_in = true;
  m.logged_in();
  EXPECT_EQ(m.my_seat(), 0);
  EXPECT_TRUE(m.option_boxes().sit_out_next);
}

TEST(TurnAidTexts, BroadcastSplitsSenderAndMessage)
{
  // The C++ literal holds one backslash, which separates sender from message. The upper 16 bits of
  // the second argument are the banner's seconds, 10 here. The banner keeps line breaks and
  // /center/, while the chat text becomes one line without the tag.
  broadcast_text_t b = split_broadcast("Admin\\Server restart\r\nat /center/noon", 10 << 16);
  EXPECT_EQ(utf8(b.banner), "[bAdmin: ]Server restart\r\nat /center/noon");
  EXPECT_EQ(b.seconds, 10);
  EXPECT_EQ(utf8(b.chat), "[bAdmin: ]Server restart at noon");
  // Bit 0x2 drops the banner and leaves the chat line in place.
  b = split_broadcast("Admin\\hi", (10 << 16) | 0x2);
  EXPECT_TRUE(b.banner.empty());
  EXPECT_EQ(utf8(b.chat), "[bAdmin: ]hi");
  b = split_broadcast("all of it", 0);
  // With no backslash the whole text serves as both sender and message. The odd "[ball" is the
  // bold mark "[b" followed by "all".
  EXPECT_EQ(utf8(b.chat), "[ball of it: ]all of it");
  // Square brackets are markup in these texts, so those in a sender's name are escaped to show as
  // typed.
  b = split_broadcast("[x]\\m", 0);
  EXPECT_EQ(utf8(b.chat), "[b\\[x\\]: ]m");
}

TEST_F(TurnAids, BroadcastGoesIntoTheChatAtLevelOne)
{
  play_to(1);
  wxString banner;
  int seconds = 0;
  // Banner text and seconds come back through the last two arguments, for the caller to show; the
  // model itself adds only the chat line.
  const table_effects_t fx = m.broadcast("Admin\\hello", 3 << 16, banner, seconds);
  ASSERT_TRUE(has(fx, table_effect_kind::chat_line));
  EXPECT_EQ(m.chat().lines().back().category, 1);
  EXPECT_EQ(seconds, 3);
  EXPECT_EQ(utf8(banner), "[bAdmin: ]hello");
}

TEST(TurnAidTexts, RebuyOfferBoxes)
{
  // One state serves all rows. Each row sets price and flags again, while kind and extra stay the
  // same throughout the loop.
  pokerTableState t;
  t.rebuy_kind = 1;
  t.rebuy_price = 1100;
  t.rebuy_extra = 100;
  t.rebuy_selector = 7;
  struct row {
    const char* what;
    money_t price;
    int32_t tourney_flags;
    money_t chips;
    rebuy_balances_t funds;
    int seconds;
    bool asks;
    // Pieces that must occur somewhere in the box text. They are bare pointers, so the strings
    // they come from are named variables that outlive the rows.
    std::vector<const char*> parts;
  };
  auto cents = [](money_t a) { return "[b" + utf8(money_to_text(a, true)) + "]"; };
  const std::string freeroll_money = "Real money: " + cents(5000);
  // The price of 1100 includes the extra of 100, so it is shown as 1000 + 100.
  const std::string split = "The buyin is " + cents(1000) + " + " + cents(100);
  // The line break directly after the amount makes sure that no "+ extra" follows it.
  const std::string net = "The buyin is " + cents(1000) + "\n";
  const std::string points = "Morvask Points: [b" + utf8(money_display_text(2000, false)) + "]";
  const std::string points_price = "The buyin is [b" + utf8(money_display_text(1100, false)) + "]";
  // The first two balances count together: 500 + 500 = 1000 is short of 1100, while 600 + 500 just
  // reaches it. A points tournament is paid from the third balance, and its price is shown whole.
  // The line about seconds is expected where 30 are given.
  const row rows[] = {
      {"freeroll", 0, 0, 0, {5000, 0, 0}, 0, false,
       {freeroll_money.c_str(), "You can't rebuy/addon in a freeroll tourney."}},
      {"cannot pay", 1100, 0, 0, {500, 500, 0}, 0, false, {"You don't have sufficient funds"}},
      {"pays with both balances, busted: price and extra apart", 1100, 0, 0, {600, 500, 0}, 30, true,
       {split.c_str(), "Do you want to rebuy?\nYou have 30 seconds to rebuy."}},
      {"still has chips: the price without the extra", 1100, 0, 50, {2000, 0, 0}, 0, true, {net.c_str()}},
      {"points tournament", 1100, 0x08, 0, {0, 0, 2000}, 0, true, {points.c_str(), points_price.c_str()}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    t.rebuy_price = r.price;
    t.tourney_flags = r.tourney_flags;
    const offer_box_t box = rebuy_offer_box(t, r.chips, r.funds, r.seconds);
    EXPECT_EQ(box.asks, r.asks);
    // A box that asks has Yes and No; a refusal is an error with only OK.
    EXPECT_EQ(box.style, r.asks ? kStyleYesNoAsk : kStyleOkError);
    EXPECT_EQ(utf8(box.caption), "Rebuy / Add-on");
    for (const char* part : r.parts) EXPECT_NE(utf8(box.text).find(part), std::string::npos) << utf8(box.text);
  }
  // Kind 2 turns the wording from rebuy to add-on. The flags are cleared because the last row left
  // the points tournament set, and the funds here are in the first balance.
  t.rebuy_kind = 2;
  t.tourney_flags = 0;
  EXPECT_NE(utf8(rebuy_offer_box(t, 0, {99999, 0, 0}, 5).text).find("add-on?\nYou have 5 seconds to add-on."),
            std::string::npos);
}

}  // namespace
