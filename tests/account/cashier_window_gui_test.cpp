// The cashier window on a real dialog under the test display, with a lobby
// that records what the window sends and answers its boxes: the first
// requests, the account page, the method choice by logo clicks, the fee
// preview while amounts are typed on the keyboard, the layout file's page
// controls, a card deposit and withdrawal from typed fields to the record, a
// failed send, the tab reset and the bonus claim.
#include "account/cashier_replies.h"
#include "account/dlg_cashier.h"
#include "account/notice_texts.h"
#include "app/language.h"
#include "common/ini_file.h"
#include "common/money_text.h"
#include "common/typed_amount.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/static_text.h"
#include "controls/tab_ctrl.h"
#include "controls/text_ctrl.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/account_dialog_fixture.h"
#include "support/gui_app.h"
#include "support/real_keys.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/render_text.h"
#include "ui/skin_rep.h"
#include "ui/text_fit.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives a real cashier window from both ends: tests fill fields, click logos or send button
// events, and the fake lobby keeps the resulting requests, boxes and links. Server answers do not
// come through the lobby; a test builds a record and hands it to on_cashier_record(). The fixture
// fills the account before it opens the window, because the window reads it from the lobby. Tests
// that need another language or other account flags close that window and put a new one in the
// same pointer, which TearDown() closes.
class FakeLobby : public CCashierLobby, public DialogRecorder {
public:
  // Returns a copy, so a change to `acc` shows in the window only after refresh() or in a window
  // opened later.
  cashier_account_t account() const override { return acc; }
  // A fixed clock makes the year lists and the expiry offered first predictable: the lists start
  // at 2009 and the month is 04.
  int32_t get_server_time() const override { return 1239000000; }  // April 2009
  // The result tells the window whether the request went out. Clearing `connected` makes a send
  // fail, which the card deposit test uses.
  bool send(const cashier_request_t& r) override { return record_send(r.header, r.payload); }
  int message_box(CMyBase*, const wxString& text, const wxString& caption, int style) override
  {
    return record_box(text, caption, style);
  }
  void open_url(const wxString& url) override { urls.push_back(url); }
  void change_profile(CMyBase*) override { ++profile; }
  void contact_support() override { ++support; }
  void cashier_closed() override { ++closed; }

  cashier_account_t acc;
  std::vector<wxString> urls;
  int profile = 0, support = 0, closed = 0;
};

// Runs the event loop in steps of 5 ms until `done` holds or `ms` have passed. `done` is called
// many times, and once more for the result, so it must have no side effects.
template <class F>
bool pump_until(F done, int ms = 10000)
{
  wxStopWatch sw;
  while (!done() && sw.Time() < ms) {
    pump_events();
    wxMilliSleep(5);
  }
  return done();
}

// One key, to the focused field.
void press_key(CMyTextCtrl* field, int key, const wxString& value_after)
{
  // The simulated key goes to whichever window has the focus, so a wrong focus would type into
  // another field.
  ASSERT_EQ(wxWindow::FindFocus(), field);
  wxUIActionSimulator().Char(key);
  // The key arrives through the event queue, so the new value is there only after events have been
  // pumped.
  ASSERT_TRUE(pump_until([&] { return field->get_value() == value_after; })) << field->get_value();
}

// As the screen shows it; `decimals` for an amount beside one with cents.
wxString money_of(money_t cents, bool decimals = false)
{
  // The brackets are the markup the preview text puts around an amount, so the result can be
  // compared with preview_markup() directly. The amount is in cents: 3000 stands for 30 euros.
  return "[b" + money_display_text(cents, true, decimals) + "]";
}

// A server record with the message id in word 0 and all other words zero, so a test sets only the
// words it is about.
tableEventOut out_record(int msg)
{
  tableEventOut h{};
  h.w[0] = msg;
  return h;
}

// Every test starts with the window open on its account page and with the two opening requests
// already recorded in `lobby`. Tests on sending therefore look at the last request or compare
// counts.
class CashierWindow : public AccountDialogFixture {
protected:
  void SetUp() override
  {
    AccountDialogFixture::SetUp();
    // As at the program's start: a language switch translates the notices
    // (the cashier's legal lines among them) again.
    notices_hook = install_notice_texts();
    // The hook serves later language switches; this call loads the notices for the language in use
    // now.
    load_notice_texts();
    lobby.acc.first_name = "Mara";
    lobby.acc.last_name = "Ionescu";
    lobby.acc.login_name = "mara77";
    lobby.acc.email = "mara@example.org";
    lobby.acc.street = "Str. Lunga 5";
    lobby.acc.postal_code = "400001";
    lobby.acc.city = "Cluj";
    lobby.acc.state = "CJ";
    lobby.acc.country = "Romania";
    lobby.acc.real_money = 250000;
    lobby.acc.tourney_money = 1500;
    // One below the limit: the button that requests play chips is on at 499 and off at 500.
    lobby.acc.play_money = 499;
    lobby.acc.points = 120;
    lobby.acc.user_id = 4242;
    lobby.acc.session_id = 77;
    // The account above must be complete by now, since the window is built from it.
    cashier = new CDlgCashier(lobby, cause_t::player);
    cashier->Show();
    pump_events();
  }
  void TearDown() override
  {
    // A test that has closed the window itself sets the pointer to null, which keeps this from
    // closing it a second time.
    if (cashier) cashier->Close();
    AccountDialogFixture::TearDown();
    // Removed last, so that the hook does not stay behind for the next test.
    remove_texts_changed_hook(notices_hook);
  }
  int notices_hook = 0;

  // Feeds the window the answer to its first request. The largest deposit travels in header word
  // 6, the rest as seven 32-bit numbers in the payload. OK stays disabled until this record has
  // come, so tests that press it call this first.
  void info(int max_deposit, int bonus_amount, int kind)
  {
    tableEventOut h = out_record(MSG_CASHIER_INFO);
    h.w[6] = max_deposit;
    // The third number, 5000, is what transfer_limit() returns afterwards.
    int32_t p[7] = {bonus_amount, 300, 5000, 2500, 1000, 0, kind};
    cashier->on_cashier_record(h, p, sizeof p);
  }
  // Feeds the list of registered cards: one slot of kRegisteredCardSize bytes for each card, and
  // the count in word 1.
  void cards(std::initializer_list<const char*> list)
  {
    std::vector<char> payload(kRegisteredCardSize * list.size(), 0);
    size_t i = 0;
    // Only the characters are copied; the zero fill of the payload ends each text, so a text must
    // be shorter than its slot. The third card starts at 2 * kRegisteredCardSize.
    for (const char* c : list) std::memcpy(payload.data() + kRegisteredCardSize * i++, c, std::strlen(c));
    tableEventOut h = out_record(MSG_REGISTERED_CARDS);
    h.w[1] = int(list.size());
    cashier->on_cashier_record(h, payload.data(), payload.size());
  }
  // Chooses a method as the mouse would. The logo must be visible, so the page with the method
  // choice has to be open: call select_tab() first.
  void click_logo(int id)
  {
    CSceneBitmap* s = cashier->logo_sprite(id);
    ASSERT_TRUE(s && s->is_visible()) << id;
    // Halfway across and 20 pixels down. Press and release are the same point, because the window
    // takes a click only if both fall on one logo.
    const wxPoint c(s->x() + s->width() / 2, s->y() + 20);
    cashier->click_at(c, c);
  }
  // Sets the whole text at once without the keyboard or the focus. Tests about keystrokes use real
  // keys instead.
  void type(CMyTextCtrl* t, const wxString& text)
  {
    ASSERT_NE(t, nullptr);
    t->set_value(text);
  }
  // Hands the button event straight to the window, so the handler has finished on return and the
  // records can be read without pumping events. The event arrives even if the button is disabled.
  void ok()
  {
    wxCommandEvent e(wxEVT_BUTTON, wxID_OK);
    cashier->GetEventHandler()->ProcessEvent(e);
  }

  FakeLobby lobby;
  // Not deleted by the tests: Close() followed by pump_events() ends the window, and the pointer
  // is then replaced or set to null.
  CDlgCashier* cashier = nullptr;
};

TEST_F(CashierWindow, OpensOnTheAccountPageAndAsksForItsData)
{
  // Exactly these two requests, in this order, and nothing else on opening.
  EXPECT_EQ(lobby.sent_ids(), (std::vector<int>{MSG_CASHIER_INFO, MSG_REGISTERED_CARDS}));
  EXPECT_EQ(cashier->tabs()->get_selection(), 0);
  EXPECT_FALSE(cashier->ok_button()->IsShown());
  // OK waits for the cashier data: it is disabled here and enabled by the info() call below,
  // although the account page does not show it.
  EXPECT_FALSE(cashier->ok_button()->IsEnabled());
  EXPECT_TRUE(cashier->request_play_button()->IsEnabled());  // 499 chips
  // The argument picks the form: true for the deposit, which offers two card types, false for the
  // withdrawal, which offers one.
  EXPECT_EQ(cashier->card_type_list(true)->get_count(), 2);
  EXPECT_EQ(cashier->card_type_list(false)->get_count(), 1);
  // Ten years counted from the server clock's year, so 2009 up to 2018.
  ASSERT_EQ(cashier->year_list(true)->get_count(), 10);
  EXPECT_EQ(cashier->year_list(true)->get_string(0), "2009");
  EXPECT_EQ(cashier->year_list(true)->get_string(9), "2018");

  info(500000, 1500, 1);
  EXPECT_TRUE(cashier->ok_button()->IsEnabled());
  EXPECT_EQ(cashier->max_deposit(), 500000);
  EXPECT_EQ(cashier->transfer_limit(), 5000);
  pump_events();
  ASSERT_TRUE(save_window_screenshot(cashier, "cashier_account"));

  lobby.acc.play_money = 500;
  // The account data is read again and the button follows it, while the page stays where it was.
  cashier->refresh();
  EXPECT_FALSE(cashier->request_play_button()->IsEnabled());
  EXPECT_EQ(cashier->tabs()->get_selection(), 0);
}

TEST_F(CashierWindow, CardDepositFromFieldsToRecord)
{
  // Nothing of the card reaches the standard output on the way.
  testing::internal::CaptureStdout();
  info(500000, -2, 0);
  // "ab12" is not four digits and gets no label, so the numbering closes up: "0042" arrives third
  // and is labelled as the 2nd card.
  cards({"4821", "ab12", "0042", "7777"});
  cashier->select_tab(TAB_DEPOSIT);
  EXPECT_TRUE(cashier->visibility().deposit_choice);
  // The window's "CASHIER" heading stays above the tabs on every page.
  ASSERT_NE(cashier->cashier_logo_sprite(), nullptr);
  EXPECT_TRUE(cashier->cashier_logo_sprite()->is_visible());

  // A press on one logo and a release on another selects nothing.
  CSceneBitmap* mb = cashier->logo_sprite(DEP_MB);
  CSceneBitmap* card = cashier->logo_sprite(DEP_CARD);
  cashier->click_at(wxPoint(mb->x() + 10, mb->y() + 10), wxPoint(card->x() + 10, card->y() + 10));
  // Zero means that no method is chosen and the logos are still on show.
  EXPECT_EQ(cashier->pages().dep_method, 0);

  click_logo(DEP_CARD);
  EXPECT_EQ(cashier->pages().dep_method, DEP_CARD);
  ASSERT_EQ(lobby.boxes.size(), 1u);  // the card rules list every card
  EXPECT_NE(lobby.boxes[0].text.find("0042"), wxString::npos);
  EXPECT_NE(lobby.boxes[0].text.find("7777"), wxString::npos);
  EXPECT_EQ(cashier->card_label(0), "1st registered card: **** **** **** 4821");
  EXPECT_EQ(cashier->card_label(1), "2nd registered card: **** **** **** 0042");
  EXPECT_TRUE(cashier->ok_button()->IsShown());
  EXPECT_TRUE(cashier->cashier_logo_sprite()->is_visible());

  CMyTextCtrl* amount = cashier->field(DEP_CARD, cashier_field::amount);
  type(amount, "50");
  type(cashier->field(DEP_CARD, cashier_field::card_number), "4111111111111111");
  type(cashier->field(DEP_CARD, cashier_field::cvv), "9731");
  // The selection counts from 0, while the record carries index 1 as card type 2.
  cashier->card_type_list(true)->set_selection(1);
  cashier->Hide();  // mapped again, so that the screen shows this window
  cashier->Show();
  pump_events();
  ASSERT_TRUE(save_window_screenshot(cashier, "cashier_deposit_card"));

  // A failed send keeps what was typed.
  lobby.connected = false;
  ok();
  EXPECT_EQ(lobby.boxes.back().text, "Not connected. Nothing was sent.");
  EXPECT_EQ(amount->get_value(), "50");
  EXPECT_EQ(cashier->field(DEP_CARD, cashier_field::cvv)->get_value(), "9731");

  lobby.connected = true;
  ok();
  // The confirmation is the last box, so a send that works adds no box after it.
  EXPECT_EQ(lobby.boxes.back().caption, "Confirm deposit");
  ASSERT_EQ(lobby.sent.back().header.w[0], MSG_WC_DEPOSIT);
  const std::string& p = lobby.sent.back().payload;
  // The payload has a fixed layout: the amount at byte 0, the card number as zero-ended text at 4,
  // the expiry at 25, the card type at 36 and the mode at 40. The numbers are copied out with
  // memcpy because a string's bytes need not be aligned for int32_t.
  ASSERT_EQ(p.size(), 75u);
  int32_t units = 0, type = 0, mode = 0;
  std::memcpy(&units, p.data(), 4);
  std::memcpy(&type, p.data() + 36, 4);
  std::memcpy(&mode, p.data() + 40, 4);
  // A card deposit carries whole euros, so "50" becomes 50. The card withdrawal carries cents.
  EXPECT_EQ(units, 50);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()) + 4), "4111111111111111");
  // The expiry offered first is the server clock's month: April 2009.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()) + 25), "0409");
  // Only a send that worked empties the form; after the failed one above, the same fields kept
  // their text.
  EXPECT_EQ(amount->get_value(), "");
  EXPECT_EQ(cashier->field(DEP_CARD, cashier_field::card_number)->get_value(), "");
  EXPECT_EQ(cashier->field(DEP_CARD, cashier_field::cvv)->get_value(), "");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("4111111111111111"), std::string::npos);
  EXPECT_EQ(out.find("9731"), std::string::npos);
}

TEST_F(CashierWindow, DepositChecksAndNoAnswerSendNothing)
{
  info(500000, -2, 0);
  cashier->select_tab(TAB_DEPOSIT);
  click_logo(DEP_NETELLER);
  // One below the smallest deposit of 20, so the first OK ends in an error box.
  type(cashier->field(DEP_NETELLER, cashier_field::amount), "19");
  // Counted after the page is set up, so every OK below is measured against the same number.
  const size_t before = lobby.sent.size();
  ok();
  EXPECT_EQ(lobby.boxes.back().caption, "Error");
  type(cashier->field(DEP_NETELLER, cashier_field::amount), "30");
  type(cashier->field(DEP_NETELLER, cashier_field::account), "123456789012");
  // Five digits instead of six. The rejected code is emptied, while the amount and the account
  // stay for another try.
  type(cashier->field(DEP_NETELLER, cashier_field::secure_id), "12345");
  ok();
  EXPECT_EQ(lobby.boxes.back().text, "Neteller secureid should have 6 digits!");
  EXPECT_EQ(cashier->field(DEP_NETELLER, cashier_field::secure_id)->get_value(), "");
  type(cashier->field(DEP_NETELLER, cashier_field::secure_id), "123456");
  // All fields are valid now, so only the answer to the confirmation holds the request back, and
  // the form stays filled.
  lobby.answer = wxID_NO;
  ok();
  EXPECT_EQ(lobby.sent.size(), before);
  EXPECT_EQ(cashier->field(DEP_NETELLER, cashier_field::amount)->get_value(), "30");

  // Five rejected codes: OK disables itself and sends nothing.
  lobby.answer = wxID_YES;
  // The form is valid and the answer is yes, so the count of rejected codes is the only thing left
  // to stop this OK.
  bonus_failures = 5;
  ok();
  EXPECT_EQ(lobby.sent.size(), before);
  EXPECT_FALSE(cashier->ok_button()->IsEnabled());
}

TEST_F(CashierWindow, CardWithdrawalAsksForTheLimitOnce)
{
  info(500000, -2, 0);
  cashier->select_tab(TAB_WITHDRAW);
  click_logo(CASH_CARD);
  // The first choice of the card asks the server for the limit, and OK stays disabled until the
  // answer comes.
  EXPECT_EQ(lobby.sent_ids().back(), MSG_WC_CASH_LIMIT);
  EXPECT_FALSE(cashier->ok_button()->IsEnabled());
  tableEventOut lim = out_record(MSG_WC_CASH_LIMIT);
  // In cents: 80000 is 800 euros, so "900" below is refused and "600" passes.
  lim.w[1] = 80000;
  cashier->on_cashier_record(lim, nullptr, 0);
  EXPECT_TRUE(cashier->ok_button()->IsEnabled());
  EXPECT_EQ(cashier->card_cashout_limit(), 80000);

  type(cashier->field(CASH_CARD, cashier_field::amount), "900");
  ok();
  EXPECT_EQ(lobby.boxes.back().text, "You cannot cashout more than your existing deposits!");
  type(cashier->field(CASH_CARD, cashier_field::amount), "600");
  type(cashier->field(CASH_CARD, cashier_field::card_number), "4111111111111111");
  ok();
  EXPECT_EQ(lobby.boxes.back().caption, "Confirm cashout");
  ASSERT_EQ(lobby.sent.back().header.w[0], MSG_WC_WITHDRAW2);
  int32_t cents = 0;
  std::memcpy(&cents, lobby.sent.back().payload.data(), 4);
  // Cents this time: 600 euros are sent as 60000.
  EXPECT_EQ(cents, 60000);

  // Back to the choice by the tab; choosing the card again sends nothing.
  const size_t n = lobby.sent.size();
  // Selecting the tab that is already open counts as a click on it and returns to the method
  // choice.
  cashier->select_tab(TAB_WITHDRAW);
  EXPECT_EQ(cashier->pages().cash_method, 0);
  click_logo(CASH_CARD);
  // The limit from the first answer is kept, so no second request goes out.
  EXPECT_EQ(lobby.sent.size(), n);
}

TEST_F(CashierWindow, IdentityCheckShowsTheNoticeAndKeepsTheChoice)
{
  // The window is already open with the old flags, so a new one is built to take these up.
  lobby.acc.flags = ACCOUNT_DEPOSIT_CHECK | ACCOUNT_NO_BONUS;
  cashier->Close();
  pump_events();
  cashier = new CDlgCashier(lobby, cause_t::player);
  pump_events();
  EXPECT_FALSE(cashier->claim_button()->IsEnabled());
  EXPECT_FALSE(cashier->bonus_code_field()->IsEnabled());
  cashier->select_tab(TAB_DEPOSIT);
  click_logo(DEP_MB);
  // The click brings up the warning and leaves the method choice open, so there is no form and no
  // OK button.
  EXPECT_EQ(cashier->pages().dep_method, 0);
  EXPECT_EQ(lobby.boxes.back().caption, "Warning");
  EXPECT_FALSE(cashier->ok_button()->IsShown());
}

TEST_F(CashierWindow, TabClickEmptiesAmountsCodesAndSecrets)
{
  info(500000, -2, 0);
  cashier->select_tab(TAB_DEPOSIT);
  click_logo(DEP_C2P);
  type(cashier->field(DEP_C2P, cashier_field::amount), "40");
  type(cashier->field(DEP_C2P, cashier_field::c2p_user), "mara");
  type(cashier->field(DEP_C2P, cashier_field::c2p_pan), "99887766");
  type(cashier->bonus_code_field(), "WELCOME");
  // The same tab again: this resets the page without leaving it. The fields are hidden now but can
  // still be read.
  cashier->select_tab(TAB_DEPOSIT);
  EXPECT_EQ(cashier->pages().dep_method, 0);
  EXPECT_EQ(cashier->field(DEP_C2P, cashier_field::amount)->get_value(), "");
  EXPECT_EQ(cashier->field(DEP_C2P, cashier_field::c2p_pan)->get_value(), "");
  EXPECT_EQ(cashier->bonus_code_field()->get_value(), "");
  // The user name is the one entry that survives the reset; the amount, the card number field and
  // the bonus code do not.
  EXPECT_EQ(cashier->field(DEP_C2P, cashier_field::c2p_user)->get_value(), "mara");
}

TEST_F(CashierWindow, BonusClaimWaitsThenSendsAndTheAnswerReenables)
{
  type(cashier->claim_code_field(), "SPRING10");
  wxCommandEvent e(wxEVT_BUTTON, cashier->claim_button()->GetId());
  // The click sends nothing yet. It takes the code out of the field, disables the button and
  // leaves the claim pending until the timer fires.
  cashier->GetEventHandler()->ProcessEvent(e);
  EXPECT_TRUE(cashier->claim_pending());
  EXPECT_FALSE(cashier->claim_button()->IsEnabled());
  EXPECT_EQ(cashier->claim_code_field()->get_value(), "");
  EXPECT_NE(lobby.sent_ids().back(), MSG_CLAIM_BONUS);
  // Fires the timer by hand, so the test does not have to wait for it.
  cashier->fire_claim_timer();
  ASSERT_EQ(lobby.sent_ids().back(), MSG_CLAIM_BONUS);
  // Read as text up to the first zero, so the payload must hold an end mark after the code.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lobby.sent.back().payload.data())), "SPRING10");

  tableEventOut answer = out_record(MSG_CLAIM_BONUS);
  // With 1 in word 1 the answer adds a failure to the count; the button comes back on even so.
  answer.w[1] = 1;
  cashier->on_cashier_record(answer, nullptr, 0);
  EXPECT_EQ(bonus_failures, 1);
  EXPECT_TRUE(cashier->claim_button()->IsEnabled());
}

TEST_F(CashierWindow, LinksHistoryAndClose)
{
  // Three links but two counters, each at 1 afterwards: one of the commands reaches neither the
  // profile nor the support call.
  cashier->handle_target("sbcmd:1");
  cashier->handle_target("sbcmd:2");
  cashier->handle_target("sbcmd:3");
  EXPECT_EQ(lobby.profile, 1);
  EXPECT_EQ(lobby.support, 1);
  wxCommandEvent e(wxEVT_BUTTON, cashier->history_button()->GetId());
  cashier->GetEventHandler()->ProcessEvent(e);
  ASSERT_EQ(lobby.urls.size(), 1u);
  // Only the end is compared, with the user and session numbers from SetUp(); the start of the
  // address is left open.
  EXPECT_TRUE(lobby.urls[0].EndsWith("transactions.php?userid=4242&sessid=77"));
  cashier->Close();
  // Tells TearDown() that there is nothing left to close.
  cashier = nullptr;
  pump_events();
  // Exactly once, checked after the events of the closing have run.
  EXPECT_EQ(lobby.closed, 1);
}

// In each language the cashier's tabs, labels and buttons fit their boxes:
// nothing is cut with "..." or wraps out of its box.
TEST_F(CashierWindow, EveryLanguageFitsItsLabels)
{
  std::vector<std::string> cuts;
  // The observer writes into the local `cuts`, so it has to be removed before the test returns.
  set_text_cut_observer([&](const text_cut_t& c) {
    cuts.push_back(wxString::Format("%s (%s: %d > %d px)", c.text, c.where, c.needed, c.available).utf8_string());
  });
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    // The texts are laid out when a window is built, so each language gets a new window, opened
    // after the switch.
    cashier->Close();
    pump_events();
    ASSERT_TRUE(set_language(lang));
    cashier = new CDlgCashier(lobby, cause_t::player);
    cashier->Show();
    pump_events();
    info(500000, 1500, 1);
    pump_events();
    EXPECT_TRUE(save_window_screenshot(cashier, std::string("label_fit_cashier_") + lang));
    // Starts at 1 because the window opens on tab 0, which has been drawn already.
    for (int tab = 1; tab < cashier->tabs()->get_tab_count(); ++tab) {
      cashier->select_tab(tab);
      pump_events();
    }
    cashier->select_tab(TAB_DEPOSIT);
    pump_events();
    EXPECT_TRUE(save_window_screenshot(cashier, std::string("label_fit_cashier_deposit_") + lang));
    for (const std::string& c : cuts) ADD_FAILURE() << "cashier (" << lang << "): " << c;
    // Emptied for each language, so that a cut is reported once and under its own language.
    cuts.clear();
  }
  set_text_cut_observer({});
}

// Every amount field of the cashier takes what the player types, decimal
// point included: "50.00" stays 50.00, never 5000.
TEST_F(CashierWindow, AmountFieldsTakeTheDecimalPointAsTyped)
{
  info(500000, -2, 0);
  const struct {
    int tab, method;
  } forms[] = {{TAB_DEPOSIT, DEP_CARD},    {TAB_DEPOSIT, DEP_MB},     {TAB_DEPOSIT, DEP_NETELLER},
               {TAB_DEPOSIT, DEP_C2P},     {TAB_WITHDRAW, CASH_CARD}, {TAB_WITHDRAW, CASH_MB},
               {TAB_WITHDRAW, CASH_NETELLER}, {TAB_WITHDRAW, CASH_C2P}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.method);
    cashier->select_tab(f.tab);
    // Works in each round because the choice is back on show: the loop ends on the account page,
    // and select_tab() opens the next page without a method.
    click_logo(f.method);
    CMyTextCtrl* amount = cashier->field(f.method, cashier_field::amount);
    ASSERT_NE(amount, nullptr);
    ASSERT_TRUE(amount->IsShown());
    // Emptied first, so the value compared below consists of the typed keys alone.
    amount->set_value(wxString());
    if (!focus_for_typing(amount)) GTEST_SKIP() << "no keyboard focus on this display";
    type_keys("50.00", false);
    EXPECT_TRUE(pump_while_not([&] { return amount->get_value() == "50.00"; }, 5000)) << amount->get_value();
    // In cents, 50.00 reads as 5000. With the point lost, the field would hold "5000" and read as
    // 500000.
    EXPECT_EQ(read_typed_amount(amount->get_value(), true).value, 5000);
    cashier->select_tab(TAB_ACCOUNT);
    pump_events();
  }
}

// The fee preview follows what the player types, for a deposit and for a
// withdrawal of every fee kind: the change notice of each keystroke reaches
// the window and the preview is drawn again, right-aligned at its point.
TEST_F(CashierWindow, PreviewFollowsTheAmountTypedForEveryFeeKind)
{
  info(500000, -2, 0);
  struct case_t {
    int tab, method;
    const char* typed;
    // A deposit shows one amount, so its `second` is -1 and is not looked at.
    money_t first, second;  // credited; or debited and received
    const char* shot;
  };
  // The Neteller fee is 2 per cent of what is received, not of what is debited: 10000 / 1.02 gives
  // 9803 after rounding down, where a plain 2 per cent off would give 9800. For 200000 the same
  // sum gives a fee of about 3922, above the limit of 3000, so 197000 is received.
  const case_t cases[] = {
      {TAB_DEPOSIT, DEP_CARD, "750", 75000, -1, "cashier_typed_deposit_card"},
      {TAB_DEPOSIT, DEP_MB, "19", 0, -1, "cashier_typed_deposit_mb"},  // under the smallest deposit
      {TAB_DEPOSIT, DEP_NETELLER, "20", 2000, -1, "cashier_typed_deposit_neteller"},
      {TAB_DEPOSIT, DEP_C2P, "1000", 100000, -1, "cashier_typed_deposit_c2p"},
      {TAB_WITHDRAW, CASH_CARD, "50", 5000, 4615, "cashier_typed_withdraw_card"},            // 3.85 fee
      {TAB_WITHDRAW, CASH_NETELLER, "100", 10000, 9803, "cashier_typed_withdraw_neteller"},  // 2 per cent
      {TAB_WITHDRAW, CASH_NETELLER, "2000", 200000, 197000, nullptr},                       // fee at most 30
      {TAB_WITHDRAW, CASH_MB, "50", 5000, 5000, "cashier_typed_withdraw_mb"},               // no fee
      {TAB_WITHDRAW, CASH_C2P, "49", 0, 0, "cashier_typed_withdraw_c2p"},                   // under the bounds
  };
  // The fallback of (-1, -1) marks a missing entry, so a skin without the position fails here and
  // not in the comparisons below.
  const wxPoint credited = cashier->skin_pos("cashier", "pos_dep_credited", wxPoint(-1, -1));
  ASSERT_NE(credited, wxPoint(-1, -1)) << "the default skin places the preview";
  int spot = 0;
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.typed);
    // Also resets the page if the tab is the same as in the case before, which brings the logos
    // back for click_logo().
    cashier->select_tab(c.tab);
    click_logo(c.method);
    CMyTextCtrl* amount = cashier->field(c.method, cashier_field::amount);
    click_and_type(amount, c.typed, spot += 40);
    const wxString& preview = cashier->preview_markup();
    if (c.tab == TAB_DEPOSIT) {
      EXPECT_EQ(preview, "Your account will be credited with " + money_of(c.first));
    } else {
      // The two amounts stand together: cents on both or neither.
      const bool even = c.first % 100 != 0 || c.second % 100 != 0;
      // For 5000 and 4615 the second amount has cents, so the first is written with them as well.
      // For 200000 and 197000 neither has any, and both are written without.
      EXPECT_EQ(preview, "/right/Your account will be debited with " + money_of(c.first, even) +
                             "\nand you will receive " + money_of(c.second, even));
    }
    CSceneBitmap* s = cashier->preview_sprite();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_visible());
    // The skin's point is the top right corner. The left edge moves with the length of the text,
    // so it is the sum that has to match.
    EXPECT_EQ(s->x() + s->width(), credited.x);
    EXPECT_EQ(s->y(), credited.y);
    if (c.shot) {
      // Repaints the window at once, so the picture shows the newest preview.
      cashier->Refresh();
      cashier->Update();
      pump_events();
      EXPECT_TRUE(save_window_screenshot(cashier, c.shot));
    }
  }
  // Keys that take characters away are followed too.
  cashier->select_tab(TAB_DEPOSIT);
  click_logo(DEP_NETELLER);
  CMyTextCtrl* amount = cashier->field(DEP_NETELLER, cashier_field::amount);
  click_and_type(amount, "305", spot += 40);
  EXPECT_EQ(cashier->preview_markup(), "Your account will be credited with " + money_of(30500));
  // Takes the 5 off "305", so the preview has to fall from 30500 to 3000 cents.
  press_key(amount, WXK_BACK, "30");
  // The field can hold its new value before the preview is drawn again, hence the second wait.
  EXPECT_TRUE(pump_until([&] { return cashier->preview_markup().Contains(money_of(3000)); }))
      << cashier->preview_markup();
  // Other fields leave the preview alone.
  click_and_type(cashier->field(DEP_NETELLER, cashier_field::account), "1234", spot += 40);
  EXPECT_TRUE(cashier->preview_markup().Contains(money_of(3000)));
}

// The layout file's controls: the window's own text on every page, and each
// method choice's frame and texts with their page only.
TEST_F(CashierWindow, LayoutFileControlsShowWithTheirPages)
{
  EXPECT_EQ(cashier->window_text().GetLabel(), "All amounts are in euros.");
  ASSERT_NE(cashier->window_text().sprite(), nullptr);
  EXPECT_TRUE(cashier->window_text().sprite()->is_visible());
  // true asks for the controls of the deposit choice, false for those of the withdrawal choice.
  ASSERT_EQ(cashier->page_texts(true).size(), 5u);
  ASSERT_EQ(cashier->page_texts(false).size(), 5u);
  ASSERT_EQ(cashier->page_groups(true).size(), 1u);
  EXPECT_EQ(cashier->page_texts(true)[0]->GetLabel(), "Credit or debit card");
  // Placed at the skin's page offset.
  const wxPoint offset = cashier->skin_pos("cashier", "cashier_tab_offs", wxPoint(0, 0));
  // The first summand is the text's own place; the skin's offset moves the whole page.
  EXPECT_EQ(cashier->page_texts(true)[0]->position(), wxPoint(25, 208) + offset);
  // True only if every text has a visible sprite; a text that was never drawn has none and counts
  // as not shown.
  auto shown = [](const std::vector<const CMyStaticText*>& texts) {
    for (const CMyStaticText* t : texts)
      if (!t->sprite() || !t->sprite()->is_visible()) return false;
    return true;
  };
  // Not the opposite of `shown`: one visible text is enough to fail, and a text without a sprite
  // counts as hidden.
  auto hidden = [](const std::vector<const CMyStaticText*>& texts) {
    for (const CMyStaticText* t : texts)
      if (t->sprite() && t->sprite()->is_visible()) return false;
    return true;
  };
  // The window opens on the account page, so neither choice may be seen yet.
  EXPECT_TRUE(hidden(cashier->page_texts(true)));
  EXPECT_TRUE(hidden(cashier->page_texts(false)));
  cashier->select_tab(TAB_DEPOSIT);
  EXPECT_TRUE(shown(cashier->page_texts(true)));
  EXPECT_TRUE(cashier->page_groups(true)[0]->is_shown());
  EXPECT_TRUE(hidden(cashier->page_texts(false)));
  pump_events();
  EXPECT_TRUE(save_window_screenshot(cashier, "cashier_deposit_choice"));
  // Choosing a method replaces the choice by the form, and the frame and texts go with it.
  click_logo(DEP_MB);
  EXPECT_TRUE(hidden(cashier->page_texts(true)));
  EXPECT_FALSE(cashier->page_groups(true)[0]->is_shown());
  cashier->select_tab(TAB_WITHDRAW);
  EXPECT_TRUE(shown(cashier->page_texts(false)));
  EXPECT_TRUE(hidden(cashier->page_texts(true)));
  pump_events();
  EXPECT_TRUE(save_window_screenshot(cashier, "cashier_withdraw_choice"));
  EXPECT_TRUE(cashier->window_text().sprite()->is_visible());
  // The cashier's "CASHIER" heading stands above the tabs on every page.
  ASSERT_NE(cashier->cashier_logo_sprite(), nullptr);
  EXPECT_TRUE(cashier->cashier_logo_sprite()->is_visible());
  wxCommandEvent tab0(wxEVT_COMMAND_LEFT_CLICK, cashier->tabs()->GetId());
  // The control is switched first and the event sent afterwards by hand, so the window handles the
  // click with the new tab already selected.
  cashier->tabs()->select_tab(0);
  tab0.SetEventObject(cashier->tabs());
  cashier->GetEventHandler()->ProcessEvent(tab0);
  EXPECT_TRUE(cashier->cashier_logo_sprite()->is_visible());
}

// Every named style the cashier draws with is in the default skin.
TEST_F(CashierWindow, DefaultSkinCarriesTheCashierStyles)
{
  const ini_file_t skin = load_ini_file(MORVASK_BINARY_DIR "/gfx/skin.ini");
  const ini_section_t* banners = skin.find_section("banners");
  ASSERT_NE(banners, nullptr);
  // Walks the section entry by entry: next() returns the entry at `p` and moves `p` on, and a null
  // `p` ends the list.
  auto has = [banners](const wxString& key) {
    for (auto* p = banners->entries.first(); p;)
      if (banners->entries.next(p).key == key) return true;
    return false;
  };
  for (const char* style : {"cashier_text1", "cashier_regcard", "encrypted", "brackenhall", "cashier_account1",
                            "cashier_account2", "cashier_text2", "cashier_g_info", "cashier_refund", "cashier_resp",
                            "cashier_cvv_text", "cashier_payment", "cashier_cvv1_text", "cashier_credited",
                            "cashier_logo", "cashier_tile_card", "cashier_tile_mb", "cashier_tile_neteller",
                            "cashier_tile_c2p", "cashier_tile_note", "cashier_support", "cashier_support_note"})
    EXPECT_TRUE(has(wxString(style) + "_col")) << style;
  // A group frame is drawn from two entries, so both its border and its fill must be there.
  for (const char* group : {"cashier1", "cashier_g_info", "grouptext"}) {
    EXPECT_TRUE(has(wxString(group) + "_border")) << group;
    EXPECT_TRUE(has(wxString(group) + "_fill")) << group;
  }
}

// The same picture, pixel for pixel.
bool same_picture(const wxImage& x, const wxImage& y)
{
  // A missing picture or one of another size counts as different, so a missing one has to be
  // reported separately, as `open` does below.
  if (!x.IsOk() || !y.IsOk() || x.GetSize() != y.GetSize()) return false;
  // wxImage holds three bytes for each pixel here. Transparency is stored apart and is not
  // compared.
  return std::memcmp(x.GetData(), y.GetData(), size_t(x.GetWidth()) * x.GetHeight() * 3) == 0;
}

// The cashier's heading, its method tiles and the support tile below them
// are written in the player's language: beside the lobby's "KASSE" the
// cashier never reads "CASHIER". Each picture differs from the English one
// wherever its words do (Romanian writes "CARD" too, and the brands stay).
TEST_F(CashierWindow, HeadingAndTilesAreWrittenInTheLanguage)
{
  struct shown_t {
    wxImage heading, card, wallet, support;
  };
  // Opens the cashier in one language and returns copies of its four pictures. The window stays
  // open, so the caller can still take a screenshot of it.
  auto open = [&](const char* lang) {
    shown_t out;
    cashier->Close();
    pump_events();
    EXPECT_TRUE(set_language(lang));
    cashier = new CDlgCashier(lobby, cause_t::player);
    cashier->Show();
    pump_events();
    cashier->select_tab(TAB_DEPOSIT);
    pump_events();
    CSceneBitmap* const shown[] = {cashier->cashier_logo_sprite(), cashier->logo_sprite(DEP_CARD),
                                   cashier->logo_sprite(DEP_MB), cashier->support_sprite(true)};
    // In the same order as `shown`. Each gets a deep copy, because the next call closes the window
    // the pictures come from.
    wxImage* const into[] = {&out.heading, &out.card, &out.wallet, &out.support};
    for (int i = 0; i < 4; ++i) {
      if (!shown[i]) {
        ADD_FAILURE() << "picture " << i << " missing";
        continue;
      }
      EXPECT_TRUE(shown[i]->is_visible()) << i;
      *into[i] = shown[i]->image().image().Copy();
    }
    // The card tile keeps its click.
    CSceneBitmap* card = shown[1];
    if (card) {
      EXPECT_EQ(card->hot_id_at(wxPoint(10, 10)), DEP_CARD);  // from the tile's corner
    }
    return out;
  };
  // Taken first, as the picture that each of the other languages is compared with.
  const shown_t english = open("en");
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    const shown_t other = open(lang);
    EXPECT_FALSE(same_picture(other.heading, english.heading)) << "the heading reads CASHIER";
    EXPECT_FALSE(same_picture(other.support, english.support)) << "the support tile is in English";
    EXPECT_FALSE(same_picture(other.wallet, english.wallet)) << "the e-wallet tile is in English";
    if (std::string(lang) != "ro") {
      EXPECT_FALSE(same_picture(other.card, english.card)) << "the card tile reads CARD";
    }
    // The tiles keep their size.
    EXPECT_EQ(other.card.GetSize(), english.card.GetSize());
    EXPECT_EQ(other.support.GetSize(), english.support.GetSize());
    EXPECT_TRUE(save_window_screenshot(cashier, std::string("cashier_deposit_choice_") + lang));
  }
}

// The card rules a click on the card tile shows: in every language each of
// their lines fits the message box's text width, so no line wraps and
// leaves a word alone under the indented list.
TEST_F(CashierWindow, CardRulesFitTheMessageBoxInEveryLanguage)
{
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    cashier->Close();
    pump_events();
    ASSERT_TRUE(set_language(lang));
    cashier = new CDlgCashier(lobby, cause_t::player);
    cashier->Show();
    pump_events();
    info(500000, -2, 0);
    // Two cards, so the rules contain the indented list as well.
    cards({"4821", "0042"});
    cashier->select_tab(TAB_DEPOSIT);
    // Leaves the rules as the only box to be recorded.
    lobby.boxes.clear();
    click_logo(DEP_CARD);
    ASSERT_EQ(lobby.boxes.size(), 1u);
    const shown_box_t rules = lobby.boxes[0];
    // Drawn as the message box draws it, with and without its width limit.
    auto* limited = new CSceneBitmap(nullptr);
    auto* free = new CSceneBitmap(nullptr);
    text_style_t style("msgbox");
    render_text(limited, false, rules.text, style);
    // Loaded afresh, so that the width limit is the only difference between the two drawings.
    style = text_style_t("msgbox");
    // Without a limit the text breaks only at its own line ends. Equal heights therefore mean that
    // the limited drawing added no line.
    style.maxw = INT_MAX;
    render_text(free, false, rules.text, style);
    EXPECT_EQ(limited->height(), free->height()) << "a line is wider than " << text_style_t("msgbox").maxw
                                                 << " px and wraps:\n" << rules.text;
    // The bitmaps are given back with release(), not with delete.
    limited->release();
    free->release();
    // A real box with the recorded text, for the screenshot only. It is opened with Show(), so the
    // test runs on without an answer.
    auto* box = new CMsgBox(cashier, rules.text, rules.caption, rules.style, cause_t::player);
    box->Show();
    pump_events();
    box->Refresh();
    box->Update();
    pump_events();
    EXPECT_TRUE(save_window_screenshot(box, std::string("cashier_card_rules_") + lang));
    // Destroy() may put off the deletion, so events are pumped to finish it before the next round
    // closes the parent window.
    box->Destroy();
    pump_events();
  }
}

}  // namespace
