// Giving a top-level window the keyboard, and raising one without it.
#pragma once

class wxWindow;

// `top` (a top-level window, created and not yet shown) takes the
// keyboard the next time it comes on the screen. Without a window manager
// the X server leaves the keyboard where it was (on the window that set it
// last, or following the pointer) until a program moves it, and GTK moves
// it only for a window the player clicked; with one, the request goes to
// the window manager, which knows the window only once it has mapped it: so
// the request is made when the window is mapped, not when it is shown. It
// carries the X server's time of now, not the time of the player's last
// event in this program: a focus change stamped earlier than the last one
// (another program's) is dropped by the server, and a window manager that
// prevents focus stealing refuses an old stamp. Other toolkits and
// back-ends: nothing changes.
void take_keyboard_when_mapped(wxWindow& top);
// `top` takes the keyboard now when it is on the screen (stamped as above),
// else as it comes on the screen.
void take_keyboard_now(wxWindow& top);
// Puts `top` above the other windows without giving it the keyboard (the
// toolkit's raise of a top-level window activates it). Without a window
// manager the X server stacks it at once; with one the request goes to it.
void raise_without_keyboard(wxWindow& top);
// Makes `control` the one that takes the keys inside `top` when `top` has
// none: the toolkit drops a window's focused control when the window is
// disabled, and enabling it again does not bring one back, so keys the X
// server gives the window (a window manager activates it) would reach no
// control, not even the window's own key handling. The keyboard itself
// does not move. True when a control was set.
bool keep_focused_control(wxWindow& top, wxWindow& control);
// Whether a window manager runs on the display (one that takes requests to
// activate a window). Without one, nothing gives the keyboard to a window
// the player clicks unless the program asks for it.
bool window_manager_runs();
