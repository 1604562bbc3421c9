// The buy-in dialog: how much to bring to the table (taking a seat) or to
// add to the chips there, with the table's password on private tables and
// free play chips for players short of them. The numbers and the check of
// the typed amount are buyin.h's; the dialog shows them and ends with 5100
// (a valid amount), 5101 or 201 (free play chips). Layout: section
// [dlgbuyin] of dialogs.ini, backdrop "buyin.jpg".
#pragma once

#include <functional>
#include <memory>

#include "table/buyin.h"
#include "ui/dlg_base.h"

class CImageButton;
class CMyStaticGroup;
class CMyStaticText;
class CMyTextCtrl;

// Ids of the dialog's controls.
enum : int {
  ID_BUYIN_FREE_CHIPS = 201,
  ID_BUYIN_MAX = 1002,
  ID_BUYIN_AMOUNT = 1003,
  ID_BUYIN_PASSWORD = 1004,
};

class CDlgBuyIn : public CDlgBase {
public:
  // chips: -1 taking a seat, else the player's chips at the table;
  // minimum: the server's minimum buy-in, or 0; balance: the lobby's
  // balance of the table's kind of money now.
  CDlgBuyIn(CMyBase* owner, cause_t cause, const pokerTableState& table, money_t chips, money_t minimum, money_t balance);
  ~CDlgBuyIn() override;

  bool init_background() override;
  void post_initialize() override;

  const buyin_t& numbers() const { return m_buyin; }
  // The amount the last OK check parsed (0 before one ran; never negative).
  money_t chosen_amount() const { return m_chosen < 0 ? 0 : m_chosen; }
  const wxString& password() const { return m_password; }

  // --- for tests ----------------------------------------------------------------
  CImageButton* button(int id) const;
  CMyTextCtrl* amount_edit() const { return m_amount_edit; }
  CMyTextCtrl* password_edit() const { return m_password_edit; }
  CMyStaticText* info_text() const { return m_info.get(); }
  // The error box of the OK check; a test may answer it without a window.
  using error_box_t = std::function<void(CDlgBuyIn& dialog, const wxString& text, const wxString& caption)>;
  void set_error_box(error_box_t box) { m_error_box = std::move(box); }

private:
  void OnButton(wxCommandEvent& event);
  void ok_check();

  buyin_t m_buyin;
  money_t m_chosen = 0;
  wxString m_password;
  wxString m_amount_text;
  // Sprites of the dialog's scene: they go before the scene does.
  std::unique_ptr<CMyStaticText> m_info, m_or_use, m_password_label;
  std::unique_ptr<CMyStaticGroup> m_group;
  // Children once created (the toolkit destroys them).
  CImageButton* m_max = nullptr;
  CImageButton* m_ok = nullptr;
  CImageButton* m_cancel = nullptr;
  CImageButton* m_free = nullptr;
  CMyTextCtrl* m_amount_edit = nullptr;
  CMyTextCtrl* m_password_edit = nullptr;
  error_box_t m_error_box;

  wxDECLARE_EVENT_TABLE();
};
