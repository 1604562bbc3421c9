// The login dialog's decisions, apart from its window: what it starts with
// (remember box, which field takes the focus) and whether OK may end it.
#pragma once

#include <wx/string.h>

#include <optional>

// The dialog's values: in from the settings, out to the lobby.
struct login_form_t {
  wxString name;
  wxString password;
  bool remember = false;
};

// End codes of the login dialog besides OK (5100) and Cancel (5101).
inline constexpr int ID_LOGIN_REGISTER = 201;
inline constexpr int ID_LOGIN_ACTIVATE = 202;
inline constexpr int ID_LOGIN_FORGOT = 203;

// The start: the remember box is ticked when a password was remembered;
// the focus goes to the password when a name is known.
struct login_start_t {
  bool remember = false;
  bool focus_password = false;
  bool operator==(const login_start_t&) const = default;
};
login_start_t login_start(const login_form_t& form);

// Which field an error points at.
enum class login_field_t { name, password };
struct login_refusal_box_t {
  wxString text;  // captioned "Error"
  login_field_t focus = login_field_t::name;
};
// A button of the dialog: nothing when it may end the dialog, else the box
// to show. Only OK needs both fields; the leave buttons always end it.
std::optional<login_refusal_box_t> login_button_check(int button, const login_form_t& form);
