/*
 * Checks how a login reply becomes account data, how the server clock turns ticks into wall-clock
 * time, and how money and totals are formatted. The login test builds a header and a payload of
 * texts, parses them with parse_login_ok and applies the result to an account that already holds
 * typed texts. The tests share no objects, but the clock test sets the time zone before it formats
 * times.
 */
#include "lobby/account_data.h"

#include "app/local_time.h"
#include "payload_bytes.h"

#include <gtest/gtest.h>

TEST(AccountData, LoginReplyFillsTheTexts)
{
  tableEventOut h;
  // These two words form one 64-bit session id with w[2] on top: 0x22 << 32 | 0x11 is
  // 0x2200000011.
  h.w[1] = 0x11;
  h.w[2] = 0x22;
  h.w[3] = 0x40;
  h.w[5] = 255;
  payload_bytes p;
  for (const char* t : {"Ann", "Pop", "Str 1", "CJ", "RO:Romania", "Cluj", "a@b.ro", "400000", "ANN", "1990-01-01"})
    p.str(t);
  p.str("0712");
  account_data_t a;
  EXPECT_EQ(a.user_id, -1);
  // The typed name gives way to the reply's "ANN", while the typed password stays.
  a.account_texts[0] = "ann";
  a.account_texts[1] = "pw";
  a.apply(parse_login_ok(h, p.data(), p.size()));
  EXPECT_EQ(a.session_id, 0x2200000011u);
  EXPECT_EQ(a.user_id, 255);
  EXPECT_TRUE(forget_password_for(a.account_flags));
  EXPECT_EQ(a.get_login_name(), "ANN");
  EXPECT_EQ(a.account_texts[1], "pw");
  EXPECT_EQ(a.get_country(), "Romania");
  EXPECT_EQ(a.get_email(), "a@b.ro");
  EXPECT_EQ(a.account_texts[9], "400000");
  EXPECT_FALSE(a.needs_birth_date());
  EXPECT_EQ(country_after_colon("Romania"), "Romania");

  // A short payload: the texts read so far, the rest empty; no NUL at the end.
  payload_bytes s;
  s.str("Ann").b.push_back('P');
  const auto r = parse_login_ok(h, s.data(), s.size());
  EXPECT_EQ(r.texts_read, 1);
  EXPECT_TRUE(r.texts[1].empty());
  account_data_t b;
  b.account_texts[0] = "typed";
  b.apply(r);
  EXPECT_EQ(b.get_login_name(), "typed");
  EXPECT_TRUE(b.needs_birth_date());
}

TEST(ServerClock, SecondsSinceTheBaseAcrossSummerTime)
{
  set_central_european_time();
  CServerClock c;
  EXPECT_FALSE(c.running());
  const int32_t spring = 1711846740;  // 2024-03-31 00:59:00 UTC
  c.set_base(spring, 5'000'000'000ull);  // a tick beyond 32 bits
  // 999 ms do not yet make a second. After 60,000 ms it is 01:00 UTC, when local time jumps from
  // 02:00 to 03:00.
  EXPECT_EQ(c.get_server_time(5'000'000'999ull), spring);
  EXPECT_EQ(clock_text(c.get_server_time(5'000'000'000ull)), "01:59");
  EXPECT_EQ(clock_text(c.get_server_time(5'000'060'000ull)), "03:00");
  const int32_t autumn = 1729990740;  // 2024-10-27 00:59:00 UTC
  EXPECT_EQ(clock_text(autumn), "02:59");
  // At 01:00 UTC the clocks go back from 03:00 to 02:00.
  EXPECT_EQ(clock_text(autumn + 60), "02:00");
}

TEST(MoneyPanel, LinesOnlyWhenLoggedIn)
{
  balances_t b;
  // Money is held in hundredths, so 123456 shows as 1,234.56; points are whole.
  b.real_money = 123456;
  b.points = 1500;
  EXPECT_TRUE(money_panel_lines(b, false, "Morvask Points").empty());
  const auto lines = money_panel_lines(b, true, "Morvask Points");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], wxString("Real money: [b") + euro_sign + "1,234.56]");
  EXPECT_EQ(lines[4], "Morvask Points: [b1,500]");
  EXPECT_EQ(totals_text(3, 40), "[c#ffa506Active Tables:] 3  [c#ffa506Players connected:] 40");
}
