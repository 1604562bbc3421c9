// The tournament password dialog: one masked edit for the password of a
// password-protected tournament, OK and Cancel. The tournament window runs
// it before it registers; the dialog knows nothing of tournaments or
// records. Layout: section [dlgtpass] of dialogs.ini.
#pragma once

#include "ui/dlg_base.h"

class CImageButton;
class CMyTextCtrl;

class CDlgTPass : public CDlgBase {
public:
  CDlgTPass(CMyBase* owner, cause_t cause);
  ~CDlgTPass() override;

  bool init_background() override;
  void post_initialize() override;

  // After 5100: the typed password (at most 31 characters, none of the
  // characters passwords never hold).
  const wxString& password() const { return m_password; }
  CMyTextCtrl* password_edit() const { return m_edit; }

private:
  CImageButton* m_ok = nullptr;      // children once created
  CImageButton* m_cancel = nullptr;
  CMyTextCtrl* m_edit = nullptr;
  wxString m_password;
};

// Runs the dialog modally over `owner`: 5100 with the typed password in
// `password`, or 5101 (the password untouched). The dialog's own copy of
// the text is wiped.
int run_tourney_password_dialog(CMyBase* owner, wxString& password);
