/*
 * Gives the tournament windows a CTourneyLobby whose calls are handed on to a CTourneyLinkHost,
 * apart from the points name and the players' cache, which are answered here. make_tourney_link
 * builds such a link and hands it to the caller; install_tourney_link then puts it in use, or
 * takes it out again with null.
 */
#include "tourney_link.h"

#include "account/notice_texts.h"
#include "table/dlg_tpass.h"
#include "tourney/tourney_lobby_link.h"
#include "tourney/tourney_tables.h"

namespace {

class CTourneyLink : public CTourneyLobby {
public:
  explicit CTourneyLink(CTourneyLinkHost& host) : m_host(host) {}

  bool is_logged_in() const override { return m_host.is_logged_in(); }
  wxString get_login_name() const override { return m_host.get_login_name(); }
  int32_t get_user_id() const override { return m_host.get_user_id(); }
  uint64_t get_session_id() const override { return m_host.get_session_id(); }
  balances_t get_balances() const override
  {
    balances_t b;
    m_host.get_money(b.real_money, b.tourney_money, b.points);
    return b;
  }
  wxString points_name() const override { return points_label; }
  int32_t get_server_time() const override { return m_host.get_server_time(); }
  CTableUsersCache& get_table_users_cache() override { return m_cache; }
  void open_table(uint64_t table_id) override { m_host.open_table(table_id); }
  void show_login(uint64_t window_id) override { m_host.show_login(window_id); }
  void table_window_closed(CTableTmpl* window) override { m_host.table_window_closed(window); }

private:
  // Held by reference and not owned, so the host must outlive the link.
  CTourneyLinkHost& m_host;
  CTableUsersCache m_cache;
};

}  // namespace

// Defined here because the header only forward-declares CTourneyLobby, and delete needs the
// complete type.
void tourney_link_deleter::operator()(CTourneyLobby* link) const { delete link; }

tourney_link_ptr make_tourney_link(CTourneyLinkHost& host) { return tourney_link_ptr(new CTourneyLink(host)); }

// The link is not freed here: whoever owns it installs null before it goes.
void install_tourney_link(CTourneyLobby* link)
{
  set_tourney_lobby(link);
  // Registering for a password-protected tournament asks for its password
  // in the table area's dialog while a lobby is installed.
  set_tourney_password_dialog(link ? tourney_password_dialog_t(run_tourney_password_dialog) : nullptr);
}

CTourneyLobby* installed_tourney_link() { return tourney_lobby(); }
