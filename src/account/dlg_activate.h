// The account activation dialog: the player name and the code the room
// e-mailed; OK sends them (record 1080) and ends the dialog. The lobby
// shows the server's answer. Layout: section [dlgactivate] of dialogs.ini.
// GUI thread only.
#pragma once

#include "account/account_link.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyTextCtrl;

class CDlgActivate : public CDlgBase {
public:
  CDlgActivate(CMyBase* owner, cause_t cause, CAccountLink& link = server_account_link());
  ~CDlgActivate() override;

  bool init_background() override;
  void post_initialize() override;

  CMyTextCtrl* name_edit() const { return m_name_edit; }
  CMyTextCtrl* code_edit() const { return m_code_edit; }

private:
  void OnButton(wxCommandEvent& event);

  CAccountLink& m_link;
  wxString m_name, m_code;
  CMyTextCtrl* m_name_edit = nullptr;
  CMyTextCtrl* m_code_edit = nullptr;

  wxDECLARE_EVENT_TABLE();
};
