#include "login_dialog.h"

#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/static_text.h"
#include "ui/dialog_layout.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

namespace {

int g_instances = 0;

// The texts the layout section names, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Login"),   wxTRANSLATE("Account"),          wxTRANSLATE("Player name:"),
    wxTRANSLATE("Password:"), wxTRANSLATE("Remember password"), wxTRANSLATE("OK"),
    wxTRANSLATE("Cancel"),  wxTRANSLATE("Sign up"),          wxTRANSLATE("Activate account"),
    wxTRANSLATE("Forgot password"),
};

constexpr int ID_NAME = 1003;
constexpr int ID_PASSWORD = 1004;
constexpr int ID_REMEMBER = 1002;

// Player names and passwords: at most `max` characters, none of ' " \ %.
class CLoginValidator : public wxValidator {
public:
  explicit CLoginValidator(size_t max) : m_max(max) { Bind(wxEVT_CHAR, &CLoginValidator::on_char, this); }
  wxObject* Clone() const override { return new CLoginValidator(m_max); }
  bool Validate(wxWindow*) override { return true; }
  bool TransferToWindow() override { return true; }
  bool TransferFromWindow() override { return true; }

private:
  void on_char(wxKeyEvent& event)
  {
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || c < 32 || c == 127) {
      event.Skip();
      return;
    }
    auto* text = dynamic_cast<wxTextCtrl*>(GetWindow());
    if (c == '\'' || c == '"' || c == '\\' || c == '%') return;
    if (text) {
      long from = 0, to = 0;
      text->GetSelection(&from, &to);
      if (text->GetValue().length() - size_t(to - from) >= m_max) return;
    }
    event.Skip();
  }
  size_t m_max;
};

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgLogin, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_REGISTER, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_ACTIVATE, CDlgLogin::OnButton)
  EVT_BUTTON(ID_LOGIN_FORGOT, CDlgLogin::OnButton)
wxEND_EVENT_TABLE()

CDlgLogin::CDlgLogin(CMyBase* owner, const login_form_t& form) : m_form(form)
{
  ++g_instances;
  set_layout_section("dlglogin");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Login"));
}

CDlgLogin::~CDlgLogin() { --g_instances; }

int CDlgLogin::get_instance_count() { return g_instances; }

bool CDlgLogin::init_background()
{
  set_background_file(skin_get_path("login.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE);
  return true;
}

void CDlgLogin::post_initialize()
{
  const ini_file_t& file = dialog_layout_file();
  const auto field = [&](const char* key, const char* name) {
    return get_ctrl_field(get_layout_value(file, "dlglogin", key), name, wxString());
  };
  const auto rect = [&](const char* key) { return parse_rect(field(key, "rect")); };
  const auto label = [&](const char* key) {
    const wxString raw = field(key, "label");
    return raw.empty() ? raw : unescape_text(wxGetTranslation(raw));
  };

  auto* group = new CMyStaticGroup(&get_scene());
  const wxRect g = rect("staticgroup_1");
  group->Create(this, wxID_ANY, g.GetPosition(), g.GetSize(), label("staticgroup_1"));
  group->Show(true);
  m_group.reset(group);
  for (int i = 0; i < 2; ++i) {
    const char* key = i == 0 ? "statictext_1" : "statictext_2";
    auto* text = new CMyStaticText(&get_scene());
    const wxRect r = rect(key);
    text->Create(this, wxID_ANY, label(key), r.GetPosition(), r.GetSize(), ST_ALIGN_RIGHT, "static");
    text->Show(true);
    m_labels[size_t(i)].reset(text);
  }

  const wxRect rn = rect("edit_1");
  auto* name = new wxTextCtrl(this, ID_NAME, m_form.name, rn.GetPosition(), rn.GetSize(), wxBORDER_SIMPLE);
  name->SetValidator(CLoginValidator(19));
  name->SetMaxLength(19);
  const wxRect rp = rect("edit_2");
  auto* password =
      new wxTextCtrl(this, ID_PASSWORD, m_form.password, rp.GetPosition(), rp.GetSize(), wxBORDER_SIMPLE | wxTE_PASSWORD);
  password->SetValidator(CLoginValidator(31));
  password->SetMaxLength(31);
  m_name_edit = name;
  m_password_edit = password;

  m_remember = new CImageButton;
  const wxRect rc = rect("checkbox_1");
  m_remember->Create(this, ID_REMEMBER, rc.GetPosition(), rc.GetSize(), label("checkbox_1"));
  m_remember->load_skin("default", 1);

  static const struct {
    const char* key;
    int id;
  } buttons[] = {{"button_1", wxID_OK},
                 {"button_2", wxID_CANCEL},
                 {"button_3", ID_LOGIN_REGISTER},
                 {"button_4", ID_LOGIN_ACTIVATE},
                 {"button_5", ID_LOGIN_FORGOT}};
  for (const auto& b : buttons) {
    auto* button = new CImageButton;
    const wxRect r = rect(b.key);
    button->Create(this, b.id, r.GetPosition(), r.GetSize(), label(b.key));
    button->load_skin("default", 0);
  }

  const login_start_t start = login_start(m_form);
  m_remember->set_checked(start.remember, false);
  wxTextCtrl* focus = start.focus_password ? password : name;
  focus->SetFocus();
  focus->SelectAll();
}

login_form_t CDlgLogin::get_form() const
{
  login_form_t form = m_form;
  if (m_name_edit) form.name = m_name_edit->GetValue();
  if (m_password_edit) form.password = m_password_edit->GetValue();
  if (m_remember) form.remember = m_remember->is_checked();
  return form;
}

void CDlgLogin::OnButton(wxCommandEvent& event)
{
  const login_form_t form = get_form();
  if (const auto refusal = login_button_check(event.GetId(), form)) {
    my_message_box(this, refusal->text, _("Error"), MB_ICON_ERR);
    wxTextCtrl* focus = refusal->focus == login_field_t::name ? m_name_edit : m_password_edit;
    if (focus) focus->SetFocus();
    return;
  }
  m_form = form;
  EndModal(event.GetId());
}
