#include "scene/scene_wx_timers.h"

#include "platform/monotonic_clock.h"

#include <algorithm>
#include <climits>

CSceneWxTimers::CSceneWxTimers(wxEvtHandler* window) : m_window(window), m_timer([this] { on_timer(); }) {}

CSceneWxTimers::~CSceneWxTimers() { m_timer.stop(); }

CSceneTimerQueue::usec_t CSceneWxTimers::now() { return monotonic_us(); }

void CSceneWxTimers::start(int id, int milliseconds, bool one_shot)
{
  if (!valid(id) || !m_window) return;
  m_queue.start(id, milliseconds, one_shot, now());
  arm();
}

void CSceneWxTimers::stop(int id)
{
  if (!valid(id)) return;
  m_queue.stop(id);
  arm();
}

bool CSceneWxTimers::is_running(int id) const { return valid(id) && m_queue.is_running(id); }

// Sets the toolkit timer for the queue's next wake, unless it is set for
// that wake already.
void CSceneWxTimers::arm()
{
  const std::optional<CSceneTimerQueue::usec_t> wake = m_queue.next_wake();
  if (!wake) {
    if (m_armed) m_timer.stop();
    m_armed.reset();
    return;
  }
  if (m_armed && *m_armed == *wake && m_timer.running()) return;
  const CSceneTimerQueue::usec_t wait = *wake - now();
  // Rounded up: the main loop's timer wakes on whole milliseconds, and a wake
  // that comes before the step is due would only come again.
  const long long ms = std::clamp<long long>((wait + 999) / 1000, 1, INT_MAX);
  m_timer.start_once(static_cast<int>(ms));
  m_armed = wake;
}

void CSceneWxTimers::on_timer()
{
  m_armed.reset();
  const std::vector<CSceneTimerQueue::due_t> due = m_queue.take_due(now());
  // Set for the next wake first: a step that waits on a loop of its own
  // (a message box) holds none of the others up.
  arm();
  CSceneOwner* owner = m_scene ? m_scene->owner() : nullptr;
  if (owner) owner->begin_changes();
  for (const CSceneTimerQueue::due_t& d : due) {
    // A step before this one may have stopped or restarted it.
    if (m_scene && m_queue.is_current(d)) m_scene->on_timer(d.id);
  }
  if (owner) owner->end_changes();
}
