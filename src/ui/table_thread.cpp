#include "ui/table_thread.h"

#include "common/debug.h"

#include <atomic>

namespace {

// Hand-over numbers are unique in the process, so an event from another
// window's queue can never pass for this queue's current one.
std::atomic<uint64_t> g_next_handover{1};

}  // namespace

CTableThread::CTableThread(post_sink_t sink) : m_sink(std::move(sink)), m_thread([this] { entry(); }) {}

CTableThread::~CTableThread()
{
  stop();
  debug_print("CTableThread::~CTableThread()\n");
}

void CTableThread::push(const wxMyEventBase& event, bool at_front)
{
  // The copy is made before taking the lock.
  std::unique_ptr<wxMyEventBase> copy(static_cast<wxMyEventBase*>(event.Clone()));
  copy->set_pending(false);
  copy->set_handover(0);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    if (at_front) m_queue.prepend(std::move(copy));
    else m_queue.append(std::move(copy));
    // A record for an idle queue (a table's chat line that comes alone) goes
    // out at once: waking the thread for it costs more than handing it over.
    if (m_running && m_in_flight == 0) {
      hand_over_head();
      return;
    }
  }
  // Otherwise the thread hands it over when the window is done or resumes.
}

void CTableThread::pause()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_running = false;
  // Nothing to wake: a paused queue only waits.
}

void CTableThread::resume()
{
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    if (m_in_flight != 0 || m_queue.empty()) return;  // nothing for the thread to do
  }
  m_wake.notify_one();
}

void CTableThread::stop()
{
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void CTableThread::done(wxMyEventBase& event)
{
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!event.is_pending() || m_in_flight == 0 || event.get_handover() != m_current) return;
    event.set_pending(false);
    m_in_flight = 0;
    m_current = 0;
    if (!m_running || m_queue.empty()) return;  // nothing for the thread to do
  }
  m_wake.notify_one();
}

int CTableThread::in_flight() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_in_flight;
}

int CTableThread::queued() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_queue.count();
}

bool CTableThread::is_running() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running;
}

bool CTableThread::is_stopped() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stop;
}

void CTableThread::entry()
{
  debug_print("CTableThread::Entry(): thread started...\n");
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || (m_running && m_in_flight == 0 && !m_queue.empty()); });
    if (m_stop) break;
    hand_over_head();
  }
  m_queue.clear();
}

void CTableThread::hand_over_head()
{
  std::unique_ptr<wxMyEventBase> event = m_queue.remove_head();
  uint64_t number = g_next_handover.fetch_add(1, std::memory_order_relaxed);
  event->set_pending(true);
  event->set_handover(number);
  m_in_flight = 1;
  m_current = number;
  // Posted under the lock, so that nothing goes out once stop has been
  // seen; the sink only queues the event.
  m_sink(std::move(event));
}
