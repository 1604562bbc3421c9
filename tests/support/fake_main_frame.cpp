/*
 * Collects posted events in a list that tests can copy, count or wait on. QueueEvent appends under
 * m_lock and wakes the waiters; most readers take a copy through events() and examine it with the
 * lock released.
 */
#include "support/fake_main_frame.h"

FakeMainFrame::FakeMainFrame() { main_frame_open(this); }

FakeMainFrame::~FakeMainFrame() { main_frame_close(); }

void FakeMainFrame::QueueEvent(wxEvent* event)
{
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The list takes ownership of the event; shared pointers keep it alive in snapshots too.
    m_events.emplace_back(event);
  }
  m_cv.notify_all();
}

std::vector<std::shared_ptr<wxEvent>> FakeMainFrame::events() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_events;
}

size_t FakeMainFrame::count() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_events.size();
}

int fake_event_code(const wxEvent& event)
{
  // Any other event type gives 0, so counting code 0 counts all of those.
  if (event.GetEventType() == wxEVT_POKER) return event.GetId();
  return 0;
}

std::vector<int> FakeMainFrame::poker_codes() const
{
  std::vector<int> codes;
  for (const auto& e : events()) codes.push_back(fake_event_code(*e));
  return codes;
}

std::vector<wxServerEvent> FakeMainFrame::records() const
{
  std::vector<wxServerEvent> out;
  for (const auto& e : events())
    if (e->GetEventType() == wxEVT_SERVER) out.push_back(static_cast<const wxServerEvent&>(*e));
  return out;
}

bool FakeMainFrame::wait_until(
    const std::function<bool(const std::vector<std::shared_ptr<wxEvent>>&)>& pred,
    std::chrono::milliseconds timeout) const
{
  std::unique_lock<std::mutex> lock(m_lock);
  // The predicate runs with m_lock held, so it must look only at the vector it is given: calling
  // events() or count() from it would lock the mutex twice. It is checked before waiting, so
  // earlier events count.
  return m_cv.wait_for(lock, timeout, [&] { return pred(m_events); });
}

bool FakeMainFrame::wait_for(int code, size_t n, std::chrono::milliseconds timeout) const
{
  return wait_until(
      [&](const std::vector<std::shared_ptr<wxEvent>>& evs) {
        size_t c = 0;
        for (const auto& e : evs)
          if (fake_event_code(*e) == code) ++c;
        return c >= n;
      },
      timeout);
}

size_t FakeMainFrame::count_of(int code) const
{
  size_t c = 0;
  for (const auto& e : events())
    if (fake_event_code(*e) == code) ++c;
  return c;
}
