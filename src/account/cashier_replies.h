// The server's answers to the cashier: the state replies (information,
// limits, registered cards) decoded into plain values, and the result
// replies of the card processors turned into what the player is shown: a
// text (box mark-up, server texts escaped), a caption, a box style and, for
// the 3-D Secure step, the page to open once the box is closed. Payloads are
// read through CPayloadReader only. GUI thread (bonus_failures is not
// locked).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/money_text.h"
#include "net/records.h"

// Message box styles of the results.
enum : int {
  CASHIER_STYLE_ERROR = 516,
  CASHIER_STYLE_NOTE = 2052,
  CASHIER_STYLE_INFO = 4,
  CASHIER_STYLE_YES_NO = 1034,
};

struct cashier_result_t {
  wxString text;
  wxString caption;
  int style = CASHIER_STYLE_ERROR;
  // Opened in the browser after the box (3-D Secure page, payment page).
  wxString url;
  // Record 1136 is to be sent before the box is shown.
  bool request_cards = false;
};

// Rejected bonus codes of this run; only grows. Bonus claims and the OK
// action send nothing while it is above 4.
extern int bonus_failures;

// -1000, -1001, -1002: sets the bonus-code text and returns true (-1000 also
// counts a failure); any other status returns false and leaves text alone.
bool bonus_code_error_text(int status, wxString& text);

// The unsigned 64-bit reference of words `low` (low half) and low + 1, in decimal.
wxString reference_text(const tableEventOut& h, int low);

// "Unknown error. Please contact support!" (statuses with no text of their own).
wxString unknown_error_text();

// A result in the error box with `text` (caption "Error").
cashier_result_t error_result(const wxString& text);

// Turns `r` into a box of `style` with `text` and `caption`.
void success(cashier_result_t& r, const wxString& text, const wxString& caption, int style);

// Record 1103: header word 6 the largest deposit in cents; a 28-byte
// payload of seven int32: 0 bonus_amount (-2 no line, -1 "None"),
// 4 bonus_points, 8 transfer_limit, 12 total_bonuses, 16 total_locked,
// 20 unused, 24 bonus_kind (1 pending).
struct cashier_info_t {
  int32_t bonus_amount = -2;
  int32_t bonus_points = 0;
  int32_t transfer_limit = 0;
  int32_t total_bonuses = 0;
  int32_t total_locked = 0;
  int32_t unused = 0;
  int32_t bonus_kind = 0;
};
inline constexpr size_t kCashierInfoSize = 28;

struct cashier_info_reply_t {
  money_t max_deposit = 0;
  cashier_info_t info;
};

// Empty when the payload is shorter than 28 bytes: such a record is dropped
// whole, so no field is taken from a record that was cut.
std::optional<cashier_info_reply_t> decode_cashier_info(const tableEventOut& h, const void* payload,
                                                        size_t size);

// Record 1136: word 1 entries of 47 bytes, each a NUL-terminated text of the
// visible digits. Only entries that start with a digit are kept, in record
// order; an entry is read as far as the payload goes (an entry without a NUL
// ends at its 47th byte); a negative or too large count reads only the
// entries that are there.
struct registered_card_t {
  std::string digits;
};
inline constexpr size_t kRegisteredCardSize = 47;
std::vector<registered_card_t> decode_registered_cards(const tableEventOut& h, const void* payload,
                                                       size_t size);

// Record 1140: word 1, the card cash-out limit in cents (0: none yet).
inline money_t decode_card_cashout_limit(const tableEventOut& h) { return h.w[1]; }

// Writes the 3-D Secure page for (action, PaReq, MD) and returns the address
// to open, or empty when it could not be written.
using s3d_writer_t = std::function<wxString(const wxString& action, const wxString& pareq, const wxString& md)>;

// A result record by table: one status table per record, its texts as
// data. Status 0 is the recorded transaction (`recorded`, formatted with
// the reference of words `reference_word` and + 1; caption "Success", style
// 2052); a listed status gets its text in the error box; any other status
// gets the unknown-error text (or `other`, where a service has its own). A deposit result (`bonus_codes`) first stops
// at a bonus-code status (-1000..-1002) with its text and asks for nothing
// more; otherwise `request_cards` asks for record 1136 before the box.
enum class status_arg {
  none,          // the text as it is
  card_count,    // the "already have %d cards" text (text unused)
  limits,        // the text formatted with the day, week and month limits
  verification,  // the deposit identity-verification notice (text unused)
};
struct status_text_t {
  int status;
  const char* text;  // untranslated; translated when shown
  status_arg arg = status_arg::none;
};
struct result_table_t {
  bool bonus_codes;
  bool request_cards;
  const char* recorded;
  int reference_word;
  std::vector<status_text_t> errors;
  const char* other = nullptr;  // untranslated; null: the unknown-error text
};
cashier_result_t result_from_table(const result_table_t& table, const tableEventOut& h);

// Result replies of the card processors (words: 1 status, 2 amount in
// cents where there is one, 3/4 the reference).
// 1124: status 1 carries three texts (action, PaReq, MD); the page is
// written only for an https action with all three texts present, otherwise
// the unknown-error text is shown and nothing opens.
cashier_result_t OnSrv_TKVRDeposit(const tableEventOut& h, const void* payload, size_t size,
                                   const s3d_writer_t& write_page);
cashier_result_t OnSrv_TKVRWithdraw(const tableEventOut& h);
// 1126 and 1139: the payload is the status message (escaped for the box).
cashier_result_t OnSrv_TKVRDepositStatus(const tableEventOut& h, const void* payload, size_t size);
cashier_result_t OnSrv_WCDeposit(const tableEventOut& h);
// 1138 and 1142.
cashier_result_t OnSrv_WCWithdraw(const tableEventOut& h);
cashier_result_t OnSrv_WCDepositStatus(const tableEventOut& h, const void* payload, size_t size);

// The answer to an instant-bonus claim (1144): counts an invalid code and
// tells whether "Claim instant bonus" may be enabled again.
bool OnSrv_BonusCodeInvalid(bool invalid, int account_flags);
