#include "lobby/record_backlog.h"

#include "net/events.h"
#include "net/poker_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The backlog with a clock the test moves, and the records it hands out in
// the order the lobby would handle them.
struct Backlog : testing::Test {
  int64_t now = 1000;
  CRecordBacklog backlog{[this] { return now; }};
  int slices = 0;  // slice ends the lobby would have armed
  std::vector<int> handled;

  wxServerEvent record(int id)
  {
    tableEventOut h{};
    h.w[0] = id;
    return wxServerEvent(h, nullptr, 0);
  }
  // A record arrives as the lobby receives it.
  void arrive(int id)
  {
    bool started = false;
    const bool at_once = backlog.take_now(started);
    slices += started ? 1 : 0;
    if (at_once)
      handled.push_back(id);
    else
      backlog.defer(record(id));
  }
  void arrive_notice(int code)
  {
    if (backlog.empty())
      handled.push_back(-code);
    else
      backlog.defer(wxPokerEvent(code));
  }
  // The slice's timer fires: the waiting records, as long as the slice
  // lasts (each costing `cost_ms`).
  void slice_end(int64_t cost_ms)
  {
    backlog.end_slice();
    for (;;) {
      bool started = false;
      std::unique_ptr<wxEvent> e = backlog.next(started);
      slices += started ? 1 : 0;
      if (!e) return;
      if (auto* r = dynamic_cast<wxServerEvent*>(e.get()))
        handled.push_back(int(r->get_record()->w[0]));
      else if (auto* p = dynamic_cast<wxPokerEvent*>(e.get()))
        handled.push_back(-p->get_code());
      now += cost_ms;
    }
  }
};

// Records apart from each other: each is handled at once, in a slice of
// its own once the main loop has run.
TEST_F(Backlog, RecordsApartAreHandledAtOnce)
{
  for (int id = 1; id <= 3; ++id) {
    arrive(id);
    slice_end(0);
    now += 100;
  }
  EXPECT_EQ(handled, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(backlog.empty());
}

// A burst: records are handled until the slice is spent; the rest wait in
// order, records arriving meanwhile queue behind them even when a fresh
// slice would have time, and each later slice handles its share. The link's
// notices that came among them keep their place.
TEST_F(Backlog, BurstIsHandledInSlicesInOrder)
{
  constexpr int kPerSlice = int(CRecordBacklog::kSliceMs);  // at 1 ms a record
  int id = 0;
  for (; id <= kPerSlice; ++id) {
    arrive(id);
    now += 1;
  }
  std::vector<int> expected;
  for (int i = 0; i < kPerSlice; ++i) expected.push_back(i);
  EXPECT_EQ(handled, expected);
  EXPECT_EQ(backlog.size(), 1u);
  EXPECT_EQ(slices, 1);
  expected.push_back(kPerSlice);
  arrive_notice(POKER_EVT_DISCONNECTED);
  expected.push_back(-POKER_EVT_DISCONNECTED);
  arrive(id);
  expected.push_back(id++);
  arrive_notice(POKER_EVT_CONNECTED);
  expected.push_back(-POKER_EVT_CONNECTED);
  for (; id < 40; ++id) {
    arrive(id);
    expected.push_back(id);
  }
  EXPECT_EQ(handled.size(), size_t(kPerSlice));
  // Each slice's end hands out what fits in the slice.
  while (!backlog.empty()) {
    const size_t before = handled.size();
    slice_end(1);
    EXPECT_LE(handled.size() - before, size_t(kPerSlice));
    EXPECT_GT(handled.size(), before);
  }
  EXPECT_EQ(handled, expected);
  // Once the backlog is empty, a record in the running slice goes at once.
  arrive(99);
  EXPECT_EQ(handled.back(), 99);
}

// A record whose handling runs a modal loop: the slice's end comes inside
// it and handles the next records; the outer pass then finds what is left.
TEST_F(Backlog, SliceEndInsideAHandlerKeepsTheOrder)
{
  for (int id = 0; id < 6; ++id) {
    arrive(id);
    now += CRecordBacklog::kSliceMs;  // each fills a slice
  }
  EXPECT_EQ(handled, (std::vector<int>{0}));
  backlog.end_slice();
  bool started = false;
  std::unique_ptr<wxEvent> first = backlog.next(started);
  ASSERT_TRUE(first);
  EXPECT_TRUE(started);
  handled.push_back(int(static_cast<wxServerEvent*>(first.get())->get_record()->w[0]));
  // Inside record 1's modal loop the timer fires twice.
  now += CRecordBacklog::kSliceMs;
  slice_end(CRecordBacklog::kSliceMs);
  slice_end(CRecordBacklog::kSliceMs);
  // The outer pass: its slice is spent, the rest waits for the next.
  EXPECT_FALSE(backlog.next(started));
  slice_end(0);
  EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
