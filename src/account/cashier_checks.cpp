/*
 * Turns the typed cashier forms and the server's figures into answers for the window, without
 * opening a box or sending anything itself. Each form check parses the amount once, stops at the
 * first broken rule and otherwise returns the amount in cents. The withdrawal preview and its
 * confirmation both build on cashout_preview, so they format the amount alike. Tab changes and
 * logo clicks work on the caller's cashier_pages_t, and the lists of fields to empty tell the
 * caller what to wipe afterwards.
 */
#include "account/cashier_checks.h"

#include <wx/intl.h>

#include "app/local_time.h"
#include "common/codepage.h"
#include "account/notice_texts.h"
#include "common/typed_amount.h"
#include "ui/markup.h"

namespace {

// Builds a failed result; its amount stays 0. The message must not be empty, because
// check_result_t::ok() judges by the message alone. The focused field keeps its text unless it is
// also passed as the one to clear.
check_result_t fail(const wxString& message, cashier_field focus, cashier_field clear = cashier_field::none)
{
  check_result_t r;
  r.message = message;
  r.focus = focus;
  r.clear = clear;
  return r;
}

wxString money(money_t cents, bool decimals = false) { return money_display_text(cents, true, decimals); }

}  // namespace

// The amount rules come before the method's fields, so a bad amount is reported even when the card
// or account data are wrong too. The caller's max_deposit is in cents, like the parsed amount.
check_result_t check_deposit(const deposit_form_t& form, money_t max_deposit)
{
  const typed_amount_t typed = read_typed_amount(form.amount, true);
  if (!typed.ok) return fail(typed.error, cashier_field::amount);
  const money_t a = typed.value;
  // The minimum is tested before the whole-unit rule: 1950 is reported as too little, 2050 as not
  // whole, and 2100 goes on to the maximum.
  if (a < kMinDeposit)
    return fail(wxString::Format(_("You cannot deposit less than %s!"), money(kMinDeposit)), cashier_field::amount);
  if (a % 100 != 0) return fail(_("Please use whole amount!"), cashier_field::amount);
  if (a > max_deposit)
    return fail(wxString::Format(_("You cannot deposit more than %s!"), money(max_deposit)), cashier_field::amount);
  switch (form.method) {
  case DEP_CARD:
    if (form.card_number.length() < 7 || form.card_number.length() > 20)
      return fail(_("You must enter your card number!"), cashier_field::card_number);
    if (form.cvv.empty() || form.cvv.length() > 4)
      return fail(_("You must enter the CVV2/Security Card Code!"), cashier_field::cvv);
    break;
  case DEP_NETELLER:
    if (form.account.length() != 12)
      return fail(_("Neteller netaccount should have 12 digits!"), cashier_field::account);
    // The secure id is emptied as well as focused, so the player types it again from the start.
    if (form.secure_id.length() != 6)
      return fail(_("Neteller secureid should have 6 digits!"), cashier_field::secure_id, cashier_field::secure_id);
    break;
  case DEP_C2P:
    // User names of 4 to 50 characters pass, both ends included; check_withdraw applies the same
    // bounds.
    if (form.c2p_user.length() > 50) return fail(_("Click2Pay username is too long!"), cashier_field::c2p_user);
    if (form.c2p_user.length() < 4) return fail(_("Click2Pay username is invalid!"), cashier_field::c2p_user);
    if (form.c2p_pan.length() > 40)
      return fail(_("Click2Pay PAN is too long!"), cashier_field::c2p_pan, cashier_field::c2p_pan);
    break;
  default: break;
  }
  check_result_t ok;
  ok.amount = a;
  return ok;
}

// Checks the amount against the balance, then the card limit, then the fixed bounds, and only then
// the method's own fields. The order decides which message the player sees when several rules are
// broken.
check_result_t check_withdraw(const withdraw_form_t& form, money_t real_money, money_t card_cashout_limit)
{
  const typed_amount_t typed = read_typed_amount(form.amount, true);
  if (!typed.ok) return fail(typed.error, cashier_field::amount);
  const money_t w = typed.value;
  const bool balance_checked = form.method == CASH_CARD || form.method == CASH_NETELLER || form.method == CASH_C2P;
  // Comes before the bounds: with a balance of 3000, a typed 4000 is answered with missing funds
  // and not with the 5000 minimum. Exactly the whole balance passes.
  if (balance_checked && real_money < w)
    return fail(_("You do not have sufficient funds for this transaction!"), cashier_field::amount);
  // A limit of 0 means there is no limit to compare with yet; on_logo_click asks for one in that
  // case. A withdrawal equal to the limit passes.
  if (form.method == CASH_CARD && card_cashout_limit > 0 && card_cashout_limit < w)
    return fail(_("You cannot cashout more than your existing deposits!"), cashier_field::amount);
  // Both bounds are allowed amounts: 5000 and 100000 pass, 4999 and 100001 fail.
  if (w < kMinCashout || w > kMaxCashout)
    return fail(wxString::Format(_("You cannot cashout less than %1$s or more than %2$s!"), money(kMinCashout),
                                 money(kMaxCashout)),
                cashier_field::amount);
  switch (form.method) {
  case CASH_CARD:
    if (form.card_number.length() < 7 || form.card_number.length() > 20)
      return fail(_("You must enter your card number!"), cashier_field::card_number);
    break;
  case CASH_MB:
    if (form.email.empty()) return fail(_("Email to withraw to cannot be empty!"), cashier_field::email);
    break;
  case CASH_NETELLER:
    if (form.account.length() != 12)
      return fail(_("Neteller netaccount should have 12 digits!"), cashier_field::account);
    break;
  case CASH_C2P:
    if (form.c2p_user.length() > 50) return fail(_("Click2Pay username is too long!"), cashier_field::c2p_user);
    if (form.c2p_user.length() < 4) return fail(_("Click2Pay username is invalid!"), cashier_field::c2p_user);
    break;
  default: break;
  }
  check_result_t ok;
  ok.amount = w;
  return ok;
}

money_t deposit_credit(money_t amount) { return amount > kMinDeposit - 1 ? amount : 0; }

// Computes what leaves the account and what arrives after the method's fee, in cents. The player
// is always debited the typed amount; the fee only lowers the received part. For example, a card
// withdrawal of 5000 yields 4615.
cashout_preview_t cashout_preview(int cash_method, money_t amount)
{
  if (amount <= kMinCashout - 1) return {};
  money_t received = amount;
  if (cash_method == CASH_CARD) {
    received = amount - kCardCashoutFee;
  } else if (cash_method == CASH_NETELLER) {
    // The fee is 2 per cent of the received sum, hence the division by 102: 10200 gives 10000
    // received and a fee of 200. The division drops fractions of a cent, so 5000 gives 4901. The
    // product is formed in 64 bits so that it cannot overflow a narrower type.
    received = money_t(int64_t(amount) * 100 / 102);
    // The cap takes over above 153000, where the computed fee is exactly 3000. An amount of 204000
    // would cost 4000 and is charged 3000 instead, leaving 201000.
    if (int64_t(amount) - received > kNetellerFeeCap) received = amount - kNetellerFeeCap;
  }
  return {amount, received};
}

namespace {

// A withdrawal's amounts as its preview shows them, in the preview and in
// the confirmation alike: with decimals on both when one has cents.
bool cashout_decimals(int cash_method, money_t amount)
{
  // Looks at both sides because the fee can bring cents into a whole amount: 5000 by card leaves
  // 4615, so the debited amount is shown with decimals too.
  const cashout_preview_t p = cashout_preview(cash_method, amount);
  const money_t both[] = {p.debited, p.received};
  return list_needs_decimals(both, 2, true);
}

}  // namespace

// The amount need not have passed the form checks: below the minimum both previews work with 0
// instead of reporting an error.
wxString preview_text(int tab, int cash_method, money_t amount)
{
  if (tab == TAB_DEPOSIT)
    return wxString::Format(_("Your account will be credited with [b%s]"), money(deposit_credit(amount)));
  if (tab == TAB_WITHDRAW) {
    const cashout_preview_t p = cashout_preview(cash_method, amount);
    const bool even = cashout_decimals(cash_method, amount);
    return wxString::Format(_("/right/Your account will be debited with [b%1$s]\nand you will receive [b%2$s]"),
                            money(p.debited, even), money(p.received, even));
  }
  return " ";
}

int expiry_base_year(std::time_t server_time)
{
  if (server_time == 0) return 2007;
  const std::tm* tm = local_time(&server_time);
  return tm ? tm->tm_year + 1900 : 2007;
}

int expiry_month_index(std::time_t server_time)
{
  if (server_time == 0) return 0;
  const std::tm* tm = local_time(&server_time);
  // tm_mon counts from 0, so it serves directly as an index into expiry_month_texts.
  return tm ? tm->tm_mon : 0;
}

std::vector<wxString> expiry_month_texts()
{
  std::vector<wxString> months;
  for (int m = 1; m <= 12; ++m) months.push_back(wxString::Format("%02d", m));
  return months;
}

std::vector<wxString> expiry_year_texts(int base_year)
{
  std::vector<wxString> years;
  for (int i = 0; i < 12; ++i) years.push_back(wxString::Format("%04d", base_year + i));
  return years;
}

// Both indexes count from 0, and base_year must be the one the year list was built with. Month
// index 2 and year index 1 on base 2007 give "0308" for the record and "03/08" for display.
wxString expiry_text(int month_index, int year_index, int base_year, bool for_display)
{
  const int month = month_index + 1;
  const int year = (base_year + year_index) % 100;
  return wxString::Format(for_display ? "%02d/%02d" : "%02d%02d", month, year);
}

wxString masked_card_number(const wxString& number)
{
  // A number of four characters or fewer would appear whole; both form checks refuse card numbers
  // that short.
  return "**** **** **** " + (number.length() > 4 ? number.Right(4) : number);
}

wxString card_type_name(int card_type) { return card_type == 2 ? "MASTERCARD" : "VISA"; }

// Takes whole currency units, while cashout_confirmation takes cents; passing cents here would
// show a hundredfold amount. An unknown method gives an empty text.
wxString deposit_confirmation(int method, money_t units, const wxString& card_number, const wxString& expiry,
                              int card_type, const wxString& account, const wxString& c2p_user)
{
  const wxString amount = money(units * 100);
  switch (method) {
  case DEP_CARD:
    // The security code is not even a parameter: its line is filled with fixed asterisks.
    return wxString::Format(
        _("Please confirm the following deposit:\n    Amount: %1$s\n    Card number: %2$s\n    Card expiration: "
          "%3$s\n    Card type: %4$s\n    CVV2/Security Card Code: %5$s\n \n/left/Please read CAREFULLY:\n    You "
          "cannot have more than 3 failed deposit transactions per 24 hours\n\n \nDo you want to continue?"),
        amount, masked_card_number(card_number), expiry, card_type_name(card_type), wxString("***"));
  case DEP_MB: return wxString::Format(_("Please confirm the following deposit:\n/center/Amount: %1$s"), amount);
  case DEP_NETELLER:
    return wxString::Format(_("Please confirm the following deposit:\n/center/Amount: %1$s\nNetaccount: %2$s"),
                            amount, escape_markup(account));
  case DEP_C2P:
    return wxString::Format(_("Please confirm the following deposit:\n/center/Amount: %1$s\nC2P Username: %2$s"),
                            amount, escape_markup(c2p_user));
  default: return wxString();
  }
}

wxString cashout_confirmation(int method, money_t cents, const wxString& card_number, const wxString& expiry,
                              const wxString& email, const wxString& account, const wxString& c2p_user)
{
  // Uses the preview's rule for decimals, so a withdrawal whose fee leaves cents shows its amount
  // here just as the preview did.
  const wxString amount = money(cents, cashout_decimals(method, cents));
  switch (method) {
  case CASH_CARD:
    return wxString::Format(_("Please confirm the following withdrawal:\n    Amount: %1$s\n    Card number: %2$s\n "
                              "   Card expiration: %3$s\n    Card type: %4$s\n\n \nDo you want to continue?"),
                            amount, masked_card_number(card_number), expiry, card_type_name(1));
  case CASH_MB:
    return wxString::Format(
        _("Please confirm the following withdrawal:\n/center/Amount: %1$s\nEmail to withdraw to: %2$s"), amount,
        escape_markup(email));
  case CASH_NETELLER:
    return wxString::Format(_("Please confirm the following withdrawal:\n/center/Amount: %1$s\nNetaccount: %2$s"),
                            amount, escape_markup(account));
  case CASH_C2P:
    return wxString::Format(_("Please confirm the following withdrawal:\n/center/Amount: %1$s\nC2P username: %2$s"),
                            amount, escape_markup(c2p_user));
  default: return wxString();
  }
}

// Four failures still leave codes allowed; the fifth blocks them.
bool bonus_codes_allowed() { return bonus_failures <= 4; }

wxString transaction_url(const wxString& base, int user_id, uint64_t session_id)
{
  // The cast matches %llu, because uint64_t is a different type on some platforms.
  return base + wxString::Format("transactions.php?userid=%d&sessid=%llu", user_id,
                                 static_cast<unsigned long long>(session_id));
}

void on_tab_changed(cashier_pages_t& pages, int new_tab)
{
  pages.tab = new_tab;
  pages.dep_method = 0;
  pages.cash_method = 0;
}

logo_action on_logo_click(cashier_pages_t& pages, int hot_id, bool same_sprite, int account_flags,
                          money_t card_cashout_limit)
{
  if (!same_sprite || hot_id < 1000) return logo_action::none;
  // The range tests rely on the method codes being consecutive; a new deposit method must lie
  // between DEP_CARD and DEP_C2P or move these ends. The same holds for the withdrawal codes
  // below.
  if (hot_id >= DEP_CARD && hot_id <= DEP_C2P) {
    // Returns before dep_method is set, so the page stays on the method choice.
    if (account_flags & ACCOUNT_DEPOSIT_CHECK) return logo_action::deposit_notice;
    pages.dep_method = hot_id;
    return hot_id == DEP_CARD ? logo_action::card_rules : logo_action::deposit_selected;
  }
  if (hot_id >= CASH_CARD && hot_id <= CASH_C2P) {
    if (account_flags & ACCOUNT_WITHDRAW_CHECK) return logo_action::withdraw_notice;
    pages.cash_method = hot_id;
    // The method is already stored at this point, so the page state shows the card withdrawal
    // while the limit is being requested.
    if (hot_id == CASH_CARD && card_cashout_limit == 0) return logo_action::request_cash_limit;
    return logo_action::withdraw_selected;
  }
  return logo_action::none;
}

wxString card_rules_text(const std::vector<registered_card_t>& cards)
{
  wxString text = wxString::Format(card_rules_notice, 2);
  if (cards.empty()) return text + _("\n \n   You don't have any registered card yet!");
  text += _("\n \n   You have the following registered cards:\n");
  for (const registered_card_t& card : cards)
    text += "       **** **** **** " + escape_markup(wire_to_text(card.digits)) + "\n";
  return text;
}

// Holds every secret that fields_cleared_after_send names for some method, since a tab change does
// not depend on the method in use. A new secret field belongs in both.
std::vector<cashier_field> secret_fields()
{
  return {cashier_field::card_number, cashier_field::cvv, cashier_field::secure_id, cashier_field::c2p_pan};
}

// Deposit and withdrawal codes can share one switch because their values do not overlap. Account
// names and user names are left in place; only amounts and secrets are listed.
std::vector<cashier_field> fields_cleared_after_send(int method)
{
  switch (method) {
  case DEP_CARD: return {cashier_field::amount, cashier_field::card_number, cashier_field::cvv};
  case CASH_CARD: return {cashier_field::amount, cashier_field::card_number};
  case DEP_NETELLER: return {cashier_field::amount, cashier_field::secure_id};
  case DEP_C2P: return {cashier_field::amount, cashier_field::c2p_pan};
  default: return {cashier_field::amount};
  }
}

// Amounts below zero act as marks: -2 means no line at all, and -1 with a pending bonus means
// none.
wxString bonus_line_text(const cashier_info_t& info)
{
  if (info.bonus_amount == -2) return wxString();
  // The amounts of the bonus lines stand together: cents for all or none.
  const money_t amounts[] = {info.bonus_amount, info.total_bonuses, info.total_locked};
  const bool even = list_needs_decimals(amounts, 3, true);
  wxString text;
  if (info.bonus_kind == 1) {
    text = _("[tl120][bPending bonus:]\t");
    // Ends the text here, so the totals are left out when no bonus is pending.
    if (info.bonus_amount == -1) return text + _("None");
    text += wxString::Format(points_needed_format, money(info.bonus_amount, even), number_text(info.bonus_points));
  } else {
    text = _("[tl120][bLocked bonus:]\t");
    text += wxString::Format(points_unlock_format, money(info.bonus_amount, even), number_text(info.bonus_points));
  }
  text += "\n" + wxString::Format(_("[bTotal bonuses:]\t%s"), money(info.total_bonuses, even));
  text += wxString::Format(_("\n[bTotal locked:]\t%s"), money(info.total_locked, even));
  return text;
}
