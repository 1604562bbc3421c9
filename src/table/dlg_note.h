// The note editor (CDlgNote): the logged-in player's note on another player,
// at most 255 characters. It only edits the text; the table window reads
// and stores the note file. Layout: section [dlgnote] of dialogs.ini.
#pragma once

#include "ui/dlg_base.h"

class CImageButton;
class wxTextCtrl;

class CDlgNote : public CDlgBase {
public:
  CDlgNote(CMyBase* parent, cause_t cause, const wxString& note);

  bool init_background() override;
  void post_initialize() override;

  // The note as edited (after OK).
  wxString get_text() const { return m_note; }
  wxTextCtrl* text_ctrl() const { return m_text; }

private:
  // Children of the dialog once created.
  CImageButton* m_ok = nullptr;
  CImageButton* m_cancel = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxString m_note;

  wxDECLARE_EVENT_TABLE();
};
