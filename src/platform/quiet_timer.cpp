#include "platform/quiet_timer.h"

#include <algorithm>

#include <glib.h>

CQuietTimer::CQuietTimer(std::function<void()> fire) : m_fire(std::move(fire)) {}

CQuietTimer::~CQuietTimer() { stop(); }

int CQuietTimer::on_timeout(void* self)
{
  auto* timer = static_cast<CQuietTimer*>(self);
  timer->m_source = 0;  // this source ends with this call (one shot)
  timer->m_fire();      // may start the timer again: a new source
  return G_SOURCE_REMOVE;
}

void CQuietTimer::start_once(int ms) { start(std::max(ms, 1)); }

void CQuietTimer::start_soon() { start(0); }

void CQuietTimer::start(int ms)
{
  stop();
  m_source = g_timeout_add_full(G_PRIORITY_DEFAULT, guint(ms), &CQuietTimer::on_timeout, this, nullptr);
}

void CQuietTimer::stop()
{
  if (m_source) {
    g_source_remove(m_source);
    m_source = 0;
  }
}

bool CQuietTimer::running() const { return m_source != 0; }
