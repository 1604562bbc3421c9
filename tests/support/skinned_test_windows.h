// Windows and event loops the window tests share: a skinned dialog on a
// tiled skin picture, a frame without a backdrop, and loops that run events
// for a while or until something happened.
#pragma once

#include "common/skin_path.h"
#include "scene/my_scene.h"
#include "support/gui_app.h"
#include "ui/dlg_base.h"

#include <chrono>
#include <functional>
#include <thread>

// A skinned dialog whose backdrop is the picture `Backdrop` (a skin file),
// tiled; the message box's background unless told otherwise.
template <const char* Backdrop>
class TiledDialog : public CDlgBase {
public:
  explicit TiledDialog(cause_t cause) : CDlgBase(cause) {}
  bool init_background() override
  {
    set_background_file(skin_get_path(Backdrop));
    get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
    return true;
  }
};

inline constexpr char kMessageBack[] = "msg_back.jpg";
inline constexpr char kLobbyBack[] = "lobby_back.png";
using TiledTestDlg = TiledDialog<kMessageBack>;

// A frame without a backdrop of its own.
class PlainTestFrame : public CFrameBase {
public:
  bool init_background() override { return false; }
};

// Runs events for about `ms` milliseconds.
inline void run_for(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pump_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs events until `done` or the time is up; true when done.
inline bool run_until(const std::function<bool()>& done, int ms = 3000)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Counts the paints of the window it is bound to and lets the window's own
// paint handler run after it.
struct paint_counter_t : wxEvtHandler {
  int paints = 0;
  void on_paint(wxPaintEvent& event)
  {
    ++paints;
    event.Skip();
  }
};

// Waits until `window` is on the screen at its size and has painted itself
// after this call asked it to: what it shows now has reached the display.
// False when the paint did not come in `ms`.
inline bool wait_painted(wxWindow* window, int ms = 10000)
{
  if (!window) return false;
  paint_counter_t counter;
  window->Bind(wxEVT_PAINT, &paint_counter_t::on_paint, &counter);
  const bool shown = run_until(
      [&] {
        const wxSize size = window->GetClientSize();
        return window->IsShownOnScreen() && size.x > 1 && size.y > 1;
      },
      ms);
  window->Refresh();
  const bool painted = shown && run_until([&] { return counter.paints > 0; }, ms);
  window->Unbind(wxEVT_PAINT, &paint_counter_t::on_paint, &counter);
  return painted;
}
