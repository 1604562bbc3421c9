// What a table window asks of the lobby: the login comes from the lobby's
// session while a lobby runs, the rest from the settings.
#pragma once

#include "app/settings.h"
#include "lobby/session.h"
#include "table/table_model.h"

class CLobbyTableLink : public CTableLobbyLink {
public:
  // The lobby hands in its session and takes it back when it goes.
  void set_session(const CLoginSession* session) { m_session = session; }

  bool is_logged_in() const override { return m_session && m_session->is_logged_in(); }
  wxString login_name() const override { return m_session ? m_session->login_name() : wxString(); }
  int deck_id() const override { return settings_deck_id(); }
  wxString registry_value(const wxString& key) const override { return settings_get(key, "registry"); }
  bool option(const wxString& name) const override { return settings_get_option(name); }
  wxString settings_value(const wxString& section, const wxString& key) const override
  {
    return settings_get(key, section);
  }

private:
  const CLoginSession* m_session = nullptr;
};

// One link for the process: table windows may outlive the lobby window.
inline CLobbyTableLink& lobby_table_link()
{
  static CLobbyTableLink link;
  return link;
}
