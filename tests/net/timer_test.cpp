#include "net/timer_thread.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "net/events.h"
#include "net/timer_schedule.h"

namespace {

using fired_t = std::pair<int64_t, int>;  // (time, timer id)

// A fake clock and wait: each wait advances the clock by the wait asked for,
// plus a jump or an action planned for that wait.
struct FakeTimerEnv {
  CTimerSchedule schedule;
  int64_t clock = 100000;
  std::vector<fired_t> fired;
  std::vector<int64_t> jump;                     // extra ms per wait, by wait number
  std::function<void(int wait_no)> during_wait;  // runs inside a wait instead of advancing
  int waits = 0;
  wxEvtHandler window;

  CTimerLoop loop{schedule, [](bool) {},
                  {[this] { return static_cast<uint64_t>(clock); },
                   [this](int64_t ms) {
                     int n = waits++;
                     if (during_wait) {
                       during_wait(n);
                       return;
                     }
                     clock += ms;
                     if (n < static_cast<int>(jump.size())) clock += jump[n];
                   },
                   [this](wxEvtHandler* h, int id) {
                     EXPECT_EQ(h, &window);
                     fired.push_back({clock - 100000, id});
                   }}};
};

TEST(TimerScheduleTest, TwoTimersFireInTimeAndListOrder)
{
  FakeTimerEnv env;
  ASSERT_TRUE(env.schedule.add(&env.window, 1, 15));
  ASSERT_TRUE(env.schedule.add(&env.window, 2, 40));
  env.loop.begin();
  std::vector<int64_t> waits;
  while (env.clock - 100000 < 120) waits.push_back(env.loop.step());
  env.loop.step();  // the pass at 120
  std::vector<fired_t> expected = {{15, 1}, {30, 1}, {40, 2}, {45, 1}, {60, 1},
                                   {75, 1}, {80, 2}, {90, 1}, {105, 1}, {120, 1}, {120, 2}};
  EXPECT_EQ(env.fired, expected);
  std::vector<int64_t> expected_waits = {15, 15, 10, 5, 15, 15, 5, 10, 15, 15};
  EXPECT_EQ(waits, expected_waits);
}

TEST(TimerScheduleTest, ClockJumpsCountOnlyThePlannedWait)
{
  struct Case {
    const char* what;
    int64_t jump;
  } cases[] = {{"forward 10 s", 10000}, {"backward 5 s", -5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTimerEnv env;
    env.schedule.add(&env.window, 1, 20);
    env.schedule.add(&env.window, 2, 30);
    env.jump = {0, c.jump};  // the second wait (20 ms, from 20 to 40) jumps
    env.loop.begin();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) env.loop.step();
    std::string out = testing::internal::GetCapturedStdout();
    std::string line = "***** clock skew detected! " + std::to_string(10 + c.jump) + ", 10\n";
    EXPECT_EQ(out, line);
    // Timer 1 fired at 20; after the jump timer 2 fires once (no burst).
    std::vector<int> ids;
    for (const fired_t& f : env.fired) ids.push_back(f.second);
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    // The schedule goes on as if exactly the planned 10 ms had passed:
    // timer 1 is due 10 ms later, then both together 20 ms after that.
    EXPECT_EQ(env.loop.step(), 20);
    EXPECT_EQ(env.fired.back().second, 1);
    env.loop.step();
    ids.clear();
    for (const fired_t& f : env.fired) ids.push_back(f.second);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 1, 2}));
  }
}

TEST(TimerScheduleTest, LateWakeWithinTheLimitDropsOvershoot)
{
  FakeTimerEnv env;
  env.schedule.add(&env.window, 7, 100);
  env.jump = {400};  // 400 ms late: under the skew limit, no catching up
  env.loop.begin();
  testing::internal::CaptureStdout();
  env.loop.step();
  env.loop.step();
  env.loop.step();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::vector<fired_t> expected = {{500, 7}, {600, 7}};
  EXPECT_EQ(env.fired, expected);
}

TEST(TimerScheduleTest, DuplicateRefusedAndPhaseKept)
{
  FakeTimerEnv env;
  env.schedule.add(&env.window, 1, 15);
  env.schedule.add(&env.window, 2, 10);
  env.loop.begin();
  env.loop.step();
  env.loop.step();  // at 10: timer 2
  EXPECT_FALSE(env.schedule.add(&env.window, 1, 15));
  EXPECT_FALSE(env.schedule.add(&env.window, 1, 50));
  env.loop.step();  // at 15: timer 1, in its first phase
  env.loop.step();  // at 20: timer 2
  std::vector<fired_t> expected = {{10, 2}, {15, 1}, {20, 2}};
  EXPECT_EQ(env.fired, expected);
  EXPECT_EQ(env.schedule.size(), 2u);
  wxEvtHandler other;
  EXPECT_TRUE(env.schedule.add(&other, 1, 15));  // same id, other window
  EXPECT_FALSE(env.schedule.remove(&env.window, 3));
  EXPECT_EQ(env.schedule.remove_all(&env.window), 2);
  EXPECT_EQ(env.schedule.size(), 1u);
}

TEST(TimerScheduleTest, TimerAddedWhileIdleWaitsOneFullPeriod)
{
  FakeTimerEnv env;
  env.loop.begin();
  env.during_wait = [&env](int n) {
    if (n == 0) {
      env.clock += 5000;  // idle for 5 s, then a window adds a timer (which wakes us)
      env.schedule.add(&env.window, 3, 50);
    } else {
      env.clock += 50;
    }
  };
  EXPECT_EQ(env.loop.step(), timer_no_wait);
  EXPECT_EQ(env.loop.step(), 50);
  EXPECT_TRUE(env.fired.empty());
  env.loop.step();
  std::vector<fired_t> expected = {{5050, 3}};
  EXPECT_EQ(env.fired, expected);
}

TEST(TimerScheduleTest, PeriodZeroFiresEveryPass)
{
  FakeTimerEnv env;
  env.schedule.add(&env.window, 9, 0);
  env.loop.begin();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(env.loop.step(), 1);
  EXPECT_EQ(env.fired.size(), 4u);
}

// Counts the timer events queued to it from the timer thread.
class CountingWindow : public wxEvtHandler {
public:
  void QueueEvent(wxEvent* event) override
  {
    std::lock_guard<std::mutex> lock(m_lock);
    auto* poker = dynamic_cast<wxPokerEvent*>(event);
    if (poker && poker->get_code() == POKER_EVT_TIMER) ids.push_back(poker->get_value());
    delete event;
    m_cv.notify_all();
  }
  size_t count()
  {
    std::lock_guard<std::mutex> lock(m_lock);
    return ids.size();
  }
  bool wait_for(size_t n)
  {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return ids.size() >= n; });
  }
  std::vector<int> ids;

private:
  std::mutex m_lock;
  std::condition_variable m_cv;
};

TEST(TimerThreadTest, PostsUntilRemoved)
{
  ASSERT_TRUE(start_timer_thread());
  EXPECT_FALSE(start_timer_thread());
  CountingWindow window;
  ASSERT_TRUE(add_timer(&window, 42, 5));
  ASSERT_TRUE(window.wait_for(3));
  EXPECT_TRUE(remove_timer(&window, 42));
  size_t n = window.count();
  // Nothing may fire after the removal: a fixed time, as none is awaited.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(window.count(), n);
  EXPECT_FALSE(remove_timer(&window, 42));
  for (int id : window.ids) EXPECT_EQ(id, 42);

  // Timers still running at shut-down are dropped.
  ASSERT_TRUE(add_timer(&window, 1, 1000000));
  stop_timer_thread();
  EXPECT_FALSE(remove_timer(&window, 1));
  stop_timer_thread();  // a second stop does nothing
}

TEST(TickCountTest, MonotonicMillisecondsAndSecondsSince)
{
  uint64_t out = 0;
  uint64_t a = get_tick_count64(out);
  EXPECT_EQ(a, out);
  EXPECT_GE(get_tick_count64(), a);
  EXPECT_GE(get_tick_count(), a);
  EXPECT_EQ(seconds_since(a - 2999), 2);
  EXPECT_GE(seconds_since(a - 3000), 3);
}

}  // namespace
