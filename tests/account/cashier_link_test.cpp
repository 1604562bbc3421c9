// The relays' side of the cashier: which records reach the window, what a
// result record makes the relay do and in which order, and which parts of
// the window show for each tab and method.
#include "account/cashier_link.h"
#include "account/cashier_view.h"
#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sends, message boxes and opened pages all go into one log, so a test can compare their relative
// order with a single vector comparison. The overrides that log nothing exist only because the
// interface needs them.
class FakeLobby : public CCashierLobby {
public:
  cashier_account_t account() const override { return {}; }
  int32_t get_server_time() const override { return 0; }
  // Only word 0, the message number, is logged; the payload of a request is not looked at here.
  bool send(const cashier_request_t& r) override
  {
    log.push_back("send " + std::to_string(r.header.w[0]));
    return true;
  }
  int message_box(CMyBase*, const wxString& text, const wxString& caption, int style) override
  {
    log.push_back("box " + caption.ToStdString() + " " + std::to_string(style));
    last_text = text;
    return wxID_OK;
  }
  void open_url(const wxString& url) override { log.push_back("url " + url.ToStdString()); }
  void change_profile(CMyBase*) override {}
  void contact_support() override {}
  void cashier_closed() override {}
  std::vector<std::string> log;
  wxString last_text;
};

// The header is value-initialised, so each word a test does not set is zero. Word 3 is the low
// half of the reference ID, which is why only the rows that care about a reference pass it.
tableEventOut record(int msg, int status, int w3 = 0)
{
  tableEventOut h{};
  h.w[0] = msg;
  h.w[1] = status;
  h.w[3] = w3;
  return h;
}

TEST(CashierRelay, ResultOrderCardsThenBoxThenPage)
{
  struct row_t {
    const char* name;
    tableEventOut h;
    std::string payload;
    std::vector<std::string> log;
  };
  // The NULs are appended one by one because a literal with a NUL inside would be cut there when
  // turned into a std::string. Each of the three texts, the last included, must carry its own
  // terminator.
  const std::string s3d = std::string("https://acs.example/auth") + '\0' + "PAREQ" + '\0' + "MD1" + '\0';
  const std::string sid = std::string("ab12CD") + '\0';
  // Each log lists the expected calls in order: the card request goes out before the box opens,
  // and the page opens only after the box. A step that must not happen is simply absent, so a
  // rejected bonus code has no send and the payment page has no box.
  const std::vector<row_t> rows = {
      {"card deposit recorded", record(MSG_WC_DEPOSIT, 0, 9), "", {"send 1136", "box Success 2052"}},
      {"card deposit, bad bonus code: no cards", record(MSG_WC_DEPOSIT, -1001), "", {"box Error 516"}},
      {"3-D Secure step", record(MSG_TKVR_DEPOSIT, 1), s3d,
       {"send 1136", "box Information 2052", "url file:///page"}},
      {"payment page, no box", record(MSG_MB_DEPOSIT, 1), sid,
       {"url https://pay.example/app/payment.pl?sid=ab12CD"}},
      {"hostile sid: error, no page", record(MSG_MB_DEPOSIT, 1), std::string("a&b") + '\0', {"box Error 516"}},
      {"withdrawal", record(MSG_WC_WITHDRAW2, 0, 3), "", {"send 1136", "box Success 2052"}},
      {"neteller withdrawal", record(MSG_NETELLER_WITHDRAW, 0), "", {"box Success 2052"}},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.name);
    FakeLobby lobby;
    // Stands in for the code that writes the 3-D Secure page. Its checks show that the payload was
    // split in the order address, PaReq, MD; a call made for another row would fail them, since no
    // other payload holds these texts.
    const auto writer = [](const wxString& a, const wxString& p, const wxString& m) {
      EXPECT_EQ(a, "https://acs.example/auth");
      EXPECT_EQ(p, "PAREQ");
      EXPECT_EQ(m, "MD1");
      return wxString("file:///page");
    };
    CCashierResults relay;
    EXPECT_TRUE(relay.relay(lobby, r.h, r.payload.data(), r.payload.size(), writer, "pay.example"));
    EXPECT_EQ(lobby.log, r.log);
  }
}

// The deposit is recorded, and approved while the first box is still open
// (its modal loop delivers the record): the second box waits for the first.
TEST(CashierRelay, ResultsInARowShowOneBoxAtATime)
{
  // Plays the part of a modal loop: while the first box is open, its message_box hands a second
  // record to the same relay. The open counter would reach 2 if the relay showed the nested box at
  // once.
  struct NestingLobby : FakeLobby {
    CCashierResults* relay = nullptr;
    int open = 0, most_open = 0;
    int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) override
    {
      most_open = std::max(most_open, ++open);
      FakeLobby::message_box(owner, text, caption, style);
      // Two entries, the send and this box, exist only during the first box. When the second one
      // is logged the size is already 4, so the approval is not delivered again and the nesting
      // ends.
      if (log.size() == 2) {  // the approval arrives inside the first box
        tableEventOut approved = record(MSG_WC_DEPOSIT_STATUS, 3);
        approved.w[2] = 5000;
        // The nested call returns true although no box has been shown yet: the record is accepted
        // and kept, which waiting() reports as 1.
        EXPECT_TRUE(relay->relay(*this, approved, nullptr, 0, {}, "h"));
        EXPECT_EQ(relay->waiting(), 1u);
        log.push_back("first box closed");
      }
      // Must come after the nested relay call, or an overlapping box would go unnoticed in
      // most_open.
      --open;
      return wxID_OK;
    }
  } lobby;
  CCashierResults relay;
  lobby.relay = &relay;
  EXPECT_TRUE(relay.relay(lobby, record(MSG_WC_DEPOSIT, 0, 1), nullptr, 0, {}, "h"));
  EXPECT_EQ(lobby.most_open, 1);
  // The outer relay call shows what was queued before it returns, so nothing is left for a later
  // call to pick up.
  EXPECT_EQ(relay.waiting(), 0u);
  EXPECT_EQ(lobby.log, (std::vector<std::string>{"send 1136", "box Success 2052", "first box closed",
                                                 "box Deposit success 4"}));
}

TEST(CashierRelay, StateRecordsAreNotResults)
{
  FakeLobby lobby;
  // These records carry data for the window, so the relay must return false and leave the lobby
  // alone, with no box and no send.
  for (int msg : {MSG_CASHIER_INFO, MSG_CASHIER_LIMIT, MSG_REGISTERED_CARDS, MSG_WC_CASH_LIMIT, MSG_CLAIM_BONUS}) {
    EXPECT_TRUE(is_cashier_state_record(msg)) << msg;
    EXPECT_FALSE(CCashierResults().relay(lobby, record(msg, 0), nullptr, 0, {}, "h")) << msg;
  }
  for (int msg : {MSG_WC_DEPOSIT, MSG_TRANSFER, MSG_MB_WITHDRAW}) EXPECT_FALSE(is_cashier_state_record(msg));
  // MSG_TRANSFER falls in neither group: it is no state record, and the relay does not take it as
  // a result either.
  EXPECT_FALSE(CCashierResults().relay(lobby, record(MSG_TRANSFER, 0), nullptr, 0, {}, "h"));
  EXPECT_TRUE(lobby.log.empty());
}

TEST(CashierView, VisibilityTable)
{
  struct row_t {
    int tab, dep, cash, flags;
    bool age, info, ok, account, dep_choice, cash_choice, card_notes, method_info;
    int logo;
  };
  // Each check flag blocks the OK button for its own direction only: ACCOUNT_WITHDRAW_CHECK leaves
  // a Click2Pay deposit enabled but disables a Moneybookers withdrawal. The logo column uses the
  // deposit constant for that withdrawal too, so CASH_MB expects DEP_MB, while a card deposit
  // expects no logo.
  const row_t rows[] = {
      // tab dep   cash  flags   age  info  ok    acct  dch   cch   card  minfo logo
      {0, 0, 0, 0, true, false, false, true, false, false, false, false, 0},
      {1, 0, 0, 0, false, false, false, false, true, false, false, false, 0},
      {1, DEP_CARD, 0, 0, true, true, true, false, false, false, true, false, 0},
      {1, DEP_NETELLER, 0, 0, true, true, true, false, false, false, false, true, DEP_NETELLER},
      {1, DEP_MB, 0, ACCOUNT_DEPOSIT_CHECK, true, true, false, false, false, false, false, true, DEP_MB},
      {1, DEP_C2P, 0, ACCOUNT_WITHDRAW_CHECK, true, true, true, false, false, false, false, true, DEP_C2P},
      {2, 0, 0, 0, false, false, false, false, false, true, false, false, 0},
      {2, 0, CASH_CARD, 0, true, true, true, false, false, false, true, true, CASH_CARD},
      {2, 0, CASH_MB, ACCOUNT_WITHDRAW_CHECK, true, true, false, false, false, false, false, true, DEP_MB},
      {2, DEP_CARD, 0, 0, false, false, false, false, false, true, false, false, 0},  // other tab's method
      {3, DEP_CARD, CASH_CARD, 0, false, false, false, false, false, false, false, false, 0},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << "tab " << r.tab << " dep " << r.dep << " cash " << r.cash << " flags "
                                    << r.flags);
    cashier_pages_t p;
    p.tab = r.tab;
    p.dep_method = r.dep;
    p.cash_method = r.cash;
    const cashier_visibility_t v = cashier_visibility(p, r.flags);
    EXPECT_EQ(v.age_picture, r.age);
    EXPECT_EQ(v.form_info, r.info);
    EXPECT_EQ(v.ok, r.ok);
    EXPECT_EQ(v.account_page, r.account);
    EXPECT_EQ(v.deposit_choice, r.dep_choice);
    EXPECT_EQ(v.withdraw_choice, r.cash_choice);
    EXPECT_EQ(v.card_notes, r.card_notes);
    EXPECT_EQ(v.method_info, r.method_info);
    EXPECT_EQ(v.method_logo, r.logo);
    EXPECT_EQ(v.transfer_page, r.tab == TAB_TRANSFER);
  }
}

}  // namespace
