// The test display as a player meets another program's windows on it (the
// client started as a process): the top-level windows the X server shows,
// the pointer, the keyboard focus, and clicks and keys that wait for what
// they need - the window mapped, the pointer there, the keyboard going to
// the window - never for a fixed time.
//
// Without a window manager the X server's keyboard focus follows the
// pointer until a program sets it (a raised window takes it); a click into
// a window that lacks it makes the toolkit take it, but only when the
// program gets to the click: keys sent at once can still reach the window
// that had it. type_into waits for that.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A top-level window mapped on the screen (the client is the only program
// on the test display).
struct screen_window_t {
  unsigned long id = 0;     // the X window; 0: no such window
  unsigned long frame = 0;  // the window manager's frame around it (the window itself without one)
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  bool has_icon = false;  // _NET_WM_ICON is set

  wxRect rect() const { return wxRect(x, y, width, height); }
  wxPoint at(int dx, int dy) const { return wxPoint(x + dx, y + dy); }
};

// The mapped top-level windows, bottom first.
std::vector<screen_window_t> screen_windows();
// The topmost mapped window whose title contains `title`, or an empty entry.
screen_window_t screen_window(const std::string& title);
// The largest mapped window (the lobby while no dialog is larger).
screen_window_t largest_screen_window();

// Waits until a window titled exactly `title` is mapped and sized (a
// dialog comes up 1 x 1 and takes its size right after), has kept its
// place a moment (see wait_window_placed) and has drawn its first frame
// (the toolkit lays out its controls then); its entry, or an empty one
// when none came in time.
screen_window_t wait_window(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(60));
// The same for a window whose title contains `part`.
screen_window_t wait_window_containing(const std::string& part,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(60));
// The same for the topmost window for which `match` holds.
screen_window_t wait_window_where(const std::function<bool(const screen_window_t&)>& match,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
// Waits until `window` has kept its place and size for `quiet` (a window
// manager places a window after it is mapped); its entry then, or an empty
// one when it went or kept moving.
screen_window_t wait_window_placed(const screen_window_t& window,
                                   std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Waits until no window titled exactly `title` is mapped.
bool wait_window_gone(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Moves the pointer and waits until the X server has it there.
bool move_pointer(const wxPoint& at);
// A left click at `at` once the pointer is there. A click near the one
// before waits out the double-click time, so two clicks never make one
// double click.
bool click_at(const wxPoint& at);
// Puts the keyboard back to following the pointer, as another program
// does that gives the keyboard up: the X server notes the change at its
// time of now (later than any event the client has seen).
bool release_keyboard();
// Waits until keys typed now reach `window`: the X focus is on it, or
// follows the pointer, which is over it.
bool keyboard_reaches(const screen_window_t& window, std::chrono::milliseconds timeout = std::chrono::seconds(60));
// The title of the window keys typed now reach (for messages), or "".
std::string keyboard_window_title();
// Answers the message box titled `title` with Enter (the pointer into the
// box, off its buttons, and a click there, so that the keyboard reaches it).
bool answer_box(const std::string& title);
// Sends keys (ASCII; '\t' is Tab) to where the keyboard goes, then Enter
// when asked.
void send_keys(const std::string& text, bool enter);
// Types `utf8` (any language's letters, '\n' for Enter, '\t' for Tab) to
// where the keyboard goes, as a keyboard of that language would, then Enter
// when asked. False when the display gave no keys for it.
bool send_text(const std::string& utf8, bool enter);
// Clicks at `at` in the window titled `title` (a text field: it takes the
// focus), waits until the keyboard reaches the window, then types `text`
// and Enter when asked. False (with a test failure) when the window or the
// keyboard did not come.
bool type_into(const std::string& title, const wxPoint& at, const std::string& text, bool enter);

// How soon the program that owns `window` answers the window manager's
// ping (_NET_WM_PING) sent now: a GTK program answers from its main loop,
// so this is how long the loop is busy with something else. The timeout
// when no answer came in time. No window manager is needed.
std::chrono::milliseconds gui_round_trip(const screen_window_t& window, std::chrono::milliseconds timeout);

// Waits until the screen stops changing (painted, animations ended): it
// shows the same pixels for `quiet` (a text field's caret blinks every
// 400 ms, so the wait ends between two blinks; on a loaded machine a look
// at the screen is slow and such a gap is met rarely, hence the long
// time-out).
bool wait_screen_still(std::chrono::milliseconds quiet = std::chrono::milliseconds(250),
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The whole screen as the X server holds it now.
wxImage screen_image();
// The whole screen as the X server holds it now, written as a screenshot
// once it has been still for `quiet`.
void save_screen_screenshot(const std::string& name, std::chrono::milliseconds quiet = std::chrono::milliseconds(250));
