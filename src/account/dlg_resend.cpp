/*
 * Asks for an e-mail address, sends the request for a new activation message and keeps the dialog
 * disabled while it waits. OnButton starts the wait once the send has succeeded; the server's
 * record, a lost connection or a report from m_reply_watch ends it. Each of these goes through
 * set_waiting, and of the three only a successful record closes the dialog.
 */
#include "account/dlg_resend.h"

#include "account/forgot_resend.h"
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
    wxTRANSLATE("Resend activation code"), wxTRANSLATE("Activation code"),
    wxTRANSLATE("Your e-mail address:"),
};

}  // namespace

wxBEGIN_EVENT_TABLE(CDlgResend, CDlgBase)
  EVT_BUTTON(wxID_OK, CDlgResend::OnButton)
  EVT_BUTTON(wxID_CANCEL, CDlgResend::OnButton)
  EVT_SERVER(CDlgResend::OnServerEvent)
  EVT_POKER(POKER_EVT_DISCONNECTED, CDlgResend::OnPokerEvent)
wxEND_EVENT_TABLE()

CDlgResend::CDlgResend(CMyBase* owner, cause_t cause, CAccountHost& host) : CDlgBase(cause), m_host(host)
{
  set_layout_section("dlgresend");
  Create(owner ? owner->get_window() : nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE, "frame");
  m_waiter = CWaiterRegistration(MSG_RESEND_ACTIVATION, this);
}

CDlgResend::~CDlgResend() { m_waiter.reset(); }

bool CDlgResend::init_background()
{
  set_background_file(skin_get_path("msg_back.jpg"));
  return true;
}

void CDlgResend::post_initialize()
{
  m_email = new CMyTextCtrl;
  auto* ok = new CImageButton;
  auto* cancel = new CImageButton;
  const ctrl_def_t table[] = {
      {"staticgroup_1", -1, nullptr}, {"statictext_1", -1, nullptr}, {"button_1", wxID_OK, ok},
      {"button_2", wxID_CANCEL, cancel}, {"edit_1", -1, m_email},   {nullptr, -1, nullptr},
  };
  load_controls(*this, table);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_email, ok, cancel})
    if (!w->GetParent()) own_control(w);
  m_email->SetFocus();
  // No variable is bound here, so the address is read from the field when it is needed.
  m_email->SetValidator(email_validator(nullptr));
}

void CDlgResend::select_email()
{
  m_email->SetFocus();
  m_email->set_selection(-1, -1);
}

void CDlgResend::set_waiting(bool on)
{
  // The flag, the reply watch and the enabled state change together here. Disabling the dialog
  // without starting the watch could leave it locked if no answer came.
  m_waiting = on;
  if (on) m_reply_watch.start();
  else m_reply_watch.stop();
  Enable(!on);
}

void CDlgResend::on_no_reply()
{
  // A report that comes after the wait has ended is ignored.
  if (!m_waiting) return;
  debug_print("resend: no answer\n");
  // The dialog is enabled before select_email, because a field of a disabled window cannot take
  // the focus.
  set_waiting(false);
  m_host.message_box(this, unanswered_request_text(), _("Error"), kAccountBoxError);
  select_email();
}

void CDlgResend::OnButton(wxCommandEvent& event)
{
  if (event.GetId() == wxID_CANCEL) {
    EndModal(wxID_CANCEL);
    return;
  }
  if (m_waiting) return;
  TransferDataFromWindow();
  const wxString typed = m_email->get_value();
  const wxString refusal = check_resend(typed);
  if (!refusal.empty()) {
    m_host.message_box(this, refusal, _("Error"), kAccountBoxError);
    select_email();
    return;
  }
  // The wait has not begun at this point, so a failed send has no state to undo.
  if (!m_host.send(resend_activation_header(), resend_activation_payload(typed))) {
    m_host.message_box(this, _("Not connected. Nothing was sent."), _("Error"), kAccountBoxError);
    select_email();
    return;
  }
  set_waiting(true);
}

// Record 71: word 1 the result (0: no account with that address); no payload.
void CDlgResend::OnServerEvent(wxServerEvent& event)
{
  const tableEventOut& h = *event.get_record();
  if (h.msg() != MSG_RESEND_ACTIVATION) return;
  // This also stops the watch, so that it does not report a missing answer while the result box is
  // open.
  set_waiting(false);
  // The dialog was disabled during the wait, so the field still holds the address typed for the
  // request.
  const resend_reply_t reply = resend_activation_reply(h.w[1], m_email->get_value());
  debug_print("resend: answer %d\n", h.w[1]);
  m_host.message_box(this, reply.text, reply.caption, reply.style);
  if (reply.success) {
    EndModal(wxID_OK);
    return;
  }
  select_email();
}

// The link dropped: no answer will come to the request.
void CDlgResend::OnPokerEvent(wxPokerEvent& event)
{
  // A disconnection with no request out changes nothing in this dialog.
  if (event.get_code() != POKER_EVT_DISCONNECTED || !m_waiting) return;
  debug_print("resend: link lost while waiting\n");
  set_waiting(false);
  select_email();
}
