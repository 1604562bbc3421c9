// The player transfer's pure parts: the checks of the OK button in their
// order, the confirmation, the texts of the lookup reply (68) and of the
// transfer result (69), and the limit caption. The dialog builds its records
// with transfer_lookup_request and transfer_request (account/cashier_requests.h).
#pragma once

#include <wx/string.h>

#include "account/cashier_replies.h"
#include "common/money_text.h"

// The field a failed check names.
enum class transfer_field { none, name, city, amount };

struct transfer_check_t {
  wxString message;  // empty when the checks passed
  transfer_field focus = transfer_field::none;
  money_t amount = 0;                  // the parsed amount
  wxString trimmed_name, trimmed_city; // what record 68 carries
  bool ok() const { return message.empty(); }
};

// Amount first (at least 1; with real money at most min(limit, balance)),
// then the trimmed name, then the trimmed city.
transfer_check_t check_transfer(const wxString& amount_text, const wxString& name, const wxString& city,
                                bool real_money, money_t limit, money_t real_balance);

// "Real money transfer (limit: %s)" or "Play money transfer (no limit)".
wxString transfer_limit_caption(money_t limit, bool real_money);

// The confirmation of a found receiver, with the fields as typed (escaped
// for the box mark-up).
wxString transfer_confirmation(money_t amount, bool real_money, const wxString& name, const wxString& city);

// Lookup reply 68 with word 1 = 0: the error text for word 2.
cashier_result_t transfer_lookup_failure(int reason);
// Result 69: the text for word 1 (the limit of word 2 is applied in every case).
cashier_result_t transfer_result(int status);
