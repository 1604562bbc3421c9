/*
 * Limits how long records are handled before the main loop gets a turn. A slice starts with the
 * first time check after the last one ended and arms one timer; whatever is deferred meanwhile is
 * drained by slice_end.
 */
#include "lobby/record_backlog.h"

CRecordBacklog::CRecordBacklog(std::function<int64_t()> now_ms, std::function<void()> arm_slice_end)
    : m_now(std::move(now_ms)), m_arm(std::move(arm_slice_end))
{
}

bool CRecordBacklog::slice_has_time()
{
  const int64_t now = m_now();
  if (m_slice_start < 0) {
    m_slice_start = now;
    m_arm();
    return true;
  }
  return now - m_slice_start < kSliceMs;
}

bool CRecordBacklog::take_now()
{
  // Behind waiting records a new one waits too, or the order would change.
  if (!m_waiting.empty()) return false;
  return slice_has_time();
}

void CRecordBacklog::defer(const wxEvent& event) { m_waiting.emplace_back(event.Clone()); }

void CRecordBacklog::slice_end(const std::function<void(wxEvent&)>& handle)
{
  m_slice_start = -1;
  // The first check starts and arms a new slice, so at least one waiting event goes out per call.
  while (!m_waiting.empty() && slice_has_time()) {
    std::unique_ptr<wxEvent> event = std::move(m_waiting.front());
    m_waiting.pop_front();
    handle(*event);
  }
}
