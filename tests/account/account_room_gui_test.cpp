// The cashier, the transfer dialog and the account dialogs against the
// development room over TLS: the room's own answers (its lobby scenario)
// played by the test game server on 127.0.0.1, the real connection thread,
// and a router that hands each record on as the lobby does (the waiting
// dialog, the open cashier, or the result relay).
#include "account/account_link.h"
#include "account/cashier_replies.h"
#include "account/dlg_activate.h"
#include "account/dlg_cashier.h"
#include "account/dlg_register.h"
#include "account/dlg_transfer.h"
#include "account/notice_texts.h"
#include "account/s3d_page.h"
#include "app/language.h"
#include "app/settings.h"
#include "common/codepage.h"
#include "common/money_text.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/tab_ctrl.h"
#include "controls/text_ctrl.h"
#include "net/connect_thread.h"
#include "net/connection.h"
#include "net/main_frame.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/account_dialog_fixture.h"
#include "support/game_script.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/skinned_test_windows.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/reply_watch.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lobby's side, on the real connection; it records the boxes.
class RoomLobby : public CCashierLobby, public CAccountLink, public DialogRecorder {
public:
  cashier_account_t account() const override { return acc; }
  int32_t get_server_time() const override { return 0; }
  bool send(const cashier_request_t& r) override { return connect_send(&r.header, r.data(), r.size()); }
  int message_box(CMyBase*, const wxString& text, const wxString& caption, int style) override
  {
    return record_box(text, caption, style);
  }
  void open_url(const wxString& url) override { urls.push_back(url); }
  void change_profile(CMyBase*) override {}
  void contact_support() override {}
  void cashier_closed() override { cashier = nullptr; }

  cashier_account_t acc;
  CDlgCashier* cashier = nullptr;
  std::vector<wxString> urls;
};

// The lobby's dispatcher, as far as these windows go.
class Router : public wxEvtHandler, public CMainFrame {
public:
  Router(RoomLobby& lobby, std::string s3d_dir) : m_lobby(lobby), m_s3d_dir(std::move(s3d_dir))
  {
    Bind(wxEVT_SERVER, &Router::on_record, this);
    main_frame_open(this);
  }
  ~Router() override { main_frame_close(); }
  wxEvtHandler* get_event_handler() override { return this; }
  void reset_idle_countdown() override {}
  // Hands the records held meanwhile on, in order.
  void release()
  {
    holding = false;
    std::vector<std::unique_ptr<wxServerEvent>> held;
    held.swap(m_held);
    for (auto& e : held) on_record(*e);
  }
  std::vector<int> seen;
  bool holding = false;  // the room's records wait (release hands them on)

private:
  void on_record(wxServerEvent& e)
  {
    if (holding) {
      m_held.emplace_back(static_cast<wxServerEvent*>(e.Clone()));
      return;
    }
    const tableEventOut& h = *e.get_record();
    const int msg = h.msg();
    seen.push_back(msg);
    if (CDlgBase* waiter = find_waiter(msg)) {
      waiter->GetEventHandler()->ProcessEvent(e);
    } else if (is_cashier_state_record(msg)) {
      if (m_lobby.cashier) m_lobby.cashier->on_cashier_record(h, e.get_payload(), size_t(e.get_payload_size()));
    } else {
      const s3d_writer_t writer = [this](const wxString& a, const wxString& p, const wxString& m) {
        return write_s3d_page(m_s3d_dir, a, p, m, "https://web.example.test/backend/tkvrterm.php");
      };
      m_results.relay(m_lobby, h, e.get_payload(), size_t(e.get_payload_size()), writer, "mb.example.test");
    }
  }
  RoomLobby& m_lobby;
  CCashierResults m_results;
  std::string m_s3d_dir;
  std::vector<std::unique_ptr<wxServerEvent>> m_held;
};

std::string read_file(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AccountRoom : public AccountDialogFixture {
protected:
  void SetUp() override
  {
    AccountDialogFixture::SetUp();
    lobby.acc.login_name = "ana";
    lobby.acc.first_name = "Ana";
    lobby.acc.last_name = "Popescu";
    lobby.acc.real_money = 250000;
    lobby.acc.user_id = 4711;

    // The room's standing answers: every reply of its lobby scenario (its
    // waits and timed sends belong to a player's session, not to this test).
    std::vector<script_step_t> all, answers;
    std::string error;
    ASSERT_TRUE(parse_game_script(read_file(devroom_path("scenarios/lobby_room.txt")), all, error)) << error;
    for (const script_step_t& s : all)
      if (!silent && (s.kind == script_step_t::kReply || s.kind == script_step_t::kReplyIf)) answers.push_back(s);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(run_game_script(server, answers, error)) << error;
    router = std::make_unique<Router>(lobby, dir.file("s3d"));
    connect_config_t config;
    config.servers = {server.entry()};
    config.slice_ms = 50;
    config.slice_limit = 1000000;  // a quiet link is not a dead one here
    config.sleep = [](int) { return 10; };
    ASSERT_TRUE(connect_start(config));
    ASSERT_TRUE(run_until([] { return connect_is_connected(); }, 20000));
  }
  void TearDown() override
  {
    // A cashier a failed check left open must not outlive its lobby.
    if (lobby.cashier) delete lobby.cashier;
    connect_close();
    pump_events();
    router.reset();
    AccountDialogFixture::TearDown();
  }

  size_t sent_count(int msg) const
  {
    size_t n = 0;
    for (const ClientRecord& r : server.received())
      if (int(uint32_t(r.header.w[0]) & ~kPayloadFlag) == msg) ++n;
    return n;
  }
  bool wait_box(const wxString& caption, const wxString& part, int ms = 10000)
  {
    return run_until([&] { return lobby.saw_box(caption, part); }, ms);
  }
  // The player clicks the cashier's tab `tab`; waits until its page is up
  // (with `shows`, a control of it, on the screen) and the window painted.
  void click_tab(int tab, wxWindow* shows = nullptr)
  {
    CMyTabCtrl* tabs = lobby.cashier->tabs();
    const wxRect r = tabs->tab_rect(tab);
    const wxPoint at = tabs->ClientToScreen(wxPoint(r.x + r.width / 2, tabs->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
    sim.MouseClick();
    ASSERT_TRUE(run_until(
        [&] { return lobby.cashier->pages().tab == tab && (!shows || shows->IsShownOnScreen()); }, 10000))
        << "tab " << tab;
    ASSERT_TRUE(wait_painted(lobby.cashier));
  }
  void click_logo(int id)
  {
    CSceneBitmap* s = lobby.cashier->logo_sprite(id);
    ASSERT_TRUE(s && s->is_visible()) << id << " tab " << lobby.cashier->pages().tab << " dep "
                                      << lobby.cashier->pages().dep_method << " choice "
                                      << lobby.cashier->visibility().deposit_choice << " s " << (void*)s;
    // The player clicks the logo; its form opens.
    const wxPoint at = lobby.cashier->ClientToScreen(wxPoint(s->x() + s->width() / 2, s->y() + 20));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    ASSERT_TRUE(pump_while_not([&] { return wxGetMousePosition() == at; }, 10000));
    sim.MouseClick();
    ASSERT_TRUE(run_until(
        [&] { return lobby.cashier->pages().dep_method == id || lobby.cashier->pages().cash_method == id; }, 10000))
        << "logo " << id;
  }

  TestGameServer server;
  RoomLobby lobby;
  std::unique_ptr<Router> router;
  bool silent = false;  // the room answers nothing
};

// The room takes the connection and every record, and answers none.
class SilentRoom : public AccountRoom {
protected:
  SilentRoom() { silent = true; }
  void TearDown() override
  {
    CReplyWatch::set_timeout_ms(0);  // the program's own time again
    AccountRoom::TearDown();
  }
};

// A transfer lookup the room never answers: after the reply's time the
// player is told once, in an error box, and the dialog takes input again;
// the request went out once. The player types into the fields and clicks
// OK; the keys and clicks go through the display.
TEST_F(SilentRoom, AnUnansweredRequestIsToldOnceAndTheDialogWorksAgain)
{
  CReplyWatch::set_timeout_ms(1500);
  money_t limit = 50000;
  CDlgTransfer* d = CDlgTransfer::open(nullptr, cause_t::player, lobby, true, {[&] { return limit; }, [&](money_t v) { limit = v; }});
  ASSERT_NE(d, nullptr);
  d->Show();
  // A dialog is mapped 1 x 1 first and takes its size right after.
  ASSERT_TRUE(run_until([&] { return d->IsShownOnScreen() && d->GetClientSize().x > 1; }, 10000));
  click_and_type(d->name_edit(), "Bogdan");
  click_and_type(d->city_edit(), "Iasi");
  click_and_type(d->amount_edit(), "10.00");
  click_on(d->FindWindow(wxID_OK));
  ASSERT_TRUE(run_until([&] { return d->waiting(); }, 10000));
  EXPECT_FALSE(d->IsEnabled());
  ASSERT_TRUE(run_until([&] { return sent_count(MSG_TRANSFER_LOOKUP) == 1; }, 10000));
  const wxString text = "The server did not answer your request. Please try again later.";
  ASSERT_TRUE(wait_box("Error", text, 10000));
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());
  // The fields take keys again.
  click_and_type(d->city_edit(), "s", 40);
  EXPECT_EQ(d->city_edit()->get_value(), "Iasis");
  // Once: the watch ended with the box.
  size_t told = 0;
  for (const shown_box_t& b : lobby.boxes) told += b.text == text;
  EXPECT_EQ(told, 1u);
  EXPECT_EQ(sent_count(MSG_TRANSFER_LOOKUP), 1u);
  d->Destroy();
  pump_events();
}

TEST_F(AccountRoom, CashierDepositsWithdrawsClaimsAndTransfers)
{
  auto* cashier = new CDlgCashier(lobby, cause_t::player);
  lobby.cashier = cashier;
  cashier->Show();
  // The room answers the first requests: limits, bonus data and cards.
  ASSERT_TRUE(run_until([&] { return cashier->ok_button()->IsEnabled() && cashier->cards().size() == 2; }, 10000));
  EXPECT_EQ(cashier->max_deposit(), 500000);
  EXPECT_EQ(cashier->transfer_limit(), 50000);
  EXPECT_EQ(cashier->card_label(0), "1st registered card: **** **** **** 4821");

  // A card deposit of 50 is recorded, then approved.
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_DEPOSIT));
  click_logo(DEP_CARD);
  ASSERT_TRUE(wait_painted(cashier));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::amount), "50"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::card_number), "4111111111111111"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::cvv), "123"));
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  EXPECT_TRUE(wait_box("Success", "Your deposit has been recorded.\nYour reference ID for this transaction is "
                                  "W4294967297"));
  EXPECT_TRUE(wait_box("Deposit success", "Your deposit of"));

  // A deposit of 20 takes the 3-D Secure step: the box, then the page.
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_DEPOSIT));
  click_logo(DEP_CARD);
  ASSERT_TRUE(wait_painted(cashier));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::amount), "20", 30));
  ASSERT_NO_FATAL_FAILURE(
      click_and_replace(cashier->field(DEP_CARD, cashier_field::card_number), "4111111111111111", 30));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::cvv), "123", 30));
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  ASSERT_TRUE(run_until([&] { return !lobby.urls.empty(); }, 10000));
  EXPECT_TRUE(lobby.saw_box("Information", "Secure 3D"));
  ASSERT_TRUE(lobby.urls[0].StartsWith("file://")) << lobby.urls[0];
  const std::string page = read_file(std::string(lobby.urls[0].Mid(7).utf8_str()));
  EXPECT_NE(page.find("action=\"https://3ds.example.test/acs\""), std::string::npos) << page;
  EXPECT_NE(page.find("value=\"PAREQ0123456789\""), std::string::npos);
  // Every deposit result asks for the cards again.
  EXPECT_TRUE(run_until([&] { return sent_count(MSG_REGISTERED_CARDS) >= 3; }));

  // A card withdrawal of 50.00 is recorded.
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_WITHDRAW));
  click_logo(CASH_CARD);
  ASSERT_TRUE(run_until([&] { return cashier->card_cashout_limit() == 100000; }, 10000));
  ASSERT_TRUE(wait_painted(cashier));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(CASH_CARD, cashier_field::amount), "50"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(CASH_CARD, cashier_field::card_number), "4111111111111111"));
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  EXPECT_TRUE(wait_box("Success", "Reference ID: W77."));

  // An invalid bonus code counts against the player (typed on the account
  // page, where the claim is).
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_ACCOUNT, cashier->claim_code_field()));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->claim_code_field(), "BADCODE"));
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->claim_button()));
  // The claim goes out a second after the click.
  ASSERT_TRUE(run_until([] { return bonus_failures == 1; }, 10000));
  EXPECT_TRUE(cashier->claim_button()->IsEnabled());

  // A transfer of 10.00 to Bogdan: lookup, confirmation, transfer, result.
  // The dialog runs modally: a timer (which fires inside its loop) plays
  // the player in it.
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_TRANSFER, cashier->transfer_real_button()));
  bool finished = false, gave_up = false;
  money_t limit_after = 0;
  const auto started = std::chrono::steady_clock::now();
  int step = 0;
  class Player : public wxTimer {
  public:
    explicit Player(std::function<void()> act) : m_act(std::move(act)) {}
    void Notify() override { m_act(); }

  private:
    std::function<void()> m_act;
  };
  Player player([&] {
    if (finished || gave_up) return;
    auto* d = dynamic_cast<CDlgTransfer*>(find_waiter(MSG_TRANSFER_LOOKUP));
    const bool late = std::chrono::steady_clock::now() - started > std::chrono::seconds(30);
    if (!d && late) {
      gave_up = true;
      return;
    }
    if (d && step == 0) {
      step = 1;  // before the keys: the timer fires again while they are typed
      ASSERT_TRUE(wait_painted(d));
      ASSERT_NO_FATAL_FAILURE(click_and_type(d->name_edit(), "Bogdan"));
      ASSERT_NO_FATAL_FAILURE(click_and_type(d->city_edit(), "Iasi"));
      ASSERT_NO_FATAL_FAILURE(click_and_type(d->amount_edit(), "10"));
      save_window_screenshot(d, "account_transfer_room");
      ASSERT_NO_FATAL_FAILURE(click_on(d->FindWindow(wxID_OK)));
      step = 2;
    } else if (d && step == 2 && (lobby.saw_box("Success", "The transfer was successful.") || late)) {
      step = 3;
      limit_after = cashier->transfer_limit();
      ASSERT_NO_FATAL_FAILURE(click_on(d->FindWindow(wxID_CANCEL)));
      (late ? gave_up : finished) = true;
    }
  });
  player.Start(20);
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->transfer_real_button()));  // runs the dialog modally
  run_until([&] { return (finished || gave_up) && !find_waiter(MSG_TRANSFER_LOOKUP); }, 40000);
  player.Stop();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(lobby.saw_box("Confirm money transfer", "Bogdan (Iasi)"));
  EXPECT_TRUE(lobby.saw_box("Success", "The transfer was successful."));
  EXPECT_EQ(limit_after, 49000);
  bool transfer_sent = false;
  for (const ClientRecord& r : server.received())
    if (r.header.w[0] == MSG_TRANSFER) {
      EXPECT_EQ(r.header.w[1], 1000);
      EXPECT_EQ(r.header.w[2], 1);
      EXPECT_EQ(r.header.w[3], 77);
      transfer_sent = true;
    }
  EXPECT_TRUE(transfer_sent);

  cashier->Close();
  pump_events();
  EXPECT_EQ(lobby.cashier, nullptr);
}

// A German player types amounts as German writes them, with real keys: the
// decimal comma is read as one ("10,50" is ten euros fifty, under the
// smallest withdrawal, and is refused naming the bounds in German writing;
// nothing is sent), and "50,00" reaches the room as 5000 cents, which it
// records. Chips typed with decimals are refused by the same reader (see
// the buy-in at the table).
TEST_F(AccountRoom, TypedGermanWithdrawalReachesTheRoomInCents)
{
  ASSERT_TRUE(set_language("de"));
  load_notice_texts();
  auto* cashier = new CDlgCashier(lobby, cause_t::player);
  lobby.cashier = cashier;
  cashier->Show();
  ASSERT_TRUE(run_until([&] { return cashier->ok_button()->IsEnabled() && cashier->cards().size() == 2; }, 10000));
  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_WITHDRAW));
  click_logo(CASH_CARD);
  ASSERT_TRUE(run_until([&] { return cashier->card_cashout_limit() == 100000; }, 10000));
  ASSERT_TRUE(wait_painted(cashier));
  CMyTextCtrl* amount = cashier->field(CASH_CARD, cashier_field::amount);
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(CASH_CARD, cashier_field::card_number), "4111111111111111"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(amount, "10,50"));
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  const wxString bounds = wxString::Format(_("You cannot cashout less than %1$s or more than %2$s!"),
                                           wxString(euro_sign) + "50", wxString(euro_sign) + "1.000");
  ASSERT_TRUE(wait_box(_("Error"), bounds)) << (lobby.boxes.empty() ? wxString() : lobby.boxes.back().text);
  EXPECT_EQ(sent_count(MSG_WC_WITHDRAW2), 0u);

  // A comma and two decimals: fifty euros, the preview in German writing.
  ASSERT_NO_FATAL_FAILURE(click_and_replace(amount, "50,00", 40));
  EXPECT_TRUE(cashier->preview_markup().Contains(wxString(euro_sign) + "50,00]")) << cashier->preview_markup();
  EXPECT_TRUE(cashier->preview_markup().Contains(wxString(euro_sign) + "46,15]")) << cashier->preview_markup();
  cashier->Refresh();
  cashier->Update();
  pump_events();
  save_window_screenshot(cashier, "cashier_typed_withdraw_de");
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  EXPECT_TRUE(lobby.saw_box(_("Confirm cashout"), wxString(euro_sign) + "50,00\n"));
  ASSERT_TRUE(wait_box(_("Success"), "W77."));
  bool sent = false;
  for (const ClientRecord& r : server.received())
    if (int(uint32_t(r.header.w[0]) & ~kPayloadFlag) == MSG_WC_WITHDRAW2) {
      ASSERT_GE(r.payload.size(), 4u);
      uint32_t cents = 0;
      std::memcpy(&cents, r.payload.data(), 4);
      EXPECT_EQ(cents, 5000u);
      sent = true;
    }
  EXPECT_TRUE(sent);
  cashier->Close();
  pump_events();
}

// A Romanian player types "0.500" (no grouped number begins with a 0
// group) and an amount over the largest into the cashier's deposit and
// withdrawal: each is refused in Romanian, with the form expected or with
// the largest amount, and nothing reaches the room. "50,00" then shows as
// "€50,00" in the preview and in the confirmation alike and goes out as
// 5000 cents.
TEST_F(AccountRoom, CashierLeadingZeroAndTooLargeAmountsAreRefused)
{
  ASSERT_TRUE(set_language("ro"));
  load_notice_texts();
  auto* cashier = new CDlgCashier(lobby, cause_t::player);
  lobby.cashier = cashier;
  cashier->Show();
  ASSERT_TRUE(run_until([&] { return cashier->ok_button()->IsEnabled() && cashier->cards().size() == 2; }, 10000));
  const wxString form = wxString::Format(_("Type the amount as %s."), "10,50");
  const wxString too_large = wxString::Format(_("The amount is too large. The largest amount is %s."),
                                              wxString(euro_sign) + "21.474.836,47");
  EXPECT_FALSE(too_large.Contains("too large")) << too_large;  // in Romanian
  int spot = 0;
  auto refused = [&](CMyTextCtrl* amount, const char* typed, const wxString& why) {
    const size_t boxes = lobby.boxes.size();
    ASSERT_NO_FATAL_FAILURE(click_and_replace(amount, typed, spot += 30));
    ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
    ASSERT_TRUE(run_until([&] { return lobby.boxes.size() > boxes; }, 10000)) << typed;
    EXPECT_EQ(lobby.boxes.back().caption, _("Error")) << typed;
    EXPECT_EQ(lobby.boxes.back().text, why) << typed;
  };

  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_DEPOSIT));
  click_logo(DEP_CARD);
  ASSERT_TRUE(wait_painted(cashier));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::card_number), "4111111111111111"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(DEP_CARD, cashier_field::cvv), "123"));
  ASSERT_NO_FATAL_FAILURE(refused(cashier->field(DEP_CARD, cashier_field::amount), "0.500", form));
  ASSERT_NO_FATAL_FAILURE(refused(cashier->field(DEP_CARD, cashier_field::amount), "99999999999", too_large));

  ASSERT_NO_FATAL_FAILURE(click_tab(TAB_WITHDRAW));
  click_logo(CASH_CARD);
  ASSERT_TRUE(run_until([&] { return cashier->card_cashout_limit() == 100000; }, 10000));
  ASSERT_TRUE(wait_painted(cashier));
  CMyTextCtrl* amount = cashier->field(CASH_CARD, cashier_field::amount);
  ASSERT_NO_FATAL_FAILURE(click_and_replace(cashier->field(CASH_CARD, cashier_field::card_number), "4111111111111111"));
  ASSERT_NO_FATAL_FAILURE(refused(amount, "0.500", form));
  cashier->Refresh();
  cashier->Update();
  pump_events();
  save_window_screenshot(cashier, "cashier_leading_zero_ro");
  ASSERT_NO_FATAL_FAILURE(refused(amount, "99999999999", too_large));
  EXPECT_EQ(sent_count(MSG_WC_DEPOSIT), 0u);
  EXPECT_EQ(sent_count(MSG_WC_WITHDRAW2), 0u);

  // One form of the amount in the preview and in the confirmation.
  ASSERT_NO_FATAL_FAILURE(click_and_replace(amount, "50,00", spot += 30));
  EXPECT_TRUE(cashier->preview_markup().Contains(wxString(euro_sign) + "50,00]")) << cashier->preview_markup();
  ASSERT_NO_FATAL_FAILURE(click_on(cashier->ok_button()));
  ASSERT_TRUE(wait_box(_("Success"), "W77."));
  EXPECT_TRUE(lobby.saw_box(_("Confirm cashout"), wxString(euro_sign) + "50,00\n"));
  bool sent = false;
  for (const ClientRecord& r : server.received())
    if (int(uint32_t(r.header.w[0]) & ~kPayloadFlag) == MSG_WC_WITHDRAW2) {
      ASSERT_GE(r.payload.size(), 4u);
      uint32_t cents = 0;
      std::memcpy(&cents, r.payload.data(), 4);
      EXPECT_EQ(cents, 5000u);
      sent = true;
    }
  EXPECT_TRUE(sent);
  cashier->Close();
  pump_events();
}

TEST_F(AccountRoom, AccountIsRefusedThenCreatedAndActivated)
{
  auto* d = new CDlgRegister(nullptr, cause_t::player, lobby);
  d->Show();
  ASSERT_TRUE(wait_painted(d));
  // The player types what is not there yet (after a refusal, only the
  // name) and ticks the age box.
  auto fill = [&](const char* name) {
    const std::pair<CMyTextCtrl*, const char*> fields[] = {
        {d->edit(register_field::name), name},
        {d->edit(register_field::password), "secret1"},
        {d->confirm_edit(), "secret1"},
        {d->edit(register_field::first_name), "Ana"},
        {d->edit(register_field::last_name), "Pop"},
        {d->edit(register_field::street), "Str. Lunga 5"},
        {d->edit(register_field::city), "Cluj"},
        {d->edit(register_field::zip), "400001"},
        {d->edit(register_field::email), "ana@example.com"},
    };
    for (const auto& [field, text] : fields) {
      if (field->get_value() != text) {
        ASSERT_NO_FATAL_FAILURE(click_and_replace(field, text));
      }
    }
    if (!d->age_box()->is_checked()) {
      ASSERT_NO_FATAL_FAILURE(click_on(d->age_box()));
      ASSERT_TRUE(run_until([&] { return d->age_box()->is_checked(); }, 10000));
    }
  };
  // OK as the player clicks it; the room's answer waits until the dialog
  // has been seen waiting for it.
  auto click_ok_and_wait = [&] {
    const size_t asked = sent_count(MSG_CREATE_ACCOUNT);
    router->holding = true;
    ASSERT_NO_FATAL_FAILURE(click_on(d->FindWindow(wxID_OK)));
    ASSERT_TRUE(run_until([&] { return sent_count(MSG_CREATE_ACCOUNT) > asked; }, 10000));
    EXPECT_TRUE(d->waiting());
    router->release();
  };
  // Each refusal of the room, one after the other.
  const struct {
    const char* name;
    const char* caption;
    const char* text;
  } refusals[] = {
      {"taken", "Error", "The player name you requested is already taken."},
      {"mailused", "Error", "The email address you specified is already used"},
      {"noreferrer", "Error", "There is no player with the specified referrer email address!"},
      {"corrupt", "Error", "Data corruption detected."},
      {"broken", "Error", "Unknown error. Please contact technical support!"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(fill(r.name));
    ASSERT_NO_FATAL_FAILURE(click_ok_and_wait());
    EXPECT_TRUE(wait_box(r.caption, r.text));
    EXPECT_FALSE(d->waiting());
    EXPECT_TRUE(d->IsEnabled());
  }
  const size_t boxes = lobby.boxes.size();
  for (const char* silent : {"busy", "over10"}) {
    ASSERT_NO_FATAL_FAILURE(fill(silent));
    ASSERT_NO_FATAL_FAILURE(click_ok_and_wait());
    EXPECT_TRUE(run_until([&] { return !d->waiting(); }, 10000)) << silent;
  }
  EXPECT_EQ(lobby.boxes.size(), boxes);

  ASSERT_NO_FATAL_FAILURE(fill("newbie"));
  ASSERT_NO_FATAL_FAILURE(click_ok_and_wait());
  ASSERT_TRUE(wait_box("Success", "Proceed to activation?"));
  EXPECT_EQ(d->end_code(), wxID_YES);
  d->Destroy();
  pump_events();

  // The activation goes out; the room's verdict is the lobby's to show.
  auto* a = new CDlgActivate(nullptr, cause_t::player, lobby);
  a->Show();
  ASSERT_TRUE(wait_painted(a));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(a->name_edit(), "newbie"));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(a->code_edit(), "12345"));
  ASSERT_NO_FATAL_FAILURE(click_on(a->FindWindow(wxID_OK)));
  ASSERT_TRUE(run_until([&] { return a->end_code() != 0; }, 10000));
  EXPECT_EQ(a->end_code(), wxID_OK);
  a->Destroy();
  ASSERT_TRUE(run_until([&] {
    for (int m : router->seen)
      if (m == MSG_VERIFY_EMAIL_RESULT) return true;
    return false;
  }, 10000));
  a = new CDlgActivate(nullptr, cause_t::player, lobby);
  a->Show();
  ASSERT_TRUE(wait_painted(a));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(a->name_edit(), "newbie", 30));
  ASSERT_NO_FATAL_FAILURE(click_and_replace(a->code_edit(), "1", 30));
  ASSERT_NO_FATAL_FAILURE(click_on(a->FindWindow(wxID_OK)));
  ASSERT_TRUE(run_until([&] { return a->end_code() != 0; }, 10000));
  a->Destroy();
  EXPECT_TRUE(run_until([&] {
    for (int m : router->seen)
      if (m == MSG_VERIFY_EMAIL_FAILED) return true;
    return false;
  }, 10000));
  bool created = false;
  for (const ClientRecord& r : server.received())
    if (int(uint32_t(r.header.w[0]) & ~kPayloadFlag) == MSG_CREATE_ACCOUNT &&
        r.payload.compare(0, 7, std::string("newbie", 7)) == 0)
      created = true;
  EXPECT_TRUE(created);
}

}  // namespace
