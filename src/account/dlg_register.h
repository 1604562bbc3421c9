// The account creation dialog: name, password twice, names, address,
// country and state, e-mail, a referrer's e-mail and the age box. OK checks
// the form, sends record 1079 and waits (disabled, with a waiting text) for
// the result (1081 or 20059). Ends with 5103 when the account was made and
// the player wants to activate it now, 5101 otherwise. Layout: section
// [dlguserreg] of dialogs.ini. GUI thread only.
#pragma once

#include "account/account_link.h"
#include "account/register_logic.h"
#include "net/events.h"
#include "ui/dlg_base.h"
#include "ui/record_routing.h"

#include <memory>

class CImageButton;
class CMyComboBox;
class CMyStaticText;
class CMyTextCtrl;
class CSceneBitmap;

class CDlgRegister : public CDlgBase {
public:
  CDlgRegister(CMyBase* owner, cause_t cause, CAccountLink& link = server_account_link());
  ~CDlgRegister() override;

  bool init_background() override;
  void post_initialize() override;

  // Acts on a result code (unsigned: a negative word is a large code).
  void show_result(uint32_t code);

  // The record is out and the dialog waits for the result.
  bool waiting() const { return m_wait_sprite != nullptr; }
  CSceneBitmap* wait_sprite() const { return m_wait_sprite; }
  CMyTextCtrl* edit(register_field field) const;
  CMyTextCtrl* confirm_edit() const { return m_confirm; }
  CMyComboBox* country_list() const { return m_country; }
  CMyComboBox* state_list() const { return m_state; }
  CMyStaticText* state_label() const { return m_state_label.get(); }
  CImageButton* age_box() const { return m_age; }

private:
  void OnButton(wxCommandEvent& event);
  void OnCountryChanged(wxCommandEvent& event);
  void OnServerEvent(wxServerEvent& event);
  void OnDisconnected(wxPokerEvent& event);
  void show_waiting();
  void end_waiting();
  void focus(register_field field, bool select_all);

  CAccountLink& m_link;
  register_form_t m_form;
  CSceneBitmap* m_wait_sprite = nullptr;
  CSceneBitmap* m_heading = nullptr;

  CMyTextCtrl *m_name = nullptr, *m_password = nullptr, *m_confirm = nullptr, *m_first = nullptr,
              *m_last = nullptr, *m_street = nullptr, *m_city = nullptr, *m_zip = nullptr, *m_email = nullptr,
              *m_referrer = nullptr;
  CMyComboBox *m_country = nullptr, *m_state = nullptr;
  CImageButton* m_age = nullptr;
  std::shared_ptr<CMyStaticText> m_state_label;

  CWaiterRegistration m_wait_result, m_wait_failed;

  wxDECLARE_EVENT_TABLE();
};
