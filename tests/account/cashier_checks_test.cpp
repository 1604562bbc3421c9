/*
 * Pins down the rules of the cashier and player transfer forms: which input passes, which message
 * and focused field a refusal gives, and how previews, confirmations and captions are worded. Most
 * tests run a table of rows through one function, with SCOPED_TRACE naming the row that failed.
 * Forms carry typed text in currency units while money_t values are hundredths, so "20" becomes
 * 2000. A check reports the first rule broken, so a row that breaks two also fixes their order.
 * Some functions read shared variables, such as notice texts and bonus_failures, which a test sets
 * before the call.
 */
#include "account/cashier_checks.h"

#include "account/notice_texts.h"
#include "account/transfer_logic.h"
#include "app/local_time.h"

#include <gtest/gtest.h>

#include <string>

// The form tables name only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Held as a wxString so that "[b" + E + "0]" compiles; two plain character literals cannot be
// added.
const wxString E = wxString(euro_sign);

struct deposit_case_t {
  const char* what;
  // Filled by position, so a later field is reached by passing empty strings for the ones before
  // it: the C2P rows have four between the amount and the user name.
  deposit_form_t form;
  // In hundredths and inclusive: 100000 lets "1000" through and refuses "1001".
  money_t max_deposit;
  const char* message;  // "" when it passes
  cashier_field focus;
  // Field whose typed text must be emptied after the refusal. Only the wrong secure id and the
  // overlong PAN ask for it; a bad card number or CVV stays in the form.
  cashier_field clear;
};

TEST(CashierChecks, DepositChecksInOrder)
{
  using F = cashier_field;
  const wxString card = "4111111111111111";
  // An empty amount counts as too small, while "abc" gets the format message. The limit of 0
  // refuses even the smallest valid deposit, so nothing can be deposited until a real limit is
  // known. The overflowing amount is reported as such, with 2147483647 hundredths as the largest
  // value, instead of wrapping into a number that might pass.
  const deposit_case_t cases[] = {
      {"20 passes", {DEP_CARD, "20", card, "123"}, 100000, "", F::none, F::none},
      {"19 names the smallest amount", {DEP_CARD, "19", card, "123"}, 100000, "You cannot deposit less than \u20ac20!", F::amount, F::none},
      {"empty amount", {DEP_MB, "", }, 100000, "You cannot deposit less than \u20ac20!", F::amount, F::none},
      {"not an amount: the form expected", {DEP_MB, "abc"}, 100000, "Type the amount as 10.50.", F::amount, F::none},
      {"cents", {DEP_MB, "20.50"}, 100000, "Please use whole amount!", F::amount, F::none},
      {"max passes", {DEP_MB, "1000"}, 100000, "", F::none, F::none},
      {"one unit more", {DEP_MB, "1001"}, 100000, "You cannot deposit more than \u20ac1,000!", F::amount, F::none},
      {"no information yet", {DEP_MB, "20"}, 0, "You cannot deposit more than \u20ac0!", F::amount, F::none},
      {"overflowing amount", {DEP_MB, "99999999999"}, 100000, "The amount is too large. The largest amount is \u20ac21,474,836.47.", F::amount, F::none},
      {"6-digit card", {DEP_CARD, "20", "411111", "1"}, 100000, "You must enter your card number!", F::card_number, F::none},
      {"21-digit card", {DEP_CARD, "20", wxString('4', 21), "1"}, 100000, "You must enter your card number!", F::card_number, F::none},
      {"empty CVV", {DEP_CARD, "20", card, ""}, 100000, "You must enter the CVV2/Security Card Code!", F::cvv, F::none},
      {"5-digit CVV", {DEP_CARD, "20", card, "12345"}, 100000, "You must enter the CVV2/Security Card Code!", F::cvv, F::none},
      {"Neteller 11", {DEP_NETELLER, "20", "", "", "12345678901", "123456"}, 100000, "Neteller netaccount should have 12 digits!", F::account, F::none},
      {"Neteller 13", {DEP_NETELLER, "20", "", "", "1234567890123", "123456"}, 100000, "Neteller netaccount should have 12 digits!", F::account, F::none},
      {"secure id 5 is emptied", {DEP_NETELLER, "20", "", "", "123456789012", "12345"}, 100000, "Neteller secureid should have 6 digits!", F::secure_id, F::secure_id},
      {"Neteller passes", {DEP_NETELLER, "20", "", "", "123456789012", "123456"}, 100000, "", F::none, F::none},
      {"C2P user 3", {DEP_C2P, "20", "", "", "", "", "abc", ""}, 100000, "Click2Pay username is invalid!", F::c2p_user, F::none},
      {"C2P user 51", {DEP_C2P, "20", "", "", "", "", wxString('u', 51), ""}, 100000, "Click2Pay username is too long!", F::c2p_user, F::none},
      {"C2P PAN 41 is emptied", {DEP_C2P, "20", "", "", "", "", "abcd", wxString('9', 41)}, 100000, "Click2Pay PAN is too long!", F::c2p_pan, F::c2p_pan},
      {"C2P empty PAN passes", {DEP_C2P, "20", "", "", "", "", "abcd", ""}, 100000, "", F::none, F::none},
  };
  for (const deposit_case_t& c : cases) {
    SCOPED_TRACE(c.what);
    check_result_t r = check_deposit(c.form, c.max_deposit);
    // The expected literals hold a euro sign as UTF-8 bytes, so they are decoded explicitly and do
    // not depend on the current locale.
    EXPECT_EQ(r.message, wxString::FromUTF8(c.message));
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(r.clear, c.clear);
  }
  // A passing result also hands back the parsed amount, "20" as 2000. The one-digit security code
  // shows that three digits are not required.
  EXPECT_EQ(check_deposit({DEP_CARD, "20", card, "1"}, 100000).amount, 2000);
}

struct withdraw_case_t {
  const char* what;
  withdraw_form_t form;
  // Both in hundredths. A card_limit of 0 means no limit is known and skips that test, unlike the
  // deposit maximum, where 0 refuses everything.
  money_t balance, card_limit;
  const char* message;
  cashier_field focus;
};

TEST(CashierChecks, WithdrawalChecksInOrder)
{
  using F = cashier_field;
  const char* bounds = "You cannot cashout less than \u20ac50 or more than \u20ac1,000!";
  const wxString card = "4111111111111111";
  // The first row breaks two rules: 200000 is above both the balance of 100 and the upper bound,
  // and the funds message wins. The bounds include their ends, so 5000 and 100000 pass while 4999
  // and 100001 fail. Cents are accepted here, though deposits refuse them. In the card limit row,
  // 10000 is within the balance but above 8000.
  const withdraw_case_t cases[] = {
      {"card above the balance, before the bounds", {CASH_CARD, "2000", card}, 100, 0, "You do not have sufficient funds for this transaction!", F::amount},
      {"Moneybookers has no balance test", {CASH_MB, "100", "", "a@b.c"}, 0, 0, "", F::none},
      {"card limit", {CASH_CARD, "100", card}, 1000000, 8000, "You cannot cashout more than your existing deposits!", F::amount},
      {"no card limit yet", {CASH_CARD, "100", card}, 1000000, 0, "", F::none},
      {"exactly 5000", {CASH_NETELLER, "50", "", "", "123456789012"}, 1000000, 0, "", F::none},
      {"exactly 100000", {CASH_NETELLER, "1000", "", "", "123456789012"}, 1000000, 0, "", F::none},
      {"4999", {CASH_NETELLER, "49.99", "", "", "123456789012"}, 1000000, 0, bounds, F::amount},
      {"100001", {CASH_NETELLER, "1000.01", "", "", "123456789012"}, 1000000, 0, bounds, F::amount},
      {"not an amount", {CASH_MB, "x", "", "a@b.c"}, 1000000, 0, "Type the amount as 10.50.", F::amount},
      {"card number", {CASH_CARD, "100", "123456"}, 1000000, 0, "You must enter your card number!", F::card_number},
      {"empty e-mail", {CASH_MB, "100", "", ""}, 1000000, 0, "Email to withraw to cannot be empty!", F::email},
      {"Neteller account", {CASH_NETELLER, "100", "", "", "1"}, 1000000, 0, "Neteller netaccount should have 12 digits!", F::account},
      {"C2P long", {CASH_C2P, "100", "", "", "", wxString('u', 51)}, 1000000, 0, "Click2Pay username is too long!", F::c2p_user},
      {"C2P short", {CASH_C2P, "100", "", "", "", "abc"}, 1000000, 0, "Click2Pay username is invalid!", F::c2p_user},
  };
  for (const withdraw_case_t& c : cases) {
    SCOPED_TRACE(c.what);
    check_result_t r = check_withdraw(c.form, c.balance, c.card_limit);
    EXPECT_EQ(r.message, wxString::FromUTF8(c.message));
    EXPECT_EQ(r.focus, c.focus);
    // No withdrawal refusal empties a field, so the table has no column for it.
    EXPECT_EQ(r.clear, F::none);
  }
}

TEST(CashierChecks, PreviewWithFees)
{
  // The fee comes out of what is received, never out of what is debited: 5000 by card leaves 4615,
  // a fee of 385. For CASH_NETELLER the fee is 197 on 10000 but 3000 on both 200000 and
  // 2147483647, so it stops growing; the last row also guards the arithmetic at the top of the
  // 32-bit range. CASH_CARD at 4999 is under the minimum and previews as zeros, and method 0
  // carries no fee.
  struct { int method; money_t amount, debited, received; } rows[] = {
      {CASH_CARD, 5000, 5000, 4615},      {CASH_NETELLER, 10000, 10000, 9803}, {CASH_NETELLER, 200000, 200000, 197000},
      {CASH_MB, 5000, 5000, 5000},        {CASH_CARD, 4999, 0, 0},              {0, 7000, 7000, 7000},
      {CASH_NETELLER, 2147483647, 2147483647, 2147480647},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.amount);
    cashout_preview_t p = cashout_preview(row.method, row.amount);
    EXPECT_EQ(p.debited, row.debited);
    EXPECT_EQ(p.received, row.received);
  }
  EXPECT_EQ(deposit_credit(1999), 0);
  EXPECT_EQ(deposit_credit(2000), 2000);
  // 1999 is just under the smallest deposit, so the credit shown is 0, without decimals; the
  // withdrawal preview below keeps its cents even for 50.00.
  EXPECT_EQ(preview_text(TAB_DEPOSIT, 0, 1999), "Your account will be credited with [b" + E + "0]");
  EXPECT_EQ(preview_text(TAB_WITHDRAW, CASH_CARD, 5000),
            "/right/Your account will be debited with [b" + E + "50.00]\nand you will receive [b" + E + "46.15]");
  // A tab without a preview yields a single space, not an empty string.
  EXPECT_EQ(preview_text(TAB_ACCOUNT, 0, 5000), " ");
}

TEST(CashierChecks, ExpiryListsAndTexts)
{
  // Has to run before the year checks, because the expected years are those of Central European
  // local time and not of UTC.
  set_central_european_time();
  // A time of 0 falls back to 2007 instead of giving 1970.
  EXPECT_EQ(expiry_base_year(0), 2007);
  EXPECT_EQ(expiry_base_year(1230000000), 2008);   // 23 Dec 2008
  EXPECT_EQ(expiry_base_year(1262302200), 2010);   // 31 Dec 2009 23:30 UTC is 2010 in CET
  const auto years = expiry_year_texts(2009);
  ASSERT_EQ(years.size(), 12u);
  EXPECT_EQ(years.front(), "2009");
  EXPECT_EQ(years[9], "2018");
  const auto months = expiry_month_texts();
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months.front(), "01");
  EXPECT_EQ(months.back(), "12");
  // The first two arguments are list positions, not values: month 0 is "01", and year 3 counted
  // from 2008 is 2011, written "11". The flag only adds the slash.
  EXPECT_EQ(expiry_text(0, 3, 2008, false), "0111");
  EXPECT_EQ(expiry_text(0, 3, 2008, true), "01/11");
  EXPECT_EQ(expiry_text(11, 0, 2099, false), "1299");
}

TEST(CashierChecks, ConfirmationTexts)
{
  // A card shows only its last four digits; the security code never again.
  EXPECT_EQ(masked_card_number("4111111111111111"), "**** **** **** 1111");
  // With fewer than four digits, whatever exists follows the mask.
  EXPECT_EQ(masked_card_number("411"), "**** **** **** 411");
  // The deposit amount is in whole units, 20 for 20 euros, whereas cashout_confirmation takes
  // hundredths. The card type follows the argument 2, not the number, which begins with 4 here and
  // still reads MASTERCARD.
  const wxString text = deposit_confirmation(DEP_CARD, 20, "4111111111119876", "01/11", 2, "", "");
  EXPECT_TRUE(text.StartsWith("Please confirm the following deposit:\n    Amount: " + E +
                              "20\n    Card number: **** **** **** 9876\n    Card expiration: 01/11\n    Card type: "
                              "MASTERCARD\n    CVV2/Security Card Code: ***\n"));
  EXPECT_FALSE(text.Contains("41111111"));
  EXPECT_TRUE(cashout_confirmation(CASH_CARD, 5000, "4111111234", "02/12", "", "", "")
                  .Contains("Card number: **** **** **** 1234\n"));
  // Square brackets are formatting marks in these texts, so those typed by the player are escaped
  // and show up literally.
  EXPECT_EQ(deposit_confirmation(DEP_C2P, 25, "", "", 0, "", "[b]x"),
            "Please confirm the following deposit:\n/center/Amount: " + E + "25\nC2P Username: \\[b\\]x");
  EXPECT_EQ(cashout_confirmation(CASH_MB, 5050, "", "", "a@b.c", "", ""),
            "Please confirm the following withdrawal:\n/center/Amount: " + E + "50.50\nEmail to withdraw to: a@b.c");
  EXPECT_TRUE(cashout_confirmation(CASH_CARD, 5000, "4111111", "02/12", "", "", "").Contains("Card type: VISA"));
  // The amount in the form its preview showed: the card's fee leaves cents.
  for (const int method : {CASH_CARD, CASH_NETELLER, CASH_MB}) {
    SCOPED_TRACE(method);
    const wxString preview = preview_text(TAB_WITHDRAW, method, 5000);
    // Cuts the debited amount out of the first bold run: from "[b€50.00]" it keeps "€50.00", the
    // text the confirmation must repeat.
    const wxString shown = preview.Mid(preview.Find("[b") + 2).BeforeFirst(']');
    EXPECT_TRUE(cashout_confirmation(method, 5000, "4111111", "02/12", "a@b.c", "x", "y").Contains("Amount: " + shown + "\n"))
        << shown;
  }
  EXPECT_TRUE(cashout_confirmation(CASH_CARD, 5000, "4111111", "02/12", "", "", "").Contains(E + "50.00\n"));
}

TEST(CashierChecks, TransactionPageAndPlayChips)
{
  // The largest unsigned 64-bit session id; formatting it as signed would print -1.
  EXPECT_EQ(transaction_url("https://web.example/backend/", 42, 18446744073709551615ull),
            "https://web.example/backend/transactions.php?userid=42&sessid=18446744073709551615");
  EXPECT_TRUE(play_chips_allowed(499));
  EXPECT_FALSE(play_chips_allowed(500));
}

// Both methods are reset, not just the one belonging to the selected tab.
TEST(CashierPages, TabChangeReturnsToTheMethodChoice)
{
  cashier_pages_t pages{TAB_DEPOSIT, DEP_CARD, CASH_MB};
  on_tab_changed(pages, TAB_DEPOSIT);  // a click on the selected tab resets too
  EXPECT_EQ(pages.tab, TAB_DEPOSIT);
  EXPECT_EQ(pages.dep_method, 0);
  EXPECT_EQ(pages.cash_method, 0);
}

// Rows give the id, the inputs and the expected selection. ACCOUNT_DEPOSIT_CHECK blocks deposits
// only, so CASH_MB is still selected under it, and a blocked click leaves the method at 0.
// CASH_CARD is selected even with limit 0, but the action then asks for the limit first. Unknown
// ids such as 999, 1004 and 2004 do nothing.
TEST(CashierPages, LogoClicks)
{
  struct row_t {
    int id;
    bool same;
    int flags;
    money_t limit;
    logo_action action;
    int dep, cash;
  } rows[] = {
      {DEP_NETELLER, false, 0, 0, logo_action::none, 0, 0},
      {999, true, 0, 0, logo_action::none, 0, 0},
      {DEP_NETELLER, true, 0, 0, logo_action::deposit_selected, DEP_NETELLER, 0},
      {DEP_CARD, true, 0, 0, logo_action::card_rules, DEP_CARD, 0},
      {DEP_MB, true, ACCOUNT_DEPOSIT_CHECK, 0, logo_action::deposit_notice, 0, 0},
      {CASH_MB, true, ACCOUNT_DEPOSIT_CHECK, 0, logo_action::withdraw_selected, 0, CASH_MB},
      {CASH_CARD, true, 0, 0, logo_action::request_cash_limit, 0, CASH_CARD},
      {CASH_CARD, true, 0, 5000, logo_action::withdraw_selected, 0, CASH_CARD},
      {CASH_C2P, true, ACCOUNT_WITHDRAW_CHECK, 0, logo_action::withdraw_notice, 0, 0},
      {1004, true, 0, 0, logo_action::none, 0, 0},
      {2004, true, 0, 0, logo_action::none, 0, 0},
  };
  for (const row_t& row : rows) {
    SCOPED_TRACE(row.id);
    // Fresh for each row, so a selection made by one click cannot satisfy the next row.
    cashier_pages_t pages;
    EXPECT_EQ(on_logo_click(pages, row.id, row.same, row.flags, row.limit), row.action);
    EXPECT_EQ(pages.dep_method, row.dep);
    EXPECT_EQ(pages.cash_method, row.cash);
  }
}

TEST(CashierPages, CardRulesListEveryCard)
{
  // The %d is filled with the fixed maximum of 2, not the number of cards: the text says 2 for an
  // empty list and for three cards alike.
  card_rules_notice = "At most %d cards.";
  EXPECT_EQ(card_rules_text({}), "At most 2 cards.\n \n   You don't have any registered card yet!");
  EXPECT_EQ(card_rules_text({{"1111"}, {"2222"}, {"3333"}}),
            "At most 2 cards.\n \n   You have the following registered cards:\n       **** **** **** 1111\n"
            "       **** **** **** 2222\n       **** **** **** 3333\n");
}

// The vectors are compared in order, with the amount first. secret_fields leaves the amount out
// and joins the secrets of all the methods, whichever was used.
TEST(CashierPages, SecretsAreEmptiedAfterASend)
{
  using F = cashier_field;
  EXPECT_EQ(fields_cleared_after_send(DEP_CARD), (std::vector<F>{F::amount, F::card_number, F::cvv}));
  EXPECT_EQ(fields_cleared_after_send(CASH_CARD), (std::vector<F>{F::amount, F::card_number}));
  EXPECT_EQ(fields_cleared_after_send(DEP_NETELLER), (std::vector<F>{F::amount, F::secure_id}));
  EXPECT_EQ(fields_cleared_after_send(DEP_C2P), (std::vector<F>{F::amount, F::c2p_pan}));
  EXPECT_EQ(fields_cleared_after_send(CASH_MB), (std::vector<F>{F::amount}));
  EXPECT_EQ(secret_fields(), (std::vector<F>{F::card_number, F::cvv, F::secure_id, F::c2p_pan}));
}

TEST(CashierPages, BonusLine)
{
  // Numbered placeholders let a text place the bonus amount and the points in either order.
  points_needed_format = "%1$s, needed: %2$s";
  points_unlock_format = "%1$s, %2$s to unlock";
  cashier_info_t info;
  EXPECT_EQ(bonus_line_text(info), "");
  info.bonus_amount = -1;
  // The kind picks both label and format: 1 gives "Pending bonus" with the needed text, 0 gives
  // "Locked bonus" with the unlock text. An amount of -1 prints "None" and drops the totals.
  info.bonus_kind = 1;
  EXPECT_EQ(bonus_line_text(info), "[tl120][bPending bonus:]\tNone");
  info = {2500, 300, 0, 4000, 1500, 0, 1};
  EXPECT_EQ(bonus_line_text(info), "[tl120][bPending bonus:]\t" + E + "25, needed: 300\n[bTotal bonuses:]\t" + E +
                                       "40\n[bTotal locked:]\t" + E + "15");
  info.bonus_kind = 0;
  EXPECT_TRUE(bonus_line_text(info).StartsWith("[tl120][bLocked bonus:]\t" + E + "25, 300 to unlock\n"));
}

TEST(CashierChecks, BonusCodesBlockedAboveFourFailures)
{
  // The counter is shared by the whole process, so it is put back at the end. EXPECT is used
  // rather than ASSERT, which would return early on a failure and skip that.
  const int saved = bonus_failures;
  bonus_failures = 4;
  EXPECT_TRUE(bonus_codes_allowed());
  bonus_failures = 5;
  EXPECT_FALSE(bonus_codes_allowed());
  bonus_failures = saved;
}

// The amount is judged before the names, as the rows with all three wrong show. Real money is held
// to both limit and balance: 5001 exceeds the limit of 5000, and 10001 the balance of 10000. Play
// money ignores both, so 999999 passes against zeros. A name or city made only of blanks counts as
// empty.
TEST(TransferChecks, AmountThenNameThenCity)
{
  struct row_t {
    const char* amount;
    const char* name;
    const char* city;
    bool real;
    money_t limit, balance;
    const char* message;
    transfer_field focus;
  } rows[] = {
      {"50.00", "Bob", "Pecs", true, 5000, 10000, "", transfer_field::none},
      {"50.01", "Bob", "Pecs", true, 5000, 10000, "Amount is out of bounds!", transfer_field::amount},
      {"100.01", "Bob", "Pecs", true, 20000, 10000, "Amount is out of bounds!", transfer_field::amount},
      {"0", "", "", true, 20000, 10000, "Amount is out of bounds!", transfer_field::amount},
      {"", "", "", true, 20000, 10000, "Amount is out of bounds!", transfer_field::amount},
      {"x1", "", "", true, 20000, 10000, "Type the amount as 10.50.", transfer_field::amount},
      {"999999", "Bob", "Pecs", false, 0, 0, "", transfer_field::none},
      {"10", " \t ", "Pecs", true, 20000, 10000, "Please enter the player name!", transfer_field::name},
      {"10", "Bob", "  ", true, 20000, 10000, "Please enter the player's city!", transfer_field::city},
  };
  for (const row_t& row : rows) {
    SCOPED_TRACE(row.amount);
    transfer_check_t r = check_transfer(row.amount, row.name, row.city, row.real, row.limit, row.balance);
    EXPECT_EQ(r.message, row.message);
    EXPECT_EQ(r.focus, row.focus);
  }
  transfer_check_t r = check_transfer("12", "  Bob \t", "\tSzeged ", true, 5000, 5000);
  EXPECT_EQ(r.trimmed_name, "Bob");
  EXPECT_EQ(r.trimmed_city, "Szeged");
  EXPECT_EQ(r.amount, 1200);
  // The confirmation prints the name exactly as given, so a caller wanting it without blanks must
  // pass trimmed_name.
  EXPECT_EQ(transfer_confirmation(1200, true, "  Bob \t", "x"),
            "Please confirm the following transfer:\n/center/Amount: " + E + "12\nTransfer to:   Bob \t (x)");
}

TEST(TransferChecks, ReplyTexts)
{
  transfer_verification_notice = "verify";
  EXPECT_EQ(transfer_lookup_failure(-4).text, "You cannot transfer money to yourself!");
  EXPECT_EQ(transfer_lookup_failure(-3).text,
            "The player you are trying to send money to\nis not yet cleared for real money transactions!");
  EXPECT_EQ(transfer_lookup_failure(-2).text, "verify");
  // Here 0 means that no such player was found, while in transfer_result 0 is success; the two
  // code sets must not be mixed.
  EXPECT_EQ(transfer_lookup_failure(0).text,
            "The player with this city does not exist.\nPlease note that the player names are case-sensitive!");
  EXPECT_EQ(transfer_lookup_failure(0).caption, "Error");
  cashier_result_t ok = transfer_result(0);
  EXPECT_EQ(ok.text, "The transfer was successful.");
  EXPECT_EQ(ok.caption, "Success");
  EXPECT_EQ(ok.style, 4);
  EXPECT_EQ(transfer_result(-1).text, "The amount you specified is invalid!");
  EXPECT_EQ(transfer_result(-2).text, "The player you specified does not exist!");
  // A code without its own text, such as 7, falls back to the general error message.
  EXPECT_EQ(transfer_result(7).text, "Unexpected error occurred. Please contact support!");
  EXPECT_EQ(transfer_result(7).style, 516);
  EXPECT_EQ(transfer_limit_caption(12345, true), "Real money transfer (limit: " + E + "123.45)");
  EXPECT_EQ(transfer_limit_caption(0, false), "Play money transfer (no limit)");
}

}  // namespace
