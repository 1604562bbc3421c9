// The lobby as the tournament windows see it (CTourneyLobby of the tourney
// area). Its own file because the tourney area keeps a balances record of
// its own: the lobby hands over plain values through CTourneyLinkHost.
#pragma once

#include "common/money_text.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>

class CTableTmpl;
class CTourneyLobby;

class CTourneyLinkHost {
public:
  virtual bool is_logged_in() const = 0;
  virtual wxString get_login_name() const = 0;
  virtual int32_t get_user_id() const = 0;
  virtual uint64_t get_session_id() const = 0;
  virtual void get_money(money_t& real_money, money_t& tourney_money, int32_t& points) const = 0;
  virtual int32_t get_server_time() const = 0;
  virtual void open_table(uint64_t id) = 0;
  // POKER_EVT_SHOW_LOGIN over the window of that id.
  virtual void show_login(uint64_t window_id) = 0;
  virtual void table_window_closed(CTableTmpl* window) = 0;

protected:
  ~CTourneyLinkHost() = default;
};

// The link, with the tourney-table players' cache every tournament window
// shares; it lives as long as the lobby.
struct tourney_link_deleter {
  void operator()(CTourneyLobby* link) const;
};
using tourney_link_ptr = std::unique_ptr<CTourneyLobby, tourney_link_deleter>;
tourney_link_ptr make_tourney_link(CTourneyLinkHost& host);

// The link the tournament windows use (null: none, they act logged out).
// Wraps set_tourney_lobby for files that see the lobby's own balances, and
// installs the tournament password dialog with it.
void install_tourney_link(CTourneyLobby* link);
CTourneyLobby* installed_tourney_link();
