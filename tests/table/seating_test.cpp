// Taking a seat and adding chips: the buy-in dialog's numbers and its
// check of the typed amount, the seat request and its answers through the
// table model, the refusals of record 20052 and the lines of record 1090.
#include "table/buyin.h"

#include <gtest/gtest.h>

#include "table/seating_texts.h"
#include "table/table_model.h"
#include "table_bytes.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

pokerTableState table(money_t min, money_t max, money_t small_blind, int32_t limit = LIMIT_NO, bool real = false)
{
  pokerTableState t;
  t.min_buyin = min;
  t.max_buyin = max;
  t.small_blind = small_blind;
  t.small_bet = small_blind * 2;
  t.limit = limit;
  t.flags = real ? TABLE_REAL_MONEY : 0;
  return t;
}

TEST(BuyIn, NumbersOfTheDialog)
{
  struct Case {
    const char* name;
    pokerTableState t;
    money_t chips, server_min, balance;
    money_t start, minimum, maximum, least, max_button;
    const char* max_label;
    bool can_buy, free_chips;
  };
  const Case cases[] = {
      {"seat, balance below the maximum", table(400, 2000, 10), -1, 0, 1500, 500, 400, 2000, 400, 1500,
       "Use all (1,500)", true, false},
      {"seat, balance above the maximum", table(400, 2000, 10), -1, 0, 3000, 500, 400, 2000, 400, 2000,
       "Maximum (2,000)", true, false},
      {"fixed limit suggests 50 small bets", table(100, 5000, 10, LIMIT_FIXED), -1, 0, 9000, 1000, 100, 5000, 100,
       5000, "Maximum (5,000)", true, false},
      {"the server's minimum raises both bounds", table(400, 300, 1), -1, 600, 450, 450, 600, 600, 600, 450,
       "Use all (450)", false, true},
      {"adding chips: room to the maximum", table(400, 2000, 10), 1800, 0, 1500, 500, 400, 2000, 1, 200,
       "Maximum (200)", true, false},
      {"small balance: only the free chips", table(400, 2000, 10), -1, 0, 100, 100, 400, 2000, 400, 100,
       "Use all (100)", false, true},
      {"real money: no free chips", table(400, 2000, 10, LIMIT_NO, true), -1, 0, 100, 100, 400, 2000, 400, 100,
       "Use all (\u20AC1)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const buyin_t b = make_buyin(c.t, c.chips, c.server_min, c.balance);
    EXPECT_EQ(b.start, c.start);
    EXPECT_EQ(b.minimum, c.minimum);
    EXPECT_EQ(b.maximum, c.maximum);
    EXPECT_EQ(b.least, c.least);
    EXPECT_EQ(b.max_button, c.max_button);
    EXPECT_EQ(utf8(b.max_label), c.max_label);
    EXPECT_EQ(b.can_buy, c.can_buy);
    EXPECT_EQ(b.free_chips, c.free_chips);
  }
}

TEST(BuyIn, InfoTextNamesTheBoundsInBold)
{
  const buyin_t play = make_buyin(table(400, 2000, 10), -1, 0, 1500);
  EXPECT_EQ(utf8(play.info),
            "\nTo play at this table, you need at least [b400] chips.\nYou are able to use [b1,500] chips.\n"
            "The maximum for this table is [b2,000] chips.");
  // Fixed limit: "no maximum", though the same bound is checked.
  const buyin_t fixed = make_buyin(table(400, 2000, 10, LIMIT_FIXED, true), 1800, 0, 1500);
  EXPECT_EQ(utf8(fixed.info),
            "\nTo play at this table, you need at least [b\u20AC4].\nYou are able to use [b\u20AC15].\n"
            "There is no maximum for this table.\nYou are already seated at this table with [b\u20AC18].");
  EXPECT_FALSE(check_buyin_amount(fixed, "2.01").ok);
  EXPECT_TRUE(check_buyin_amount(fixed, "2").ok);
}

TEST(BuyIn, OkCheckOfTheTypedAmount)
{
  const buyin_t seat = make_buyin(table(400, 2000, 10), -1, 0, 1500);
  const buyin_t adding = make_buyin(table(400, 2000, 10), 1800, 0, 1500);
  const buyin_t real = make_buyin(table(400, 2000, 10, LIMIT_NO, true), -1, 0, 1500);
  const std::string invalid = "After this, your money at the table\nmust be at least 400 but may not exceed 2,000!\n";
  struct Case {
    const buyin_t* b;
    const char* typed;
    bool ok;
    money_t amount;
    std::string text;  // start of the box text
  };
  const Case cases[] = {
      {&seat, "400", true, 400, ""},
      {&seat, "2000", true, 2000, ""},
      {&seat, "399", false, 399, invalid + "Also, the minimum amount is 400."},
      {&seat, "2001", false, 2001, invalid},
      // The balance does not bound the amount; the server does.
      {&seat, "1900", true, 1900, ""},
      {&adding, "1", true, 1, ""},
      {&adding, "200", true, 200, ""},
      {&adding, "201", false, 201, invalid + "Also, the minimum amount is 1."},
      {&seat, "", false, 0, "Number expected."},
      {&seat, "0", false, 0, "Number expected."},
      {&seat, "12a", false, -1, "Type the number of chips as"},
      {&real, "abc", false, -1, "Type the amount as 10.50."},
      {&real, "4.00", true, 400, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const buyin_check_t r = check_buyin_amount(*c.b, c.typed);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.amount, c.amount);
    EXPECT_EQ(utf8(r.text).substr(0, c.text.size()), c.text);
    if (!c.ok) {
      EXPECT_FALSE(r.caption.empty());
    }
  }
}

TEST(SeatingTexts, RefusalReasons)
{
  struct Case {
    int32_t reason;
    const char* box;
    const char* dealer;
  };
  const Case cases[] = {
      {1, "Two players with the same IP\ncannot play at the same table!",
       "Two players with the same IP cannot play at the same table!"},
      {2, "Incorrect table password!", "Incorrect table password!"},
      {5, "The seat was taken!", "The seat was taken!"},
      {6, "You cannot rejoin this table\nwith less than [b\u20AC12.50]!",
       "You cannot rejoin this table with less than [b\u20AC12.50]!"},
      {7, "The seat is no longer reserved for you!", "The seat is no longer reserved for you!"},
      {0, "", "The seat request was refused (reason 0)."},
      {99, "", "The seat request was refused (reason 99)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const seat_refusal_t r = seat_refusal_texts(c.reason, 1250, true);
    EXPECT_EQ(utf8(r.box), c.box);
    EXPECT_EQ(utf8(r.dealer), c.dealer);
  }
}

TEST(SeatingTexts, AddedChipsLines)
{
  const added_money_t cash = added_money_lines("[Bob]", 250, false, 0, 0, true);
  EXPECT_EQ(utf8(cash.chat), "\\[Bob\\] added \u20AC2.50 to his/her stack.");
  EXPECT_EQ(utf8(cash.history), "[Bob]: added $2.50\r\n");
  const added_money_t rebuy = added_money_lines("Bob\r\nSeat 1", 1500, true, 1, 1000, false);
  EXPECT_EQ(utf8(rebuy.chat), "Bob\r\nSeat 1 rebought 1,500.");
  EXPECT_EQ(utf8(rebuy.history), "BobSeat 1: added 1500 for $10 (rebuy)\r\n");
  EXPECT_EQ(utf8(added_money_lines("Bob", 1500, true, 2, 1000, false).history), "Bob: added 1500 for $10 (add-on)\r\n");
}

// --- the seat request through the model -------------------------------------------

class Lobby : public CTableLobbyLink {
public:
  bool logged_in = true;
  wxString login = "Carol";
  money_t play = 1500;
  bool is_logged_in() const override { return logged_in; }
  wxString login_name() const override { return login; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  money_t play_money_balance() const override { return play; }
  // The lobby's presence entry: read by the seat buttons, written by the table.
  int presence = 0;
  std::vector<std::pair<uint64_t, int>> presence_set;
  int table_presence(uint64_t) const override { return presence; }
  void set_table_presence(uint64_t id, int state) override
  {
    presence_set.emplace_back(id, state);
    presence = state;
  }
};

std::vector<tableEventIn> sends(const table_effects_t& fx, std::vector<std::string>* payloads = nullptr)
{
  std::vector<tableEventIn> out;
  for (const auto& e : fx)
    if (e.kind == table_effect_kind::send) {
      out.push_back(e.record);
      if (payloads) payloads->push_back(e.payload);
    }
  return out;
}

const table_effect_t* find(const table_effects_t& fx, table_effect_kind k)
{
  for (const auto& e : fx)
    if (e.kind == k) return &e;
  return nullptr;
}

class Seating : public testing::Test {
protected:
  // Oak: Alice at seat 0, Bob at seat 1, six seats; the player Carol watches.
  void open(CTableModel& m, money_t bob_chips = 1000)
  {
    seat_bytes alice, bob;
    alice.name = "Alice";
    alice.chips = 1000;
    bob.name = "Bob";
    bob.chips = bob_chips;
    const std::vector<uint8_t> snap = join_ok_bytes(6, {alice, bob}, is_tournament_table(m.id()));
    tableEventOut h = header(1021);
    h.set_id(m.id());
    ASSERT_TRUE(find(m.handle(h, snap.data(), snap.size()), table_effect_kind::snapshot));
  }
  table_effects_t feed(CTableModel& m, int msg, std::vector<int32_t> words)
  {
    return m.handle(header(msg, std::move(words)), nullptr, 0);
  }
  Lobby lobby;
};

TEST_F(Seating, ReservationThenBuyInThenGrant)
{
  CTableModel m(5 << 10, lobby);
  open(m);
  // An occupied seat: nothing sent, nothing pending.
  EXPECT_TRUE(sends(m.click_seat(0)).empty());
  EXPECT_EQ(m.requested_seat(), -1);
  std::vector<tableEventIn> s = sends(m.click_seat(2));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].w[0], 70);
  EXPECT_EQ(s[0].id(), uint64_t(5 << 10));
  EXPECT_EQ(s[0].w[3], 2);
  EXPECT_EQ(s[0].w[4], 0);
  // Pending: another click is ignored.
  EXPECT_TRUE(m.click_seat(3).empty());

  // The reservation fails: a box, and the player may click again.
  table_effects_t fx = feed(m, 70, {-1});
  const table_effect_t* box = find(fx, table_effect_kind::message_box);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(utf8(box->text), "Seat reservation failed!");
  EXPECT_EQ(box->value, 516);
  EXPECT_EQ(m.requested_seat(), -1);
  fx = feed(m, 70, {-2});
  EXPECT_EQ(utf8(find(fx, table_effect_kind::message_box)->text), "You don't have enough money to reserve a seat!");
  ASSERT_EQ(sends(m.click_seat(2)).size(), 1u);

  // Reserved with the minimum: the buy-in dialog for seat 2.
  fx = feed(m, 70, {0, 400});
  const table_effect_t* buy = find(fx, table_effect_kind::buy_in);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->seat, 2);
  EXPECT_EQ(buy->value, -1);
  EXPECT_EQ(buy->amount, 400);
  std::vector<std::string> payloads;
  s = sends(m.buy_in_answer(2, -1, 5100, 500, "pw"), &payloads);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(uint32_t(s[0].w[0]), 55u | 0x80000000u);
  EXPECT_EQ(s[0].w[3], 2);
  EXPECT_EQ(s[0].w[4], 1);
  EXPECT_EQ(s[0].w[5], 500);
  EXPECT_EQ(payloads[0], std::string("pw\0", 3));
  EXPECT_EQ(m.requested_seat(), 2);  // until 1024 or 20052
  feed(m, 1024, {2});
  EXPECT_EQ(m.requested_seat(), -1);
}

TEST_F(Seating, DeclinedOrFreeChipsAnswersStillReachTheServer)
{
  CTableModel m(5 << 10, lobby);
  open(m);
  struct Case {
    int result;
    std::vector<int> records;
    int take;
  };
  const Case cases[] = {{5101, {55}, 0}, {201, {55, 50}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    ASSERT_EQ(sends(m.click_seat(3)).size(), 1u);
    feed(m, 70, {0, 400});
    std::vector<std::string> payloads;
    const std::vector<tableEventIn> s = sends(m.buy_in_answer(3, -1, c.result, 0, ""), &payloads);
    ASSERT_EQ(s.size(), c.records.size());
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(int(s[i].w[0] & 0x7fffffff), c.records[i]);
    EXPECT_EQ(s[0].w[4], c.take);
    EXPECT_EQ(payloads[0], std::string(1, '\0'));  // always sent, one NUL when empty
    EXPECT_EQ(m.requested_seat(), -1);
  }
}

TEST_F(Seating, RequestPreconditions)
{
  {
    SCOPED_TRACE("logged out: the login dialog, nothing pending");
    lobby.logged_in = false;
    CTableModel m(5 << 10, lobby);
    open(m);
    const table_effects_t fx = m.click_seat(2);
    EXPECT_NE(find(fx, table_effect_kind::show_login), nullptr);
    EXPECT_TRUE(sends(fx).empty());
    EXPECT_EQ(m.requested_seat(), -1);
    lobby.logged_in = true;
  }
  {
    SCOPED_TRACE("tournament table");
    CTableModel m((5 << 10) | 1, lobby);
    open(m);
    EXPECT_TRUE(m.click_seat(2).empty());
    EXPECT_EQ(m.requested_seat(), -1);
  }
  {
    SCOPED_TRACE("already seated");
    lobby.login = "Bob";
    CTableModel m(5 << 10, lobby);
    open(m);
    EXPECT_TRUE(sends(m.click_seat(2)).empty());
    EXPECT_EQ(m.requested_seat(), -1);
    lobby.login = "Carol";
  }
  {
    SCOPED_TRACE("seat outside the table");
    CTableModel m(5 << 10, lobby);
    open(m);
    EXPECT_TRUE(m.click_seat(6).empty());
    EXPECT_TRUE(m.click_seat(-1).empty());
  }
}

TEST_F(Seating, RefusalsAndReservedPlates)
{
  CTableModel m(5 << 10, lobby);
  open(m);
  ASSERT_EQ(sends(m.click_seat(2)).size(), 1u);
  // Reason 6: dealer line, box, then the same seat is asked for again.
  table_effects_t fx = feed(m, 20052, {2, 6, 800});
  ASSERT_GE(fx.size(), 3u);
  EXPECT_EQ(fx[0].kind, table_effect_kind::chat_line);
  EXPECT_NE(utf8(fx[0].text).find("[b800]"), std::string::npos);
  EXPECT_EQ(fx[1].kind, table_effect_kind::message_box);
  EXPECT_EQ(utf8(fx[1].caption), "Request seat failed");
  EXPECT_EQ(fx[1].value, 256);
  EXPECT_EQ(fx[2].kind, table_effect_kind::request_seat);
  EXPECT_EQ(fx[2].seat, 2);
  EXPECT_EQ(m.requested_seat(), -1);
  EXPECT_EQ(sends(m.request_seat_at(fx[2].seat))[0].w[0], 70);
  // An unknown reason: the dealer line only. A seat word outside the table
  // asks for nothing.
  fx = feed(m, 20052, {2, 42});
  EXPECT_EQ(find(fx, table_effect_kind::message_box), nullptr);
  EXPECT_NE(find(fx, table_effect_kind::chat_line), nullptr);
  fx = feed(m, 20052, {17, 6, 800});
  EXPECT_EQ(find(fx, table_effect_kind::request_seat), nullptr);

  feed(m, 1128, {4, 1});
  EXPECT_EQ(m.seat(4).plate, 15);
  feed(m, 1128, {4, 0});
  EXPECT_EQ(m.seat(4).plate, -1);
  EXPECT_TRUE(feed(m, 1128, {10, 1}).empty());
}

TEST_F(Seating, AddingChipsAndTheRebuyButton)
{
  lobby.login = "Bob";
  CTableModel m(5 << 10, lobby);
  open(m, 500);
  // 1090: the seat shows its chips plus the amount (not the server's sum).
  table_effects_t fx = feed(m, 1090, {1, 250, 9999});
  EXPECT_EQ(m.seat(1).state.chips, 750);
  ASSERT_NE(find(fx, table_effect_kind::chat_line), nullptr);
  EXPECT_NE(utf8(find(fx, table_effect_kind::chat_line)->text).find("Bob added 250 to his/her stack."),
            std::string::npos);
  EXPECT_TRUE(feed(m, 1090, {6, 250, 0}).empty());

  // Button 210 at a play table: the buy-in dialog with the own chips when
  // the play balance allows it, else free play chips.
  fx = m.rebuy_button();
  const table_effect_t* buy = find(fx, table_effect_kind::buy_in);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->value, 750);
  EXPECT_EQ(buy->amount, 0);
  std::vector<tableEventIn> s = sends(m.buy_in_answer(1, 750, 5100, 250, ""));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].w[0], 1090);
  EXPECT_EQ(s[0].w[3], 250);
  EXPECT_EQ(sends(m.buy_in_answer(1, 750, 201, 0, ""))[0].w[0], 50);
  EXPECT_TRUE(sends(m.buy_in_answer(1, 750, 5101, 0, "")).empty());
  // At the table's maximum nothing more can be added.
  feed(m, 1090, {1, 250, 1000});
  EXPECT_TRUE(m.rebuy_button().empty());
  lobby.play = 499;
  s = sends(m.rebuy_button());
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].w[0], 50);
}

}  // namespace

// Carol waits for a seat at a full two-seat table, is seated from the
// waiting list and leaves again: the lobby's presence entry follows the own
// seat only, and the waiting-list choice goes once she sits.
TEST_F(Seating, PresenceFollowsTheOwnSeat)
{
  const uint64_t id = 5 << 10;
  CTableModel m(id, lobby);
  lobby.presence = 2;
  seat_bytes alice, bob;
  alice.name = "Alice";
  alice.chips = 1000;
  bob.name = "Bob";
  bob.chips = 1000;
  const std::vector<uint8_t> snap = join_ok_bytes(2, {alice, bob});
  m.handle(header(1021), snap.data(), snap.size());
  EXPECT_TRUE(m.buttons().words[2] & TURN_LEAVE_WAITLIST);

  // Bob leaves: not the own seat, so the presence stays and the player on
  // the waiting list keeps the choice to leave it.
  feed(m, 1029, {1});
  EXPECT_TRUE(lobby.presence_set.empty());
  EXPECT_TRUE(m.buttons().words[2] & TURN_LEAVE_WAITLIST);

  // The seat is granted: seated for the lobby, the choice withdrawn.
  table_effects_t fx = feed(m, 1024, {1});
  ASSERT_EQ(lobby.presence_set.size(), 1u);
  EXPECT_EQ(lobby.presence_set[0], std::make_pair(id, 1));
  EXPECT_FALSE(m.buttons().any());
  EXPECT_NE(find(fx, table_effect_kind::buttons), nullptr);

  CRecordWriter w(kSeatStateSize);
  seat_bytes carol;
  carol.name = "Carol";
  carol.chips = 500;
  write_seat(w, 0, carol);
  const std::vector<uint8_t> joined = w.data();
  m.handle(header(1026, {1}), joined.data(), joined.size());
  EXPECT_EQ(m.my_seat(), 1);
  EXPECT_EQ(lobby.presence_set.size(), 1u);  // the join itself changes nothing

  // Alice leaving is not the own seat; Carol leaving is.
  feed(m, 1029, {0});
  EXPECT_EQ(lobby.presence_set.size(), 1u);
  feed(m, 1029, {1});
  EXPECT_EQ(m.my_seat(), -1);
  ASSERT_EQ(lobby.presence_set.size(), 2u);
  EXPECT_EQ(lobby.presence_set[1], std::make_pair(id, 0));

  // Closing the window gives the table up for the lobby as well.
  lobby.presence = 1;
  m.leave();
  ASSERT_EQ(lobby.presence_set.size(), 3u);
  EXPECT_EQ(lobby.presence_set[2], std::make_pair(id, 0));
}
