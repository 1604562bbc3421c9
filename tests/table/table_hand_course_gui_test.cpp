// The table window around a hand: the table cleared when a hand ends, the
// stud community card in the middle place, the chat label and the history
// button that needs a login, a waiting-list seat taken when the snapshot
// arrives, a flood of lobby broadcasts drawn once per burst, and a steady
// chat drawn a few lines at a time.
#include "table/table_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "net/events.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "table/seat_view.h"
#include "table_window_fixture.h"
#include "ui/markup.h"

namespace {

class CourseLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  int reserved_seat = -1;
  money_t reserved_min = 0;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return "Alice"; }
  wxString prefseat;  // the player's preferred place at six-seat tables
  wxString registry_value(const wxString& key) const override { return key == "prefseat_6" ? prefseat : wxString(); }
  bool option(const wxString& name) const override { return name == "opt_show_strength"; }
  time_t server_time() const override { return 1204743600; }
  bool take_seat_reservation(uint64_t, int32_t& seat, money_t& min_buyin) override
  {
    if (reserved_seat < 0) return false;
    seat = reserved_seat;
    min_buyin = reserved_min;
    reserved_seat = -1;
    return true;
  }
};

class TableHandCourse : public TableWindowTest {
protected:
  CDlgTabl* open()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  void play(CDlgTabl* w, const std::vector<scripted_record>& hand, size_t end)
  {
    for (size_t i = 0; i < end && i < hand.size(); ++i) {
      feed(w, hand[i].h, hand[i].payload);
      if (hand[i].turn) {
        now += 600;
        w->click(hand[i].button);
      }
    }
  }
  std::string line(const CMyListBox& box, int i)
  {
    return std::string(sf_to_text(*box.model().line(i).source).utf8_str());
  }

  CourseLobby lobby;
  std::vector<tableEventIn> sent;
  int64_t now = 1000;
};

TEST_F(TableHandCourse, HandEndClearsTheTable)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  play(w, hand, hand.size() - 1);
  ASSERT_NE(w->board_sprite(4), nullptr);
  ASSERT_NE(w->seat_view(0).card_sprite(0), nullptr);
  ASSERT_NE(w->strength_sprite(), nullptr);
  feed(w, hand.back().h);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w->board_sprite(i), nullptr) << i;
  for (int i = 0; i < kMaxPots; ++i) EXPECT_EQ(w->pot_sprite(i), nullptr) << i;
  EXPECT_EQ(w->seat_view(0).card_sprite(0), nullptr);
  EXPECT_EQ(w->seat_view(1).card_sprite(0), nullptr);
  EXPECT_EQ(w->seat_view(0).front_sprite(), nullptr);
  EXPECT_EQ(w->strength_sprite(), nullptr);
  EXPECT_EQ(w->model().total_pot(), 0);
  // The button stays where it was until the next hand.
  EXPECT_NE(w->seat_view(0).dealer_sprite(), nullptr);
  w->Refresh();
  w->Update();
  pump_events();
  save_image_screenshot(w->get_scene().screen().image(), "table_hand_end");
}

// The own hand's strength ("Ace high" and up) lies beside the player's own
// seat wherever it is drawn: at the bottom place (the skin's point), at
// the top, and at the left edge (where it goes to the seat's right side,
// inside the window).
TEST_F(TableHandCourse, HandStrengthLiesBesideTheOwnSeatAtEveryPlace)
{
  for (const char* place : {"", "3", "1"}) {
    SCOPED_TRACE(std::string("preferred place '") + place + "'");
    lobby.prefseat = place;
    CDlgTabl* w = open();
    const std::vector<scripted_record> hand = oak_hand();
    play(w, hand, hand.size() - 1);
    const CSceneBitmap* strength = w->strength_sprite();
    const CSceneBitmap* plate = w->seat_view(0).plate_sprite();  // Alice, the player, at seat 0
    ASSERT_NE(strength, nullptr);
    ASSERT_NE(plate, nullptr);
    const wxRect s(strength->x(), strength->y(), strength->width(), strength->height());
    const wxRect p(plate->x(), plate->y(), plate->width(), plate->height());
    const wxRect window(wxPoint(0, 0), w->get_scene().screen().image().GetSize());
    EXPECT_TRUE(window.Contains(s)) << s.x << "," << s.y << " " << s.width << "x" << s.height;
    // Beside the plate: level with it, with at most a small gap on either side.
    EXPECT_LT(std::abs(s.y - p.y), p.height) << s.y << " plate " << p.y;
    const int gap = s.x >= p.GetRight() ? s.x - p.GetRight() : p.x - s.GetRight();
    EXPECT_GE(gap, 0) << "over the plate";
    EXPECT_LE(gap, 20) << s.x << " plate " << p.x << "-" << p.GetRight();
    // No other seat's plate is nearer.
    for (int i = 1; i < 6; ++i) {
      if (const CSceneBitmap* other = w->seat_view(i).plate_sprite()) {
        EXPECT_FALSE(wxRect(other->x(), other->y(), other->width(), other->height()).Intersects(s)) << i;
      }
    }
    w->Refresh();
    w->Update();
    pump_events();
    save_image_screenshot(w->get_scene().screen().image(),
                          std::string("table_hand_strength_place") + (*place ? place : "0"));
    w->Destroy();
    pump_events();
  }
}

// The one community card of seventh street lies in the middle place.
TEST_F(TableHandCourse, StudCommunityCardInTheMiddle)
{
  CDlgTabl* w = open();
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  alice.state = 2;
  alice.cards = {50, 45, 1, 2, 3, 4};
  bob.name = "Bob";
  bob.chips = 0;
  bob.state = 2;
  bob.cards = {255, 255, 5, 6, 7, 8};
  std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob});
  CRecordWriter cw(snap.size());
  cw.put_bytes(0, snap.data(), snap.size());
  cw.put_i32(205, 4);  // seven-card stud
  cw.put_i32(209, 3);
  cw.put_i32(8, 8);    // sixth street
  snap = cw.data();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  feed(w, header(1040, {0, 1, 30}));  // w4 community, b20 the card
  ASSERT_NE(w->board_sprite(0), nullptr);
  EXPECT_EQ(w->model().table().board[0], 30);
  const wxPoint third = w->skin_pos("table6", "pos_community_card3", wxPoint(-1, -1));
  ASSERT_NE(third, wxPoint(-1, -1));
  EXPECT_EQ(w->board_sprite(0)->x(), third.x);
  w->Refresh();
  w->Update();
  pump_events();
  save_image_screenshot(w->get_scene().screen().image(), "table_stud_community_card");
}

// "Chat here:" beside the chat; the history button only while logged in,
// from the snapshot and again after a login.
TEST_F(TableHandCourse, ChatLabelAndHistoryButton)
{
  lobby.logged_in = false;
  CDlgTabl* w = open();
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  ASSERT_NE(w->chat_label_sprite(), nullptr);
  EXPECT_TRUE(w->chat_label_sprite()->is_visible());
  ASSERT_NE(w->button(ID_TBL_HISTORY), nullptr);
  EXPECT_FALSE(w->button(ID_TBL_HISTORY)->IsEnabled());
  lobby.logged_in = true;
  wxPokerEvent in(POKER_EVT_LOGGED_IN);
  w->GetEventHandler()->ProcessEvent(in);
  EXPECT_TRUE(w->button(ID_TBL_HISTORY)->IsEnabled());
  // A re-layout draws the label again, once.
  w->reinit_window(true);
  ASSERT_NE(w->chat_label_sprite(), nullptr);
  w->Refresh();
  w->Update();
  pump_events();
  save_image_screenshot(w->get_scene().screen().image(), "table_chat_label");
}

// A seat accepted from the waiting list before the window opened: the
// buy-in dialog comes up once the table is drawn, for that seat.
// A seat offered while the table is already shown, with a snapshot at
// another seat count: the buy-in dialog comes up over the table drawn anew,
// not over the old picture kept while the window was built again.
TEST_F(TableHandCourse, BuyInAfterASecondSnapshotShowsTheNewTable)
{
  CDlgTabl* w = open();
  w->set_payload_sender([](const tableEventIn&, const std::string&) {});
  seat_bytes bob;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> six = join_ok_bytes(6, {seat_bytes(), bob});
  feed(w, header(1021), std::string(six.begin(), six.end()));
  bool asked = false, frozen = true;
  wxString section;
  w->set_buyin_runner([&](CDlgTabl& t, money_t, money_t, money_t& amount, wxString&) {
    asked = true;
    frozen = t.IsFrozen();
    section = t.skin_section();
    amount = 0;
    return 5101;
  });
  lobby.reserved_seat = 7;
  lobby.reserved_min = 400;
  const std::vector<uint8_t> nine = join_ok_bytes(9, {seat_bytes(), bob});
  feed(w, header(1021), std::string(nine.begin(), nine.end()));
  ASSERT_TRUE(pump_until([&] { return asked; }));
  EXPECT_FALSE(frozen);
  EXPECT_EQ(section, "table9");
  EXPECT_FALSE(w->IsFrozen());
}

TEST_F(TableHandCourse, WaitingListSeatOpensTheBuyIn)
{
  lobby.reserved_seat = 3;
  lobby.reserved_min = 400;
  CDlgTabl* w = open();
  std::vector<std::pair<tableEventIn, std::string>> answers;
  w->set_payload_sender([&](const tableEventIn& r, const std::string& p) { answers.emplace_back(r, p); });
  int asked_seat = -1;
  money_t asked_min = 0;
  bool shown = false;
  w->set_buyin_runner([&](CDlgTabl& t, money_t chips, money_t minimum, money_t& amount, wxString&) {
    shown = t.IsShown();
    asked_seat = t.model().requested_seat();
    asked_min = minimum;
    amount = chips < 0 ? 500 : 0;
    return 5100;
  });
  seat_bytes bob;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(6, {seat_bytes(), bob});
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  ASSERT_TRUE(pump_until([&] { return asked_seat >= 0; }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(asked_seat, 3);
  EXPECT_EQ(asked_min, 400);
  ASSERT_EQ(answers.size(), 1u);
  const tableEventIn& take = answers[0].first;
  EXPECT_EQ(take.w[0] & 0x7fffffff, 55);  // take the seat
  EXPECT_EQ(take.w[3], 3);
  EXPECT_EQ(take.w[4], 1);
  EXPECT_EQ(take.w[5], 500);
}

// 5,000 broadcasts in one burst, as the lobby posts them: the history
// keeps every line it can hold, the chat box the newest it shows, the
// banner is the last one; a table record's line afterwards comes after.
TEST_F(TableHandCourse, BroadcastFloodIsDrawnOnce)
{
  CDlgTabl* w = open();
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  constexpr int kFlood = 5000;
  for (int i = 0; i < kFlood; ++i) {
    const std::string text = "Admin\\Notice " + std::to_string(i);
    wxPokerEvent e(POKER_EVT_BROADCAST);
    e.set_value(30 << 16);
    e.resize_blob(int(text.size()) + 1);
    std::memcpy(e.get_blob(), text.data(), text.size());
    w->post_event(e);
  }
  CMyListBox* box = w->chat_box();
  ASSERT_TRUE(pump_until([&] { return box->get_count() > 0 && line(*box, box->get_count() - 1) == "Admin: Notice 4999"; }));
  EXPECT_EQ(box->get_count(), CChatHistory::kMaxShown);
  EXPECT_EQ(line(*box, 0), "Admin: Notice " + std::to_string(kFlood - CChatHistory::kMaxShown));
  EXPECT_EQ(w->model().chat().lines().size(), CChatHistory::kMaxLines);
  ASSERT_NE(w->banner_sprite(), nullptr);
  EXPECT_TRUE(w->timer_running(TBL_TIMER_BANNER));
  // A dealer line of the next record follows the broadcasts.
  feed(w, header(1030, {101, 100, 0, 0b11}));
  bool starting = false;
  for (int i = 0; i < box->get_count(); ++i) starting = starting || line(*box, i) == "Dealer: Starting hand #101";
  EXPECT_TRUE(starting);
  EXPECT_NE(line(*box, 0), "Admin: Notice " + std::to_string(kFlood - CChatHistory::kMaxShown));
  save_image_screenshot(w->get_scene().screen().image(), "table_broadcast_flood");
}

// Chat records that come faster than the window handles them: the lines of
// the records queued together go into the chat box in one pass, in order;
// a line alone is in the box as soon as its record is handled.
TEST_F(TableHandCourse, ChatFloodIsLaidOutInPasses)
{
  CDlgTabl* w = open();
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  w->toggle(ID_TBL_CHK_OBSCHAT);  // the senders are observers
  CMyListBox* box = w->chat_box();
  constexpr int kFlood = 600;
  const int handled = w->records_handled();
  const int passes = w->chat_passes();
  for (int i = 0; i < kFlood; ++i) {
    const std::string payload = std::string("Eve") + '\0' + "line " + std::to_string(i) + '\0';
    w->enqueue(event_of(scripted_record{header(49), payload}));
  }
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == handled + kFlood; }, 60000));
  EXPECT_EQ(box->get_count(), CChatHistory::kMaxShown);
  EXPECT_EQ(line(*box, box->get_count() - 1), "Eve (observer): line " + std::to_string(kFlood - 1));
  EXPECT_EQ(line(*box, 0), "Eve (observer): line " + std::to_string(kFlood - CChatHistory::kMaxShown));
  for (int i = 1; i < box->get_count(); ++i)
    ASSERT_EQ(line(*box, i), "Eve (observer): line " + std::to_string(kFlood - CChatHistory::kMaxShown + i));
  // Fewer passes than lines: the chat timer splits a flood into a pass per
  // frame at most, however slow the machine.
  EXPECT_LT(w->chat_passes() - passes, kFlood / 2);

  // One record alone: its line is there once it is handled.
  const std::string alone("Eve\0alone\0", 10);
  feed(w, header(49), alone);
  EXPECT_EQ(line(*box, box->get_count() - 1), "Eve (observer): alone");
}

// Chat records that come one by one, a few hundredths of a second apart (a
// table where people type): each line is in the chat box as soon as its
// record is handled, in order; a line that comes right after a drawing
// waits for the next one, which comes without anything else coming and
// draws the newest line.
TEST_F(TableHandCourse, SteadyChatShowsEveryLineInOrderAndDrawsTheNewest)
{
  CDlgTabl* w = open();
  const std::vector<uint8_t> snap = oak_snapshot();
  feed(w, header(1021), std::string(snap.begin(), snap.end()));
  w->toggle(ID_TBL_CHK_OBSCHAT);  // the senders are observers
  CMyListBox* box = w->chat_box();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(pump_until([&] { return !box->changes_waiting() && box->paints() > 0; }));
  const auto said = [](int i) { return "Eve (observer): line " + std::to_string(i); };
  const auto chat = [&](int i) {
    const std::string payload = std::string("Eve") + '\0' + "line " + std::to_string(i) + '\0';
    feed(w, header(49), payload);
    ASSERT_GT(box->get_count(), 0);
    ASSERT_EQ(line(*box, box->get_count() - 1), said(i));
  };
  // The box full first: its bar stays put from then on, and what the
  // steady chat repaints is the box alone.
  for (int i = 0; i < CChatHistory::kMaxShown; ++i) chat(1000 + i);
  ASSERT_TRUE(pump_until([&] { return !box->changes_waiting(); }));
  pump_events();
  constexpr int kLines = 40;
  const int paints = box->paints();
  const int scene_paints = w->scene_paints();
  for (int i = 0; i < kLines; ++i) {
    chat(i);
    wxStopWatch pace;
    while (pace.Time() < 30) {
      pump_events();
      wxMilliSleep(2);
    }
  }
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(line(*box, box->get_count() - kLines + i), said(i));
  // The box was drawn while they came (how often depends on how fast this
  // machine handles them; the two lines below show the waiting).
  ASSERT_TRUE(pump_until([&] { return !box->changes_waiting(); }));
  pump_events();
  EXPECT_GT(box->paints(), paints);
  // The box (and its bar) covers what it repaints: the table below it
  // composed nothing for it.
  EXPECT_EQ(w->scene_paints(), scene_paints);

  // Two lines at once: the first is drawn at once (the box was drawn a
  // while ago), the second waits for the next drawing, which comes on its
  // own and draws it at the bottom.
  wxMilliSleep(CDlgTabl::kChatPaintMs + 20);
  pump_events();
  chat(kLines);
  EXPECT_FALSE(box->changes_waiting());
  chat(kLines + 1);
  EXPECT_TRUE(box->changes_waiting());
  const std::uint64_t newest = box->model().line(box->get_count() - 1).pieces.back().serial;
  ASSERT_TRUE(pump_until([&] { return !box->changes_waiting() && box->last_painted_row() == newest; }))
      << "the newest line was not drawn";
  EXPECT_TRUE(box->is_at_bottom());
  const wxImage shot = grab_window_pixels(box);
  ASSERT_TRUE(shot.IsOk());
  save_image_screenshot(shot, "table_chat_steady_newest");
  EXPECT_TRUE(screenshot_has_content(shot));
}

}  // namespace
