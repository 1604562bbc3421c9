// Screenshots of window tests, written for inspection (never compared) as
// <build>/screenshots/<name>.png.
#pragma once

#include <wx/image.h>

#include <string>

class wxWindow;

// <build>/screenshots/<name>.png (the folder is created).
std::string screenshot_path(const std::string& name);
// The window's area of the screen as it is shown now; false when the window
// is not shown or the grab fails.
bool save_window_screenshot(wxWindow* window, const std::string& name);
// The window's client area as the screen shows it (waits until the window
// is mapped and painted); invalid when it is not shown or the grab fails.
wxImage grab_window_image(wxWindow* window);
// The window's client area as the screen shows it now, without repainting
// it first (what the window's own partial repaints left there).
wxImage grab_window_pixels(wxWindow* window);
// False for an invalid image or one of a single colour (a black window).
bool screenshot_has_content(const wxImage& image);
// The number of pixels that differ between two pictures of one screen (-1
// when their sizes differ). When any differ, both pictures and a picture of
// the difference (the differing pixels red over a faded `a`) are written as
// <name>_a, <name>_b and <name>_diff, and the rectangle holding the
// differences is printed, so that a failure can be read afterwards.
int compare_screens(const wxImage& a, const wxImage& b, const std::string& name);
// An image the test composed itself (a scene's screen image). A screenshot
// of one colour fails the running test.
bool save_image_screenshot(const wxImage& image, const std::string& name);
