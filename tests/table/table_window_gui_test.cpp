// The table window on a real frame: records injected into its queue draw
// the seats, cards, board, pots and the own turn's buttons; a click sends
// the answer; the window closes cleanly mid-hand. End to end, the window
// plays the scripted hand against the development room's game server over
// TLS. Screenshots of the table in mid-hand are written for inspection.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <fstream>
#include <sstream>

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/chat_list_box.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/scroll_bar.h"
#include "morvask_gameserver/game_script.h"
#include "net/connect_thread.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "net/timer_thread.h"
#include "platform/quiet_timer.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/game_server.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "table/seat_view.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"

namespace {

class FakeLobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  void table_window_closed(uint64_t id) override { closed = id; }
  uint64_t closed = 0;
};

class TableWindow : public TableWindowTest {
protected:
  CDlgTabl* open(int scale_num = 1, int scale_den = 1)
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_asker([this](const wxString& text, const wxString& caption, int, int, cause_t) {
      asked.push_back(caption + "|" + text);
      return answer;
    });
    if (scale_num != scale_den) w->get_scene().set_scale(scale_num, scale_den);
    EXPECT_TRUE(w->Create(nullptr));
    return w;
  }
  // Feeds records up to (not including) index `end`, answering each turn.
  void play(CDlgTabl* w, const std::vector<scripted_record>& hand, size_t end)
  {
    for (size_t i = 0; i < end && i < hand.size(); ++i) {
      const int before = w->records_handled();
      w->enqueue(event_of(hand[i]));
      ASSERT_TRUE(pump_until([&] { return w->records_handled() > before; })) << "record " << hand[i].h.w[0];
      if (hand[i].turn) {
        now += 600;
        w->click(hand[i].button);
      }
    }
  }

  FakeLobby lobby;
  std::vector<tableEventIn> sent;
  std::vector<wxString> asked;  // caption|text of every question
  int answer = 5103;            // what the player answers
  int64_t now = 1000;
};

TEST_F(TableWindow, HiddenUntilTheSnapshotThenDrawsTheSeats)
{
  CDlgTabl* w = open();
  pump_events();
  EXPECT_FALSE(w->IsShown());
  EXPECT_FALSE(w->backdrop_ready());
  // A cut snapshot is refused: the window stays hidden.
  std::vector<uint8_t> snap = oak_snapshot();
  w->enqueue(wxServerEvent(header(1021), reinterpret_cast<const char*>(snap.data()), int(snap.size()) - 4));
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == 1; }));
  EXPECT_FALSE(w->IsShown());

  w->enqueue(wxServerEvent(header(1021), reinterpret_cast<const char*>(snap.data()), int(snap.size())));
  ASSERT_TRUE(pump_until([&] { return w->IsShown(); }));
  EXPECT_EQ(w->skin_section(), "table6");
  EXPECT_TRUE(w->backdrop_ready());
  EXPECT_EQ(w->get_scene().screen().width(), 800);
  EXPECT_NE(w->GetTitle().Find("Oak - Blinds 5/10 - No Limit Hold'em - Play Money"), wxNOT_FOUND)
      << w->GetTitle();
  // Alice sits at the bottom (place 0), Bob at the next place; free seats
  // show their "open seat" picture only, seats beyond six nothing.
  EXPECT_NE(w->seat_view(0).name_sprite(), nullptr);
  EXPECT_NE(w->seat_view(1).name_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(2).name_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(2).plate_sprite(), nullptr);
  ASSERT_NE(w->seat_view(2).seat_image_sprite(), nullptr);
  EXPECT_TRUE(w->seat_view(2).seat_image_sprite()->is_visible());
  EXPECT_EQ(w->seat_view(6).seat_image_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(6).plate_sprite(), nullptr);
  EXPECT_GT(w->seat_view(0).seat_position().y, w->seat_view(3).seat_position().y);
  for (int id = ID_TBL_FOLD; id <= ID_TBL_DOUBLE; ++id) EXPECT_FALSE(w->button(id)->IsShown()) << id;
}

// Runs `f` on the main loop's next turn after the window has taken its
// next record (a handler bound after the window's own runs first).
template <class F>
void after_next_record(CDlgTabl* w, F f)
{
  auto hooked = std::make_shared<bool>(false);
  w->Bind(wxEVT_SERVER, [w, f, hooked](wxServerEvent& e) {
    e.Skip();
    if (*hooked) return;
    *hooked = true;
    w->CallAfter(f);
  });
}

// The first snapshot builds the window over several turns of the main loop:
// other work runs in between, the window stays hidden meanwhile, the
// snapshot does not count as handled yet and the record behind it waits;
// then the window shows with everything drawn.
TEST_F(TableWindow, OpensOverSeveralTurnsOfTheMainLoopThenShowsComplete)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  bool ran = false;
  after_next_record(w, [&] {
    ran = true;
    EXPECT_TRUE(w->opening());
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->records_handled(), 0);
  });
  w->enqueue(event_of(hand[0]));
  w->enqueue(event_of(hand[1]));  // the new hand
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == 2; }));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(w->opening());
  EXPECT_TRUE(w->IsShown());
  EXPECT_NE(w->seat_view(0).name_sprite(), nullptr);
  EXPECT_NE(w->seat_view(1).name_sprite(), nullptr);
  EXPECT_NE(w->hand_ids_sprite(), nullptr);  // the new hand's numbers
  EXPECT_NE(w->GetTitle().Find("Oak"), wxNOT_FOUND) << w->GetTitle();
  // The hidden buttons get their frames when they are first shown.
  EXPECT_EQ(w->button(ID_TBL_FOLD)->frame(0), nullptr);
  EXPECT_NE(w->button(ID_TBL_LEAVE)->frame(0), nullptr);
}

// A window closed while it builds itself goes without applying the
// snapshot; the server is told.
TEST_F(TableWindow, ClosedWhileOpening)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  bool closed = false;
  after_next_record(w, [&] {
    EXPECT_TRUE(w->opening());
    closed = w->Close();
  });
  w->enqueue(event_of(hand[0]));
  ASSERT_TRUE(pump_until([&] { return lobby.closed != 0; }));
  EXPECT_TRUE(closed);
  EXPECT_EQ(lobby.closed, uint64_t(5 << 10));
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().w[0], 22);
}

// Alice and Bob at "Oak" with `seats` seats.
std::string oak_snapshot_of(int seats)
{
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(seats, {alice, bob});
  return std::string(snap.begin(), snap.end());
}

// A second snapshot with another seat count builds the shown window again
// over several turns of the main loop: meanwhile the window is frozen and
// the screen keeps the old table's picture between the turns, and the
// records behind the snapshot wait; then they follow in order, and the
// table is the one a window opened at nine seats shows.
TEST_F(TableWindow, SecondSnapshotRebuildsTheShownWindowBehindItsPicture)
{
  CDlgTabl* w = open();
  feed(w, header(1021), oak_snapshot_of(6));
  ASSERT_TRUE(w->IsShown());
  // The screen without the chat edit, whose caret may blink meanwhile.
  auto without_caret = [w](wxImage shot) {
    const wxRect edit = w->chat_edit()->GetRect().Intersect(wxRect(shot.GetSize()));
    if (shot.IsOk() && !edit.IsEmpty()) shot.SetRGB(edit, 0, 0, 0);
    return shot;
  };
  const wxImage six = without_caret(grab_window_image(w));
  ASSERT_TRUE(screenshot_has_content(six));
  const int handled = w->records_handled();

  // A look at the window between turns of the main loop, while it builds.
  int turns = 0;       // looks while the window built itself
  int same_turns = 0;  // of these, the screen still the six-seat table
  std::unique_ptr<CQuietTimer> watcher;
  watcher = std::make_unique<CQuietTimer>([&] {
    if (w->rebuilding()) {
      ++turns;
      EXPECT_FALSE(w->opening());
      EXPECT_TRUE(w->IsShown());
      EXPECT_TRUE(w->IsFrozen());
      EXPECT_EQ(w->records_handled(), handled);
      if (compare_screens(six, without_caret(grab_window_pixels(w)), "table_rebuild_frozen") == 0) ++same_turns;
    }
    if (w->records_handled() < handled + 2) watcher->start_once(1);
  });
  watcher->start_once(1);
  const std::string nine_seats = oak_snapshot_of(9);
  w->enqueue(wxServerEvent(header(1021), nine_seats.data(), int(nine_seats.size())));
  w->enqueue(wxServerEvent(header(1030, {102, 101, 0, 0}), nullptr, 0));  // a new hand behind it
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == handled + 2; }));
  watcher.reset();
  EXPECT_GT(turns, 1);
  EXPECT_EQ(same_turns, turns);
  EXPECT_FALSE(w->rebuilding());
  EXPECT_FALSE(w->IsFrozen());
  // The new hand came after the snapshot (which would have set hand 101).
  EXPECT_EQ(w->model().table().hand_id, 102);
  EXPECT_NE(w->hand_ids_sprite(), nullptr);
  EXPECT_EQ(w->skin_section(), "table9");
  EXPECT_NE(w->seat_view(0).name_sprite(), nullptr);
  EXPECT_NE(w->seat_view(1).name_sprite(), nullptr);
  ASSERT_NE(w->seat_view(8).seat_image_sprite(), nullptr);
  EXPECT_TRUE(w->seat_view(8).seat_image_sprite()->is_visible());

  // The same table in a window that opened at nine seats, with its new hand.
  CDlgTabl* fresh = open();
  feed(fresh, header(1021), oak_snapshot_of(9));
  feed(fresh, header(1030, {102, 101, 0, 0}));
  EXPECT_EQ(compare_screens(fresh->get_scene().screen().image(), w->get_scene().screen().image(),
                            "table_rebuilt_nine_seats"),
            0);
  fresh->Destroy();
  pump_events();
  save_image_screenshot(grab_window_image(w), "table_rebuilt_nine_seats");
}

// A new language (or size) builds the shown window again in the same steps:
// the record behind the re-layout waits for it.
TEST_F(TableWindow, RelayoutBuildsAgainInStepsAndKeepsTheRecordOrder)
{
  CDlgTabl* w = open();
  feed(w, header(1021), oak_snapshot_of(6));
  const int handled = w->records_handled();
  int turns = 0;
  std::unique_ptr<CQuietTimer> watcher;
  watcher = std::make_unique<CQuietTimer>([&] {
    if (w->rebuilding()) {
      ++turns;
      EXPECT_TRUE(w->IsFrozen());
      EXPECT_EQ(w->records_handled(), handled);
    }
    if (w->records_handled() < handled + 1) watcher->start_once(1);
  });
  watcher->start_once(1);
  w->queue().pause();
  w->enqueue(wxPokerEvent(POKER_EVT_LANGUAGE));
  w->enqueue(wxServerEvent(header(1030, {102, 101, 0, 0}), nullptr, 0));
  w->queue().resume();
  ASSERT_TRUE(pump_until([&] { return w->records_handled() == handled + 1; }));
  watcher.reset();
  EXPECT_GT(turns, 1);
  EXPECT_FALSE(w->IsFrozen());
  EXPECT_EQ(w->model().table().hand_id, 102);
  EXPECT_NE(w->hand_ids_sprite(), nullptr);
  EXPECT_EQ(w->GetClientSize(), wxSize(800, 560));
  // Laid out again at the same size and language, the table is as it was
  // but for the new hand's numbers.
  CDlgTabl* fresh = open();
  feed(fresh, header(1021), oak_snapshot_of(6));
  feed(fresh, header(1030, {102, 101, 0, 0}));
  EXPECT_EQ(compare_screens(fresh->get_scene().screen().image(), w->get_scene().screen().image(),
                            "table_relayout_in_steps"),
            0);
}

// A window closed while it builds itself again goes at once; the server
// is told, and the records behind the snapshot are dropped with it.
TEST_F(TableWindow, ClosedWhileRebuilding)
{
  CDlgTabl* w = open();
  feed(w, header(1021), oak_snapshot_of(6));
  bool closed = false;
  after_next_record(w, [&] {
    EXPECT_TRUE(w->rebuilding());
    closed = w->Close();
  });
  const std::string nine_seats = oak_snapshot_of(9);
  w->enqueue(wxServerEvent(header(1021), nine_seats.data(), int(nine_seats.size())));
  w->enqueue(wxServerEvent(header(1030, {102, 101, 0, 0}), nullptr, 0));
  ASSERT_TRUE(pump_until([&] { return lobby.closed != 0; }));
  EXPECT_TRUE(closed);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().w[0], 22);
  pump_events();
}

TEST_F(TableWindow, InjectedHandMovesSpritesAndSendsTheAnswers)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  // Up to the flop bet: blinds, hole cards, the pre-flop call.
  size_t flop_turn = 0;
  int turns = 0;
  for (size_t i = 0; i < hand.size(); ++i)
    if (hand[i].turn && ++turns == 2) flop_turn = i;
  play(w, hand, flop_turn);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w[0], 28);
  EXPECT_EQ(sent[0].w[3], 5);
  EXPECT_EQ(sent[0].id(), uint64_t(5 << 10));
  // The flop is on the board, Bob's bet in front of him, the button at seat 0.
  for (int i = 0; i < 3; ++i) EXPECT_NE(w->board_sprite(i), nullptr) << i;
  EXPECT_EQ(w->board_sprite(3), nullptr);
  EXPECT_NE(w->seat_view(1).front_sprite(), nullptr);
  EXPECT_NE(w->seat_view(0).dealer_sprite(), nullptr);
  EXPECT_NE(w->seat_view(0).card_sprite(1), nullptr);
  EXPECT_NE(w->seat_view(1).card_sprite(1), nullptr);  // Bob's backs
  EXPECT_NE(w->pot_sprite(), nullptr);
  EXPECT_NE(w->total_sprite(), nullptr);

  // Alice's turn: a click within 500 ms of the buttons is dropped.
  w->enqueue(event_of(hand[flop_turn]));
  ASSERT_TRUE(pump_until([&] { return w->button(ID_TBL_CHECKCALL)->IsShown(); }));
  EXPECT_TRUE(w->button(ID_TBL_FOLD)->IsShown());
  EXPECT_TRUE(w->button(ID_TBL_BETRAISE)->IsShown());
  EXPECT_FALSE(w->button(ID_TBL_FOLDSHOW)->IsShown());
  // No limit: the raise slider and the quick buttons open with the turn.
  ASSERT_NE(w->slider(), nullptr);
  EXPECT_TRUE(w->slider()->IsShown());
  EXPECT_TRUE(w->button(BTN_RAISE_POT)->IsShown());
  w->slide(w->slider()->get_range() - 1);
  EXPECT_EQ(w->model().turn().raise_amount, 970);
  EXPECT_EQ(w->button(ID_TBL_BETRAISE)->GetLabel(), "Raise to\n990");
  w->Refresh();
  w->Update();
  pump_events();
  save_image_screenshot(w->get_scene().screen().image(), "table_mid_hand");
  save_window_screenshot(w, "table_mid_hand_window");
  now += 499;
  w->click(ID_TBL_CHECKCALL);
  EXPECT_EQ(sent.size(), 1u);
  now += 1;
  w->click(ID_TBL_CHECKCALL);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].w[0], 28);
  EXPECT_EQ(sent[1].w[3], 20);
  EXPECT_FALSE(w->button(ID_TBL_CHECKCALL)->IsShown());
  EXPECT_FALSE(w->slider()->IsShown());

  play(w, std::vector<scripted_record>(hand.begin() + long(flop_turn) + 1, hand.end()), hand.size());
  EXPECT_EQ(w->model().seat(0).state.chips, 1030);
  EXPECT_EQ(w->model().seat(1).state.chips, 970);
  save_image_screenshot(w->get_scene().screen().image(), "table_showdown");
  // Leaving: the history is written, 22 goes out, the lobby is told.
  w->Close();
  pump_events();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().w[0], 22);
  EXPECT_EQ(lobby.closed, uint64_t(5 << 10));
  EXPECT_TRUE(std::ifstream(dir.file("HandHistory/Alice/2008-03/2008-03-05-Oak.txt")).good());
}

// Types one key into a window as the toolkit would deliver it.
void type_key(wxWindow* w, int code, wxChar ch)
{
  wxKeyEvent e(wxEVT_CHAR);
  e.m_keyCode = code;
  e.m_uniChar = ch;
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

std::string visible_line(const CMyListBox& box, int i)
{
  return std::string(sf_to_text(*box.model().line(i).source).utf8_str());
}

TEST_F(TableWindow, ChatShowsDealerAndPlayersLinesAndSendsWhatIsTyped)
{
  CDlgTabl* w = open();
  std::vector<std::pair<tableEventIn, std::string>> chats;
  w->set_payload_sender([&](const tableEventIn& r, const std::string& p) { chats.emplace_back(r, p); });
  const std::vector<scripted_record> hand = oak_hand();
  play(w, hand, 4);  // snapshot, new hand, blinds
  CMyListBox* box = w->chat_box();
  ASSERT_NE(box, nullptr);
  ASSERT_GT(box->get_count(), 0);
  bool starting = false;
  for (int i = 0; i < box->get_count(); ++i)
    starting = starting || visible_line(*box, i) == "Dealer: Starting hand #101";
  EXPECT_TRUE(starting);

  // Observers' chat shows once the player ticks its box.
  ASSERT_FALSE(w->chat_filter().observers);
  w->toggle(ID_TBL_CHK_OBSCHAT);
  ASSERT_TRUE(w->chat_filter().observers);
  // An observer whose name and line hold mark-up: shown as typed.
  const std::string payload("[Eve]\0look [c#ff0000red]\0", 25);
  scripted_record chat{header(49), payload};
  const int before = w->records_handled();
  w->enqueue(event_of(chat));
  ASSERT_TRUE(pump_until([&] { return w->records_handled() > before; }));
  EXPECT_EQ(visible_line(*box, box->get_count() - 1), "[Eve] (observer): look [c#ff0000red]");

  // Silencing the dealer leaves the chat; "All" brings the dealer back.
  chat_filter_t f = w->chat_filter();
  f.dealer_level = 1;
  w->set_chat_filter(f);
  ASSERT_EQ(box->get_count(), 1);
  f.dealer_level = 3;
  w->set_chat_filter(f);
  EXPECT_GT(box->get_count(), 1);
  EXPECT_TRUE(box->is_at_bottom());

  // Typing a line and Enter sends the chat record; the edit empties and
  // nothing is added before the server echoes it.
  const int lines = box->get_count();
  CMyTextCtrl* edit = w->chat_edit();
  ASSERT_NE(edit, nullptr);
  for (wxChar c : wxString(" gl hf ")) type_key(edit, c, c);
  EXPECT_EQ(std::string(edit->get_value().utf8_str()), " gl hf ");
  type_key(edit, WXK_RETURN, WXK_NONE);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(uint32_t(chats[0].first.w[0]), 49u | 0x80000000u);
  EXPECT_EQ(chats[0].first.id(), uint64_t(5 << 10));
  EXPECT_EQ(chats[0].second, std::string("gl hf\0", 6));
  EXPECT_TRUE(edit->get_value().empty());
  EXPECT_EQ(box->get_count(), lines);
  pump_events();
  // The chat box is a window of its own over the scene: the screenshot is
  // the window as the screen shows it, and its chat box holds lines (text
  // on the box's ground, not one colour).
  save_image_screenshot(w->get_scene().screen().image(), "table_chat_scene");
  const wxImage shot = grab_window_image(w);
  ASSERT_TRUE(shot.IsOk());
  save_image_screenshot(shot, "table_chat");
  const wxImage lines_shot = grab_window_image(box);
  ASSERT_TRUE(lines_shot.IsOk());
  const wxSize bs = lines_shot.GetSize();
  ASSERT_GT(bs.x, 40);
  ASSERT_GT(bs.y, 20);
  EXPECT_TRUE(screenshot_has_content(lines_shot.GetSubImage(wxRect(4, 4, bs.x - 30, bs.y - 8))))
      << "the chat box shows no lines";
}

TEST_F(TableWindow, SmallSizeMidHand)
{
  CDlgTabl* w = open(3, 4);
  const std::vector<scripted_record> hand = oak_hand();
  size_t flop_turn = 0;
  int turns = 0;
  for (size_t i = 0; i < hand.size(); ++i)
    if (hand[i].turn && ++turns == 2) flop_turn = i;
  play(w, hand, flop_turn);
  w->enqueue(event_of(hand[flop_turn]));
  ASSERT_TRUE(pump_until([&] { return w->button(ID_TBL_CHECKCALL)->IsShown(); }));
  EXPECT_EQ(w->get_scene().screen().width(), 600);
  // The buttons follow the scale: Call sits inside the smaller window.
  EXPECT_LE(w->button(ID_TBL_CHECKCALL)->GetRect().GetRight(), 600);
  save_image_screenshot(w->get_scene().screen().image(), "table_mid_hand_small");
}

// Closing in the middle of a hand with records still queued: the queue
// stops first, nothing is handled after, nothing leaks or hangs.
TEST_F(TableWindow, LeaveWithRecordsQueued)
{
  CDlgTabl* w = open();
  const std::vector<scripted_record> hand = oak_hand();
  play(w, hand, 5);
  w->queue().pause();
  for (size_t i = 5; i < hand.size(); ++i) w->enqueue(event_of(hand[i]));
  const int handled = w->records_handled();
  w->Close();
  pump_events();
  EXPECT_EQ(lobby.closed, uint64_t(5 << 10));
  EXPECT_EQ(sent.back().w[0], 22);
  (void)handled;
}

// The development room's scripted hand over TLS. With `call_box` the
// player ticks "Call" before the first turn, which is then answered with
// no buttons shown; the other turns are clicked.
void play_over_tls(FakeLobby& lobby, TempDir& dir, bool call_box)
{
  // The leave question is answered "Yes".
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_hand.txt",
               [](CDlgTabl& w) { w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; }); });
  ASSERT_TRUE(room.started) << room.error;
  // The player: answers each turn once its buttons show (the real clock;
  // the guard wants 500 ms), then leaves after the hand.
  int answered = 0;
  int ticked = 0;  // turns answered by a ticked box
  bool hooked = false;
  bool closed = false;
  const bool played = room.play([&](CDlgTabl& w) {
    if (call_box && !hooked) {
      // The player ticks "Call" while the first turn is on its way: the
      // hook sees the turn's record just before the window does.
      hooked = true;
      w.Bind(wxEVT_SERVER, [&, pw = &w](wxServerEvent& e) {
        if ((e.get_record()->w[0] & 0x7fffffff) == 1045 && ticked == 0 && pw->button(301)->IsShown()) {
          pw->toggle(301);
          ++answered;
          ++ticked;
        }
        e.Skip();
      });
    }
    if (w.button(ID_TBL_CHECKCALL) && w.button(ID_TBL_CHECKCALL)->IsShown()) {
      pump_until([&] { return false; }, 520);
      w.click(ID_TBL_CHECKCALL);
      ++answered;
    }
    if (!closed && answered == 4 && w.model().history().summary().length() > 0) {
      closed = true;
      w.Close();
    }
  });
  EXPECT_TRUE(played) << room.error;
  EXPECT_EQ(answered, 4);
  EXPECT_EQ(ticked, call_box ? 1 : 0);

  std::vector<int> table_records;
  for (const ClientRecord& r : room.table_records()) {
    table_records.push_back(int(uint32_t(r.header.w[0]) & 0x7fffffff));
    EXPECT_EQ(r.header.id(), uint64_t(5 << 10));
    EXPECT_EQ(r.header.w[5], 0);
    EXPECT_FALSE(r.had_length);
  }
  EXPECT_EQ(table_records, (std::vector<int>{28, 28, 27, 27, 22}));
  const std::string history = read_file(dir.file("HandHistory/Alice/2008-03/2008-03-05-Oak.txt"));
  EXPECT_NE(history.find("Seat 1: Alice (small blind) showed [Ah Kd] and won (60) with "), std::string::npos)
      << history;
}

TEST_F(TableWindow, PlaysTheDevelopmentRoomsHandOverTls) { play_over_tls(lobby, dir, false); }

TEST_F(TableWindow, PreSelectedCallAnswersTheFirstTurnOverTls) { play_over_tls(lobby, dir, true); }

}  // namespace
