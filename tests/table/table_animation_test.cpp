// The motion of the table's animations (deal timeline, slides, the award's
// wait), the sound each record asks for and the rule that lets it play,
// and the seven-card stud streets through the table model.
#include "table/table_animation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "app/sound.h"
#include "scripted_hand.h"
#include "support/table_model_fixture.h"
#include "table/table_model.h"
#include "table/table_sounds.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

deal_step_t step(int seat, std::vector<uint8_t> cards)
{
  deal_step_t s;
  s.seat = seat;
  s.count = int(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) s.cards[i] = cards[i];
  return s;
}

// Three seats, two cards each: the first round leaves at 15, 115 and 215 ms,
// the second at 445, 545 and 645 ms (300 + 130 per round); each card flies
// twelve steps from the dealer to its seat's card place (moved 5, 3 per
// card) and lands on the tick after the last step.
TEST(DealAnimation, CardsLeaveRoundByRoundAndLandAtTheirSeats)
{
  CDealAnimation a;
  a.start({step(4, {253, 253}), step(0, {50, 45}), step(2, {253, 253})});
  ASSERT_EQ(a.flights().size(), 6u);
  const int want_delay[] = {15, 445, 115, 545, 215, 645};  // step by step, card by card
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(a.flights()[i].delay_ms, want_delay[i]) << i;
  EXPECT_EQ(a.flights()[2].code, 50);
  EXPECT_EQ(a.flights()[3].code, 45);

  const wxPoint origin(400, 120);
  const auto seat_cards = [](int seat) { return wxPoint(100 * seat, 300); };
  std::map<size_t, int> launched_at, landed_at;
  std::map<size_t, std::vector<wxPoint>> path;
  int ticks = 0;
  while (!a.done() && ticks < 1000) {
    ++ticks;
    const CDealAnimation::tick_t t = a.tick(origin, seat_cards);
    for (size_t i : t.launched) launched_at[i] = ticks * kDealPeriodMs;
    for (size_t i : t.moved) path[i].push_back(a.position(i));
    for (size_t i : t.landed) landed_at[i] = ticks * kDealPeriodMs;
    // Between the rounds seat 0 holds its first card (landed at 315 ms),
    // its second one has not left yet.
    if (ticks * kDealPeriodMs == 450) {
      EXPECT_EQ(a.pending(0), 1);
    }
  }
  ASSERT_TRUE(a.done());
  const int want_launch[] = {15, 450, 120, 555, 225, 645};  // the first tick at or past the delay
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(launched_at[i], want_launch[i]) << i;
    EXPECT_EQ(landed_at[i], want_launch[i] + 13 * kDealPeriodMs) << i;
    ASSERT_EQ(path[i].size(), 12u) << i;
    const deal_flight_t& f = a.flights()[i];
    EXPECT_EQ(f.start, origin);
    EXPECT_EQ(f.end, wxPoint(100 * f.seat + 5 * f.card, 300 + 3 * f.card)) << i;
    EXPECT_EQ(path[i].back(), f.end) << i;  // the last step is the seat's place
  }
  // Half way (6 of 12 steps) the card of seat 4 is half way from the dealer.
  EXPECT_EQ(path[0][5], wxPoint((400 + 400) / 2, (120 + 300) / 2));
  EXPECT_EQ(a.pending(0), 0);
  EXPECT_EQ(ticks, (645 + 13 * kDealPeriodMs) / kDealPeriodMs);
}

TEST(DealAnimation, PendingCardsPerSeatAndLandingAll)
{
  CDealAnimation a;
  a.start({step(1, {255, 255, 7}), step(3, {255, 255, 9})});  // stud third street
  EXPECT_EQ(a.pending(1), 3);
  EXPECT_EQ(a.pending(3), 3);
  EXPECT_EQ(a.pending(0), 0);
  const wxPoint o(0, 0);
  const auto at = [](int) { return wxPoint(10, 10); };
  a.tick(o, at);  // the first card of seat 1 leaves
  for (int i = 0; i < 13; ++i) a.tick(o, at);
  EXPECT_EQ(a.pending(1), 2);  // it has landed, the others are on their way
  EXPECT_EQ(a.land_all().size(), 5u);
  EXPECT_TRUE(a.done());
  EXPECT_EQ(a.pending(3), 0);

  CDealAnimation none;
  none.start({});
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.done());
}

// Collect, board and award: one step per tick, the tick after the last
// step ends the slide; without animation the award ends on its one tick.
TEST(StepAnimation, SlidesEndOnTheTickAfterTheLastStep)
{
  CStepAnimation c;
  c.start(kCollectSteps);
  const wxPoint from(400, 348), to(400, 318);
  std::vector<wxPoint> seen;
  int ticks = 0;
  while (c.tick()) {
    seen.push_back(c.at(from, to));
    ++ticks;
  }
  ASSERT_EQ(ticks, kCollectSteps);
  EXPECT_EQ(seen.front(), wxPoint(400, 345));  // 1/10 of the way
  EXPECT_EQ(seen[4], wxPoint(400, 333));       // half way
  EXPECT_EQ(seen.back(), to);
  EXPECT_FALSE(c.tick());  // a late tick stays ended

  CStepAnimation wait;
  wait.start(-1);
  EXPECT_FALSE(wait.tick());

  // Far points do not overflow the interpolation.
  EXPECT_EQ(anim_lerp(wxPoint(-2000000000, 0), wxPoint(2000000000, 0), 1, 2), wxPoint(0, 0));
  EXPECT_EQ(anim_lerp(wxPoint(1, 1), wxPoint(9, 9), 3, 0), wxPoint(9, 9));
}

TEST(StepAnimation, BoardCardsSlideOutFromTheCardBefore)
{
  const std::vector<wxPoint> flop = {{238, 206}, {304, 206}, {370, 206}};
  EXPECT_EQ(board_slide_start(3, 0, flop, {0, 0}), flop[0]);  // the first flop card stays in place
  EXPECT_EQ(board_slide_start(3, 1, flop, {0, 0}), flop[0]);
  EXPECT_EQ(board_slide_start(3, 2, flop, {0, 0}), flop[1]);
  EXPECT_EQ(board_slide_start(1, 0, {{436, 206}}, {370, 206}), wxPoint(370, 206));  // the turn from card 3
}

TEST(StepAnimation, PotPlacesWithoutSkinKeysAreDistinct)
{
  const wxPoint at(400, 330);
  EXPECT_EQ(pot_fallback_position(at, 1, 0), at);
  EXPECT_EQ(pot_fallback_position(at, 2, 0).x + pot_fallback_position(at, 2, 1).x, 800);  // centred
  std::set<std::pair<int, int>> places;
  for (int i = 0; i < kMaxPots; ++i) {
    const wxPoint p = pot_fallback_position(at, kMaxPots, i);
    places.insert({p.x, p.y});
    EXPECT_GT(p.x, 200);
    EXPECT_LT(p.x, 600);
  }
  EXPECT_EQ(places.size(), size_t(kMaxPots));
}

// --- sounds -------------------------------------------------------------------

class RecordingBackend : public CSoundBackend {
public:
  void cancel() override {}
  void play(const std::string& file) override { played.push_back(file); }
  std::vector<std::string> played;
};

TEST(TableSounds, PlayRuleAndMissingFiles)
{
  // opt_sound x active x forced: only the option off silences a forced sound.
  EXPECT_FALSE(table_sound_plays(false, true, true));
  EXPECT_FALSE(table_sound_plays(false, true, false));
  EXPECT_TRUE(table_sound_plays(true, true, false));
  EXPECT_FALSE(table_sound_plays(true, false, false));
  EXPECT_TRUE(table_sound_plays(true, false, true));

  TempDir dir;
  const std::string deal = dir.write("snd/deal.wav", "RIFF");
  const std::string turn = dir.write("snd/myturn.wav", "RIFF");
  RecordingBackend rec;
  set_sound_backend(&rec);
  CTableSounds sounds;
  sounds.load([&](const wxString& name) { return wxString::FromUTF8(dir.file(utf8(name)).c_str()); });
  EXPECT_TRUE(sounds.play(table_sound::deal, true, true));
  EXPECT_FALSE(sounds.play(table_sound::deal, true, false));  // inactive window
  EXPECT_TRUE(sounds.play(table_sound::my_turn, true, false)); // the turn is forced
  EXPECT_TRUE(sounds.play(table_sound::fold, true, true));    // no file: silent
  EXPECT_FALSE(sounds.play(table_sound::timeout, false, true));
  set_sound_backend(nullptr);
  EXPECT_EQ(rec.played, (std::vector<std::string>{deal, turn}));

  for (int i = 0; i < kTableSounds; ++i) {
    table_sound s;
    ASSERT_TRUE(table_sound_of(table_sound_file(table_sound(i)), s));
    EXPECT_EQ(int(s), i);
  }
  table_sound s;
  EXPECT_FALSE(table_sound_of("../deal.wav", s));
}

class TableModelSounds : public TableModelFixture {
protected:
  static std::vector<std::string> sounds_of(const table_effects_t& fx, bool* forced = nullptr)
  {
    std::vector<std::string> out;
    for (const table_effect_t& e : fx)
      if (e.kind == table_effect_kind::sound) {
        out.push_back(utf8(e.text));
        if (forced) *forced = e.force;
      }
    return out;
  }
  static bool said(const CTableModel& m, const std::string& text)
  {
    for (const chat_entry_t& l : m.chat().lines())
      if (utf8(l.text).find(text) != std::string::npos) return true;
    return false;
  }
};

// Every record of the scripted hand asks for the sound of its event, and
// only the turn is forced; the deal sound comes from the flying cards.
TEST_F(TableModelSounds, EachRecordAsksForTheSoundOfItsEvent)
{
  CTableModel m(5 << 10, lobby, history_root());
  std::map<int, std::set<std::string>> by_msg;
  for (const scripted_record& r : oak_hand()) {
    bool forced = false;
    for (const std::string& s : sounds_of(feed(m, r.h, r.payload), &forced)) {
      by_msg[r.h.w[0]].insert(s);
      EXPECT_EQ(forced, s == "myturn.wav") << s;
    }
    if (r.turn) m.click(r.button);
  }
  const std::map<int, std::set<std::string>> want = {
      {1030, {"shuffle.wav"}},   {1055, {"callraise.wav"}},      {1056, {"callraise.wav"}},
      {1045, {"myturn.wav"}},    {1048, {"callraise.wav"}},      {1047, {"check.wav"}},
      {45, {"collectchips.wav"}}, {1034, {"flop.wav"}},          {1049, {"callraise.wav"}},
  };
  EXPECT_EQ(by_msg, want);

  // The own time warning (forced), another seat's (none), a muck and a fold.
  bool forced = false;
  EXPECT_EQ(sounds_of(feed(m, header(1088, {0, 15})), &forced), std::vector<std::string>{"timeout.wav"});
  EXPECT_TRUE(forced);
  EXPECT_TRUE(sounds_of(feed(m, header(1088, {1, 15}))).empty());
  EXPECT_EQ(sounds_of(feed(m, header(47, {1}))), std::vector<std::string>{"fold.wav"});
  EXPECT_EQ(sounds_of(feed(m, header(1046, {1, 0}))), std::vector<std::string>{"fold.wav"});
}

// --- seven-card stud ------------------------------------------------------------

std::string stud_snapshot()
{
  seat_bytes a, b, c;
  a.name = "Alice";
  b.name = "Bob";
  c.name = "Carol";
  a.chips = b.chips = c.chips = 500;
  std::vector<uint8_t> snap = join_ok_bytes(3, {a, b, c});
  const auto put = [&](size_t off, int32_t v) {
    for (int i = 0; i < 4; ++i) snap[off + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
  };
  put(205, 4);  // 7 card stud
  put(209, 3);  // fixed limit
  return std::string(snap.begin(), snap.end());
}

TEST_F(TableModelSounds, StudStreetsDealRoundTheTable)
{
  CTableModel m(6 << 10, lobby, history_root());
  feed(m, header(1021), stud_snapshot());
  ASSERT_TRUE(m.has_snapshot());
  ASSERT_EQ(m.my_seat(), 0);
  feed(m, header(1030, {7, 6, 2, 0b111}));

  // Third street: Alice's down cards As Kh, up cards Qd, 2c, 7h.
  tableEventOut third = header(1033);
  set_header_byte(third, 20, 51);
  set_header_byte(third, 21, 46);
  table_effects_t fx = feed(m, third, std::string("\x29\x00\x16", 3));
  ASSERT_EQ(m.deal_steps().size(), 3u);
  EXPECT_EQ(m.deal_steps()[0].seat, 0);  // from seat 0, not from the button
  EXPECT_EQ(m.seat(0).state.cards, (std::vector<uint8_t>{51, 46, 41}));
  EXPECT_EQ(m.seat(1).state.cards, (std::vector<uint8_t>{255, 255, 0}));
  EXPECT_TRUE(sounds_of(fx).empty());  // the deal sound comes with the flying cards
  EXPECT_TRUE(said(m, "Dealing cards..."));
  EXPECT_TRUE(said(m, "Bob gets 2c."));
  const std::string h3 = utf8(m.history().buffer());
  EXPECT_NE(h3.find("*** 3rd STREET ***\r\nDealt to Alice [As Kh Qd]\r\nDealt to Bob [2c]\r\nDealt to Carol [7h]\r\n"),
            std::string::npos)
      << h3;
  EXPECT_EQ(m.table().stage, 1);  // third street does not change the stage

  // A street record shorter than the seat count is refused whole.
  const std::string before = utf8(m.history().buffer());
  EXPECT_TRUE(feed(m, header(1037 | int32_t(kPayloadFlag)), std::string("\x24\x05", 2)).empty());
  EXPECT_TRUE(feed(m, header(1033), std::string("\x24", 1)).empty());
  EXPECT_EQ(utf8(m.history().buffer()), before);
  EXPECT_EQ(m.seat(1).state.cards.size(), 3u);

  // Fourth street: Jc, 3d, 8s; the cards shown before lead the line.
  feed(m, header(1037), std::string("\x24\x05\x1b", 3));
  EXPECT_EQ(m.table().stage, 6);
  EXPECT_EQ(m.seat(2).state.cards, (std::vector<uint8_t>{255, 255, 22, 27}));
  EXPECT_NE(utf8(m.history().buffer())
                .find("*** 4th STREET ***\r\nDealt to Alice [As Kh Qd] [Jc]\r\nDealt to Bob [2c] [3d]\r\n"
                      "Dealt to Carol [7h] [8s]\r\n"),
            std::string::npos);
  EXPECT_TRUE(said(m, "Dealing Fourth Street."));

  // Bob folds: fifth street passes him by and doubles the bet unit.
  feed(m, header(1046, {1, 0}));
  feed(m, header(1038), std::string("\x0e\x30\x0d", 3));
  ASSERT_EQ(m.deal_steps().size(), 2u);
  EXPECT_EQ(m.deal_steps()[1].seat, 2);
  EXPECT_EQ(m.table().stage, 7);
  EXPECT_EQ(m.betting().bet_unit, m.table().big_bet);
  EXPECT_NE(utf8(m.history().buffer()).find("Dealt to Carol [7h 8s] [5d]\r\n"), std::string::npos);
  feed(m, header(1039), std::string("\x12\x31\x11", 3));
  EXPECT_EQ(m.table().stage, 8);

  // Seventh street face down: only Alice sees her card.
  tableEventOut seventh = header(1040, {0, 0});
  set_header_byte(seventh, 20, 30);  // 9h
  feed(m, seventh);
  EXPECT_EQ(m.seat(0).state.cards.size(), 7u);
  EXPECT_EQ(m.seat(0).state.cards.back(), 30);
  EXPECT_EQ(m.seat(2).state.cards.back(), 255);
  EXPECT_TRUE(said(m, "Dealing Seventh Street: 9h."));
  EXPECT_NE(utf8(m.history().buffer()).find("*** RIVER ***\r\nDealt to Alice [As Kh Qd Jc 5h 6h] [9h]\r\n"),
            std::string::npos)
      << utf8(m.history().buffer());
  EXPECT_EQ(m.table().stage, 9);
}

TEST_F(TableModelSounds, StudSeventhStreetToTheTable)
{
  CTableModel m(6 << 10, lobby, history_root());
  feed(m, header(1021), stud_snapshot());
  feed(m, header(1030, {7, 6, 2, 0b011}));
  tableEventOut seventh = header(1040, {0, 1});
  set_header_byte(seventh, 20, 40);  // Qc
  const table_effects_t fx = feed(m, seventh);
  EXPECT_EQ(m.table().board[0], 40);
  bool board = false;
  for (const table_effect_t& e : fx) board = board || e.kind == table_effect_kind::board;
  EXPECT_TRUE(board);
  EXPECT_TRUE(said(m, "Dealing Seventh Street to table: Qc."));
  EXPECT_NE(utf8(m.history().buffer()).find("*** RIVER *** [Qc]\r\n"), std::string::npos);
  // A face-up card that is no card is refused.
  tableEventOut bad = header(1040, {0, 1});
  set_header_byte(bad, 20, 200);
  EXPECT_TRUE(feed(m, bad).empty());
  EXPECT_EQ(m.table().board[1], 254);
}

// Record 48 takes its total off the pot: a pot split high and low stays
// for its second half, an emptied pot leaves and the later ones move down.
TEST_F(TableModelSounds, AwardsTakeTheirTotalOffThePot)
{
  CTableModel m(5 << 10, lobby, history_root());
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(m, header(1021), std::string(snap.begin(), snap.end()));
  feed(m, header(1030, {101, 100, 0, 0b11}));
  feed(m, header(45, {0, 3}), int32_bytes(100) + int32_bytes(40) + int32_bytes(20));
  ASSERT_EQ(m.table().pot_count, 3);

  tableEventOut high = header(48, {1});
  set_header_byte(high, 17, 1);
  feed(m, high, int32_bytes(0) + int32_bytes(50));
  EXPECT_EQ(m.table().pot_count, 3);
  EXPECT_EQ(m.table().pots[0], 50);

  tableEventOut low = header(48, {1});
  set_header_byte(low, 17, 2);
  feed(m, low, int32_bytes(1) + int32_bytes(50));
  EXPECT_EQ(m.table().pot_count, 2);
  EXPECT_EQ(m.table().pots[0], 40);
  EXPECT_EQ(m.table().pots[1], 20);
  EXPECT_EQ(m.table().pots[2], 0);

  // A pot index outside the pots is counted to the winner but moves no pot.
  tableEventOut outside = header(48, {1});
  set_header_byte(outside, 16, 0xff);
  feed(m, outside, int32_bytes(0) + int32_bytes(40));
  EXPECT_EQ(m.table().pot_count, 2);
  EXPECT_EQ(m.seat(0).state.chips, 1000 + 50 + 40);
}

}  // namespace
