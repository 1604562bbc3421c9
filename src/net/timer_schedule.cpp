#include "net/timer_schedule.h"

#include <algorithm>

#include "common/debug.h"

bool CTimerSchedule::add(wxEvtHandler* handler, int id, int period_ms)
{
  for (const timer_entry_t& t : m_timers)
    if (t.handler == handler && t.id == id) return false;
  int64_t period = std::max(period_ms, 0);
  m_timers.push_back({handler, id, period, period, true});
  return true;
}

bool CTimerSchedule::remove(wxEvtHandler* handler, int id)
{
  auto it = std::find_if(m_timers.begin(), m_timers.end(),
                         [&](const timer_entry_t& t) { return t.handler == handler && t.id == id; });
  if (it == m_timers.end()) return false;
  m_timers.erase(it);
  return true;
}

int CTimerSchedule::remove_all(wxEvtHandler* handler)
{
  auto n = std::erase_if(m_timers, [&](const timer_entry_t& t) { return t.handler == handler; });
  return static_cast<int>(n);
}

int64_t CTimerSchedule::pass(int64_t elapsed, const fire_fn& fire)
{
  int64_t wait = timer_no_wait;
  for (timer_entry_t& t : m_timers) {
    if (t.fresh)
      t.fresh = false;
    else
      t.remaining -= elapsed;
    if (t.remaining <= 0) {
      t.remaining = t.period;
      fire(t.handler, t.id);
    }
    wait = std::min(wait, t.remaining);
  }
  return wait == 0 ? 1 : wait;
}

CTimerLoop::CTimerLoop(CTimerSchedule& schedule, std::function<void(bool)> lock, hooks_t hooks)
    : m_schedule(schedule), m_lock(std::move(lock)), m_hooks(std::move(hooks))
{
}

void CTimerLoop::begin() { m_previous = m_now = static_cast<int64_t>(m_hooks.now()); }

int64_t CTimerLoop::step()
{
  m_lock(true);
  // Posting happens under the lock, so once remove_timer has returned no
  // further event reaches the window.
  int64_t wait = m_schedule.pass(m_now - m_previous, m_hooks.fire);
  m_lock(false);

  m_previous = m_now;
  m_hooks.wait(wait);
  m_now = static_cast<int64_t>(m_hooks.now());
  if (wait == timer_no_wait) return wait;  // nothing ran: no time to check

  // A suspend, a clock step or a long stall: count only the planned wait
  // instead of firing a burst.
  int64_t elapsed = m_now - m_previous;
  if (elapsed > wait + timer_skew_limit || m_now < m_previous) {
    debug_print("***** clock skew detected! %lld, %d\n", static_cast<long long>(elapsed),
                static_cast<int>(wait));
    m_previous = m_now - wait;
  }
  return wait;
}
