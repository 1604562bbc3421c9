// The lobby window as far as start-up needs it: the main frame that receives
// every server record and every connection notification, hands records on
// to the dialog waiting for them or to the table window they belong to, and
// quits in order (cancel every dialog, then die once none runs). The lobby's
// own lists, login and menus are not here yet.
#pragma once

#include "net/events.h"
#include "net/main_frame.h"
#include "tourney/tourney_lobby_link.h"
#include "tourney/tourney_tables.h"
#include "ui/dlg_base.h"
#include "ui/link_target.h"

#include <cstdint>
#include <vector>

class CSceneBitmap;

class CDlgLobby : public CFrameBase, public CMainFrame, public CLinkServices, public CTourneyLobby {
public:
  CDlgLobby();
  ~CDlgLobby() override;

  // --- CMainFrame ---------------------------------------------------------
  wxEvtHandler* get_event_handler() override { return this; }
  void reset_idle_countdown() override { m_idle_countdown = 12; }
  void reset_silence_counter() { connect_silence_counter() = 0; }

  // --- CLinkServices ------------------------------------------------------
  void open_table(uint64_t id) override;
  bool is_logged_in() const override { return m_logged_in; }
  int32_t get_user_id() const override { return m_user_id; }
  uint64_t get_session_id() const override { return m_session_id; }

  // --- CTourneyLobby (the account's name and balances come with the login)
  wxString get_login_name() const override { return wxString(); }
  balances_t get_balances() const override { return {}; }
  wxString points_name() const override;
  int32_t get_server_time() const override { return 0; }
  CTableUsersCache& get_table_users_cache() override { return m_tourney_cache; }
  // POKER_EVT_SHOW_LOGIN with the window's id, to the lobby's own queue.
  void show_login(uint64_t window_id) override;
  void table_window_closed(CTableTmpl* window) override;

  bool get_opt_notify_my_turn() const;
  bool get_opt_show_chat_cards() const;

  // The player quits: stop posting, cancel every dialog; the lobby dies on
  // POKER_EVT_DIE_NOW once no dialog runs.
  void quit();
  // Exit command (107): defers while a dialog of the lobby runs.
  void request_close();

  bool is_connected() const { return m_connected; }
  int records_received() const { return m_records; }

  // --- CMyBase --------------------------------------------------------------
  bool init_background() override;
  void layout() override;

  static constexpr int ID_EXIT = 107;

private:
  void OnServerEvent(wxServerEvent& event);
  void OnPokerEvent(wxPokerEvent& event);
  void OnDieNow();
  void OnClose(wxCloseEvent& event);
  void OnExitCommand(wxCommandEvent&) { request_close(); }
  void OnFirstPaint(wxPaintEvent& event);
  void show_status();

  bool m_connected = false;
  bool m_logged_in = false;
  bool m_closing = false;
  bool m_painted = false;
  int32_t m_user_id = 0;
  uint64_t m_session_id = 0;
  int m_records = 0;
  int m_idle_countdown = 12;
  CSceneBitmap* m_status = nullptr;
  CTableUsersCache m_tourney_cache;  // players at tourney tables, for every tournament window

  wxDECLARE_EVENT_TABLE();
};
