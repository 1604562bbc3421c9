#include "scene/scene_wx_timers.h"

CSceneWxTimers::~CSceneWxTimers()
{
  for (int i = 0; i < SCENE_TIMER_COUNT; ++i) stop(SCENE_TIMER_FIRST + i);
}

void CSceneWxTimers::start(int id, int milliseconds, bool one_shot)
{
  if (!valid(id) || !m_window) return;
  stop(id);
  auto& timer = m_timers[id - SCENE_TIMER_FIRST];
  timer = std::make_unique<wxTimer>(m_window, id);
  m_window->Bind(wxEVT_TIMER, &CSceneWxTimers::on_timer, this, id);
  timer->Start(milliseconds < 1 ? 1 : milliseconds, one_shot ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
}

void CSceneWxTimers::stop(int id)
{
  if (!valid(id)) return;
  auto& timer = m_timers[id - SCENE_TIMER_FIRST];
  if (!timer) return;
  timer->Stop();
  timer.reset();
  m_window->Unbind(wxEVT_TIMER, &CSceneWxTimers::on_timer, this, id);
}

bool CSceneWxTimers::is_running(int id) const
{
  return valid(id) && m_timers[id - SCENE_TIMER_FIRST] && m_timers[id - SCENE_TIMER_FIRST]->IsRunning();
}

void CSceneWxTimers::on_timer(wxTimerEvent& event)
{
  if (m_scene) m_scene->on_timer(event.GetId());
}
