// Seating and tournaments at a real table window: a click on a free seat
// asks for it, the reservation opens the buy-in dialog modally while the
// table's records play on, its answer goes out as record 55; a tournament
// table shows its banners and runs its close timer; the tournament password
// dialog. Screenshots of the dialogs and the tournament table are written
// for inspection.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "morvask_gameserver/game_script.h"
#include "net/connect_thread.h"
#include "net/main_frame.h"
#include "net/timer_thread.h"
#include "support/game_server.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "net/events.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "controls/notice_gate.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "table/dlg_buyin.h"
#include "table/dlg_tpass.h"
#include "table/seat_view.h"
#include "ui/dialog_ini.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"

namespace {

class Lobby : public CTableLobbyLink {
public:
  wxString login = "Carol";
  money_t play = 1500;
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  money_t play_money_balance() const override { return play; }
  money_t real = 0;
  money_t real_money_balance() const override { return real; }
  time_t server_time() const override { return 1204743600; }
};

// Calls `act` once, from inside whatever event loop runs, as soon as a shown
// top-level window of type T exists.
template <class T>
class WhenShown : public wxTimer {
public:
  explicit WhenShown(std::function<void(T&)> act) : m_act(std::move(act)) { Start(30); }
  void Notify() override
  {
    if (m_done) return;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* t = dynamic_cast<T*>(w); t && t->IsShown()) {
        m_done = true;
        Stop();
        m_act(*t);
        return;
      }
  }
  bool done() const { return m_done; }

private:
  std::function<void(T&)> m_act;
  bool m_done = false;
};

// A player's click on the button `id` of a dialog on the screen.
void press(wxWindow* dialog, int id)
{
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  ASSERT_NO_FATAL_FAILURE(click_on(button));
}

// A player's click on the picture of the free seat `seat` of a table
// window on the screen (the window painted first, so that the click
// reaches what it shows).
void click_seat(CDlgTabl& w, int seat)
{
  ASSERT_TRUE(wait_painted(&w));
  CSceneBitmap* plate = w.seat_view(seat).seat_image_sprite();
  ASSERT_NE(plate, nullptr);
  ASSERT_TRUE(plate->is_visible());
  const wxPoint at = w.ClientToScreen(wxPoint(plate->x() + plate->width() / 2, plate->y() + plate->height() / 2));
  wxUIActionSimulator sim;
  sim.MouseMove(at);
  ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
  sim.MouseClick();
}

wxServerEvent event_of(const tableEventOut& h, const std::string& payload = {})
{
  return wxServerEvent(h, payload.empty() ? nullptr : payload.data(), int(payload.size()));
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

class TableSeating : public TableWindowTest {
protected:
  CDlgTabl* open(uint64_t id, const std::vector<uint8_t>& snapshot)
  {
    auto* w = new CDlgTabl(id, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back({r, {}}); });
    w->set_payload_sender([this](const tableEventIn& r, const std::string& p) { sent.push_back({r, p}); });
    EXPECT_TRUE(w->Create(nullptr));
    tableEventOut h = header(1021);
    h.set_id(id);
    feed(w, h, std::string(snapshot.begin(), snapshot.end()));
    EXPECT_TRUE(run_until([&] { return w->IsShown(); }));
    return w;
  }
  static std::vector<uint8_t> oak(bool levels)
  {
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = 1000;
    return join_ok_bytes(6, {alice, bob}, levels);
  }

  Lobby lobby;
  std::vector<std::pair<tableEventIn, std::string>> sent;
};

TEST_F(TableSeating, SeatClickBuyInDialogAndTheSeatRequest)
{
  CDlgTabl* w = open(5 << 10, oak(false));
  // A click on the free seat 2's picture asks for the seat.
  ASSERT_NO_FATAL_FAILURE(click_seat(*w, 2));
  ASSERT_TRUE(run_until([&] { return !sent.empty(); }, 10000));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.w[0], 70);
  EXPECT_EQ(sent[0].first.w[3], 2);

  // The reservation opens the dialog; while it runs, a later record of the
  // table is handled (the reservation was released first).
  bool checked = false;
  int handled_during = 0;
  WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
    ASSERT_TRUE(wait_painted(&d));
    // Oak: buy-in 100 to 1000, small blind 5; the server asks for 400.
    EXPECT_EQ(utf8(d.button(ID_BUYIN_MAX)->GetLabel()), "Maximum (1,000)");
    EXPECT_EQ(utf8(d.amount_edit()->get_value()), "400");
    EXPECT_FALSE(d.password_edit()->IsShown());
    EXPECT_TRUE(d.button(wxID_OK)->IsEnabled());
    EXPECT_FALSE(d.button(ID_BUYIN_FREE_CHIPS)->IsEnabled());
    EXPECT_NE(utf8(sf_to_text(*sf_parse(d.info_text()->GetLabel()))).find("you need at least 400 chips"),
              std::string::npos);
    save_image_screenshot(d.get_scene().screen().image(), "buyin_dialog");
    save_window_screenshot(&d, "buyin_dialog_window");
    const int before = w->records_handled();
    tableEventOut joined = header(1128, {4, 1});
    w->enqueue(event_of(joined));
    run_until([&] { return w->records_handled() > before; });
    handled_during = w->records_handled() - before;
    // Too much first: the box is answered here, the dialog stays open.
    wxString error;
    d.set_error_box([&](CDlgBuyIn&, const wxString& text, const wxString&) { error = text; });
    ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "2500"));
    ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
    ASSERT_TRUE(run_until([&] { return !error.empty(); }, 10000));
    EXPECT_NE(utf8(error).find("may not exceed 1,000"), std::string::npos);
    // Then the amount typed by real key presses over it, and Enter.
    ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "600", 30));
    checked = true;
    type_keys("", true);
    ASSERT_TRUE(run_until([&] { return !d.IsShown() || d.end_code() != 0; }, 10000));
  });
  feed(w, header(70, {0, 400}));
  ASSERT_TRUE(checked);
  EXPECT_EQ(handled_during, 1);
  EXPECT_EQ(w->model().seat(4).plate, 15);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(uint32_t(sent[1].first.w[0]) & 0x7fffffff, 55u);
  EXPECT_EQ(sent[1].first.w[3], 2);
  EXPECT_EQ(sent[1].first.w[4], 1);
  EXPECT_EQ(sent[1].first.w[5], 600);
  EXPECT_EQ(sent[1].second, std::string(1, '\0'));
  EXPECT_EQ(w->model().requested_seat(), 2);

  // The grant and the seat: the player sits at seat 2.
  feed(w, header(1024, {2}));
  CRecordWriter seat(kSeatStateSize);
  seat_bytes carol;
  carol.name = "Carol";
  carol.chips = 600;
  write_seat(seat, 0, carol);
  feed(w, header(1026, {2}), std::string(seat.data().begin(), seat.data().end()));
  EXPECT_EQ(w->model().my_seat(), 2);
  EXPECT_EQ(w->model().requested_seat(), -1);
}

TEST_F(TableSeating, PrivateTableAsksForThePasswordAndCancelStillAnswers)
{
  std::vector<uint8_t> snap = oak(false);
  snap[225] |= TABLE_PRIVATE;
  CDlgTabl* w = open(5 << 10, snap);
  ASSERT_NO_FATAL_FAILURE(click_seat(*w, 3));
  ASSERT_TRUE(run_until([&] { return !sent.empty(); }, 10000));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.w[3], 3);
  bool shown = false;
  WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
    ASSERT_TRUE(wait_painted(&d));
    shown = d.password_edit()->IsShown();
    ASSERT_NO_FATAL_FAILURE(click_and_type(d.password_edit(), "sesame"));
    ASSERT_NO_FATAL_FAILURE(press(&d, wxID_CANCEL));
    ASSERT_TRUE(run_until([&] { return d.end_code() != 0; }, 10000));
  });
  feed(w, header(70, {0, 400}));
  EXPECT_TRUE(shown);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].first.w[4], 0);
  EXPECT_EQ(sent[1].second, std::string("sesame\0", 7));
  EXPECT_EQ(w->model().requested_seat(), -1);
}

TEST_F(TableSeating, TournamentTableBannersAndCloseTimer)
{
  const uint64_t id = (5u << 10) | 3;
  lobby.login = "Alice";
  CDlgTabl* w = open(id, oak(true));
  w->set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
  // Waiting for the first hand: hand-by-hand play is announced, then a
  // rebuy break with its countdown.
  tableEventOut h = header(1098, {1});
  h.set_id(id);
  feed(w, h);
  ASSERT_NE(w->banner_sprite(banner_id::notice), nullptr);
  EXPECT_TRUE(w->banner_sprite(banner_id::notice)->is_visible());
  h = header(1118, {1});
  h.set_id(id);
  feed(w, h);
  h = header(1097, {5, 90});
  h.set_id(id);
  feed(w, h);
  CSceneBitmap* brk = w->banner_sprite(banner_id::break_time);
  ASSERT_NE(brk, nullptr);
  EXPECT_TRUE(brk->is_visible());
  // Centred on the skin's banner point.
  EXPECT_NEAR(brk->x() + brk->width() / 2, 400, 1);
  ASSERT_NE(w->countdown_timer(), nullptr);
  EXPECT_TRUE(w->countdown_timer()->IsRunning());
  // The countdown ticks every second.
  EXPECT_TRUE(run_until([&] { return w->model().table().break_seconds < 90; }, 10000));
  ASSERT_TRUE(wait_painted(w));
  save_image_screenshot(w->get_scene().screen().image(), "tourney_table_break");

  // The end of the tournament: the centre banner at once, the break gone,
  // the window closes by itself after the period.
  h = header(1078, {1});
  h.set_id(id);
  feed(w, h);
  ASSERT_NE(w->banner_sprite(banner_id::centre), nullptr);
  EXPECT_TRUE(w->banner_sprite(banner_id::centre)->is_visible());
  EXPECT_EQ(w->banner_sprite(banner_id::break_time), nullptr);
  EXPECT_FALSE(w->countdown_timer()->IsRunning());
  ASSERT_NE(w->close_timer(), nullptr);
  EXPECT_TRUE(w->close_timer()->IsRunning());
  EXPECT_EQ(w->close_timer()->GetInterval(), 300000);
  save_image_screenshot(w->get_scene().screen().image(), "tourney_table_finished");
  wxTimerEvent fire(*w->close_timer());
  w->GetEventHandler()->ProcessEvent(fire);
  ASSERT_TRUE(run_until([&] { return !sent.empty() && sent.back().first.w[0] == 22; }, 10000));
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().first.w[0], 22);
}

// The room's timed rebuy offer (record 64) comes while the player's own
// "Rebuy / Add-on" question (the Rebuy button) is open: it is not answered
// for the player; it is asked once the player has answered their own, for
// the time it has left, and the player's Yes asks for the rebuy.
TEST_F(TableSeating, TheRoomsRebuyOfferIsAskedAfterThePlayersOwnQuestion)
{
  const uint64_t id = (5u << 10) | 3;
  lobby.login = "Alice";
  lobby.real = 100000;
  std::vector<uint8_t> snap = oak(true);
  CRecordWriter price(4);
  price.put_i32(0, 1000);  // the rebuy costs 10.00
  std::copy(price.data().begin(), price.data().end(), snap.begin() + 289);
  CDlgTabl* w = open(id, snap);
  ASSERT_EQ(w->model().my_seat(), 0);
  tableEventOut h = header(1118, {1});  // rebuys are open
  h.set_id(id);
  feed(w, h);

  // The boxes run through the gate as the real ones do; inside the
  // player's own question the room's offer arrives.
  std::vector<wxString> asked;
  w->set_asker([&](const wxString& text, const wxString& caption, int style, int, cause_t) {
    return gated_modal_box(w, text, caption, style, 5100, 5104, [&](const wxString& shown) {
      asked.push_back(shown);
      if (asked.size() == 1) {
        tableEventOut offer = header(64, {30, 0, 0, 1});
        offer.set_id(id);
        feed(w, offer);
        return 5104;  // the player says No to their own question
      }
      return 5103;  // and Yes to the room's offer
    });
  });
  ASSERT_NO_FATAL_FAILURE(click_on(w->FindWindow(ID_TBL_BUYIN)));
  ASSERT_TRUE(run_until([&] { return asked.size() == 2; }, 10000)) << "the room's offer was not asked";
  EXPECT_EQ(asked[0].Find("seconds to rebuy"), wxNOT_FOUND) << asked[0];
  EXPECT_NE(asked[1].Find("seconds to rebuy"), wxNOT_FOUND) << asked[1];
  ASSERT_TRUE(run_until([&] { return !sent.empty() && sent.back().first.w[0] == 1090; }, 10000));
  EXPECT_EQ(gated_room_questions_waiting(), 0u);
}

// The shown message box titled `caption`, or null.
CMsgBox* shown_box(const wxString& caption)
{
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* box = dynamic_cast<CMsgBox*>(w); box && box->IsShown() && box->GetTitle() == caption) return box;
  return nullptr;
}

// The player's own "Confirm leave" (the Leave button) is open when the
// room's timed rebuy offer comes. The offer runs no loop of its own: the
// player's "Yes" leaves at once (record 22), with the offer still up, and
// the offer goes with the table, unanswered.
TEST_F(TableSeating, AnswerActsAtOnceUnderARoomQuestionTheTimedRebuy)
{
  const uint64_t id = (5u << 10) | 3;
  lobby.login = "Alice";
  lobby.real = 100000;
  std::vector<uint8_t> snap = oak(true);
  CRecordWriter price(4);
  price.put_i32(0, 1000);  // the rebuy costs 10.00
  std::copy(price.data().begin(), price.data().end(), snap.begin() + 289);
  CDlgTabl* w = open(id, snap);
  ASSERT_EQ(w->model().my_seat(), 0);
  tableEventOut h = header(1118, {1});  // rebuys are open
  h.set_id(id);
  feed(w, h);
  // Whether the room's offer was on the screen when each record left.
  std::vector<std::pair<int, bool>> left;
  w->set_sender([&](const tableEventIn& r) {
    sent.push_back({r, {}});
    left.emplace_back(int(r.w[0]), shown_box(_("Rebuy / Add-on")) != nullptr);
  });
  wxWeakRef<CDlgTabl> table(w);
  bool offered = false;
  WhenShown<CMsgBox> leave_question([&](CMsgBox& leave) {
    ASSERT_TRUE(wait_painted(&leave));
    EXPECT_EQ(leave.GetTitle(), _("Confirm leave"));
    tableEventOut offer = header(64, {30, 0, 0, 1});
    offer.set_id(id);
    feed(w, offer);
    CMsgBox* rebuy = shown_box(_("Rebuy / Add-on"));
    offered = rebuy != nullptr;
    ASSERT_TRUE(offered) << "the room's offer was not asked, or ran out inside the record";
    ASSERT_TRUE(wait_painted(rebuy));
    // The offer left the keyboard with the player's question: Return
    // answers it Yes, with the pointer on the part of it that shows.
    const wxRect mine = leave.GetScreenRect(), offer_at = rebuy->GetScreenRect();
    wxPoint at(-1, -1);
    for (int y = mine.y + 4; y < mine.GetBottom() && at.x < 0; y += 4)
      for (int x = mine.x + 4; x < mine.GetRight() && at.x < 0; x += 4)
        if (!offer_at.Contains(x, y)) at = wxPoint(x, y);
    ASSERT_NE(at.x, -1) << "the offer covers the player's question";
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
    ASSERT_TRUE(pump_while_not([&] { return wxGetTopLevelParent(wxWindow::FindFocus()) == &leave; }, 10000))
        << "the player's question lost the keyboard";
    type_keys("", true);
  });
  ASSERT_NO_FATAL_FAILURE(click_on(w->FindWindow(ID_TBL_LEAVE)));
  ASSERT_TRUE(run_until([&] { return std::any_of(left.begin(), left.end(), [](auto& l) { return l.first == 22; }); },
                        10000))
      << "Yes did not leave";
  EXPECT_TRUE(offered);
  for (const auto& [msg, offer_up] : left) {
    if (msg == 22) {
      EXPECT_TRUE(offer_up) << "the leave waited for the room's offer";
    }
  }
  EXPECT_TRUE(run_until([&] { return !table && !shown_box(_("Rebuy / Add-on")); }, 10000))
      << "the offer stayed after its table went";
  for (const auto& [msg, offer_up] : left) EXPECT_NE(msg, 1090) << "the offer was answered for the player";
  EXPECT_EQ(modal_stack_count(), 0);
}

TEST_F(TableSeating, TournamentPasswordDialog)
{
  auto* owner = new PlainTestFrame;
  ASSERT_TRUE(owner->Create(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 300)));
  owner->Show();
  struct Case {
    const char* name;
    std::string typed;
    int button;
    int result;
    std::string password;
  };
  const Case cases[] = {
      {"OK with nothing typed", "", wxID_OK, wxID_OK, ""},
      {"typed and OK", "open sesame", wxID_OK, wxID_OK, "open sesame"},
      {"cancel", "secret", wxID_CANCEL, wxID_CANCEL, "untouched"},
  };
  bool shot = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenShown<CDlgTPass> answer([&](CDlgTPass& d) {
      ASSERT_TRUE(wait_painted(&d));
      if (!shot) {
        shot = true;
        ASSERT_NO_FATAL_FAILURE(click_and_type(d.password_edit(), "hunter2"));
        ASSERT_TRUE(wait_painted(&d));
        save_image_screenshot(d.get_scene().screen().image(), "tourney_password_dialog");
        save_window_screenshot(&d, "tourney_password_dialog_window");
      }
      ASSERT_NO_FATAL_FAILURE(click_and_replace(d.password_edit(), c.typed.c_str(), 30));
      ASSERT_NO_FATAL_FAILURE(press(&d, c.button));
    });
    wxString password = "untouched";
    EXPECT_EQ(run_tourney_password_dialog(owner, password), c.result);
    EXPECT_EQ(utf8(password), c.password);
  }
}

TEST_F(TableSeating, TakesASeatInTheDevelopmentRoom)
{
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_seat.txt");
  ASSERT_TRUE(room.started) << room.error;
  bool clicked = false, seated = false;
  WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
    ASSERT_TRUE(wait_painted(&d));
    ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "600"));
    ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
  });
  const bool played = room.play([&](CDlgTabl& w) {
    if (!w.IsShown()) return;
    if (!clicked) {
      clicked = true;
      click_seat(w, 2);
    }
    if (!seated && w.model().my_seat() == 2) {
      seated = true;
      // The seat the lobby reads (its exit asks a seated player first).
      EXPECT_EQ(w.get_my_seat(), 2);
      save_image_screenshot(w.get_scene().screen().image(), "table_seated");
      // Seated, the player is asked before leaving: yes.
      w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
      w.Close();
    }
  });
  EXPECT_TRUE(played) << room.error;
  EXPECT_TRUE(seated);
  std::vector<int> ids;
  for (const ClientRecord& r : room.table_records()) ids.push_back(int(uint32_t(r.header.w[0]) & 0x7fffffff));
  EXPECT_EQ(ids, (std::vector<int>{70, 55, 22}));
  const std::vector<ClientRecord> recs = room.table_records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].header.w[3], 2);
  EXPECT_EQ(recs[1].header.id(), uint64_t(5120));
  EXPECT_EQ(recs[1].header.w[3], 2);
  EXPECT_EQ(recs[1].header.w[4], 1);
  EXPECT_EQ(recs[1].header.w[5], 600);
  EXPECT_TRUE(recs[1].had_length);
  EXPECT_EQ(recs[1].payload, std::string(1, '\0'));
}

// A Hungarian player buys in with real keys, writing numbers as Hungarian
// does: "410,50" chips are refused with the message that chips are whole,
// and nothing goes out; "450,00" reaches the room as 450 chips.
TEST_F(TableSeating, TypedHungarianBuyInReachesTheRoomAsWholeChips)
{
  // The dialog's texts in Hungarian too, from the built catalogs.
  settings_use_file(dir.file("settings.ini"));
  add_catalog_dir(MORVASK_BINARY_DIR "/locale");
  struct EnglishAgain {
    ~EnglishAgain()
    {
      set_language("en");
      settings_use_file("settings.ini");
    }
  } english_again;
  ASSERT_TRUE(set_language("hu"));
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_seat.txt");
  ASSERT_TRUE(room.started) << room.error;
  bool clicked = false, seated = false;
  wxString refusal;
  size_t records_at_refusal = 0;
  WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
    ASSERT_TRUE(wait_painted(&d));
    d.set_error_box([&](CDlgBuyIn&, const wxString& text, const wxString&) { refusal = text; });
    ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "410,50"));
    ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
    ASSERT_TRUE(run_until([&] { return !refusal.empty(); }, 10000));
    records_at_refusal = room.table_records().size();
    save_window_screenshot(&d, "buyin_typed_hu");
    ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "450,00", 30));
    ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
  });
  const bool played = room.play([&](CDlgTabl& w) {
    if (!w.IsShown()) return;
    if (!clicked) {
      clicked = true;
      click_seat(w, 2);
    }
    if (!seated && w.model().my_seat() == 2) {
      seated = true;
      w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
      w.Close();
    }
  });
  EXPECT_TRUE(played) << room.error;
  EXPECT_TRUE(seated);
  EXPECT_EQ(refusal, wxString::Format(_("Chips are whole numbers. Type the number of chips without decimals, as %s."),
                                      "410"));
  EXPECT_FALSE(refusal.Contains("whole numbers")) << refusal;  // in Hungarian
  EXPECT_EQ(records_at_refusal, 1u);  // only the reservation: the refused amount never left
  const std::vector<ClientRecord> recs = room.table_records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(int(uint32_t(recs[1].header.w[0]) & 0x7fffffff), 55);
  EXPECT_EQ(recs[1].header.w[4], 1);
  EXPECT_EQ(recs[1].header.w[5], 450);
}

// An English and a Romanian player buy in with real keys: a first group of
// 0 ("0,500", "0.500") is refused with the form expected, an amount over
// the largest with the largest, in the player's language, and neither
// leaves; then "600" reaches the room as 600 chips.
TEST_F(TableSeating, BuyInLeadingZeroAndTooLargeAreRefusedAndNothingLeaves)
{
  settings_use_file(dir.file("settings.ini"));
  add_catalog_dir(MORVASK_BINARY_DIR "/locale");
  struct EnglishAgain {
    ~EnglishAgain()
    {
      set_language("en");
      settings_use_file("settings.ini");
    }
  } english_again;
  const struct {
    const char* lang;
    const char* leading_zero;
    const char* too_large;
  } players[] = {{"en", "0,500", "2,147,483,648"}, {"ro", "0.500", "2.147.483.648"}};
  for (const auto& p : players) {
    SCOPED_TRACE(p.lang);
    ASSERT_TRUE(set_language(p.lang));
    DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "table_seat.txt");
    ASSERT_TRUE(room.started) << room.error;
    bool clicked = false, seated = false;
    std::vector<wxString> refusals;
    std::vector<size_t> records_at_refusal;
    WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
      ASSERT_TRUE(wait_painted(&d));
      d.set_error_box([&](CDlgBuyIn&, const wxString& text, const wxString&) { refusals.push_back(text); });
      int spot = 0;
      for (const char* typed : {p.leading_zero, p.too_large}) {
        const size_t before = refusals.size();
        ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), typed, spot += 30));
        ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
        ASSERT_TRUE(run_until([&] { return refusals.size() > before; }, 10000)) << typed;
        records_at_refusal.push_back(room.table_records().size());
      }
      save_window_screenshot(&d, (std::string("buyin_too_large_") + p.lang).c_str());
      ASSERT_NO_FATAL_FAILURE(click_and_replace(d.amount_edit(), "600", spot += 30));
      ASSERT_NO_FATAL_FAILURE(press(&d, wxID_OK));
    });
    const bool played = room.play([&](CDlgTabl& w) {
      if (!w.IsShown()) return;
      if (!clicked) {
        clicked = true;
        click_seat(w, 2);
      }
      if (!seated && w.model().my_seat() == 2) {
        seated = true;
        w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
        w.Close();
      }
    });
    EXPECT_TRUE(played) << room.error;
    EXPECT_TRUE(seated);
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], wxString::Format(_("Type the number of chips as %s."), number_text(450)));
    EXPECT_EQ(refusals[1], wxString::Format(_("The number of chips is too large. The largest number is %s."),
                                            number_text(INT32_MAX)));
    if (std::string(p.lang) != "en") {
      EXPECT_FALSE(refusals[1].Contains("too large")) << refusals[1];  // in Romanian
    }
    EXPECT_EQ(records_at_refusal, (std::vector<size_t>{1, 1}));  // only the reservation left
    const std::vector<ClientRecord> recs = room.table_records();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(int(uint32_t(recs[1].header.w[0]) & 0x7fffffff), 55);
    EXPECT_EQ(recs[1].header.w[5], 600);
  }
}

TEST_F(TableSeating, TournamentTableInTheDevelopmentRoom)
{
  lobby.login = "Alice";
  DevRoom room(lobby, wxString::FromUTF8(dir.file("HandHistory").c_str()), "tourney_table.txt");
  ASSERT_TRUE(room.started) << room.error;
  bool level_seen = false, break_seen = false, closed = false;
  // The tournament's end (1078) replaces the break banner at once; it comes
  // 4 s after the break on the room's clock, but a loaded machine may hand
  // both records over in one go. It waits until the break has been seen.
  room.router.hold = [&](int msg) { return msg == 1078 && !break_seen; };
  const bool played = room.play([&](CDlgTabl& w) {
    if (!w.IsShown()) return;
    w.set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5103; });
    CSceneBitmap* centre = w.banner_sprite(banner_id::centre);
    if (!level_seen && centre && centre->is_visible() && w.model().table().hand_id == 102) {
      level_seen = true;
      save_image_screenshot(w.get_scene().screen().image(), "tourney_table_level");
    }
    CSceneBitmap* brk = w.banner_sprite(banner_id::break_time);
    if (!break_seen && brk && brk->is_visible()) {
      break_seen = true;
      save_image_screenshot(w.get_scene().screen().image(), "tourney_table_devroom_break");
      return;  // the sprites may have been rebuilt meanwhile
    }
    if (!closed && centre && centre->is_visible() && w.close_timer() && w.close_timer()->IsRunning()) {
      closed = true;
      w.Close();
    }
  });
  EXPECT_TRUE(played) << room.error;
  EXPECT_TRUE(level_seen);
  EXPECT_TRUE(break_seen);
  EXPECT_TRUE(closed);
}

}  // namespace
