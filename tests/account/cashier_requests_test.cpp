/*
 * Pins down the exact bytes the cashier sends to the server. Each builder is called with fixed
 * values, and its header words, payload size and payload are compared with bytes put together by
 * hand from small helpers, so a changed field width or order shows up at once. Further tests cover
 * texts too long for their field, requests that consist of a header only, and the removal of card
 * data from memory after use.
 */
#include "account/cashier_requests.h"

#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string zeros(int n) { return std::string(size_t(n), '\0'); }

// Written with shifts, so the result does not depend on the byte order of the machine running the
// test. For example 10000, or 0x2710, becomes 10 27 00 00.
std::string le32(uint32_t v)
{
  return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
}

// A text field of `width` bytes: the text, then zeros to the width.
std::string field(const std::string& text, int width) { return text + zeros(width - int(text.size())); }

struct golden_t {
  const char* what;
  // A plain function pointer: the lambdas in the table convert to it only as long as they capture
  // nothing.
  cashier_request_t (*build)();
  int msg;
  // Most payment requests carry the amount here. Card requests leave it at 0 and put the amount in
  // the first four payload bytes.
  int32_t word1;
  int size;
  std::string bytes;
};

TEST(CashierRequests, GoldenBytesOfEveryPayload)
{
  // Field widths add up to the size column: a card deposit is 4 + 21 + 5 + 6 + 4 + 4 + 31 = 75
  // bytes. The card withdrawal keeps the six CVV bytes as zeros so that the words behind them do
  // not move. Only the Moneybookers withdrawal varies in length, with six characters and a NUL
  // making 7.
  const golden_t cases[] = {
      {"card deposit, MASTERCARD pre-authorises",
       [] { return card_deposit_request(20, "5555444433331111", "0111", "123", CARD_TYPE_MASTERCARD, "WELCOME"); },
       MSG_WC_DEPOSIT, 0, 75,
       le32(20) + field("5555444433331111", 21) + field("0111", 5) + field("123", 6) + le32(2) + le32(2) +
           field("WELCOME", 31)},
      {"card deposit, VISA",
       [] { return card_deposit_request(100, "4111111", "1209", "1", CARD_TYPE_VISA, ""); }, MSG_WC_DEPOSIT, 0, 75,
       le32(100) + field("4111111", 21) + field("1209", 5) + field("1", 6) + le32(1) + le32(1) + zeros(31)},
      {"Moneybookers deposit", [] { return mb_deposit_request(50, "B0NUS"); }, MSG_MB_DEPOSIT, 50, 31,
       field("B0NUS", 31)},
      {"Neteller deposit", [] { return neteller_deposit_request(25, "123456789012", "654321", ""); },
       MSG_NETELLER_DEPOSIT, 25, 51, field("123456789012", 13) + field("654321", 7) + zeros(31)},
      {"Click2Pay deposit", [] { return c2p_deposit_request(30, "someone", "99887766", "X1"); }, MSG_C2P_DEPOSIT,
       30, 123, field("someone", 51) + field("99887766", 41) + field("X1", 31)},
      {"card withdrawal carries no CVV",
       [] { return card_withdraw_request(10000, "4111111111111111", "0512", CARD_TYPE_VISA); }, MSG_WC_WITHDRAW2, 0,
       44, le32(10000) + field("4111111111111111", 21) + field("0512", 5) + zeros(6) + le32(1) + le32(0)},
      {"Moneybookers withdrawal: address and NUL", [] { return mb_withdraw_request(5000, "a@b.cz"); },
       MSG_MB_WITHDRAW, 5000, 7, "a@b.cz" + zeros(1)},
      {"Neteller withdrawal", [] { return neteller_withdraw_request(7500, "123456789012"); }, MSG_NETELLER_WITHDRAW,
       7500, 20, field("123456789012", 20)},
      {"Click2Pay withdrawal: 41 zero bytes in the PAN place", [] { return c2p_withdraw_request(6000, "user"); },
       MSG_C2P_WITHDRAW, 6000, 92, field("user", 51) + zeros(41)},
      {"bonus claim", [] { return claim_bonus_request("ABC123"); }, MSG_CLAIM_BONUS, 0, 31, field("ABC123", 31)},
      {"empty bonus claim", [] { return claim_bonus_request(""); }, MSG_CLAIM_BONUS, 0, 31, zeros(31)},
      {"transfer lookup", [] { return transfer_lookup_request("Bob", "Szeged"); }, MSG_TRANSFER_LOOKUP, 0, 60,
       field("Bob", 20) + field("Szeged", 40)},
  };
  for (const golden_t& c : cases) {
    SCOPED_TRACE(c.what);
    cashier_request_t r = c.build();
    EXPECT_EQ(r.header.w[0], c.msg);
    EXPECT_EQ(r.header.w[1], c.word1);
    for (int w = 2; w < 6; ++w) EXPECT_EQ(r.header.w[w], 0) << "word " << w;
    EXPECT_EQ(r.size(), c.size);
    // Building the string from iterators keeps the zero bytes, so padding and length are compared
    // as well as the texts.
    EXPECT_EQ(std::string(r.payload.begin(), r.payload.end()), c.bytes);
  }
}

TEST(CashierRequests, OverlongTextsAreCutAndStayTerminated)
{
  // The number field covers bytes 4 to 24, so 40 digits are cut to 20 and byte 24 stays zero. The
  // CVV starts at 4 + 21 + 5 = 30 and keeps five of its nine digits. The bonus code ends at byte
  // 74, the last of the payload.
  cashier_request_t r = card_deposit_request(20, wxString('9', 40), "0111", "123456789", 1, wxString('A', 60));
  ASSERT_EQ(r.size(), 75);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.payload[4])), std::string(20, '9'));
  EXPECT_EQ(r.payload[24], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.payload[30])), "12345");
  EXPECT_EQ(r.payload[74], 0);
  cashier_request_t t = transfer_lookup_request(wxString('n', 25), wxString('c', 45));
  // The two fields are 20 and 40 bytes wide, so their last bytes, 19 and 59, must stay zero.
  EXPECT_EQ(t.payload[19], 0);
  EXPECT_EQ(t.payload[59], 0);
}

TEST(CashierRequests, BareHeadersAndTransfer)
{
  EXPECT_EQ(cashier_info_request().header.w[0], MSG_CASHIER_INFO);
  EXPECT_EQ(registered_cards_request().header.w[0], MSG_REGISTERED_CARDS);
  EXPECT_EQ(cash_limit_request().header.w[0], MSG_WC_CASH_LIMIT);
  EXPECT_EQ(play_chips_request().header.w[0], MSG_REQUEST_PLAY_CHIPS);
  for (auto* build : {cashier_info_request, registered_cards_request, cash_limit_request, play_chips_request}) {
    cashier_request_t r = build();
    EXPECT_EQ(r.size(), 0);
    // With no payload the pointer is null as well as the size zero, so the two always agree for a
    // bare header.
    EXPECT_EQ(r.data(), nullptr);
  }
  cashier_request_t t = transfer_request(5000, true, 77);
  EXPECT_EQ(t.header.w[0], MSG_TRANSFER);
  EXPECT_EQ(t.header.w[1], 5000);
  // The bool travels as 1 or 0 in word 2, between the amount and the number in word 3.
  EXPECT_EQ(t.header.w[2], 1);
  EXPECT_EQ(t.header.w[3], 77);
  EXPECT_EQ(t.header.w[4], 0);
  EXPECT_EQ(transfer_request(10, false, 1).header.w[2], 0);
}

TEST(CashierRequests, WipeLeavesNoCardData)
{
  cashier_request_t r = card_deposit_request(20, "4111111111111111", "0111", "737", 1, "");
  // Pointer and length must be taken before wipe(), because afterwards the vector reports a size
  // of 0.
  uint8_t* bytes = r.payload.data();
  const size_t n = r.payload.size();
  r.wipe();
  EXPECT_EQ(r.size(), 0);
  // The buffer is still owned by the (empty) vector: nothing of the number is left.
  std::string left(reinterpret_cast<const char*>(bytes), n);
  EXPECT_EQ(left.find("4111"), std::string::npos);
  EXPECT_EQ(left.find("737"), std::string::npos);

  cashier_request_t moved = c2p_deposit_request(20, "user", "123456", "");
  cashier_request_t target = std::move(moved);
  // Moving must empty the source, so that the account data is left in one request only and one
  // wipe is enough.
  EXPECT_EQ(moved.size(), 0);
  EXPECT_EQ(target.size(), kC2PDepositSize);
}

}  // namespace
