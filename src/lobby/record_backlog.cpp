#include "lobby/record_backlog.h"

CRecordBacklog::CRecordBacklog(std::function<int64_t()> now_ms) : m_now(std::move(now_ms)) {}

bool CRecordBacklog::slice_has_time(bool& started)
{
  started = false;
  const int64_t now = m_now();
  if (m_slice_start < 0) {
    m_slice_start = now;
    started = true;
    return true;
  }
  return now - m_slice_start < kSliceMs;
}

bool CRecordBacklog::take_now(bool& started)
{
  started = false;
  // Behind waiting records a new one waits too, or the order would change.
  if (!m_waiting.empty()) return false;
  return slice_has_time(started);
}

void CRecordBacklog::defer(const wxEvent& event) { m_waiting.emplace_back(event.Clone()); }

std::unique_ptr<wxEvent> CRecordBacklog::next(bool& started)
{
  started = false;
  if (m_waiting.empty() || !slice_has_time(started)) return nullptr;
  std::unique_ptr<wxEvent> event = std::move(m_waiting.front());
  m_waiting.pop_front();
  return event;
}
