// The account creation, account activation and player transfer dialogs on
// real windows under the test display, with links that record what the
// dialogs send and answer their boxes: the checks with their boxes and
// focus, the records, the waiting states and every way out of them.
#include "account/cashier_replies.h"
#include "account/country_tables.h"
#include "account/dlg_activate.h"
#include "account/dlg_register.h"
#include "account/dlg_transfer.h"
#include "account/notice_texts.h"
#include "app/language.h"
#include "app/settings.h"
#include "common/codepage.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/static_text.h"
#include "controls/text_ctrl.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/account_dialog_fixture.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both links in one: the account dialogs' and the cashier's lobby.
class FakeLink : public CAccountLink, public CCashierLobby, public DialogRecorder {
public:
  // Tests clear link.connected to make a send fail. A failed send adds nothing to link.sent, so
  // its size counts the records that really went out.
  bool send(const cashier_request_t& r) override { return record_send(r.header, r.payload); }
  int message_box(CMyBase*, const wxString& text, const wxString& caption, int style) override
  {
    // The returned value is what the dialog takes as the user's answer. Tests choose it through
    // link.answer, which has to be set before the step that opens the box.
    return record_box(text, caption, style);
  }
  cashier_account_t account() const override { return acc; }
  int32_t get_server_time() const override { return 0; }
  void open_url(const wxString&) override {}
  void change_profile(CMyBase*) override {}
  void contact_support() override {}
  void cashier_closed() override {}

  cashier_account_t acc;
};

// Builds a reply with the message id in w[0] and up to two values behind it; the other words are
// zero and there is no payload. The event is processed before this returns, so callers can check
// the outcome at once.
void deliver(CDlgBase* to, int msg, int w1, int w2 = 0)
{
  tableEventOut h{};
  h.w[0] = msg;
  h.w[1] = w1;
  h.w[2] = w2;
  wxServerEvent e(h, nullptr, 0);
  // As the lobby does: the dialog registered for the id gets it.
  ASSERT_EQ(find_waiter(msg), to);
  to->GetEventHandler()->ProcessEvent(e);
}

// Unlike a reply, this event goes straight to the dialog without a look at the registered waiters.
void link_lost(CDlgBase* d)
{
  wxPokerEvent e(POKER_EVT_DISCONNECTED);
  d->GetEventHandler()->ProcessEvent(e);
}

// The event is handed directly to the dialog's handler, so it arrives even while the window is
// disabled. That is what lets a test press OK during a wait.
void press(CDlgBase* d, int id)
{
  wxCommandEvent e(wxEVT_BUTTON, id);
  d->GetEventHandler()->ProcessEvent(e);
}

class AccountDialogs : public AccountDialogFixture {
protected:
  // gtest builds a new fixture object for each test, so every test starts with a fresh link.
  FakeLink link;
};

// --- account creation ----------------------------------------------------------------

class Register : public AccountDialogs {
protected:
  // The caller has to Destroy() the returned dialog.
  CDlgRegister* open()
  {
    auto* d = new CDlgRegister(nullptr, cause_t::player, link);
    d->Show();
    pump_events();  // the country's state list follows the posted choice
    return d;
  }
  // Fills in a form that passes all checks, so a test can then spoil one entry and know which
  // check answers. The country is left as it is.
  void fill(CDlgRegister* d, const wxString& name = "ana")
  {
    d->edit(register_field::name)->set_value(name);
    d->edit(register_field::password)->set_value("secret1");
    d->confirm_edit()->set_value("secret1");
    d->edit(register_field::first_name)->set_value("Ana");
    d->edit(register_field::last_name)->set_value("Pop");
    d->edit(register_field::street)->set_value("Str. Lunga 5");
    d->edit(register_field::city)->set_value("Cluj");
    d->edit(register_field::zip)->set_value("400001");
    d->edit(register_field::email)->set_value("ana@example.com");
    // The blanks and the tab are there on purpose: the record must carry the referrer without
    // them.
    d->edit(register_field::referrer)->set_value("  bob@example.com\t");
    d->age_box()->set_checked(true);
  }
  void choose_country(CDlgRegister* d, const char* name)
  {
    const int row = d->country_list()->find_string(wxString::FromUTF8(name));
    // Stops before an unknown name could select a negative row.
    ASSERT_GE(row, 0) << name;
    d->country_list()->set_selection(row);
    // The choice event is sent by hand so that the dialog reacts to the new row within this call,
    // for example by emptying the state list for a country without states.
    wxCommandEvent e(wxEVT_COMBOBOX, 1012);
    d->GetEventHandler()->ProcessEvent(e);
  }
};

TEST_F(Register, OpensOnTheCountryOfTheLanguage)
{
  // The "de" row shows the fallback: Germany is in the country list, yet the dialog opens on the
  // United States.
  const struct {
    const char* language;
    const char* country;
    const char* label;
    int states;
    const char* first;
  } cases[] = {
      {"en", "United States", "*State:", 52, "Alabama"},
      {"ro", "Rom\u00e2nia", "*Jude\u021b:", 42, "Alba"},
      {"hu", "Magyarorsz\u00e1g", "*Megye:", 19, "B\u00e1cs-Kiskun"},
      {"de", "United States", "*State:", 52, "Alabama"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language must be set before the dialog is made, because the starting country depends on
    // it.
    set_language(c.language);
    CDlgRegister* d = open();
    EXPECT_EQ(d->country_list()->get_count(), 240);
    EXPECT_EQ(d->country_list()->get_string_selection(), wxString::FromUTF8(c.country));
    EXPECT_EQ(d->state_label()->GetLabel(), wxString::FromUTF8(c.label));
    EXPECT_EQ(d->state_list()->get_count(), c.states);
    EXPECT_EQ(d->state_list()->get_value(), wxString::FromUTF8(c.first));
    EXPECT_TRUE(d->state_list()->IsEnabled());
    if (std::string(c.language) == "en") {
      fill(d);
      d->Hide();  // mapped again, so that the screen shows this window
      d->Show();
      pump_events();
      EXPECT_TRUE(save_window_screenshot(d, "account_register"));
    }
    d->Destroy();
    // Gives a deferred deletion the chance to finish before the next language's dialog opens.
    pump_events();
  }
}

TEST_F(Register, ChecksStopAtTheFirstFaultAndSendNothing)
{
  CDlgRegister* d = open();
  fill(d);
  d->age_box()->set_checked(false);
  press(d, wxID_OK);
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0].text, "You have to be 18 years of age or older\nto play poker !");
  EXPECT_EQ(link.boxes[0].style, 516);

  d->age_box()->set_checked(true);
  d->confirm_edit()->set_value("secret2");
  press(d, wxID_OK);
  EXPECT_EQ(link.boxes.back().text, "The passwords you entered do not match!");
  // A mismatch empties both password fields and leaves the other entries alone.
  EXPECT_EQ(d->edit(register_field::password)->get_value(), "");
  EXPECT_EQ(d->confirm_edit()->get_value(), "");
  EXPECT_EQ(d->edit(register_field::first_name)->get_value(), "Ana");

  // Filling again restores the two emptied passwords, which leaves the two-letter name as the only
  // fault.
  fill(d, "an");
  press(d, wxID_OK);
  EXPECT_EQ(link.boxes.back().text, "Player names must have at least 3 characters!");
  EXPECT_TRUE(link.sent.empty());
  EXPECT_FALSE(d->waiting());
  d->Destroy();
}

TEST_F(Register, SendsTheFormWaitsAndActsOnEveryResult)
{
  CDlgRegister* d = open();
  fill(d);
  choose_country(d, "Germany");
  EXPECT_FALSE(d->state_list()->IsEnabled());
  EXPECT_EQ(d->state_label()->GetLabel(), "");
  EXPECT_EQ(d->state_list()->get_count(), 0);

  // A failed send is told and leaves the form usable.
  link.connected = false;
  press(d, wxID_OK);
  EXPECT_EQ(link.boxes.back().text, "Not connected. Nothing was sent.");
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());

  link.connected = true;
  press(d, wxID_OK);
  // A size of 1 also proves that the failed attempt before it recorded nothing.
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].header.w[0], MSG_CREATE_ACCOUNT);
  // The doubled "\0" after the street is an empty field, which still takes its place in the
  // record. The literal is split before "400001" because "\0" directly followed by "40" would be
  // read as the single octal escape "\040", a blank.
  const char want[] = "ana\0secret1\0ana@example.com\0Ana\0Pop\0Cluj\0Str. Lunga 5\0\0Germany:DE\0"
                      "400001\0bob@example.com\0";
  // sizeof counts the embedded zeros as well. Taking 1 off drops only the terminator the language
  // adds, so the NUL after the last field stays.
  EXPECT_EQ(link.sent[0].payload, std::string(want, sizeof want - 1));
  EXPECT_TRUE(d->waiting());
  EXPECT_FALSE(d->IsEnabled());
  ASSERT_NE(d->wait_sprite(), nullptr);
  EXPECT_TRUE(d->wait_sprite()->is_visible());
  pump_events();
  EXPECT_TRUE(save_window_screenshot(d, "account_register_waiting"));
  press(d, wxID_OK);  // Enter while waiting sends nothing more
  EXPECT_EQ(link.sent.size(), 1u);

  // Refusals: the box, the form usable, the focus where the fault is.
  const size_t boxes = link.boxes.size();
  deliver(d, MSG_CREATE_ACCOUNT_FAILED, 3);
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());
  EXPECT_EQ(link.boxes.back().text, "The player name you requested is already taken.\nPlease choose another name.");
  // Each reply ends the wait, so the form has to be sent anew for every code.
  for (int code : {2, 7, -1}) {
    press(d, wxID_OK);
    EXPECT_TRUE(d->waiting());
    deliver(d, MSG_CREATE_ACCOUNT_FAILED, code);
    EXPECT_FALSE(d->waiting()) << code;
  }
  // The one extra box belongs to code 3 above.
  EXPECT_EQ(link.boxes.size(), boxes + 1);  // 2, 7 and -1 show nothing

  // A lost link ends the wait.
  press(d, wxID_OK);
  ASSERT_TRUE(d->waiting());
  link_lost(d);
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());

  // Made: No ends like Cancel, Yes goes on to the activation.
  for (int answer : {wxID_NO, wxID_YES}) {
    // The first pass goes on with the dialog still open from the steps above. Answering No ends
    // that one, so the second pass needs a new, filled dialog.
    CDlgRegister* e = d;
    if (answer == wxID_YES) {
      e = open();
      fill(e);
    }
    link.answer = answer;
    press(e, wxID_OK);
    deliver(e, MSG_CREATE_ACCOUNT_RESULT, 0);
    EXPECT_EQ(link.boxes.back().caption, "Success");
    EXPECT_EQ(link.boxes.back().style, 1034);
    // No is reported as wxID_CANCEL, not wxID_NO, so a caller sees the same end as for a cancelled
    // form.
    EXPECT_EQ(e->end_code(), answer == wxID_YES ? wxID_YES : wxID_CANCEL);
    // In the first pass this destroys d itself, which is why d is not destroyed again after the
    // loop.
    e->Destroy();
    pump_events();
  }
  // No waiter may stay registered once the dialogs are gone, or a later reply would be routed to a
  // deleted window.
  EXPECT_EQ(find_waiter(MSG_CREATE_ACCOUNT_RESULT), nullptr);
}

// --- account activation ----------------------------------------------------------------

TEST_F(AccountDialogs, ActivationSendsTheNameAndTheCodeOnce)
{
  auto* d = new CDlgActivate(nullptr, cause_t::player, link);
  d->Show();
  pump_events();
  d->name_edit()->set_value("ab");
  d->code_edit()->set_value("12345");
  press(d, wxID_OK);
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0].text, "Player names must have at least 3 characters!");
  EXPECT_TRUE(link.sent.empty());

  d->name_edit()->set_value("abc");
  link.connected = false;
  press(d, wxID_OK);
  EXPECT_EQ(link.boxes.back().text, "Not connected. Nothing was sent.");
  EXPECT_EQ(d->end_code(), 0);  // still open

  link.connected = true;
  // The leading blank is skipped, the trailing letter ignored, and a number too large for 32 bits
  // is capped at 4294967295.
  d->code_edit()->set_value(" 99999999999x");
  press(d, wxID_OK);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].header.w[0], MSG_VERIFY_EMAIL);
  // The header word is signed, so the capped code has to be read back as unsigned to compare
  // equal.
  EXPECT_EQ(uint32_t(link.sent[0].header.w[1]), 4294967295u);
  // Length 4 takes in the literal's own NUL, which the record carries after the name.
  EXPECT_EQ(link.sent[0].payload, std::string("abc", 4));
  EXPECT_EQ(d->end_code(), wxID_OK);
  d->Destroy();

  d = new CDlgActivate(nullptr, cause_t::player, link);
  press(d, wxID_CANCEL);
  EXPECT_EQ(d->end_code(), wxID_CANCEL);
  // Still the one record from the first dialog, so Cancel sent nothing.
  EXPECT_EQ(link.sent.size(), 1u);
  d->Destroy();
}

// --- player transfer ----------------------------------------------------------------

class Transfer : public AccountDialogs {
protected:
  void SetUp() override
  {
    AccountDialogs::SetUp();
    // Amounts are in hundredths: 10000 is a balance of 100.00. It is set before any dialog opens.
    link.acc.real_money = 10000;
  }
  CDlgTransfer* open(bool real = true)
  {
    // The dialog reads and writes the limit through these two callbacks, which work on the
    // fixture's member. A test can therefore change the limit while the dialog is open and see
    // what a reply stored.
    CDlgTransfer* d = CDlgTransfer::open(nullptr, cause_t::player, link, real, {[this] { return limit; }, [this](money_t v) { limit = v; }});
    // The result is null when another transfer dialog is already open.
    if (d) {
      d->Show();
      pump_events();
    }
    return d;
  }
  void type(CDlgTransfer* d, const wxString& name, const wxString& city, const wxString& amount)
  {
    d->name_edit()->set_value(name);
    d->city_edit()->set_value(city);
    d->amount_edit()->set_value(amount);
  }
  money_t limit = 5000;
};

TEST_F(Transfer, AmountNameAndCityAreCheckedBeforeTheLookup)
{
  CDlgTransfer* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->caption(), wxString::FromUTF8("Real money transfer (limit: \u20ac50)"));
  // The lower of limit and balance decides: 50.01 is 5001 against a limit of 5000, and 100.01 is
  // 10001 against a balance of 10000 although the limit is 20000. The rows with an empty name and
  // city show that the amount is checked first.
  const struct {
    money_t limit;
    const char *name, *city, *amount, *message;
  } cases[] = {
      {5000, "Bogdan", "Iasi", "50.01", "Amount is out of bounds!"},
      {20000, "Bogdan", "Iasi", "100.01", "Amount is out of bounds!"},  // the balance is 100.00
      {5000, "", "", "0", "Amount is out of bounds!"},
      {5000, "", "", "", "Amount is out of bounds!"},
      {5000, " \t", "Iasi", "10", "Please enter the player name!"},
      {5000, "Bogdan", "  ", "10", "Please enter the player's city!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // Takes effect on the open dialog at the next press.
    limit = c.limit;
    type(d, c.name, c.city, c.amount);
    press(d, wxID_OK);
    EXPECT_EQ(link.boxes.back().text, c.message);
    EXPECT_FALSE(d->waiting());
  }
  EXPECT_TRUE(link.sent.empty());

  // One dialog at a time.
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(link.boxes.back().text, "A transfer money window is already open!");
  d->Destroy();
  pump_events();
  // Destroying the dialog also ends its registration for the lookup reply.
  EXPECT_EQ(find_waiter(MSG_TRANSFER_LOOKUP), nullptr);
}

TEST_F(Transfer, LookupConfirmationTransferAndResult)
{
  CDlgTransfer* d = open();
  limit = 5000;
  // 50.00 is exactly the limit of 5000 and is accepted, so the bound is inclusive.
  type(d, "  Bogdan ", " Iasi", "50.00");
  d->Hide();
  d->Show();
  pump_events();
  EXPECT_TRUE(save_window_screenshot(d, "account_transfer"));
  press(d, wxID_OK);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].header.w[0], MSG_TRANSFER_LOOKUP);
  // Name and city are stripped and padded with zeros to fixed widths: 6 + 14 = 20 bytes and 4 + 36
  // = 40 bytes.
  EXPECT_EQ(link.sent[0].payload, std::string("Bogdan") + std::string(14, '\0') + "Iasi" + std::string(36, '\0'));
  EXPECT_TRUE(d->waiting());
  EXPECT_FALSE(d->IsEnabled());

  // Not found: the reason's text, the dialog usable again.
  deliver(d, MSG_TRANSFER_LOOKUP, 0, -2);
  EXPECT_EQ(link.boxes.back().text, transfer_verification_notice);
  EXPECT_TRUE(d->IsEnabled());

  // Found, but No: nothing is sent.
  press(d, wxID_OK);
  link.answer = wxID_NO;
  // A non-zero first value means the player was found, and it is the token the transfer must
  // repeat. The reply above had 0 there and its reason, -2, in the second value.
  deliver(d, MSG_TRANSFER_LOOKUP, 77);
  EXPECT_EQ(link.boxes.back().caption, "Confirm money transfer");
  // The question shows the city with its leading blank as typed, although the record carried it
  // stripped.
  EXPECT_NE(link.boxes.back().text.find("Transfer to:   Bogdan  ( Iasi)"), wxString::npos) << link.boxes.back().text;
  // The two records are the two lookups; answering No added no transfer.
  EXPECT_EQ(link.sent.size(), 2u);

  // Yes: the transfer carries the amount and the lookup's token.
  press(d, wxID_OK);
  link.answer = wxID_YES;
  deliver(d, MSG_TRANSFER_LOOKUP, 77);
  // The third lookup and the transfer make four, so the transfer is at index 3.
  ASSERT_EQ(link.sent.size(), 4u);
  const tableEventIn& t = link.sent[3].header;
  EXPECT_EQ(t.w[0], MSG_TRANSFER);
  EXPECT_EQ(t.w[1], 5000);
  EXPECT_EQ(t.w[2], 1);
  EXPECT_EQ(t.w[3], 77);
  EXPECT_TRUE(link.sent[3].payload.empty());

  // A first value of 0 means success, and the second is the new limit. The dialog stores it
  // through the callback and renews its caption: 12345 is shown as 123.45.
  deliver(d, MSG_TRANSFER, 0, 12345);
  EXPECT_EQ(link.boxes.back().text, "The transfer was successful.");
  EXPECT_EQ(limit, 12345);
  EXPECT_EQ(d->caption(), wxString::FromUTF8("Real money transfer (limit: \u20ac123.45)"));
  EXPECT_EQ(d->amount_edit()->get_value(), "");

  // A refused transfer still brings the new limit.
  deliver(d, MSG_TRANSFER, -1, 999);
  EXPECT_EQ(link.boxes.back().text, "The amount you specified is invalid!");
  EXPECT_EQ(limit, 999);
  d->Destroy();
}

TEST_F(Transfer, FailedSendAndLostLinkLeaveTheDialogUsable)
{
  CDlgTransfer* d = open();
  type(d, "Bogdan", "Iasi", "10");
  link.connected = false;
  press(d, wxID_OK);
  EXPECT_EQ(link.boxes.back().text, "Not connected. Nothing was sent.");
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());

  link.connected = true;
  press(d, wxID_OK);
  ASSERT_TRUE(d->waiting());
  link_lost(d);
  EXPECT_FALSE(d->waiting());
  EXPECT_TRUE(d->IsEnabled());
  // After a lost link the amount stays for another try, whereas a successful transfer empties it.
  EXPECT_EQ(d->amount_edit()->get_value(), "10");

  // Play money: any amount of at least 1, whatever the limit.
  d->Destroy();
  pump_events();
  // The first dialog had to be destroyed before this, since a second one is refused while it is
  // open.
  d = open(false);
  limit = 0;
  type(d, "Bogdan", "Iasi", "250000");
  press(d, wxID_OK);
  // Waiting proves that the amount passed and the lookup was sent, because a refused amount leaves
  // the dialog idle. The limit of 0 would have stopped a real money transfer.
  EXPECT_TRUE(d->waiting());
  EXPECT_EQ(d->caption(), "Play money transfer (no limit)");
  d->Destroy();
}

}  // namespace
