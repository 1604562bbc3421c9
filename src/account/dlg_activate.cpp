/*
 * Asks for a player name and an activation code and sends them as one request over the account
 * link. The overridden hooks set the backdrop and load the controls; validators then carry the
 * text between the two edits and m_name and m_code. OK closes the dialog only after the link has
 * taken the request, while Cancel closes it at once.
 */
#include "account/dlg_activate.h"

#include "account/activate_logic.h"
#include "account/cashier_replies.h"
#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "scene/my_scene.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Account activation"), wxTRANSLATE("Player name:"), wxTRANSLATE("Activation code:"),
    wxTRANSLATE("Type the code that we sent you by e-mail."),
};

constexpr int ID_NAME = 1002;
constexpr int ID_CODE = 1003;

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgActivate, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgActivate::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgActivate::OnButton)
wxEND_EVENT_TABLE()

CDlgActivate::CDlgActivate(CMyBase* owner, cause_t cause, CAccountLink& link) : CDlgBase(cause), m_link(link)
{
  set_layout_section("dlgactivate");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString());
}

CDlgActivate::~CDlgActivate() = default;

bool CDlgActivate::init_background()
{
  // The message box's backdrop, a tile.
  set_background_file(skin_get_path("msg_back.jpg"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_TILE);
  return true;
}

void CDlgActivate::post_initialize()
{
  m_name_edit = new CMyTextCtrl;
  m_code_edit = new CMyTextCtrl;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, nullptr},
      {"statictext_1", -1, nullptr},
      {"statictext_2", -1, nullptr},
      {"statictext_3", -1, nullptr},
      {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel},
      {"edit_1", ID_NAME, m_name_edit},
      {"edit_2", ID_CODE, m_code_edit},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control that load_controls left without a parent is not in the window tree, so wxWidgets
  // would not delete it with the dialog; own_control takes those.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name_edit, m_code_edit, ok, cancel})
    if (!w->GetParent()) own_control(w);
  m_name_edit->SetValidator(player_name_validator(&m_name));
  m_code_edit->SetValidator(free_text_validator(&m_code, 14));
  TransferDataToWindow();
  m_name_edit->SetFocus();
}

void CDlgActivate::OnButton(wxCommandEvent& event)
{
  if (event.GetId() != wxID_OK) {
    EndModal(event.GetId());
    return;
  }
  // The length check and the request below read m_name and m_code, which hold the typed text only
  // after this transfer.
  TransferDataFromWindow();
  // A name of two characters is refused here, one of three goes on. The dialog stays open with the
  // focus back in the name.
  if (m_name.length() < 3) {
    m_link.message_box(this, _("Player names must have at least 3 characters!"), _("Error"), CASHIER_STYLE_ERROR);
    m_name_edit->SetFocus();
    return;
  }
  // A record that did not go out leaves the dialog open with what was typed.
  if (!m_link.send(verify_email_request(m_name, activation_code_value(m_code)))) {
    m_link.message_box(this, _("Not connected. Nothing was sent."), _("Error"), CASHIER_STYLE_ERROR);
    return;
  }
  EndModal(wxID_OK);
}
