#include "net/my_thread.h"

#include <pthread.h>

#include <system_error>

#include "common/debug.h"
#include "platform/alt_signal_stack.h"

CMyThread::CMyThread(std::string name) : m_name(std::move(name)) {}

CMyThread::~CMyThread()
{
  // Destroying a running thread object would leave Entry on freed memory.
  MV_ASSERT(!m_thread.joinable());
}

bool CMyThread::run()
{
  if (m_thread.joinable()) return false;
  try {
    m_thread = std::thread(&CMyThread::thread_main, this);
  } catch (const std::system_error& e) {
    debug_print("thread '%s' could not start: %s\n", m_name.c_str(), e.what());
    return false;
  }
  return true;
}

void CMyThread::wait_finished()
{
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void CMyThread::request_stop()
{
  {
    std::lock_guard<std::mutex> lock(m_stop_lock);
    m_stop = true;
  }
  m_stop_cv.notify_all();
}

bool CMyThread::stop_requested() const
{
  std::lock_guard<std::mutex> lock(m_stop_lock);
  return m_stop;
}

bool CMyThread::wait_stop(std::chrono::milliseconds duration)
{
  std::unique_lock<std::mutex> lock(m_stop_lock);
  return !m_stop_cv.wait_for(lock, duration, [this] { return m_stop; });
}

void CMyThread::wait_stop_forever()
{
  std::unique_lock<std::mutex> lock(m_stop_lock);
  m_stop_cv.wait(lock, [this] { return m_stop; });
}

void CMyThread::begin_run() { m_run_lock.lock(); }

void CMyThread::end_run() { m_run_lock.unlock(); }

void CMyThread::thread_main()
{
  // Linux limits thread names to 15 characters.
  pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
  // A fault on this thread, even a stack overflow, must reach the crash
  // handler, which runs on the alternate stack.
  ensure_alt_signal_stack();
  begin_run();
  Entry();
  end_run();
}
