// The lobby's records in slices. A burst of records (a flood of broadcasts,
// a whole table list) is handled kSliceMs at a time, and the main loop draws
// and answers the window manager between two slices. The records that come
// while a slice is spent wait here in arrival order, with the transport's
// connection notices that came among them, until the next slice. GUI thread
// only; the clock and the slice's timer are parameters, so that the rules
// run without a window.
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

  // `now_ms`: a steady clock in milliseconds. `arm_slice_end`: starts a
  // timer of the main loop that calls slice_end (once the loop has run).
  CRecordBacklog(std::function<int64_t()> now_ms, std::function<void()> arm_slice_end);

  // Whether a record that arrives now is handled at once: nothing waits
  // and the current slice has time left (a slice starts when none runs).
  bool take_now();
  // Keeps a copy of `event` behind those waiting.
  void defer(const wxEvent& event);
  // The main loop has run: a new slice hands the waiting events to `handle`,
  // oldest first, while it has time. A handler may run a modal loop in
  // which the next slice comes: each event leaves the backlog only when it
  // is handed out, so the order holds.
  void slice_end(const std::function<void(wxEvent&)>& handle);

  bool empty() const { return m_waiting.empty(); }
  size_t size() const { return m_waiting.size(); }
  void clear() { m_waiting.clear(); }

private:
  bool slice_has_time();

  std::function<int64_t()> m_now;
  std::function<void()> m_arm;
  int64_t m_slice_start = -1;  // -1: no slice runs
  std::deque<std::unique_ptr<wxEvent>> m_waiting;
};
