// Base of the program's service threads (connection, timer, HTTP): one
// joinable thread running Entry, with a stop request that every wait of the
// thread can watch.
//
// Life cycle, all on the owning (GUI) thread: run() starts it; request_stop()
// asks it to end and wakes wait_stop(); wait_finished() returns once Entry has
// ended (it joins, so it holds even when called before Entry started). The
// destructor requires that the thread was joined or never started.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class CMyThread {
public:
  explicit CMyThread(std::string name);
  virtual ~CMyThread();
  CMyThread(const CMyThread&) = delete;
  CMyThread& operator=(const CMyThread&) = delete;

  // Starts the thread; false when it runs already or cannot be created.
  bool run();
  // Returns once Entry has ended; does nothing when the thread never ran.
  void wait_finished();
  bool is_started() const { return m_thread.joinable(); }

  // Any thread: asks Entry to end and wakes wait_stop().
  void request_stop();
  bool stop_requested() const;

  const std::string& name() const { return m_name; }

protected:
  // The thread's work. Ends when stop_requested() (or on its own).
  virtual void Entry() = 0;

  // Sleeps up to `duration`; returns false at once (or as soon as it comes)
  // when a stop is requested, true after a full sleep.
  bool wait_stop(std::chrono::milliseconds duration);
  // Blocks until a stop is requested.
  void wait_stop_forever();

  // The run lock, held from just before Entry until just after it.
  void begin_run();
  void end_run();

private:
  void thread_main();

  std::string m_name;
  std::thread m_thread;
  std::mutex m_run_lock;
  mutable std::mutex m_stop_lock;
  std::condition_variable m_stop_cv;
  bool m_stop = false;
};
