/*
 * Keeps waiting windows in the order they were added; acting at one removes it, and the new head
 * goes through the same rules as any unforced turn.
 */
#include "ui/turn_list.h"

#include "common/clist.h"

namespace {

CList<WindowOps*>& turn_list()
{
  static CList<WindowOps*> list;
  return list;
}

}  // namespace

WindowOps::~WindowOps() { remove_from_turn_list(this); }

void add_to_turn_list(WindowOps* window)
{
  if (window && !turn_list().find(window)) turn_list().append(window);
}

void remove_from_turn_list(WindowOps* window)
{
  if (auto* node = turn_list().find(window)) turn_list().remove(node);
}

bool in_turn_list(const WindowOps* window) { return turn_list().find(const_cast<WindowOps*>(window)) != nullptr; }

int turn_list_count() { return turn_list().count(); }

void show_noactivate(WindowOps* window, bool force, bool notify_my_turn)
{
  if (force) {
    window->raise();
    return;
  }
  if (window->is_active()) return;
  CList<WindowOps*>& list = turn_list();
  if (!notify_my_turn) {
    // Once emptied, activate_next finds no node and brings nothing forward until windows are added
    // again.
    list.clear();
    window->request_attention();
    return;
  }
  // With A and B waiting, activate_next(A) leaves B alone, so B is shown; with C waiting too, B
  // only asks for attention.
  if (list.count() == 1 && list.get(list.first()) == window) window->show_no_activate();
  else window->request_attention();
}

void activate_next(WindowOps* window, bool notify_my_turn)
{
  CList<WindowOps*>& list = turn_list();
  auto* node = list.find(window);
  if (!node) return;
  list.remove(node);
  if (list.empty()) return;
  show_noactivate(list.get(list.first()), false, notify_my_turn);
}
