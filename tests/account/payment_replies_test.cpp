/*
 * Feeds hand-made server replies to the cashier handlers and compares the resulting box text,
 * caption, style and link address. A reply is a header of words, with the message id in word 0 and
 * the status in word 1, plus for some messages a payload of NUL-terminated texts. Plain status
 * replies go through one table; payment page and status messages with a payload have tests of
 * their own. The fixture isolates the global failure counter between tests.
 */
#include "account/payment_replies.h"

#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a reply header by word number, so an argument's position is its word: header(msg, 0, 5,
// 9) puts 5 in word 2 and 9 in word 3.
tableEventOut header(int msg, int w1 = 0, int w2 = 0, int w3 = 0, int w4 = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.w[1] = w1;
  h.w[2] = w2;
  h.w[3] = w3;
  h.w[4] = w4;
  return h;
}

// bonus_failures is a global shared with the handlers' code. Each test starts with it at zero and
// puts the old value back, so results do not depend on the order of tests.
class PaymentReplies : public testing::Test {
protected:
  void SetUp() override { saved_ = bonus_failures; bonus_failures = 0; }
  void TearDown() override { bonus_failures = saved_; }
  int saved_ = 0;
};

// One reply and its expected box. The text is UTF-8, because some rows hold a euro sign, and is
// converted before it is compared.
struct row_t {
  cashier_result_t (*handler)(const tableEventOut&);
  int msg;
  int status;
  const char* text;
  const char* caption;
  int style;
};

TEST_F(PaymentReplies, ResultTables)
{
  const char* unexpected = "Unexpected error while processing your request.\nPlease contact technical support.";
  const char* unknown = "Unknown error. Please contact support!";
  // Status codes have no common meaning across handlers: -10 is the missing deposit for a Neteller
  // cashout, but falls to the unexpected error for a Click2Pay cashout, which uses -6 for it.
  // Amounts are in hundredths, so 5 in word 2 reads as 0.05, and the 9 in word 3 gives the
  // reference MB9 or C2P9.
  const row_t rows[] = {
      // Neteller: the reference sits in words 2 and 3 (here 5 and 0; words 3/4 would say 0 and 9).
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, 0, "Your deposit has been recorded. Your reference ID for this transaction is N5", "Success", 2052},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, -1, "Your Neteller Account or Secure ID are invalid.\nPlease try again.", "Error", 516},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, -2, "Your Neteller Account or Secure ID are invalid.\nPlease try again.", "Error", 516},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, -3, "Amount of deposit is invalid.", "Error", 516},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, -5, "Amount exceeds your remaining limit!", "Error", 516},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, 7, unexpected, "Error", 516},
      {OnSrv_NetellerDeposit, MSG_NETELLER_DEPOSIT, -1001, "The bonus code you entered needs a minimum deposit amount!", "Error", 516},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, 0, "Your cashout has been recorded. Your reference ID for this transaction is N5", "Success", 2052},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, -1, "The Neteller Account you specified is invalid.\nPlease try again.", "Error", 516},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, -3, "Amount of cashout is invalid.", "Error", 516},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, -5, "Amount exceeds your remaining limit!", "Error", 516},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, -10, "You cannot withdraw without having deposited first!", "Error", 516},
      {OnSrv_NetellerWithdraw, MSG_NETELLER_WITHDRAW, -2, unexpected, "Error", 516},
      {OnSrv_MBWithdraw, MSG_MB_WITHDRAW, 0, "Your transaction has been recorded with ID: MB9\nYou will receive an email on completion.", "Success", 2052},
      {OnSrv_MBWithdraw, MSG_MB_WITHDRAW, -1, "The email address you specified is invalid.\nThe transaction has been cancelled.", "Error", 516},
      {OnSrv_MBWithdraw, MSG_MB_WITHDRAW, -3, "The cashout amount is out of bounds!", "Error", 516},
      {OnSrv_MBWithdraw, MSG_MB_WITHDRAW, -10, "You cannot withdraw without having deposited first!", "Error", 516},
      {OnSrv_MBWithdraw, MSG_MB_WITHDRAW, -6, unknown, "Error", 516},
      {OnSrv_MBDepositStatus, MSG_MB_DEPOSIT_STATUS, 3, "Your deposit has been approved.\n/center/Amount: \u20ac0.05\nReference ID: MB9\n/left/Thank you for playing with us!", "Success", 4},
      {OnSrv_MBDepositStatus, MSG_MB_DEPOSIT_STATUS, 4, "Your deposit failed.\n/center/Amount: \u20ac0.05\nReference ID: MB9\n/left/If you have questions, please contact support!", "Error", 516},
      {OnSrv_MBDepositStatus, MSG_MB_DEPOSIT_STATUS, 6, "Your deposit has been timed out at our site\nand has been cancelled!\nIf you have questions, please contact support!\n/center/Reference ID: MB9", "Error", 516},
      {OnSrv_MBDepositStatus, MSG_MB_DEPOSIT_STATUS, 0, unknown, "Error", 516},
      {OnSrv_C2PDeposit, MSG_C2P_DEPOSIT, 0, "Your deposit has been recorded. Your reference ID for this transaction is C2P9", "Success", 2052},
      {OnSrv_C2PDeposit, MSG_C2P_DEPOSIT, -2, "Your Click2Pay username or PAN are invalid.\nPlease try again.", "Error", 516},
      {OnSrv_C2PDeposit, MSG_C2P_DEPOSIT, -3, "Amount of deposit is invalid.", "Error", 516},
      {OnSrv_C2PDeposit, MSG_C2P_DEPOSIT, -5, "Amount exceeds your remaining limit!", "Error", 516},
      {OnSrv_C2PDeposit, MSG_C2P_DEPOSIT, -9, unexpected, "Error", 516},
      {OnSrv_C2PWithdraw, MSG_C2P_WITHDRAW, 0, "Your cashout has been recorded. Your reference ID for this transaction is C2P9", "Success", 2052},
      {OnSrv_C2PWithdraw, MSG_C2P_WITHDRAW, -1, "The Click2Pay username you specified is invalid.\nPlease try again.", "Error", 516},
      {OnSrv_C2PWithdraw, MSG_C2P_WITHDRAW, -6, "You cannot withdraw without having deposited first!", "Error", 516},
      {OnSrv_C2PWithdraw, MSG_C2P_WITHDRAW, -10, unexpected, "Error", 516},
  };
  for (const row_t& row : rows) {
    SCOPED_TRACE(std::to_string(row.msg) + " status " + std::to_string(row.status));
    cashier_result_t r = row.handler(header(row.msg, row.status, row.msg == MSG_MB_DEPOSIT_STATUS ? 5 : 5, 9, 0));
    // Neteller replies carry the reference one word earlier, so the handler runs again with 5, 0,
    // 9 in words 2 to 4 and the first result is dropped. A handler reading words 3 and 4 would not
    // produce N5.
    if (row.msg == MSG_NETELLER_DEPOSIT || row.msg == MSG_NETELLER_WITHDRAW)
      r = row.handler(header(row.msg, row.status, 5, 0, 9));
    EXPECT_EQ(r.text, wxString::FromUTF8(row.text));
    EXPECT_EQ(r.caption, row.caption);
    EXPECT_EQ(r.style, row.style);
    // None of these replies opens a page; a filled address is expected only from the deposit
    // tested next.
    EXPECT_TRUE(r.url.empty());
  }
}

TEST_F(PaymentReplies, MoneybookersPaymentPageOnlyForATokenSid)
{
  const std::string sid = "0a1B2c3D";
  // Status 1 means the payload holds the session id for the payment page. The length passed counts
  // the closing NUL, which must not end up in the address.
  cashier_result_t r = OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 1), sid.c_str(), sid.size() + 1, "pay.example");
  EXPECT_TRUE(r.text.empty());
  EXPECT_EQ(r.url, "https://pay.example/app/payment.pl?sid=0a1B2c3D");
  // Without the NUL the text runs to the payload's end.
  EXPECT_EQ(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 1), sid.data(), sid.size(), "pay.example").url,
            "https://pay.example/app/payment.pl?sid=0a1B2c3D");
  // The id is pasted into a query string, so it must be letters and digits throughout: "a&b=c"
  // would add a parameter of its own, and an empty id would lead to a page without a session. A
  // refused id gives the unknown error text instead of an address.
  for (const std::string& bad : {std::string("a&b=c"), std::string("x y"), std::string("../x"), std::string("")}) {
    SCOPED_TRACE(bad);
    cashier_result_t refused = OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 1), bad.c_str(), bad.size() + 1, "pay.example");
    EXPECT_TRUE(refused.url.empty());
    EXPECT_EQ(refused.text, "Unknown error. Please contact support!");
  }
  // A missing payload and an empty host each leave the address empty, even though the status is 1.
  EXPECT_TRUE(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 1), nullptr, 0, "pay.example").url.empty());
  EXPECT_TRUE(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 1), sid.c_str(), sid.size() + 1, "").url.empty());
  EXPECT_EQ(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, 0, 0, 3), nullptr, 0, "pay.example").caption, "Success");
  EXPECT_EQ(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, -3), nullptr, 0, "x").text,
            "The deposit amount cannot be less than the minimum!");
  EXPECT_EQ(OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, -5), nullptr, 0, "x").text,
            "The deposit amount cannot be more than the maximum!");
}

// Builds a payload with a NUL after each text, the last one included. Empty texts keep their
// place: {"E", "", "help"} becomes the 8 bytes E, NUL, NUL, h, e, l, p, NUL.
std::string texts(std::initializer_list<std::string> parts)
{
  std::string out;
  for (const std::string& p : parts) out += p + '\0';
  return out;
}

TEST_F(PaymentReplies, NetellerStatusTextsAndHelpLink)
{
  // Here the amount is in word 2 and the reference in word 3, unlike the Neteller deposit reply.
  // 2500 hundredths print as 25 without decimals, and success needs no payload.
  cashier_result_t ok = status_neteller(header(MSG_NETELLER_STATUS, 0, 2500, 4, 0), nullptr, 0);
  EXPECT_EQ(ok.text, wxString::FromUTF8("/center/Your deposit has been approved.\nAmount: \u20ac25\nReference ID: N4\n/left/Thank you for playing with us!"));
  EXPECT_EQ(ok.caption, "Success");
  EXPECT_EQ(ok.style, 4);
  const wxString failed = wxString::FromUTF8("/center/Your deposit failed.\nAmount: \u20ac25\nReference ID: N4\n");

  // The three texts are the error, the link address and the link name. With no address the name
  // "help" has nothing to point to, so only the error line appears.
  std::string p = texts({"E", "", "help"});
  cashier_result_t r = status_neteller(header(MSG_NETELLER_STATUS, -1, 2500, 4), p.data(), p.size());
  EXPECT_EQ(r.text, failed + "Neteller error: E\n");
  EXPECT_EQ(r.style, 516);

  // An empty error leaves out its whole line. The bar in the name gets a backslash because a bare
  // one separates the fields of the link mark-up.
  p = texts({"", "https://help.example/x", "a|b"});
  r = status_neteller(header(MSG_NETELLER_STATUS, -1, 2500, 4), p.data(), p.size());
  EXPECT_EQ(r.text, failed + "[l|name=a\\|b|href=https://help.example/x|color=#ffffff|bold=1]\n");

  // Hostile texts cannot plant mark-up or leave the link.
  p = texts({"[b]bold", "https://h.example/a]|href=sbcmd:1", "x]y"});
  // Each place has its own escaping. Brackets in the error get a backslash; in the name "x]y" the
  // bracket becomes its full-width form; in the address it becomes %5D and the bar gets a
  // backslash. Status 3 is a failure here, although Moneybookers and Click2Pay use it for an
  // approved deposit.
  r = status_neteller(header(MSG_NETELLER_STATUS, 3, 2500, 4), p.data(), p.size());
  EXPECT_EQ(r.caption, "Error");
  EXPECT_EQ(r.text, failed + "Neteller error: \\[b\\]bold\n" +
                        wxString::FromUTF8("[l|name=x\uff3dy|href=https://h.example/a%5D\\|href=sbcmd:1|color=#ffffff|bold=1]\n"));

  // Only web addresses become links.
  p = texts({"", "sbcmd:1", "click"});
  // The address does not start as a web address, so the name "click" is dropped along with it and
  // just the failure text is left.
  r = status_neteller(header(MSG_NETELLER_STATUS, -1, 2500, 4), p.data(), p.size());
  EXPECT_EQ(r.text, failed);
  // A payload cut inside the second text: what is there is used, nothing more.
  p = std::string("E\0https://x", 11);
  r = status_neteller(header(MSG_NETELLER_STATUS, -1, 2500, 4), p.data(), p.size());
  EXPECT_EQ(r.text, failed + "Neteller error: E\n[l|name=|href=https://x|color=#ffffff|bold=1]\n");
}

TEST_F(PaymentReplies, ClickToPayStatus)
{
  // Click2Pay reports approval as 3 and treats 0 as a failure, the reverse of the Neteller status
  // above.
  cashier_result_t ok = status_c2p(header(MSG_C2P_STATUS, 3, 100, 2), nullptr, 0);
  EXPECT_EQ(ok.caption, "Success");
  EXPECT_EQ(ok.style, 4);
  EXPECT_EQ(ok.text, wxString::FromUTF8("/center/Your deposit has been approved.\nAmount: \u20ac1\nReference ID: C2P2\n/left/Thank you for playing with us!"));
  const std::string err = "no [funds]";
  cashier_result_t r = status_c2p(header(MSG_C2P_STATUS, 0, 100, 2), err.c_str(), err.size() + 1);
  EXPECT_EQ(r.caption, "Error");
  EXPECT_EQ(r.text, wxString::FromUTF8("/center/Your deposit failed.\nAmount: \u20ac1\nReference ID: C2P2\nClick2Pay error: no \\[funds\\]\n"));
  // One byte that is only the terminator counts as an empty error, so no error line is added.
  EXPECT_EQ(status_c2p(header(MSG_C2P_STATUS, 0, 100, 2), "", 1).text,
            wxString::FromUTF8("/center/Your deposit failed.\nAmount: \u20ac1\nReference ID: C2P2\n"));
}

TEST(AlnumToken, OnlyLettersAndDigits)
{
  EXPECT_TRUE(is_alnum_token("abcXYZ019"));
  EXPECT_FALSE(is_alnum_token(""));
  EXPECT_FALSE(is_alnum_token("a-b"));
  // The accented letter is a letter in Unicode but is still refused: the token is limited to
  // ASCII, which can go into an address without encoding.
  EXPECT_FALSE(is_alnum_token(wxString::FromUTF8("\u00e1")));
}

}  // namespace
