// The table window's animations on a real frame, stepped tick by tick: the
// deal, the collect, the board cards and the award hold back the next
// record until they end, move their sprites on the way and leave the end
// state; without animation only the award waits. Also the stud streets,
// the dealer-level box, the lobby button and a language change through the
// record queue. Screenshots: a frame in mid-deal, the stud table.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/sound.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "net/events.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "table/seat_view.h"
#include "ui/modal_stack.h"
#include "ui/paint_stats.h"
#include "ui/skin_rep.h"
#include "table_window_fixture.h"

namespace {

class FakeLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString& key) const override
  {
    auto it = registry.find(key);
    return it == registry.end() ? wxString() : it->second;
  }
  void set_registry_value(const wxString& key, const wxString& value) override { registry[key] = value; }
  bool option(const wxString& name) const override { return options.count(name) > 0; }
  time_t server_time() const override { return 1204743600; }
  std::set<wxString> options;
  std::map<wxString, wxString> registry;
};

class RecordingBackend : public CSoundBackend {
public:
  void cancel() override {}
  void play(const std::string& file) override { played.push_back(file.substr(file.find_last_of('/') + 1)); }
  int count(const std::string& name) const { return int(std::count(played.begin(), played.end(), name)); }
  std::vector<std::string> played;
};

class TableAnimation : public TableWindowTest {
protected:
  void SetUp() override
  {
    TableWindowTest::SetUp();
    set_sound_backend(&sounds);
    lobby.options = {"opt_animation", "opt_sound", "opt_show_strength"};
  }
  void TearDown() override
  {
    TableWindowTest::TearDown();
    set_sound_backend(nullptr);
  }
  CDlgTabl* open(uint64_t id = 5 << 10)
  {
    auto* w = new CDlgTabl(id, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    // The animations are stepped by the test: the timers only record.
    w->set_timers([this](int id, int period) { return timers.emplace(id, period).second; },
                  [this](int id) { timers.erase(id); });
    w->set_active_check([] { return true; });
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  // Queues one record and waits until the window handled it.
  // Ticks an animation until it ends; returns the ticks it took.
  int run(CDlgTabl* w, int id, int max = 500)
  {
    int n = 0;
    while (w->anim_running(id) && n < max) {
      w->anim_step(id);
      ++n;
    }
    return n;
  }
  void shoot(CDlgTabl* w, const std::string& name)
  {
    w->Refresh();
    w->Update();
    pump_events();
    save_image_screenshot(w->get_scene().screen().image(), name);
    save_window_screenshot(w, name + "_window");
  }

  FakeLobby lobby;
  RecordingBackend sounds;
  std::vector<tableEventIn> sent;
  std::map<int, int> timers;  // running animation timers: id -> period
  int64_t now = 1000;
};

// The scripted hand with animations: each animation pauses the queue (the
// next record waits), moves its sprites and ends in the drawn end state.
TEST_F(TableAnimation, AnimatedHandHoldsTheQueueUntilEachAnimationEnds)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  for (size_t i = 0; i < 4; ++i) feed(w, hand[i].h, hand[i].payload);  // snapshot .. big blind
  EXPECT_EQ(sounds.count("shuffle.wav"), 1);

  // Hole cards: four cards fly from the dealer, round by round.
  feed(w, hand[4].h, hand[4].payload);
  ASSERT_TRUE(w->anim_running(ANIM_DEAL));
  EXPECT_EQ(timers[ANIM_DEAL], 15);
  ASSERT_EQ(w->deal_sprites().size(), 4u);
  EXPECT_EQ(w->seat_view(0).card_sprite(0), nullptr);  // nothing at the seats yet
  const int handled = w->records_handled();
  w->enqueue(event_of(hand[5]));  // 1044 waits behind the deal
  for (int i = 0; i < 8; ++i) w->anim_step(ANIM_DEAL);
  pump_events();
  EXPECT_EQ(w->records_handled(), handled);
  // Mid-deal: the first card half way, the second on its way.
  CSceneBitmap* first = w->deal_sprites()[0];
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->is_visible());
  shoot(w, "table_deal_in_flight");
  const int ticks = run(w, ANIM_DEAL);
  EXPECT_GT(ticks, 20);
  EXPECT_FALSE(w->anim_running(ANIM_DEAL));
  EXPECT_EQ(timers.count(ANIM_DEAL), 0u);
  EXPECT_EQ(sounds.count("deal.wav"), 4);  // one per card leaving the dealer
  EXPECT_NE(w->seat_view(0).card_sprite(1), nullptr);
  EXPECT_NE(w->seat_view(1).card_sprite(1), nullptr);
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == handled + 1; }));  // the queue resumed
  EXPECT_NE(w->strength_sprite(), nullptr);  // Ah Kd: the own hand's strength shows

  // Up to the collect after the blinds and the call.
  size_t at = 6;
  for (; hand[at].h.w[0] != 45; ++at) {
    feed(w, hand[at].h, hand[at].payload);
    if (hand[at].turn) {
      now += 600;
      w->click(hand[at].button);
    }
  }
  ASSERT_NE(w->seat_view(0).front_sprite(), nullptr);
  feed(w, hand[at].h, hand[at].payload);  // 45: both seats' bets slide in
  ASSERT_TRUE(w->anim_running(ANIM_COLLECT));
  EXPECT_EQ(w->seat_view(0).front_sprite(), nullptr);
  CSceneBitmap* chips = w->collect_sprite(0);
  ASSERT_NE(chips, nullptr);
  EXPECT_EQ(w->pot_sprite(0), nullptr);  // the pot shows when the chips reach it
  const wxPoint start = chips->rect().GetPosition();
  for (int i = 0; i < 5; ++i) w->anim_step(ANIM_COLLECT);
  EXPECT_NE(w->collect_sprite(0)->rect().GetPosition(), start);
  EXPECT_EQ(sounds.count("collectchips.wav"), 0);
  EXPECT_EQ(run(w, ANIM_COLLECT), 6);  // 10 steps and the closing tick
  EXPECT_EQ(w->collect_sprite(0), nullptr);
  EXPECT_NE(w->pot_sprite(0), nullptr);
  EXPECT_EQ(sounds.count("collectchips.wav"), 1);

  // The flop slides out card from card.
  ++at;
  feed(w, hand[at].h, hand[at].payload);
  ASSERT_TRUE(w->anim_running(ANIM_BOARD));
  EXPECT_EQ(timers[ANIM_BOARD], 20);
  const wxPoint third_target = w->board_sprite(2)->rect().GetPosition();
  w->anim_step(ANIM_BOARD);
  EXPECT_NE(w->board_sprite(2)->rect().GetPosition(), third_target);
  EXPECT_EQ(run(w, ANIM_BOARD), 10);
  const wxPoint p2 = w->board_sprite(2)->rect().GetPosition();
  const wxPoint p1 = w->board_sprite(1)->rect().GetPosition();
  EXPECT_GT(p2.x, p1.x);
  EXPECT_EQ(p2.y, p1.y);

  // The rest of the hand; every animation run out as it starts.
  for (++at; at < hand.size(); ++at) {
    feed(w, hand[at].h, hand[at].payload);
    if (hand[at].turn) {
      now += 600;
      w->click(hand[at].button);
    }
    if (hand[at].h.w[0] == 48) {
      // The pot flies to Alice; her stack grows when it arrives.
      ASSERT_TRUE(w->anim_running(ANIM_AWARD));
      EXPECT_EQ(timers[ANIM_AWARD], 30);
      ASSERT_EQ(w->award_piles(), 1u);
      EXPECT_EQ(w->pot_sprite(0), nullptr);
      w->anim_step(ANIM_AWARD);
      w->anim_step(ANIM_AWARD);
      shoot(w, "table_award_in_flight");
      EXPECT_EQ(run(w, ANIM_AWARD), 9);
      EXPECT_EQ(w->award_piles(), 0u);
    }
    for (int id : {ANIM_DEAL, ANIM_COLLECT, ANIM_BOARD, ANIM_AWARD}) run(w, id);
  }
  EXPECT_FALSE(w->any_anim_running());
  EXPECT_EQ(w->model().seat(0).state.chips, 1030);
  EXPECT_EQ(w->model().seat(1).state.chips, 970);
  EXPECT_EQ(sent.size(), 4u);
  EXPECT_EQ(sounds.count("myturn.wav"), 4);
  EXPECT_EQ(sounds.count("flop.wav"), 1);
  EXPECT_EQ(sounds.count("check.wav"), 5);
  shoot(w, "table_after_award");
}

// The whole hand with its animations, the window painting after every
// record and every tick only what changed: the screen ends up exactly as
// a full repaint of the table draws it, and no paint but the first covers
// the whole window.
TEST_F(TableAnimation, PartialRepaintsOfAHandLeaveWhatAFullRepaintShows)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  auto paint = [&] {
    w->Update();
    pump_events();
  };
  feed(w, hand[0].h, hand[0].payload);  // the snapshot shows the window
  const wxImage first = grab_window_image(w);
  ASSERT_TRUE(screenshot_has_content(first));
  const int64_t whole = int64_t(first.GetWidth()) * first.GetHeight();
  paint_stats_t::global().reset();
  for (size_t i = 1; i < hand.size(); ++i) {
    feed(w, hand[i].h, hand[i].payload);
    paint();
    if (hand[i].turn) {
      now += 600;
      w->click(hand[i].button);
      paint();
    }
    for (int id : {ANIM_DEAL, ANIM_COLLECT, ANIM_BOARD, ANIM_AWARD})
      for (int n = 0; w->anim_running(id) && n < 500; ++n) {
        w->anim_step(id);
        paint();
      }
  }
  pump_until([&] { return !w->any_anim_running(); });
  paint();
  const paint_stats_t stats = paint_stats_t::global();
  EXPECT_GT(stats.paints, 0);
  EXPECT_LT(stats.pixels, stats.paints * whole / 4) << stats.paints << " paints";

  // Both pictures must show one still table. The action plates are shown
  // for their seconds on the wall clock and hide themselves (a loaded
  // machine grabs one picture before and one after): wait until every timed
  // sprite has had its moment, which its own partial repaint then shows. No
  // field keeps the focus, so no caret blinks.
  w->SetFocus();
  ASSERT_TRUE(pump_until(
      [&] {
        return w->get_scene().busy_timers() == 0 && !w->chat_edit()->caret_timer_running() &&
               !(w->raise_edit() && w->raise_edit()->caret_timer_running());
      },
      60000))
      << w->get_scene().busy_timers() << " sprite timers still run";
  paint();
  const wxImage partial = grab_window_pixels(w);
  const wxImage full = grab_window_image(w);
  ASSERT_TRUE(partial.IsOk());
  ASSERT_EQ(partial.GetSize(), full.GetSize());
  EXPECT_EQ(compare_screens(partial, full, "table_hand_partial_vs_full"), 0);
  save_image_screenshot(partial, "table_hand_partial_repaints");
}

// Without animation the cards, bets and board are drawn at once and the
// records flow on; only the award holds the queue, for one 3000 ms wait.
TEST_F(TableAnimation, WithoutAnimationOnlyTheAwardWaits)
{
  lobby.options = {"opt_sound"};
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  for (size_t i = 0; i < hand.size(); ++i) {
    feed(w, hand[i].h, hand[i].payload);
    if (hand[i].turn) {
      now += 600;
      w->click(hand[i].button);
    }
    if (hand[i].h.w[0] == 48) {
      ASSERT_TRUE(w->anim_running(ANIM_AWARD));
      EXPECT_EQ(timers[ANIM_AWARD], 3000);
      ASSERT_EQ(w->award_piles(), 1u);
      EXPECT_EQ(run(w, ANIM_AWARD), 1);
    } else {
      EXPECT_FALSE(w->any_anim_running()) << hand[i].h.w[0];
      EXPECT_TRUE(timers.empty());
    }
  }
  EXPECT_EQ(sounds.count("deal.wav"), 0);
  EXPECT_EQ(sounds.count("collectchips.wav"), 4);
  EXPECT_EQ(w->seat_view(0).card_sprite(1), nullptr);  // the hand's end cleared the table
  // A late tick after the end does nothing.
  w->anim_step(ANIM_AWARD);
  w->anim_step(ANIM_DEAL);
  EXPECT_FALSE(w->any_anim_running());
}

// An award of a pot the table never showed is counted but not animated:
// the queue keeps flowing.
TEST_F(TableAnimation, AwardOfAnUnknownPotDoesNotHoldTheQueue)
{
  CDlgTabl* w = open();
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  feed(w, header(1030, {101, 100, 0, 0b11}));
  tableEventOut won = header(48, {1});
  set_header_byte(won, 16, 3);  // pot 3 of none
  feed(w, won, int32_bytes(1) + int32_bytes(40));
  EXPECT_FALSE(w->any_anim_running());
  EXPECT_EQ(w->model().seat(1).state.chips, 1040);
  feed(w, header(1043));
}

std::string stud_snapshot()
{
  std::vector<seat_bytes> seats(5);
  const char* names[] = {"Alice", "Bob", "Carol", "Dave", "Erin"};
  for (size_t i = 0; i < seats.size(); ++i) {
    seats[i].name = names[i];
    seats[i].chips = 800;
  }
  std::vector<uint8_t> snap = join_ok_bytes(5, seats);
  const auto put = [&](size_t off, int32_t v) {
    for (int i = 0; i < 4; ++i) snap[off + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
  };
  put(205, 4);  // 7 card stud
  put(209, 3);  // fixed limit
  return std::string(snap.begin(), snap.end());
}

// Seven-card stud to the sixth street, animated: each street deals round
// the table from seat 0 and the seats end up with their up cards.
TEST_F(TableAnimation, StudStreetsDealToTheSeats)
{
  CDlgTabl* w = open(6 << 10);
  feed(w, header(1021), stud_snapshot());
  feed(w, header(1030, {7, 6, 2, 0b11111}));
  tableEventOut third = header(1033);
  set_header_byte(third, 20, 51);
  set_header_byte(third, 21, 46);
  feed(w, third, std::string("\x29\x00\x16\x0a\x25", 5));
  ASSERT_TRUE(w->anim_running(ANIM_DEAL));
  EXPECT_EQ(w->deal_sprites().size(), 15u);
  run(w, ANIM_DEAL);
  feed(w, header(1046, {3, 0}));  // Dave folds
  const std::string streets[] = {std::string("\x24\x05\x1b\x00\x30", 5), std::string("\x0e\x31\x0d\x00\x2c", 5),
                                 std::string("\x12\x32\x11\x00\x2d", 5)};
  for (int s = 0; s < 3; ++s) {
    feed(w, header(1037 + s), streets[s]);
    ASSERT_TRUE(w->anim_running(ANIM_DEAL)) << s;
    EXPECT_EQ(w->deal_sprites().size(), 4u);  // Dave gets no card
    run(w, ANIM_DEAL);
  }
  EXPECT_EQ(w->model().seat(0).state.cards.size(), 6u);
  EXPECT_NE(w->seat_view(0).card_sprite(5), nullptr);
  EXPECT_NE(w->seat_view(4).card_sprite(5), nullptr);
  EXPECT_EQ(w->seat_view(3).card_sprite(0), nullptr);
  EXPECT_EQ(w->model().table().stage, 8);
  // A street record cut short is dropped and starts nothing.
  feed(w, header(1040, {0, 0}), std::string());
  run(w, ANIM_DEAL);
  feed(w, header(1037), std::string("\x01", 1));
  EXPECT_FALSE(w->any_anim_running());
  shoot(w, "table_stud");
}

// The dealer-level box stores the level and filters the chat; the lobby
// button of a tournament table without its window asks to open it; a
// language change queued among the records lays the table out again in
// its turn.
TEST_F(TableAnimation, DealerLevelLobbyButtonAndLanguageChange)
{
  lobby.registry["dealer_level"] = "2";
  CDlgTabl* w = open((5 << 10) + 3);
  const std::vector<uint8_t> snap = join_ok_bytes(6, {}, true);
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  ASSERT_NE(w->dealer_box(), nullptr);
  EXPECT_EQ(w->dealer_box()->get_count(), 3);
  EXPECT_EQ(w->dealer_box()->get_selection(), 1);
  EXPECT_TRUE(w->dealer_box()->IsShown());
  w->choose_dealer_level(0);
  EXPECT_EQ(lobby.registry["dealer_level"], "1");
  EXPECT_EQ(w->chat_filter().dealer_level, 1);
  EXPECT_NE(w->level_sprite(), nullptr);  // a tournament table shows its level

  w->click(ID_TBL_LOBBY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 21);
  EXPECT_EQ(sent[0].id(), uint64_t(5 << 10));

  w->queue().pause();
  wxPokerEvent language(POKER_EVT_LANGUAGE);
  w->enqueue(language);
  w->enqueue(wxServerEvent(header(1030, {102, 101, 0, 0}), nullptr, 0));
  const int handled = w->records_handled();
  w->queue().resume();
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == handled + 1; }));
  EXPECT_EQ(w->model().table().hand_id, 102);
  EXPECT_EQ(w->dealer_box()->get_selection(), 0);  // the box keeps the level chosen
  EXPECT_EQ(w->GetClientSize(), wxSize(800, 560));
  EXPECT_NE(w->hand_ids_sprite(), nullptr);
}

}  // namespace
