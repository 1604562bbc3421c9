// The toolkit side of the scene timers, for the window that owns a scene:
// one wxTimer per started id, owned by the window and bound to that id only;
// each tick goes to CMyScene::on_timer. The window's CSceneOwner forwards
// start_scene_timer / stop_scene_timer here. Needs a running event loop.
#pragma once

#include "scene/my_scene.h"

#include <wx/timer.h>

#include <array>
#include <memory>

class CSceneWxTimers {
public:
  explicit CSceneWxTimers(wxEvtHandler* window) : m_window(window) {}
  // Stops and unbinds every timer.
  ~CSceneWxTimers();
  CSceneWxTimers(const CSceneWxTimers&) = delete;
  CSceneWxTimers& operator=(const CSceneWxTimers&) = delete;

  void set_scene(CMyScene* scene) { m_scene = scene; }
  void start(int id, int milliseconds, bool one_shot);
  void stop(int id);
  bool is_running(int id) const;

private:
  void on_timer(wxTimerEvent& event);
  static bool valid(int id) { return id >= SCENE_TIMER_FIRST && id < SCENE_TIMER_FIRST + SCENE_TIMER_COUNT; }

  wxEvtHandler* m_window;
  CMyScene* m_scene = nullptr;
  std::array<std::unique_ptr<wxTimer>, SCENE_TIMER_COUNT> m_timers;
};
