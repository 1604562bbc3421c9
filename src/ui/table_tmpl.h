// The base of the windows that receive per-table server records (the table
// window and the tournament window): a skinned frame with its 64-bit id, the
// player's own seat, the record queue that hands it one record at a time,
// and a place on the turn list (tables waiting for the player's action,
// brought forward without taking the keyboard).
//
// GUI thread only, except the record queue's own thread, which only posts to
// this window's event queue.
#pragma once

#include "ui/dlg_base.h"
#include "ui/record_routing.h"
#include "ui/table_thread.h"
#include "ui/turn_list.h"

#include <cstdint>
#include <memory>

class CTableTmpl : public CFrameBase, public CRoutedWindow, public WindowOps {
public:
  // The record queue starts at once (empty: nothing is handed over before
  // the first enqueue). `cause`: who opens the window (the player's join,
  // or the room's move or push).
  CTableTmpl(uint64_t id, cause_t cause);
  // Stops and joins the record queue if the window has not, and leaves the
  // turn list and the table-window registry.
  ~CTableTmpl() override;

  uint64_t get_id() const override { return m_id; }
  int get_my_seat() const { return m_my_seat; }
  void set_my_seat(int seat) { m_my_seat = seat; }
  bool is_small() const { return m_small; }

  // "small/skin.ini" while the window is small, else "skin.ini".
  wxString get_skin_ini() const override;

  // Who opened the window. A window the room opened comes on the screen
  // without the keyboard (CONTRIBUTING.md, "Boxes, windows and the
  // keyboard").
  cause_t opened_by() const { return m_opened_by; }
  bool Show(bool show = true) override;

  // The lobby's dispatcher: the event goes to the tail of the record queue.
  void enqueue(const wxMyEventBase& event);
  CTableThread& queue() { return *m_queue; }

  // Turn list (see turn_list.h); the player's option opt_notify_my_turn
  // decides whether a waiting table comes forward.
  void add_to_turn_list() { ::add_to_turn_list(this); }
  void remove_from_turn_list() { ::remove_from_turn_list(this); }
  virtual void show_noactivate(bool force);
  virtual void activate_next();

  // Notifications from the lobby to every open window.
  virtual void picture_loaded(int /*user_id*/) {}
  virtual bool set_maintenance(bool on) { return on; }
  virtual void note_changed(const wxString& /*player*/) {}
  virtual void take_seat(int /*seat*/, int /*value*/) {}

  // WindowOps over the toolkit (X11: raising does not move the focus).
  bool is_active() const override;
  void show_no_activate() override;
  void request_attention() override;
  void raise() override { bring_to_front(cause_t::player); }

protected:
  // The player's option; read at each turn.
  virtual bool notify_my_turn() const;

private:
  uint64_t m_id;
  cause_t m_opened_by;
  bool m_showing = false;  // inside Show(true)
  int m_my_seat = -1;
  bool m_small = false;
  std::unique_ptr<CTableThread> m_queue;
};
