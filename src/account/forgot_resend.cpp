/*
 * Checks form input and turns it into records, without touching windows or the connection. Each
 * request has a header, with the message id in word 0, and a payload of text fields that are built
 * separately. The resend check and the resend payload both go through resend_address(), so the
 * address tested is the address sent.
 */
#include "account/forgot_resend.h"

#include "account/account_host.h"
#include "account/email_shape.h"
#include "common/money_text.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

forgot_refusal_t check_forgot(const wxString& name, const wxString& email)
{
  // The name is tested first, so with two bad fields the player hears about the name. "ab" is
  // refused, "abc" passes.
  if (name.length() <= 2) return {_("Player names must have at least 3 characters!"), forgot_field::name};
  if (!email_shape_ok(email)) return {_("You must enter a valid e-mail address!"), forgot_field::email};
  return {};
}

tableEventIn forgot_password_header()
{
  tableEventIn h;
  h.w[0] = MSG_FORGOT_PASSWORD;
  return h;
}

std::vector<uint8_t> forgot_password_payload(const wxString& name, const wxString& email)
{
  CRecordWriter w;
  w.append_text(name);
  w.append_text(email);
  return w.data();
}

wxString resend_address(const wxString& typed)
{
  wxString s = typed;
  trim_blanks(s, true);
  trim_blanks(s, false);
  return s;
}

wxString check_resend(const wxString& typed)
{
  return email_shape_ok(resend_address(typed)) ? wxString() : _("You must enter a valid e-mail address!");
}

tableEventIn resend_activation_header()
{
  tableEventIn h;
  h.w[0] = MSG_RESEND_ACTIVATION;
  return h;
}

std::vector<uint8_t> resend_activation_payload(const wxString& typed)
{
  CRecordWriter w;
  w.append_text(resend_address(typed));
  return w.data();
}

resend_reply_t resend_activation_reply(int32_t result, const wxString& field_text)
{
  // Any result other than 0 counts as success.
  if (result == 0)
    return {false, _("We couldn't find this email address in our database!"), _("Error"), kAccountBoxError};
  return {true, wxString::Format(_("We have successfully resent your activation code to '%s'."), escape_markup(field_text)),
          _("Success"), kAccountBoxInfo};
}
