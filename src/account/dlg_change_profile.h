// The profile change dialog: the current password, a new one twice and the
// account's e-mail address (shown, not editable). OK checks the entries and
// sends record 1113; the dialog stays open until the server's answer (1113)
// says the change was made. Layout: section [dlgchprofile] of dialogs.ini.
// The lobby builds it on its stack, runs it modally and destroys it.
// GUI thread only.
#pragma once

#include "account/account_host.h"
#include "account/profile_change.h"
#include "ui/dlg_base.h"
#include "ui/record_routing.h"

class CMyTextCtrl;
class wxServerEvent;

class CDlgChangeProfile : public CDlgBase {
public:
  CDlgChangeProfile(CMyBase* owner, cause_t cause, CAccountHost& host);
  ~CDlgChangeProfile() override;

  bool init_background() override;
  void post_initialize() override;

  // For tests.
  CMyTextCtrl* field(profile_field which) const;
  CMyTextCtrl* confirmation_field() const { return m_confirm; }
  // Requests sent and not yet answered.
  int pending() const { return m_pending; }

private:
  void OnButton(wxCommandEvent& event);
  void OnServerEvent(wxServerEvent& event);
  void focus_field(profile_field which);

  CAccountHost& m_host;
  profile_form_t m_form;
  // The flags of the last request sent (the passwords are not kept).
  uint32_t m_sent_flags = 0;
  wxString m_sent_email;
  int m_pending = 0;
  CMyTextCtrl* m_current = nullptr;
  CMyTextCtrl* m_new = nullptr;
  CMyTextCtrl* m_confirm = nullptr;
  CMyTextCtrl* m_email = nullptr;
  CWaiterRegistration m_waiter;

  wxDECLARE_EVENT_TABLE();
};
