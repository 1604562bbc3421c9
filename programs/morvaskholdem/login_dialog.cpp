/*
 * Runs the login box on its own copy of the caller's form. The constructor takes the copy,
 * post_initialize builds the controls and fills them from it, and OnButton collects what was
 * typed, has it checked and ends the dialog with the pressed button's id. The control pointers are
 * null until post_initialize has run, so get_form must not be called earlier. It reads the
 * controls themselves, so text that no button accepted shows up in it too.
 */
#include "login_dialog.h"

#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"

#include <wx/intl.h>

namespace {

int g_instances = 0;

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Login"),     wxTRANSLATE("Account"),           wxTRANSLATE("Player name:"),
    wxTRANSLATE("Password:"), wxTRANSLATE("Remember password"), wxTRANSLATE("OK"),
    wxTRANSLATE("Cancel"),    wxTRANSLATE("Sign up"),           wxTRANSLATE("Activate account"),
    wxTRANSLATE("Forgot password"),
};

constexpr int ID_NAME = 1003;
constexpr int ID_PASSWORD = 1004;
constexpr int ID_REMEMBER = 1002;

}  // namespace

// Cancel has no entry here, so it goes on to the base class's handling and skips the checks in
// OnButton.
wxBEGIN_EVENT_TABLE(CDlgLogin, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_REGISTER, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_ACTIVATE, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_FORGOT, CDlgLogin::OnButton)
wxEND_EVENT_TABLE()

CDlgLogin::CDlgLogin(CMyBase* owner, cause_t cause, const login_form_t& form) : CDlgBase(cause), m_form(form)
{
  ++g_instances;
  set_layout_section("dlglogin");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Login"));
}

CDlgLogin::~CDlgLogin()
{
  // Wipe the dialog's copy of the password.
  for (size_t i = 0; i < m_form.password.length(); ++i) m_form.password[i] = ' ';
  --g_instances;
}

int CDlgLogin::get_instance_count() { return g_instances; }

bool CDlgLogin::init_background()
{
  set_background_file(skin_get_path("login.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgLogin::post_initialize()
{
  m_name_edit = new CMyTextCtrl;
  m_password_edit = new CMyTextCtrl;
  m_remember = new CImageButton;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  auto* sign_up = new CImageButton;
  auto* activate = new CImageButton;
  auto* forgot = new CImageButton;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, nullptr},
      {"edit_1", ID_NAME, m_name_edit},
      {"edit_2", ID_PASSWORD, m_password_edit},
      {"checkbox_1", ID_REMEMBER, m_remember},
      {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel},
      {"button_3", ID_LOGIN_REGISTER, sign_up},
      {"button_4", ID_LOGIN_ACTIVATE, activate},
      {"button_5", ID_LOGIN_FORGOT, forgot},
      {"statictext_1", -1, nullptr},
      {"statictext_2", -1, nullptr},
      {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control the layout lacks was never created: it is no child to free.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_name_edit, m_password_edit, m_remember, ok, cancel, sign_up,
                                                      activate, forgot})
    if (!w->GetParent()) own_control(w);

  // The validators get the addresses of m_form's own fields, so they must be in place before
  // TransferDataToWindow, which fills the child controls through them.
  m_name_edit->SetValidator(player_name_validator(&m_form.name));
  m_password_edit->SetValidator(password_validator(&m_form.password));
  const login_start_t start = login_start(m_form);
  // The box gets no validator here: its state is set by hand now and read by hand in get_form.
  m_remember->set_checked(start.remember, false);
  TransferDataToWindow();
  CMyTextCtrl* focus = start.focus_password ? m_password_edit : m_name_edit;
  focus->SetFocus();
  focus->set_selection(-1, -1);
}

login_form_t CDlgLogin::get_form() const
{
  // Starting from m_form keeps the caller's values in any field that has no control here.
  login_form_t form = m_form;
  form.name = m_name_edit->get_value();
  form.password = m_password_edit->get_value();
  form.remember = m_remember->is_checked();
  return form;
}

void CDlgLogin::OnButton(wxCommandEvent& event)
{
  TransferDataFromWindow();
  const login_form_t form = get_form();
  if (const auto refusal = login_button_check(event.GetId(), form)) {
    my_message_box(this, refusal->text, _("Error"), MB_ICON_ERR, cause_t::player);
    (refusal->focus == login_field_t::name ? m_name_edit : m_password_edit)->SetFocus();
    return;
  }
  // The accepted form is copied back whole, which also brings over the remember flag that no
  // validator carries.
  m_form = form;
  EndModal(event.GetId());
}
