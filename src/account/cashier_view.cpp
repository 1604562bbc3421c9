/*
 * Turns the selected tab, the chosen method and two account flags into yes/no answers and method
 * numbers, without touching a window itself.
 */
#include "account/cashier_view.h"

cashier_visibility_t cashier_visibility(const cashier_pages_t& p, int flags)
{
  cashier_visibility_t v;
  const bool dep = p.tab == TAB_DEPOSIT;
  const bool cash = p.tab == TAB_WITHDRAW;
  const bool form = (dep && p.dep_method != 0) || (cash && p.cash_method != 0);
  v.age_picture = p.tab == TAB_ACCOUNT || form;
  v.form_info = form;
  v.imm_text = dep && p.dep_method != 0;
  v.card_notes = (dep && p.dep_method == DEP_CARD) || (cash && p.cash_method == CASH_CARD);
  v.method_info = (dep && p.dep_method >= DEP_MB && p.dep_method <= DEP_C2P) || (cash && p.cash_method != 0);
  if (dep && p.dep_method >= DEP_MB && p.dep_method <= DEP_C2P) v.method_logo = p.dep_method;
  // Withdrawal methods are shifted onto the deposit numbers so that both share one set of logos:
  // CASH_CARD + 2 becomes DEP_CARD + 2. The next line turns the card back into CASH_CARD.
  if (cash && p.cash_method != 0) v.method_logo = p.cash_method - CASH_CARD + DEP_CARD;
  if (v.method_logo == DEP_CARD) v.method_logo = CASH_CARD;
  v.ok = (dep && p.dep_method != 0 && !(flags & ACCOUNT_DEPOSIT_CHECK)) ||
         (cash && p.cash_method != 0 && !(flags & ACCOUNT_WITHDRAW_CHECK));
  v.account_page = p.tab == TAB_ACCOUNT;
  v.deposit_choice = dep && p.dep_method == 0;
  v.withdraw_choice = cash && p.cash_method == 0;
  v.deposit_form = dep ? p.dep_method : 0;
  v.withdraw_form = cash ? p.cash_method : 0;
  v.transfer_page = p.tab == TAB_TRANSFER;
  return v;
}
