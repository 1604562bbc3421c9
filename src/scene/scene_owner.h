// What a scene needs of its window. The window base implements it; tests
// use a fake that records the calls and drives the timers by hand.
#pragma once

#include <wx/gdicmn.h>

class CSceneOwner {
public:
  virtual ~CSceneOwner() = default;

  // Marks a rectangle of the window for repainting, without erasing the
  // background (the paint handler copies it from the scene's screen image).
  virtual void invalidate_rect(const wxRect& rect) = 0;
  // The same for one step of a running effect (a fade's): the window may
  // gather such steps and put them on the screen at a frame rate of its
  // own, as long as the last step shows.
  virtual void invalidate_step(const wxRect& rect) { invalidate_rect(rect); }
  // Starts the window's timer of this id (3100..3199); each tick must reach
  // CMyScene::on_timer(id) on the GUI thread.
  virtual void start_scene_timer(int id, int milliseconds, bool one_shot) = 0;
  virtual void stop_scene_timer(int id) = 0;
  // Queues (never processes at once) the window's "timed display ended"
  // notification (POKER_EVT_SHOW_DONE) carrying the sprite's value.
  virtual void post_show_done(int value) = 0;
  // Around a timer's steps: what the steps change is shown when the last
  // of them has run, on the same wake, rather than on a later turn of the
  // main loop. Calls nest; each begin has its end.
  virtual void begin_changes() {}
  virtual void end_changes() {}
  // Takes the window's tool tip down, dropping its reference on the sprite
  // whose hot region it shows.
  virtual void hide_tooltip() = 0;
};
