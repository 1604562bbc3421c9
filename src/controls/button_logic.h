// The input rules of the image button without a window: pointer, Space,
// focus, auto-repeat, enabling and radio groups. The window adapter
// (image_button.h) feeds it the toolkit's events and carries out what the
// host interface asks (clicks, timer, mouse capture, repaint).
// GUI thread only.
#pragma once

#include <vector>

enum {
  BUTTON_PUSH = 0,
  BUTTON_CHECK = 1,
  BUTTON_RADIO = 2,
};

enum {
  BS_NORMAL = 0,
  BS_PRESSED = 1,
  BS_DISABLED = 2,
  BS_HOVER = 3,
};

// Where the pointer is, seen from the button.
enum class button_hit {
  outside,      // outside the window or the current frame's picture
  transparent,  // on a white (transparent) mask pixel
  shape,        // on the button's shape
};

// What the button asks of its window.
class CButtonHost {
public:
  virtual ~CButtonHost() = default;
  virtual void post_click() = 0;
  // The repeat timer; one_shot false repeats every `ms`.
  virtual void start_repeat(int ms, bool one_shot) = 0;
  virtual void stop_repeat() = 0;
  // Take the mouse when not held; release it only when held.
  virtual void capture_mouse() = 0;
  virtual void release_mouse() = 0;
  // State, checked mark or focus changed: show the right frames.
  virtual void state_changed() = 0;
  // The checked state changed (dependents follow it).
  virtual void checked_changed() {}
};

class ButtonLogic {
public:
  explicit ButtonLogic(CButtonHost& host) : m_host(host) {}
  ButtonLogic(const ButtonLogic&) = delete;
  ButtonLogic& operator=(const ButtonLogic&) = delete;
  ~ButtonLogic();

  // Kind: BUTTON_PUSH, BUTTON_CHECK or BUTTON_RADIO; a radio button loses
  // the check-box bit.
  void set_kind(int kind);
  int kind() const { return m_kind; }
  bool is_push() const { return m_kind == BUTTON_PUSH; }
  // Auto-repeat interval in ms, 0 = none; values below 0 count as 0.
  void set_repeat(int ms) { m_repeat = ms > 0 ? ms : 0; }
  int repeat() const { return m_repeat; }

  int state() const { return m_state; }
  bool checked() const { return m_checked; }
  bool focused() const { return m_focused; }
  bool mouse_down() const { return m_mouse_down; }
  bool key_down() const { return m_key_down; }
  bool enabled() const { return m_enabled; }

  // --- input ------------------------------------------------------------------
  void motion(button_hit hit);
  void leave();
  void left_down(button_hit hit);
  void left_up();
  // The toolkit took the capture away: the press ends without a click.
  void capture_lost();
  void space_down();
  void space_up();
  void focus(bool gained);
  void timer();
  // True when the enabled state changed. Disabling (or hiding) a held
  // button stops the repeat, drops the capture and forgets the press.
  bool enable(bool on);
  void shown(bool on);

  // --- checked state and radio peers ---------------------------------------------
  // Push buttons: false, nothing changes. Otherwise stores the state, and
  // when asked and now checked unchecks every radio peer; returns the state.
  bool set_checked(bool checked, bool uncheck_peers);
  bool add_radio_peer(ButtonLogic* peer);
  bool remove_radio_peer(ButtonLogic* peer);
  const std::vector<ButtonLogic*>& radio_peers() const { return m_peers; }

private:
  void set_state(int state);
  void stop_press();
  void toggle_by_input();
  void start_first_repeat();

  CButtonHost& m_host;
  int m_kind = BUTTON_PUSH;
  int m_repeat = 0;
  int m_state = BS_NORMAL;
  bool m_checked = false;
  bool m_mouse_down = false;
  bool m_key_down = false;
  bool m_focused = false;
  bool m_enabled = true;
  bool m_first_tick = false;
  bool m_repeating = false;
  std::vector<ButtonLogic*> m_peers;
};

// Makes every button of the set a radio peer of every other one.
void link_radio_logic(const std::vector<ButtonLogic*>& buttons);
