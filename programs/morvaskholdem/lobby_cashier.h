// The lobby's side of the cashier window: it opens and raises the window,
// gives it the account, the server clock and the connection, and relays the
// cashier's records to it (state records) or shows their outcome (results)
// whether or not the window is open. GUI thread only.
#pragma once

#include "account/cashier_link.h"
#include "net/events.h"

#include <cstdint>

class CDlgLobby;

class CLobbyCashier : public CCashierLobby {
public:
  explicit CLobbyCashier(CDlgLobby& lobby) : m_lobby(lobby) {}
  ~CLobbyCashier() override;
  CLobbyCashier(const CLobbyCashier&) = delete;
  CLobbyCashier& operator=(const CLobbyCashier&) = delete;

  // Opens the window (or brings it to the front) on `tab`: 1 Deposit,
  // 2 Withdraw, anything else the page it shows.
  void open(int tab);
  // The open window, or null.
  CCashierWindow* window() const { return m_window; }
  // Hands a cashier record on: state records to the open window (dropped
  // when none is), result records to the relay. False for other records.
  bool relay(const tableEventOut& h, const void* payload, size_t size);
  // The balances, points or e-mail address changed.
  void refresh();
  void on_disconnected();
  // Destroys the open window (the lobby is going away).
  void close();

  // --- CCashierLobby ----------------------------------------------------------
  cashier_account_t account() const override;
  int32_t get_server_time() const override;
  bool send(const cashier_request_t& request) override;
  int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) override;
  void open_url(const wxString& url) override;
  void change_profile(CMyBase* owner) override;
  void contact_support() override;
  void cashier_closed() override;

private:
  CDlgLobby& m_lobby;
  CCashierWindow* m_window = nullptr;
  CCashierResults m_results;
  bool m_closing = false;
};
