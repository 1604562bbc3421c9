#include "screenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include <filesystem>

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

bool save_window_screenshot(wxWindow* window, const std::string& name)
{
  if (!window || !window->IsShown()) return false;
  window->Refresh();
  window->Update();
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  const wxSize size = window->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return false;
  wxBitmap shot(size.x, size.y, 24);
  {
    wxScreenDC screen;
    wxMemoryDC mem(shot);
    if (!mem.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y)) return false;
  }
  return save_image_screenshot(shot.ConvertToImage(), name);
}
