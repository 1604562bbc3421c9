// Puts a skinned window's composed scene on the screen: through the
// window's paints, and straight onto the window outside a paint for the
// changes the scene makes on its own (a fade's step, a countdown's second).
// It paces effect steps to at most one frame every kStepFrameMs and leaves
// out what other windows lie over. The window base (CMyBase) owns one and
// passes it the scene's changes and the window's paints. GUI thread only.
#pragma once

#include "platform/paint_surface.h"
#include "platform/quiet_timer.h"
#include "platform/window_sight.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <vector>

class CMyScene;
class wxDC;
class wxWindow;

class CScenePresenter {
public:
  // window: the window the scene is shown in (null before it exists);
  // picture_ready: the scene's picture is what the window shows (its
  // backdrop is composed and no resize picture stands in).
  CScenePresenter(CMyScene& scene, std::function<wxWindow*()> window, std::function<bool()> picture_ready);
  CScenePresenter(const CScenePresenter&) = delete;
  CScenePresenter& operator=(const CScenePresenter&) = delete;

  // Stops the frame timer (the window goes).
  void stop();

  // --- the scene's changes ----------------------------------------------------
  // A change that goes onto the window once the handler under way has
  // returned (or through the toolkit's paint where it cannot go directly).
  void change(const wxRect& rect);
  // An effect step (a fade's): at most one frame of them every kStepFrameMs.
  void step(const wxRect& rect);
  // Between these the changes are gathered and presented at the end.
  void begin_changes() { ++m_change_depth; }
  void end_changes();

  // --- paints -------------------------------------------------------------------
  // At every paint of the window, before it draws: the first one finds the
  // window on the screen (realized).
  void painting(wxWindow& window);
  // Copies the scene's screen image into dc for each rectangle (painted
  // window coordinates; offset: the painted window's position in the
  // scene). Only when the backdrop is composed.
  void paint(wxDC& dc, const std::vector<wxRect>& rects, const wxPoint& offset);
  // Brings band `part` of `parts` bands of rows of the picture into the
  // paint surface now. Only when the backdrop is composed.
  void prepare(int part, int parts);

  // --- what lies over the window ----------------------------------------------
  // As the X server last told (the window base follows it).
  void set_cover(window_cover_t cover);
  window_cover_t cover() const { return m_cover; }

private:
  // A change the scene makes may go straight onto the window
  // (present_pending) rather than through a paint: the window is on the
  // screen and painted once, and no resize picture stands in. Where a child
  // control covers the change, the paint draws it.
  bool can_present();
  // Copies every rectangle waiting since the last call onto the window.
  void present_pending();
  // Presents what waits now (or, `after_handler`, once the handler under
  // way has returned), or, when only effect steps wait and the last frame
  // is younger than a frame's time, later (see kStepFrameMs).
  void present_when_due(bool after_handler = false);
  const std::vector<wxRect>& covered_parts();
  // The parts of r outside every hidden rectangle.
  static std::vector<wxRect> shown_parts(const wxRect& r, const std::vector<wxRect>& hidden);

  CMyScene& m_scene;
  std::function<wxWindow*()> m_window;
  std::function<bool()> m_picture_ready;
  CPaintSurface m_surface;  // the picture as the paints copy it out
  bool m_frame_sync_checked = false;
  std::vector<wxRect> m_present;  // changed, waiting for present_pending
  bool m_present_queued = false;
  int m_change_depth = 0;  // begin_changes without their end yet
  // Effect steps (fades) reach the screen at most once a frame: a fade
  // stepping every 16 ms, or two fades stepping out of time with each
  // other, would otherwise compose and put a frame at every step. A step
  // that comes too soon waits for the next step that comes in time (no
  // wake of its own), or, when none comes (the effect's last step), for
  // the frame timer. Any other change goes at once and takes the waiting
  // steps with it.
  static constexpr int64_t kStepFrameMs = 28;  // at most about 35 frames a second
  static constexpr int64_t kLastStepWaitMs = 2 * kStepFrameMs;
  bool m_present_urgent = false;       // m_present holds more than effect steps
  int64_t m_presented_ms = INT64_MIN;  // the last present_pending, steady ms
  CQuietTimer m_frame_timer{[this] { present_pending(); }};
  // What lies over the window, as the X server last told; while it is
  // partly covered, the covered parts as last asked for and when (steady
  // milliseconds): a change there is composed when a paint shows it.
  window_cover_t m_cover = window_cover_t::none;
  std::vector<wxRect> m_covered_parts;
  int64_t m_covered_asked_ms = INT64_MIN;
};
