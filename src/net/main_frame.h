// The lobby window as the service threads and the transport see it, and the
// one gate through which threads reach it.
//
// Threads never call the lobby: they post events through main_frame_post,
// which holds the gate's lock for the test and the post. The lobby closes the
// gate (main_frame_close) before it is destroyed; after that returns, nothing
// is posted to it and get_main_frame() is null. A post through a closed gate
// is dropped and the event (with any block it owns) is freed by its owner.
#pragma once

#include <atomic>

class wxEvent;
class wxEvtHandler;

// What the transport and the services use of the lobby window.
class CMainFrame {
public:
  virtual ~CMainFrame() = default;
  // The handler that receives posted events (the lobby window itself).
  virtual wxEvtHandler* get_event_handler() = 0;
  // Keep-alive: connect_send calls it on the GUI thread before every send it
  // attempts.
  virtual void reset_idle_countdown() = 0;
};

// Start-up: the lobby window exists and may receive events. GUI thread.
void main_frame_open(CMainFrame* frame);
// The lobby is about to be destroyed: waits for a post in progress, then
// drops every later one. GUI thread.
void main_frame_close();
// The open main frame, or null. GUI thread only (the lobby lives there).
CMainFrame* get_main_frame();
// Any thread: queues a copy of `event` for the main frame when the gate is
// open. Returns whether it was queued.
bool main_frame_post(const wxEvent& event);

// The lobby's silence counter: the connection thread sets it to 0 for every
// chunk it receives; the lobby's keep-alive timer counts it up and reads it
// on the GUI thread.
std::atomic<int>& connect_silence_counter();
