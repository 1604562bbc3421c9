// What the tournament window needs of the lobby and of the table window's
// dialogs, as small interfaces: the program's lobby implements CTourneyLobby
// and installs it once; the table area's tournament password dialog is
// installed as a function. GUI thread only.
#pragma once

#include "tourney/registration.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>

class CMyBase;
class CTableTmpl;
class CTableUsersCache;

class CTourneyLobby {
public:
  virtual ~CTourneyLobby() = default;

  virtual bool is_logged_in() const = 0;
  virtual wxString get_login_name() const = 0;
  virtual int32_t get_user_id() const = 0;
  virtual uint64_t get_session_id() const = 0;
  // Balances at the moment of the call.
  virtual balances_t get_balances() const = 0;
  // The name of the points currency (the notice texts' points label).
  virtual wxString points_name() const = 0;
  // Server clock, seconds since 1970; 0 before the first version record.
  virtual int32_t get_server_time() const = 0;
  // The cache of tourney-table players all tournament windows share.
  virtual CTableUsersCache& get_table_users_cache() = 0;
  // Brings the table's window forward, or asks the server to open it.
  virtual void open_table(uint64_t table_id) = 0;
  // Runs the login dialog over the window of that id.
  virtual void show_login(uint64_t window_id) = 0;
  // A tournament window closes: the lobby forgets it and comes forward.
  virtual void table_window_closed(CTableTmpl* window) = 0;
};

// The lobby the tournament windows talk to; null until the program sets it
// (the windows then act as if logged out and open nothing).
void set_tourney_lobby(CTourneyLobby* lobby);
CTourneyLobby* tourney_lobby();

// The tournament password dialog, run modally over `owner`: returns 5100
// with the typed password in `password`, or another end code. The caller
// clears the password once it is sent.
using tourney_password_dialog_t = std::function<int(CMyBase* owner, wxString& password)>;
void set_tourney_password_dialog(tourney_password_dialog_t dialog);
const tourney_password_dialog_t& tourney_password_dialog();
