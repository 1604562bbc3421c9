/*
 * Keeps timers by id and tells which are due and when to wake next. take_due() hands out pairs of
 * id and serial and moves repeating timers on; is_current() then tests a pair just before its step
 * runs. Stopped entries stay in the table, so an id's serial counts on and a pair taken earlier no
 * longer matches after a stop or restart.
 */
#include "scene/scene_timer_queue.h"

#include <algorithm>

CSceneTimerQueue::usec_t CSceneTimerQueue::tolerance(usec_t interval)
{
  return std::min<usec_t>(8000, interval / 4);
}

CSceneTimerQueue::timer_t* CSceneTimerQueue::find(int id)
{
  for (timer_t& t : m_timers)
    if (t.id == id) return &t;
  return nullptr;
}

const CSceneTimerQueue::timer_t* CSceneTimerQueue::find(int id) const
{
  for (const timer_t& t : m_timers)
    if (t.id == id) return &t;
  return nullptr;
}

void CSceneTimerQueue::start(int id, int ms, bool one_shot, usec_t now)
{
  timer_t* t = find(id);
  if (!t) {
    m_timers.push_back(timer_t{});
    t = &m_timers.back();
    t->id = id;
  }
  ++t->serial;
  t->running = true;
  t->one_shot = one_shot;
  // Widened before multiplying: 3000000 ms would overflow an int as microseconds.
  t->interval = usec_t(std::max(ms, 1)) * 1000;
  t->due = now + t->interval;
}

void CSceneTimerQueue::stop(int id)
{
  timer_t* t = find(id);
  if (!t) return;
  ++t->serial;  // a one-shot already taken for the wake under way is stopped too
  t->running = false;
}

bool CSceneTimerQueue::is_running(int id) const
{
  const timer_t* t = find(id);
  return t && t->running;
}

std::vector<CSceneTimerQueue::due_t> CSceneTimerQueue::take_due(usec_t now)
{
  std::vector<std::pair<usec_t, timer_t*>> ready;
  for (timer_t& t : m_timers)
    if (t.running && t.due - tolerance(t.interval) <= now) ready.emplace_back(t.due, &t);
  std::stable_sort(ready.begin(), ready.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<due_t> out;
  out.reserve(ready.size());
  for (auto& [due, t] : ready) {
    out.push_back(due_t{t->id, t->serial});
    if (t->one_shot) {
      t->running = false;
    } else {
      // With an interval of 20000 and a due time of 100000, a wake at 103000 gives 120000; a wake
      // at 125000 finds 120000 past and gives 145000.
      t->due += t->interval;
      if (t->due <= now) t->due = now + t->interval;
    }
  }
  return out;
}

bool CSceneTimerQueue::is_current(const due_t& due) const
{
  const timer_t* t = find(due.id);
  // The serial decides, not running, which take_due() has already cleared for a one-shot.
  return t && t->serial == due.serial;
}

std::optional<CSceneTimerQueue::usec_t> CSceneTimerQueue::next_wake() const
{
  std::optional<usec_t> wake;
  for (const timer_t& t : m_timers) {
    if (!t.running) continue;
    // Timers due at 100000 and 104000, each with a tolerance of 8000, give a wake at 108000, when
    // both are ready.
    const usec_t latest = t.due + tolerance(t.interval);
    if (!wake || latest < *wake) wake = latest;
  }
  return wake;
}
