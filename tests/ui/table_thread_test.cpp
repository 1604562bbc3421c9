#include "ui/table_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Collects what the queue hands over, on the queue's thread.
class sink_t {
public:
  CTableThread::post_sink_t sink()
  {
    return [this](std::unique_ptr<wxMyEventBase> e) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_events.push_back(std::move(e));
      m_changed.notify_all();
    };
  }

  // Waits until `n` events arrived (fails after a generous time).
  bool wait_for(size_t n)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, 10s, [&] { return m_events.size() >= n; });
  }

  size_t count()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
  }

  wxMyEventBase& at(size_t i)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return *m_events.at(i);
  }

  int value(size_t i) { return static_cast<wxPokerEvent&>(at(i)).get_value(); }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::unique_ptr<wxMyEventBase>> m_events;
};

wxPokerEvent event(int value)
{
  wxPokerEvent e(POKER_EVT_LANGUAGE);
  e.set_value(value);
  return e;
}

// A queue that hands nothing over stays so: give its thread time to act
// wrongly before looking.
void settle() { std::this_thread::sleep_for(30ms); }

TEST(TableThread, HandsOverOneAtATimeInOrderWithHeadPushesFirst)
{
  sink_t got;
  CTableThread q(got.sink());
  q.push(event(1), false);
  q.push(event(2), false);
  ASSERT_TRUE(got.wait_for(1));
  EXPECT_EQ(got.value(0), 1);
  EXPECT_TRUE(got.at(0).is_pending());
  EXPECT_EQ(q.in_flight(), 1);

  q.push(event(3), false);
  q.push(event(9), true);  // jumps ahead of 2 and 3
  settle();
  EXPECT_EQ(got.count(), 1u);

  for (int expected : {9, 2, 3}) {
    size_t n = got.count();
    q.done(got.at(n - 1));
    ASSERT_TRUE(got.wait_for(n + 1));
    EXPECT_EQ(got.value(n), expected);
  }
  q.done(got.at(3));
  EXPECT_EQ(q.in_flight(), 0);
  EXPECT_EQ(q.queued(), 0);
}

// A record for a queue with nothing in flight (a chat line that comes
// alone) is handed over inside push, on the pushing thread: no wake-up of
// the queue's thread for it. One behind it still waits for the release.
TEST(TableThread, AnEventForAnIdleQueueGoesOutInsidePush)
{
  std::vector<std::thread::id> senders;
  sink_t got;
  CTableThread::post_sink_t collect = got.sink();
  CTableThread q([&](std::unique_ptr<wxMyEventBase> e) {
    senders.push_back(std::this_thread::get_id());  // under the queue's lock
    collect(std::move(e));
  });
  q.push(event(1), false);
  ASSERT_EQ(got.count(), 1u);
  EXPECT_EQ(senders.at(0), std::this_thread::get_id());
  EXPECT_EQ(q.in_flight(), 1);

  q.push(event(2), false);
  settle();
  EXPECT_EQ(got.count(), 1u);
  q.done(got.at(0));
  ASSERT_TRUE(got.wait_for(2));
  EXPECT_EQ(got.value(1), 2);
  q.done(got.at(1));

  // Released and idle again: the next goes out at once as well.
  q.push(event(3), false);
  ASSERT_EQ(got.count(), 3u);
  EXPECT_EQ(senders.at(2), std::this_thread::get_id());
}

TEST(TableThread, PauseHoldsBackTheNextEventButNotTheOneInFlight)
{
  sink_t got;
  CTableThread q(got.sink());
  q.push(event(1), false);
  ASSERT_TRUE(got.wait_for(1));

  q.pause();
  q.push(event(2), false);
  q.push(event(3), false);
  q.done(got.at(0));
  settle();
  EXPECT_EQ(got.count(), 1u);
  EXPECT_EQ(q.queued(), 2);
  EXPECT_EQ(q.in_flight(), 0);
  EXPECT_FALSE(got.at(0).is_pending());

  q.resume();
  ASSERT_TRUE(got.wait_for(2));
  settle();
  EXPECT_EQ(got.count(), 2u);  // the third waits for the second's release
  q.done(got.at(1));
  ASSERT_TRUE(got.wait_for(3));
  EXPECT_EQ(got.value(2), 3);
}

TEST(TableThread, OnlyTheCurrentHandOverIsReleasedAndOnlyOnce)
{
  sink_t got, other_got;
  CTableThread q(got.sink());
  CTableThread other(other_got.sink());
  q.push(event(1), false);
  q.push(event(2), false);
  q.push(event(3), false);
  other.push(event(100), false);
  ASSERT_TRUE(got.wait_for(1));
  ASSERT_TRUE(other_got.wait_for(1));

  // An event that never went through a queue, even with its flag set.
  wxPokerEvent stray = event(7);
  stray.set_pending(true);
  q.done(stray);
  // Another window's event.
  q.done(other_got.at(0));
  EXPECT_TRUE(other_got.at(0).is_pending());
  settle();
  EXPECT_EQ(got.count(), 1u);
  EXPECT_EQ(q.in_flight(), 1);

  // The handler keeps two copies of what it received and releases both.
  std::unique_ptr<wxEvent> copy1(got.at(0).Clone()), copy2(got.at(0).Clone());
  q.done(static_cast<wxMyEventBase&>(*copy1));
  ASSERT_TRUE(got.wait_for(2));
  q.done(static_cast<wxMyEventBase&>(*copy2));  // stale: the second stays in flight
  q.done(got.at(0));                            // the original: also stale
  settle();
  EXPECT_EQ(got.count(), 2u);
  EXPECT_EQ(q.in_flight(), 1);

  q.done(got.at(1));
  ASSERT_TRUE(got.wait_for(3));
  EXPECT_EQ(got.value(2), 3);
  other.done(other_got.at(0));
}

TEST(TableThread, StopDropsTheQueueAndLaterCallsDoNothing)
{
  sink_t got;
  auto q = std::make_unique<CTableThread>(got.sink());
  q->push(event(1), false);
  ASSERT_TRUE(got.wait_for(1));
  q->pause();
  q->push(event(2), false);
  q->push(event(3), false);
  q->stop();
  EXPECT_TRUE(q->is_stopped());
  // The window's close path may still release, resume or push.
  q->done(got.at(0));
  q->resume();
  q->push(event(4), true);
  q->stop();
  settle();
  EXPECT_EQ(got.count(), 1u);
  q.reset();
  EXPECT_EQ(got.count(), 1u);
}

TEST(TableThread, DestroyingARunningQueueJoinsItsThread)
{
  sink_t got;
  {
    CTableThread q(got.sink());
    q.push(event(1), false);
    q.push(event(2), false);
    ASSERT_TRUE(got.wait_for(1));
  }
  EXPECT_EQ(got.count(), 1u);
}

// A producer and a releasing window on two threads, the window pausing and
// resuming as animations would: every event arrives once, in order, and
// never two are in flight.
TEST(TableThread, ProducerAndWindowOnTwoThreadsKeepOrderAndOneInFlight)
{
  constexpr int total = 3000;
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::unique_ptr<wxMyEventBase>> inbox;
  int max_unreleased = 0, unreleased = 0;
  CTableThread q([&](std::unique_ptr<wxMyEventBase> e) {
    std::lock_guard<std::mutex> lock(m);
    max_unreleased = std::max(max_unreleased, ++unreleased);
    inbox.push_back(std::move(e));
    cv.notify_all();
  });

  std::thread producer([&] {
    for (int i = 0; i < total; ++i) q.push(event(i), false);
  });
  std::vector<int> order;
  while (static_cast<int>(order.size()) < total) {
    std::unique_ptr<wxMyEventBase> e;
    {
      std::unique_lock<std::mutex> lock(m);
      if (!cv.wait_for(lock, 10s, [&] { return !inbox.empty(); })) break;
      e = std::move(inbox.front());
      inbox.erase(inbox.begin());
    }
    order.push_back(static_cast<wxPokerEvent&>(*e).get_value());
    {
      // Counted before the release: the next hand-over may follow at once.
      std::lock_guard<std::mutex> lock(m);
      --unreleased;
    }
    if (order.size() % 7 == 0) {
      q.pause();
      q.done(*e);
      q.done(*e);
      q.resume();
    } else {
      q.done(*e);
    }
  }
  q.stop();
  producer.join();
  ASSERT_EQ(static_cast<int>(order.size()), total);
  EXPECT_EQ(max_unreleased, 1);
  for (int i = 0; i < total; ++i) ASSERT_EQ(order[i], i);
}

}  // namespace
