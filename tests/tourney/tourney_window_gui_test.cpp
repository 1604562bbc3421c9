// The tournament window on a real frame under the test display, fed by the
// development room's game server over TLS on 127.0.0.1: it opens from the
// lobby's record, fills its lists and panels from the room's records,
// registers with a password, goes to the player's table, closes in order.
#include "app/language.h"
#include "app/local_time.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "net/connect_thread.h"
#include "net/connection.h"
#include "net/main_frame.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/dialog_window_test.h"
#include "support/game_script.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "tourney/dlg_tlobby.h"
#include "tourney/tourney_lobby_link.h"
#include "tourney/tourney_routing.h"
#include "ui/dlg_base.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/skin_rep.h"
#include "ui/text_fit.h"

#include <gtest/gtest.h>

#include <set>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The lobby as the tournament windows see it: the main frame of every
// record, logged in as Mara (user 4242).
class TestLobby : public CFrameBase, public CMainFrame, public CTourneyLobby {
public:
  TestLobby() { Bind(wxEVT_SERVER, &TestLobby::on_record, this); }

  wxEvtHandler* get_event_handler() override { return this; }
  void reset_idle_countdown() override {}

  bool is_logged_in() const override { return logged_in; }
  wxString get_login_name() const override { return "Mara"; }
  int32_t get_user_id() const override { return 4242; }
  uint64_t get_session_id() const override { return 77; }
  balances_t get_balances() const override { return balances; }
  wxString points_name() const override { return "Morvask Points"; }
  int32_t get_server_time() const override { return 0; }
  CTableUsersCache& get_table_users_cache() override { return cache; }
  void open_table(uint64_t id) override { opened.push_back(id); }
  void show_login(uint64_t id) override { logins.push_back(id); }
  void table_window_closed(CTableTmpl* window) override
  {
    unregister_table_window(window);
    ++closed;
  }

  bool logged_in = true;
  balances_t balances{2500, 0, 0};
  CTableUsersCache cache;
  std::vector<uint64_t> opened, logins;
  int closed = 0;

private:
  void on_record(wxServerEvent& event)
  {
    if (route_tourney_record(event)) return;
    if (auto* w = dynamic_cast<CTableTmpl*>(find_table_window(event.get_record()->id()))) w->enqueue(event);
  }
};

template <class F>
bool pump_until(F pred, int ms = 20000)
{
  wxStopWatch sw;
  while (!pred() && sw.Time() < ms) {
    pump_events();
    wxMilliSleep(5);
  }
  return pred();
}

// The window's picture read from its own drawable (the screen grab of the
// support library reads the screen once per process here, so a second
// window would show the first one's picture).
bool save_own_screenshot(wxWindow* w, const std::string& name)
{
  w->Raise();
  if (!wait_painted(w)) return false;
  const wxSize size = w->GetClientSize();
  if (size.x <= 1 || size.y <= 1) return false;
  wxBitmap shot(size.x, size.y, 24);
  {
    wxClientDC from(w);
    wxMemoryDC to(shot);
    if (!to.Blit(0, 0, size.x, size.y, &from, 0, 0)) return false;
  }
  return save_image_screenshot(shot.ConvertToImage(), name);
}

CDlgTLobby* window_of(uint64_t id) { return dynamic_cast<CDlgTLobby*>(find_table_window(id)); }

// Answers the next message box by a player's click on its button `id`
// once the box's loop runs; `before` runs first. Polls on a timer (which
// also fires inside the box's loop) until the box comes.
class BoxAnswerer : public wxTimer {
public:
  BoxAnswerer(int id, std::function<void()> before) : m_id(id), m_before(std::move(before)) { Start(20); }
  void Notify() override
  {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* box = dynamic_cast<CMsgBox*>(w)) {
        if (!box->modal_loop() || box->IsBeingDeleted()) continue;
        Stop();
        if (m_before) m_before();
        ASSERT_TRUE(wait_painted(box));
        ASSERT_NO_FATAL_FAILURE(click_on(box->FindWindow(m_id)));
        return;
      }
  }

private:
  int m_id;
  std::function<void()> m_before;
};

// The answerers of the running test, stopped when it ends.
std::vector<std::unique_ptr<BoxAnswerer>>& box_answerers()
{
  static std::vector<std::unique_ptr<BoxAnswerer>> answerers;
  return answerers;
}

void answer_box_later(int id, std::function<void()> before = {})
{
  box_answerers().push_back(std::make_unique<BoxAnswerer>(id, std::move(before)));
}

// A message box is open.
bool box_open()
{
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* box = dynamic_cast<CMsgBox*>(w); box && !box->IsBeingDeleted()) return true;
  return false;
}

// A player's click on the window's main button (the window raised and
// painted first, so that the click reaches it); waits until `done`.
void click_main(CDlgTLobby* w, const std::function<bool()>& done)
{
  w->Raise();
  ASSERT_TRUE(wait_painted(w));
  ASSERT_NO_FATAL_FAILURE(click_on(w->main_button()));
  ASSERT_TRUE(pump_until(done)) << "the click had no effect";
}

std::vector<ClientRecord> records_of(const GameServer& server, int msg)
{
  std::vector<ClientRecord> out;
  for (const ClientRecord& r : server.received())
    if ((uint32_t(r.header.w[0]) & ~kPayloadFlag) == uint32_t(msg)) out.push_back(r);
  return out;
}

// Waits until everything the client has sent so far has reached the
// server: the events waiting now are handled, then a ping goes out behind
// whatever they sent on the one connection, and the server gets it.
bool client_records_arrived(const GameServer& server)
{
  pump_events();
  const size_t pings = records_of(server, MSG_PING).size();
  tableEventIn ping;
  ping.w[0] = MSG_PING;
  if (!connect_send(&ping, nullptr, 0)) return false;
  return pump_until([&] { return records_of(server, MSG_PING).size() > pings; });
}

// The records the client sent apart from the tests' pings.
size_t records_but_pings(const GameServer& server)
{
  const auto all = server.received();
  return all.size() - records_of(server, MSG_PING).size();
}

connect_config_t config_for(const GameServer& server)
{
  connect_config_t c;
  c.servers = {server.entry()};
  c.connect_timeout_ms = 3000;
  c.sleep = [](int ms) { return ms / 100; };
  return c;
}

// The window needs no dialog layouts.
class TourneyWindow : public DialogWindowTest {
protected:
  TourneyWindow() : DialogWindowTest(false) {}
  void SetUp() override
  {
    DialogWindowTest::SetUp();
    set_central_european_time();
    lobby = new TestLobby;
    ASSERT_TRUE(lobby->Create(nullptr, wxID_ANY, "lobby", wxPoint(0, 0), wxSize(200, 100)));
    set_tourney_lobby(lobby);
    set_tourney_password_dialog([this](CMyBase*, wxString& password) {
      ++password_asked;
      password = typed_password;
      return password_answer;
    });
    main_frame_open(lobby);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(connect_start(config_for(server)));
    ASSERT_TRUE(server.wait_for_client(1));
    ASSERT_TRUE(pump_until([] { return connect_is_connected(); }));
  }
  void TearDown() override
  {
    box_answerers().clear();
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* t = dynamic_cast<CDlgTLobby*>(w); t && !t->closing()) t->close_window();
    pump_events();
    connect_close();
    main_frame_close();
    set_tourney_password_dialog({});
    set_tourney_lobby(nullptr);
    lobby->Destroy();
    pump_events();
    server.stop();
    DialogWindowTest::TearDown();
  }

  // A tourney record of the window tests.
  static std::vector<uint8_t> record(int32_t state, uint32_t flags)
  {
    tourney_record_t r;
    r.info.name = "Monday Freezeout";
    r.info.note = "Doors open at [b20:00].";
    r.info.game = 1;
    r.info.limit = 1;
    r.info.state = state;
    r.info.flags = flags;
    r.info.buyin = 1000;
    r.info.fee = 100;
    r.info.registered = 4;
    r.info.remaining = 4;
    r.info.min_players = 2;
    r.info.start_chips = 1500;
    r.info.start_time = 1797193800;  // Sunday, 13 December 2026, 21:30 CET
    r.info.start_secs = 5400;
    r.payout_rules = {{6000, 1, 1, 2, 100}, {4000, 2, 2, 2, 100}};
    r.info.payout_rule_count = 2;
    return encode_tourney_record(r);
  }
  CDlgTLobby* open(uint64_t id, const std::vector<uint8_t>& payload)
  {
    tableEventOut h;
    h.w[0] = MSG_TOURNEY_INFO;
    h.set_id(id);
    wxServerEvent e(h, reinterpret_cast<const char*>(payload.data()), int(payload.size()));
    EXPECT_TRUE(route_tourney_record(e));
    return window_of(id);
  }

  TestGameServer server;
  TestLobby* lobby = nullptr;
  wxString typed_password = "pw";
  int password_answer = ID_RESULT_OK;
  int password_asked = 0;
};

TEST_F(TourneyWindow, RoomTourneysOpenFillRegisterWithPasswordAndGoToTable)
{
  std::ifstream in(MORVASK_SOURCE_DIR "/programs/morvask_gameserver/scenarios/tourney_room.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<script_step_t> steps;
  std::string error;
  ASSERT_TRUE(parse_game_script(text.str(), steps, error)) << error;
  // The handshake was the scenario's first wait; the rest runs beside the
  // GUI thread.
  steps.erase(steps.begin());
  bool script_ok = false;
  std::thread script([&] { script_ok = run_game_script(server, steps, error); });

  // #5: running, 24 entrants in two chunks, three tables, the first one's
  // players, the standing.
  CDlgTLobby* running = nullptr;
  ASSERT_TRUE(pump_until([&] {
    running = window_of(5120);
    return running && running->player_list()->rows().size() == 24 && running->table_list()->rows().size() == 3 &&
           running->table_player_list()->rows().size() == 8 &&
           !running->player_list()->rows().front().cells[2].empty();
  })) << "window not filled";
  EXPECT_EQ(running->GetTitle(), "Tourney #5 Lobby");
  const auto chunks = records_of(server, MSG_GET_TUSERS);
  ASSERT_GE(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].header.w[3], 0);
  EXPECT_EQ(chunks[1].header.w[3], 14);  // the next start, same serial
  EXPECT_EQ(chunks[1].header.w[4], chunks[0].header.w[4]);
  // Rank order: the chip leader first, finished players last in place order.
  const auto& players = running->player_list()->rows();
  EXPECT_EQ(players.front().id, 103u);
  EXPECT_EQ(players.front().cells[1], "6,120");
  EXPECT_EQ(players[1].id, 4242u);
  EXPECT_EQ(players.back().cells[1], "Finished");
  EXPECT_EQ(players.back().cells[2], "24");
  // The first table is selected; its seats from the lobby's cache, then the observers.
  EXPECT_EQ(running->table_list()->selected_id(), std::optional<uint64_t>(5121));
  EXPECT_TRUE(running->observe_button()->IsShown());
  const auto& seats = running->table_player_list()->rows();
  EXPECT_TRUE(std::any_of(seats.begin(), seats.end(), [](const tlist_row_t& r) {
    return r.group == 0 && r.cells[0] == "Mara" && r.cells[1] == "5,480" && r.data == 1;
  }));
  EXPECT_EQ(running->table_player_list()->rows().back().cells[1], "2");
  // Mara is still in: the main button takes her to her table.
  EXPECT_EQ(running->main_button()->GetLabel(), "To my table");
  EXPECT_TRUE(running->main_button()->IsShown());
  ASSERT_NE(running->prize_sprite(), nullptr);
  EXPECT_NE(running->note_sprite(), nullptr);
  running->Raise();
  ASSERT_TRUE(wait_painted(running));
  EXPECT_TRUE(save_window_screenshot(running, "tourney_window_running"));
  EXPECT_TRUE(save_image_screenshot(running->get_scene().screen().image(), "tourney_window_running_scene"));
  // The title band above the panels (58 px) carries the room's brand in
  // gold, as the lobby's header does: it is not an empty dark strip.
  {
    const wxImage& screen = running->get_scene().screen().image();
    int gold = 0;
    for (int y = 0; y < 58; ++y)
      for (int x = 0; x < screen.GetWidth() / 3; ++x)
        gold += screen.GetRed(x, y) > 200 && screen.GetGreen(x, y) > 160 && screen.GetBlue(x, y) < 140;
    EXPECT_GT(gold, 200) << "the title band is empty";
  }

  // #6: a private sit'n'go; Mara registers with its password.
  CDlgTLobby* sng = nullptr;
  ASSERT_TRUE(pump_until([&] {
    sng = window_of(6144);
    return sng && sng->state().users().rusers_done() && sng->player_list()->rows().size() == 3;
  }));
  EXPECT_EQ(sng->main_button()->GetLabel(), "Register");
  answer_box_later(ID_MSGBOX_FIRST);  // Yes
  click_main(sng, [&] { return password_asked == 1; });
  ASSERT_TRUE(server.wait_for_message(MSG_TOURNEY_REGISTER));
  const auto reg = records_of(server, MSG_TOURNEY_REGISTER);
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(reg[0].payload, std::string("pw", 3));
  EXPECT_EQ(uint32_t(reg[0].header.w[1]), 6144u);
  ASSERT_TRUE(pump_until([&] { return sng->main_button()->GetLabel() == "Unregister"; }));
  ASSERT_TRUE(pump_until([&] { return sng->player_list()->rows().size() == 4; }));
  EXPECT_EQ(sng->state().info().registered, 4);
  EXPECT_TRUE(save_own_screenshot(sng, "tourney_window_registered"));

  // To her table in #5: no question.
  click_main(running, [&] { return !records_of(server, MSG_TO_MY_TABLE).empty(); });
  script.join();
  EXPECT_TRUE(script_ok) << error;
  EXPECT_EQ(records_of(server, MSG_TO_MY_TABLE).size(), 1u);

  // Closing leaves the tourney on the server and the window list.
  sng->Close();
  ASSERT_TRUE(pump_until([&] { return !records_of(server, MSG_LEAVE_TABLE).empty(); }));
  EXPECT_EQ(uint32_t(records_of(server, MSG_LEAVE_TABLE)[0].header.w[1]), 6144u);
  EXPECT_EQ(window_of(6144), nullptr);
  EXPECT_EQ(lobby->closed, 1);
}

// The window is closed while the player looks at the Register or Unregister
// box: it stays until the box is answered, then sends exactly what the
// player confirmed (nothing after No), and leaves with one 22.
TEST_F(TourneyWindow, CloseWhileTheBoxIsOpenSendsTheConfirmedRequestThenLeaves)
{
  struct case_t {
    const char* name;
    uint64_t id;
    uint32_t flags;
    bool registered;
    int answer;
    std::vector<int> sent;  // 1065, 1099 and 22 of this window, in order
  };
  const case_t cases[] = {
      {"register, Yes", 5120, 0, false, ID_MSGBOX_FIRST, {MSG_TOURNEY_REGISTER, MSG_LEAVE_TABLE}},
      {"register, No", 6144, 0, false, ID_MSGBOX_SECOND, {MSG_LEAVE_TABLE}},
      {"unregister, Yes", 7168, 0, true, ID_MSGBOX_FIRST, {MSG_TOURNEY_UNREGISTER, MSG_LEAVE_TABLE}},
      {"password tourney, Yes and the password", 8192, 0x1, false, ID_MSGBOX_FIRST,
       {MSG_TOURNEY_REGISTER, MSG_LEAVE_TABLE}},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgTLobby* w = open(c.id, record(2, c.flags));
    ASSERT_NE(w, nullptr);
    if (c.registered) w->state().users().set_registered(true);
    bool open_while_box = false;
    answer_box_later(c.answer, [&] {
      w->Close();  // deferred: the box is the window's modal child
      open_while_box = window_of(c.id) == w && !w->closing();
    });
    click_main(w, [&] { return window_of(c.id) == nullptr; });
    EXPECT_TRUE(open_while_box);
    ASSERT_TRUE(pump_until([&] {
      for (const ClientRecord& r : server.received())
        if ((uint32_t(r.header.w[0]) & ~kPayloadFlag) == uint32_t(MSG_LEAVE_TABLE) && uint32_t(r.header.w[1]) == c.id)
          return true;
      return false;
    }));
    // Nothing may follow the leave: a fixed time for a late record to go
    // out (none is awaited), then every record sent has arrived.
    run_for(200);
    ASSERT_TRUE(client_records_arrived(server));
    std::vector<int> sent;
    for (const ClientRecord& r : server.received()) {
      const int msg = int(uint32_t(r.header.w[0]) & ~kPayloadFlag);
      if (uint32_t(r.header.w[1]) != c.id) continue;
      if (msg == MSG_TOURNEY_REGISTER || msg == MSG_TOURNEY_UNREGISTER || msg == MSG_LEAVE_TABLE) sent.push_back(msg);
      if (msg == MSG_TOURNEY_REGISTER) {
        EXPECT_EQ(r.payload, c.flags & 0x1 ? std::string("pw", 3) : std::string(1, '\0'));
      }
    }
    EXPECT_EQ(sent, c.sent);
  }
  EXPECT_EQ(password_asked, 1);
}

TEST_F(TourneyWindow, RegistrationAnswersAndRefusals)
{
  CDlgTLobby* w = open(5120, record(2, 0x1));
  ASSERT_NE(w, nullptr);
  // No: nothing. Yes, then Cancel in the password dialog: nothing.
  int answered = 0;
  const auto count = [&] { ++answered; };
  answer_box_later(ID_MSGBOX_SECOND, count);
  click_main(w, [&] { return answered == 1 && !box_open(); });
  EXPECT_EQ(password_asked, 0);
  password_answer = ID_RESULT_CANCEL;
  answer_box_later(ID_MSGBOX_FIRST, count);
  click_main(w, [&] { return password_asked == 1 && !box_open(); });
  // Short balance: one OK button, never a registration.
  lobby->balances = {1099, 0, 0};
  answer_box_later(ID_MSGBOX_FIRST, count);
  click_main(w, [&] { return answered == 3 && !box_open(); });
  EXPECT_EQ(password_asked, 1);
  // Logged out: the lobby's login dialog for this window, nothing else.
  lobby->logged_in = false;
  click_main(w, [&] { return !lobby->logins.empty(); });
  EXPECT_EQ(lobby->logins, std::vector<uint64_t>{5120});
  // No registration may go out: a fixed time for a late one (none is
  // awaited), then every record sent has arrived.
  run_for(200);
  ASSERT_TRUE(client_records_arrived(server));
  EXPECT_TRUE(records_of(server, MSG_TOURNEY_REGISTER).empty());

  // A refused registration shows the error box and changes nothing.
  lobby->logged_in = true;
  tableEventOut failed;
  failed.w[0] = MSG_REGISTER_FAILED;
  failed.set_id(5120);
  answer_box_later(ID_MSGBOX_FIRST);
  w->enqueue(wxServerEvent(failed, nullptr, 0));
  ASSERT_TRUE(pump_until([&] { return w->queue().in_flight() == 0 && w->queue().queued() == 0; }));
  EXPECT_FALSE(w->state().users().is_registered());
}

TEST_F(TourneyWindow, LanguageChangeRelabelsAndRedrawsWithoutRequests)
{
  CDlgTLobby* w = open(5120, record(2, 0));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(server.wait_for_message(MSG_GET_TUSERS));
  ASSERT_TRUE(client_records_arrived(server));
  const size_t sent = records_but_pings(server);
  const int sprites = w->panel_sprite_count();
  const wxPoint where = w->GetPosition();
  ASSERT_TRUE(set_language("de"));
  w->enqueue(wxPokerEvent(POKER_EVT_LANGUAGE));
  ASSERT_TRUE(pump_until([&] { return w->GetTitle() == "Turnier-Lobby #5"; }));
  // Nothing may be asked for: a fixed time for a late request (none is
  // awaited), then every record sent has arrived.
  run_for(100);
  ASSERT_TRUE(client_records_arrived(server));
  EXPECT_EQ(w->main_button()->GetLabel(), "Registrieren");
  EXPECT_EQ(w->observe_button()->GetLabel(), "Tisch beobachten");
  EXPECT_EQ(w->panel_sprite_count(), sprites);
  EXPECT_EQ(w->GetPosition(), where);
  EXPECT_EQ(records_but_pings(server), sent);
  EXPECT_TRUE(save_own_screenshot(w, "tourney_window_de"));
}

// The rows carry texts of the language they were written in (grouped
// numbers, "Finished"): a language switch writes every list again.
TEST_F(TourneyWindow, LanguageChangeWritesTheRowsAgain)
{
  tourney_record_t r;
  r.info.name = "Evening Turbo";
  r.info.game = 1;
  r.info.state = 5;
  r.info.registered = r.info.remaining = 5;
  r.info.table_count = 1;
  r.tables = {{uint16_t(0 | 2 << 10), 3000, 1500}};
  CDlgTLobby* w = open(5120, encode_tourney_record(r));
  ASSERT_NE(w, nullptr);
  const char entries[] = "Ivo\0Plovdiv\0\0\0\0\0\x68\0\0\0Kati\0Debrecen\0\0\0\0\0\x66\0\0\0";
  tableEventOut chunk;
  chunk.w[0] = MSG_GET_TUSERS;
  chunk.set_id(5120);
  chunk.w[3] = 2;
  chunk.w[4] = -2;
  chunk.w[5] = w->state().users().serial();
  w->enqueue(wxServerEvent(chunk, entries, int(sizeof entries - 1)));
  ASSERT_TRUE(pump_until([&] { return w->player_list()->rows().size() == 2; }));
  // Ivo holds the first place with 1,040 chips; Kati finishes second.
  const unsigned char standing[] = {0x03, 0, 0x68, 0, 0, 0, 0x10, 0x04, 0, 0};
  tableEventOut list;
  list.w[0] = MSG_GET_TUSER_LIST;
  list.set_id(5120);
  list.w[3] = 1;
  w->enqueue(wxServerEvent(list, reinterpret_cast<const char*>(standing), int(sizeof standing)));
  tableEventOut finished;
  finished.w[0] = MSG_PLAYER_FINISHED;
  finished.set_id(5120);
  finished.w[3] = 102;
  finished.w[4] = 2;
  w->enqueue(wxServerEvent(finished, nullptr, 0));
  const auto cell = [&](const CTourneyList* l, uint64_t id, size_t column) {
    for (const tlist_row_t& row : l->rows())
      if (row.id == id && column < row.cells.size()) return row.cells[column];
    return wxString();
  };
  const auto table_cells = [&] {
    std::set<wxString> cells;
    for (const tlist_row_t& row : w->table_list()->rows()) cells.insert(row.cells.begin(), row.cells.end());
    return cells;
  };
  ASSERT_TRUE(pump_until([&] { return cell(w->player_list(), 102, 1) == "Finished"; }));
  EXPECT_EQ(cell(w->player_list(), 104, 1), "1,040");
  EXPECT_EQ(table_cells().count("3,000"), 1u);

  ASSERT_TRUE(set_language("de"));
  w->enqueue(wxPokerEvent(POKER_EVT_LANGUAGE));
  ASSERT_TRUE(pump_until([&] { return w->GetTitle() == "Turnier-Lobby #5"; }));
  const wxString finished_de = _("Finished");
  ASSERT_NE(finished_de, "Finished");
  EXPECT_EQ(cell(w->player_list(), 102, 1), finished_de);
  EXPECT_EQ(cell(w->player_list(), 104, 1), "1.040");
  EXPECT_EQ(table_cells().count("3.000"), 1u);
  EXPECT_EQ(table_cells().count("1.500"), 1u);
  EXPECT_TRUE(save_own_screenshot(w, "tourney_window_rows_de"));
}

TEST_F(TourneyWindow, FindingAPlayersTableSelectsAndOpensIt)
{
  tourney_record_t r;
  r.info.name = "Evening Turbo";
  r.info.game = 1;
  r.info.state = 5;
  r.info.registered = r.info.remaining = 5;
  r.info.table_count = 2;
  r.tables = {{uint16_t(0 | 2 << 10), 3000, 1500}, {uint16_t(1 | 3 << 10), 2500, 900}};
  const std::vector<uint8_t> bytes = encode_tourney_record(r);
  CDlgTLobby* w = open(5120, bytes);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->table_list()->rows().size(), 2u);
  EXPECT_FALSE(w->observe_button()->IsShown());  // no table selected yet

  // The whole user list in one chunk.
  const char entries[] = "Ivo\0Plovdiv\0\0\0\0\0\x68\0\0\0Kati\0Debrecen\0\0\0\0\0\x66\0\0\0";
  tableEventOut chunk;
  chunk.w[0] = MSG_GET_TUSERS;
  chunk.set_id(5120);
  chunk.w[3] = 2;
  chunk.w[4] = -2;
  chunk.w[5] = w->state().users().serial();
  w->enqueue(wxServerEvent(chunk, entries, int(sizeof entries - 1)));
  ASSERT_TRUE(pump_until([&] { return w->player_list()->rows().size() == 2; }));

  // A double click on Kati asks for her table and opens it when it is named.
  ASSERT_TRUE(w->player_list()->select_id(102));
  w->player_list()->on_activated();
  ASSERT_TRUE(server.wait_for_message(MSG_FIND_TUSER));
  const auto finds = records_of(server, MSG_FIND_TUSER);
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_EQ(finds[0].header.w[3], 102);
  tableEventOut found;
  found.w[0] = MSG_FIND_TUSER;
  found.set_id(5122);
  wxServerEvent e(found, nullptr, 0);
  EXPECT_TRUE(route_tourney_record(e));
  ASSERT_TRUE(pump_until([&] { return !lobby->opened.empty(); }));
  EXPECT_EQ(lobby->opened, std::vector<uint64_t>{5122});
  EXPECT_EQ(w->table_list()->selected_id(), std::optional<uint64_t>(5122));
  EXPECT_TRUE(w->observe_button()->IsShown());
  ASSERT_TRUE(pump_until([&] { return !records_of(server, MSG_USER_LIST).empty(); }));
  EXPECT_EQ(uint32_t(records_of(server, MSG_USER_LIST).back().header.w[1]), 5122u);
  EXPECT_EQ(records_of(server, MSG_FIND_TUSER).size(), 1u);  // the selection did not move
}

TEST_F(TourneyWindow, LobbyRoutingOfTourneyRecords)
{
  // A record too short to hold a tourney opens nothing.
  std::vector<uint8_t> short_record(100, 0);
  EXPECT_EQ(open(9216, short_record), nullptr);
  // 1072 teaches the cache even without a window; 67 of a table goes to its tourney.
  CDlgTLobby* w = open(5120, record(5, 0));
  ASSERT_NE(w, nullptr);
  tourney_table_users_t entry;
  entry.table_id = 10241;
  lobby->cache.put_table_users(entry);
  const uint8_t seat[] = {0x01, 3, 'I', 'v', 'o', 0};
  tableEventOut users;
  users.w[0] = MSG_TABLE_USERS;
  users.set_id(10241);
  users.w[4] = 1;
  users.w[6] = 5;
  wxServerEvent e(users, reinterpret_cast<const char*>(seat), int(sizeof seat));
  EXPECT_TRUE(route_tourney_record(e));
  EXPECT_EQ(lobby->cache.get_table_users(10241).seats[3].name, "Ivo");
  EXPECT_EQ(lobby->cache.get_table_users(10241).observers, 5);
}

// In each language the window's labels, buttons, tabs and column headers fit
// their boxes (nothing cut with "..." or wrapped out of its box), and the
// dates read in the language.
TEST_F(TourneyWindow, EveryLanguageFitsItsLabels)
{
  std::vector<std::string> cuts;
  set_text_cut_observer([&](const text_cut_t& c) {
    cuts.push_back(wxString::Format("%s (%s: %d > %d px)", c.text, c.where, c.needed, c.available).utf8_string());
  });
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    for (int32_t state : {2, 5}) {
      const uint64_t id = state == 2 ? 5120 : 6144;
      CDlgTLobby* w = open(id, record(state, 0));
      ASSERT_NE(w, nullptr);
      w->Raise();
      ASSERT_TRUE(wait_painted(w));
      EXPECT_TRUE(save_own_screenshot(w, std::string("label_fit_tourney_") + lang + (state == 2 ? "_registering" : "_running")));
      for (const std::string& c : cuts) ADD_FAILURE() << "tournament window (" << lang << "): " << c;
      cuts.clear();
      w->close_window();
      ASSERT_TRUE(pump_until([&] { return window_of(id) == nullptr; }));
    }
  }
  set_text_cut_observer({});
}

}  // namespace
