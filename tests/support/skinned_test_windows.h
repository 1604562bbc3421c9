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
