/*
 * Runs the modal dialog in which a player changes the password. The fields are bound by validators
 * to one form struct, which is checked locally, packed into a payload and sent through the host.
 * The dialog then stays open until the server's record comes back through the waiter registration.
 * A refusal leaves it open for another try, while a success closes it and brings the stored
 * settings and the host's e-mail into line with what was sent.
 */
#include "account/dlg_change_profile.h"

#include "app/settings.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "net/events.h"
#include "net/msg_ids.h"

#include <wx/intl.h>

namespace {

// The texts of the layout section, for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Change Profile"), wxTRANSLATE("Current password:"), wxTRANSLATE("New password:"),
    wxTRANSLATE("Confirm new password:"), wxTRANSLATE("E-mail address:"),
    wxTRANSLATE("Change your password here. The e-mail address stays as it is."),
};

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgChangeProfile, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgChangeProfile::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgChangeProfile::OnButton)
  EVT_SERVER(CDlgChangeProfile::OnServerEvent)
wxEND_EVENT_TABLE()

CDlgChangeProfile::CDlgChangeProfile(CMyBase* owner, cause_t cause, CAccountHost& host)
    : CDlgBase(cause), m_host(host)
{
  set_layout_section("dlgchprofile");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, _("Change Profile"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
  m_waiter = CWaiterRegistration(MSG_CHANGE_PROFILE, this);
}

CDlgChangeProfile::~CDlgChangeProfile()
{
  // Deregister first, so that no answer is routed here while the rest of the dialog is torn down.
  m_waiter.reset();
  m_form.wipe();
}

bool CDlgChangeProfile::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  return true;
}

void CDlgChangeProfile::post_initialize()
{
  m_current = new CMyTextCtrl;
  m_new = new CMyTextCtrl;
  m_confirm = new CMyTextCtrl;
  m_email = new CMyTextCtrl;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  // Ties layout names to controls, and the null name ends the table. The edit numbers don't follow
  // the order on screen: edit_5 is the confirmation and edit_4 the e-mail.
  const ctrl_def_t table[] = {
      {"statictext_1", -1, nullptr}, {"statictext_2", -1, nullptr}, {"statictext_3", -1, nullptr},
      {"statictext_5", -1, nullptr}, {"statictext_6", -1, nullptr}, {"edit_1", -1, m_current},
      {"edit_2", -1, m_new},         {"edit_5", -1, m_confirm},     {"edit_4", -1, m_email},
      {"button_1", wxID_OK, ok},     {"button_2", wxID_CANCEL, cancel}, {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  // A control the layout lacks was never created: it is no child to free.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_current, m_new, m_confirm, m_email, ok, cancel})
    if (!w->GetParent()) own_control(w);

  // Fill the form before TransferDataToWindow, which copies it into the fields. The validators are
  // given the addresses of its members, so m_form must stay in place as long as the controls do.
  m_form = profile_form_t{};
  m_form.email = m_host.email();
  m_current->SetValidator(password_validator(&m_form.current_password));
  m_new->SetValidator(password_validator(&m_form.new_password));
  m_confirm->SetValidator(password_validator(&m_form.confirmation));
  m_email->SetValidator(email_validator(&m_form.email));
  m_email->Enable(false);
  TransferDataToWindow();
  m_current->SetFocus();
}

CMyTextCtrl* CDlgChangeProfile::field(profile_field which) const
{
  // The confirmation box has no case here, so a refusal can't direct the focus to it. For none the
  // result is null and focus_field does nothing.
  switch (which) {
  case profile_field::current_password: return m_current;
  case profile_field::new_password: return m_new;
  case profile_field::email: return m_email;
  case profile_field::none: break;
  }
  return nullptr;
}

void CDlgChangeProfile::focus_field(profile_field which)
{
  if (CMyTextCtrl* t = field(which)) {
    t->SetFocus();
    t->set_selection(-1, -1);
  }
}

void CDlgChangeProfile::OnButton(wxCommandEvent& event)
{
  if (event.GetId() == wxID_CANCEL) {
    EndModal(wxID_CANCEL);
    return;
  }
  // The check and the payload read m_form, not the controls, so the typed text has to be copied
  // over first.
  TransferDataFromWindow();
  const profile_refusal_t refusal = check_profile_change(m_form, m_host.login_name());
  if (!refusal.ok()) {
    m_host.message_box(this, refusal.message, _("Error"), kAccountBoxError);
    focus_field(refusal.focus);
    return;
  }
  std::vector<uint8_t> payload = profile_change_payload(m_form);
  const bool sent = m_host.send(profile_change_header(), payload);
  std::fill(payload.begin(), payload.end(), 0);  // it held the passwords
  if (!sent) {
    m_host.message_box(this, _("Not connected. Nothing was sent."), _("Error"), kAccountBoxError);
    return;
  }
  // Remember what was sent, because the fields can still be edited before the answer arrives.
  // OnServerEvent acts on these copies.
  m_sent_flags = profile_change_flags(m_form);
  m_sent_email = m_form.email;
  ++m_pending;
  debug_print("profile: change sent (flags %u)\n", unsigned(m_sent_flags));
}

// Record 1113: word 1 the result (0 refused); no payload.
void CDlgChangeProfile::OnServerEvent(wxServerEvent& event)
{
  const tableEventOut& h = *event.get_record();
  if (h.msg() != MSG_CHANGE_PROFILE) return;
  // An answer to a request of an earlier dialog is not this dialog's.
  if (m_pending == 0) {
    debug_print("profile: answer %d without a request, ignored\n", h.w[1]);
    return;
  }
  // Counted down before the message box, so a further answer arriving meanwhile meets the right
  // count. One send makes it 1, its answer makes it 0, and another answer is then ignored.
  --m_pending;
  const profile_reply_t reply = profile_change_reply(h.w[1]);
  debug_print("profile: answer %d\n", h.w[1]);
  m_host.message_box(this, reply.text, reply.caption, reply.style);
  if (!reply.success) {
    focus_field(profile_field::current_password);
    return;
  }
  // EndModal only ends the modal loop, so the lines below still run on a live object. They come
  // after the success test because a refused change must leave the settings and the host's e-mail
  // alone.
  EndModal(wxID_OK);
  if (m_sent_flags & kProfilePasswordFlag) settings_set("last_password", wxString(), "registry");
  if (m_sent_flags & kProfileEmailFlag) m_host.set_email(m_sent_email);
  m_form.wipe();
}
