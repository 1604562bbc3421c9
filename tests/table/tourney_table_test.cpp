// The tournament records at a table: their texts, the packed finishing
// record, the banners and timers they leave, and the hand history of a
// tournament table.
#include "table/tourney_table_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scripted_hand.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/table_model.h"

namespace {

// Expected texts are narrow literals, some with a euro sign, so a wxString is turned into UTF-8
// bytes before the two are compared.
std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The low ten bits hold the table number and the bits above them the tournament: 5 * 1024 + 3 =
// 5123. Clearing the low ten bits gives 5120, the tournament's own id, which Lobby::tournament_row
// compares against.
constexpr uint64_t kTable = (5u << 10) | 3;  // tournament 5, table 3

// The level number is fixed at 4. The other arguments follow the order of the struct, which is
// also the order levels_payload writes.
tourneyLevelInfo level(money_t ante, money_t bring_in, money_t sb, money_t bb, money_t small_bet, money_t big_bet)
{
  return tourneyLevelInfo{ante, bring_in, sb, bb, small_bet, big_bet, 4};
}

TEST(TourneyTexts, LimitsGoingUp)
{
  struct Case {
    const char* name;
    int32_t game, limit;
    uint8_t flags;
    tourneyLevelInfo l;
    const char* dealer;
    const char* banner;
  };
  // The table's flags decide whether the ante is named, not the amount alone: the first case has
  // an ante of 5 but no TABLE_ANTES and stays silent about it, and the third has the flag but an
  // ante of 0. In the banner the blinds end with a line break while the bring-in does not.
  const Case cases[] = {
      {"no-limit Hold'em without antes", GAME_HOLDEM, LIMIT_NO, TABLE_BLINDS, level(5, 0, 20, 40, 40, 80),
       "Limits going up: Blinds 20/40", "Limits going up\nBlinds 20/40\n"},
      {"with an ante", GAME_HOLDEM, LIMIT_NO, TABLE_BLINDS | TABLE_ANTES, level(5, 0, 20, 40, 40, 80),
       "Limits going up: Ante 5, Blinds 20/40", "Limits going up\nAnte 5\nBlinds 20/40\n"},
      {"antes on, ante 0", GAME_HOLDEM, LIMIT_NO, TABLE_BLINDS | TABLE_ANTES, level(0, 0, 20, 40, 40, 80),
       "Limits going up: Blinds 20/40", "Limits going up\nBlinds 20/40\n"},
      {"fixed-limit stud", GAME_STUD, LIMIT_FIXED, TABLE_ANTES, level(2, 3, 0, 0, 10, 20),
       "Limits going up: Stakes 10/20, Ante 2, Bringin 3", "Limits going up\nStakes 10/20\nAnte 2\nBringin 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pokerTableState t;
    t.game = c.game;
    t.limit = c.limit;
    t.flags = c.flags;
    const limits_up_t out = limits_up_texts(t, c.l);
    EXPECT_EQ(utf8(out.dealer), c.dealer);
    EXPECT_EQ(utf8(out.banner), c.banner);
  }
}

TEST(TourneyTexts, RebuyResults)
{
  // Prices are in cents here. Rebuying 1,500 chips into a seat that then holds 1,800 means some
  // were left, so the text names 1100 - 100 = 1000, or 10 euros; a seat holding exactly 1,500 is
  // charged the full 1100, or 11 euros.
  pokerTableState t;
  t.rebuy_kind = 1;
  t.rebuy_price = 1100;
  t.rebuy_extra = 100;
  // Rebought with chips left: the price without the knockout part.
  EXPECT_EQ(utf8(rebuy_result_text(0, 1500, t, 1800)->text), "You have rebought 1,500 chips for \u20AC10");
  // Rebought from nothing (the seat holds exactly what was bought): the whole price.
  EXPECT_EQ(utf8(rebuy_result_text(0, 1500, t, 1500)->text), "You have rebought 1,500 chips for \u20AC11");
  // The same result code now reads as an add-on, and with this tournament flag the price is a
  // count of points instead of cents: 1 stays 1 and is written in the singular.
  t.rebuy_kind = 2;
  t.tourney_flags = 0x08;
  t.rebuy_price = 1;
  EXPECT_EQ(utf8(rebuy_result_text(0, 500, t, 0)->text),
            "You have added-on 500 chips for 1 Morvask Point");
  EXPECT_EQ(utf8(rebuy_result_text(-2, 0, t, 0)->caption), "Error");
  // A code without a text gives an empty result, not an empty string. The checks above use the
  // result directly, which works only for codes that have a text.
  for (int32_t unknown : {-3, 1, 5}) EXPECT_FALSE(rebuy_result_text(unknown, 0, t, 0)) << unknown;
}

// Record 1073 as the server packs it into the header.
tableEventOut finished_record(int32_t seat, int16_t place, int32_t prize, uint64_t won, uint16_t kind)
{
  // The fields are packed without padding, so they don't line up with the eight header words: the
  // prize starts at byte 18, in the middle of word 4, and the tournament id at byte 22, in the
  // middle of word 5. The record is therefore laid out as 32 bytes first and cut into words
  // afterwards.
  uint8_t b[32] = {};
  // Writes the n low bytes of v, lowest byte first. Nothing checks the range, so at + n must stay
  // within the 32 bytes; the last field ends exactly there (30 + 2).
  auto put = [&](int at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  put(0, 1073, 4);
  put(4, kTable, 8);
  put(12, uint32_t(seat), 4);
  put(16, uint16_t(place), 2);
  put(18, uint32_t(prize), 4);
  put(22, won, 8);
  put(30, kind, 2);
  tableEventOut h;
  // Builds each word from its bytes by shifting, so the result doesn't depend on the host's byte
  // order. With place 3 and prize 1500 (0x05DC), word 4 becomes 0x05DC0003. Each byte is widened
  // to unsigned before the shift, as shifting it by 24 as an int could overflow.
  for (int w = 0; w < 8; ++w)
    h.w[w] = int32_t(uint32_t(b[4 * w]) | uint32_t(b[4 * w + 1]) << 8 | uint32_t(b[4 * w + 2]) << 16 |
                     uint32_t(b[4 * w + 3]) << 24);
  return h;
}

TEST(TourneyTexts, FinishingPlaceRecord)
{
  // The low ten bits are 0 because this names a tournament and not one of its tables. The texts
  // show the id shifted back down, as 70000.
  const uint64_t won = (uint64_t(70000) << 10) | 0;  // tournament #70000
  const player_finished_t f = decode_player_finished(finished_record(2, 3, 1500, won, 4));
  EXPECT_EQ(f.seat, 2);
  EXPECT_EQ(f.place, 3);
  EXPECT_EQ(f.prize, 1500);
  EXPECT_EQ(f.won_tourney, won);
  EXPECT_EQ(f.kind, 4);

  struct Case {
    int32_t prize;
    uint16_t kind;
    const char* box_tail;
    const char* history;
  };
  // The kind decides how the prize is read: for kind 1 it is a whole number of points, for kinds 2
  // and 9 it is cents, so 1500 becomes 15 and 1550 becomes 15.50. Kind 4 names the tournament won
  // and leaves the amount out. With a prize of 0 the player is only thanked. The box and the
  // history differ on purpose in currency sign, digit grouping and unit names, so both are
  // compared.
  const Case cases[] = {
      {0, 1, "Thank you for participating!", "Al: finished in 3rd place\r\n"},
      {1500, 4, "Congratulations, you won one entry\nto tourney [l|name=#T70000|href=trny:70000|color=#ffffff|bold=1].",
       "Al: finished in 3rd place and won an entry to #70000\r\n"},
      {1500, 1, "Congratulations, you won 1,500 MPPs.", "Al: finished in 3rd place and won 1500 MP\r\n"},
      {1500, 2, "Congratulations, you won \u20AC15 TDs.", "Al: finished in 3rd place and won $15 TD\r\n"},
      {1550, 9, "Congratulations, you won \u20AC15.50.", "Al: finished in 3rd place and won $15.50\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case starts from the decoded record, so won_tourney is set in all of them; only the
    // case of kind 4 may mention it.
    player_finished_t p = f;
    p.prize = c.prize;
    p.kind = c.kind;
    const finished_texts_t t = player_finished_texts(p, "Al");
    EXPECT_EQ(utf8(t.dealer), "Player Al finished the tournament in 3rd place.");
    EXPECT_EQ(utf8(t.box), std::string("You have finished in 3rd place.\n") + c.box_tail);
    EXPECT_EQ(utf8(t.history), c.history);
  }
}

// --- through the model ----------------------------------------------------------------

class Lobby : public CTableLobbyLink {
public:
  // Matches the name in seat 0 of the snapshot, which makes that seat the player's own.
  wxString login = "Alice";
  // Empty unless a test sets it, so by default the lobby doesn't know the tournament.
  std::optional<hh_tournament_t> row;
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  // Answers only for the tournament's id, with the table bits cleared. A lookup with the full
  // table id, 5123, would find nothing.
  std::optional<hh_tournament_t> tournament_row(uint64_t id) const override
  {
    return id == (kTable & ~uint64_t(0x3FF)) ? row : std::nullopt;
  }
};

// The pointers lead into fx and keep its order, so [0] is the first effect of the kind and back()
// the last. Tests may pass the result of feed directly, but then the pointers are good only until
// the end of that statement.
std::vector<const table_effect_t*> all(const table_effects_t& fx, table_effect_kind k)
{
  std::vector<const table_effect_t*> out;
  for (const auto& e : fx)
    if (e.kind == k) out.push_back(&e);
  return out;
}

// The last banner effect of `id` in fx, or null.
const table_effect_t* banner(const table_effects_t& fx, banner_id id)
{
  const table_effect_t* last = nullptr;
  // A banner effect carries its id in value, its banner_show in category and, when timed, its
  // seconds in amount. A later effect for the same id replaces an earlier one, so the last one
  // counts.
  for (const auto* e : all(fx, table_effect_kind::banner))
    if (e->value == int32_t(id)) last = e;
  return last;
}

// Each test makes its own CTableModel for kTable, calls open to give it the snapshot, then sends
// records with feed. What a record did is read from the returned effects and from the model's
// state. No window or timer runs, so the tests make countdown ticks themselves.
class TourneyTable : public testing::Test {
protected:
  // Oak as a tournament table: Alice (the player) and Bob, between hands.
  table_effects_t open(CTableModel& m, int32_t break_minutes = 0, int32_t rebuy_kind = 0)
  {
    // The ready snapshot is copied byte by byte into a writer of the same size, so single fields
    // can be overwritten at their fixed offsets. The offsets belong to the layout join_ok_bytes
    // produces and must move with it. A break of 0 minutes means none, and -1 one without a known
    // end.
    std::vector<uint8_t> snap = oak_snapshot_with_levels();
    CRecordWriter w(snap.size());
    for (size_t i = 0; i < snap.size(); ++i) w.put_u8(i, snap[i]);
    w.put_i32(221, break_minutes);
    w.put_i32(277, rebuy_kind);
    w.put_i32(293, 90);
    snap = w.data();
    return m.handle(at_table(header(1021)), snap.data(), snap.size());
  }
  static std::vector<uint8_t> oak_snapshot_with_levels()
  {
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = 1000;
    // Six seats numbered from 0, with Alice in seat 0 and Bob in seat 1; seat 6 is thus the first
    // number outside the table.
    return join_ok_bytes(6, {alice, bob}, true);
  }
  // Works on a copy, so the caller's header keeps its own id.
  static tableEventOut at_table(tableEventOut h)
  {
    h.set_id(kTable);
    return h;
  }
  // A record without payload is handed over as a null pointer and length 0.
  table_effects_t feed(CTableModel& m, int msg, std::vector<int32_t> words = {}, const std::string& payload = {})
  {
    return m.handle(at_table(header(msg, std::move(words))), payload.empty() ? nullptr : payload.data(),
                    payload.size());
  }

  Lobby lobby;
  TempDir dir;
  ScopedTz tz_;
};

std::string levels_payload(const tourneyLevelInfo& running, const tourneyLevelInfo& next)
{
  // Two levels of seven 32-bit numbers make 56 bytes, the running level first. A payload cut to 55
  // bytes therefore lacks just the last byte of the second level.
  std::string p;
  for (const tourneyLevelInfo& l : {running, next})
    for (int32_t v : {l.ante, l.bring_in, l.small_blind, l.big_blind, l.small_bet, l.big_bet, l.level})
      p += int32_bytes(v);
  return p;
}

TEST_F(TourneyTable, LevelChangeWaitsForTheNextHand)
{
  CTableModel m(kTable, lobby);
  open(m);
  const tourneyLevelInfo before = m.level();
  const std::string payload = levels_payload(level(0, 0, 20, 40, 40, 80), level(5, 0, 30, 60, 60, 120));
  // A level record cut short changes nothing.
  EXPECT_TRUE(feed(m, 1076, {}, payload.substr(0, 55)).empty());
  EXPECT_EQ(m.level(), before);

  table_effects_t fx = feed(m, 1076, {}, payload);
  // The new level is in force as soon as the record is read, and the dealer announces it at once.
  // Only the centre banner waits: it is sent hidden and marked pending until a hand starts.
  EXPECT_EQ(m.level().big_blind, 40);
  EXPECT_EQ(m.next_level().ante, 5);
  ASSERT_NE(banner(fx, banner_id::centre), nullptr);
  EXPECT_EQ(banner(fx, banner_id::centre)->category, int32_t(banner_show::hidden));
  EXPECT_TRUE(m.banners().centre_pending);
  ASSERT_FALSE(all(fx, table_effect_kind::chat_line).empty());
  EXPECT_NE(utf8(all(fx, table_effect_kind::chat_line)[0]->text).find("Limits going up: Blinds 20/40"),
            std::string::npos);

  // The next hand shows it once for five seconds.
  fx = feed(m, 1030, {102, 101, 0, 0b11});
  const table_effect_t* centre = banner(fx, banner_id::centre);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->category, int32_t(banner_show::timed));
  EXPECT_EQ(centre->amount, 5);
  EXPECT_EQ(utf8(centre->text), "Limits going up\nBlinds 20/40\n");
  // Showing the banner clears the pending mark, which is why the hand after this one brings no
  // centre banner at all.
  EXPECT_FALSE(m.banners().centre_pending);
  EXPECT_EQ(banner(feed(m, 1030, {103, 102, 1, 0b11}), banner_id::centre), nullptr);
}

// The level clock and the paused banner are drawn again after the records
// that change them.
TEST_F(TourneyTable, TimesAndPauseRedrawTheLevelClockAndBanner)
{
  CTableModel m(kTable, lobby);
  open(m);
  // The last two words are the minutes to the next level and to the break. Each change must bring
  // exactly one info effect: with none the old clock would stay on the screen.
  table_effects_t fx = feed(m, 1069, {0, 0, 6, 40});
  EXPECT_EQ(m.table().minutes_to_level, 6);
  EXPECT_EQ(m.table().minutes_to_break, 40);
  EXPECT_EQ(all(fx, table_effect_kind::info).size(), 1u);
  fx = feed(m, 1101, {1});
  EXPECT_TRUE(m.table().flags & TABLE_PAUSED);
  EXPECT_EQ(all(fx, table_effect_kind::info).size(), 1u);
  fx = feed(m, 1101, {0});
  EXPECT_FALSE(m.table().flags & TABLE_PAUSED);
  EXPECT_EQ(all(fx, table_effect_kind::info).size(), 1u);
  EXPECT_EQ(all(feed(m, 1097, {5, 90}), table_effect_kind::info).size(), 1u);
}

TEST_F(TourneyTable, BreakBannersAndTheRebuyCountdown)
{
  {
    SCOPED_TRACE("a snapshot on break between hands shows the banner, no waiting flag");
    CTableModel m(kTable, lobby);
    const table_effects_t fx = open(m, -1);
    ASSERT_NE(banner(fx, banner_id::break_time), nullptr);
    EXPECT_EQ(banner(fx, banner_id::break_time)->category, int32_t(banner_show::shown));
    EXPECT_EQ(utf8(m.banners().break_time.text), "Tournament is on break.\nWaiting for other tables to finish.");
    EXPECT_FALSE(m.banners().waiting_first_hand);
    // A break of 0 minutes removes it.
    const table_effects_t off = feed(m, 1097, {0, 0});
    // A banner is taken away by an effect with an empty text, not by leaving the effect out.
    EXPECT_TRUE(banner(off, banner_id::break_time)->text.empty());
    EXPECT_FALSE(m.banners().break_flag);
  }
  {
    SCOPED_TRACE("rebuy break of 90 seconds counts down to 00:00 and stays");
    CTableModel m(kTable, lobby);
    open(m, 0, 1);
    EXPECT_TRUE(m.banners().waiting_first_hand);
    // 90 seconds are written as 01:30, the last five characters inside the brackets. A countdown
    // effect of value 1 starts the ticking and one of value 0 ends it.
    const table_effects_t fx = feed(m, 1097, {5, 90});
    EXPECT_EQ(banner(fx, banner_id::break_time)->category, int32_t(banner_show::shown));
    ASSERT_FALSE(all(fx, table_effect_kind::countdown).empty());
    EXPECT_EQ(all(fx, table_effect_kind::countdown).back()->value, 1);
    EXPECT_NE(utf8(m.banners().break_time.text).find("Play will resume in 5 minutes.\nRebuy time remaining: [w006001:30]"),
              std::string::npos)
        << utf8(m.banners().break_time.text);
    EXPECT_FALSE(m.banners().waiting_first_hand);
    m.tick_countdown();
    EXPECT_NE(utf8(m.banners().break_time.text).find("[w006001:29]"), std::string::npos);
    // One tick has left 89 seconds, so 95 more go past the end. The text must stop at 00:00
    // instead of going negative, and the countdown stays on until a new hand ends it.
    for (int i = 0; i < 95; ++i) m.tick_countdown();
    EXPECT_NE(utf8(m.banners().break_time.text).find("[w006000:00]"), std::string::npos);
    EXPECT_TRUE(m.banners().countdown);
    // The next hand ends the break display and the countdown.
    const table_effects_t hand = feed(m, 1030, {102, 101, 0, 0b11});
    EXPECT_TRUE(banner(hand, banner_id::break_time)->text.empty());
    EXPECT_EQ(all(hand, table_effect_kind::countdown).back()->value, 0);
  }
  {
    SCOPED_TRACE("add-on break: no countdown, the seconds become 0");
    CTableModel m(kTable, lobby);
    open(m, 0, 2);
    // The record again brings 90 seconds, but in an add-on period they are dropped, since the
    // period lasts as long as the break itself.
    feed(m, 1097, {1, 90});
    EXPECT_EQ(m.table().break_seconds, 0);
    EXPECT_FALSE(m.banners().countdown);
    EXPECT_EQ(utf8(m.banners().break_time.text),
              "Tournament is on break.\nPlay will resume in 1 minute.\nAdd-on period until the end of the break.\n"
              "You may rebuy/add-on from the table options.");
  }
  {
    SCOPED_TRACE("a break announced during a hand shows at the hand's end");
    CTableModel m(kTable, lobby);
    open(m);
    // Record 1030 starts a hand and 1043 ends it. In between, the break banner is already filled
    // but marked hidden, so it doesn't cover a hand in play.
    feed(m, 1030, {102, 101, 0, 0b11});
    EXPECT_EQ(banner(feed(m, 1097, {3, 0}), banner_id::break_time)->category, int32_t(banner_show::hidden));
    EXPECT_EQ(banner(feed(m, 1043), banner_id::break_time)->category, int32_t(banner_show::shown));
  }
}

TEST_F(TourneyTable, HandByHandNoticeNowTheBannerAfterTheHand)
{
  CTableModel m(kTable, lobby);
  open(m);
  feed(m, 1030, {102, 101, 0, 0b11});
  // Two banners come from one record: the notice shows at once for three seconds, even during the
  // hand, while the lasting one stays hidden until 1043. The next hand removes it again.
  table_effects_t fx = feed(m, 1098, {1});
  EXPECT_EQ(banner(fx, banner_id::notice)->category, int32_t(banner_show::timed));
  EXPECT_EQ(banner(fx, banner_id::notice)->amount, 3);
  EXPECT_EQ(utf8(banner(fx, banner_id::notice)->text), "Tourney will be played hand-by-hand.");
  EXPECT_EQ(banner(fx, banner_id::hand_by_hand)->category, int32_t(banner_show::hidden));
  fx = feed(m, 1043);
  EXPECT_EQ(banner(fx, banner_id::hand_by_hand)->category, int32_t(banner_show::shown));
  fx = feed(m, 1030, {103, 102, 0, 0b11});
  EXPECT_TRUE(banner(fx, banner_id::hand_by_hand)->text.empty());
  fx = feed(m, 1098, {0});
  EXPECT_EQ(utf8(banner(fx, banner_id::notice)->text), "Hand-by-hand mode ended. Resuming normal play.");
  EXPECT_TRUE(banner(fx, banner_id::hand_by_hand)->text.empty());
}

TEST_F(TourneyTable, MovesEndsAndTheirCloseTimers)
{
  CTableModel m(kTable, lobby);
  open(m);
  // The id is 7 * 1024 + 4 = 7172 and fits the first word, so the second, its high half, is 0. The
  // third word tells whether an answer is expected.
  const uint64_t to = (uint64_t(7) << 10) | 4;
  table_effects_t fx = feed(m, 1074, {int32_t(to), 0, 0});
  EXPECT_TRUE(all(fx, table_effect_kind::send).empty());
  ASSERT_EQ(all(fx, table_effect_kind::message_box).size(), 1u);
  // Only the first 33 characters, up to the full stop after the table number, are compared.
  EXPECT_EQ(utf8(all(fx, table_effect_kind::message_box)[0]->text).substr(0, 33), "You have been moved to table 7 4.");
  EXPECT_EQ(all(fx, table_effect_kind::message_box)[0]->value, 2052);
  ASSERT_EQ(all(fx, table_effect_kind::close_timer).size(), 1u);
  EXPECT_EQ(all(fx, table_effect_kind::close_timer)[0]->value, 60000);
  EXPECT_FALSE(all(fx, table_effect_kind::close_timer)[0]->force);
  // The effects after the box wait for it: the timer comes last.
  EXPECT_EQ(fx.back().kind, table_effect_kind::close_timer);
  fx = feed(m, 1074, {int32_t(to), 0, 1});
  ASSERT_EQ(all(fx, table_effect_kind::send).size(), 1u);
  EXPECT_EQ(all(fx, table_effect_kind::send)[0]->record.w[0], 1075);
  // The answer carries the id of the table being left, not of the new one.
  EXPECT_EQ(all(fx, table_effect_kind::send)[0]->record.id(), kTable);

  struct Case {
    int32_t how;
    int ms;
    const char* text;
  };
  // A closed table leaves after one minute, a finished or cancelled tournament after five. Unlike
  // the timer after a move, these are forced.
  const Case cases[] = {{0, 60000, "This tourney table has been closed."},
                        {1, 300000, "The tourney has finished.\nThank you for playing!"},
                        {2, 300000, "The tourney has been cancelled."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fx = feed(m, 1078, {c.how});
    ASSERT_EQ(all(fx, table_effect_kind::close_timer).size(), 1u);
    EXPECT_EQ(all(fx, table_effect_kind::close_timer)[0]->value, c.ms);
    EXPECT_TRUE(all(fx, table_effect_kind::close_timer)[0]->force);
    EXPECT_EQ(banner(fx, banner_id::centre)->category, int32_t(banner_show::shown));
    EXPECT_EQ(utf8(banner(fx, banner_id::centre)->text), c.text);
  }
}

TEST_F(TourneyTable, FinishingPlacesRebuysAndTheSitOutWarning)
{
  CTableModel m(kTable, lobby);
  open(m);
  // Another player's place: dealer line, no box.
  table_effects_t fx = m.handle(finished_record(1, 9, 0, 0, 0), nullptr, 0);
  EXPECT_TRUE(all(fx, table_effect_kind::message_box).empty());
  EXPECT_EQ(all(fx, table_effect_kind::chat_line).size(), 1u);
  // The own place: the box too, captioned "Thank you!".
  fx = m.handle(finished_record(0, 2, 1500, 0, 9), nullptr, 0);
  ASSERT_EQ(all(fx, table_effect_kind::message_box).size(), 1u);
  EXPECT_EQ(utf8(all(fx, table_effect_kind::message_box)[0]->caption), "Thank you!");
  // A seat outside the table is dropped.
  EXPECT_TRUE(m.handle(finished_record(6, 2, 1500, 0, 9), nullptr, 0).empty());

  // Codes -3 and 4 leave no effect at all, while -5 opens a message box.
  EXPECT_TRUE(feed(m, 1119, {-3}).empty());
  EXPECT_TRUE(feed(m, 1119, {4}).empty());
  fx = feed(m, 1119, {-5});
  EXPECT_EQ(all(fx, table_effect_kind::message_box)[0]->value, 516);

  // The words are the seat and the minutes left. At 0 minutes a box still opens, but with another
  // value than the warning's.
  fx = feed(m, 1095, {0, 2});
  ASSERT_EQ(all(fx, table_effect_kind::message_box).size(), 1u);
  EXPECT_EQ(utf8(all(fx, table_effect_kind::message_box)[0]->text),
            "Alice, you have 2 minutes left\nbefore you will be removed from table");
  EXPECT_EQ(all(fx, table_effect_kind::message_box)[0]->value, 260);
  EXPECT_EQ(all(feed(m, 1095, {0, 0}), table_effect_kind::message_box)[0]->value, 516);
  EXPECT_TRUE(feed(m, 1095, {1, 2}).empty());   // not the player's seat
  EXPECT_TRUE(feed(m, 1095, {-1, 2}).empty());

  // Waiting for rebuys: only while rebuys are open; the offer for the seated player.
  EXPECT_TRUE(feed(m, 64, {30, 0, 0, 1}).empty());
  // Opens the rebuys. The record sent next is the same one that had no effect just before, so the
  // offer can only come from this change.
  feed(m, 1118, {1});
  fx = feed(m, 64, {30, 0, 0, 1});
  ASSERT_EQ(all(fx, table_effect_kind::offer_rebuy).size(), 1u);
  EXPECT_EQ(all(fx, table_effect_kind::offer_rebuy)[0]->value, 30);
}

// A scripted hand at a tournament table keeps its history only when the
// lobby knows the tournament's row.
TEST_F(TourneyTable, HandHistoryWithTheTournamentsRow)
{
  for (bool known : {false, true}) {
    SCOPED_TRACE(known);
    // A fresh folder for each pass, so a file written in one can't be found in the other.
    TempDir root;
    // The 1000 and 100 are cents and appear in the heading as $10+$1.
    lobby.row = known ? std::optional<hh_tournament_t>(hh_tournament_t{0, false, 1000, 100}) : std::nullopt;
    CTableModel m(kTable, lobby, wxString::FromUTF8(root.file("HandHistory").c_str()));
    const std::vector<uint8_t> snap = oak_snapshot_with_levels();
    // Each record is taken by copy, because its id and, for the snapshot, its payload are
    // replaced: the scripted hand is written for another table and its snapshot has no levels.
    for (scripted_record r : oak_hand()) {
      r.h.set_id(kTable);
      if (r.h.w[0] == 1021) r.payload.assign(snap.begin(), snap.end());
      m.handle(r.h, r.payload.empty() ? nullptr : r.payload.data(), r.payload.size());
      if (r.turn) m.click(r.button);
    }
    // Leaving comes before the file is opened, as the history is expected on disk by then.
    m.leave();
    std::ifstream in(root.file("HandHistory/Alice/2008-03/2008-03-05-Oak.txt"), std::ios::binary);
    EXPECT_EQ(in.good(), known);
    if (!known) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins. The expected text stops at the opening bracket and leaves what follows
    // unchecked.
    EXPECT_EQ(ss.str().rfind("MorvaskHoldem Game #101: Tournament #5, $10+$1 Hold'em No Limit - Level 106 (", 0), 0u)
        << ss.str();
  }
}

}  // namespace
