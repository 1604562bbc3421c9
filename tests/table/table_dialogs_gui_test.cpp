// The table window's own dialogs on real windows: the seat menu with the
// note editor and the blocks, the statistics window over played hands, and
// the hand-history request. Screenshots of each dialog for inspection.
#include "table/table_window.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>

#include "app/backend_address.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/popup_menu.h"
#include "controls/text_ctrl.h"
#include "net/events.h"
#include "net/timer_thread.h"
#include "platform/open_url.h"
#include "scene/scene_bitmap.h"
#include "scripted_hand.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "table/dlg_buyin.h"
#include "table/dlg_hh.h"
#include "table/dlg_note.h"
#include "table/dlg_stats.h"
#include "table/player_notes.h"
#include "table/seat_view.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/skin_rep.h"
#include "table_window_fixture.h"

namespace {

class FakeLobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  time_t server_time() const override { return 1204743600; }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    auto it = settings.find({section, key});
    return it == settings.end() ? wxString() : it->second;
  }
  bool set_settings_value(const wxString& section, const wxString& key, const wxString& value) override
  {
    settings[{section, key}] = value;
    return true;
  }
  int32_t user_id() const override { return 4242; }
  uint64_t session_id() const override { return 9000000000ULL; }
  void note_changed(const wxString& player) override { changed.push_back(player); }

  std::map<std::pair<wxString, wxString>, wxString> settings;
  std::vector<wxString> changed;
};

// The shown top-level window of that class, or null.
template <class T>
T* find_shown()
{
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* t = dynamic_cast<T*>(w); t && t->IsShown()) return t;
  return nullptr;
}

// Steps run while modal loops run: each waits for its condition, then
// acts. Every step polls with its own timer: a step's action may run a
// modal loop, inside which its own timer cannot fire again (the toolkit
// does not re-enter a timer) but the next step's can.
class ModalScript {
public:
  void then(std::function<bool()> ready, std::function<void()> act)
  {
    m_steps.push_back(std::make_unique<Step>(*this, std::move(ready), std::move(act)));
  }
  void start()
  {
    if (!m_steps.empty()) m_steps[0]->Start(20);
  }
  void stop()
  {
    for (auto& s : m_steps) s->Stop();
  }
  bool finished() const { return m_done == m_steps.size(); }

private:
  struct Step : wxTimer {
    Step(ModalScript& o, std::function<bool()> r, std::function<void()> a)
        : owner(o), ready(std::move(r)), act(std::move(a))
    {
    }
    void Notify() override
    {
      if (!ready()) return;
      Stop();
      const size_t next = ++owner.m_done;
      if (next < owner.m_steps.size()) owner.m_steps[next]->Start(20);
      act();
    }
    ModalScript& owner;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<std::unique_ptr<Step>> m_steps;
  size_t m_done = 0;
};

void press(wxWindow* dialog, int id)
{
  wxCommandEvent e(wxEVT_BUTTON, id);
  e.SetEventObject(dialog);
  dialog->GetEventHandler()->ProcessEvent(e);
}

void mouse(wxWindow* w, wxEventType type, const wxPoint& p)
{
  wxMouseEvent e(type);
  e.SetPosition(p);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

wxPoint centre_of(CSceneBitmap* s) { return wxPoint(s->x() + s->width() / 2, s->y() + s->height() / 2); }

class TableDialogs : public TableWindowTest {
protected:
  void TearDown() override
  {
    TableWindowTest::TearDown();
    set_url_launcher(nullptr);
  }
  // The table "Oak" after its snapshot: Alice (the player) at seat 0, Bob at 1.
  CDlgTabl* open()
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_notes_root(dir.path());
    EXPECT_TRUE(w->Create(nullptr));
    play(w, 0, 1);
    EXPECT_TRUE(pump_until([&] { return w->IsShown(); }));
    return w;
  }
  void play(CDlgTabl* w, size_t from, size_t end)
  {
    const std::vector<scripted_record> hand = oak_hand();
    for (size_t i = from; i < end && i < hand.size(); ++i) {
      const int before = w->records_handled();
      const scripted_record& r = hand[i];
      w->enqueue(wxServerEvent(r.h, r.payload.empty() ? nullptr : r.payload.data(), int(r.payload.size())));
      ASSERT_TRUE(pump_until([&] { return w->records_handled() > before; })) << "record " << r.h.w[0];
      if (r.turn) {
        now += 600;
        w->click(r.button);
      }
    }
  }
  // Runs the script's steps until they are done.
  void run(ModalScript& script, const std::function<void()>& start)
  {
    script.start();
    start();
    EXPECT_TRUE(pump_until([&] { return script.finished(); }));
    script.stop();
  }

  FakeLobby lobby;
  std::vector<tableEventIn> sent;
  int64_t now = 1000;
};

}  // namespace

// A right click on Bob's seat opens the seat menu; its note item opens the
// editor, OK saves the note, the seat shows the note icon and the lobby is
// told. A click on the icon opens the editor again with the note; Cancel
// keeps it. The block items toggle the settings.
TEST_F(TableDialogs, SeatMenuNoteEditorAndBlocks)
{
  CDlgTabl* w = open();
  std::vector<seat_menu_item_t> offered;
  int answer = ID_SEATMENU_NOTE;
  w->set_menu_chooser([&](const std::vector<seat_menu_item_t>& items, const wxPoint&) {
    offered = items;
    return answer;
  });
  EXPECT_EQ(w->seat_view(1).note_sprite(), nullptr);
  const wxPoint bob = centre_of(w->seat_view(1).plate_sprite());
  const wxPoint alice = centre_of(w->seat_view(0).plate_sprite());

  // Pressed on Bob, released on Alice: no menu.
  mouse(w, wxEVT_RIGHT_DOWN, bob);
  mouse(w, wxEVT_RIGHT_UP, alice);
  EXPECT_TRUE(offered.empty());

  ModalScript script;
  script.then([] { return find_shown<CDlgNote>() != nullptr; },
              [] {
                CDlgNote* d = find_shown<CDlgNote>();
                EXPECT_EQ(d->text_ctrl()->GetValue(), "");
                EXPECT_EQ(d->GetTitle(), "Edit Player Note");
                d->text_ctrl()->SetValue("Calls too much [b]x[/b]");
                d->Refresh();
                d->Update();
                pump_events();
                save_window_screenshot(d, "table_note_dialog");
                press(d, wxID_OK);
              });
  run(script, [&] {
    mouse(w, wxEVT_RIGHT_DOWN, bob);
    mouse(w, wxEVT_RIGHT_UP, bob);
  });
  ASSERT_EQ(offered.size(), 7u);
  EXPECT_EQ(offered[0].label, "Make a note on this player");
  EXPECT_EQ(read_note(note_path(dir.path(), "Alice", "Bob")), "Calls too much [b]x[/b]");
  ASSERT_EQ(lobby.changed.size(), 1u);
  EXPECT_EQ(lobby.changed[0], "Bob");
  ASSERT_NE(w->seat_view(1).note_sprite(), nullptr);
  EXPECT_EQ(w->seat_view(0).note_sprite(), nullptr);
  save_image_screenshot(w->get_scene().screen().image(), "table_note_icon");

  // The note icon: the editor again, with the note; Cancel keeps the file.
  ModalScript again;
  again.then([] { return find_shown<CDlgNote>() != nullptr; },
             [] {
               CDlgNote* d = find_shown<CDlgNote>();
               EXPECT_EQ(d->text_ctrl()->GetValue(), "Calls too much [b]x[/b]");
               d->text_ctrl()->SetValue("changed");
               press(d, wxID_CANCEL);
             });
  const wxPoint icon = centre_of(w->seat_view(1).note_sprite());
  run(again, [&] {
    mouse(w, wxEVT_LEFT_DOWN, icon);
    mouse(w, wxEVT_LEFT_UP, icon);
  });
  EXPECT_EQ(read_note(note_path(dir.path(), "Alice", "Bob")), "Calls too much [b]x[/b]");
  EXPECT_EQ(lobby.changed.size(), 1u);

  // Blocks: "blocked", then "on"; the menu's labels follow.
  answer = ID_SEATMENU_BLOCK_CHAT;
  w->open_seat_menu(1, bob);
  EXPECT_EQ(offered[0].label, "Edit player note");
  EXPECT_EQ(lobby.settings_value("Alice_chat", "Bob"), "blocked");
  w->open_seat_menu(1, bob);
  EXPECT_EQ(offered[1].label, "Enable player chat");
  EXPECT_EQ(lobby.settings_value("Alice_chat", "Bob"), "on");
  answer = ID_SEATMENU_BLOCK_PICTURE;
  w->open_seat_menu(1, bob);
  EXPECT_EQ(lobby.settings_value("Alice_image", "Bob"), "blocked");

  // The own seat: only the place items; "Sit here" on Bob's seat moves
  // Alice's seat to Bob's place.
  answer = wxID_NONE;
  w->open_seat_menu(0, alice);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].id, ID_SEATMENU_PREF_SEAT);
  const wxPoint bob_place = w->seat_view(1).seat_position();
  answer = ID_SEATMENU_SIT_HERE;
  w->open_seat_menu(1, bob);
  EXPECT_EQ(w->model().place_of(0), 1);
  EXPECT_EQ(w->seat_view(0).seat_position(), bob_place);

  // Logged out: no menu at all.
  lobby.logged_in = false;
  offered.clear();
  w->open_seat_menu(1, bob);
  EXPECT_TRUE(offered.empty());
}

// The seat menu a player meets: a real right click on Bob's seat opens the
// skinned menu at the pointer (drawn like the lobby's menus, above the
// table); a click on "Disable player chat" blocks Bob's chat and closes it;
// a press outside the menu closes it and chooses nothing.
TEST_F(TableDialogs, SkinnedSeatMenuOpensOnARightClickAndChoosesByClick)
{
  CDlgTabl* w = open();
  w->Raise();
  const wxPoint bob = centre_of(w->seat_view(1).plate_sprite());
  wxUIActionSimulator sim;
  auto right_click = [&](const wxPoint& at) {
    sim.MouseMove(w->ClientToScreen(at));
    pump_events();
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
  };
  auto open = [&] { return w->seat_popup() && w->seat_popup()->is_open(); };

  sim.MouseMove(w->ClientToScreen(bob));
  ASSERT_TRUE(pump_until([&] { return w->has_tooltip(); }));  // Bob's tool tip, under way
  right_click(bob);
  ASSERT_TRUE(pump_until(open));
  // The menu goes over the seat: the seat's tool tip goes at once, not
  // when the pointer next moves.
  EXPECT_FALSE(w->has_tooltip());
  CMyMenu& menu = w->seat_popup()->menu();
  ASSERT_EQ(menu.count(), 7);  // note, chat, picture, a separator, three place items
  EXPECT_EQ(menu.item(1)->label, "Disable player chat");
  ASSERT_TRUE(menu.frame_sprite() && menu.frame_sprite()->is_visible());
  // At the pointer, moved in only as far as the window's edge asks.
  const wxSize client = w->GetClientSize(), frame = menu.frame_sprite()->rect().GetSize();
  EXPECT_EQ(menu.position(), wxPoint(std::min(bob.x, client.x - frame.x), std::min(bob.y, client.y - frame.y)));
  EXPECT_TRUE(menu.label_sprite(0)->is_visible());
  EXPECT_TRUE(w->HasCapture());
  // The pointer on the second row highlights it.
  const wxPoint chat_row = menu.position() + wxPoint(30, kMenuRowHeight + 9);
  sim.MouseMove(w->ClientToScreen(chat_row));
  ASSERT_TRUE(pump_until([&] { return menu.highlighted() == 1; }));
  ASSERT_TRUE(wait_painted(w));
  save_window_screenshot(w, "table_seat_menu");

  sim.MouseClick();
  ASSERT_TRUE(pump_until([&] { return lobby.settings_value("Alice_chat", "Bob") == "blocked"; }));
  EXPECT_FALSE(open());
  EXPECT_FALSE(menu.frame_sprite()->is_visible());
  EXPECT_FALSE(w->HasCapture());

  // Opened again (its chat item now reads "Enable player chat"), then
  // closed by a press beside it: nothing changes.
  right_click(bob);
  ASSERT_TRUE(pump_until(open));
  EXPECT_EQ(menu.item(1)->label, "Enable player chat");
  sim.MouseMove(w->ClientToScreen(wxPoint(5, 5)));
  pump_events();
  sim.MouseClick();
  ASSERT_TRUE(pump_until([&] { return !open(); }));
  EXPECT_FALSE(w->HasCapture());
  EXPECT_EQ(lobby.settings_value("Alice_chat", "Bob"), "blocked");
  EXPECT_EQ(lobby.settings_value("Alice_image", "Bob"), "");
}

// Button 211 opens the statistics window; it follows the hands, resets,
// closes, and the button builds a new one with the same counters.
// "Free chips" is for play-money tables only: at a real-money table the
// button is disabled and looks it (its frame and its label), beside the
// same button enabled at a play-money table for a player short of chips.
TEST_F(TableDialogs, FreeChipsIsDrawnDisabledAtARealMoneyTable)
{
  pokerTableState t;
  t.seats = 6;
  t.small_blind = 5;
  t.big_blind = 10;
  t.min_buyin = 100;
  t.max_buyin = 1000;
  const auto button_pixels = [&](bool real_money, const char* shot) {
    t.flags = real_money ? TABLE_REAL_MONEY : 0;
    CDlgBuyIn d(nullptr, cause_t::player, t, -1, 0, real_money ? 50000 : 200);
    d.Show();
    EXPECT_TRUE(wait_painted(&d));
    d.Refresh();
    d.Update();
    pump_events();
    CImageButton* free = d.button(ID_BUYIN_FREE_CHIPS);
    EXPECT_EQ(free->IsEnabled(), !real_money);
    save_image_screenshot(d.get_scene().screen().image(), shot);
    const wxImage shown = d.get_scene().screen().image().GetSubImage(free->GetRect());
    d.Hide();
    return shown;
  };
  const wxImage enabled = button_pixels(false, "buyin_free_chips_enabled");
  const wxImage disabled = button_pixels(true, "buyin_free_chips_disabled_real_money");
  ASSERT_EQ(enabled.GetSize(), disabled.GetSize());
  // The label's ink, in the middle of the button (its frame's border left
  // out): the darkest pixel there, much lighter on the disabled button.
  const auto darkest_ink = [](const wxImage& img) {
    int least = 3 * 255;
    for (int y = img.GetHeight() / 4; y < img.GetHeight() * 3 / 4; ++y)
      for (int x = img.GetWidth() / 4; x < img.GetWidth() * 3 / 4; ++x)
        least = std::min(least, img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y));
    return least;
  };
  EXPECT_GT(darkest_ink(disabled), darkest_ink(enabled) + 150) << "the disabled label is drawn as the enabled one";
}

TEST_F(TableDialogs, StatisticsWindowFollowsTheHands)
{
  CDlgTabl* w = open();
  const size_t hand_size = oak_hand().size();
  press(w, ID_TBL_STATS);
  CDlgStats* s = w->stats_window();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(pump_until([&] { return s->IsShown(); }));
  EXPECT_EQ(s->GetParent(), w);
  ASSERT_NE(s->text_sprite(), nullptr);
  const int fresh_width = s->text_sprite()->width();
  EXPECT_GT(fresh_width, 200);
  press(w, ID_TBL_STATS);  // brought to the front, not a second window
  EXPECT_EQ(w->stats_window(), s);

  play(w, 1, hand_size);
  play(w, 1, hand_size);
  EXPECT_EQ(w->model().stats().counters().furthest[3], 2);
  EXPECT_EQ(w->model().stats().counters().counts[0][STAT_BET], 0);
  // Without a window manager nothing keeps the child above the table,
  // which rises with each own turn.
  s->Raise();
  s->Refresh();
  s->Update();
  pump_events();
  save_window_screenshot(s, "table_stats_dialog");

  press(s, ID_STATS_RESET);
  EXPECT_EQ(w->model().stats().counters().furthest[3], 0);
  EXPECT_EQ(w->model().stats().counters().counts[0][STAT_BET], -1);
  play(w, 1, hand_size);
  EXPECT_EQ(w->model().stats().counters().furthest[3], 1);

  press(s, ID_STATS_CLOSE);
  EXPECT_EQ(w->stats_window(), nullptr);
  pump_events();
  press(w, ID_TBL_STATS);
  ASSERT_NE(w->stats_window(), nullptr);
  EXPECT_NE(w->stats_window()->text_sprite(), nullptr);
  EXPECT_EQ(w->model().stats().counters().furthest[3], 1);
  // The table window going takes the statistics window with it (Close
  // would ask first whether to leave the seat).
  w->Destroy();
  pump_events();
}

// Button 212: nothing while logged out; the dialog starts on the hand
// number with the last 30 hands preselected; a bad number gives the error
// box and keeps the dialog; OK opens the backend's page; Cancel nothing.
TEST_F(TableDialogs, HandHistoryRequestOpensTheBackendPage)
{
  std::vector<std::string> opened;
  set_url_launcher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  CDlgTabl* w = open();
  lobby.logged_in = false;
  press(w, ID_TBL_HISTORY);
  EXPECT_EQ(modal_stack_count(), 0);
  EXPECT_TRUE(opened.empty());
  lobby.logged_in = true;

  ModalScript script;
  bool error_shown = false;
  script.then([] { return find_shown<CDlgHH>() != nullptr; },
              [] {
                CDlgHH* d = find_shown<CDlgHH>();
                EXPECT_TRUE(d->hand_choice()->is_checked());
                EXPECT_FALSE(d->last_choice()->is_checked());
                EXPECT_TRUE(d->hand_edit()->IsEnabled());
                EXPECT_FALSE(d->count_box()->IsEnabled());
                EXPECT_EQ(d->count_box()->get_string_selection(), "30");
                d->hand_edit()->set_value("2147483648");  // one above the largest hand id
                press(d, wxID_OK);  // the error box runs inside
              });
  script.then([] { return find_shown<CMsgBox>() != nullptr; },
              [&] {
                error_shown = true;
                find_shown<CMsgBox>()->EndModal(wxID_OK);
              });
  script.then([] { return find_shown<CMsgBox>() == nullptr && find_shown<CDlgHH>() != nullptr; },
              [] {
                CDlgHH* d = find_shown<CDlgHH>();
                d->hand_edit()->set_value("+123456");
                d->Refresh();
                d->Update();
                pump_events();
                save_window_screenshot(d, "table_hh_dialog");
                press(d, wxID_OK);
              });
  run(script, [&] { press(w, ID_TBL_HISTORY); });
  EXPECT_TRUE(error_shown);
  ASSERT_EQ(opened.size(), 1u);
  const std::string base = backend_address().utf8_string();
  EXPECT_EQ(opened[0], base + "?uid=4242&sessid=9000000000&get=handhistory&handid=123456");

  // The last hands without touching the box: 30.
  ModalScript last;
  last.then([] { return find_shown<CDlgHH>() != nullptr; },
            [] {
              CDlgHH* d = find_shown<CDlgHH>();
              d->last_choice()->set_checked(true);
              EXPECT_FALSE(d->hand_choice()->is_checked());
              EXPECT_FALSE(d->hand_edit()->IsEnabled());
              EXPECT_TRUE(d->count_box()->IsEnabled());
              press(d, wxID_OK);
            });
  run(last, [&] { press(w, ID_TBL_HISTORY); });
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], base + "?uid=4242&sessid=9000000000&get=handhistory&mylasthands=30");

  ModalScript cancel;
  cancel.then([] { return find_shown<CDlgHH>() != nullptr; }, [] { press(find_shown<CDlgHH>(), wxID_CANCEL); });
  run(cancel, [&] { press(w, ID_TBL_HISTORY); });
  EXPECT_EQ(opened.size(), 2u);
}
