// The player transfer dialog: the receiver's name and city and the amount;
// OK looks the receiver up (record 68), asks the player to confirm, then
// sends the transfer (69) and shows its result with the new transfer limit.
// Modal, owned by the cashier; one at a time (its waiter entries for 68 and
// 69 tell open() that one exists). Boxes and sends go through the cashier's
// lobby interface. GUI thread only.
#pragma once

#include "account/cashier_link.h"
#include "common/money_text.h"
#include "net/events.h"
#include "ui/dlg_base.h"
#include "ui/record_routing.h"
#include "ui/reply_watch.h"

#include <functional>
#include <memory>

class CImageButton;
class CMyStaticGroup;
class CMyTextCtrl;

class CDlgTransfer : public CDlgBase {
public:
  // The cashier's transfer limit, read for the checks and written by the
  // transfer result (callbacks, so the dialog holds no pointer into the
  // cashier).
  struct limit_link_t {
    std::function<money_t()> get;
    std::function<void(money_t)> set;
  };

  // A new dialog, or null (after "A transfer money window is already open!")
  // while another one exists.
  static CDlgTransfer* open(CMyBase* owner, cause_t cause, CCashierLobby& lobby, bool real_money, limit_link_t limit);

  CDlgTransfer(CMyBase* owner, cause_t cause, CCashierLobby& lobby, bool real_money, limit_link_t limit);
  ~CDlgTransfer() override;

  bool init_background() override;
  void post_initialize() override;

  // Stores the limit in the cashier and shows it in the frame's caption.
  void set_limit(money_t value);

  // The lookup is out and the dialog waits for its answer (disabled).
  bool waiting() const { return m_waiting; }
  money_t amount() const { return m_amount; }
  CMyTextCtrl* name_edit() const { return m_name; }
  CMyTextCtrl* city_edit() const { return m_city; }
  CMyTextCtrl* amount_edit() const { return m_amount_edit; }
  wxString caption() const { return m_caption; }

private:
  void OnButton(wxCommandEvent& event);
  void OnServerEvent(wxServerEvent& event);
  void OnDisconnected(wxPokerEvent& event);
  void on_lookup(const tableEventOut& h);
  void on_result(const tableEventOut& h);
  // Sends; on failure says so and leaves the dialog usable.
  bool send(const cashier_request_t& request);
  int box(const wxString& text, const wxString& caption, int style);
  void on_no_reply();
  void set_waiting(bool waiting);

  CCashierLobby& m_lobby;
  const bool m_real_money;
  limit_link_t m_limit;
  money_t m_amount = 0;
  bool m_waiting = false;
  // The lookup or the transfer that is out; told when it goes unanswered.
  CReplyWatch m_reply_watch{[this] { on_no_reply(); }};
  wxString m_caption;
  wxString m_name_text, m_city_text, m_amount_text;

  CMyTextCtrl* m_name = nullptr;
  CMyTextCtrl* m_city = nullptr;
  CMyTextCtrl* m_amount_edit = nullptr;
  CImageButton* m_ok = nullptr;
  CImageButton* m_cancel = nullptr;
  std::shared_ptr<CMyStaticGroup> m_group;

  CWaiterRegistration m_wait_lookup, m_wait_result;

  wxDECLARE_EVENT_TABLE();
};
