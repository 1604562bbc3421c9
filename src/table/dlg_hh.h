// The hand-history request dialog (CDlgHH): one hand by its number, or the
// last N hands. The table window opens the backend's page for the choice.
// Layout: section [dlghh] of dialogs.ini.
#pragma once

#include "table/hh_request.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyComboBox;
class CMyTextCtrl;

class CDlgHH : public CDlgBase {
public:
  CDlgHH(CMyBase* owner, cause_t cause);

  bool init_background() override;
  void post_initialize() override;

  // The choice after OK.
  const hh_request_t& request() const { return m_request; }

  CMyTextCtrl* hand_edit() const { return m_hand_edit; }
  CMyComboBox* count_box() const { return m_count; }
  CImageButton* hand_choice() const { return m_by_hand; }
  CImageButton* last_choice() const { return m_by_last; }

private:
  void OnButton(wxCommandEvent& event);

  CImageButton* m_ok = nullptr;  // children once created
  CImageButton* m_cancel = nullptr;
  CMyTextCtrl* m_hand_edit = nullptr;
  CMyComboBox* m_count = nullptr;
  CImageButton* m_by_hand = nullptr;
  CImageButton* m_by_last = nullptr;
  hh_request_t m_request;

  wxDECLARE_EVENT_TABLE();
};
