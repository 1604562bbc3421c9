// The forgotten-password dialog: the player name and the account's e-mail
// address. OK checks them and ends the dialog; the lobby then sends record
// 1083 with both as typed and shows the server's answer. Layout: section
// [dlgforgot] of dialogs.ini. GUI thread only.
#pragma once

#include "account/account_host.h"
#include "account/forgot_resend.h"
#include "ui/dlg_base.h"

class CMyTextCtrl;

class CDlgForgot : public CDlgBase {
public:
  CDlgForgot(CMyBase* owner, cause_t cause, CAccountHost& host);
  ~CDlgForgot() override;

  bool init_background() override;
  void post_initialize() override;

  // The entries as typed (not trimmed); read after the dialog ended with 5100.
  const wxString& get_name() const { return m_name; }
  const wxString& get_email() const { return m_email; }

  // For tests.
  CMyTextCtrl* field(forgot_field which) const;

private:
  void OnButton(wxCommandEvent& event);

  CAccountHost& m_host;
  wxString m_name;
  wxString m_email;
  CMyTextCtrl* m_name_edit = nullptr;
  CMyTextCtrl* m_email_edit = nullptr;

  wxDECLARE_EVENT_TABLE();
};
