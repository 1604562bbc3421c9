#include "screenshot.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

std::string screenshot_path(const std::string& name)
{
  const std::filesystem::path dir = std::filesystem::path(MORVASK_BINARY_DIR) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / (name + ".png")).string();
}

bool screenshot_has_content(const wxImage& image)
{
  if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  const unsigned char* p = image.GetData();
  const size_t n = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 3;
  for (size_t i = 3; i < n; i += 3)
    if (p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2]) return true;
  return false;
}

bool save_image_screenshot(const wxImage& image, const std::string& name)
{
  // A screenshot of one colour (black: nothing was drawn yet) shows no
  // subject: the test that took it fails.
  EXPECT_TRUE(screenshot_has_content(image)) << "screenshot " << name << " shows nothing but one colour";
  return image.IsOk() && image.SaveFile(wxString::FromUTF8(screenshot_path(name)), wxBITMAP_TYPE_PNG);
}

int compare_screens(const wxImage& a, const wxImage& b, const std::string& name)
{
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
  const int w = a.GetWidth(), h = a.GetHeight();
  wxImage diff(w, h);
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  unsigned char* pd = diff.GetData();
  int n = 0;
  wxRect box;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, pa += 3, pb += 3, pd += 3) {
      if (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2]) {
        ++n;
        box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        pd[0] = 255;
        pd[1] = pd[2] = 0;
      } else {
        for (int c = 0; c < 3; ++c) pd[c] = static_cast<unsigned char>(pa[c] / 4);
      }
    }
  if (n > 0) {
    a.SaveFile(wxString::FromUTF8(screenshot_path(name + "_a")), wxBITMAP_TYPE_PNG);
    b.SaveFile(wxString::FromUTF8(screenshot_path(name + "_b")), wxBITMAP_TYPE_PNG);
    diff.SaveFile(wxString::FromUTF8(screenshot_path(name + "_diff")), wxBITMAP_TYPE_PNG);
    std::fprintf(stderr, "%s: %d pixels differ within (%d, %d) %d x %d; see %s\n", name.c_str(), n, box.x, box.y,
                 box.width, box.height, screenshot_path(name + "_diff").c_str());
  }
  return n;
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
  return grab_window_pixels(window);
}

wxImage grab_window_pixels(wxWindow* window)
{
  if (!window || !window->IsShown()) return wxImage();
  // What the toolkit has drawn so far reaches the X server over its own
  // connection: wait until the server has done all of it before reading
  // the screen over ours.
  const wxDisplayInfo toolkit = wxGetDisplayInfo();
  if (toolkit.type == wxDisplayX11 && toolkit.dpy) XSync(static_cast<Display*>(toolkit.dpy), False);
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  const wxSize size = window->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  // Read the pixels straight from the X server: the toolkit's screen
  // context can hand back what it read of the screen before.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxImage();
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs{};
  XGetWindowAttributes(display, root, &attrs);
  const wxRect area = wxRect(origin, size).Intersect(wxRect(0, 0, attrs.width, attrs.height));
  wxImage image;
  if (!area.IsEmpty()) {
    if (XImage* shot = XGetImage(display, root, area.x, area.y, unsigned(area.width), unsigned(area.height),
                                 AllPlanes, ZPixmap)) {
      image.Create(area.width, area.height);
      unsigned char* rgb = image.GetData();
      for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x, rgb += 3) {
          const unsigned long p = XGetPixel(shot, x, y);
          rgb[0] = (p >> 16) & 0xff;
          rgb[1] = (p >> 8) & 0xff;
          rgb[2] = p & 0xff;
        }
      XDestroyImage(shot);
    }
  }
  XCloseDisplay(display);
  return image;
}
