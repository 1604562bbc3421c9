// A scene owner that records what the scene asks of its window: invalidated
// rectangles, running timers, queued notifications, tool-tip take-downs. It
// can hold a tool-tip reference on a sprite like the window base does.
#pragma once

#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/scene_owner.h"

#include <map>
#include <string>
#include <vector>

class FakeOwner : public CSceneOwner {
public:
  struct timer_t {
    int ms;
    bool one_shot;
  };

  void invalidate_rect(const wxRect& rect) override
  {
    invalidated.push_back(rect);
    log.push_back("invalidate");
  }
  void start_scene_timer(int id, int ms, bool one_shot) override { timers[id] = {ms, one_shot}; }
  void stop_scene_timer(int id) override { timers.erase(id); }
  void post_show_done(int value) override
  {
    posted.push_back(value);
    log.push_back("show_done");
  }
  void hide_tooltip() override
  {
    ++tooltip_downs;
    if (tooltip) {
      CSceneBitmap* s = tooltip;
      tooltip = nullptr;
      s->unref();
    }
  }

  // Shows a tool tip for the sprite: a reference and the owner mark.
  void show_tooltip(CSceneBitmap* s)
  {
    s->ref();
    s->tooltip_flag() = true;
    tooltip = s;
  }

  std::vector<wxRect> invalidated;
  std::map<int, timer_t> timers;
  std::vector<int> posted;
  std::vector<std::string> log;
  int tooltip_downs = 0;
  CSceneBitmap* tooltip = nullptr;
};
