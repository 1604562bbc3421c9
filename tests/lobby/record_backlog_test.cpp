#include "lobby/record_backlog.h"

#include "net/events.h"
#include "net/poker_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The backlog with a clock the test moves and a slice timer it fires, and
// what the lobby handles in order: record ids, and notices as minus codes.
struct Backlog : testing::Test {
  int64_t now = 1000;
  int armed = 0;  // slice ends armed
  CRecordBacklog backlog{[this] { return now; }, [this] { ++armed; }};
  std::vector<int> handled;
  int64_t cost_ms = 0;  // what handling one record takes
  std::function<void()> inside;  // runs while a record is handled (a modal loop)

  static wxServerEvent record(int id)
  {
    tableEventOut h{};
    h.w[0] = id;
    return wxServerEvent(h, nullptr, 0);
  }
  void handle(wxEvent& e)
  {
    if (auto* r = dynamic_cast<wxServerEvent*>(&e)) handled.push_back(int(r->get_record()->w[0]));
    if (auto* p = dynamic_cast<wxPokerEvent*>(&e)) handled.push_back(-p->get_code());
    now += cost_ms;
    if (inside) std::exchange(inside, nullptr)();
  }
  // A record arrives as the lobby receives it.
  void arrive(int id)
  {
    if (backlog.take_now()) {
      wxServerEvent e = record(id);
      handle(e);
    } else {
      backlog.defer(record(id));
    }
  }
  // A notice of the link: in its place behind the records that wait.
  void arrive_notice(int code)
  {
    wxPokerEvent e(code);
    if (backlog.empty())
      handle(e);
    else
      backlog.defer(e);
  }
  void slice_end() { backlog.slice_end([this](wxEvent& e) { handle(e); }); }
};

// Records apart from each other: each is handled at once, in a slice of
// its own once the main loop has run.
TEST_F(Backlog, RecordsApartAreHandledAtOnce)
{
  for (int id = 1; id <= 3; ++id) {
    arrive(id);
    slice_end();
    now += 100;
  }
  EXPECT_EQ(handled, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(armed, 3);
  EXPECT_TRUE(backlog.empty());
}

// A burst: records are handled until the slice is spent; the rest wait in
// order, records arriving meanwhile queue behind them even when a fresh
// slice would have time, and each later slice handles its share. The link's
// notices that came among them keep their place.
TEST_F(Backlog, BurstIsHandledInSlicesInOrder)
{
  constexpr int kPerSlice = int(CRecordBacklog::kSliceMs);
  cost_ms = 1;
  std::vector<int> expected;
  int id = 0;
  for (; id <= kPerSlice; ++id) {
    arrive(id);
    expected.push_back(id);
  }
  EXPECT_EQ(handled.size(), size_t(kPerSlice));
  EXPECT_EQ(backlog.size(), 1u);
  EXPECT_EQ(armed, 1);
  arrive_notice(POKER_EVT_DISCONNECTED);
  expected.push_back(-POKER_EVT_DISCONNECTED);
  arrive(id);
  expected.push_back(id++);
  arrive_notice(POKER_EVT_CONNECTED);
  expected.push_back(-POKER_EVT_CONNECTED);
  now += 100;  // a fresh slice would have time: they wait all the same
  for (; id < 40; ++id) {
    arrive(id);
    expected.push_back(id);
  }
  EXPECT_EQ(handled.size(), size_t(kPerSlice));
  while (!backlog.empty()) {
    const size_t before = handled.size();
    const int slices = armed;
    slice_end();
    EXPECT_EQ(armed, slices + 1);
    EXPECT_LE(handled.size() - before, size_t(kPerSlice));
    EXPECT_GT(handled.size(), before);
  }
  EXPECT_EQ(handled, expected);
  // Once the backlog is empty, a record in the running slice goes at once.
  arrive(99);
  EXPECT_EQ(handled.back(), 99);
}

// A record whose handling runs a modal loop: the next slice's end comes
// inside it and handles the records behind; the outer slice then finds what
// is left, and the order holds.
TEST_F(Backlog, SliceEndInsideAHandlerKeepsTheOrder)
{
  cost_ms = CRecordBacklog::kSliceMs;  // each record fills a slice
  for (int id = 0; id < 6; ++id) arrive(id);
  EXPECT_EQ(handled, (std::vector<int>{0}));
  inside = [this] {
    slice_end();
    slice_end();
  };
  slice_end();
  EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 3}));
  slice_end();
  slice_end();
  EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(backlog.empty());
}

}  // namespace
