/*
 * Turns server records into plain values or into a finished box description. The state decoders
 * check the payload size and copy fields out. Most result replies look up header word 1 in a
 * constant status table through result_from_table, while the two deposit status replies share
 * deposit_status. Nothing here shows a box or sends a record: the caller acts on text,
 * request_cards and url. The one shared state is bonus_failures, raised both by deposit results
 * and by claim answers.
 */
#include "account/cashier_replies.h"

#include <wx/intl.h>

#include <algorithm>

#include "account/notice_texts.h"
#include "account/s3d_page.h"
#include "common/debug.h"
#include "net/payload.h"
#include "ui/markup.h"

int bonus_failures = 0;

namespace {

// The deposit limits named in the "more than the available limits" texts.
constexpr money_t kDayLimit = 100000;
// Cents, like the day limit: the three stand for 1000, 3000 and 10000 whole units. They only fill
// message texts; no amount is compared with them here.
constexpr money_t kWeekLimit = 300000;
constexpr money_t kMonthLimit = 1000000;
// Used for the wording only; decode_registered_cards does not stop at this number.
constexpr int kMaxRegisteredCards = 2;

wxString money(money_t cents) { return money_display_text(cents, true); }

// The payload as one text, escaped for the box.
wxString status_message(const void* payload, size_t size)
{
  // Without a payload the message is empty, so the cancelled text simply ends after "Status
  // message: ".
  if (!payload || size == 0) return wxString();
  CPayloadReader reader(payload, size);
  return escape_markup(reader.text(0, size));
}

wxString too_many_cards_text()
{
  // The count goes in twice, first to choose the plural form and then to fill %d. With 2 the
  // second English text is used; a translation may have further forms.
  return wxString::Format(wxPLURAL("Your card is not registered and you already have %d card registered!",
                                   "Your card is not registered and you already have %d cards registered!",
                                   unsigned(kMaxRegisteredCards)),
                          kMaxRegisteredCards);
}

wxString limits_text(const wxString& format)
{
  // The format must hold exactly three %s, in the order day, week, month.
  return wxString::Format(format, money(kDayLimit), money(kWeekLimit), money(kMonthLimit));
}

}  // namespace

cashier_result_t error_result(const wxString& text)
{
  // request_cards and url keep their defaults, so a plain error box asks for no cards and opens no
  // page.
  cashier_result_t r;
  r.text = text;
  r.caption = _("Error");
  r.style = CASHIER_STYLE_ERROR;
  return r;
}

void success(cashier_result_t& r, const wxString& text, const wxString& caption, int style)
{
  // request_cards and url are left as they are; result_from_table relies on this, having set
  // request_cards before it calls here.
  r.text = text;
  r.caption = caption;
  r.style = style;
}

wxString unknown_error_text() { return _("Unknown error. Please contact support!"); }

bool bonus_code_error_text(int status, wxString& text)
{
  switch (status) {
  case -1000:
    text = _("The bonus code you entered is invalid. Please try again!");
    // Each call with -1000 counts, so call this once per record.
    ++bonus_failures;
    return true;
  case -1001: text = _("The bonus code you entered needs a minimum deposit amount!"); return true;
  case -1002: text = _("Your existing rights don't allow to use this bonus code!"); return true;
  default: return false;
  }
}

wxString reference_text(const tableEventOut& h, int low)
{
  // Each word becomes unsigned 32-bit before it is widened; otherwise a negative low word would be
  // sign-extended and overwrite the high half. Example: low -1 and high 1 give 8589934591.
  uint64_t ref = uint64_t(uint32_t(h.w[low])) | (uint64_t(uint32_t(h.w[low + 1])) << 32);
  return wxString::Format("%llu", static_cast<unsigned long long>(ref));
}

std::optional<cashier_info_reply_t> decode_cashier_info(const tableEventOut& h, const void* payload,
                                                        size_t size)
{
  // A longer payload is accepted and its extra bytes are ignored.
  if (!payload || size < kCashierInfoSize) return std::nullopt;
  CPayloadReader r(payload, size);
  cashier_info_reply_t out;
  out.max_deposit = h.w[6];
  out.info.bonus_amount = r.i32(0);
  out.info.bonus_points = r.i32(4);
  out.info.transfer_limit = r.i32(8);
  out.info.total_bonuses = r.i32(12);
  out.info.total_locked = r.i32(16);
  out.info.unused = r.i32(20);
  out.info.bonus_kind = r.i32(24);
  return out;
}

std::vector<registered_card_t> decode_registered_cards(const tableEventOut& h, const void* payload,
                                                       size_t size)
{
  std::vector<registered_card_t> cards;
  // A negative count has to stop here, since the cast to size_t below would make it huge.
  if (!payload || h.w[1] <= 0) return cards;
  CPayloadReader r(payload, size);
  const size_t announced = size_t(h.w[1]);
  // Rounded up so that a cut last entry still counts: 100 bytes give (100 + 46) / 47 = 3 entries.
  // This also keeps every off below size, so size - off cannot wrap.
  const size_t present = (size + kRegisteredCardSize - 1) / kRegisteredCardSize;
  const size_t count = std::min(announced, present);
  for (size_t i = 0; i < count; ++i) {
    const size_t off = i * kRegisteredCardSize;
    // At most 46 bytes, which keeps an entry from running into the next one. In the 100-byte
    // example the third entry starts at 94 and has room for 6.
    const size_t room = std::min(kRegisteredCardSize - 1, size - off);
    std::string digits = r.cstr(off, room);
    // Only the first character is tested. Skipped entries leave no gap, so an index in the result
    // need not match the index in the record.
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') continue;
    cards.push_back({digits});
  }
  return cards;
}

cashier_result_t result_from_table(const result_table_t& table, const tableEventOut& h)
{
  const int status = h.w[1];
  // Starting from an empty error box gives every failure below its caption and style; only the
  // text is still to be filled in.
  cashier_result_t r = error_result(wxString());
  debug_print("status=%d\n", status);
  // Tables without bonus_codes skip this, so -1000 in a withdrawal is neither counted nor given
  // the bonus text.
  if (table.bonus_codes && bonus_code_error_text(status, r.text)) return r;
  r.request_cards = table.request_cards;
  if (status == 0) {
    success(r, wxString::Format(wxGetTranslation(table.recorded), reference_text(h, table.reference_word)),
            _("Success"), CASHIER_STYLE_NOTE);
    return r;
  }
  // The fallback is set first and replaced only when a row matches; the first match ends the
  // search. Status -5 from kWCDeposit gives the limits text, while -4, which has no row there,
  // keeps the fallback.
  r.text = table.other ? wxGetTranslation(table.other) : unknown_error_text();
  for (const status_text_t& e : table.errors) {
    if (e.status != status) continue;
    switch (e.arg) {
    case status_arg::none: r.text = wxGetTranslation(e.text); break;
    // Rows of this kind and of the verification kind carry a null text, so e.text must not be
    // translated for them.
    case status_arg::card_count: r.text = too_many_cards_text(); break;
    case status_arg::limits: r.text = limits_text(wxGetTranslation(e.text)); break;
    case status_arg::verification: r.text = deposit_verification_notice; break;
    }
    break;
  }
  return r;
}

namespace {

// What the card processors say, by record. Status 0 is the recorded
// transaction with its reference; statuses not listed get the unknown-error
// text.
const status_text_t kUnderMinimum{-3, wxTRANSLATE("The deposit amount cannot be less than the minimum!")};
// A row shared by several tables must mean the same in each of them; where a record uses the
// number differently, its table has a row of its own.
const status_text_t kUnknownCard{-7, wxTRANSLATE("Unknown card type")};
const status_text_t kTooManyAttempts{-8, wxTRANSLATE("You have too many attempts in the last 24 hours!")};
const status_text_t kCountry{-9, wxTRANSLATE("We cannot accept payments from this country!")};
const status_text_t kTooManyCards{-10, nullptr, status_arg::card_count};
const status_text_t kCashoutBounds{
    -3, wxTRANSLATE("/center/The cashout amount is out of bounds!\nPlease note that we cannot process credit/debit "
                    "card withdrawals\nwithout an existing credit/debit card deposit.")};
const status_text_t kNoDepositYet{-5, wxTRANSLATE("You cannot withdraw without having deposited first!")};

// Status 1 has no row because OnSrv_TKVRDeposit handles it after the lookup. The recorded text
// takes exactly one %s, the reference, read from words 3 and 4.
const result_table_t kTKVRDeposit{
    true, true, wxTRANSLATE("Your deposit has been recorded.\nYour reference ID for this transaction is TKVR%s"), 3,
    {kUnderMinimum,
     {-5, wxTRANSLATE("The deposit amount cannot be more than the maximum!")},
     kUnknownCard,
     kTooManyAttempts,
     kCountry,
     kTooManyCards}};

const result_table_t kTKVRWithdraw{
    false, false,
    wxTRANSLATE("Your transaction has been recorded.\nReference ID: TKVR%s.\nYou will receive an email on "
                "completion."),
    3, {kCashoutBounds, kNoDepositYet}};

const result_table_t kWCDeposit{
    true, true, wxTRANSLATE("Your deposit has been recorded.\nYour reference ID for this transaction is W%s"), 3,
    {kUnderMinimum,
     {-5, wxTRANSLATE("/center/You cannot deposit more than the available limits:\n%s/day\n%s/week\n%s/month"),
      status_arg::limits},
     kUnknownCard,
     kTooManyAttempts,
     kCountry,
     kTooManyCards,
     {-11, wxTRANSLATE("The card processing system is temporarily unavailable. Please retry later.")},
     {-12, nullptr, status_arg::verification}}};

// The same numbers mean other things than in the deposit table: -7 is an unknown card type there
// but a card type that cannot be paid out here.
const result_table_t kWCWithdraw{
    false, true,
    wxTRANSLATE("Your transaction has been recorded.\nReference ID: W%s.\nYou will receive an email on completion."),
    3,
    {kCashoutBounds,
     kNoDepositYet,
     {-6, wxTRANSLATE("Invalid data from the client. Please contact support!")},
     {-7, wxTRANSLATE("You cannot withdraw to the specified type of card!")},
     {-8, wxTRANSLATE("In order to be able to withdraw to this card,\nyou must have a successful deposit "
                      "transaction with this card first")},
     {-9, wxTRANSLATE("Your card you tried to withdraw to is not registered!")},
     kTooManyCards,
     {-11, wxTRANSLATE("/center/You cannot cashout more than the available limits:\n%s/day\n%s/week\n%s/month"),
      status_arg::limits}}};

}  // namespace

cashier_result_t OnSrv_TKVRDeposit(const tableEventOut& h, const void* payload, size_t size,
                                   const s3d_writer_t& write_page)
{
  // For status 1 the table yields the unknown-error box with request_cards set, which is the
  // fallback for every early return below.
  cashier_result_t r = result_from_table(kTKVRDeposit, h);
  if (h.w[1] != 1) return r;
  // The 3-D Secure step: three texts one after another, the form's action,
  // PaReq, MD. Anything less keeps the unknown-error text and opens nothing.
  wxString values[3];
  bool complete = payload != nullptr;
  size_t off = 0;
  if (complete) {
    CPayloadReader reader(payload, size);
    for (wxString& value : values) {
      std::string bytes = reader.cstr(off, size);
      if (reader.is_short()) {
        complete = false;
        break;
      }
      value = wire_to_text(bytes);
      // Steps over the text and its NUL: texts of 2 and 3 bytes put the second at offset 3 and the
      // third at 7.
      off += bytes.size() + 1;
    }
  }
  if (!complete || !is_https_url(values[0])) return r;
  // Replaces the fallback text, caption and style; request_cards stays true, so the cards are
  // still asked for.
  success(r,
          _("/center/In order to complete this transaction a browser window will open\nand you will be "
            "redirected to the Secure 3D gateway page.\nPlease authenticate yourself on this page and wait "
            "until\nyour transaction is being processed.\nDo not start another transaction until this one is "
            "finished.\n"),
          _("Information"), CASHIER_STYLE_NOTE);
  // Calling an empty std::function would throw, hence the test; without a writer url stays empty.
  if (write_page) r.url = write_page(values[0], values[1], values[2]);
  return r;
}

cashier_result_t OnSrv_TKVRWithdraw(const tableEventOut& h) { return result_from_table(kTKVRWithdraw, h); }

cashier_result_t OnSrv_WCDeposit(const tableEventOut& h) { return result_from_table(kWCDeposit, h); }

cashier_result_t OnSrv_WCWithdraw(const tableEventOut& h) { return result_from_table(kWCWithdraw, h); }

namespace {

cashier_result_t deposit_status(const tableEventOut& h, const void* payload, size_t size, bool approved,
                                const wxString& approved_format, const wxString& cancelled_format)
{
  // Word 2 is the amount in cents and words 3 and 4 the reference, whether approved or cancelled.
  // The formats use numbered arguments so that a translation can reorder them.
  const wxString amount = money(h.w[2]);
  const wxString ref = reference_text(h, 3);
  cashier_result_t r;
  if (approved) {
    r.text = wxString::Format(approved_format, amount, ref);
    r.caption = _("Deposit success");
    r.style = CASHIER_STYLE_INFO;
  } else {
    // The payload is read only on this branch; an approved deposit ignores it.
    r.text = wxString::Format(cancelled_format, amount, ref, status_message(payload, size));
    r.caption = _("Deposit failed");
    r.style = CASHIER_STYLE_ERROR;
  }
  return r;
}

}  // namespace

cashier_result_t OnSrv_TKVRDepositStatus(const tableEventOut& h, const void* payload, size_t size)
{
  // Only status 2 is an approval; any other value, 0 included, is shown as cancelled.
  return deposit_status(
      h, payload, size, h.w[1] == 2,
      _("Your deposit of %1$s has been approved.\nReference ID: TKVR%2$s\nThank you for playing with us!"),
      _("Your deposit of %1$s has been cancelled.\nReference ID: TKVR%2$s\nStatus message: %3$s"));
}

cashier_result_t OnSrv_WCDepositStatus(const tableEventOut& h, const void* payload, size_t size)
{
  // The approving statuses differ from the TKVR record: 3 and 5 here, while 2 would be shown as
  // cancelled.
  return deposit_status(
      h, payload, size, h.w[1] == 3 || h.w[1] == 5,
      _("Your deposit of %1$s has been approved.\nReference ID: W%2$s\nThank you for playing with us!"),
      _("Your deposit of %1$s has been cancelled.\nReference ID: W%2$s\nStatus message: %3$s"));
}

bool OnSrv_BonusCodeInvalid(bool invalid, int account_flags)
{
  // Counted before the test, so the fifth failure of the run already returns false, and so does
  // every later call, even for a valid code. Account flag 0x10 gives false whatever the count.
  if (invalid) ++bonus_failures;
  return bonus_failures <= 4 && (account_flags & 0x10) == 0;
}
