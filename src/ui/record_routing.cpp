/*
 * Keeps the two registries behind free functions, so callers share one waiter list and one window
 * list without touching the waiter list itself.
 */
#include "ui/record_routing.h"

namespace {

CWaiterList<CDlgBase>& waiters()
{
  // Built on the first call, so it exists whichever function is used first.
  static CWaiterList<CDlgBase> list;
  return list;
}

CList<CRoutedWindow*>& windows()
{
  static CList<CRoutedWindow*> list;
  return list;
}

}  // namespace

void register_waiter(int message_id, CDlgBase* dialog) { waiters().add(message_id, dialog); }

void unregister_waiter(int message_id, CDlgBase* dialog) { waiters().remove(message_id, dialog); }

// If A and then B register for id 7, B is returned until its entry is removed, then A.
CDlgBase* find_waiter(int message_id) { return waiters().find(message_id); }

std::vector<CDlgBase*> waiting_dialogs() { return waiters().dialogs(); }

void register_table_window(CRoutedWindow* window)
{
  // Once only: a second entry would outlive the window's one removal.
  if (window && !windows().find(window)) windows().append(window);
}

void unregister_table_window(CRoutedWindow* window)
{
  if (auto* node = windows().find(window)) windows().remove(node);
}

CRoutedWindow* find_table_window(uint64_t id)
{
  for (auto* p = windows().first(); p;) {
    // next() also moves p on, so p is already past w when its id is tested.
    CRoutedWindow* w = windows().next(p);
    if (w->get_id() == id) return w;
  }
  return nullptr;
}

// This is the live list, not a copy: registering or removing a window during a walk changes it.
const CList<CRoutedWindow*>& table_windows() { return windows(); }
