// The program's windows and the window order (window_order.h; the rules:
// CONTRIBUTING.md, "Boxes, windows and the keyboard"): every top-level
// window of the program tells the order when it comes on the screen, is
// raised, is turned to or goes, and this carries out what the order
// answers (raise, enable, disable, give the keyboard). GUI thread only.
#pragma once

#include "ui/window_order.h"

#include <cstdint>

class wxWindow;

// The order of the program's windows (one for the process).
CWindowOrder& window_order();
// Tests only: an empty order, and nothing known of the windows that were in
// it (the focus trail, the raises owed, the windows enabled again).
void window_order_reset_for_tests();

// Starts watching which window the player turns to and which control takes
// the focus (once; later calls do nothing). The window bases call it as
// they are created.
void watch_window_order();

// `top` comes on the screen over `parent` (null for a frame), modal or not.
// Returns whether `top` must take the keyboard as it comes: the caller
// shows it so (take_keyboard_when_mapped before the show, else
// show_without_keyboard). Everything else is carried out here.
bool order_shown(wxWindow& top, window_kind_t kind, wxWindow* parent, cause_t cause, bool modal);
// Before a box is shown: it moves off the place of another box on the
// screen, so that neither hides the other, and a box of the room moves
// beside the dialogs the player may be typing in (box_place.h).
void order_place_box(wxWindow& box, cause_t cause);
// After the show: `top` and what lies over it (the boxes) are raised in
// their order, so that a window that comes never covers a box; the room's
// boxes a dialog of the player's came over move beside it.
void order_restack_from(wxWindow& top);
// Minimises `top`, unless a box of its own is up (it would leave the screen
// with it); whether it did.
bool order_minimise(wxWindow& top);
// The program raises `top`: with the keyboard when the player asked for it.
void order_raised(wxWindow& top, cause_t cause);
// The program turns the keys to `control`, a control of a window on the
// screen: for the player's cause (the reply to the player's own request)
// its window comes up with the keyboard and the control takes it; for the
// room's, the control takes the keys when the player next turns to the
// window.
void order_keyboard_to(wxWindow& control, cause_t cause);
// `top` left the screen (answered, hidden or destroyed): the windows it
// disabled take input again and the keyboard goes back.
void order_gone(wxWindow& top);

// `top` takes input again, unless a dialog or box on the screen disables it
// (a record that would enable a window goes through here).
void order_enable(wxWindow& top);

// The player's act asked the room for the table or tournament window `id`
// (a join sent on a click, a key or an answer to a box): the window that
// comes for it is the player's.
void note_player_opens(uint64_t id);
// Who opens the window `id` as it comes: the player when note_player_opens
// named it (once), else the room (a table it moves the player to, one it
// pushes).
cause_t take_opening_cause(uint64_t id);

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
