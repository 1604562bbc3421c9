// Where the lobby's dispatcher sends a server record it does not handle
// itself: to the dialog waiting for that message id (waiter registry), or to
// the open table or tournament window with the record's 64-bit id
// (table-window registry). Also the key functions of the lobby's two trees.
//
// Both registries are process-wide, built empty at static initialisation,
// and used on the GUI thread only (no lock). They own nothing: an entry must
// be removed before its dialog or window is destroyed. Dialogs should hold a
// CWaiterRegistration, which does that in its destructor.
#pragma once

#include "common/clist.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class CDlgBase;

// --- waiter registry -------------------------------------------------------

// A list of (message id, waiter) pairs, newest first; duplicates allowed.
// The process-wide registry is a CWaiterList<CDlgBase>; the template lets
// the logic be tested with any waiter type.
template <class W>
class CWaiterList {
public:
  struct waiter_t {
    int message_id;
    W* dialog;
    bool operator==(const waiter_t& o) const { return message_id == o.message_id && dialog == o.dialog; }
  };

  void add(int message_id, W* dialog) { m_list.prepend(waiter_t{message_id, dialog}); }

  // Removes the first (newest) entry equal in both id and dialog, if any.
  void remove(int message_id, W* dialog)
  {
    if (auto* node = m_list.find(waiter_t{message_id, dialog})) m_list.remove(node);
  }

  // The dialog of the newest entry with that id, or null.
  W* find(int message_id) const
  {
    for (auto* p = m_list.first(); p;) {
      const waiter_t& w = m_list.next(p);
      if (w.message_id == message_id) return w.dialog;
    }
    return nullptr;
  }

  int count() const { return m_list.count(); }

  // Every waiting dialog once, newest first.
  std::vector<W*> dialogs() const
  {
    std::vector<W*> out;
    for (auto* p = m_list.first(); p;) {
      W* d = m_list.next(p).dialog;
      if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    return out;
  }

private:
  CList<waiter_t> m_list;
};

void register_waiter(int message_id, CDlgBase* dialog);
void unregister_waiter(int message_id, CDlgBase* dialog);
CDlgBase* find_waiter(int message_id);
// Every dialog waiting for some record, once each (the lobby tells them when
// the link drops).
std::vector<CDlgBase*> waiting_dialogs();

// Registers (message id, dialog) for its lifetime. A dialog holds one per id
// it waits for, as a member, so that no dispatch can reach it once it is
// being destroyed. Movable, not copyable.
class CWaiterRegistration {
public:
  CWaiterRegistration() = default;
  CWaiterRegistration(int message_id, CDlgBase* dialog) : m_id(message_id), m_dialog(dialog)
  {
    if (m_dialog) register_waiter(m_id, m_dialog);
  }
  ~CWaiterRegistration() { reset(); }

  CWaiterRegistration(CWaiterRegistration&& o) noexcept
      : m_id(o.m_id), m_dialog(std::exchange(o.m_dialog, nullptr))
  {
  }
  CWaiterRegistration& operator=(CWaiterRegistration&& o) noexcept
  {
    if (this != &o) {
      reset();
      m_id = o.m_id;
      m_dialog = std::exchange(o.m_dialog, nullptr);
    }
    return *this;
  }
  CWaiterRegistration(const CWaiterRegistration&) = delete;
  CWaiterRegistration& operator=(const CWaiterRegistration&) = delete;

  // Unregisters now (the dialog stops waiting before it is destroyed).
  void reset()
  {
    if (m_dialog) unregister_waiter(m_id, std::exchange(m_dialog, nullptr));
  }

private:
  int m_id = 0;
  CDlgBase* m_dialog = nullptr;
};

// --- table-window registry -------------------------------------------------

// What the registry needs of a table or tournament window (CTableTmpl
// implements it): the 64-bit id it was opened for, fixed for its lifetime.
class CRoutedWindow {
public:
  virtual uint64_t get_id() const = 0;

protected:
  ~CRoutedWindow() = default;
};

// Open windows in the order they were opened; not owning. The lobby adds a
// window when it creates it and removes it when the window closes. Adding a
// window already present changes nothing.
void register_table_window(CRoutedWindow* window);
// Removes the window if present.
void unregister_table_window(CRoutedWindow* window);
// The first registered window whose id equals `id` (all 64 bits), or null.
CRoutedWindow* find_table_window(uint64_t id);
// The open windows, for the lobby's notifications to every window. A caller
// that closes windows while walking takes the first entry again each time.
const CList<CRoutedWindow*>& table_windows();

// --- key functions of the lobby's trees ------------------------------------

// Key of the lobby's tree of table and tournament rows: the row's 64-bit id.
template <class Row>
uint64_t table_map_key(const Row* row)
{
  return row->id;
}

// Key of the lobby's tree of cached tournament-table players: the table id.
template <class Users>
uint64_t lobby_map2_key(const Users* users)
{
  return users->table_id;
}
