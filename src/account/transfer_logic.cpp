/*
 * Judges the entries of a money transfer and words each outcome for the player. check_transfer
 * stops at the first failed check and reports it through message and focus; an empty message means
 * that the entries passed. The two cashier_result_t builders start from an error caption and
 * style, which only a successful transfer replaces.
 */
#include "account/transfer_logic.h"

#include <wx/intl.h>

#include <algorithm>

#include "account/notice_texts.h"
#include "common/typed_amount.h"
#include "ui/markup.h"

transfer_check_t check_transfer(const wxString& amount_text, const wxString& name, const wxString& city,
                                bool real_money, money_t limit, money_t real_balance)
{
  transfer_check_t r;
  const typed_amount_t typed = read_typed_amount(amount_text, real_money);
  if (!typed.ok) {
    // Marks an amount that could not be read; one that is read but out of bounds keeps its value.
    // Both returns leave the trimmed name and city empty.
    r.amount = -1;
    r.message = typed.error;
    r.focus = transfer_field::amount;
    return r;
  }
  r.amount = typed.value;
  bool in_bounds = r.amount >= 1;
  // With limit 500 and balance 300, an amount of 400 is refused. A balance of 0 refuses every real
  // amount, while play money has only the lower bound.
  if (in_bounds && real_money) in_bounds = r.amount <= std::min(limit, real_balance);
  if (!in_bounds) {
    r.message = _("Amount is out of bounds!");
    r.focus = transfer_field::amount;
    return r;
  }
  r.trimmed_name = name;
  trim_blanks(r.trimmed_name, true);
  trim_blanks(r.trimmed_name, false);
  r.trimmed_city = city;
  trim_blanks(r.trimmed_city, true);
  trim_blanks(r.trimmed_city, false);
  if (r.trimmed_name.empty()) {
    r.message = _("Please enter the player name!");
    r.focus = transfer_field::name;
  } else if (r.trimmed_city.empty()) {
    r.message = _("Please enter the player's city!");
    r.focus = transfer_field::city;
  }
  return r;
}

wxString transfer_limit_caption(money_t limit, bool real_money)
{
  if (real_money) return wxString::Format(_("Real money transfer (limit: %s)"), money_display_text(limit, true));
  return _("Play money transfer (no limit)");
}

wxString transfer_confirmation(money_t amount, bool real_money, const wxString& name, const wxString& city)
{
  // The numbered arguments let a translation reorder them. Only the typed fields are escaped, so
  // the "/center/" of the format still works as mark-up.
  return wxString::Format(_("Please confirm the following transfer:\n/center/Amount: %1$s\nTransfer to: %2$s (%3$s)"),
                          money_display_text(amount, real_money), escape_markup(name), escape_markup(city));
}

cashier_result_t transfer_lookup_failure(int reason)
{
  cashier_result_t r;
  r.caption = _("Error");
  r.style = CASHIER_STYLE_ERROR;
  switch (reason) {
  case -4: r.text = _("You cannot transfer money to yourself!"); break;
  case -3:
    r.text = _("The player you are trying to send money to\nis not yet cleared for real money transactions!");
    break;
  case -2: r.text = transfer_verification_notice; break;
  // Any reason not listed above, 0 included, reads as an unknown player.
  default:
    r.text = _("The player with this city does not exist.\nPlease note that the player names are case-sensitive!");
    break;
  }
  return r;
}

cashier_result_t transfer_result(int status)
{
  cashier_result_t r;
  r.caption = _("Error");
  r.style = CASHIER_STYLE_ERROR;
  switch (status) {
  case 0:
    r.text = _("The transfer was successful.");
    r.caption = _("Success");
    r.style = CASHIER_STYLE_INFO;
    break;
  case -1: r.text = _("The amount you specified is invalid!"); break;
  case -2: r.text = _("The player you specified does not exist!"); break;
  default: r.text = _("Unexpected error occurred. Please contact support!"); break;
  }
  return r;
}
