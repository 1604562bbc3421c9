#include "table/dlg_tpass.h"

#include <wx/intl.h>

#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "ui/modal_stack.h"

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Tournament password"),
    wxTRANSLATE("This tournament is protected by a password.\nPlease enter it to register:"),
    wxTRANSLATE("OK"),
    wxTRANSLATE("Cancel"),
};

constexpr int ID_PASSWORD = 1002;

void wipe(wxString& s)
{
  for (size_t i = 0; i < s.length(); ++i) s[i] = ' ';
  s.clear();
}

}  // namespace

CDlgTPass::CDlgTPass(CMyBase* owner, cause_t cause) : CDlgBase(cause)
{
  set_layout_section("dlgtpass");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Tournament password"), wxDefaultPosition,
         wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "frame");
}

CDlgTPass::~CDlgTPass() { wipe(m_password); }

bool CDlgTPass::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgTPass::post_initialize()
{
  m_ok = new CImageButton;
  m_cancel = new CImageButton;
  m_edit = new CMyTextCtrl;
  const ctrl_def_t table[] = {
      {"statictext_1", -1, nullptr},
      {"button_1", wxID_OK, m_ok},
      {"button_2", wxID_CANCEL, m_cancel},
      {"edit_1", ID_PASSWORD, m_edit},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control the layout lacks was never created: it is no child to free.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_ok, m_cancel, m_edit})
    if (!w->GetParent()) own_control(w);
  // OK and Cancel end the dialog through the base, which transfers the
  // edit's text into the password first; Enter acts as OK.
  m_edit->SetValidator(password_validator(&m_password));
  TransferDataToWindow();
  m_edit->SetFocus();
}

int run_tourney_password_dialog(CMyBase* owner, wxString& password)
{
  // Asked as the player registers for a private tournament.
  CDlgTPass dialog(owner, cause_t::player);
  const int result = show_modal(&dialog, owner);
  if (result == wxID_OK) password = dialog.password();
  return result;
}
