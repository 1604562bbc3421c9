/*
 * Runs the periodic timers on one thread and provides the wake event that cuts its waits short.
 * The thread's CTimerLoop fires due timers under g_timer_lock, then sleeps in timer_wait without
 * it, so other threads can add and remove timers meanwhile. New timers and the stop request both
 * signal through timer_wake.
 */
#include "net/timer_thread.h"

#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/debug.h"
#include "net/events.h"
#include "net/my_thread.h"
#include "net/timer_schedule.h"
#include "platform/monotonic_clock.h"

namespace {

std::mutex g_timer_lock;
CTimerSchedule g_timers;

// The wake event: a flag with reset after a signalled wait, so one signal
// wakes the thread once, and a signal given while it is busy makes the next
// wait return at once.
std::mutex g_wake_lock;
std::condition_variable g_wake_cv;
bool g_woken = false;

std::atomic<bool> g_stop{false};

class CTimerThread : public CMyThread {
public:
  CTimerThread() : CMyThread("timer") {}
  ~CTimerThread() override { debug_print("timerthread destructor\n"); }

protected:
  void Entry() override
  {
    CTimerLoop loop(
        g_timers, [](bool lock) { lock ? g_timer_lock.lock() : g_timer_lock.unlock(); },
        {get_tick_count, timer_wait, [](wxEvtHandler* handler, int id) {
           wxPokerEvent event(POKER_EVT_TIMER);
           event.set_value(id);
           wxQueueEvent(handler, event.Clone());
         }});
    loop.begin();
    while (!g_stop.load()) loop.step();
  }
};

std::unique_ptr<CTimerThread> g_thread;

}  // namespace

bool start_timer_thread()
{
  g_stop.store(false);
  if (g_thread) return false;
  {
    std::lock_guard<std::mutex> lock(g_wake_lock);
    g_woken = false;
  }
  g_thread = std::make_unique<CTimerThread>();
  if (!g_thread->run()) {
    // Kept, the failed object would make every later start return false.
    g_thread.reset();
    return false;
  }
  return true;
}

void stop_timer_thread()
{
  if (!g_thread) return;
  // The stop flag comes first, so the woken thread ends without another pass.
  g_stop.store(true);
  timer_wake();
  // The join must precede the reset, since the base destructor asserts that the thread is no
  // longer joinable.
  g_thread->wait_finished();
  {
    std::lock_guard<std::mutex> lock(g_timer_lock);
    g_timers.clear();
  }
  g_thread.reset();
}

bool add_timer(wxEvtHandler* handler, int id, int period_ms)
{
  bool added;
  {
    std::lock_guard<std::mutex> lock(g_timer_lock);
    added = g_timers.add(handler, id, period_ms);
  }
  // The sleeping thread planned its wait without this timer; the wake makes it run a pass that
  // starts the first period and shortens the wait if needed.
  if (added) timer_wake();
  return added;
}

bool remove_timer(wxEvtHandler* handler, int id)
{
  // No wake is needed: at worst the planned wait ends in a pass that finds nothing due.
  std::lock_guard<std::mutex> lock(g_timer_lock);
  return g_timers.remove(handler, id);
}

int remove_all_timers(wxEvtHandler* handler)
{
  std::lock_guard<std::mutex> lock(g_timer_lock);
  return g_timers.remove_all(handler);
}

uint64_t get_tick_count() { return monotonic_ms(); }

uint64_t get_tick_count64() { return get_tick_count(); }

uint64_t get_tick_count64(uint64_t& out)
{
  out = get_tick_count();
  return out;
}

int64_t seconds_since(uint64_t tick)
{
  // Division truncates toward zero: 2500 ms ago gives 2, and a tick 500 ms ahead gives 0.
  return static_cast<int64_t>(get_tick_count() - tick) / 1000;
}

void timer_wait(int64_t ms)
{
  std::unique_lock<std::mutex> lock(g_wake_lock);
  // The predicate catches a signal given before the wait began and ignores spurious wake-ups.
  if (g_wake_cv.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_woken; }))
    g_woken = false;
}

void timer_wake()
{
  {
    std::lock_guard<std::mutex> lock(g_wake_lock);
    g_woken = true;
  }
  g_wake_cv.notify_all();
}
