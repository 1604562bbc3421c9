/*
 * Covers the account registration path: checking the form, building the create-account record,
 * reading the server's result code, and then the e-mail activation. The tests start from one valid
 * form and spoil it field by field. The record tests compare exact bytes, so the order of texts
 * and their code pages are fixed here. The wire code page is global state, which is why tests that
 * build records set it first. Country rows, found by name, supply the code sent with the country
 * and the list of states.
 */
#include "account/activate_logic.h"
#include "account/country_tables.h"
#include "account/email_shape.h"
#include "account/register_logic.h"

#include "common/codepage.h"
#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EmailShape, Table)
{
  // The cases fit a loose rule: an at sign, then later a dot that is not the last character.
  // Nothing is needed in front, so "@.x" passes, while "ana.b@example" fails because its only dot
  // comes before the sign.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"ana@example.com", true}, {"a@b.c", true},      {"@.x", true},         {"a.b@c.d", true},
      {"ana@example", false},    {"ana@example.", false}, {"ana.b@example", false}, {"example.com", false},
      {"", false},               {"@.", false},        {".@", false},
  };
  for (const auto& c : cases) EXPECT_EQ(email_shape_ok(wxString::FromUTF8(c.text)), c.ok) << c.text;
}

// Passes every check as it stands, so a test that spoils one field knows which one caused the
// message. The referrer stays empty, and the record tests fill in country and state themselves.
register_form_t valid_form()
{
  register_form_t f;
  f.name = "ana";
  f.password = "secret";
  f.confirm = "secret";
  f.first_name = "Ana";
  f.last_name = "Pop";
  f.street = "Str. Lunga 5";
  f.city = "Cluj";
  f.zip = "400001";
  f.email = "ana@example.com";
  f.adult = true;
  return f;
}

TEST(RegisterChecks, OrderAndFocus)
{
  // The rows below keep a plain pointer into this string, so it must be a named object that lives
  // as long as the table.
  const wxString kEmail = "You must enter a valid e-mail address!";
  // Each row spoils a fresh valid form. Rows with several faults pin the order of the checks: the
  // name is reported before the password and the age, and the city before the street. The
  // five-letter password is set in both fields so that a mismatch cannot be the cause. Either
  // missing name gives the same message, and only the focus tells which one it was.
  const struct {
    const char* what;
    void (*change)(register_form_t&);
    const char* message;  // null: passes
    register_field focus;
  } cases[] = {
      {"valid", [](register_form_t&) {}, nullptr, register_field::none},
      {"two-letter name before everything else",
       [](register_form_t& f) {
         f.name = "an";
         f.password = "x";
         f.adult = false;
       },
       "Player names must have at least 3 characters!", register_field::name},
      {"five-letter password",
       [](register_form_t& f) { f.password = f.confirm = "12345"; }, "Passwords must have at least 6 characters!",
       register_field::password},
      {"mismatch", [](register_form_t& f) { f.confirm = "secreT"; }, "The passwords you entered do not match!",
       register_field::password},
      {"no first name", [](register_form_t& f) { f.first_name.clear(); }, "First and last name cannot be empty!",
       register_field::first_name},
      {"no last name", [](register_form_t& f) { f.last_name.clear(); }, "First and last name cannot be empty!",
       register_field::last_name},
      {"no city before no street",
       [](register_form_t& f) {
         f.city.clear();
         f.street.clear();
       },
       "City cannot be empty!", register_field::city},
      {"no street", [](register_form_t& f) { f.street.clear(); }, "Street address cannot be empty!",
       register_field::street},
      {"no zip", [](register_form_t& f) { f.zip.clear(); }, "Your ZIP (postal) code cannot be empty.",
       register_field::zip},
      {"e-mail ending in a dot", [](register_form_t& f) { f.email = "ana@example."; }, kEmail.c_str(),
       register_field::email},
      {"referrer without a dot", [](register_form_t& f) { f.referrer = " bob@example "; }, kEmail.c_str(),
       register_field::referrer},
      {"referrer of blanks only", [](register_form_t& f) { f.referrer = " \t "; }, nullptr, register_field::none},
      {"not of age", [](register_form_t& f) { f.adult = false; },
       "You have to be 18 years of age or older\nto play poker !", register_field::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    register_form_t f = valid_form();
    c.change(f);
    const register_check_t r = check_register(f);
    EXPECT_EQ(r.message, c.message ? wxString(c.message) : wxString());
    EXPECT_EQ(r.focus, c.focus);
    // Only a mismatch asks for the password fields to be cleared; a password that is too short
    // leaves them alone.
    EXPECT_EQ(r.clear_passwords, std::string(c.what) == "mismatch");
  }
  register_form_t f = valid_form();
  // The check also hands back the referrer without blanks and tabs at either end. Callers should
  // send this value, not the one in the form, which may still hold the blanks.
  f.referrer = "\t bob@example.com  ";
  EXPECT_EQ(check_register(f).referrer, "bob@example.com");
  f.referrer = " \t ";
  EXPECT_EQ(check_register(f).referrer, "");
}

TEST(RegisterChecks, WipedPasswordsAreEmpty)
{
  register_form_t f = valid_form();
  f.wipe_passwords();
  EXPECT_TRUE(f.password.empty());
  EXPECT_TRUE(f.confirm.empty());
}

// Copies by range rather than as a C string, because the payload has a NUL after each text and
// would be cut at the first.
std::string payload_of(const cashier_request_t& r) { return std::string(r.payload.begin(), r.payload.end()); }

// The eleven texts of the record, NUL after each.
std::string texts(std::initializer_list<std::string> list)
{
  std::string out;
  for (const std::string& s : list) out += s + '\0';
  return out;
}

TEST(RegisterRecord, GoldenBytesWithTheCountryInCodePage1250)
{
  // Set explicitly because the code page is global and another test switches it to 1251.
  set_wire_codepage(codepage_t::cp1250);
  const struct {
    const char* country;
    const char* state;
    const char* referrer;
    // The expected bytes are code page 1250, where ş is BA and ţ is FE. One literal is split after
    // \xFE because the following "a" would otherwise be read as another hex digit.
    std::string state_bytes, country_bytes;
  } cases[] = {
      {"Rom\u00e2nia", "Bra\u015fov", "", "Bra\xBAov", "Rom\xE2nia:RO"},
      {"Rom\u00e2nia", "Bistri\u0163a-N\u0103s\u0103ud", "", "Bistri\xFE" "a-N\xE3s\xE3ud", "Rom\xE2nia:RO"},
      {"Magyarorsz\u00e1g", "Gy\u0151r-Moson-Sopron", "bob@example.com", "Gy\xF5r-Moson-Sopron",
       "Magyarorsz\xE1g:HU"},
      {"Germany", "", "", "", "Germany:DE"},
      {"Zaire", "", "", "", "Zaire:CD"},
      {"Vatican City State", "", "", "", "Vatican City State:VA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    register_form_t f = valid_form();
    f.country_row = find_country(wxString::FromUTF8(c.country));
    // A name that is not found gives -1, and the record would then be built from no valid row, so
    // the case stops here.
    ASSERT_GE(f.country_row, 0);
    f.state = wxString::FromUTF8(c.state);
    const cashier_request_t r = create_account_request(f, c.referrer);
    EXPECT_EQ(r.header.w[0], MSG_CREATE_ACCOUNT);
    for (int w = 1; w < 6; ++w) EXPECT_EQ(r.header.w[w], 0);
    // This is the order on the wire, and it differs from the form's: city comes before street, and
    // the zip follows the country. The country travels as name, colon and code. The confirmation
    // is not sent, and the referrer comes from the argument, not from the form.
    EXPECT_EQ(payload_of(r), texts({"ana", "secret", "ana@example.com", "Ana", "Pop", "Cluj", "Str. Lunga 5",
                                    c.state_bytes, c.country_bytes, "400001", c.referrer}));
  }
}

TEST(RegisterRecord, PlacesStayInCodePage1250UnderBulgarian)
{
  // The player name must follow the wire code page while state and country stay in 1250. Code page
  // 1251 has no ş, so encoding the state with it would lose the letter.
  set_wire_codepage(codepage_t::cp1251);
  register_form_t f = valid_form();
  f.name = wxString::FromUTF8("\u0418\u0432\u0430\u043d");  // Иван
  f.country_row = find_country(wxString::FromUTF8("Rom\u00e2nia"));
  f.state = wxString::FromUTF8("Mure\u015f");
  const std::string p = payload_of(create_account_request(f, ""));
  // The shared code page goes back before the checks, so later tests find 1250.
  set_wire_codepage(codepage_t::cp1250);
  // Five bytes are compared: the four Cyrillic letters, one byte each, and the NUL that ends the
  // name.
  EXPECT_EQ(p.substr(0, 5), std::string("\xC8\xE2\xE0\xED", 4) + '\0');
  EXPECT_NE(p.find(std::string("Mure\xBA") + '\0' + "Rom\xE2nia:RO" + '\0'), std::string::npos);
}

TEST(CountryTables, RowsCodesAndStateLists)
{
  EXPECT_EQ(country_rows.size(), 240u);
  EXPECT_STREQ(country_rows[0].name, "United States");
  EXPECT_STREQ(country_rows[2].code, "GB");
  EXPECT_STREQ(country_rows[239].name, "Zimbabwe");
  // Codes are not unique: this row shares CD with Zaire, and the next shares VA with Vatican City
  // State. A code therefore cannot be turned back into one row.
  EXPECT_STREQ(country_rows[size_t(find_country("Congo"))].code, "CD");
  EXPECT_STREQ(country_rows[size_t(find_country("Holy See (vatican City State)"))].code, "VA");
  EXPECT_STREQ(country_rows[size_t(find_country("East Timor"))].code, "TP");
  // Rows for these two countries carry their native names, so the English spellings are not found.
  EXPECT_EQ(find_country("Hungary"), -1);
  EXPECT_EQ(find_country("Romania"), -1);

  const struct {
    const char* language;
    const char* country;
    const char* label;
    size_t rows;
    const char* first;
  } cases[] = {
      {"ro", "Rom\u00e2nia", "*District:", 42, "Alba"},
      {"hu", "Magyarorsz\u00e1g", "*District:", 19, "B\u00e1cs-Kiskun"},
      {"en", "United States", "*State:", 52, "Alabama"},
      {"de", "United States", "*State:", 52, "Alabama"},
      {"bg", "United States", "*State:", 52, "Alabama"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Romanian and Hungarian select their own country; the other three languages here fall back to
    // the United States.
    const int row = preselected_country(c.language);
    EXPECT_EQ(wxString::FromUTF8(country_rows[size_t(row)].name), wxString::FromUTF8(c.country));
    const state_list_t list = state_list_for(wxString::FromUTF8(c.country));
    EXPECT_EQ(list.label, c.label);
    ASSERT_EQ(list.count, c.rows);
    EXPECT_STREQ(list.rows[0], c.first);
  }
  const state_list_t canada = state_list_for("Canada");
  EXPECT_EQ(canada.label, "*Province:");
  EXPECT_EQ(canada.count, 13u);
  EXPECT_STREQ(canada.rows[12], "Nunavut");
  // A country without a list gives an empty label and a count of zero, so the rows must not be
  // read before the count is checked.
  const state_list_t germany = state_list_for("Germany");
  EXPECT_TRUE(germany.label.empty());
  EXPECT_EQ(germany.count, 0u);
  // Both spellings of the capital district are rows of their own.
  EXPECT_STREQ(us_state_names[8], "District of Columbia");
  EXPECT_STREQ(us_state_names[48], "Washington, D.C.");
}

TEST(RegisterResult, EveryCode)
{
  // Codes 2, 7 and 4294967295 give no text, yet style and caption are still those of an error.
  // Whether to show a box must therefore be decided by the text being empty, not by the caption.
  // Code 0 alone asks for the activation step.
  const struct {
    uint32_t code;
    const char* starts;  // null: no box
    register_field focus;
  } cases[] = {
      {0, "/center/Thank You!", register_field::none},
      {1, "Data corruption detected.", register_field::name},
      {2, nullptr, register_field::none},
      {3, "The player name you requested is already taken.", register_field::name},
      {4, "The email address you specified is already used", register_field::email},
      {5, "There is no player with the specified referrer", register_field::referrer},
      {6, "Unknown error. Please contact technical support!", register_field::name},
      {7, nullptr, register_field::none},
      {uint32_t(-1), nullptr, register_field::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const register_result_t r = register_result(c.code);
    if (c.starts) EXPECT_TRUE(r.text.StartsWith(c.starts)) << r.text;
    else EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(r.ask_activation, c.code == 0);
    EXPECT_EQ(r.style, c.code == 0 ? 1034 : 516);
    EXPECT_EQ(r.caption, c.code == 0 ? "Success" : "Error");
  }
}

TEST(Activation, CodeConversion)
{
  // Leading blanks and one sign are accepted, reading stops at the first non-digit, and no digits
  // give 0. A negative number wraps in 32 bits, so "-5" is 4294967296 - 5 = 4294967291. Too large
  // a number sticks at 4294967295 instead of wrapping: "4294967296" does not become 0. Leading
  // zeros do not mean octal, so "00017" is 17.
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"", 0},           {"12345", 12345},           {" 42x", 42},          {"\t+7", 7},
      {"-1", 4294967295u}, {"-5", 4294967291u},       {"99999999999", 4294967295u},
      {"4294967295", 4294967295u}, {"4294967296", 4294967295u}, {"-99999999999", 4294967295u},
      {"999999999999999999999999", 4294967295u}, {"x1", 0}, {"--1", 0}, {"- 1", 0}, {"00017", 17},
  };
  for (const auto& c : cases) EXPECT_EQ(activation_code_value(c.text), c.value) << c.text;
}

TEST(Activation, RecordCarriesTheCodeAndTheName)
{
  set_wire_codepage(codepage_t::cp1250);
  const cashier_request_t r = verify_email_request("abc", 12345);
  EXPECT_EQ(r.header.w[0], MSG_VERIFY_EMAIL);
  EXPECT_EQ(r.header.w[1], 12345);
  for (int w = 2; w < 6; ++w) EXPECT_EQ(r.header.w[w], 0);
  // The length 4 takes in the literal's closing NUL, which the record carries after the name.
  EXPECT_EQ(payload_of(r), std::string("abc", 4));
  // The largest code must pass through the header word with its bits unchanged, so the word is
  // read back as unsigned before comparing.
  EXPECT_EQ(uint32_t(verify_email_request("abc", 4294967295u).header.w[1]), 4294967295u);
}

}  // namespace
