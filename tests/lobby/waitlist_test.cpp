/*
 * Checks the waiting-list feature from end to end: packing search criteria into a record, the
 * state and result of the dialog, and the handling of table offers from the server. An offer uses
 * the same layout as the criteria the lobby sends, so the tests make offers by packing criteria
 * and copying the words across. CWaitOffers shows one offer at a time: on_offer shows it or lets
 * it wait, on_answer closes it and may return a record to send, and only then does next_offer hand
 * out the next.
 */
#include "lobby/waitlist.h"

#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

lobby_table_t table()
{
  lobby_table_t t;
  // All eight bytes differ, so a byte packed into the wrong place breaks the round trip.
  t.id = 0x1122334455667788ull;
  t.name = "[bRiga]";
  t.list = 1;
  t.limit = 1;
  t.small_bet = 50;
  t.big_bet = 100;
  t.small_blind = 25;
  t.big_blind = 50;
  t.real_money = true;
  return t;
}

// Turns a record the lobby would send into one it receives, word for word.
tableEventOut as_server(const tableEventIn& in)
{
  tableEventOut out;
  for (int i = 0; i < 6; ++i) out.w[i] = in.w[i];
  return out;
}

}  // namespace

TEST(WaitCriteria, PackGoldens)
{
  waitForTableCriteria c;
  c.game = 1;
  c.limit = 3;
  c.min_players = 9;
  c.real_money = true;
  c.start = true;
  c.value = 150;
  c.stake = 50;
  const tableEventIn h = pack_criteria(c);
  EXPECT_EQ(h.w[0], MSG_WAIT_FOR_TABLE);
  // Game starts at bit 0, limit at 4, min_players at 7, the two flags are bits 11 and 12, and
  // value starts at 13. Here that makes 1 + 48 + 1152 + 2048 + 4096 + 1228800 = 1236145.
  EXPECT_EQ(uint32_t(h.w[1]), 1u | 3u << 4 | 9u << 7 | 1u << 11 | 1u << 12 | 150u << 13);
  // The stake at bytes 11-14: the top byte of word 2 and the low three of word 3.
  EXPECT_EQ(uint32_t(h.w[2]) >> 24, 50u);
  EXPECT_EQ(uint32_t(h.w[3]) & 0xffffff, 0u);
  EXPECT_EQ(h.w[4], 0);
  EXPECT_EQ(h.w[5], 0);

  c.table_id = 0x1122334455667788ull;
  // A negative stake sets bits in both words it spans, so the round trip also checks that the sign
  // survives being split and joined.
  c.stake = -7;
  EXPECT_EQ(unpack_criteria(as_server(pack_criteria(c))), c);
}

TEST(WaitCriteria, StakeIsTheSmallBetEvenOnNoLimit)
{
  const auto c = criteria_for_table(table(), 4, 50, 0);
  EXPECT_EQ(c.stake, 50);
  EXPECT_TRUE(c.start);
  // The second argument is the player's presence: 0 asks to join, and 2, already waiting, asks to
  // leave.
  EXPECT_EQ(waitlist_record(5, 0).w[0], MSG_JOIN_WAITLIST);
  EXPECT_EQ(waitlist_record(5, 2).w[0], MSG_LEAVE_WAITLIST);
}

TEST(WaitListDialog, StateTable)
{
  const lobby_table_t t = table();
  struct row_t {
    bool logged_in;
    int presence;
    bool radio1;
    int def;
    const char* status;
  };
  // When the first choice is disabled, the default must move to the second, or the dialog would
  // open on a choice the player cannot make.
  const row_t rows[] = {
      {false, 0, false, 2, "You must log in first"},
      {true, 1, false, 2, "Cannot join waitlist while seated"},
      {true, 2, true, 1, "You have already joined"},
      {true, 0, true, 1, "There are 3 players"},
  };
  for (const auto& r : rows) {
    const auto s = waitlist_dialog_state(t, r.logged_in, r.presence, 3);
    EXPECT_EQ(s.radio1_enabled, r.radio1);
    EXPECT_EQ(s.default_radio, r.def);
    EXPECT_TRUE(s.status_text.StartsWith(r.status)) << s.status_text;
  }
  const auto s = waitlist_dialog_state(t, true, 2, 0);
  // For a player already waiting the first choice turns into leaving. The table name loses its
  // markup here, while the offer text further down keeps it.
  EXPECT_EQ(s.radio1_text, "Leave the waitlist of table Riga");
  EXPECT_EQ(s.radio2_text, wxString("Wait for No Limit ") + euro_sign + "0.25/" + euro_sign + "0.50 Hold'em tables");
  EXPECT_EQ(waitlist_dialog_state(t, true, 0, 1).status_text, "There is one player in the table's waitlist.");
}

TEST(WaitListDialog, Results)
{
  // 7777 stands for this table and 7778 for a search by criteria. CWaitOffers::on_answer takes the
  // same two codes.
  EXPECT_EQ(waitlist_result(true, false, 0, false, 0).code, 7777);
  // The numbers 5 and 2 are ignored because neither box is ticked. A search with no condition
  // gives code 0 and an error text.
  const auto none = waitlist_result(false, false, 5, false, 2);
  EXPECT_EQ(none.code, 0);
  EXPECT_FALSE(none.error.empty());
  const auto crit = waitlist_result(false, true, 5, true, 5);
  EXPECT_EQ(crit.code, 7778);
  EXPECT_EQ(crit.min_players, 5);
  EXPECT_EQ(crit.value, 150);
  EXPECT_EQ(waitlist_result(false, false, 0, true, 9).code, 0);  // an out-of-range item is no value
}

TEST(WaitOffers, Flow)
{
  table_map_t map;
  init_table_map(map);
  map.insert(table());
  waitForTableCriteria c;
  c.game = 1;
  c.limit = 1;
  c.real_money = true;
  c.stake = 50;
  c.table_id = table().id;
  const tableEventOut offer = as_server(pack_criteria(c));
  CWaitOffers offers;
  auto shown = offers.on_offer(offer, map);
  ASSERT_TRUE(shown);
  EXPECT_NE(wait_end_text(*shown).Find("[bRiga]"), wxNOT_FOUND);
  EXPECT_FALSE(offers.on_offer(offer, map));  // one at a time
  // Accepting gives the join record for the offered table and closes the offer, so the same table
  // can be offered again.
  auto join = offers.on_answer(7777, offer);
  ASSERT_TRUE(join);
  EXPECT_EQ(join->w[0], MSG_JOIN_TABLE);
  EXPECT_EQ(join->id(), table().id);
  EXPECT_FALSE(offers.offer_open());

  ASSERT_TRUE(offers.on_offer(offer, map));
  // Searching on sends the offer's own criteria back with the table id and the start flag cleared,
  // so game and stake carry over.
  auto again = offers.on_answer(7778, offer);
  ASSERT_TRUE(again);
  const auto back = unpack_criteria(as_server(*again));
  EXPECT_EQ(back.game, 1);
  EXPECT_EQ(back.stake, 50);
  EXPECT_FALSE(back.start);
  EXPECT_EQ(back.table_id, 0u);
  ASSERT_TRUE(offers.on_offer(offer, map));
  // Any other code sends nothing but still closes the offer.
  EXPECT_FALSE(offers.on_answer(5101, offer));

  // A table that is not in the map cannot be shown, and must not leave an offer open that nobody
  // could answer.
  c.table_id = 999;
  EXPECT_FALSE(offers.on_offer(as_server(pack_criteria(c)), map));
  EXPECT_FALSE(offers.offer_open());
}

// Offers of other tables while one is shown wait their turn, in order; a
// repeat of a table shown or waiting is shown once.
TEST(WaitOffers, OffersOfOtherTablesWaitTheirTurn)
{
  table_map_t map;
  init_table_map(map);
  lobby_table_t riga = table(), oslo = table(), kiev = table();
  oslo.id = riga.id + 1;
  kiev.id = riga.id + 2;
  for (const lobby_table_t& t : {riga, oslo, kiev}) map.insert(t);
  auto offer_of = [](uint64_t id) {
    waitForTableCriteria c;
    c.game = 1;
    c.table_id = id;
    return as_server(pack_criteria(c));
  };
  CWaitOffers offers;
  ASSERT_TRUE(offers.on_offer(offer_of(riga.id), map));
  EXPECT_FALSE(offers.next_offer());  // nothing waits, and one is shown
  // While Riga is shown: Oslo, Riga again, Kiev, Oslo again, an unknown table.
  for (uint64_t id : {oslo.id, riga.id, kiev.id, oslo.id, uint64_t(999)})
    EXPECT_FALSE(offers.on_offer(offer_of(id), map));
  // Five offers leave two waiting: Riga is already shown, the second Oslo is already waiting, and
  // 999 is not in the map.
  EXPECT_EQ(offers.waiting(), 2u);
  EXPECT_FALSE(offers.next_offer());  // not before the shown one is answered
  std::vector<uint64_t> shown;
  // The answer has to come first, since next_offer returns nothing while an offer is shown.
  offers.on_answer(5101, offer_of(riga.id));
  while (const auto next = offers.next_offer()) {
    // next_offer only takes the record off the queue. It must go through on_offer again, which
    // looks the table up in the map and marks the offer as shown.
    const auto t = offers.on_offer(*next, map);
    ASSERT_TRUE(t);
    shown.push_back(t->id);
    offers.on_answer(5101, *next);
  }
  EXPECT_EQ(shown, (std::vector<uint64_t>{oslo.id, kiev.id}));
  EXPECT_FALSE(offers.offer_open());
}

namespace {

// The waiting-list dialog and its offer write the stakes as the lobby list
// beside them does: in the language's one form, decimals on both or none.
TEST(WaitListDialog, StakesInTheLanguagesDisplayForm)
{
  // The language is shared by the whole process, so it is set back at the end; otherwise tests
  // that run later would see German number forms.
  set_text_language("de");
  lobby_table_t t = table();
  t.small_blind = 5;
  t.big_blind = 10;
  const wxString euro(euro_sign);
  const wxString stakes = euro + "0,05/" + euro + "0,10";
  EXPECT_TRUE(waitlist_dialog_state(t, true, 0, 0).radio2_text.Contains(stakes))
      << waitlist_dialog_state(t, true, 0, 0).radio2_text;
  EXPECT_TRUE(wait_end_text(t).Contains(stakes)) << wait_end_text(t);
  t.small_blind = 50;
  t.big_blind = 100;
  // 50 cents needs decimals, so the round amount beside it is written 1,00 and not 1.
  EXPECT_TRUE(wait_end_text(t).Contains(euro + "0,50/" + euro + "1,00")) << wait_end_text(t);
  t.real_money = false;
  t.small_blind = 5000;
  t.big_blind = 10000;
  // Play money is not in cents: 5000 stays five thousand, and the dot is the German thousands
  // separator.
  EXPECT_TRUE(wait_end_text(t).Contains("5.000/10.000")) << wait_end_text(t);
  set_text_language("en");
}

}  // namespace
