#include "platform/quiet_timer.h"
#include "platform/process_function.h"

#include <wx/timer.h>

#include <algorithm>

namespace {

// GLib's timeout calls (glib.h), looked up in the running process, where
// the toolkit has loaded GLib.
struct glib_calls_t {
  using source_func_t = int (*)(void* data);
  using add_t = unsigned (*)(int priority, unsigned interval, source_func_t function, void* data, void (*notify)(void*));
  using remove_t = int (*)(unsigned id);
  add_t add = nullptr;
  remove_t remove = nullptr;
  bool ok() const { return add && remove; }
};

const glib_calls_t& glib_calls()
{
  static const glib_calls_t calls = [] {
    glib_calls_t c;
#ifdef __WXGTK__
    look_up_function(c.add, "g_timeout_add_full");
    look_up_function(c.remove, "g_source_remove");
#endif
    return c;
  }();
  return calls;
}

constexpr int kPriorityDefault = 0;  // G_PRIORITY_DEFAULT, as wxTimer's

}  // namespace

struct CQuietTimer::fallback_t : wxTimer {
  explicit fallback_t(CQuietTimer& owner) : owner(owner) {}
  void Notify() override { owner.m_fire(); }
  CQuietTimer& owner;
};

CQuietTimer::CQuietTimer(std::function<void()> fire) : m_fire(std::move(fire)) {}

CQuietTimer::~CQuietTimer() { stop(); }

int CQuietTimer::on_timeout(void* self)
{
  auto* timer = static_cast<CQuietTimer*>(self);
  timer->m_source = 0;  // this source ends with this call (one shot)
  timer->m_fire();      // may start the timer again: a new source
  return 0;             // G_SOURCE_REMOVE
}

void CQuietTimer::start_once(int ms) { start(std::max(ms, 1)); }

void CQuietTimer::start_soon() { start(0); }

void CQuietTimer::start(int ms)
{
  stop();
  const glib_calls_t& glib = glib_calls();
  if (glib.ok()) {
    m_source = glib.add(kPriorityDefault, unsigned(ms), &CQuietTimer::on_timeout, this, nullptr);
    if (m_source) return;
  }
  if (!m_fallback) m_fallback = std::make_unique<fallback_t>(*this);
  m_fallback->StartOnce(std::max(ms, 1));
}

void CQuietTimer::stop()
{
  if (m_source) {
    glib_calls().remove(m_source);
    m_source = 0;
  }
  if (m_fallback) m_fallback->Stop();
}

bool CQuietTimer::running() const { return m_source != 0 || (m_fallback && m_fallback->IsRunning()); }
