/*
 * Checks the profile form and builds its change request, then turns the result into a box.
 * check_profile_change has to pass first, since the payload is written without further tests. The
 * flags decide both the first word and whether the new password is filled in, so the two agree.
 */
#include "account/profile_change.h"

#include "account/account_host.h"
#include "account/email_shape.h"
#include "common/money_text.h"
#include "net/msg_ids.h"
#include "net/payload.h"

#include <wx/intl.h>

namespace {

// Overwrites the characters in place first, because clear alone need not erase them.
void wipe_text(wxString& s)
{
  for (size_t i = 0; i < s.length(); ++i) s[i] = ' ';
  s.clear();
}

// Works on its own copy, so the password is compared trimmed but sent as typed: " bob1 " equals
// "Bob1" here.
wxString name_key(wxString s)
{
  trim_blanks(s, false);
  trim_blanks(s, true);
  return s.Upper();
}

bool has_digit(const wxString& s)
{
  for (wxUniChar c : s)
    if (c >= '0' && c <= '9') return true;
  return false;
}

}  // namespace

void profile_form_t::wipe()
{
  wipe_text(current_password);
  wipe_text(new_password);
  wipe_text(confirmation);
}

profile_refusal_t check_profile_change(const profile_form_t& f, const wxString& login_name)
{
  // The first failure returns, so the order decides which message is seen. The length test also
  // catches an empty new password.
  if (f.current_password.empty())
    return {_("You MUST enter your current password!"), profile_field::current_password};
  if (f.new_password.length() < 6)
    return {_("New password length cannot be less than 6 characters"), profile_field::new_password};
  if (f.new_password != f.confirmation) return {_("New passwords do not match!"), profile_field::new_password};
  if (!has_digit(f.new_password))
    return {_("The new password must contain at least one numeric character!"), profile_field::new_password};
  if (name_key(f.new_password) == name_key(login_name)) return {_("Invalid password!"), profile_field::new_password};
  if (!email_shape_ok(f.email)) return {_("You must enter a valid e-mail address!"), profile_field::email};
  return {};
}

uint32_t profile_change_flags(const profile_form_t& form)
{
  // A checked form has a new password, which gives 1 | 4 = 5.
  return kProfileEmailFlag | (form.new_password.empty() ? 0 : kProfilePasswordFlag);
}

tableEventIn profile_change_header()
{
  tableEventIn h;
  h.w[0] = MSG_CHANGE_PROFILE;
  return h;
}

std::vector<uint8_t> profile_change_payload(const profile_form_t& form)
{
  CRecordWriter w(kProfileChangeSize);
  const uint32_t flags = profile_change_flags(form);
  // Each offset is the previous one plus its field size: 4 + 33 = 37, 37 + 101 = 138, 138 + 41 =
  // 179, and 179 + 33 = 212, the record size.
  w.put_u32(0, flags);
  w.put_text(4, form.current_password, 33);
  w.put_text(37, form.email, 101);
  w.put_text(138, wxString(), 41);
  w.put_text(179, (flags & kProfilePasswordFlag) ? form.new_password : wxString(), 33);
  return w.data();
}

profile_reply_t profile_change_reply(int32_t result)
{
  // Zero alone means refused; any other value, negative ones too, counts as success.
  if (result == 0)
    return {false, _("Account info change failed.\nPlease go over the values again!"), _("Error"), kAccountBoxError};
  return {true, _("Your account info has been successfully changed"), _("Account Change"), kAccountBoxInfo};
}
