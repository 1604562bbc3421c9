/*
 * Turns the replies of the payment services into the text of a box, or into the address of a
 * payment page. Deposit and cashout results are looked up by status in constant tables through
 * result_from_table, while the later status records choose between an approved and a failed text,
 * filled with amount and reference. Texts from a payload are split by payload_texts and escaped
 * before they join a box text, and a session id must pass is_alnum_token before its address is
 * used. No state is kept here between calls; the texts follow the language current at the call.
 */
#include "account/payment_replies.h"

#include <wx/intl.h>

#include <string>
#include <vector>

#include "account/s3d_page.h"
#include "common/codepage.h"
#include "common/debug.h"
#include "net/payload.h"
#include "ui/markup.h"

namespace {

// wxTRANSLATE only marks a literal for the catalog and leaves it in English. These constants are
// set up before any language is chosen, so the lookup has to wait until a reply is shown.
const char* const kUnexpected =
    wxTRANSLATE("Unexpected error while processing your request.\nPlease contact technical support.");

// The payload's texts one after another, as far as they go (a missing text is empty).
std::vector<wxString> payload_texts(const void* payload, size_t size, int count)
{
  // Sized up front, so callers may index up to count - 1 without a check, even when the payload is
  // null or ends early.
  std::vector<wxString> texts(static_cast<size_t>(count));
  if (!payload) return texts;
  CPayloadReader reader(payload, size);
  size_t off = 0;
  // Testing off < size first keeps the unsigned size - off from wrapping. With the six bytes "ab",
  // NUL, "cd", NUL and a count of 3, off goes 0, 3, 6 and the third text stays empty.
  for (int i = 0; i < count && off < size; ++i) {
    std::string bytes = reader.cstr(off, size - off);
    texts[size_t(i)] = wire_to_text(bytes);
    // Steps by the raw byte count plus the NUL, not by the length of the converted text, which can
    // differ in a multi-byte code page.
    off += bytes.size() + 1;
  }
  return texts;
}

// What the payment services say, by record (see result_from_table). A
// deposit first stops at a bonus-code status; Neteller and Click2Pay have
// their own text for a status they do not list.
const status_text_t kDepositInvalid{-3, wxTRANSLATE("Amount of deposit is invalid.")};
// Shared by the Neteller and Click2Pay cashouts; Moneybookers has its own wording for -3.
const status_text_t kCashoutInvalid{-3, wxTRANSLATE("Amount of cashout is invalid.")};
const status_text_t kOverLimit{-5, wxTRANSLATE("Amount exceeds your remaining limit!")};
const char* const kNoDepositYet = wxTRANSLATE("You cannot withdraw without having deposited first!");

// The number after the success text is the first of the two header words that hold the reference:
// 3 here, but 2 in the Neteller tables. A wrong index would show the player a false reference ID.
const result_table_t kMBDeposit{
    true, false,
    wxTRANSLATE("Your transaction has been recorded.\nReference ID: MB%s.\nYou will receive an email on completion."),
    3,
    {{-3, wxTRANSLATE("The deposit amount cannot be less than the minimum!")},
     {-5, wxTRANSLATE("The deposit amount cannot be more than the maximum!")}}};

const result_table_t kMBWithdraw{
    false, false,
    wxTRANSLATE("Your transaction has been recorded with ID: MB%s\nYou will receive an email on completion."), 3,
    {{-1, wxTRANSLATE("The email address you specified is invalid.\nThe transaction has been cancelled.")},
     {-3, wxTRANSLATE("The cashout amount is out of bounds!")},
     {-10, kNoDepositYet}}};

// Used for both -1 and -2, so the player is told that one of the two entries is wrong but not
// which.
const char* const kNetellerInvalid = wxTRANSLATE("Your Neteller Account or Secure ID are invalid.\nPlease try again.");
const result_table_t kNetellerDeposit{
    true, false, wxTRANSLATE("Your deposit has been recorded. Your reference ID for this transaction is N%s"), 2,
    {{-1, kNetellerInvalid}, {-2, kNetellerInvalid}, kDepositInvalid, kOverLimit}, kUnexpected};

const result_table_t kNetellerWithdraw{
    false, false, wxTRANSLATE("Your cashout has been recorded. Your reference ID for this transaction is N%s"), 2,
    {{-1, wxTRANSLATE("The Neteller Account you specified is invalid.\nPlease try again.")},
     kCashoutInvalid,
     kOverLimit,
     {-10, kNoDepositYet}},
    kUnexpected};

const char* const kC2PInvalid = wxTRANSLATE("Your Click2Pay username or PAN are invalid.\nPlease try again.");
const result_table_t kC2PDeposit{
    true, false, wxTRANSLATE("Your deposit has been recorded. Your reference ID for this transaction is C2P%s"), 3,
    {{-1, kC2PInvalid}, {-2, kC2PInvalid}, kDepositInvalid, kOverLimit}, kUnexpected};

// A cashout without an earlier deposit is status -6 here, but -10 for Moneybookers and Neteller,
// so this entry cannot be shared between the tables.
const result_table_t kC2PWithdraw{
    false, false, wxTRANSLATE("Your cashout has been recorded. Your reference ID for this transaction is C2P%s"), 3,
    {{-1, wxTRANSLATE("The Click2Pay username you specified is invalid.\nPlease try again.")},
     kCashoutInvalid,
     kOverLimit,
     {-6, kNoDepositYet}},
    kUnexpected};

// The approved deposit of a status record, in the information box.
cashier_result_t deposit_approved(const wxString& text)
{
  // Starts from the error box and replaces caption and style; whatever else error_result sets
  // stays as it is.
  cashier_result_t r = error_result(text);
  r.caption = _("Success");
  r.style = CASHIER_STYLE_INFO;
  return r;
}

// A deposit status record of Neteller or Click2Pay: the approving status and
// the two boxes' texts, formatted with the amount (word 2) and the reference
// (words 3/4). Any other status is the failure, to which the service adds
// the server's texts.
struct deposit_status_t {
  const char* name;
  // Differs by service: 0 approves for Neteller and 3 for Click2Pay, so a status means nothing
  // without its table.
  int approved;
  // The placeholders are numbered so that a translation may put amount and reference in another
  // order.
  const char* approved_text;
  const char* failed_text;
};
const deposit_status_t kNetellerStatus{
    "status_neteller", 0,
    wxTRANSLATE("/center/Your deposit has been approved.\nAmount: %1$s\nReference ID: N%2$s\n/left/Thank you for "
                "playing with us!"),
    wxTRANSLATE("/center/Your deposit failed.\nAmount: %1$s\nReference ID: N%2$s\n")};
const deposit_status_t kC2PStatus{
    "status_c2p", 3,
    wxTRANSLATE("/center/Your deposit has been approved.\nAmount: %1$s\nReference ID: C2P%2$s\n/left/Thank you "
                "for playing with us!"),
    wxTRANSLATE("/center/Your deposit failed.\nAmount: %1$s\nReference ID: C2P%2$s\n")};

// The box of a status record; `approved` tells which it is.
cashier_result_t deposit_status(const deposit_status_t& t, const tableEventOut& h, bool& approved)
{
  const int status = h.w[1];
  debug_print("%s: status=%d\n", t.name, status);
  const wxString amount = money_display_text(h.w[2], true);
  const wxString ref = reference_text(h, 3);
  approved = status == t.approved;
  // The chosen text is translated here, at the time of the reply, so a language switch takes
  // effect on the next box. Both texts must take the same two arguments in the same order.
  const wxString text = wxString::Format(wxGetTranslation(approved ? t.approved_text : t.failed_text), amount, ref);
  return approved ? deposit_approved(text) : error_result(text);
}

}  // namespace

// Compares code values instead of asking the locale, so accented letters fail. "a1B2" passes;
// "a1&x" fails at the "&", which would otherwise start a second parameter in the address.
bool is_alnum_token(const wxString& text)
{
  if (text.empty()) return false;
  for (wxUniChar c : text) {
    auto v = c.GetValue();
    if (!((v >= '0' && v <= '9') || (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z'))) return false;
  }
  return true;
}

cashier_result_t OnSrv_MBDeposit(const tableEventOut& h, const void* payload, size_t size,
                                 const wxString& mb_host)
{
  cashier_result_t r = result_from_table(kMBDeposit, h);
  // Status 1 is the one that leads to the payment page; the table's result is final for the
  // others.
  if (h.w[1] != 1) return r;
  // The payment page: only for a session id of letters and digits on the
  // room's own host; anything else keeps the unknown-error text.
  const wxString sid = payload_texts(payload, size, 1)[0];
  const wxString url = "https://" + mb_host + "/app/payment.pl?sid=" + sid;
  if (is_alnum_token(sid) && !mb_host.empty() && is_https_url(url)) {
    // A result with a page carries no text, so the error wording set by the table has to go.
    r.text.clear();
    r.url = url;
  }
  return r;
}

cashier_result_t OnSrv_MBWithdraw(const tableEventOut& h) { return result_from_table(kMBWithdraw, h); }

cashier_result_t OnSrv_MBDepositStatus(const tableEventOut& h)
{
  const wxString amount = money_display_text(h.w[2], true);
  const wxString ref = reference_text(h, 3);
  // Prepared for a status not listed below. Cases 4 and 6 replace just the text and so keep the
  // error caption and style; case 3 returns its own information box.
  cashier_result_t r = error_result(unknown_error_text());
  switch (h.w[1]) {
  case 3:
    return deposit_approved(wxString::Format(_("Your deposit has been approved.\n/center/Amount: %1$s\nReference ID: "
                                               "MB%2$s\n/left/Thank you for playing with us!"),
                                             amount, ref));
  case 4:
    r.text = wxString::Format(_("Your deposit failed.\n/center/Amount: %1$s\nReference ID: MB%2$s\n/left/If you "
                                "have questions, please contact support!"),
                              amount, ref);
    break;
  case 6:
    r.text = wxString::Format(_("Your deposit has been timed out at our site\nand has been cancelled!\nIf you "
                                "have questions, please contact support!\n/center/Reference ID: MB%s"),
                              ref);
    break;
  default: break;
  }
  return r;
}

cashier_result_t OnSrv_NetellerDeposit(const tableEventOut& h) { return result_from_table(kNetellerDeposit, h); }

cashier_result_t OnSrv_NetellerWithdraw(const tableEventOut& h) { return result_from_table(kNetellerWithdraw, h); }

cashier_result_t status_neteller(const tableEventOut& h, const void* payload, size_t size)
{
  bool approved = false;
  cashier_result_t r = deposit_status(kNetellerStatus, h, approved);
  // An approved deposit gets no server texts, and without a payload there is nothing to add to the
  // failure text.
  if (approved || !payload || size == 0) return r;
  const std::vector<wxString> texts = payload_texts(payload, size, 3);
  if (!texts[0].empty()) r.text += wxString::Format(_("Neteller error: %s\n"), escape_markup(texts[0]));
  // The help page link: only web addresses, every field escaped for its place.
  const wxString& href = texts[1];
  const wxString lower = href.Lower();
  if (!href.empty() && (lower.StartsWith("https://") || lower.StartsWith("http://"))) {
    // Name and address stand in different places of the link mark-up, so each is escaped for its
    // own context; plain text escaping would not do for either.
    r.text += wxString::Format("[l|name=%s|href=%s|color=%s|bold=%s]", escape_markup(texts[2], markup_context::link_name),
                               escape_markup(href, markup_context::link_href), "#ffffff", "1");
    r.text += "\n";
  }
  return r;
}

cashier_result_t OnSrv_C2PDeposit(const tableEventOut& h) { return result_from_table(kC2PDeposit, h); }

cashier_result_t OnSrv_C2PWithdraw(const tableEventOut& h) { return result_from_table(kC2PWithdraw, h); }

cashier_result_t status_c2p(const tableEventOut& h, const void* payload, size_t size)
{
  bool approved = false;
  cashier_result_t r = deposit_status(kC2PStatus, h, approved);
  if (approved) return r;
  // Needs no null test: payload_texts returns one empty text for a missing payload, and the box
  // then shows the failure text alone.
  const wxString error = payload_texts(payload, size, 1)[0];
  if (!error.empty()) r.text += wxString::Format(_("Click2Pay error: %s\n"), escape_markup(error));
  return r;
}
