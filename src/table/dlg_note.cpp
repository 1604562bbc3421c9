/*
 * Edits one note in a resizable window, working on the dialog's own copy of the text. The
 * constructor takes that copy, a validator in post_initialize puts it into the text control, and
 * get_text() hands back the result.
 */
#include "table/dlg_note.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_validator.h"
#include "table/player_notes.h"

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Edit Player Note"),
    wxTRANSLATE("Your note on this player (only you can see it):"),
};

}  // namespace

// OK and Cancel are the base dialog's.
wxBEGIN_EVENT_TABLE(CDlgNote, CDlgBase)
wxEND_EVENT_TABLE()

CDlgNote::CDlgNote(CMyBase* parent, cause_t cause, const wxString& note) : CDlgBase(cause), m_note(note)
{
  set_layout_section("dlgnote");
  Create(parent ? parent->get_window() : nullptr, wxID_ANY, _("Edit Player Note"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN,
         "frame");
}

bool CDlgNote::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgNote::post_initialize()
{
  m_ok = new CImageButton;
  m_cancel = new CImageButton;
  m_text = new wxTextCtrl;
  // The static text has no member behind it, hence the null control; the last row, with a null
  // name, ends the table.
  const ctrl_def_t table[] = {
      {"statictext_1", -1, nullptr},
      {"button_1", wxID_OK, m_ok},
      {"button_2", wxID_CANCEL, m_cancel},
      {"edit_1", -1, m_text},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control the layout lacks was never created: it is no child to free.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_ok, m_cancel, m_text})
    if (!w->GetParent()) own_control(w);
  // Without a parent the text control has no window to fill or focus, so the rest of the setup is
  // skipped.
  if (!m_text->GetParent()) return;

  // Bound to m_note and limited to kNoteMaxChars. It has to be attached before
  // TransferDataToWindow, or the existing note would not show up.
  m_text->SetValidator(free_text_validator(&m_note, kNoteMaxChars));
  TransferDataToWindow();
  m_text->SetFocus();
  // Puts the caret behind the existing note, so typing continues it.
  m_text->SetInsertionPointEnd();
}
