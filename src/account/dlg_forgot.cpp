/*
 * Takes a player name and an e-mail address and ends with wxID_OK only once check_forgot accepts
 * them. The validators tie the two fields to m_name and m_email, and TransferDataFromWindow copies
 * the typed text into them before the check. Sending the request is left to the caller, which
 * reads the strings afterwards.
 */
#include "account/dlg_forgot.h"

#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Forgot Password"), wxTRANSLATE("Player name:"), wxTRANSLATE("E-mail address:"),
    wxTRANSLATE("A new password will be sent to the e-mail address of your account."),
};

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgForgot, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgForgot::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgForgot::OnButton)
wxEND_EVENT_TABLE()

CDlgForgot::CDlgForgot(CMyBase* owner, cause_t cause, CAccountHost& host) : CDlgBase(cause), m_host(host)
{
  set_layout_section("dlgforgot");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Forgot Password"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
}

CDlgForgot::~CDlgForgot() = default;

bool CDlgForgot::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  return true;
}

void CDlgForgot::post_initialize()
{
  m_name_edit = new CMyTextCtrl;
  m_email_edit = new CMyTextCtrl;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"statictext_1", -1, nullptr}, {"statictext_2", -1, nullptr}, {"statictext_3", -1, nullptr},
      {"edit_1", -1, m_name_edit},   {"edit_2", -1, m_email_edit},  {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel}, {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name_edit, m_email_edit, ok, cancel})
    if (!w->GetParent()) own_control(w);

  m_name_edit->SetValidator(player_name_validator(&m_name));
  m_email_edit->SetValidator(email_validator(&m_email));
  TransferDataToWindow();
  m_name_edit->SetFocus();
}

CMyTextCtrl* CDlgForgot::field(forgot_field which) const
{
  // Gives null for a value other than name and email, so a caller has to test the result.
  return which == forgot_field::name ? m_name_edit : which == forgot_field::email ? m_email_edit : nullptr;
}

void CDlgForgot::OnButton(wxCommandEvent& event)
{
  // Cancel leaves before the transfer, so text typed since the last OK does not reach m_name and
  // m_email.
  if (event.GetId() == wxID_CANCEL) {
    EndModal(wxID_CANCEL);
    return;
  }
  TransferDataFromWindow();
  const forgot_refusal_t refusal = check_forgot(m_name, m_email);
  if (!refusal.ok()) {
    m_host.message_box(this, refusal.message, _("Error"), kAccountBoxError);
    // A refusal that names no field shows its message and moves no focus.
    if (CMyTextCtrl* t = field(refusal.focus)) {
      t->SetFocus();
      // The pair -1, -1 selects the whole entry, so that typing replaces it.
      t->set_selection(-1, -1);
    }
    return;
  }
  EndModal(wxID_OK);
}
