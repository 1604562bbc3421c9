// The login dialog: player name, password (masked), whether the password is
// remembered, and the ways to leave for the registration page, the account
// activation and the forgotten-password dialog. The lobby builds it on its
// stack, runs it modally and reads the form afterwards; the dialog itself
// stores and sends nothing. Layout: section [dlglogin] of dialogs.ini.
#pragma once

#include "lobby/login_form.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyTextCtrl;

class CDlgLogin : public CDlgBase {
public:
  CDlgLogin(CMyBase* owner, cause_t cause, const login_form_t& form);
  ~CDlgLogin() override;

  bool init_background() override;
  void post_initialize() override;

  // The name, password and remember box as the dialog ended.
  login_form_t get_form() const;
  // Live login dialogs (the lobby refuses a second login request).
  static int get_instance_count();

  CMyTextCtrl* name_edit() const { return m_name_edit; }
  CMyTextCtrl* password_edit() const { return m_password_edit; }
  CImageButton* remember_box() const { return m_remember; }

private:
  void OnButton(wxCommandEvent& event);

  login_form_t m_form;
  // Children of the dialog once created (the toolkit destroys them).
  CMyTextCtrl* m_name_edit = nullptr;
  CMyTextCtrl* m_password_edit = nullptr;
  CImageButton* m_remember = nullptr;

  wxDECLARE_EVENT_TABLE();
};
