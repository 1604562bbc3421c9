// Where the keyboard goes when windows open and close. Keys go where the
// player is typing: a window the player's own click or key opened takes the
// keyboard at once; one the program opened for a server record or a timer
// leaves it where it is until the player turns to it; and a window that
// had it gives it back, when it closes, to the control that had it before.
// GUI thread only.
#pragma once

class wxWindow;

// Starts watching the program's events (once; later calls do nothing): the
// player's clicks and keys, the records and timers, and every control that
// takes the focus. The window bases call it as they are created.
void watch_player_input();

// True while the program handles what the player's own click or key brought
// about: the click or key itself, what it caused at once and what it queued
// on the way. False while it handles a server record, a timer, a worker's
// message or the idle time, and before the player did anything.
bool player_caused_now();

// Keeps player_caused_now() across a nested event loop (a modal dialog):
// what the loop handled does not change it for the code after the loop.
class CPlayerCauseScope {
public:
  CPlayerCauseScope();
  ~CPlayerCauseScope();
  CPlayerCauseScope(const CPlayerCauseScope&) = delete;
  CPlayerCauseScope& operator=(const CPlayerCauseScope&) = delete;

private:
  bool m_saved;
};

// The control that took the focus last outside the top-level window `top`
// and still lives in a shown window, or null.
wxWindow* last_focus_outside(const wxWindow* top);

// The control inside `top` that took the focus last and still lives, or
// null.
wxWindow* last_focus_inside(const wxWindow* top);

// Gives the keyboard to `control`: its top-level window takes it from the X
// server (with or without a window manager) and the control takes the focus
// within it. False, and nothing done, when the control or its top-level
// window is gone, hidden or disabled.
bool give_keyboard_to(wxWindow* control);

// Shows `top` (a top-level window not yet shown) without giving it the
// keyboard: the window that has it keeps it, also without a window manager
// when the keyboard only follows the pointer, which the new window may
// come under.
void show_without_keyboard(wxWindow& top);

// Puts `top` over the other windows without giving it the keyboard, then
// the shown top-level windows opened over it (its boxes and dialogs, and
// theirs), except `skip`: without a window manager nothing else keeps a box
// above the window it belongs to.
void raise_with_children(wxWindow& top, const wxWindow* skip = nullptr);
