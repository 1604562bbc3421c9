#include "lobby/seat_offer_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kNine = 9;  // the seats of the tables offered below

// Runs the lobby's loop over the queue: each offer asked is answered after
// the offers of `arriving_while_asked` (by the asked table) came in.
std::vector<seat_offer_t> ask_all(CSeatOfferQueue& q, const seat_offer_t& first,
                                  const std::vector<std::pair<uint64_t, std::vector<seat_offer_t>>>& arriving_while_asked)
{
  std::vector<seat_offer_t> asked;
  if (q.add(first, kNine) != seat_offer_arrival_t::queued || q.asking()) return asked;
  while (const auto next = q.start_next()) {
    asked.push_back(*next);
    // A box runs the main loop: offers come in meanwhile, and a nested
    // handler finds one asked already.
    for (const auto& [table, offers] : arriving_while_asked)
      if (table == next->table_id)
        for (const seat_offer_t& o : offers) {
          q.add(o, kNine);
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
  ASSERT_EQ(q.add(a, kNine), seat_offer_arrival_t::queued);
  ASSERT_EQ(q.start_next(), a);
  // The box is up: the repeat is answered with it.
  EXPECT_EQ(q.add(a, kNine), seat_offer_arrival_t::repeat);
  q.answered();
  // The room offers the seat again after the answer: a new question.
  EXPECT_EQ(q.add(a, kNine), seat_offer_arrival_t::queued);
  EXPECT_EQ(q.start_next(), a);
  EXPECT_EQ(q.add(b, kNine), seat_offer_arrival_t::queued);
  EXPECT_EQ(q.waiting(), 1u);
  q.clear();
  EXPECT_FALSE(q.asking());
  EXPECT_FALSE(q.start_next().has_value());
  // Dropped, the seats may be offered afresh.
  EXPECT_EQ(q.add(b, kNine), seat_offer_arrival_t::queued);
}

// A seat the table does not have is refused as it comes: never asked, so
// the player is never asked a question whose "Yes" could do nothing. The
// table's seat count is the lobby row's (a row without one has no seat).
TEST(SeatOffers, ASeatOutsideTheTableIsRefusedOnArrival)
{
  struct case_t {
    int32_t seat, seat_count;
    seat_offer_arrival_t expected;
  };
  const case_t cases[] = {
      {0, 2, seat_offer_arrival_t::queued},        {1, 2, seat_offer_arrival_t::queued},
      {2, 2, seat_offer_arrival_t::no_such_seat},  {5, 6, seat_offer_arrival_t::queued},
      {6, 6, seat_offer_arrival_t::no_such_seat},  {9, 10, seat_offer_arrival_t::queued},
      {10, 10, seat_offer_arrival_t::no_such_seat}, {-1, 10, seat_offer_arrival_t::no_such_seat},
      {INT32_MIN, 10, seat_offer_arrival_t::no_such_seat}, {INT32_MAX, 10, seat_offer_arrival_t::no_such_seat},
      {10, 12, seat_offer_arrival_t::no_such_seat},  // a row claiming more seats than a table has
      {0, 0, seat_offer_arrival_t::no_such_seat},   {0, -3, seat_offer_arrival_t::no_such_seat},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << "seat " << c.seat << " of " << c.seat_count);
    CSeatOfferQueue q;
    EXPECT_EQ(q.add(seat_offer_t{0x110000, c.seat, 400}, c.seat_count), c.expected);
    EXPECT_EQ(q.start_next().has_value(), c.expected == seat_offer_arrival_t::queued);
  }
}

// A flood of offers: at most kMaxWaiting wait (the rest are refused, the
// repeats answered with their first), the ones kept are asked in the order
// they came, and a place freed by an answer takes the next offer. 100,000
// offers, distinct and repeated, go through the queue in linear time.
TEST(SeatOffers, AFloodOfOffersStaysBoundedAndEachIsCheckedAtOnce)
{
  CSeatOfferQueue q;
  int queued = 0, repeats = 0, full = 0;
  auto count = [&](seat_offer_arrival_t r) {
    queued += r == seat_offer_arrival_t::queued;
    repeats += r == seat_offer_arrival_t::repeat;
    full += r == seat_offer_arrival_t::full;
  };
  constexpr int kOffers = 100'000;
  for (int i = 0; i < kOffers; ++i)
    count(q.add(seat_offer_t{uint64_t(i / 10 + 1) << 16, i % 10, 400}, 10));
  EXPECT_EQ(queued, int(CSeatOfferQueue::kMaxWaiting));
  EXPECT_EQ(full, kOffers - queued);
  EXPECT_EQ(q.waiting(), CSeatOfferQueue::kMaxWaiting);
  // The first offer is asked; the room repeats every kept offer again and
  // again meanwhile.
  ASSERT_EQ(q.start_next(), (seat_offer_t{uint64_t(1) << 16, 0, 400}));
  queued = 0;
  for (int i = 0; i < kOffers; ++i)
    count(q.add(seat_offer_t{uint64_t(1) << 16, i % 4, 500}, 10));
  EXPECT_EQ(repeats, kOffers);
  EXPECT_EQ(queued, 0);
  // Answered: its place is free for one more offer.
  q.answered();
  EXPECT_EQ(q.add(seat_offer_t{0x7770000, 3, 400}, 10), seat_offer_arrival_t::queued);
  EXPECT_EQ(q.add(seat_offer_t{0x7780000, 3, 400}, 10), seat_offer_arrival_t::full);
  std::vector<seat_offer_t> asked;
  while (const auto next = q.start_next()) {
    asked.push_back(*next);
    q.answered();
  }
  ASSERT_EQ(asked.size(), CSeatOfferQueue::kMaxWaiting);
  for (size_t i = 0; i + 1 < asked.size(); ++i) {
    SCOPED_TRACE(i);
    const int n = int(i) + 1;  // the second offer of the flood onwards
    EXPECT_EQ(asked[i], (seat_offer_t{uint64_t(n / 10 + 1) << 16, n % 10, 400}));
  }
  EXPECT_EQ(asked.back(), (seat_offer_t{0x7770000, 3, 400}));
}
