// Window order, modality and the keyboard, decided in one place; the rules
// are in CONTRIBUTING.md, "Boxes, windows and the keyboard". The program's
// windows tell the order what happens to them (a window comes on the
// screen, is raised, is turned to by the player, is answered or goes); the
// order answers with what the windows must do about it (raise which
// windows, in which order; enable or disable which; give the keyboard to
// which). It knows no toolkit: keys are the windows' addresses and the
// rules are tested without a display.
#pragma once

#include <cstddef>
#include <vector>

// Who brought a window up: the player or the room (CONTRIBUTING.md, "Boxes,
// windows and the keyboard", says which is which).
enum class cause_t { player, room };

enum class window_kind_t {
  frame,   // the lobby, a table, a tournament, the cashier
  dialog,  // a dialog of the program (buy-in, find player, login, ...)
  box,     // a message box
};

class CWindowOrder {
public:
  using key_t = const void*;

  struct effects_t {
    // Raise these, without the keyboard, in this order (the last ends on top).
    std::vector<key_t> raise;
    // End their presses, drags and menus, let the pointer go, then disable
    // them.
    std::vector<key_t> disable;
    std::vector<key_t> enable;
    // Give the keyboard to this window (null: leave it where it is).
    key_t keyboard = nullptr;
    // Boxes of the room to place again once the window shown is on the
    // screen, off the dialogs the player uses (box_place.h).
    std::vector<key_t> place;
  };

  // `key` comes on the screen (or is shown again). `parent`: the window it
  // belongs to (null for a frame). `modal`: it disables `parent` while shown.
  effects_t shown(key_t key, window_kind_t kind, key_t parent, cause_t cause, bool modal);
  // The program raises a window: with the keyboard when the player asked
  // for it.
  effects_t raised(key_t key, cause_t cause);
  // The player (or the window manager on the player's click) turned to a
  // window: it has the keyboard now.
  effects_t activated(key_t key);
  // The window left the screen: answered, hidden or destroyed.
  effects_t gone(key_t key);

  // Bottom to top, the windows on the screen.
  std::vector<key_t> stacking() const;
  bool on_screen(key_t key) const { return find(key) != npos; }
  bool enabled(key_t key) const;
  // The window that has the keyboard, as the order knows it.
  key_t keyboard() const { return m_keyboard; }
  // Whether `key` may leave the screen minimised: not while a box belongs to
  // it or to one of its dialogs (a window manager minimises a window's boxes
  // with it).
  bool may_minimise(key_t key) const;
  void clear();

private:
  struct entry_t {
    key_t key;
    window_kind_t kind;
    key_t parent;
    cause_t cause;
    bool modal;
    key_t keyboard_from;  // who had the keyboard when this one came
    unsigned seq;         // the order in which the windows came
  };
  static constexpr size_t npos = size_t(-1);

  size_t find(key_t key) const;
  size_t first_box() const;
  bool belongs_to(const entry_t& e, key_t top) const;
  std::vector<key_t> disabled_set() const;
  bool is_disabled(size_t at) const;
  // Moves `key` and what belongs to it to the top of its band; for the
  // room's raise only as far as under the dialogs the player opened that
  // do not belong to it.
  size_t lift(key_t key, cause_t cause);
  // Where a window that comes or is raised by `cause` goes among `stack`
  // (bottom to top, no boxes): on top, or for the room under the first
  // dialog of the player's.
  // Where a window raised or shown by `cause` goes in `stack`: the room's
  // under the player's dialogs, except those `lifted` belongs to.
  size_t top_for(const std::vector<entry_t>& stack, cause_t cause, const entry_t* lifted = nullptr) const;
  void diff(const std::vector<key_t>& before, effects_t& fx) const;
  void raise_from(size_t at, effects_t& fx) const;
  void boxes_on_top(effects_t& fx) const;
  key_t keyboard_home(const entry_t& leaving) const;

  std::vector<entry_t> m_stack;  // bottom to top
  key_t m_keyboard = nullptr;
  unsigned m_seq = 0;
};
