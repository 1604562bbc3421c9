// The lobby's records in slices. A burst of records (a flood of broadcasts,
// a whole table list) is handled kSliceMs at a time, and the main loop draws
// and answers the window manager between two slices. The records that come
// while a slice is spent wait here in arrival order, with the transport's
// connection notices that came among them, until the next slice. GUI thread
// only; the clock is a parameter so that the rules run without a window.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class CRecordBacklog {
public:
  // Milliseconds of record handling before the main loop runs again.
  static constexpr int64_t kSliceMs = 5;

  // `now_ms`: a steady clock in milliseconds.
  explicit CRecordBacklog(std::function<int64_t()> now_ms);

  // Whether a record that arrives now is handled at once: nothing waits
  // and the current slice has time left. A slice starts when none runs;
  // `started` tells the caller so, who then arms the slice's end (a timer
  // of the main loop that calls end_slice).
  bool take_now(bool& started);
  // Keeps a copy of `event` behind those waiting.
  void defer(const wxEvent& event);
  // The oldest waiting event while the slice has time left (starting a
  // slice as take_now does), else null: it waits for the next slice.
  std::unique_ptr<wxEvent> next(bool& started);
  // The main loop has run: the next record starts a new slice.
  void end_slice() { m_slice_start = -1; }

  bool empty() const { return m_waiting.empty(); }
  size_t size() const { return m_waiting.size(); }
  void clear() { m_waiting.clear(); }

private:
  bool slice_has_time(bool& started);

  std::function<int64_t()> m_now;
  int64_t m_slice_start = -1;  // -1: no slice runs
  std::deque<std::unique_ptr<wxEvent>> m_waiting;
};
