// The toolkit side of the scene timers, for the window that owns a scene:
// one toolkit timer, owned by the window, wakes for whichever of the
// scene's timers are due (see CSceneTimerQueue: steps due close together
// run on one wake) and passes each tick to CMyScene::on_timer. The window's
// CSceneOwner forwards start_scene_timer / stop_scene_timer here. Needs a
// running event loop.
#pragma once

#include "scene/my_scene.h"
#include "scene/scene_timer_queue.h"

#include <wx/timer.h>

#include <optional>

class CSceneWxTimers {
public:
  explicit CSceneWxTimers(wxEvtHandler* window);
  // Stops the toolkit timer and unbinds it.
  ~CSceneWxTimers();
  CSceneWxTimers(const CSceneWxTimers&) = delete;
  CSceneWxTimers& operator=(const CSceneWxTimers&) = delete;

  void set_scene(CMyScene* scene) { m_scene = scene; }
  void start(int id, int milliseconds, bool one_shot);
  void stop(int id);
  bool is_running(int id) const;

  // The toolkit timer's id on the window.
  static constexpr int kTimerId = SCENE_TIMER_FIRST - 1;

private:
  void on_timer(wxTimerEvent& event);
  void arm();
  static CSceneTimerQueue::usec_t now();
  static bool valid(int id) { return id >= SCENE_TIMER_FIRST && id < SCENE_TIMER_FIRST + SCENE_TIMER_COUNT; }

  wxEvtHandler* m_window;
  CMyScene* m_scene = nullptr;
  CSceneTimerQueue m_queue;
  wxTimer m_timer;
  std::optional<CSceneTimerQueue::usec_t> m_armed;  // the wake the toolkit timer is set for
};
