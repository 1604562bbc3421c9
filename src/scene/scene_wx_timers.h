// The toolkit side of the scene timers, for the window that owns a scene:
// one main-loop timer wakes for whichever of the scene's timers are due
// (see CSceneTimerQueue: steps due close together run on one wake) and
// passes each tick to CMyScene::on_timer. It is a quiet timer: a fade's two
// dozen steps do not each wake the toolkit's idle handling (a pass over
// every window) as well. The window's CSceneOwner forwards
// start_scene_timer / stop_scene_timer here. Needs a running event loop.
#pragma once

#include "scene/my_scene.h"
#include "platform/quiet_timer.h"
#include "scene/scene_timer_queue.h"

#include <wx/event.h>

#include <optional>

class CSceneWxTimers {
public:
  explicit CSceneWxTimers(wxEvtHandler* window);
  ~CSceneWxTimers();
  CSceneWxTimers(const CSceneWxTimers&) = delete;
  CSceneWxTimers& operator=(const CSceneWxTimers&) = delete;

  void set_scene(CMyScene* scene) { m_scene = scene; }
  void start(int id, int milliseconds, bool one_shot);
  void stop(int id);
  bool is_running(int id) const;

private:
  void on_timer();
  void arm();
  static CSceneTimerQueue::usec_t now();
  static bool valid(int id) { return id >= SCENE_TIMER_FIRST && id < SCENE_TIMER_FIRST + SCENE_TIMER_COUNT; }

  wxEvtHandler* m_window;
  CMyScene* m_scene = nullptr;
  CSceneTimerQueue m_queue;
  CQuietTimer m_timer;
  std::optional<CSceneTimerQueue::usec_t> m_armed;  // the wake the timer is set for
};
