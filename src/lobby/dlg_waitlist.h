// The waiting-list dialogs: CDlgWaitList asks whether to join (or leave) the
// waiting list of the selected table or to wait for any table that matches
// criteria; CDlgWaitEnd offers a table that matched. Both work on a copy of
// the table's row, so list updates meanwhile change nothing they show. The
// lobby builds them on its stack and runs them modally. Layouts: sections
// [dlgwaitlist] and [dlgwaitend] of dialogs.ini.
#pragma once

#include "lobby/lobby_table.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyComboBox;
class CMySpinCtrl;
class CMyStaticGroup;
class CMyStaticText;

// Result codes of both dialogs (beside 5101, cancel).
inline constexpr int kWaitThisTable = 7777;
inline constexpr int kWaitByCriteria = 7778;

class CDlgWaitList : public CDlgBase {
public:
  CDlgWaitList(CMyBase* owner, cause_t cause, const lobby_table_t& table, bool logged_in, int presence_state, int waiting_count);

  bool init_background() override;
  void post_initialize() override;

  // The criteria chosen (0 when not chosen); valid after 7778.
  int get_min_players() const { return m_min_players; }
  int get_list_value() const { return m_list_value; }
  int get_extra() const { return m_extra; }

  CImageButton* radio(int i) const { return m_radio[i - 1]; }
  CImageButton* checkbox(int i) const { return m_check[i - 1]; }
  CMySpinCtrl* spin() const { return m_spin; }
  CMyComboBox* combo() const { return m_combo; }
  CMyStaticText* status_text() const { return m_status; }

private:
  void OnButton(wxCommandEvent& event);

  lobby_table_t m_table;
  bool m_logged_in;
  int m_presence;
  int m_waiting;
  int m_min_players = 0;
  int m_list_value = 0;
  int m_extra = 0;
  CImageButton* m_radio[2] = {};
  CImageButton* m_check[2] = {};
  CMySpinCtrl* m_spin = nullptr;
  CMyComboBox* m_combo = nullptr;
  CMyStaticGroup* m_group = nullptr;
  CMyStaticText* m_status = nullptr;

  wxDECLARE_EVENT_TABLE();
};

class CDlgWaitEnd : public CDlgBase {
public:
  CDlgWaitEnd(CMyBase* owner, cause_t cause, const lobby_table_t& table);

  bool init_background() override;
  void post_initialize() override;

  CImageButton* radio(int i) const { return m_radio[i - 1]; }
  CMyStaticText* text() const { return m_text; }

private:
  void OnButton(wxCommandEvent& event);

  lobby_table_t m_table;
  CImageButton* m_radio[3] = {};
  CMyStaticText* m_text = nullptr;

  wxDECLARE_EVENT_TABLE();
};
