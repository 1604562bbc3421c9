// What the cashier window needs of the lobby, and what the lobby's relays
// call on the cashier: two small interfaces, so that the lobby (the program)
// and the cashier (this area) meet without knowing each other's classes.
// The lobby implements CCashierLobby and hands it to open_cashier; it keeps
// the returned CCashierWindow until cashier_closed. GUI thread only.
#pragma once

#include "account/cashier_replies.h"
#include "account/cashier_requests.h"
#include "ui/window_order.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

class CMyBase;

// The account as the cashier shows it, read anew at every build.
struct cashier_account_t {
  wxString first_name, last_name, login_name, email;
  wxString street, postal_code, city, state, country;
  money_t real_money = 0;     // cents
  money_t tourney_money = 0;  // cents
  money_t play_money = 0;     // chips
  money_t points = 0;
  int flags = 0;
  int32_t user_id = 0;
  uint64_t session_id = 0;
};

class CCashierLobby {
public:
  virtual ~CCashierLobby() = default;
  virtual cashier_account_t account() const = 0;
  // Server clock, seconds since 1970; 0 before the first version record.
  virtual int32_t get_server_time() const = 0;
  // Sends one record; false when nothing was sent (not connected).
  virtual bool send(const cashier_request_t& request) = 0;
  // A modal box over `owner` (null: the lobby's window); returns the end code.
  virtual int message_box(CMyBase* owner, const wxString& text, const wxString& caption, int style) = 0;
  virtual void open_url(const wxString& url) = 0;
  // The account page's links.
  virtual void change_profile(CMyBase* owner) = 0;
  virtual void contact_support() = 0;
  // The cashier window is being destroyed: forget it, come to the front.
  virtual void cashier_closed() = 0;
};

// The relays' view of the open cashier window.
class CCashierWindow {
public:
  virtual ~CCashierWindow() = default;
  // State records 1103, 1127, 1136, 1140, and the claim answer 1144.
  virtual void on_cashier_record(const tableEventOut& h, const void* payload, size_t size) = 0;
  // The lobby's Deposit (1) and Withdraw (2) buttons; other tabs do nothing.
  virtual void select_tab(int tab) = 0;
  // The balances, points or e-mail address changed.
  virtual void refresh() = 0;
  // The connection dropped: whatever waited for a reply is usable again.
  virtual void on_disconnected() = 0;
  virtual void raise() = 0;
};

// Creates the cashier window (hidden); the caller shows it.
CCashierWindow* open_cashier(CCashierLobby& lobby, cause_t cause);

// True for the records the relays hand to the open cashier window (and drop
// when none is open).
bool is_cashier_state_record(int msg);

// The result records (card processors and payment services): what the relay
// shows, whether or not a cashier window is open; empty for other records.
// `write_page` writes the 3-D Secure page (record 1124); `mb_host` is the
// payment page's host (record 1108).
std::optional<cashier_result_t> cashier_result_of(const tableEventOut& h, const void* payload, size_t size,
                                                  const s3d_writer_t& write_page, const wxString& mb_host);

// The lobby's relay of result records. For each: the cards request (when the
// result asks for it) first, then the box unless its text is empty, then
// the page; relay() is true when the record was a result record. Several
// results may come in a row (a card deposit is recorded, then approved):
// one that arrives while the box of another is open (the box's modal loop
// delivers records) waits until that box is closed, so boxes never stack;
// its cards request still goes out at once. Every box is shown over the
// window that owns the cashier's boxes at that moment
// (CCashierLobby::message_box with no owner).
class CCashierResults {
public:
  bool relay(CCashierLobby& lobby, const tableEventOut& h, const void* payload, size_t size,
             const s3d_writer_t& write_page, const wxString& mb_host);
  size_t waiting() const { return m_waiting.size(); }

private:
  bool m_showing = false;
  std::deque<cashier_result_t> m_waiting;
};
