// What a table window asks of the lobby, answered by the lobby shell from
// the settings until the lobby window takes it over.
#pragma once

#include "app/settings.h"
#include "table/table_model.h"

class CLobbyTableLink : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return false; }
  wxString login_name() const override { return wxString(); }
  int deck_id() const override { return settings_deck_id(); }
  wxString registry_value(const wxString& key) const override { return settings_get(key, "registry"); }
  bool option(const wxString& name) const override { return settings_get_option(name); }
};
