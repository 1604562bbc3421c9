// The cashier window's link to the lobby and the relays of its records.
#include "lobby_cashier.h"

#include "account/s3d_page.h"
#include "app/backend_address.h"
#include "common/debug.h"
#include "controls/msg_box.h"
#include "lobby_window.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "platform/open_url.h"
#include "room_config.h"

#include <wx/intl.h>

namespace {

// The buttons and the menu entry that open the cashier, and the page each
// opens on.
struct cashier_command_t {
  int id;
  int tab;
  bool menu;
};
constexpr cashier_command_t kCashierCommands[] = {{103, 0, false}, {109, 1, false}, {110, 2, false}, {501, 0, true}};

}  // namespace

CLobbyCashier::~CLobbyCashier() { close(); }

void CLobbyCashier::open(int tab)
{
  if (!m_window) {
    m_window = open_cashier(*this, cause_t::player);
    if (auto* w = dynamic_cast<wxWindow*>(m_window)) w->Show();
  }
  if (tab == 1 || tab == 2) m_window->select_tab(tab);
  m_window->raise();
}

bool CLobbyCashier::relay(const tableEventOut& h, const void* payload, size_t size)
{
  const int msg = h.msg();
  if (is_cashier_state_record(msg)) {
    if (msg == MSG_WC_CASH_LIMIT) debug_print("OnSrv_WCCashLimit()\n");
    debug_print("lobby: cashier record %d %s\n", msg, m_window ? "handed on" : "dropped");
    if (m_window) m_window->on_cashier_record(h, payload, size);
    // A refused bonus code is told over the cashier, or the lobby when the
    // cashier was closed meanwhile.
    if (msg == MSG_CLAIM_BONUS && h.w[1] != 0)
      message_box(nullptr, _("The bonus code you entered is invalid. Please try again!"), _("Error"), MB_ICON_ERR);
    return true;
  }
  const s3d_writer_t write_page = [](const wxString& action, const wxString& pareq, const wxString& md) {
    return write_s3d_page(s3d_default_dir(), action, pareq, md, s3d_term_url(backend_address()));
  };
  // One result box at a time: a deposit is recorded and approved in a row.
  return m_results.relay(*this, h, payload, size, write_page, wxString::FromUTF8(room::moneybookers_host));
}

void CLobbyCashier::refresh()
{
  if (m_window) m_window->refresh();
}

void CLobbyCashier::on_disconnected()
{
  if (m_window) m_window->on_disconnected();
}

void CLobbyCashier::close()
{
  CCashierWindow* window = m_window;
  if (!window) return;
  // The window tells us it goes while it is deleted here; the lobby may be
  // going too, so it is not brought to the front then.
  m_closing = true;
  m_window = nullptr;
  delete dynamic_cast<wxWindow*>(window);
  m_closing = false;
}

cashier_account_t CLobbyCashier::account() const
{
  const account_data_t& a = m_lobby.account();
  const balances_t& b = m_lobby.balances();
  cashier_account_t r;
  r.login_name = a.account_texts[0];
  r.first_name = a.account_texts[2];
  r.last_name = a.account_texts[3];
  r.street = a.account_texts[4];
  r.state = a.account_texts[5];
  r.country = a.account_texts[6];
  r.city = a.account_texts[7];
  r.email = a.account_texts[8];
  r.postal_code = a.account_texts[9];
  r.real_money = b.real_money;
  r.tourney_money = b.tourney_money;
  r.play_money = b.play_money;
  r.points = b.points;
  r.flags = int(a.account_flags);
  r.user_id = a.user_id;
  r.session_id = a.session_id;
  return r;
}

int32_t CLobbyCashier::get_server_time() const { return m_lobby.get_server_time(); }

bool CLobbyCashier::send(const cashier_request_t& request)
{
  return connect_send(&request.header, request.data(), request.size());
}

int CLobbyCashier::message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style)
{
  if (!owner) owner = m_window ? dynamic_cast<CMyBase*>(m_window) : nullptr;
  if (!owner) owner = &m_lobby;
  debug_print("lobby: cashier box '%s'\n", static_cast<const char*>(caption.utf8_str()));
  // The cashier's boxes answer the player's own requests.
  return my_message_box(owner, text, caption, style, cause_t::player);
}

void CLobbyCashier::open_url(const wxString& url) { ::open_url(url); }

void CLobbyCashier::change_profile(CMyBase* owner) { m_lobby.change_profile(owner); }

void CLobbyCashier::contact_support() { debug_print("contacting the support....\n"); }

void CLobbyCashier::cashier_closed()
{
  m_window = nullptr;
  if (!m_closing) m_lobby.bring_to_front(cause_t::player);
}

// --- the lobby's commands -------------------------------------------------------------

void CDlgLobby::bind_cashier_commands()
{
  for (const cashier_command_t& c : kCashierCommands) {
    auto handler = [this, tab = c.tab](wxCommandEvent&) {
      if (is_logged_in()) m_cashier->open(tab);
    };
    Bind(c.menu ? wxEVT_MENU : wxEVT_BUTTON, handler, c.id);
  }
}

bool CDlgLobby::relay_cashier_record(const tableEventOut& h, const char* p, uint32_t n)
{
  return m_cashier->relay(h, p, n);
}
