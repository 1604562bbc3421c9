/*
 * Turns pointer, Space, focus and timer input into a button state and clicks, and reaches its
 * window only through m_host. A press is armed by left_down() or space_down(); left_up() or
 * space_up() then decides, from the state still held, whether it counts as a click. While a push
 * button is held, start_first_repeat() and timer() run the auto-repeat, with m_repeating telling
 * whether a tick still matters. Radio buttons hold plain pointers to each other, kept on both
 * sides.
 */
#include "controls/button_logic.h"

#include <algorithm>

namespace {
constexpr int kFirstRepeatMs = 1000;
}

ButtonLogic::~ButtonLogic()
{
  // Peers must not keep a pointer to us.
  for (ButtonLogic* p : m_peers) {
    auto& v = p->m_peers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void ButtonLogic::set_kind(int kind)
{
  // With both bits set the radio bit wins, so 3 becomes 2; unknown bits are dropped below because
  // is_push() compares the whole value with 0.
  if (kind & BUTTON_RADIO) kind &= ~BUTTON_CHECK;
  m_kind = kind & (BUTTON_CHECK | BUTTON_RADIO);
}

void ButtonLogic::set_state(int state)
{
  m_state = state;
  m_host.state_changed();
}

void ButtonLogic::start_first_repeat()
{
  if (m_repeat <= 0) return;
  m_first_tick = true;
  m_repeating = true;
  m_host.start_repeat(kFirstRepeatMs, true);
}

void ButtonLogic::motion(button_hit hit)
{
  if (!m_enabled || hit == button_hit::outside) return;
  if (hit == button_hit::transparent) {
    leave();
    return;
  }
  // In any other state there is nothing to change, so a stream of motion events causes no repaint.
  if (m_state != BS_NORMAL) return;
  // A held push button pressed on its shape comes back pressed.
  set_state(is_push() && m_mouse_down ? BS_PRESSED : BS_HOVER);
}

void ButtonLogic::leave()
{
  // m_mouse_down stays set, so that motion() can bring a held push button back to BS_PRESSED; the
  // repeat does not start again then.
  if (m_state == BS_HOVER || m_state == BS_PRESSED) set_state(BS_NORMAL);
  if (m_repeating) {
    m_repeating = false;
    m_host.stop_repeat();
  }
}

void ButtonLogic::left_down(button_hit hit)
{
  if (!m_enabled || hit == button_hit::outside) return;
  m_mouse_down = true;
  if (hit != button_hit::shape) return;
  if (!is_push()) {
    // A press on the shape counts as hovering, so that a click with no
    // motion before it (a box opened under a still pointer) still toggles.
    if (m_state == BS_NORMAL) set_state(BS_HOVER);
    return;
  }
  // A push button already held down by Space is not pressed a second time, which would start its
  // repeat over.
  if (m_state != BS_NORMAL && m_state != BS_HOVER) return;
  set_state(BS_PRESSED);
  m_host.capture_mouse();
  start_first_repeat();
}

// Input can only turn a radio button on, so clicking a checked one leaves it checked; a check box
// flips.
void ButtonLogic::toggle_by_input()
{
  if (m_kind & BUTTON_RADIO)
    set_checked(true, true);
  else
    set_checked(!m_checked, true);
}

void ButtonLogic::left_up()
{
  m_host.release_mouse();
  if (m_repeating) {
    m_repeating = false;
    m_host.stop_repeat();
  }
  // The state decides: leave() has put a button the pointer slid off back to BS_NORMAL, so
  // releasing there neither toggles nor clicks.
  if (m_mouse_down && m_enabled) {
    if (!is_push() && m_state == BS_HOVER) {
      toggle_by_input();
      m_host.post_click();
    } else if (is_push() && m_state == BS_PRESSED) {
      m_host.post_click();
    }
  }
  m_mouse_down = false;
  if (m_enabled && ((is_push() && m_state == BS_PRESSED) || (!is_push() && m_state != BS_DISABLED)))
    set_state(BS_HOVER);
}

// Leaves m_state alone, so each caller sets the state that fits its own case.
void ButtonLogic::stop_press()
{
  m_mouse_down = false;
  m_key_down = false;
  if (m_repeating) {
    m_repeating = false;
    m_host.stop_repeat();
  }
  m_first_tick = false;
}

void ButtonLogic::capture_lost()
{
  // Never release here: the toolkit already took the capture.
  stop_press();
  if (m_state == BS_PRESSED) set_state(BS_NORMAL);
}

void ButtonLogic::space_down()
{
  if (!m_enabled) return;
  // Key repeat sends this again while Space is held; the state is BS_PRESSED by then, so the timer
  // is not restarted.
  if (is_push() && (m_state == BS_NORMAL || m_state == BS_HOVER)) {
    set_state(BS_PRESSED);
    start_first_repeat();
  }
  m_key_down = true;
}

void ButtonLogic::space_up()
{
  if (m_repeating) {
    m_repeating = false;
    m_host.stop_repeat();
  }
  if (m_key_down && m_enabled) {
    if (!is_push()) {
      toggle_by_input();
      m_host.post_click();
    } else if (m_state == BS_PRESSED) {
      m_host.post_click();
    }
  }
  m_key_down = false;
  if (m_state == BS_PRESSED) set_state(BS_NORMAL);
}

void ButtonLogic::focus(bool gained)
{
  m_focused = gained;
  m_host.state_changed();
}

// The first tick only swaps the one-shot delay for the steady interval. With m_repeat 200 it comes
// at 1000 ms without a click, and clicks follow at 1200, 1400 and so on.
void ButtonLogic::timer()
{
  if (!m_enabled || !m_repeating) {
    m_repeating = false;
    m_host.stop_repeat();
    return;
  }
  if (m_first_tick) {
    m_first_tick = false;
    m_host.stop_repeat();
    m_host.start_repeat(m_repeat, false);
    return;
  }
  m_host.post_click();
}

bool ButtonLogic::enable(bool on)
{
  if (on == m_enabled) return false;
  m_enabled = on;
  if (!on) {
    stop_press();
    m_host.release_mouse();
  }
  set_state(on ? BS_NORMAL : BS_DISABLED);
  return true;
}

void ButtonLogic::shown(bool on)
{
  if (!on) {
    stop_press();
    m_host.release_mouse();
    // Written directly, since the state_changed() below reports it in any case.
    if (m_state == BS_PRESSED || m_state == BS_HOVER) m_state = BS_NORMAL;
  }
  m_host.state_changed();
}

// Peers are called with uncheck_peers false, so the call goes one level deep and does not come
// back here.
bool ButtonLogic::set_checked(bool checked, bool uncheck_peers)
{
  if (is_push()) return false;
  m_checked = checked;
  m_host.state_changed();
  if (uncheck_peers && checked)
    for (ButtonLogic* p : m_peers) p->set_checked(false, false);
  m_host.checked_changed();
  return m_checked;
}

bool ButtonLogic::add_radio_peer(ButtonLogic* peer)
{
  if (!peer || peer == this || is_push() || peer->is_push()) return false;
  if (std::find(m_peers.begin(), m_peers.end(), peer) != m_peers.end()) return false;
  m_peers.push_back(peer);
  // Kept both ways, so that whichever goes first leaves no dangling peer.
  if (std::find(peer->m_peers.begin(), peer->m_peers.end(), this) == peer->m_peers.end())
    peer->m_peers.push_back(this);
  return true;
}

bool ButtonLogic::remove_radio_peer(ButtonLogic* peer)
{
  if (!peer || is_push()) return false;
  auto it = std::find(m_peers.begin(), m_peers.end(), peer);
  if (it == m_peers.end()) return false;
  m_peers.erase(it);
  auto& v = peer->m_peers;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  return true;
}

// Set the kinds first, since push buttons are refused. Three buttons make six calls, of which
// three link a pair both ways and three stop at the duplicate test.
void link_radio_logic(const std::vector<ButtonLogic*>& buttons)
{
  for (ButtonLogic* a : buttons)
    for (ButtonLogic* b : buttons)
      if (a != b) a->add_radio_peer(b);
}
