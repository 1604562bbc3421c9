// The find-player dialog: the player types a name (the last ten searched
// are offered and completed), the server says where that player is, and a
// table of the answer can be opened. While it exists the dialog waits for
// record 1091 itself. Layout: section [dlgfindplayer] of dialogs.ini.
#pragma once

#include "ui/dlg_base.h"
#include "ui/record_routing.h"

#include <cstdint>
#include <vector>

class CImageButton;
class CLobbySender;
class CMyComboBox;
class wxListBox;
class wxServerEvent;

class CDlgFindPlayer : public CDlgBase {
public:
  // Ends with 201 after asking to join the chosen table, or 5101.
  static constexpr int ID_GO_TO_TABLE = 201;

  CDlgFindPlayer(CMyBase* owner, cause_t cause, CLobbySender& sender);

  bool init_background() override;
  void post_initialize() override;

  CMyComboBox* name_combo() const { return m_combo; }
  wxListBox* result_list() const { return m_list; }
  CImageButton* find_button() const { return m_find; }
  CImageButton* go_button() const { return m_go; }

private:
  void fill_history();
  void OnFind(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnGoToTable(wxCommandEvent& event);
  void OnSelection(wxCommandEvent& event);
  // Record 1091: where the player is.
  void OnServerEvent(wxServerEvent& event);
  // The table id of the selected line, or 0.
  uint64_t selected_table() const;

  CLobbySender& m_sender;
  CWaiterRegistration m_waiter;
  std::vector<uint64_t> m_ids;  // table ids of the lines, in line order
  CMyComboBox* m_combo = nullptr;
  wxListBox* m_list = nullptr;
  CImageButton* m_find = nullptr;
  CImageButton* m_go = nullptr;

  wxDECLARE_EVENT_TABLE();
};
