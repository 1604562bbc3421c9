// The activation resend dialog: the e-mail address of an account not yet
// activated. OK sends record 71 with the address (blanks stripped) and
// disables the dialog until the answer (71) comes; a failed send, or the
// link dropping meanwhile, makes it usable again. Layout: section
// [dlgresend] of dialogs.ini. GUI thread only.
#pragma once

#include "account/account_host.h"
#include "ui/dlg_base.h"
#include "ui/record_routing.h"
#include "ui/reply_watch.h"

class CMyTextCtrl;
class wxPokerEvent;
class wxServerEvent;

class CDlgResend : public CDlgBase {
public:
  CDlgResend(CMyBase* owner, cause_t cause, CAccountHost& host);
  ~CDlgResend() override;

  bool init_background() override;
  void post_initialize() override;

  // For tests.
  CMyTextCtrl* email_field() const { return m_email; }
  bool waiting() const { return m_waiting; }

private:
  void OnButton(wxCommandEvent& event);
  void OnServerEvent(wxServerEvent& event);
  void OnPokerEvent(wxPokerEvent& event);
  void select_email();
  void set_waiting(bool on);
  void on_no_reply();

  CAccountHost& m_host;
  CMyTextCtrl* m_email = nullptr;
  bool m_waiting = false;
  CWaiterRegistration m_waiter;
  CReplyWatch m_reply_watch{[this] { on_no_reply(); }};

  wxDECLARE_EVENT_TABLE();
};
