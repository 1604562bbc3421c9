// The seats of a table window as the player sees them: the seat to act
// flashes, action plates and timed status lines go by themselves, chips in
// front are the table's shared stacks, cards lie at the skin's offsets,
// free seats show the "open seat" picture (not at tournament tables) with
// the hand cursor for a watcher, the dealer button shows between hands, and
// the raise slider opens with its back picture and a thumb where its value
// is. Screenshots of a hand in progress are written for inspection.
#include <gtest/gtest.h>

#include "controls/image_button.h"
#include "controls/scroll_bar.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/screenshot.h"
#include "table/seat_view.h"
#include "table/table_window.h"
#include "ui/cards_money.h"
#include "ui/skin_images.h"
#include "table_bytes.h"
#include "table_window_fixture.h"

namespace {

class Lobby : public CTableLobbyLink {
public:
  wxString login = "Alice";
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  bool option(const wxString& name) const override { return chip_amounts && name == "opt_show_chip_amount"; }
  bool chip_amounts = false;
};

class SeatView : public TableWindowTest {
protected:
  CDlgTabl* open(uint64_t id = 5 << 10, bool levels = false, int game = GAME_HOLDEM,
                 std::vector<uint8_t> alice_cards = {}, std::vector<uint8_t> bob_cards = {})
  {
    auto* w = new CDlgTabl(id, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    EXPECT_TRUE(w->Create(nullptr));
    // Alice, Bob, a free seat, Carol, Dave, a free seat.
    seat_bytes alice, bob, carol, dave;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = 800;
    carol.name = "Carol";
    carol.chips = 1200;
    dave.name = "Dave";
    dave.chips = 600;
    alice.cards = alice_cards;
    bob.cards = bob_cards;
    std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob, {}, carol, dave, {}}, levels);
    snap[205] = uint8_t(game);  // the game word
    tableEventOut h = header(MSG_JOIN_OK);
    h.set_id(id);
    feed(w, h, std::string(snap.begin(), snap.end()));
    return w;
  }
  void record(CDlgTabl* w, int msg, std::vector<int32_t> words) { feed(w, header(msg, std::move(words))); }
  static void paint(CDlgTabl* w)
  {
    w->Refresh();
    w->Update();
    pump_events();
  }

  Lobby lobby;
  std::vector<tableEventIn> sent;
  int64_t now = 1000;
};

int chip_width() { return skin_get_chip(false, 11).GetWidth(); }

// The pot's pile with its badge, the total's line, the board and the
// player's own hole cards each keep to their own place, a few pixels apart.
void expect_pot_apart(CDlgTabl* w)
{
  const CSceneBitmap* pot = w->pot_sprite(0);
  const CSceneBitmap* total = w->total_sprite();
  ASSERT_NE(pot, nullptr);
  ASSERT_NE(total, nullptr);
  ASSERT_GT(pot->rect().height, chip_width());  // the badge is part of the pile's picture
  std::vector<std::pair<std::string, wxRect>> others = {{"the total", total->rect()}};
  for (int i = 0; i < 3; ++i)
    if (w->board_sprite(i)) others.emplace_back("board card " + std::to_string(i + 1), w->board_sprite(i)->rect());
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(w->seat_view(0).card_sprite(i), nullptr);
    others.emplace_back("hole card " + std::to_string(i + 1), w->seat_view(0).card_sprite(i)->rect());
  }
  const wxRect pile = pot->rect().Inflate(2);
  for (const auto& [name, r] : others) EXPECT_FALSE(pile.Intersects(r)) << "the pot touches " << name;
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(total->rect().Intersects(w->seat_view(0).card_sprite(i)->rect()))
        << "the total on hole card " << i + 1;
}

}  // namespace

TEST_F(SeatView, AHandInProgress)
{
  CDlgTabl* w = open();
  // Between hands the button already shows at its seat.
  ASSERT_NE(w->seat_view(0).dealer_sprite(), nullptr);
  EXPECT_TRUE(w->seat_view(0).dealer_sprite()->is_visible());

  record(w, MSG_NEW_HAND, {101, 100, 0, 0b11011});
  record(w, MSG_USER_POSTED_SB, {1, 5});
  record(w, MSG_USER_POSTED_BB, {3, 10});
  // The blinds share the stacks: the big blind is two stacks of the small one.
  EXPECT_EQ(w->front_stacks(), (front_stacks_t{5, 5, 0, 0}));
  ASSERT_NE(w->seat_view(3).front_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(3).front_sprite()->width(), 2 * chip_width());
  EXPECT_EQ(w->seat_view(1).front_sprite()->width(), chip_width());
  // Its tool tip is the amount (hot region seat + 200).
  const CSceneBitmap* bb = w->seat_view(3).front_sprite();
  EXPECT_EQ(bb->hot_id_at(wxPoint(bb->width() / 2, bb->height() - 2)), 203);

  // The action plate shows for two seconds, then goes by itself.
  CSceneBitmap* plate = w->seat_view(3).state_sprite();
  ASSERT_NE(plate, nullptr);
  EXPECT_TRUE(plate->is_visible());
  EXPECT_NE(plate->timer_id(), 0);
  EXPECT_TRUE(pump_until([&] { return !w->seat_view(3).state_sprite()->is_visible(); }, 6000));

  // Hole cards: the own cards full-size at the skin's offsets from the
  // seat; the others' hidden cards a small staggered pile.
  feed(w, header(MSG_HOLE_CARDS, {11570}));  // Ah Kd
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
  const CTablGamer& alice = w->seat_view(0);
  ASSERT_NE(alice.card_sprite(1), nullptr);
  const wxPoint off1 = w->skin_pos("table", "pos_holdem_card1", wxPoint());
  const wxPoint off2 = w->skin_pos("table", "pos_holdem_card2", wxPoint());
  EXPECT_EQ(alice.card_sprite(0)->rect().GetTopLeft(), alice.seat_position() + off1);
  EXPECT_EQ(alice.card_sprite(1)->rect().GetTopLeft(), alice.seat_position() + off2);
  EXPECT_EQ(alice.card_sprite(0)->width(), skin_get_cardback(false).GetWidth());
  const CTablGamer& bob = w->seat_view(1);
  ASSERT_NE(bob.card_sprite(1), nullptr);
  EXPECT_EQ(bob.card_sprite(1)->x() - bob.card_sprite(0)->x(), 3);
  EXPECT_EQ(bob.card_sprite(1)->y() - bob.card_sprite(0)->y(), 3);
  EXPECT_EQ(bob.card_sprite(0)->width(), skin_get_smallcardback(false).GetWidth());

  // Dave to act: his flash plate blinks (off within a second, back on later).
  record(w, MSG_NEXT_TO_ACT, {4, 0, 10, 10, 10});
  CSceneBitmap* flash = w->seat_view(4).flash_sprite();
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->is_visible());
  EXPECT_NE(flash->timer_id(), 0);
  EXPECT_TRUE(pump_until([&] { return !flash->is_visible(); }, 3000));
  EXPECT_TRUE(pump_until([&] { return flash->is_visible(); }, 3000));
  // He calls: the flashing stops, the call is two stacks of the same sizes.
  record(w, MSG_USER_CALLED, {4, 10});
  EXPECT_FALSE(w->seat_view(4).flash_sprite()->is_visible());
  EXPECT_EQ(w->seat_view(4).flash_sprite()->timer_id(), 0);
  EXPECT_EQ(w->seat_view(4).front_sprite()->width(), 2 * chip_width());
  EXPECT_EQ(w->front_stacks(), (front_stacks_t{5, 5, 0, 0}));

  // Alice's turn: the raise group opens on its back picture, the thumb of
  // the skin's size at position 0.
  record(w, MSG_NEXT_TO_ACT, {0, 0, 10, 10, 10});
  record(w, MSG_YOUR_TURN, {21, 20, 990, 10});
  CMyScrollBar* slider = w->slider();
  ASSERT_TRUE(slider->IsShown());
  ASSERT_NE(w->slider_back_sprite(), nullptr);
  EXPECT_TRUE(w->slider_back_sprite()->is_visible());
  const wxRect back = w->skin_rect("table", "rect_slider_back", wxRect());
  EXPECT_EQ(w->slider_back_sprite()->rect(), back);
  EXPECT_TRUE(back.Contains(slider->GetRect()));
  CSceneBitmap* thumb = slider->thumb_sprite();
  ASSERT_NE(thumb, nullptr);
  EXPECT_TRUE(thumb->is_visible());
  EXPECT_EQ(thumb->width(), w->skin_int("scrollbar_raise", "thumb_size", 0));
  EXPECT_LT(thumb->width(), slider->GetSize().x / 2);
  EXPECT_EQ(thumb->x(), slider->GetPosition().x);
  w->slide(5);
  EXPECT_EQ(slider->get_position(), 5);
  EXPECT_EQ(slider->thumb_sprite()->x(), slider->GetPosition().x + slider->model().thumb_offset());
  EXPECT_GT(slider->thumb_sprite()->x(), slider->GetPosition().x);
  w->slide(0);
  paint(w);
  save_image_screenshot(w->get_scene().screen().image(), "table_seat_view_turn");

  // Alice raises to 40: one more stack for the rest; Bob to act flashes.
  now += 1000;
  w->click(ID_TBL_BETRAISE);
  record(w, MSG_USER_RAISED, {0, 40, 10});
  EXPECT_EQ(w->front_stacks(), (front_stacks_t{5, 5, 30, 0}));
  EXPECT_EQ(w->seat_view(0).front_sprite()->width(), 3 * chip_width());
  EXPECT_FALSE(w->slider()->IsShown());
  record(w, MSG_NEXT_TO_ACT, {1, 0, 40, 30, 10});
  EXPECT_TRUE(w->seat_view(1).flash_sprite()->is_visible());
  // Free seats show the open seat, centred where a plate would be.
  const CSceneBitmap* open_seat = w->seat_view(2).seat_image_sprite();
  ASSERT_NE(open_seat, nullptr);
  EXPECT_TRUE(open_seat->is_visible());
  const wxSize plate_size = skin_get_rect(false).GetSize();
  EXPECT_EQ(open_seat->rect().GetPosition() + open_seat->rect().GetSize() / 2,
            w->seat_view(2).seat_position() + plate_size / 2);
  paint(w);
  save_image_screenshot(w->get_scene().screen().image(), "table_seat_view_mid_hand");

  // The bets collected: the stacks start again on the next street. The
  // pot shows its amount on a badge under the chips, as by default.
  lobby.chip_amounts = true;
  feed(w, header(MSG_COLLECT_BETS, {0, 1}), int32_bytes(65));
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
  EXPECT_EQ(w->front_stacks(), (front_stacks_t{}));
  EXPECT_EQ(w->seat_view(0).front_sprite(), nullptr);
  ASSERT_NE(w->pot_sprite(0), nullptr);
  feed(w, header(MSG_FLOP, {9770}));  // Qh Jh 2c
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
  paint(w);
  save_image_screenshot(w->get_scene().screen().image(), "table_seat_view_pot");
  expect_pot_apart(w);

  // The pot goes to Alice: it leaves the felt at once; her winnings lie in
  // front of her until the hand ends.
  tableEventOut won = header(MSG_POT_WON, {1});
  set_header_byte(won, 16, 0);
  set_header_byte(won, 17, 0);
  set_header_byte(won, 18, 0xFF);
  feed(w, won, int32_bytes(0) + int32_bytes(65));
  EXPECT_EQ(w->pot_sprite(0), nullptr);
  ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }, 8000));
  EXPECT_EQ(w->pot_sprite(0), nullptr);
  EXPECT_EQ(w->won_piles(), 1u);
  record(w, MSG_HAND_END, {});
  EXPECT_EQ(w->won_piles(), 0u);
  EXPECT_EQ(w->pot_sprite(0), nullptr);
}

TEST_F(SeatView, TimedStatusLinesGoBackToTheChips)
{
  CDlgTabl* w = open();
  record(w, MSG_NEW_HAND, {101, 100, 0, 0b11011});
  record(w, MSG_USER_POSTED_SB, {1, 5});
  record(w, MSG_USER_BET, {3, 20});
  // The uncalled bet goes back: "-> 20 <-" for three seconds.
  record(w, MSG_UNCALLED_BET, {3, 20});
  const CTablGamer& carol = w->seat_view(3);
  EXPECT_EQ(carol.status_line(), "-> 20 <-");
  EXPECT_NE(carol.chips_text_sprite()->timer_id(), 0);
  // A redraw of the seat meanwhile does not restart or end it.
  record(w, MSG_NEXT_TO_ACT, {3, 0, 0, 0, 10});
  EXPECT_EQ(carol.status_line(), "-> 20 <-");
  EXPECT_TRUE(pump_until([&] { return carol.status_line() == money_display_text(1200, false); }, 6000))
      << carol.status_line();
  ASSERT_NE(carol.chips_text_sprite(), nullptr);
  EXPECT_TRUE(carol.chips_text_sprite()->is_visible());

  // Disconnected stays; reconnected shows for a while.
  record(w, MSG_USER_DISCONNECTED, {4});
  EXPECT_EQ(w->seat_view(4).status_line(), "Disconnected");
  record(w, MSG_USER_RECONNECTED, {4});
  EXPECT_EQ(w->seat_view(4).status_line(), "Reconnected");
  // Sitting out stays; back shows for a while.
  record(w, MSG_USER_SIT_OUT, {1, 0});
  EXPECT_EQ(w->seat_view(1).status_line(), "Sitting Out");
  EXPECT_EQ(w->seat_view(1).plate_sprite()->transparency(), 160);
  record(w, MSG_USER_RETURNED, {1});
  EXPECT_EQ(w->seat_view(1).status_line(), "Back");
  EXPECT_TRUE(pump_until([&] { return w->seat_view(4).status_line() == money_to_text(600, false); }, 6000));
  EXPECT_TRUE(pump_until([&] { return w->seat_view(1).status_line() == money_to_text(795, false); }, 6000))
      << w->seat_view(1).status_line();
}

TEST_F(SeatView, FreeSeatsForWatchersPlayersAndTournaments)
{
  // A watcher is shown that a free seat can be taken.
  lobby.login = "Zed";
  CDlgTabl* w = open();
  CSceneBitmap* free_seat = w->seat_view(2).seat_image_sprite();
  ASSERT_NE(free_seat, nullptr);
  const wxPoint inside(free_seat->width() / 2, free_seat->height() / 2);
  EXPECT_EQ(free_seat->hot_id_at(inside), 102);
  EXPECT_TRUE(free_seat->cursor_at(inside).IsSameAs(seat_hand_cursor()));
  w->Destroy();
  pump_events();

  // A seated player gets the standard cursor there.
  lobby.login = "Alice";
  w = open();
  free_seat = w->seat_view(5).seat_image_sprite();
  ASSERT_NE(free_seat, nullptr);
  EXPECT_TRUE(free_seat->is_visible());
  EXPECT_TRUE(free_seat->cursor_at(inside).IsSameAs(seat_standard_cursor()));
  w->Destroy();
  pump_events();

  // At a tournament table free seats are not shown (and not clickable).
  w = open((5 << 10) | 1, true);
  ASSERT_TRUE(w->IsShown());
  free_seat = w->seat_view(2).seat_image_sprite();
  ASSERT_NE(free_seat, nullptr);
  EXPECT_FALSE(free_seat->is_visible());
  EXPECT_TRUE(w->seat_view(0).seat_image_sprite()->is_visible());
  paint(w);
  save_image_screenshot(w->get_scene().screen().image(), "table_seat_view_tournament");
}

TEST_F(SeatView, CardsLieAtTheGamesOffsets)
{
  // Omaha: the own four cards full-size at the Omaha offsets.
  CDlgTabl* w = open(5 << 10, false, GAME_OMAHA, {0, 1, 2, 3});
  const CTablGamer& alice = w->seat_view(0);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(alice.card_sprite(k), nullptr);
    const wxPoint off = w->skin_pos("table", wxString::Format("pos_omaha_card%d", k + 1), wxPoint());
    EXPECT_EQ(alice.card_sprite(k)->rect().GetTopLeft(), alice.seat_position() + off);
  }
  EXPECT_EQ(alice.card_sprite(4), nullptr);
  w->Destroy();
  pump_events();

  // Stud: another player's two down cards in the small pile (behind the
  // plate), the up card full-size at the third stud offset.
  w = open(5 << 10, false, GAME_STUD, {}, {253, 253, 30});
  const CTablGamer& bob = w->seat_view(1);
  ASSERT_NE(bob.card_sprite(2), nullptr);
  const wxPoint pile = w->skin_pos(w->skin_section(), "pos_player_cards2", wxPoint());
  EXPECT_EQ(bob.card_sprite(0)->rect().GetTopLeft(), pile);
  EXPECT_EQ(bob.card_sprite(1)->rect().GetTopLeft(), pile + wxPoint(3, 3));
  EXPECT_EQ(bob.card_sprite(0)->width(), skin_get_smallcardback(false).GetWidth());
  EXPECT_EQ(bob.card_sprite(0)->layer(), 0);
  const wxPoint up = w->skin_pos("table", "pos_stud_card3", wxPoint());
  EXPECT_EQ(bob.card_sprite(2)->rect().GetTopLeft(), bob.seat_position() + up);
  EXPECT_EQ(bob.card_sprite(2)->width(), skin_get_cardback(false).GetWidth());
  paint(w);
  save_image_screenshot(w->get_scene().screen().image(), "table_seat_view_stud");
}

// The same at the smallest and the largest tables (the layouts of every
// size are checked on the skin's numbers by SkinLayout): Alice and Bob on
// the first two seats, the blinds collected after the flop.
TEST_F(SeatView, PotBadgeTotalAndOwnCardsApartAtEveryTableSize)
{
  lobby.chip_amounts = true;
  for (int seats : {2, 9, 10}) {
    SCOPED_TRACE(seats);
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    ASSERT_TRUE(w->Create(nullptr));
    std::vector<seat_bytes> at(static_cast<size_t>(seats));
    at[0].name = "Alice";
    at[0].chips = 1000;
    at[1].name = "Bob";
    at[1].chips = 800;
    const std::vector<uint8_t> snap = join_ok_bytes(seats, at);
    tableEventOut h = header(MSG_JOIN_OK);
    h.set_id(5 << 10);
    feed(w, h, std::string(snap.begin(), snap.end()));
    record(w, MSG_NEW_HAND, {101, 100, 0, 0b11});
    record(w, MSG_USER_POSTED_SB, {1, 5});
    record(w, MSG_USER_POSTED_BB, {0, 10});
    feed(w, header(MSG_HOLE_CARDS, {11570}));  // Ah Kd
    ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
    feed(w, header(MSG_COLLECT_BETS, {0, 1}), int32_bytes(15));
    ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
    feed(w, header(MSG_FLOP, {9770}));  // Qh Jh 2c
    ASSERT_TRUE(pump_until([&] { return !w->any_anim_running(); }));
    paint(w);
    save_image_screenshot(w->get_scene().screen().image(), "table_pot_" + std::to_string(seats) + "_seats");
    expect_pot_apart(w);
    w->Destroy();
    pump_events();
  }
}
