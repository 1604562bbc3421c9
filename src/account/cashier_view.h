// Which parts of the cashier window show for a tab and the chosen methods:
// a plain answer the window applies to its sprites and controls.
#pragma once

#include "account/cashier_checks.h"

struct cashier_visibility_t {
  bool age_picture = false;     // T = 0 or a form open
  bool form_info = false;       // billing block, notices, preview, frames
  bool imm_text = false;        // deposit form open
  bool card_notes = false;      // card form: privacy note, registered cards
  bool method_info = false;     // "For more information..." of the other methods
  int method_logo = 0;          // 0 none, else the method's logo (1001..1003, 2000)
  bool ok = false;
  bool account_page = false;
  bool deposit_choice = false;  // logos and support picture of the deposit tab
  bool withdraw_choice = false;
  int deposit_form = 0;         // the open deposit form's method, 0 none
  int withdraw_form = 0;
  bool transfer_page = false;
};

cashier_visibility_t cashier_visibility(const cashier_pages_t& pages, int account_flags);
