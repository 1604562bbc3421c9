// A stand-in for the lobby window in headless tests: opens the lobby gate on
// construction, closes it on destruction, and keeps every event posted to it
// in arrival order (the events are captured when queued, so no event loop is
// needed). Thread-safe.
#pragma once

#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/events.h"
#include "net/main_frame.h"

class FakeMainFrame : public wxEvtHandler, public CMainFrame {
public:
  FakeMainFrame();
  ~FakeMainFrame() override;

  wxEvtHandler* get_event_handler() override { return this; }
  void reset_idle_countdown() override { ++m_idle_resets; }
  int idle_resets() const { return m_idle_resets; }

  // Captures the queued event instead of putting it on the pending list.
  void QueueEvent(wxEvent* event) override;

  // Snapshot of the events received so far.
  std::vector<std::shared_ptr<wxEvent>> events() const;
  size_t count() const;
  // Codes of the wxPokerEvents (0 for a server record, which prints as "S").
  std::vector<int> poker_codes() const;
  std::vector<wxServerEvent> records() const;

  // Waits until `pred(events)` holds or the timeout passes; returns pred.
  bool wait_until(const std::function<bool(const std::vector<std::shared_ptr<wxEvent>>&)>& pred,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  // Waits for at least n events of a code (a poker code, or 0 for records).
  bool wait_for(int code, size_t n = 1, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  size_t count_of(int code) const;

private:
  mutable std::mutex m_lock;
  mutable std::condition_variable m_cv;
  std::vector<std::shared_ptr<wxEvent>> m_events;
  int m_idle_resets = 0;
};

// The code of an event as FakeMainFrame counts it: the poker code, or 0.
int fake_event_code(const wxEvent& event);
