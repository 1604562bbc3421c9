/*
 * Feeds hand-made server records to the cashier's reply handlers and checks what each one turns
 * into: a box with text, caption and style, a request for the registered cards, sometimes a page
 * address, or decoded account data. The handlers are called directly, with a header and, where
 * needed, a raw payload, so no window or connection takes part. Rejected bonus codes also raise
 * the global bonus_failures, which the fixture isolates for each test. Payload tests use short,
 * cut and malformed input, and the last one runs random records through the decoders that read a
 * payload.
 */
#include "account/cashier_replies.h"

#include "account/notice_texts.h"
#include "account/payment_replies.h"
#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// In the result records tested here word 1 is the status, word 2 the amount in cents, and words 3
// and 4 the reference ID. Other records use the words differently: word 1 can be a card count or a
// limit, and word 6 the largest deposit.
tableEventOut header(int msg, int w1 = 0, int w2 = 0, int w3 = 0, int w4 = 0, int w6 = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.w[1] = w1;
  h.w[2] = w2;
  h.w[3] = w3;
  h.w[4] = w4;
  h.w[6] = w6;
  return h;
}

// The failure counter is global and outlives a test, so it is zeroed before each one and put back
// afterwards. Without that, the exact counts expected below would depend on which tests ran
// earlier.
class CashierReplies : public testing::Test {
protected:
  void SetUp() override { saved_ = bonus_failures; bonus_failures = 0; }
  void TearDown() override { bonus_failures = saved_; }
  int saved_ = 0;
};

// The second argument is the index of the low word, and the next word is the high one: 1 and 1
// give 1 + 2^32 = 4294967297. Both halves must be taken as unsigned, or -1 and -1 would not give
// 2^64 - 1. In the last case the low word is at 2 and the high one at 3, so the 9 in word 4 is
// ignored.
TEST_F(CashierReplies, ReferenceIsUnsigned64BitLowWordFirst)
{
  EXPECT_EQ(reference_text(header(0, 0, 0, 1, 1), 3), "4294967297");
  EXPECT_EQ(reference_text(header(0, 0, 0, -1, -1), 3), "18446744073709551615");
  EXPECT_EQ(reference_text(header(0, 0, 5, 0, 9), 2), "5");
}

struct row_t {
  int status;
  const char* text;  // the expected text, or its start when it ends in "..."
  const char* caption;
  int style;
  // Whether the handler should ask for the registered cards again after this status.
  bool cards;
};

// Takes a plain function pointer, so it fits handlers that need only the header. Every row is sent
// with amount 15000 and reference 7, which is where the W7 and TKVR7 in the expected texts come
// from.
void check_rows(const char* what, cashier_result_t (*handler)(const tableEventOut&), int msg,
                std::initializer_list<row_t> rows)
{
  for (const row_t& row : rows) {
    SCOPED_TRACE(std::string(what) + " status " + std::to_string(row.status));
    cashier_result_t r = handler(header(msg, row.status, 15000, 7, 0));
    std::string expected = row.text;
    // The length test comes first because size() - 3 is unsigned and would wrap for a shorter
    // text. It also keeps a bare "..." from matching everything.
    if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0)
      EXPECT_EQ(r.text.utf8_string().substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    else
      EXPECT_EQ(r.text.utf8_string(), expected);
    EXPECT_EQ(r.caption, row.caption);
    EXPECT_EQ(r.style, row.style);
    EXPECT_EQ(r.request_cards, row.cards);
    // None of the handlers in these tables leads to a page, whatever the status.
    EXPECT_TRUE(r.url.empty());
  }
}

// The same status means different things to different handlers: -5 is an exceeded limit for a card
// deposit but a missing first deposit for a withdrawal. The tables must therefore not be merged.
// Card deposits skip the card request only for the three bonus code errors, while the TKVR
// withdrawal rows never ask for it.
TEST_F(CashierReplies, CardProcessorResultTables)
{
  const char* unknown = "Unknown error. Please contact support!";
  check_rows("1137", OnSrv_WCDeposit, MSG_WC_DEPOSIT,
             {{0, "Your deposit has been recorded.\nYour reference ID for this transaction is W7", "Success", 2052, true},
              {1, unknown, "Error", 516, true},
              {-3, "The deposit amount cannot be less than the minimum!", "Error", 516, true},
              {-5, "/center/You cannot deposit more than the available limits:\n\u20ac1,000/day\n\u20ac3,000/week\n\u20ac10,000/month", "Error", 516, true},
              {-7, "Unknown card type", "Error", 516, true},
              {-8, "You have too many attempts in the last 24 hours!", "Error", 516, true},
              {-9, "We cannot accept payments from this country!", "Error", 516, true},
              {-10, "Your card is not registered and you already have 2 cards registered!", "Error", 516, true},
              {-11, "The card processing system is temporarily unavailable. Please retry later.", "Error", 516, true},
              {-99, unknown, "Error", 516, true},
              {-1000, "The bonus code you entered is invalid. Please try again!", "Error", 516, false},
              {-1001, "The bonus code you entered needs a minimum deposit amount!", "Error", 516, false},
              {-1002, "Your existing rights don't allow to use this bonus code!", "Error", 516, false}});
  check_rows("1142", OnSrv_WCWithdraw, MSG_WC_WITHDRAW2,
             {{0, "Your transaction has been recorded.\nReference ID: W7.\nYou will receive an email on completion.", "Success", 2052, true},
              {-3, "/center/The cashout amount is out of bounds!...", "Error", 516, true},
              {-4, unknown, "Error", 516, true},
              {-5, "You cannot withdraw without having deposited first!", "Error", 516, true},
              {-6, "Invalid data from the client. Please contact support!", "Error", 516, true},
              {-7, "You cannot withdraw to the specified type of card!", "Error", 516, true},
              {-8, "In order to be able to withdraw to this card,...", "Error", 516, true},
              {-9, "Your card you tried to withdraw to is not registered!", "Error", 516, true},
              {-10, "Your card is not registered and you already have 2 cards registered!", "Error", 516, true},
              {-11, "/center/You cannot cashout more than the available limits:\n\u20ac1,000/day...", "Error", 516, true},
              {-1, unknown, "Error", 516, true},
              {5, unknown, "Error", 516, true}});
  check_rows("1125", OnSrv_TKVRWithdraw, MSG_TKVR_WITHDRAW,
             {{0, "Your transaction has been recorded.\nReference ID: TKVR7.\nYou will receive an email on completion.", "Success", 2052, false},
              {-3, "/center/The cashout amount is out of bounds!...", "Error", 516, false},
              {-4, unknown, "Error", 516, false},
              {-5, "You cannot withdraw without having deposited first!", "Error", 516, false},
              {-6, unknown, "Error", 516, false}});
}

TEST_F(CashierReplies, VerificationNoticeForStatusMinus12)
{
  // Status -12 takes its text from this variable instead of a fixed string, so a recognisable
  // value is set before the handler runs.
  deposit_verification_notice = "verify first";
  cashier_result_t r = OnSrv_WCDeposit(header(MSG_WC_DEPOSIT, -12));
  EXPECT_EQ(r.text, "verify first");
  EXPECT_EQ(r.caption, "Error");
  EXPECT_TRUE(r.request_cards);
}

TEST_F(CashierReplies, BonusCodeFailuresAreCountedOnlyForInvalidCodes)
{
  OnSrv_WCDeposit(header(MSG_WC_DEPOSIT, -1000));
  EXPECT_EQ(bonus_failures, 1);
  OnSrv_WCDeposit(header(MSG_WC_DEPOSIT, -1001));
  // Status -1002, like -1001 above, rejects a code that exists but may not be used, so the counter
  // stays at 1.
  OnSrv_TKVRDeposit(header(MSG_TKVR_DEPOSIT, -1002), nullptr, 0, nullptr);
  EXPECT_EQ(bonus_failures, 1);
  OnSrv_C2PDeposit(header(MSG_C2P_DEPOSIT, -1000));
  OnSrv_NetellerDeposit(header(MSG_NETELLER_DEPOSIT, -1000));
  OnSrv_MBDeposit(header(MSG_MB_DEPOSIT, -1000), nullptr, 0, "mb.example");
  // One failure from the card deposit plus one each from Click2Pay, Neteller and Moneybookers. The
  // handlers share a single counter, so changing the payment method does not start a new count.
  EXPECT_EQ(bonus_failures, 4);
  // The claim answer: the fifth failure keeps the button disabled for good.
  EXPECT_TRUE(OnSrv_BonusCodeInvalid(false, 0));
  EXPECT_FALSE(OnSrv_BonusCodeInvalid(false, 0x10));
  EXPECT_FALSE(OnSrv_BonusCodeInvalid(true, 0));
  // The counter stood at 4 and three claim answers followed, so exactly one of them was counted as
  // a failure.
  EXPECT_EQ(bonus_failures, 5);
  // The same arguments returned true while the count was still 4; now that five failures are
  // reached the answer is false.
  EXPECT_FALSE(OnSrv_BonusCodeInvalid(false, 0));
}

// Approval codes differ by processor: 2 approves a TKVR deposit but fails a WC one, and 3 does the
// reverse. Amounts are in cents, and the decimals show only when they are not zero: 150000 becomes
// 1,500 and 150050 becomes 1,500.50.
TEST_F(CashierReplies, FinalDepositStatuses)
{
  const std::string msg = "Declined [by] bank";
  cashier_result_t ok = OnSrv_TKVRDepositStatus(header(MSG_TKVR_DEPOSIT_STATUS, 2, 150000, 7), nullptr, 0);
  EXPECT_EQ(ok.text, wxString::FromUTF8("Your deposit of \u20ac1,500 has been approved.\nReference ID: TKVR7\nThank you for playing with us!"));
  EXPECT_EQ(ok.caption, "Deposit success");
  EXPECT_EQ(ok.style, 4);
  // The status message is passed with its length and without counting a NUL, so the handler must
  // go by the size. Its square brackets come back with a backslash in front, so that they show as
  // plain text in the box.
  cashier_result_t no = OnSrv_TKVRDepositStatus(header(MSG_TKVR_DEPOSIT_STATUS, 3, 150050, 7), msg.data(), msg.size());
  EXPECT_EQ(no.text, wxString::FromUTF8("Your deposit of \u20ac1,500.50 has been cancelled.\nReference ID: TKVR7\nStatus message: Declined \\[by\\] bank"));
  EXPECT_EQ(no.caption, "Deposit failed");
  EXPECT_EQ(no.style, 516);
  EXPECT_EQ(OnSrv_WCDepositStatus(header(MSG_WC_DEPOSIT_STATUS, 5, 100, 1), nullptr, 0).caption, "Deposit success");
  EXPECT_EQ(OnSrv_WCDepositStatus(header(MSG_WC_DEPOSIT_STATUS, 3, 100, 1), nullptr, 0).caption, "Deposit success");
  // With no payload the status line is still written, just with nothing after its label.
  cashier_result_t w2 = OnSrv_WCDepositStatus(header(MSG_WC_DEPOSIT_STATUS, 2, 100, 1), nullptr, 0);
  EXPECT_EQ(w2.caption, "Deposit failed");
  EXPECT_TRUE(w2.text.EndsWith("Reference ID: W1\nStatus message: "));
}

std::string texts(std::initializer_list<std::string> parts)
{
  std::string out;
  // Adding '\0' as a char keeps the terminator in the string, so the texts lie end to end as the
  // handler expects them.
  for (const std::string& p : parts) out += p + '\0';
  return out;
}

TEST_F(CashierReplies, SecureStepPageOnlyForHttpsWithAllThreeTexts)
{
  // Filled only by the writer, so an empty vector later proves that the writer was not called.
  std::vector<std::string> seen;
  s3d_writer_t writer = [&](const wxString& a, const wxString& p, const wxString& m) {
    seen = {a.ToStdString(), p.ToStdString(), m.ToStdString()};
    return wxString("file:///run/page");
  };
  const std::string good = texts({"https://acs.bank.example/pa", "PAREQ==", "md-1"});
  cashier_result_t r = OnSrv_TKVRDeposit(header(MSG_TKVR_DEPOSIT, 1), good.data(), good.size(), writer);
  EXPECT_EQ(r.caption, "Information");
  EXPECT_EQ(r.style, 2052);
  EXPECT_TRUE(r.text.StartsWith("/center/In order to complete this transaction"));
  EXPECT_EQ(r.url, "file:///run/page");
  EXPECT_TRUE(r.request_cards);
  EXPECT_EQ(seen, (std::vector<std::string>{"https://acs.bank.example/pa", "PAREQ==", "md-1"}));

  // Each payload breaks one rule: wrong scheme, a space in the address, a missing text or a
  // missing terminator. The explicit 28 is 22 characters of address, one NUL and the five of
  // PAREQ; without a length the string would end at the NUL and the case would test something
  // else.
  const std::string refused[] = {
      texts({"http://acs.bank.example/pa", "P", "M"}),
      texts({"javascript:alert(1)", "P", "M"}),
      texts({"file:///etc/passwd", "P", "M"}),
      texts({"https://acs.example/a b", "P", "M"}),
      texts({"https://acs.example/pa", "P"}),           // MD missing
      std::string("https://acs.example/pa\0PAREQ", 28),  // PaReq without its NUL
      std::string(),
  };
  for (const std::string& payload : refused) {
    SCOPED_TRACE(payload);
    // Needed in every round, since the accepted payload above has already filled the vector.
    seen.clear();
    cashier_result_t bad = OnSrv_TKVRDeposit(header(MSG_TKVR_DEPOSIT, 1), payload.empty() ? nullptr : payload.data(),
                                             payload.size(), writer);
    EXPECT_EQ(bad.text, "Unknown error. Please contact support!");
    EXPECT_EQ(bad.caption, "Error");
    EXPECT_TRUE(bad.url.empty());
    EXPECT_TRUE(seen.empty());
    // Even when the page is refused, the card list is asked for again.
    EXPECT_TRUE(bad.request_cards);
  }
  // A page that could not be written: the box, no address.
  cashier_result_t unwritten = OnSrv_TKVRDeposit(header(MSG_TKVR_DEPOSIT, 1), good.data(), good.size(),
                                                 [](const wxString&, const wxString&, const wxString&) { return wxString(); });
  EXPECT_EQ(unwritten.caption, "Information");
  EXPECT_TRUE(unwritten.url.empty());
  // Status 0 writes nothing.
  seen.clear();
  // The payload is valid on purpose: it is the status alone that must keep the writer from being
  // called. Reference words 1 and 1 give 4294967297 again.
  cashier_result_t zero = OnSrv_TKVRDeposit(header(MSG_TKVR_DEPOSIT, 0, 0, 1, 1), good.data(), good.size(), writer);
  EXPECT_EQ(zero.text, "Your deposit has been recorded.\nYour reference ID for this transaction is TKVR4294967297");
  EXPECT_TRUE(seen.empty());
}

TEST_F(CashierReplies, CashierInfoNeedsTheWholeRecord)
{
  // Seven 32-bit words make the 28 bytes of a full record. The sixth, 9, appears in no
  // expectation; it makes sure that bonus_kind is read from the seventh word and not from the one
  // before.
  int32_t words[7] = {-1, 40, 12345, 500, 600, 9, 1};
  auto info = decode_cashier_info(header(MSG_CASHIER_INFO, 0, 0, 0, 0, 250000), words, sizeof words);
  ASSERT_TRUE(info.has_value());
  // The largest deposit comes from word 6 of the header, not from the payload.
  EXPECT_EQ(info->max_deposit, 250000);
  EXPECT_EQ(info->info.bonus_amount, -1);
  EXPECT_EQ(info->info.bonus_points, 40);
  EXPECT_EQ(info->info.transfer_limit, 12345);
  EXPECT_EQ(info->info.total_bonuses, 500);
  EXPECT_EQ(info->info.total_locked, 600);
  EXPECT_EQ(info->info.bonus_kind, 1);
  // One byte short of 28: the whole record is refused rather than decoded in part.
  EXPECT_FALSE(decode_cashier_info(header(MSG_CASHIER_INFO), words, 27).has_value());
  EXPECT_FALSE(decode_cashier_info(header(MSG_CASHIER_INFO), nullptr, 0).has_value());
  EXPECT_EQ(decode_card_cashout_limit(header(MSG_WC_CASH_LIMIT, 8000)), 8000);
}

TEST_F(CashierReplies, RegisteredCardsKeepOnlyEntriesStartingWithADigit)
{
  // Entries have a fixed width of 47 bytes, so the three start at 0, 47 and 94. The middle one
  // starts with a letter and is dropped, and the others keep their order. Digits stay text, or the
  // zeros of "0042" would be lost.
  std::string payload(47 * 3, '\0');
  payload.replace(0, 4, "4821");
  payload.replace(47, 2, "ab");
  payload.replace(94, 4, "0042");
  auto cards = decode_registered_cards(header(MSG_REGISTERED_CARDS, 3), payload.data(), payload.size());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].digits, "4821");
  EXPECT_EQ(cards[1].digits, "0042");

  // More entries announced than sent, the last one cut and without a NUL.
  std::string cut = payload.substr(0, 47 + 10);
  // The payload is now 57 bytes: one whole entry and ten digits of the next. The announced 1000
  // must be limited by the bytes that arrived, and the cut entry by what is left of them.
  cut.replace(47, 10, "1234567890");
  cards = decode_registered_cards(header(MSG_REGISTERED_CARDS, 1000), cut.data(), cut.size());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[1].digits, "1234567890");
  // An entry that fills all 47 bytes ends at 46 characters.
  std::string full(47, '7');
  cards = decode_registered_cards(header(MSG_REGISTERED_CARDS, 1), full.data(), full.size());
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].digits.size(), 46u);
  // A negative count gives an empty list and must not be turned into a huge unsigned one.
  EXPECT_TRUE(decode_registered_cards(header(MSG_REGISTERED_CARDS, -5), full.data(), full.size()).empty());
  EXPECT_TRUE(decode_registered_cards(header(MSG_REGISTERED_CARDS, 2), nullptr, 0).empty());
}

// Random records through every decoder: nothing reads past the payload (the
// sanitizers watch), and every result has a caption.
TEST_F(CashierReplies, FuzzedRecordsStayInsideTheirPayload)
{
  // The fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 rng(24);
  s3d_writer_t writer = [](const wxString&, const wxString&, const wxString&) { return wxString("file:///x"); };
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 199, which covers an empty payload, records too short for the 28 bytes
    // of cashier info, and up to four whole card entries.
    std::vector<uint8_t> payload(rng() % 200);
    // At least a quarter of the bytes are zero, so terminated texts turn up often enough to get
    // past the first length checks.
    for (uint8_t& b : payload) b = uint8_t(rng() % 4 == 0 ? 0 : rng());
    tableEventOut h;
    // About a third of the words span the full 32-bit range; the rest fall between -12 and 3,
    // where many of the statuses handled above lie.
    for (int32_t& w : h.w) w = int32_t(rng() % 3 == 0 ? int32_t(rng()) : int32_t(rng() % 16) - 12);
    // data() of an empty vector need not be null, so the no-payload case is passed as an explicit
    // nullptr.
    const void* p = payload.empty() ? nullptr : payload.data();
    // Exact-size copies so that a read past the end is caught.
    std::vector<cashier_result_t> results = {
        OnSrv_TKVRDeposit(h, p, payload.size(), writer), OnSrv_TKVRDepositStatus(h, p, payload.size()),
        OnSrv_WCDepositStatus(h, p, payload.size()), status_neteller(h, p, payload.size()),
        status_c2p(h, p, payload.size()), OnSrv_MBDeposit(h, p, payload.size(), "mb.example"),
    };
    for (const cashier_result_t& r : results) EXPECT_FALSE(r.caption.empty());
    // The results are dropped, since these two calls are here only for the reads they make.
    decode_registered_cards(h, p, payload.size());
    decode_cashier_info(h, p, payload.size());
  }
}

}  // namespace
