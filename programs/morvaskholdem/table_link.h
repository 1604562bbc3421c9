// What a table window asks of the lobby: the login comes from the lobby's
// session while a lobby runs, the rest from the settings.
#pragma once

#include "account/notice_texts.h"
#include "app/settings.h"
#include "lobby/account_data.h"
#include "lobby/notices.h"
#include "lobby/session.h"
#include "table/table_model.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"

#include <functional>
#include <optional>

class CDlgLobby;

class CLobbyTableLink : public CTableLobbyLink {
public:
  // The lobby hands in its session and account and takes them back when it
  // goes.
  void set_lobby(const CLoginSession* session, const account_data_t* account,
                 const balances_t* balances = nullptr)
  {
    m_session = session;
    m_account = account;
    m_balances = balances;
  }
  // The lobby's balances and its tournament rows (null when it goes).
  using row_finder_t = std::function<std::optional<hh_tournament_t>(uint64_t id)>;
  void set_money(const balances_t* balances, row_finder_t rows)
  {
    m_balances = balances;
    m_rows = std::move(rows);
  }

  bool is_logged_in() const override { return m_session && m_session->is_logged_in(); }
  wxString login_name() const override { return m_session ? m_session->login_name() : wxString(); }
  int deck_id() const override { return settings_deck_id(); }
  wxString registry_value(const wxString& key) const override { return settings_get(key, "registry"); }
  void set_registry_value(const wxString& key, const wxString& value) override
  {
    settings_set(key, value, "registry");
  }
  bool option(const wxString& name) const override { return settings_get_option(name); }
  uint32_t account_flags() const override { return m_account ? m_account->account_flags : 0; }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    return settings_get(key, section);
  }
  bool set_settings_value(const wxString& section, const wxString& key, const wxString& value) override
  {
    return settings_set(key, value, section);
  }
  int32_t user_id() const override { return is_logged_in() && m_account ? m_account->user_id : -1; }
  uint64_t session_id() const override { return is_logged_in() && m_account ? m_account->session_id : 0; }
  void note_changed(const wxString& player) override
  {
    for (auto* p = table_windows().first(); p;)
      if (auto* window = dynamic_cast<CTableTmpl*>(table_windows().next(p))) window->note_changed(player);
  }

  money_t real_money_balance() const override { return has_money() ? m_balances->real_money : 0; }
  money_t play_money_balance() const override { return has_money() ? m_balances->play_money : 0; }
  money_t tourney_money_balance() const override { return has_money() ? m_balances->tourney_money : 0; }
  money_t points_balance() const override { return has_money() ? m_balances->points : 0; }
  std::optional<hh_tournament_t> tournament_row(uint64_t id) const override
  {
    return m_rows ? m_rows(id) : std::nullopt;
  }

  // The lobby window's presence cache, pictures and reserved seats (null
  // once the lobby has gone).
  void set_room(CDlgLobby* lobby) { m_lobby = lobby; }
  int table_presence(uint64_t id) const override;
  void set_table_presence(uint64_t id, int state) override;
  bool player_image(int32_t user_id, int32_t picture_id, wxImage& image) override;
  bool take_seat_reservation(uint64_t id, int32_t& seat, money_t& min_buyin) override;
  // A table window closes: the front goes to its tournament window or the lobby.
  void table_window_closed(uint64_t id) override;
  // The lobby's server clock (the local clock once the lobby has gone).
  time_t server_time() const override;

private:
  bool has_money() const { return m_balances && is_logged_in(); }

  const CLoginSession* m_session = nullptr;
  const account_data_t* m_account = nullptr;
  const balances_t* m_balances = nullptr;
  CDlgLobby* m_lobby = nullptr;
  row_finder_t m_rows;
};

// One link for the process: table windows may outlive the lobby window.
inline CLobbyTableLink& lobby_table_link()
{
  static CLobbyTableLink link;
  return link;
}
