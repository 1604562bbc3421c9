/*
 * Tests the functions that turn server records and plain values into balances, routing choices and
 * message box texts. The checks compare returned fields or text fragments, so no window is needed.
 * The texts carry mark-up in brackets, which is why names put into them must come out escaped.
 * CSeatOffers keeps its offers between calls, and the display language is shared too, so a test
 * that switches it has to restore it.
 */
#include "lobby/notices.h"

#include "net/msg_ids.h"

#include <gtest/gtest.h>

TEST(Balances, RecordsAndDelta)
{
  // Each word has its own value so that a mix-up shows: the expected struct takes words 3, 1, 5, 6
  // and 4, in that order.
  tableEventOut h;
  h.w[0] = MSG_BALANCE;
  h.w[1] = 1000;
  h.w[2] = 77;  // not used
  h.w[3] = 123456;
  h.w[4] = 500;
  h.w[5] = 250;
  h.w[6] = 1500;
  balances_t b = balances_from_record(h);
  EXPECT_EQ(b, (balances_t{123456, 1000, 250, 1500, 500}));
  tableEventOut d;
  d.w[1] = -500;
  apply_balance_delta(b, d);
  EXPECT_EQ(b.real_money, 122956);
  // INT32_MAX added to INT32_MAX - 1 does not fit in 32 bits; the balance must stop at the maximum
  // instead of wrapping to a negative one.
  d.w[1] = INT32_MAX;
  b.real_money = INT32_MAX - 1;
  apply_balance_delta(b, d);
  EXPECT_EQ(b.real_money, INT32_MAX);
}

TEST(Notices, OwnerIsTableThenCashierThenLobby)
{
  EXPECT_EQ(notice_owner(true, true), notice_owner_t::table);
  EXPECT_EQ(notice_owner(false, true), notice_owner_t::cashier);
  EXPECT_EQ(notice_owner(false, false), notice_owner_t::lobby);
}

TEST(Notices, BroadcastRouting)
{
  struct row_t {
    uint32_t flags;
    bool window;
    broadcast_target_t expected;
  };
  // Flag 1 picks the lobby box with or without a window. Flag 2 picks the windows and has no
  // fallback, so without one it yields nothing, while 0 falls back to the lobby box.
  const row_t rows[] = {
      {0, false, broadcast_target_t::lobby_box}, {0, true, broadcast_target_t::windows},
      {1, true, broadcast_target_t::lobby_box},  {1, false, broadcast_target_t::lobby_box},
      {2, false, broadcast_target_t::nothing},   {2, true, broadcast_target_t::windows},
      {4, true, broadcast_target_t::lobby_box},  {kReminderFlags, true, broadcast_target_t::windows},
  };
  for (const auto& r : rows) EXPECT_EQ(broadcast_target(r.flags, r.window), r.expected) << r.flags << r.window;
}

TEST(Notices, BroadcastSenderIsEscapedAndBold)
{
  EXPECT_EQ(broadcast_lobby_text("Hello all"), "Hello all");
  // The part before the backslash is the sender: it is set bold with its brackets escaped, while
  // the body keeps its mark-up.
  EXPECT_EQ(broadcast_lobby_text("[c#ff0000x]\\Hi [bthere]"), "[b\\[c#ff0000x\\]: ]Hi [bthere]");
  const char raw[] = {'a', 'b', 'c'};  // no NUL: the text ends with the payload
  EXPECT_EQ(broadcast_payload_text(raw, sizeof raw), "abc");
  // The tourney number sits above the low 10 bits of the id, so 7 << 10 is shown as 7.
  const wxString reminder = tourney_reminder_text("Sunday [Big]", uint64_t(7) << 10, 15);
  EXPECT_TRUE(reminder.StartsWith("Poker Room Manager\\\nThe Sunday \\[Big\\] tournament ([l|name=#T7|href=trny:7|"));
  EXPECT_TRUE(reminder.EndsWith("starts in 15 minutes."));
}

TEST(Notices, HighHandTexts)
{
  // Cards are bits, four per rank, starting with 2c at bit 0: 51 is 4 * 12 + 3, the ace of spades,
  // and 47 is the king. Bit 60 lies past the 52 cards and yields no text.
  const uint64_t as = uint64_t(1) << 51, ks = uint64_t(1) << 47;
  EXPECT_EQ(high_hand_cards_text(as | ks | 1), "As Ks 2c ");
  EXPECT_EQ(high_hand_cards_text(uint64_t(1) << 60), "");
  auto beaten = high_hand_box(0, "[x]", as | ks, 0, 0);
  ASSERT_TRUE(beaten);
  EXPECT_NE(beaten->text.Find("\\[x\\], your high hand has been beaten\nwith [As Ks ]"), wxNOT_FOUND);
  auto won = high_hand_box(2, "ann", as, 0, 123456);
  ASSERT_TRUE(won);
  EXPECT_NE(won->text.Find(wxString("[b") + euro_sign + "1,234.56]"), wxNOT_FOUND);
  EXPECT_NE(high_hand_box(1, "ann", as, 25, 0)->text.Find("25% of"), wxNOT_FOUND);
  EXPECT_FALSE(high_hand_box(3, "ann", as, 0, 0));
}

TEST(SeatOffers, NewerOfferReplacesAndIsTakenOnce)
{
  // The second offer for id 10 replaces the first, so three adds leave two offers and seat 5 comes
  // back. Taking an offer removes it.
  CSeatOffers offers;
  offers.add({10, 2, 100});
  offers.add({11, 4, 200});
  offers.add({10, 5, 300});
  EXPECT_EQ(offers.count(), 2u);
  auto o = offers.take_seat_reservation(10);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->seat, 5);
  EXPECT_FALSE(offers.take_seat_reservation(10));
  const tableEventIn decline = seat_decline_record(11, 4);
  EXPECT_EQ(decline.w[0], MSG_REQUEST_SEAT);
  EXPECT_EQ(decline.id(), 11u);
  EXPECT_EQ(decline.w[3], 4);
  EXPECT_EQ(decline.w[4], 0);
  EXPECT_EQ(decline.w[5], 0);
  EXPECT_EQ(seat_decline_payload(), std::vector<uint8_t>{0});
  EXPECT_TRUE(seat_offer_box("[t]").yes_no);
}

TEST(Notices, BountySingularPluralAndEscapedNames)
{
  // Names are counted by line: one gives the singular, while two and none both give the plural.
  const std::string one = "[evil]\n";
  const auto a = bounty_won_box("ann", 500, one.data(), one.size());
  EXPECT_NE(a.text.Find("following player:\n\\[evil\\]\n"), wxNOT_FOUND);
  const std::string two = "a\nb\n";
  EXPECT_NE(bounty_won_box("ann", 500, two.data(), two.size()).text.Find("following players:"), wxNOT_FOUND);
  EXPECT_NE(bounty_won_box("ann", 500, nullptr, 0).text.Find("following players:"), wxNOT_FOUND);
}

TEST(Notices, AnswerTables)
{
  EXPECT_TRUE(verify_email_box(0).yes_no);
  EXPECT_TRUE(verify_email_box(1).yes_no);
  EXPECT_FALSE(verify_email_box(3).yes_no);
  EXPECT_TRUE(verify_email_box(9).text.StartsWith("Unknown error"));
  EXPECT_EQ(forgot_password_box(0).caption, "Success");
  EXPECT_TRUE(forgot_password_box(-4).text.StartsWith("Unknown error"));
  EXPECT_FALSE(play_chips_refused_box(3, 0));
  EXPECT_NE(play_chips_refused_box(2, 0)->text.Find("less than 500"), wxNOT_FOUND);
  EXPECT_NE(play_chips_refused_box(1, 4)->text.Find("only 4 times"), wxNOT_FOUND);
  EXPECT_NE(tourney_seating_box(uint64_t(77) << 10).text.Find("#77."), wxNOT_FOUND);
  EXPECT_NE(bonus_received_box(1000, 2).text.Find("which was added"), wxNOT_FOUND);
  EXPECT_NE(bonus_received_box(1000, 1).text.Find("pending bonus"), wxNOT_FOUND);
}

// Every amount of a notice in the screen's one form of the language, as the
// seats and the lobby beside it write amounts.
TEST(Notices, AmountsInTheLanguagesDisplayForm)
{
  // Switches back to English at the end of each loop pass, and also when ASSERT_TRUE returns
  // early; otherwise later checks for English amounts could fail.
  struct Language {
    explicit Language(const char* code) { set_text_language(code); }
    ~Language() { set_text_language("en"); }
  };
  const wxString euro(euro_sign);
  const struct {
    const char* code;
    const char* thousand;
    const char* money;
  } cases[] = {{"en", "1,000", "1,234.56"}, {"de", "1.000", "1.234,56"}, {"hu", "1\u00A0000", "1\u00A0234,56"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Language language(c.code);
    const wxString thousand = wxString::FromUTF8(c.thousand), money = euro + wxString::FromUTF8(c.money);
    EXPECT_NE(play_chips_added_box(1000).text.Find(thousand), wxNOT_FOUND) << play_chips_added_box(1000).text;
    EXPECT_NE(bonus_received_box(123456, 2).text.Find(money), wxNOT_FOUND);
    EXPECT_NE(bounty_won_box("Al", 123456, "Bo\n", 3).text.Find(money), wxNOT_FOUND);
    const auto jackpot = high_hand_box(2, "Al", uint64_t(1) << 51, 0, 123456);
    ASSERT_TRUE(jackpot);
    EXPECT_NE(jackpot->text.Find("[b" + money + "]"), wxNOT_FOUND) << jackpot->text;
  }
}
