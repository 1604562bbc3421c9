// Every label of the table window and the buy-in dialog fits its box in
// each of the five languages: nothing is cut with "..." or wraps out of its
// box (the drawing code reports each such text). A screenshot per language.
#include "app/language.h"
#include "app/settings.h"
#include "controls/image_button.h"
#include "scene/scene_bitmap.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "table/dlg_buyin.h"
#include "table/seat_view.h"
#include "ui/skin_images.h"
#include "ui/text_fit.h"
#include "table_dev_room.h"
#include "table_window_fixture.h"

#include <string>
#include <vector>

namespace {

class Lobby : public CTableLobbyLink {
public:
  wxString login = "Carol";
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  money_t play_money_balance() const override { return 1500; }
  time_t server_time() const override { return 1204743600; }
};

// Calls `act` once from the running event loop when a shown T exists.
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

private:
  std::function<void(T&)> m_act;
  bool m_done = false;
};

class LabelFit : public TableWindowTest {
protected:
  void SetUp() override
  {
    TableWindowTest::SetUp();
    settings_use_file(dir.file("settings.ini"));
    add_catalog_dir(MORVASK_BINARY_DIR "/locale");
    set_text_cut_observer([this](const text_cut_t& c) {
      // The control factory's placeholder, replaced before the dialog shows.
      if (c.text == "Default text") return;
      cuts.push_back(wxString::Format("%s (%s: %d > %d px)", c.text, c.where, c.needed, c.available).utf8_string());
    });
  }
  void TearDown() override
  {
    set_text_cut_observer({});
    set_language("en");
    settings_use_file("settings.ini");
    TableWindowTest::TearDown();
  }
  CDlgTabl* open(const std::vector<uint8_t>& snapshot)
  {
    auto* w = new CDlgTabl(5 << 10, lobby, cause_t::player, wxString::FromUTF8(dir.file("HandHistory").c_str()));
    w->set_sender([this](const tableEventIn& r) { sent.push_back(r); });
    w->set_payload_sender([this](const tableEventIn& r, const std::string&) { sent.push_back(r); });
    w->set_clock([this] { return now; });
    w->set_asker([](const wxString&, const wxString&, int, int, cause_t) { return 5104; });
    EXPECT_TRUE(w->Create(nullptr));
    if (snapshot.empty()) return w;  // the scripted hand brings its own
    feed(w, header(1021), std::string(snapshot.begin(), snapshot.end()));
    EXPECT_TRUE(pump_until([&] { return w->IsShown(); }));
    return w;
  }
  void expect_no_cuts(const char* what, const char* lang)
  {
    for (const std::string& c : cuts) ADD_FAILURE() << what << " (" << lang << "): " << c;
    cuts.clear();
  }

  Lobby lobby;
  std::vector<tableEventIn> sent;
  std::vector<std::string> cuts;
  int64_t now = 1000;
};

const char* const kLanguages[] = {"en", "ro", "hu", "de", "bg"};

// Mid-hand, the player's turn on the flop: seat plates, the info texts, the
// action buttons and the option boxes beside them.
TEST_F(LabelFit, TableWindowMidHand)
{
  lobby.login = "Alice";  // seated in the scripted hand
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    CDlgTabl* w = open({});
    const std::vector<scripted_record> hand = oak_hand();
    int turns = 0;
    for (const scripted_record& r : hand) {
      const int before = w->records_handled();
      w->enqueue(event_of(r));
      ASSERT_TRUE(pump_until([&] { return w->records_handled() > before; }));
      if (!r.turn) continue;
      if (++turns == 2) break;  // the flop turn stays open
      now += 600;
      w->click(r.button);
    }
    ASSERT_TRUE(pump_until([&] { return w->button(ID_TBL_CHECKCALL)->IsShown(); }));
    w->Refresh();
    w->Update();
    pump_events();
    save_image_screenshot(w->get_scene().screen().image(), std::string("label_fit_table_") + lang);
    expect_no_cuts("table window", lang);
    w->Destroy();
    pump_events();
  }
}

// The buy-in dialog a seat click opens, with its amounts and buttons.
TEST_F(LabelFit, BuyInDialog)
{
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = 1000;
    CDlgTabl* w = open(join_ok_bytes(6, {alice, bob}, false));
    CSceneBitmap* plate = w->seat_view(2).seat_image_sprite();  // the free seat's sign
    ASSERT_NE(plate, nullptr);
    const wxPoint at(plate->x() + plate->width() / 2, plate->y() + plate->height() / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent click(type);
      click.SetPosition(at);
      click.SetEventObject(w);
      w->GetEventHandler()->ProcessEvent(click);
    }
    bool shown = false;
    WhenShown<CDlgBuyIn> answer([&](CDlgBuyIn& d) {
      d.Refresh();
      d.Update();
      pump_events();
      save_image_screenshot(d.get_scene().screen().image(), std::string("label_fit_buyin_") + lang);
      shown = true;
      // The player cancels it.
      ASSERT_TRUE(wait_painted(&d));
      ASSERT_NO_FATAL_FAILURE(click_on(d.button(wxID_CANCEL)));
      ASSERT_TRUE(run_until([&] { return d.end_code() != 0; }, 10000));
    });
    feed(w, header(70, {0, 400}));
    EXPECT_TRUE(shown);
    expect_no_cuts("buy-in dialog", lang);
    w->Destroy();
    pump_events();
  }
}

// The six-seat table with every seat taken and the player's time bank
// offered: its count lies on no seat plate of any table size and on no
// control of the table, in every language.
TEST_F(LabelFit, SixSeatTableTimeBankClearsTheSeats)
{
  lobby.login = "Alice";
  std::vector<seat_bytes> seats(6);
  const char* const names[] = {"Alice", "Bob", "Carol", "Dan", "Eve", "Frank"};
  for (size_t i = 0; i < seats.size(); ++i) {
    seats[i].name = names[i];
    seats[i].chips = 1000;
  }
  seats[0].time_bank = 90;
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    CDlgTabl* w = open(join_ok_bytes(6, seats));
    feed(w, header(1088, {0, 20}));  // the player's turn runs out: the bank is offered
    ASSERT_TRUE(w->button(ID_TBL_TIMEBANK)->IsShown());
    CSceneBitmap* bank = w->time_bank_sprite();
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(bank->is_visible());
    const wxRect count = bank->rect();
    const wxSize plate = skin_get_rect(false).GetSize();
    ASSERT_GT(plate.x, 0);
    for (int n = 2; n <= 10; ++n)
      for (int k = 1; k <= n; ++k) {
        const wxPoint at = w->skin_pos(wxString::Format("table%d", n), wxString::Format("pos_player_seat%d", k),
                                       wxPoint(-1000, -1000));
        if (at == wxPoint(-1000, -1000)) continue;
        EXPECT_FALSE(count.Intersects(wxRect(at, plate)))
            << "the count at " << count.x << "," << count.y << " " << count.width << "x" << count.height
            << " lies on seat " << k << " of the " << n << "-seat table at " << at.x << "," << at.y;
      }
    for (wxWindow* c : w->GetChildren())
      if (c->IsShown()) {
        EXPECT_FALSE(count.Intersects(c->GetRect())) << "over the control " << c->GetLabel();
      }
    w->Refresh();
    w->Update();
    pump_events();
    save_image_screenshot(w->get_scene().screen().image(), std::string("label_fit_table6_time_bank_") + lang);
    expect_no_cuts("six-seat table", lang);
    w->Destroy();
    pump_events();
  }
}

}  // namespace
