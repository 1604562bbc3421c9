/*
 * Checks the account form, packs it into the account record and translates the result code into a
 * box and a field to focus. check_register comes first and hands back the trimmed referrer, which
 * the caller passes on to create_account_request. Passwords are overwritten on the way: the form's
 * by wipe_passwords, the converted bytes by append_text.
 */
#include "account/register_logic.h"

#include <wx/intl.h>

#include <openssl/crypto.h>

#include <string>

#include "account/country_tables.h"
#include "account/email_shape.h"
#include "common/codepage.h"
#include "common/money_text.h"
#include "net/msg_ids.h"

namespace {

void wipe(wxString& s)
{
  for (size_t i = 0; i < s.length(); ++i) s[i] = ' ';
  s.clear();
}

// Takes the bytes by value so that it owns a copy it can erase. An empty text still writes its
// NUL, which keeps the later fields in their places.
void append_text(std::vector<uint8_t>& p, std::string bytes)
{
  p.insert(p.end(), bytes.begin(), bytes.end());
  p.push_back(0);
  // OPENSSL_cleanse is not optimised away, as a plain fill of a dying buffer could be.
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace

void register_form_t::wipe_passwords()
{
  wipe(password);
  wipe(confirm);
}

register_check_t check_register(const register_form_t& form)
{
  register_check_t r;
  r.referrer = form.referrer;
  trim_blanks(r.referrer, true);
  trim_blanks(r.referrer, false);
  // Returns a copy of r, so anything else the result should carry must be set before the call, as
  // clear_passwords is below.
  auto fail = [&](const wxString& message, register_field focus) {
    r.message = message;
    r.focus = focus;
    return r;
  };
  if (form.name.length() < 3) return fail(_("Player names must have at least 3 characters!"), register_field::name);
  if (form.password.length() < 6)
    return fail(_("Passwords must have at least 6 characters!"), register_field::password);
  if (form.password != form.confirm) {
    r.clear_passwords = true;
    return fail(_("The passwords you entered do not match!"), register_field::password);
  }
  // Both names share one message; the focus goes to the first name when both are empty.
  if (form.first_name.empty() || form.last_name.empty())
    return fail(_("First and last name cannot be empty!"),
                form.first_name.empty() ? register_field::first_name : register_field::last_name);
  if (form.city.empty()) return fail(_("City cannot be empty!"), register_field::city);
  if (form.street.empty()) return fail(_("Street address cannot be empty!"), register_field::street);
  if (form.zip.empty()) return fail(_("Your ZIP (postal) code cannot be empty."), register_field::zip);
  if (!email_shape_ok(form.email)) return fail(_("You must enter a valid e-mail address!"), register_field::email);
  // The referrer is optional. One made of blanks is already empty after trimming and passes.
  if (!r.referrer.empty() && !email_shape_ok(r.referrer))
    return fail(_("You must enter a valid e-mail address!"), register_field::referrer);
  if (!form.adult) return fail(_("You have to be 18 years of age or older\nto play poker !"), register_field::none);
  return r;
}

wxString country_value(int row)
{
  // Row 0 stands in for a bad row, so the country table must hold at least one entry.
  if (row < 0 || row >= int(country_rows.size())) row = 0;
  return wxString::FromUTF8(country_rows[size_t(row)].name) + ":" + country_rows[size_t(row)].code;
}

cashier_request_t create_account_request(const register_form_t& form, const wxString& referrer)
{
  cashier_request_t r;
  r.header.w[0] = MSG_CREATE_ACCOUNT;
  std::vector<uint8_t>& p = r.payload;
  // The record has no offsets or field numbers: a text is known by its position alone, so these
  // calls must keep their order.
  append_text(p, text_to_wire(form.name));
  append_text(p, text_to_wire(form.password));
  append_text(p, text_to_wire(form.email));
  append_text(p, text_to_wire(form.first_name));
  append_text(p, text_to_wire(form.last_name));
  append_text(p, text_to_wire(form.city));
  append_text(p, text_to_wire(form.street));
  append_text(p, codepage_from_text(form.state, codepage_t::cp1250));
  append_text(p, codepage_from_text(country_value(form.country_row), codepage_t::cp1250));
  append_text(p, text_to_wire(form.zip));
  // Uses the parameter, not form.referrer, which may still have blanks around it.
  append_text(p, text_to_wire(referrer));
  return r;
}

register_result_t register_result(uint32_t code)
{
  register_result_t r;
  // Set before the switch, so codes without a box also carry this caption; an empty text is what
  // tells the caller to show nothing.
  r.caption = _("Error");
  switch (code) {
  case 0:
    r.text = _("/center/Thank You! You registration was successful!\nNow you will receive an email containing your "
               "activation code.\nIf you can't find this email in your inbox, also check the spam folder,\nbecause "
               "some free mail providers might be blocking poker related emails.\nProceed to activation?");
    r.caption = _("Success");
    r.style = 1034;
    // Set for success alone, where the text ends in a question and the style is changed to match.
    r.ask_activation = true;
    break;
  case 1:
    r.text = _("Data corruption detected.");
    r.focus = register_field::name;
    break;
  case 3:
    r.text = _("The player name you requested is already taken.\nPlease choose another name.");
    r.focus = register_field::name;
    break;
  case 4:
    r.text = _("The email address you specified is already used by another account.\nIf you have forgotten your "
               "password,\nyou may request another one from the login screen.");
    r.focus = register_field::email;
    break;
  case 5:
    r.text = _("There is no player with the specified referrer email address!");
    r.focus = register_field::referrer;
    break;
  case 6:
    r.text = _("Unknown error. Please contact technical support!");
    r.focus = register_field::name;
    break;
  // A negative word lands here as well: -1 arrives as 4294967295.
  default: break;  // 2 and 7 and above: the form is usable again, nothing shown
  }
  return r;
}
