#include "ui/window_order.h"

#include <algorithm>

size_t CWindowOrder::find(key_t key) const
{
  for (size_t i = 0; i < m_stack.size(); ++i)
    if (m_stack[i].key == key) return i;
  return npos;
}

size_t CWindowOrder::first_box() const
{
  for (size_t i = 0; i < m_stack.size(); ++i)
    if (m_stack[i].kind == window_kind_t::box) return i;
  return m_stack.size();
}

// Whether `e` is `top` or one of the dialogs over it (a dialog of a dialog
// of it too). Boxes keep their own band.
bool CWindowOrder::belongs_to(const entry_t& e, key_t top) const
{
  const entry_t* at = &e;
  for (size_t depth = 0; depth <= m_stack.size(); ++depth) {
    if (at->key == top) return true;
    if (!at->parent) return false;
    const size_t up = find(at->parent);
    if (up == npos) return false;
    at = &m_stack[up];
  }
  return false;
}

bool CWindowOrder::is_disabled(size_t at) const
{
  const entry_t& w = m_stack[at];
  for (const entry_t& e : m_stack) {
    if (!e.modal || e.key == w.key) continue;
    // A modal dialog or box disables the window it belongs to; a box of the
    // room never disables a dialog, which the player may be typing in (the
    // box opens beside it).
    if (e.parent == w.key) {
      if (e.kind == window_kind_t::box && e.cause == cause_t::room && w.kind == window_kind_t::dialog) continue;
      return true;
    }
    // A dialog the player opened disables the older dialogs of its window;
    // the room's boxes neither disable a dialog nor are disabled by one.
    if (e.parent && e.parent == w.parent && e.seq > w.seq && e.cause == cause_t::player &&
        w.kind != window_kind_t::frame && !(w.kind == window_kind_t::box && w.cause == cause_t::room))
      return true;
  }
  return false;
}

std::vector<CWindowOrder::key_t> CWindowOrder::disabled_set() const
{
  std::vector<key_t> out;
  for (size_t i = 0; i < m_stack.size(); ++i)
    if (is_disabled(i)) out.push_back(m_stack[i].key);
  return out;
}

bool CWindowOrder::enabled(key_t key) const
{
  const size_t at = find(key);
  return at != npos && !is_disabled(at);
}

void CWindowOrder::diff(const std::vector<key_t>& before, effects_t& fx) const
{
  const std::vector<key_t> after = disabled_set();
  for (key_t k : after)
    if (std::find(before.begin(), before.end(), k) == before.end()) fx.disable.push_back(k);
  for (key_t k : before)
    if (std::find(after.begin(), after.end(), k) == after.end() && find(k) != npos) fx.enable.push_back(k);
}

void CWindowOrder::raise_from(size_t at, effects_t& fx) const
{
  for (size_t i = at; i < m_stack.size(); ++i) fx.raise.push_back(m_stack[i].key);
}

void CWindowOrder::boxes_on_top(effects_t& fx) const
{
  fx.raise.clear();
  raise_from(first_box(), fx);
}

size_t CWindowOrder::top_for(const std::vector<entry_t>& stack, cause_t cause, const entry_t* lifted) const
{
  // A dialog never goes under the dialog it belongs to (the transfer over
  // the cashier raised again when its box is answered).
  if (cause == cause_t::room)
    for (size_t i = 0; i < stack.size(); ++i)
      if (stack[i].kind == window_kind_t::dialog && stack[i].cause == cause_t::player &&
          !(lifted && belongs_to(*lifted, stack[i].key)))
        return i;
  return stack.size();
}

size_t CWindowOrder::lift(key_t key, cause_t cause)
{
  const size_t at = find(key);
  if (at == npos) return npos;
  if (m_stack[at].kind == window_kind_t::box) {
    const entry_t e = m_stack[at];
    m_stack.erase(m_stack.begin() + std::ptrdiff_t(at));
    m_stack.push_back(e);
    return m_stack.size() - 1;
  }
  // The window and its dialogs, in their order, to the top of the windows
  // under the boxes (the room's raise: under the player's dialogs).
  std::vector<entry_t> moving, staying, boxes;
  for (const entry_t& e : m_stack) {
    if (e.kind == window_kind_t::box)
      boxes.push_back(e);
    else if (belongs_to(e, key))
      moving.push_back(e);
    else
      staying.push_back(e);
  }
  const entry_t lifted = m_stack[at];
  const size_t top = top_for(staying, cause, &lifted);
  m_stack = staying;
  m_stack.insert(m_stack.begin() + std::ptrdiff_t(top), moving.begin(), moving.end());
  m_stack.insert(m_stack.end(), boxes.begin(), boxes.end());
  return top;
}

bool CWindowOrder::may_minimise(key_t key) const
{
  for (const entry_t& e : m_stack)
    if (e.kind == window_kind_t::box && e.parent && e.key != key) {
      const size_t owner = find(e.parent);
      if (owner != npos && belongs_to(m_stack[owner], key)) return false;
    }
  return true;
}

CWindowOrder::effects_t CWindowOrder::shown(key_t key, window_kind_t kind, key_t parent, cause_t cause, bool modal)
{
  if (find(key) != npos) return raised(key, cause);
  effects_t fx;
  const std::vector<key_t> before = disabled_set();
  const entry_t e{key, kind, parent, cause, modal, m_keyboard, ++m_seq};
  size_t at = m_stack.size();
  size_t from = npos;
  if (kind == window_kind_t::frame) {
    // A window of the room comes under the dialogs the player opened.
    const std::vector<entry_t> windows(m_stack.begin(), m_stack.begin() + std::ptrdiff_t(first_box()));
    at = top_for(windows, cause);
  } else if (kind != window_kind_t::box) {
    // The player works on the window a dialog of theirs opens over: it
    // comes up with it.
    if (kind == window_kind_t::dialog && cause == cause_t::player && parent) from = lift(parent, cause);
    at = first_box();
  }
  m_stack.insert(m_stack.begin() + std::ptrdiff_t(at), e);
  diff(before, fx);
  raise_from(std::min(at, from), fx);
  // The room's boxes move off a dialog the player opens where they are.
  if (kind == window_kind_t::dialog && cause == cause_t::player)
    for (const entry_t& b : m_stack)
      if (b.kind == window_kind_t::box && b.cause == cause_t::room) fx.place.push_back(b.key);
  // The room's window never moves the keyboard: only when no window of the
  // program has it does a box or modal dialog of the room take it. A frame
  // has the keyboard once it is turned to (activated).
  const bool nobody = !m_keyboard || find(m_keyboard) == npos;
  // A dialog shown without modality (a progress window, a statistics
  // window) leaves the keyboard where it is.
  const bool asks = kind == window_kind_t::box || modal;
  if (asks && (cause == cause_t::player || nobody)) {
    m_keyboard = key;
    fx.keyboard = key;
  }
  return fx;
}

CWindowOrder::effects_t CWindowOrder::raised(key_t key, cause_t cause)
{
  effects_t fx;
  const size_t at = lift(key, cause);
  if (at == npos) return fx;
  raise_from(at, fx);
  if (cause == cause_t::player && enabled(key)) {
    m_keyboard = key;
    fx.keyboard = key;
  }
  return fx;
}

CWindowOrder::effects_t CWindowOrder::activated(key_t key)
{
  effects_t fx;
  const size_t at = lift(key, cause_t::player);
  if (at == npos) return fx;
  // Turned to from another window: the keyboard goes back there after it.
  if (m_keyboard != key && m_keyboard && find(m_keyboard) != npos) m_stack[find(key)].keyboard_from = m_keyboard;
  m_keyboard = key;
  // The window manager raised it over the boxes (without one a click raises
  // nothing): what must lie over it goes back there. The window itself is
  // where the player put it.
  raise_from(at + 1, fx);
  return fx;
}

CWindowOrder::key_t CWindowOrder::keyboard_home(const entry_t& leaving) const
{
  // The player worked in a dialog of theirs (a buy-in): the window it
  // belongs to keeps the keyboard, and comes up with it.
  if (leaving.kind == window_kind_t::dialog && leaving.cause == cause_t::player && leaving.parent &&
      enabled(leaving.parent))
    return leaving.parent;
  if (leaving.keyboard_from && enabled(leaving.keyboard_from)) return leaving.keyboard_from;
  const entry_t* newest = nullptr;
  for (size_t i = 0; i < m_stack.size(); ++i) {
    const entry_t& e = m_stack[i];
    if (e.kind != window_kind_t::frame && !is_disabled(i) && (!newest || e.seq > newest->seq)) newest = &e;
  }
  if (newest) return newest->key;
  if (leaving.parent && enabled(leaving.parent)) return leaving.parent;
  for (size_t i = m_stack.size(); i-- > 0;)
    if (!is_disabled(i)) return m_stack[i].key;
  return nullptr;
}

CWindowOrder::effects_t CWindowOrder::gone(key_t key)
{
  effects_t fx;
  const size_t at = find(key);
  if (at == npos) return fx;
  const std::vector<key_t> before = disabled_set();
  const entry_t leaving = m_stack[at];
  m_stack.erase(m_stack.begin() + std::ptrdiff_t(at));
  // Whoever would have given the keyboard back to it gives it further back.
  for (entry_t& e : m_stack)
    if (e.keyboard_from == key) e.keyboard_from = leaving.keyboard_from;
  diff(before, fx);
  if (m_keyboard == key) {
    m_keyboard = keyboard_home(leaving);
    fx.keyboard = m_keyboard;
  }
  // Giving the keyboard may raise its window (a window manager does):
  // the boxes go back over it.
  boxes_on_top(fx);
  return fx;
}

std::vector<CWindowOrder::key_t> CWindowOrder::stacking() const
{
  std::vector<key_t> out;
  for (const entry_t& e : m_stack) out.push_back(e.key);
  return out;
}

void CWindowOrder::clear()
{
  m_stack.clear();
  m_keyboard = nullptr;
  m_seq = 0;
}
