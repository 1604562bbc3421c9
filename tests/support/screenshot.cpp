#include "screenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <thread>

std::string screenshot_path(const std::string& name)
{
  const std::filesystem::path dir = std::filesystem::path(MORVASK_BINARY_DIR) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / (name + ".png")).string();
}

bool save_image_screenshot(const wxImage& image, const std::string& name)
{
  return image.IsOk() && image.SaveFile(wxString::FromUTF8(screenshot_path(name)), wxBITMAP_TYPE_PNG);
}

namespace {

// Runs pending events for about ms milliseconds.
void settle(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
      while (loop->Pending()) loop->Dispatch();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

bool save_window_screenshot(wxWindow* window, const std::string& name)
{
  const wxImage shot = grab_window_image(window);
  return shot.IsOk() && save_image_screenshot(shot, name);
}

wxImage grab_window_image(wxWindow* window)
{
  if (!window || !window->IsShown()) return wxImage();
  // A top-level window is mapped and sized by the X server some time after
  // Show(): until its size event arrives it reads 1 x 1 and nothing of it is
  // on the screen. Wait for the size to settle (at most two seconds).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    const wxSize client = window->GetClientSize();
    if (window->IsShownOnScreen() && client.x > 1 && client.y > 1) break;
    settle(20);
  }
  window->Refresh();
  window->Update();
  settle(100);
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  const wxSize size = window->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  wxBitmap shot(size.x, size.y, 24);
  {
    wxScreenDC screen;
    wxMemoryDC mem(shot);
    if (!mem.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y)) return wxImage();
  }
  return shot.ConvertToImage();
}
