// The record queue of one table or tournament window: a thread that hands
// the window the events queued for it strictly one at a time. The next event
// goes out only after the window has released the previous one with `done`,
// and nothing goes out while the window has paused the queue.
//
// Ownership: the window owns its CTableThread (a member or a unique_ptr) and
// the thread object owns the running std::thread. `stop` ends and joins the
// thread; the destructor stops it too, so the object may outlive the thread
// but never the other way round. After `stop`, every call is a harmless
// no-op (a late `done` or `pause` from the window's close path is safe).
//
// Threads: push, pause, resume, stop and done may be called from any thread
// but are meant for the GUI thread (the lobby's dispatcher and the window).
// An event pushed while nothing is in flight and the queue runs is handed
// over at once, inside push; the others go out on the queue's own thread
// once the window is done or resumes. Either way the sink runs with the
// queue's lock held, so it must only hand the event on (wxQueueEvent) and
// never call back into the queue. The thread is woken only when it has an
// event to hand over: an idle or paused queue sleeps on its condition.
#pragma once

#include "common/clist.h"
#include "net/events.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CTableThread {
public:
  // Receives each handed-over event (pending flag set, hand-over number
  // given) and takes ownership of it.
  using post_sink_t = std::function<void(std::unique_ptr<wxMyEventBase>)>;

  // Starts the queue thread at once; the queue is empty, so nothing reaches
  // the sink before the first push.
  explicit CTableThread(post_sink_t sink);
  ~CTableThread();

  CTableThread(const CTableThread&) = delete;
  CTableThread& operator=(const CTableThread&) = delete;

  // Queues a copy (Clone) at the head or the tail. Dropped after stop.
  void push(const wxMyEventBase& event, bool at_front);
  // No hand-over until resume; an event already handed over is not affected.
  void pause();
  void resume();
  // Ends the thread, dropping whatever is still queued, and joins it. After
  // it returns the sink is never called again.
  void stop();
  // The window releases the event it received. Only the copy of the current
  // hand-over counts, once: an event that did not come from this queue, or a
  // hand-over already released (a second copy, a second call), changes
  // nothing.
  void done(wxMyEventBase& event);

  // State, for tests and assertions.
  int in_flight() const;
  int queued() const;
  bool is_running() const;
  bool is_stopped() const;

private:
  void entry();
  // Under the lock: the head goes to the sink as the hand-over in flight.
  void hand_over_head();

  post_sink_t m_sink;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  CList<std::unique_ptr<wxMyEventBase>> m_queue;  // owned copies
  bool m_running = true;
  bool m_stop = false;
  int m_in_flight = 0;        // 0 or 1
  uint64_t m_current = 0;     // hand-over number in flight, 0 when none
  std::thread m_thread;       // last: starts after every field is ready
};

// The sink a window gives its queue: the event goes to the window's own
// event queue (thread-safe, takes ownership). The window must stop the queue
// before it is destroyed.
inline CTableThread::post_sink_t queue_event_sink(wxEvtHandler* handler)
{
  return [handler](std::unique_ptr<wxMyEventBase> event) { wxQueueEvent(handler, event.release()); };
}
