// The account dialogs' checks and records without windows: the e-mail
// shape, the profile change (order of its checks, record 1113 byte for
// byte, its reply), the forgotten password (1083) and the activation resend
// (71), the birth date lists and checks.
#include "account/birth_date.h"
#include "account/email_shape.h"
#include "account/forgot_resend.h"
#include "account/profile_change.h"
#include "common/codepage.h"
#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Payloads are compared as std::string because it keeps embedded zero bytes, so a single
// comparison covers length, text and padding.
std::string bytes_of(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
// field() passes its width minus the text's length here. That count is unsigned, so an expected
// text longer than its field would wrap it to a huge number instead of cutting the text.
std::string zeros(size_t n) { return std::string(n, '\0'); }
// A text field of `width` bytes: the text, then zeros.
std::string field(const std::string& text, size_t width) { return text + zeros(width - text.size()); }

TEST(EmailShape, Table)
{
  // The rows show that a dot must follow the "@" with at least one character after that dot, while
  // nothing is needed in front of the "@": "@.x" passes, "@." and "ana@example." do not.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"ana@example.com", true}, {"a@b.c", true},          {"@.x", true},   {"a.b@c.d.e", true},
      {"ana@example", false},    {"ana@example.", false},  {"ana.b@com", false},  // the only "." before "@"
      {"anaexample.com", false}, {"", false},              {"@.", false},
  };
  for (const auto& c : cases) EXPECT_EQ(email_shape_ok(wxString::FromUTF8(c.text)), c.ok) << c.text;
}

profile_form_t form(const char* current, const char* fresh, const char* confirm, const char* email)
{
  profile_form_t f;
  f.current_password = current;
  f.new_password = fresh;
  f.confirmation = confirm;
  f.email = email;
  return f;
}

TEST(ProfileChange, ChecksRunInOrderAndNameTheField)
{
  // From the mismatch row on, each row satisfies the checks that the rows above it failed, so its
  // message shows which check comes next. "abcdef1" against "abcdeF1" is long enough and differs
  // in case alone.
  const struct {
    profile_form_t f;
    const char* message;
    profile_field focus;
  } cases[] = {
      // An empty current password first, whatever else is wrong.
      {form("", "abc", "xyz", "bad"), "You MUST enter your current password!", profile_field::current_password},
      // Five characters are too few even with a digit; none at all too.
      {form("old1", "abcd1", "abcd1", "a@b.c"), "New password length cannot be less than 6 characters",
       profile_field::new_password},
      {form("old1", "", "", "a@b.c"), "New password length cannot be less than 6 characters",
       profile_field::new_password},
      {form("old1", "abcdef1", "abcdeF1", "a@b.c"), "New passwords do not match!", profile_field::new_password},
      {form("old1", "abcdef", "abcdef", "a@b.c"), "The new password must contain at least one numeric character!",
       profile_field::new_password},
      // The login name in another case and with blanks around is refused.
      {form("old1", " NAME1\t", " NAME1\t", "a@b.c"), "Invalid password!", profile_field::new_password},
      // A stored address of the wrong shape cannot be sent.
      {form("old1", "secret7", "secret7", "ana@example"), "You must enter a valid e-mail address!",
       profile_field::email},
      {form("old1", "secret7", "secret7", "ana@example.com"), "", profile_field::none},
  };
  for (const auto& c : cases) {
    // The login name is "name1", which the entry " NAME1\t" equals once blanks and case are
    // ignored. An accepted form comes back as an empty message with no field to focus.
    const profile_refusal_t r = check_profile_change(c.f, "name1");
    EXPECT_EQ(r.message, c.message) << c.f.new_password;
    EXPECT_EQ(r.focus, c.focus) << c.f.new_password;
  }
}

// The record is flags (4 bytes at 0), current password (33 at 4), e-mail (101 at 37), a zero block
// (41 at 138) and new password (33 at 179), together 212 bytes.
TEST(ProfileChange, RecordIs212BytesAtTheFixedOffsets)
{
  const tableEventIn h = profile_change_header();
  EXPECT_EQ(h.w[0], MSG_CHANGE_PROFILE);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(h.w[i], 0);

  profile_form_t f = form("old pw1", "n3wpass", "n3wpass", "ana@example.com");
  // The value 5 is flag 1 plus flag 4. The second case below shows that 4 is set only when a new
  // password is given.
  EXPECT_EQ(profile_change_flags(f), 5u);
  // The explicit length 4 is needed: built from the bare literal, the string would end at the
  // first zero byte and hold one byte instead of four. The flags travel with their low byte first.
  const std::string with_new = std::string("\x05\0\0\0", 4) + field("old pw1", 33) + field("ana@example.com", 101) +
                               zeros(41) + field("n3wpass", 33);
  // This checks the expected string itself, so a wrong width in the test is told apart from a
  // wrong payload.
  ASSERT_EQ(with_new.size(), kProfileChangeSize);
  EXPECT_EQ(bytes_of(profile_change_payload(f)), with_new);

  // Without a new password only flag 1, and its field stays empty.
  f.new_password.clear();
  EXPECT_EQ(profile_change_flags(f), 1u);
  const std::string without = std::string("\x01\0\0\0", 4) + field("old pw1", 33) + field("ana@example.com", 101) +
                              zeros(41) + zeros(33);
  EXPECT_EQ(bytes_of(profile_change_payload(f)), without);

  // The longest entries the fields take fit with their NUL.
  f = form(std::string(31, 'p').c_str(), std::string(31, 'n').c_str(), "", (std::string(97, 'e') + "@b").c_str());
  const std::vector<uint8_t> full = profile_change_payload(f);
  // An ASSERT, because the indexes below would read outside a shorter vector.
  ASSERT_EQ(full.size(), kProfileChangeSize);
  // 31 characters fill bytes 4 to 34, so byte 35 is the terminator.
  EXPECT_EQ(full[4 + 31], 0);
  // The address is 97 letters plus "@b", 99 characters. Its "b" therefore lands at 37 + 98 = 135
  // and the NUL at 136, still inside the field that ends at 137.
  EXPECT_EQ(full[37 + 98], 'b');
  EXPECT_EQ(full[37 + 99], 0);
  EXPECT_EQ(full[179 + 30], 'n');
  // Byte 179 + 32 = 211 is the last one of the record.
  EXPECT_EQ(full[179 + 32], 0);

  f.wipe();
  EXPECT_TRUE(f.current_password.empty() && f.new_password.empty() && f.confirmation.empty());
}

TEST(ProfileChange, ReplyTexts)
{
  const profile_reply_t refused = profile_change_reply(0);
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.text, "Account info change failed.\nPlease go over the values again!");
  EXPECT_EQ(refused.caption, "Error");
  EXPECT_EQ(refused.style, 516);
  // Any non-zero code counts as success, negative ones too; only 0 is a refusal.
  for (int32_t ok : {1, -1, 7}) {
    const profile_reply_t r = profile_change_reply(ok);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.text, "Your account info has been successfully changed");
    EXPECT_EQ(r.caption, "Account Change");
    EXPECT_EQ(r.style, 4);
  }
}

TEST(ForgotPassword, ChecksAndRecordKeepTheEntriesAsTyped)
{
  EXPECT_EQ(check_forgot("ab", "no address").focus, forgot_field::name);  // the name comes first
  EXPECT_EQ(check_forgot("ab", "no address").message, "Player names must have at least 3 characters!");
  EXPECT_EQ(check_forgot("abc", "ana@example").focus, forgot_field::email);
  EXPECT_EQ(check_forgot("abc", "ana@example").message, "You must enter a valid e-mail address!");
  EXPECT_TRUE(check_forgot(" ab", "ana@example.com").ok());  // blanks count as typed

  const tableEventIn h = forgot_password_header();
  EXPECT_EQ(h.w[0], MSG_FORGOT_PASSWORD);
  // The length is 5 + 1 + 15 + 1 = 22: each text is followed by its own NUL, and the blanks around
  // the name are kept. Without the count the string would stop after the name.
  EXPECT_EQ(bytes_of(forgot_password_payload(" ana ", "ana@example.com")),
            std::string(" ana \0ana@example.com\0", 22));
}

TEST(ResendActivation, AddressIsStrippedForCheckAndRecordButQuotedAsTyped)
{
  EXPECT_EQ(resend_address(" \tana@example.com \t"), "ana@example.com");
  EXPECT_TRUE(check_resend("  ana@example.com\t").empty());
  EXPECT_EQ(check_resend("  ana@example  "), "You must enter a valid e-mail address!");
  // An entry of blanks strips to nothing and gets the same message as a malformed address.
  EXPECT_EQ(check_resend(" \t "), "You must enter a valid e-mail address!");

  EXPECT_EQ(resend_activation_header().w[0], MSG_RESEND_ACTIVATION);
  const std::vector<uint8_t> payload = resend_activation_payload("  ana@example.com\t");
  EXPECT_EQ(bytes_of(payload), std::string("ana@example.com\0", 16));  // one byte more than the address

  const resend_reply_t ok = resend_activation_reply(1, " ana@example.com ");
  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.text, "We have successfully resent your activation code to ' ana@example.com '.");
  EXPECT_EQ(ok.caption, "Success");
  EXPECT_EQ(ok.style, 4);
  const resend_reply_t none = resend_activation_reply(0, "x");
  EXPECT_FALSE(none.success);
  EXPECT_EQ(none.text, "We couldn't find this email address in our database!");
  EXPECT_EQ(none.caption, "Error");
  EXPECT_EQ(none.style, 516);
}

TEST(BirthDate, YearsFollowTheServerClock)
{
  // The newest year offered is the base year less 18, here 2008 - 18 = 1990, and 90 entries reach
  // down to 1990 - 89 = 1901.
  const wxArrayString y2008 = birth_years(birth_base_year(1215000000));  // July 2008
  ASSERT_EQ(y2008.size(), 90u);
  EXPECT_EQ(y2008[0], "1990");
  EXPECT_EQ(y2008[89], "1901");
  // A server time of 0 gives the fixed base year 2007, not 1970, so the list then starts at 1989.
  EXPECT_EQ(birth_base_year(0), 2007);
  const wxArrayString none = birth_years(birth_base_year(0));
  EXPECT_EQ(none[0], "1989");
  EXPECT_EQ(none[89], "1900");
  EXPECT_EQ(birth_months().size(), 12u);
  EXPECT_EQ(birth_months()[6], "7");
  EXPECT_EQ(birth_days().size(), 31u);
  EXPECT_EQ(birth_days()[30], "31");
}

TEST(BirthDate, ChecksInOrderAndTheResult)
{
  // The date is checked first, then the phone number, then the confirmation. The second row lacks
  // all three and gets the date message; the third lacks the last two and gets the phone message.
  const struct {
    const char *year, *month, *day, *phone;
    bool confirmed;
    const char* message;
  } cases[] = {
      {"1980", "7", "", "0721", true, "Please select your birth date!"},
      {"", "", "", "", false, "Please select your birth date!"},
      {"1980", "7", "3", "", false, "Please enter your phone number!"},
      {"1980", "7", "3", "0721", false, "You must confirm the correctness of your data!"},
      {"1980", "2", "31", "0721", true, ""},  // no calendar check: the server's job
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_birth_date(c.year, c.month, c.day, c.phone, c.confirmed), c.message) << c.day << c.phone;
  // The parts are joined as picked, without leading zeros.
  EXPECT_EQ(birth_date_text("1980", "7", "3"), "1980-7-3");
}

}  // namespace
