// Where the X server really shows the top-level windows (the toolkit's own
// idea of a window's place can differ from it until the server moves it).
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <vector>

// The screen rectangles of the mapped windows directly under the root (the
// program's top-level windows when no window manager runs), in stacking
// order, bottom first.
std::vector<wxRect> mapped_top_level_rects();

// A program's top-level window that shows, as the stacking order has it.
struct stacked_window_t {
  unsigned long id = 0;  // the program's window
  std::string title;     // its _NET_WM_NAME (else WM_NAME), in UTF-8
  wxRect rect;           // the program's window on the screen
  wxRect outer;          // with the window manager's frame around it
};

// The titled top-level windows that show, bottom first: the window
// manager's _NET_CLIENT_LIST_STACKING while one runs, else the mapped
// children of the root as XQueryTree lists them (the X server's own order).
// Untitled windows (pop-ups, a window manager's own) are left out.
std::vector<stacked_window_t> stacked_windows();

// Whether a program holds the pointer grabbed: another program (this test)
// cannot grab it now.
bool pointer_grabbed();

// Brings a window back as a task bar does when the player clicks its entry
// (_NET_ACTIVE_WINDOW from a pager: a window manager maps a minimised
// window again, raises it and gives it the keyboard). Nothing without a
// window manager, which never minimises a window.
void restore_window(unsigned long id);

// The test display's screen at another size while it lives, as a player's
// small screen is: the X server's screen and its one monitor take
// `width` x `height` (RandR) and their old size back at the end. A program
// started meanwhile, and a window manager, find a work area of that size.
// Only smaller than the size the X server started with.
class scoped_screen_size {
public:
  scoped_screen_size(int width, int height);
  ~scoped_screen_size();
  scoped_screen_size(const scoped_screen_size&) = delete;
  scoped_screen_size& operator=(const scoped_screen_size&) = delete;

  // False, with the reason in error(), when the screen kept its size.
  bool ok() const { return m_ok; }
  const std::string& error() const { return m_error; }

private:
  bool resize(int width, int height, unsigned long mode);

  bool m_ok = false;
  std::string m_error;
  int m_old_width = 0, m_old_height = 0;
  unsigned long m_old_mode = 0, m_mode = 0;
};
