// The login dialog's start state and its OK rules.
#include "lobby/login_form.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace {

TEST(LoginForm, StartsWithTheRememberedValues)
{
  // The first expected flag follows a remembered password, the second a remembered name, each on
  // its own: a password without a name gives {true, false}.
  const struct {
    const char* name;
    const char* password;
    login_start_t want;
  } cases[] = {
      {"ana", "", {false, true}},  // a name: the password is typed next
      {"", "", {false, false}},
      {"ana", "pw", {true, true}},
      {"", "pw", {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password);
    EXPECT_EQ(login_start({c.name, c.password, false}), c.want);
  }
}

TEST(LoginForm, OnlyOkNeedsBothFields)
{
  // An empty result means no complaint. The empty form lacks both fields but reports the name
  // first, so reaching the password message takes a form with a name.
  const login_form_t empty{}, no_password{"ana", "", false}, both{"ana", "pw", false};
  const auto name_box = login_button_check(wxID_OK, empty);
  ASSERT_TRUE(name_box);
  EXPECT_EQ(name_box->text, "Player name cannot be empty!");
  EXPECT_EQ(name_box->focus, login_field_t::name);
  const auto password_box = login_button_check(wxID_OK, no_password);
  ASSERT_TRUE(password_box);
  EXPECT_EQ(password_box->text, "Password cannot be empty!");
  EXPECT_EQ(password_box->focus, login_field_t::password);
  EXPECT_FALSE(login_button_check(wxID_OK, both));
  // These buttons do not log in, so even an empty form passes.
  for (int leave : {ID_LOGIN_REGISTER, ID_LOGIN_ACTIVATE, ID_LOGIN_FORGOT, int(wxID_CANCEL)}) {
    SCOPED_TRACE(leave);
    EXPECT_FALSE(login_button_check(leave, empty));
  }
}

}  // namespace
