// Decoders of the seat, hand, forced-bet, action and pot records.
#include <gtest/gtest.h>

#include <random>

#include "net/msg_ids.h"
#include "table/action_records.h"
#include "table/forced_bets.h"
#include "table/hand_records.h"
#include "table/pot_records.h"
#include "table/seat_records.h"
#include "table_bytes.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Seats count from 0, so 0 and 5 are the ends of a six-seat table and 6 and -1 lie just outside.
// The seat is the first word given to header(), which is w[3] of the record.
TEST(SeatRecords, SeatIndexMustBeInsideTheTable)
{
  for (int msg : {MSG_REQUEST_SEAT_OK, MSG_USER_LEFT, MSG_USER_DISCONNECTED, MSG_USER_RECONNECTED,
                  MSG_USER_RETURNED, MSG_USER_MUCKED}) {
    SCOPED_TRACE(msg);
    EXPECT_EQ(decode_seat_record(header(msg, {0}), 6), 0);
    EXPECT_EQ(decode_seat_record(header(msg, {5}), 6), 5);
    EXPECT_FALSE(decode_seat_record(header(msg, {6}), 6));
    EXPECT_FALSE(decode_seat_record(header(msg, {-1}), 6));
  }
  EXPECT_FALSE(decode_uncalled_bet(header(MSG_UNCALLED_BET, {10, 5}), 10));
  EXPECT_FALSE(decode_user_sit_out(header(MSG_USER_SIT_OUT, {-3, 3}), 10));
  EXPECT_FALSE(decode_time_warning(header(MSG_TIME_WARNING, {12, 5}), 10));
}

TEST(SeatRecords, UserJoinedReadsOneSeatRecord)
{
  CRecordWriter w(kSeatStateSize);
  write_seat(w, 0, {"Bob", 1000, 0, 0, {}});
  // The seat number comes from the header and the player's state from the payload, so the state is
  // written at offset 0 although Bob sits at seat 1.
  auto j = decode_user_joined(header(MSG_USER_JOINED, {1}), w.data().data(), w.data().size(), 6);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->seat, 1);
  EXPECT_EQ(utf8(j->state.name), "Bob");
  EXPECT_EQ(j->state.chips, 1000);
  // A payload of 103 bytes is no full seat record and is refused, as are a missing payload and a
  // seat beyond the table.
  EXPECT_FALSE(decode_user_joined(header(MSG_USER_JOINED, {1}), w.data().data(), 103, 6));
  EXPECT_FALSE(decode_user_joined(header(MSG_USER_JOINED, {1}), nullptr, 0, 6));
  EXPECT_FALSE(decode_user_joined(header(MSG_USER_JOINED, {6}), w.data().data(), w.data().size(), 6));
}

TEST(SeatRecords, WordsOfSitOutUncalledBetAndClock)
{
  // The second word tells the two kinds apart: 3 only sets the mark, 1 does not.
  EXPECT_TRUE(decode_user_sit_out(header(MSG_USER_SIT_OUT, {2, 3}), 6)->mark_only);
  EXPECT_FALSE(decode_user_sit_out(header(MSG_USER_SIT_OUT, {2, 1}), 6)->mark_only);
  auto bet = decode_uncalled_bet(header(MSG_UNCALLED_BET, {4, 0}), 6);
  ASSERT_TRUE(bet);
  EXPECT_EQ(bet->seat, 4);
  // An amount of 0 is still a valid record, unlike a bad seat.
  EXPECT_EQ(bet->amount, 0);
  // Seconds at or below 0 run no clock.
  EXPECT_EQ(decode_time_warning(header(MSG_TIME_WARNING, {1, 15}), 6)->seconds, 15);
  EXPECT_EQ(decode_time_warning(header(MSG_TIME_WARNING, {1, -20}), 6)->seconds, 0);
}

TEST(SeatRecords, ShowOrMuckAnswer)
{
  // Each setting counts for one outcome only: a winner goes by dont_show_winning, a loser by
  // muck_losing. The second and fifth rows set the other outcome's option and must not muck.
  struct Case {
    bool won, dont_show_winning, muck_losing, mucks;
  } cases[] = {
      {true, true, false, true},   {true, false, true, false}, {true, false, false, false},
      {false, false, true, true},  {false, true, false, false}, {false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.won << c.dont_show_winning << c.muck_losing);
    EXPECT_EQ(auto_muck(c.won, c.dont_show_winning, c.muck_losing), c.mucks);
  }
  EXPECT_TRUE(show_muck_request_won(header(MSG_SHOW_MUCK_REQUEST, {0, 1})));
  EXPECT_FALSE(show_muck_request_won(header(MSG_SHOW_MUCK_REQUEST, {0, 0})));
}

TEST(HandRecords, NewHandChecksTheButtonAndMasksTheSeats)
{
  auto n = decode_new_hand(header(MSG_NEW_HAND, {101, 100, 0, 0xFF}), 6);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->hand_id, 101);
  EXPECT_EQ(n->prev_hand_id, 100);
  EXPECT_EQ(n->button, 0);
  // The mask 0xFF names eight seats; cut to the table's six it becomes 0x3F, so no later step can
  // meet seat 6 or 7.
  EXPECT_EQ(n->dealt_in, 0x3Fu);
  EXPECT_TRUE(n->is_dealt_in(5));
  EXPECT_FALSE(n->is_dealt_in(6));
  // The mask is trimmed but the button is not: a button outside the table refuses the whole
  // record.
  EXPECT_FALSE(decode_new_hand(header(MSG_NEW_HAND, {101, 100, 6, 3}), 6));
  EXPECT_FALSE(decode_new_hand(header(MSG_NEW_HAND, {101, 100, -1, 3}), 6));
  // All 32 bits are set in -1, and ten seats keep the low ten, 0x3FF. Button 9 is the last seat of
  // that table.
  EXPECT_EQ(decode_new_hand(header(MSG_NEW_HAND, {1, 0, 9, -1}), 10)->dealt_in, 0x3FFu);
}

// The walk starts one seat past the button and ends on the button itself. With button 2 and mask
// 0b101101 (seats 0, 2, 3 and 5) it visits 3, 4, 5, 0, 1, 2 and keeps 3, 5, 0, 2.
TEST(HandRecords, DealOrderStartsAfterTheButtonAndWraps)
{
  struct Case {
    int button, seats;
    uint32_t in_hand;
    std::vector<int> order;
  } cases[] = {
      {0, 6, 0b000011, {1, 0}},
      {5, 6, 0b111111, {0, 1, 2, 3, 4, 5}},   // button on the last seat: seat 0 first
      {2, 6, 0b101101, {3, 5, 0, 2}},
      {3, 6, 0, {}},
      {1, 10, 0x3FF, {2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
      {0, 2, 0xFFFFFFFF, {1, 0}},              // bits beyond the table are no seats
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << "/" << c.seats);
    EXPECT_EQ(deal_order(c.button, c.seats, c.in_hand), c.order);
  }
}

TEST(HandRecords, HoleCardStepsShowOnlyTheOwnCards)
{
  // The button is seat 0, so seat 1 gets its cards first. The own seat is also 0, and only that
  // step may carry the real cards 50 and 45.
  auto steps = hole_card_steps(0, 6, 0b11, 2, 0, {50, 45});
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].seat, 1);
  EXPECT_EQ(steps[0].count, 2);
  EXPECT_EQ(steps[0].cards[0], kCardHidden);
  EXPECT_EQ(steps[1].seat, 0);
  EXPECT_EQ(steps[1].cards[0], 50);
  EXPECT_EQ(steps[1].cards[1], 45);
  // Slots past the count are filled with kCardBack, not left unset.
  EXPECT_EQ(steps[1].cards[2], kCardBack);
  // A watcher sees every seat dealt its hidden cards; Omaha deals four.
  steps = hole_card_steps(1, 3, 0b111, 4, -1, {});
  // An own seat of -1 matches no step, so the empty card list is never needed.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].count, 4);
  EXPECT_EQ(steps[0].cards[3], kCardHidden);
}

TEST(HandRecords, CardsFromHeaderBytes)
{
  // Cards are packed one to a byte, lowest byte first: 50 in bits 0 to 7, 45 in bits 8 to 15.
  tableEventOut h = header(MSG_HOLE_CARDS, {50 | 45 << 8});
  EXPECT_EQ(decode_hole_cards(h), (std::vector<uint8_t>{50, 45}));
  h = header(MSG_OMAHA_HOLE_CARDS, {int32_t(1 | 2 << 8 | 200 << 16 | 51u << 24)});
  // 200 is no card and turns into 255 in its own place, so the cards behind it keep their
  // positions. 51 is the highest card value.
  EXPECT_EQ(decode_hole_cards(h), (std::vector<uint8_t>{1, 2, 255, 51}));

  h = header(MSG_FLOP, {42 | 38 << 8 | 0 << 16});
  // Card 0 is a real card, not an empty slot, so it must stay in the list.
  EXPECT_EQ(decode_board_cards(h), (std::vector<uint8_t>{42, 38, 0}));
  h = header(MSG_TURN, {21});
  EXPECT_EQ(decode_board_cards(h), (std::vector<uint8_t>{21}));
  // The board is stricter than the hole cards: one bad value refuses the whole record. 52 is the
  // first value past the deck.
  EXPECT_FALSE(decode_board_cards(header(MSG_RIVER, {254})));
  EXPECT_FALSE(decode_board_cards(header(MSG_FLOP, {1 | 2 << 8 | 52 << 16})));

  h = header(MSG_SEVENTH_STREET, {0, 1});
  // Byte 20 is the lowest byte of w[5], just behind the community flag in w[4].
  set_header_byte(h, 20, 33);
  EXPECT_TRUE(decode_seventh_street(h)->community);
  EXPECT_EQ(decode_seventh_street(h)->card, 33);
  set_header_byte(h, 20, 255);
  EXPECT_FALSE(decode_seventh_street(h));
  // Clearing the flag turns the same byte 255 from a refused community card into an accepted
  // unknown one, since a player's own card may be unseen.
  h.w[4] = 0;
  EXPECT_EQ(decode_seventh_street(h)->card, 255);
}

TEST(HandRecords, StudStreetsNeedOneCardPerSeat)
{
  tableEventOut h = header(MSG_THIRD_STREET);
  // The two down cards travel in the header and the up cards in the payload, one byte for each
  // seat.
  set_header_byte(h, 20, 12);
  set_header_byte(h, 21, 31);
  const uint8_t up[4] = {3, 7, 77, 9};
  auto t = decode_third_street(h, up, 4, 4);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->down[0], 12);
  EXPECT_EQ(t->down[1], 31);
  // 77 is no card and becomes 255, keeping seat 3's card at index 3.
  EXPECT_EQ(t->up, (std::vector<uint8_t>{3, 7, 255, 9}));
  // Three bytes can't cover four seats, so nothing is decoded. Extra bytes do no harm: below, four
  // bytes for two seats yield two cards.
  EXPECT_FALSE(decode_third_street(h, up, 3, 4));
  EXPECT_FALSE(decode_third_street(h, nullptr, 0, 4));
  EXPECT_EQ(decode_street_cards(up, 4, 2)->size(), 2u);
  EXPECT_FALSE(decode_street_cards(up, 1, 2));
  // Steps from seat 0 upwards, in-hand seats only.
  auto steps = third_street_steps(4, 0b1101, 2, *t);
  // Mask 0b1101 leaves out seat 1, giving steps for seats 0, 2 and 3. The own seat is 2, so only
  // that step shows the down cards 12 and 31.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].seat, 0);
  EXPECT_EQ(steps[0].count, 3);
  EXPECT_EQ(steps[0].cards[0], kCardBack);
  EXPECT_EQ(steps[0].cards[2], 3);
  EXPECT_EQ(steps[1].seat, 2);
  EXPECT_EQ(steps[1].cards[0], 12);
  EXPECT_EQ(steps[1].cards[1], 31);
  // The unreadable up card of seat 2 is passed on as 255; the step is not dropped.
  EXPECT_EQ(steps[1].cards[2], 255);
  EXPECT_EQ(steps[2].seat, 3);
  steps = up_card_steps(4, 0b0110, {3, 7, 8, 9});
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].seat, 1);
  // Cards are looked up by seat number, not by step number: the first step is seat 1 and takes the
  // 7 at index 1.
  EXPECT_EQ(steps[0].cards[0], 7);
  steps = seventh_street_steps(4, 0b0011, 1, 40);
  // Only the own seat, 1, sees card 40; the other seat gets a back.
  EXPECT_EQ(steps[0].cards[0], kCardBack);
  EXPECT_EQ(steps[1].cards[0], 40);
  EXPECT_EQ(stage_after_last_card(STAGE_RIVER, 1), STAGE_SHOWDOWN);
  EXPECT_EQ(stage_after_last_card(STAGE_RIVER, 2), STAGE_RIVER);
}

TEST(ForcedBets, NextToActBookkeeping)
{
  // No raise yet (w6 == w5): last raise 0, the step from w7.
  auto n = decode_next_to_act(header(MSG_NEXT_TO_ACT, {0, 0, 10, 10, 10}), 6);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->highest_bet, 10);
  // The last raise is w6 - w5. Here that is 10 - 10 = 0, so the minimum step falls back to w7.
  EXPECT_EQ(n->last_raise, 0);
  EXPECT_EQ(n->min_raise_step, 10);
  n = decode_next_to_act(header(MSG_NEXT_TO_ACT, {1, 0, 50, 90, 10}), 6);
  // 90 - 50 = 40, which also takes the place of the smaller step of 10 in w7.
  EXPECT_EQ(n->last_raise, 40);
  EXPECT_EQ(n->min_raise_step, 40);
  // A difference beyond 32 bits is clamped.
  n = decode_next_to_act(header(MSG_NEXT_TO_ACT, {1, 0, INT32_MIN, INT32_MAX, 7}), 6);
  EXPECT_EQ(n->last_raise, INT32_MAX);
  n = decode_next_to_act(header(MSG_NEXT_TO_ACT, {1, 0, INT32_MAX, INT32_MIN, 7}), 6);
  // This difference is far below zero, so it can't serve as a step and w7 counts again.
  EXPECT_EQ(n->min_raise_step, 7);
  EXPECT_FALSE(decode_next_to_act(header(MSG_NEXT_TO_ACT, {6, 0, 1, 1, 1}), 6));
}

// The live amount matters only for the combined debt, where 5 + 10 is written as one sum of 15.
// The debt records share plates and wording with the ordinary blinds.
TEST(ForcedBets, LinesAndPlates)
{
  struct Case {
    int msg;
    int32_t amount, live;
    int plate;
    const char* line;
  } cases[] = {
      {MSG_USER_POSTED_ANTE, 5, 0, 2, "Bob: posts the ante 5\r\n"},
      {MSG_USER_POSTED_SB, 5, 0, 3, "Bob: posts small blind 5\r\n"},
      {MSG_USER_POSTED_BB, 10, 0, 5, "Bob: posts big blind 10\r\n"},
      {MSG_USER_POSTED_SB_DEBT, 5, 0, 3, "Bob: posts small blind 5\r\n"},
      {MSG_USER_POSTED_BB_DEBT, 10, 0, 5, "Bob: posts big blind 10\r\n"},
      {MSG_USER_POSTED_SBBB_DEBT, 5, 10, 4, "Bob: posts small blind + big blind 15\r\n"},
      {MSG_USER_WAITS_FOR_BB, 0, 0, 6, "Bob: waits for big blind\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    auto b = decode_forced_bet(header(c.msg, {2, c.amount, c.live}), 6);
    ASSERT_TRUE(b);
    EXPECT_EQ(forced_bet_plate(c.msg), c.plate);
    EXPECT_EQ(utf8(forced_bet_history_line(*b, "Bob", false)), c.line);
  }
  auto b = decode_forced_bet(header(MSG_USER_POSTED_BB, {1, 150}), 6);
  // Real money is counted in cents, so 150 reads $1.50. Line breaks are taken out of the name,
  // since each history entry must stay on one line.
  EXPECT_EQ(utf8(forced_bet_history_line(*b, "Bo\r\nb", true)), "Bob: posts big blind $1.50\r\n");
  EXPECT_FALSE(decode_forced_bet(header(MSG_USER_POSTED_SB, {-1, 5}), 6));
}

TEST(ForcedBets, DeadMoneyGoesIntoTheFirstPot)
{
  pokerTableState t;
  t.seats = 6;
  t.pot = 15;
  const int before = post_dead_money(t, 5);
  // The 0 describes the first pot's state before the call, not the running total, which was
  // already 15.
  EXPECT_EQ(before, 0);
  EXPECT_EQ(t.pot_count, 1);
  EXPECT_EQ(t.pots[0], 5);
  EXPECT_EQ(t.pot, 20);
  // Both sums stop at INT32_MAX instead of wrapping to a negative pot.
  post_dead_money(t, INT32_MAX);
  EXPECT_EQ(t.pots[0], INT32_MAX);
  EXPECT_EQ(t.pot, INT32_MAX);
}

TEST(PlayerActions, HistoryLines)
{
  // in_front and chips are the player's amounts before the action, so an action is all-in when its
  // amount equals chips. A call of 0 has a wording of its own.
  struct Case {
    int msg;
    int32_t w4, w5;
    money_t in_front, chips;
    bool real;
    const char* line;
  } cases[] = {
      {MSG_USER_FOLDED, 0, 0, 0, 100, false, "Bob: folds\r\n"},
      {MSG_USER_CHECKED, 0, 0, 0, 100, false, "Bob: checks\r\n"},
      {MSG_USER_CALLED, 5, 0, 5, 995, false, "Bob: calls 5\r\n"},
      {MSG_USER_CALLED, 100, 0, 0, 100, false, "Bob: calls 100 and is all-in\r\n"},
      {MSG_USER_CALLED, 0, 0, 0, 100, false, "Bob: is disconnected and is considered all-in\r\n"},
      {MSG_USER_BET, 20, 0, 0, 990, false, "Bob: bets 20\r\n"},
      {MSG_USER_BET, 1250, 0, 0, 1250, true, "Bob: bets $12.50 and is all-in\r\n"},
      {MSG_USER_RAISED, 300, 100, 50, 1000, false, "Bob: raises 200 to 350\r\n"},
      {MSG_USER_RAISED, 300, 100, 50, 300, false, "Bob: raises 200 to 350 and is all-in\r\n"},
      {MSG_USER_BROUGHT_IN, 3, 0, 0, 100, false, "Bob: brings in for 3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto a = decode_player_action(header(c.msg, {1, c.w4, c.w5}), 6);
    ASSERT_TRUE(a);
    EXPECT_EQ(utf8(action_history_line(*a, "Bob", c.in_front, c.chips, c.real)), c.line);
  }
  auto raise = decode_player_action(header(MSG_USER_RAISED, {1, 300, 100}), 6);
  // The words count from what is already in front: 50 + 100 = 150 is the bet being raised and 50 +
  // 300 = 350 the new one, a raise of 200.
  EXPECT_EQ(raise_totals(*raise, 50).from, 150);
  EXPECT_EQ(raise_totals(*raise, 50).to, 350);
  // The total is capped at INT32_MAX, as 300 more would overflow.
  EXPECT_EQ(raise_totals(*raise, INT32_MAX).to, INT32_MAX);
  EXPECT_TRUE(decode_player_action(header(MSG_USER_FOLDED, {1, 1}), 6)->keeps_cards());
  EXPECT_FALSE(decode_player_action(header(MSG_USER_FOLDED, {1, 0}), 6)->keeps_cards());
  EXPECT_EQ(action_plate(MSG_USER_RAISED), 13);
  EXPECT_EQ(action_plate(MSG_USER_BROUGHT_IN), 7);
  EXPECT_FALSE(decode_player_action(header(MSG_USER_BET, {6, 20}), 6));
}

TEST(Pots, CollectKeepsAtMostElevenPots)
{
  std::vector<uint8_t> payload(12 * 4);
  // Pots are 32-bit, lowest byte first; the values 10 to 120 fit in that byte, so the other three
  // stay 0.
  for (size_t i = 0; i < 12; ++i) payload[4 * i] = uint8_t(10 * (i + 1));
  auto c = decode_collect_bets(header(MSG_COLLECT_BETS, {3, 12}), payload.data(), payload.size());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->rake, 3);
  ASSERT_EQ(c->pots.size(), 11u);
  // Twelve pots are announced and the twelfth, 120, is dropped; the last one kept is 110.
  EXPECT_EQ(c->pots[10], 110);
  // The pots kept must all be there; a negative count is refused.
  EXPECT_FALSE(decode_collect_bets(header(MSG_COLLECT_BETS, {0, 3}), payload.data(), 11));
  EXPECT_FALSE(decode_collect_bets(header(MSG_COLLECT_BETS, {0, 1}), nullptr, 0));
  EXPECT_FALSE(decode_collect_bets(header(MSG_COLLECT_BETS, {0, -1}), payload.data(), payload.size()));

  pokerTableState t;
  t.pot_count = 3;
  t.pots = {1, 2, 3};
  auto two = decode_collect_bets(header(MSG_COLLECT_BETS, {7, 2}), payload.data(), 8);
  // The 3 returned matches the pot count before the collect, not the new count of 2.
  EXPECT_EQ(apply_collect(t, *two), 3);
  EXPECT_EQ(t.pot_count, 2);
  EXPECT_EQ(t.pots[1], 20);
  // The slot beyond the new count is zeroed, or the old side pot of 3 would linger in the table
  // state.
  EXPECT_EQ(t.pots[2], 0);
  EXPECT_EQ(t.rake, 7);

  // The river is the last street of hold'em but not of stud, where play ends after the seventh, so
  // the game type has to decide.
  EXPECT_EQ(stage_after_collect(STAGE_RIVER, GAME_HOLDEM), STAGE_SHOWDOWN);
  EXPECT_EQ(stage_after_collect(STAGE_RIVER, GAME_STUD), STAGE_RIVER);
  EXPECT_EQ(stage_after_collect(STAGE_SEVENTH, GAME_STUD_HILO), STAGE_SHOWDOWN);
  EXPECT_EQ(stage_after_collect(STAGE_TURN, GAME_OMAHA), STAGE_TURN);
}

TEST(Pots, ShowCardsEndAtTheMark)
{
  tableEventOut h = header(MSG_SHOW_CARDS, {1});
  set_header_byte(h, 16, 31);
  set_header_byte(h, 17, 28);
  // 254 ends the list, so the 5 behind it must not be read as a card.
  set_header_byte(h, 18, 254);
  set_header_byte(h, 19, 5);
  auto s = decode_show_cards(h, 6);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seat, 1);
  EXPECT_EQ(s->cards, (std::vector<uint8_t>{31, 28}));
  // Seven bytes without an end mark: seven cards, never the eighth byte.
  for (int i = 16; i < 24; ++i) set_header_byte(h, i, uint8_t(i));
  // Bytes 16 to 22 are taken. Without the cap a record lacking the mark would run on into byte 23.
  EXPECT_EQ(decode_show_cards(h, 6)->cards.size(), 7u);
  EXPECT_FALSE(decode_show_cards(header(MSG_SHOW_CARDS, {6}), 6));
}

TEST(Pots, PotWonEntriesAndNames)
{
  // Three entries of eight bytes each, a seat followed by an amount.
  CRecordWriter w(24);
  w.put_u32(0, 0);
  w.put_i32(4, 30);
  w.put_u32(8, 9);  // no seat of a six-seat table
  w.put_i32(12, 500);
  w.put_u32(16, 1);
  w.put_i32(20, 30);
  tableEventOut h = header(MSG_POT_WON, {3});
  set_header_byte(h, 16, 2);
  set_header_byte(h, 17, 0);
  set_header_byte(h, 18, 0);
  auto p = decode_pot_won(h, w.data().data(), 24, 6);
  ASSERT_EQ(p.winners.size(), 2u);
  EXPECT_EQ(p.winners[1].seat, 1);
  // The entry for seat 9 is dropped along with its 500, so the total is 30 + 30 = 60.
  EXPECT_EQ(p.total, 60);
  EXPECT_TRUE(p.describe);
  // The index counts from 0: pot 2 exists among three pots but not among two.
  EXPECT_TRUE(p.pot_index_valid(3));
  EXPECT_FALSE(p.pot_index_valid(2));
  // More entries announced than sent: only those there.
  h.w[3] = 1000;
  // Twenty bytes hold two whole entries and half of a third; the half is ignored, which leaves
  // seat 0 alone.
  EXPECT_EQ(decode_pot_won(h, w.data().data(), 20, 6).winners.size(), 1u);  // the second names no seat
  h.w[3] = -5;
  EXPECT_TRUE(decode_pot_won(h, w.data().data(), 24, 6).winners.empty());
  // Signed pot index; -1 names no pot.
  set_header_byte(h, 16, 0xFF);
  set_header_byte(h, 18, 0xFF);
  p = decode_pot_won(h, nullptr, 0, 6);
  EXPECT_EQ(p.pot_index, -1);
  EXPECT_FALSE(p.pot_index_valid(11));
  EXPECT_FALSE(p.describe);

  // The third argument says whether there is just one pot, and then "main" is left out. A side
  // pot's number is its index, so the first side pot is 1.
  EXPECT_EQ(utf8(hh_pot_name(0, 0, true)), "pot");
  EXPECT_EQ(utf8(hh_pot_name(0, 0, false)), "main pot");
  EXPECT_EQ(utf8(hh_pot_name(0, 2, false)), "side pot-2");
  EXPECT_EQ(utf8(hh_pot_name(POT_KIND_HIGH, 0, true)), "high pot");
  EXPECT_EQ(utf8(hh_pot_name(POT_KIND_LOW, 0, false)), "low main pot");
  EXPECT_EQ(utf8(hh_pot_name(POT_KIND_LOW, 1, false)), "low side pot-1");
  EXPECT_EQ(utf8(hh_collected_line("Alice", 60, false, "pot")), "Alice collected 60 from pot\r\n");
}

TEST(Records, RandomHeadersAndPayloadsAreSafe)
{
  // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
  std::mt19937 rng(21);
  std::vector<uint8_t> payload(64);
  for (int round = 0; round < 5000; ++round) {
    tableEventOut h;
    for (auto& w : h.w) w = int32_t(rng());
    for (auto& b : payload) b = uint8_t(rng());
    const int seats = 1 + int(rng() % 10);
    // The size stays below the 64 bytes that exist and may be 0, while the random header words can
    // announce far more entries or negative counts.
    const size_t size = rng() % payload.size();
    // Results are mostly ignored: these calls have to get through any input, refusing it if need
    // be, without a crash.
    decode_third_street(h, payload.data(), size, seats);
    decode_street_cards(payload.data(), size, seats);
    decode_collect_bets(h, payload.data(), size);
    auto p = decode_pot_won(h, payload.data(), size, seats);
    // Whatever seat numbers the payload holds, a winner kept must be below the table's seat count.
    for (const auto& e : p.winners) EXPECT_LT(e.seat, seats);
    if (auto s = decode_show_cards(h, seats)) {
      EXPECT_LE(s->cards.size(), 7u);
    }
    decode_user_joined(h, payload.data(), size, seats);
  }
}

}  // namespace
