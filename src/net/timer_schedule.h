// The timer service's bookkeeping, free of threads and clocks so that it can
// be driven by a fake clock: the periodic timers of windows and the loop
// step that fires them and protects them from jumps of the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class wxEvtHandler;

// Wait that stands for "no timer at all" (the largest signed 32-bit number).
inline constexpr int64_t timer_no_wait = 2147483647;

// Clock steps beyond the planned wait by more than this count as a jump.
inline constexpr int64_t timer_skew_limit = 500;

struct timer_entry_t {
  wxEvtHandler* handler;  // receives POKER_EVT_TIMER; not owned
  int id;                 // unique per handler
  int64_t remaining;      // milliseconds until the next expiry
  int64_t period;         // milliseconds
  bool fresh;             // added since the last pass: its first period starts now
};

// Not thread-safe: the service guards it with its timer lock.
class CTimerSchedule {
public:
  using fire_fn = std::function<void(wxEvtHandler* handler, int id)>;

  // False (and the running timer untouched) when handler and id run already.
  bool add(wxEvtHandler* handler, int id, int period_ms);
  // False when there is no such timer.
  bool remove(wxEvtHandler* handler, int id);
  // Removes every timer of the handler; returns how many.
  int remove_all(wxEvtHandler* handler);
  void clear() { m_timers.clear(); }
  size_t size() const { return m_timers.size(); }

  // One pass: counts `elapsed` against every timer (not against timers added
  // since the previous pass), fires the due ones in list order and starts
  // their next period (overshoot is dropped). Returns the time until the
  // nearest expiry, at least 1, or timer_no_wait without timers.
  int64_t pass(int64_t elapsed, const fire_fn& fire);

private:
  std::vector<timer_entry_t> m_timers;  // in the order they were added
};

// The timer thread's loop, one pass per step(), over injected clock, wait
// and lock: the thread runs it on the real tick count and wake event, tests
// on a fake clock.
class CTimerLoop {
public:
  struct hooks_t {
    std::function<uint64_t()> now;                 // milliseconds
    std::function<void(int64_t ms)> wait;          // returns early when woken
    std::function<void(wxEvtHandler*, int)> fire;  // posts the timer event
  };

  CTimerLoop(CTimerSchedule& schedule, std::function<void(bool lock)> lock, hooks_t hooks);

  // Reads the clock: the first pass counts from here.
  void begin();
  // One pass: fire due timers, wait until the nearest expiry, then apply the
  // skew guard. Returns the wait that was planned.
  int64_t step();

private:
  CTimerSchedule& m_schedule;
  std::function<void(bool)> m_lock;
  hooks_t m_hooks;
  int64_t m_previous = 0;
  int64_t m_now = 0;
};
