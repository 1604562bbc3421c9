/*
 * Checks how a typed hand number is read and how the request address for hand histories is put
 * together, either for one hand or for the latest hands.
 */
#include "table/hh_request.h"

#include <gtest/gtest.h>

TEST(HandHistoryRequest, HandIdsAreDigitsOnly)
{
  // Leading blanks and one plus sign are accepted, then digits up to the end of the text. The
  // value must lie between 1 and INT32_MAX: 2147483647 passes, 2147483648 and 0 do not.
  const struct {
    const char* text;
    std::optional<int32_t> id;
  } cases[] = {
      {"123456", 123456},
      {"  42", 42},
      {"\t42", 42},
      {"+7", 7},
      {" +0042", 42},
      {"1", 1},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"4294967297", std::nullopt},  // 2^32 + 1: no wrap to 1
      {"99999999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"+0", std::nullopt},
      {"000", std::nullopt},
      {"-7", std::nullopt},
      {"+", std::nullopt},
      {"++7", std::nullopt},
      {"+ 7", std::nullopt},
      {"42 ", std::nullopt},  // nothing after the digits
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_hand_id(c.text), c.id);
  }
  // Digits of other scripts are no decimal digits here.
  EXPECT_EQ(parse_hand_id(wxString::FromUTF8("\xD9\xA1")), std::nullopt);
}

TEST(HandHistoryRequest, UrlByHandOrLastHands)
{
  const wxString base = "https://www.example.com/backend/index.php";
  hh_request_t by_hand;
  by_hand.hand_id = 123456;
  // The session number is the largest unsigned 64-bit value, which a signed type would print as
  // -1.
  EXPECT_EQ(hand_history_url(base, 77, 18446744073709551615ULL, by_hand),
            base + "?uid=77&sessid=18446744073709551615&get=handhistory&handid=123456");
  hh_request_t last;
  last.by_hand = false;
  // kDefaultHistoryCount is an index into kHistoryCounts, while count holds the number itself,
  // here 30.
  EXPECT_EQ(last.count, kHistoryCounts[kDefaultHistoryCount]);
  EXPECT_EQ(hand_history_url(base, 77, 5, last), base + "?uid=77&sessid=5&get=handhistory&mylasthands=30");
}
