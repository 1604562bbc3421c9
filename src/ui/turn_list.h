// The turn list: the table windows at which it is the player's turn, in the
// order their turns came, and the rules that bring them forward without
// taking the keyboard from where the player is typing.
//
// The list is process-wide, holds no ownership and is used on the GUI thread
// only. A window is a WindowOps (the table window base implements it over
// the toolkit: IsActive, ShowWithoutActivating, RequestUserAttention, Raise);
// a WindowOps leaves the list in its destructor, so the list never holds a
// destroyed window.
#pragma once

// What the turn rules need of a top-level window.
class WindowOps {
public:
  // The window has the keyboard focus (is the active top-level window).
  virtual bool is_active() const = 0;
  // Shows the window on top of the others without activating it.
  virtual void show_no_activate() = 0;
  // Asks for the player's attention (informational level: the task-bar
  // entry flashes).
  virtual void request_attention() = 0;
  // Brings the window to the front the normal way (restored, raised,
  // activated).
  virtual void raise() = 0;

protected:
  WindowOps() = default;
  WindowOps(const WindowOps&) = delete;
  WindowOps& operator=(const WindowOps&) = delete;
  ~WindowOps();
};

// Appends the window unless it is already in the list.
void add_to_turn_list(WindowOps* window);
// Removes the window if present.
void remove_from_turn_list(WindowOps* window);
bool in_turn_list(const WindowOps* window);
int turn_list_count();

// Brings the window forward. `force` (the player asked for it): raised and
// activated. Otherwise (the player's turn): nothing when it is already
// active; with `notify_my_turn` off the list is emptied and the window only
// asks for attention; with it on, the window is shown on top without
// activation when it is the only one waiting, else it asks for attention.
void show_noactivate(WindowOps* window, bool force, bool notify_my_turn);

// The player acted at `window`: it leaves the list, and the window whose
// turn came next is brought forward as by show_noactivate(false). Nothing
// when `window` was not waiting.
void activate_next(WindowOps* window, bool notify_my_turn);
