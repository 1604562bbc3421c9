// The additional information dialog: the player's date of birth (year,
// month and day lists) and phone number, with a box confirming they are
// correct. It cannot be dismissed: Cancel is disabled and the close box and
// Escape are ignored; it ends with OK once every entry is valid, or when the
// application cancels every dialog at shut-down. The lobby sends the result
// (record 1133). Layout: section [dlgdob] of dialogs.ini. GUI thread only.
#pragma once

#include "account/account_host.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyComboBox;
class CMyTextCtrl;

class CDlgDOB : public CDlgBase {
public:
  CDlgDOB(CMyBase* owner, cause_t cause, CAccountHost& host);
  ~CDlgDOB() override;

  bool init_background() override;
  void post_initialize() override;
  bool cancels_on_close() const override { return false; }

  // The results, empty until OK succeeded: "year-month-day" (no leading
  // zeros) and the phone digits as typed.
  wxString birth_date;
  wxString phone;

  // For tests.
  CMyComboBox* year_list() const { return m_year; }
  CMyComboBox* month_list() const { return m_month; }
  CMyComboBox* day_list() const { return m_day; }
  CMyTextCtrl* phone_field() const { return m_phone; }
  CImageButton* confirm_box() const { return m_confirm; }
  CImageButton* cancel_button() const { return m_cancel; }

private:
  void OnOk(wxCommandEvent& event);

  CAccountHost& m_host;
  CMyComboBox* m_year = nullptr;
  CMyComboBox* m_month = nullptr;
  CMyComboBox* m_day = nullptr;
  CMyTextCtrl* m_phone = nullptr;
  CImageButton* m_confirm = nullptr;
  CImageButton* m_cancel = nullptr;

  wxDECLARE_EVENT_TABLE();
};
