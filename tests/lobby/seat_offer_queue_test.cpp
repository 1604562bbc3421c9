#include "lobby/seat_offer_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the lobby's loop over the queue: each offer asked is answered after
// the offers of `arriving_while_asked` (by the asked table) came in.
std::vector<seat_offer_t> ask_all(CSeatOfferQueue& q, const seat_offer_t& first,
                                  const std::vector<std::pair<uint64_t, std::vector<seat_offer_t>>>& arriving_while_asked)
{
  std::vector<seat_offer_t> asked;
  if (!q.add(first) || q.asking()) return asked;
  while (const auto next = q.start_next()) {
    asked.push_back(*next);
    // A box runs the main loop: offers come in meanwhile, and a nested
    // handler finds one asked already.
    for (const auto& [table, offers] : arriving_while_asked)
      if (table == next->table_id)
        for (const seat_offer_t& o : offers) {
          q.add(o);
          EXPECT_FALSE(q.start_next().has_value());
        }
    q.answered();
  }
  return asked;
}

}  // namespace

TEST(SeatOffers, BurstIsAskedOneAfterTheOtherAndRepeatsOnce)
{
  const seat_offer_t a{0x110000, 1, 400}, b{0x210000, 2, 500}, c{0x310000, 3, 600};
  const seat_offer_t a_other_seat{0x110000, 4, 400};
  struct burst_t {
    const char* name;
    std::vector<std::pair<uint64_t, std::vector<seat_offer_t>>> arriving;
    std::vector<seat_offer_t> asked;
  };
  const burst_t bursts[] = {
      {"two tables", {{a.table_id, {b}}}, {a, b}},
      {"three tables, in the order they came", {{a.table_id, {b, c}}}, {a, b, c}},
      {"three tables, the third while the second is asked", {{a.table_id, {b}}, {b.table_id, {c}}}, {a, b, c}},
      {"repeats of the asked and of a waiting offer", {{a.table_id, {b, a, b, c, b}}}, {a, b, c}},
      {"a repeat with another minimum is the same seat", {{a.table_id, {seat_offer_t{a.table_id, 1, 999}}}}, {a}},
      {"another seat at the same table is an offer of its own", {{a.table_id, {a_other_seat}}}, {a, a_other_seat}},
  };
  for (const burst_t& burst : bursts) {
    SCOPED_TRACE(burst.name);
    CSeatOfferQueue q;
    EXPECT_EQ(ask_all(q, a, burst.arriving), burst.asked);
    EXPECT_FALSE(q.asking());
    EXPECT_EQ(q.waiting(), 0u);
  }
}

TEST(SeatOffers, AnOfferAnsweredMayComeAgainAndClosingDropsTheRest)
{
  const seat_offer_t a{0x110000, 1, 400}, b{0x210000, 2, 500};
  CSeatOfferQueue q;
  ASSERT_TRUE(q.add(a));
  ASSERT_EQ(q.start_next(), a);
  EXPECT_FALSE(q.add(a));  // the box is up: the repeat is answered with it
  q.answered();
  // The room offers the seat again after the answer: a new question.
  EXPECT_TRUE(q.add(a));
  EXPECT_EQ(q.start_next(), a);
  EXPECT_TRUE(q.add(b));
  EXPECT_EQ(q.waiting(), 1u);
  q.clear();
  EXPECT_FALSE(q.asking());
  EXPECT_FALSE(q.start_next().has_value());
}
