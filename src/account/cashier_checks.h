// The cashier's pure decisions: the checks of the deposit and withdrawal
// forms in their fixed order, the amount preview with the fees, the expiry
// lists, the confirmation texts, the page-switching state and what a click
// on a method logo does. The window reads its fields into the form structs,
// calls these and acts on the answer (box, focus, fields to empty, record).
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "account/cashier_replies.h"
#include "common/money_text.h"

// Methods: `dep_method` and `cash_method` (0: the method choice).
enum : int {
  DEP_CARD = 1000,
  DEP_MB = 1001,
  DEP_NETELLER = 1002,
  DEP_C2P = 1003,
  CASH_CARD = 2000,
  CASH_MB = 2001,
  CASH_NETELLER = 2002,
  CASH_C2P = 2003,
};

// Tabs of the cashier.
enum : int { TAB_ACCOUNT = 0, TAB_DEPOSIT = 1, TAB_WITHDRAW = 2, TAB_TRANSFER = 3 };

// Account flags the cashier reads.
enum : int {
  ACCOUNT_NO_BONUS = 0x10,
  ACCOUNT_DEPOSIT_CHECK = 0x2000,
  ACCOUNT_WITHDRAW_CHECK = 0x4000,
};

inline constexpr money_t kMinDeposit = 2000;
inline constexpr money_t kMinCashout = 5000;
inline constexpr money_t kMaxCashout = 100000;
inline constexpr money_t kCardCashoutFee = 385;
inline constexpr money_t kNetellerFeeCap = 3000;
inline constexpr int kPlayChipsMax = 499;

// The fields a check names (focus) or empties.
enum class cashier_field { none, amount, card_number, cvv, account, secure_id, c2p_user, c2p_pan, email };

struct check_result_t {
  wxString message;  // empty when every check passed
  cashier_field focus = cashier_field::none;
  cashier_field clear = cashier_field::none;
  money_t amount = 0;  // the parsed amount (cents) when passed
  bool ok() const { return message.empty(); }
};

struct deposit_form_t {
  int method = 0;
  wxString amount, card_number, cvv, account, secure_id, c2p_user, c2p_pan;
};

struct withdraw_form_t {
  int method = 0;
  wxString amount, card_number, email, account, c2p_user;
};

// Deposit checks in order: at least 2000 cents, whole units, at most
// max_deposit, then the method's fields.
check_result_t check_deposit(const deposit_form_t& form, money_t max_deposit);
// Withdrawal checks in order: the balance (card, Neteller, Click2Pay), the
// card cash-out limit, the bounds 5000-100000, then the method's fields.
// The Moneybookers e-mail address is checked as trimmed (trim it first).
check_result_t check_withdraw(const withdraw_form_t& form, money_t real_money, money_t card_cashout_limit);

// The preview of the deposit tab: the amount when above 1999, else 0.
money_t deposit_credit(money_t amount);
// The withdrawal preview: what is debited and what the player receives
// (card: 385 less; Neteller: 2 per cent of the received amount, at most
// 3000; others: the amount). Both 0 at 4999 or less.
struct cashout_preview_t {
  money_t debited = 0;
  money_t received = 0;
};
cashout_preview_t cashout_preview(int cash_method, money_t amount);
// The preview's mark-up text for the tab (a single blank on other tabs).
wxString preview_text(int tab, int cash_method, money_t amount);

// Card expiry lists: the base year is the CET calendar year of the server
// clock, 2007 when the clock reads 0. Twelve month texts "01".."12" and
// twelve year texts base..base+11 (the lists show the first ten).
int expiry_base_year(std::time_t server_time);
// The month list's first choice: the server clock's CET month (0 for
// January, and when the clock reads 0), so that the expiry a card form
// offers first is never in the past.
int expiry_month_index(std::time_t server_time);
std::vector<wxString> expiry_month_texts();
std::vector<wxString> expiry_year_texts(int base_year);
// "MMYY" for the record, or "MM/YY" for the confirmation, from the indexes.
wxString expiry_text(int month_index, int year_index, int base_year, bool for_display);

// "VISA" (1) or "MASTERCARD" (2); never translated.
wxString card_type_name(int card_type);

// "**** **** **** " and the card number's last four digits: what a
// confirmation shows of a card.
wxString masked_card_number(const wxString& number);

// Confirmation texts (caption "Confirm deposit" / "Confirm cashout").
// Player-typed values are escaped for the box mark-up. A card shows only its
// last four digits, and the security code is never shown again once typed.
wxString deposit_confirmation(int method, money_t units, const wxString& card_number, const wxString& expiry,
                              int card_type, const wxString& account, const wxString& c2p_user);
wxString cashout_confirmation(int method, money_t cents, const wxString& card_number, const wxString& expiry,
                              const wxString& email, const wxString& account, const wxString& c2p_user);

// The OK action and the bonus claim send nothing while this is false.
bool bonus_codes_allowed();
// "Request play money" sends record 50 only at 499 chips or less.
inline bool play_chips_allowed(int play_money) { return play_money <= kPlayChipsMax; }

// The transaction page: base + "transactions.php?userid=<id>&sessid=<session>".
// Never written to the debug output (it carries the session id).
wxString transaction_url(const wxString& base, int user_id, uint64_t session_id);

// Page switching. A tab change (also a click on the selected tab) returns
// both methods to the choice and empties the amount fields and both bonus
// code fields; the card number, the security code and the Click2Pay PAN are
// emptied too, as after every sent request, so that card data does not stay
// on a page the player has left.
struct cashier_pages_t {
  int tab = TAB_ACCOUNT;
  int dep_method = 0;
  int cash_method = 0;
};
void on_tab_changed(cashier_pages_t& pages, int new_tab);

// What a released click on a logo does (press and release on the same sprite).
enum class logo_action {
  none,                  // not a logo, or press and release on different sprites
  deposit_notice,        // flag 0x2000: the deposit identity notice ("Warning"), nothing changes
  withdraw_notice,       // flag 0x4000: the withdrawal identity notice
  deposit_selected,      // dep_method set; rebuild the deposit page
  card_rules,            // card deposit selected; the card-rules box follows
  withdraw_selected,     // cash_method set; rebuild the withdrawal page
  request_cash_limit,    // card withdrawal selected with no limit yet: disable OK, send 1140
};
logo_action on_logo_click(cashier_pages_t& pages, int hot_id, bool same_sprite, int account_flags,
                          money_t card_cashout_limit);

// The fields emptied after a request of the method was sent (besides its
// amount): the card number and security code, the Click2Pay PAN and the
// Neteller secure id, so that no card or account secret stays on the page.
std::vector<cashier_field> fields_cleared_after_send(int method);
// The fields a tab change empties: the amounts, both bonus codes (the caller
// empties those) and these secrets.
std::vector<cashier_field> secret_fields();

// The account page's bonus line from the cashier information (no line, i.e.
// empty, while bonus_amount is -2).
wxString bonus_line_text(const cashier_info_t& info);

// The card-rules box text with the registered cards.
wxString card_rules_text(const std::vector<registered_card_t>& cards);
