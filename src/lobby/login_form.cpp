/*
 * Decides from the form's values alone how the login dialog starts and whether a pressed button
 * may close it; an empty name is reported before an empty password.
 */
#include "lobby/login_form.h"

#include <wx/defs.h>
#include <wx/intl.h>

login_start_t login_start(const login_form_t& form)
{
  return {!form.password.empty(), !form.name.empty()};
}

std::optional<login_refusal_box_t> login_button_check(int button, const login_form_t& form)
{
  if (button != wxID_OK) return std::nullopt;
  if (form.name.empty()) return login_refusal_box_t{_("Player name cannot be empty!"), login_field_t::name};
  if (form.password.empty()) return login_refusal_box_t{_("Password cannot be empty!"), login_field_t::password};
  return std::nullopt;
}
