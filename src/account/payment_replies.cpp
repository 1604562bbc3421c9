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

void set_success(cashier_result_t& r, const wxString& text, int style) { success(r, text, _("Success"), style); }

wxString unexpected_text()
{
  return _("Unexpected error while processing your request.\nPlease contact technical support.");
}

// The payload's texts one after another, as far as they go (a missing text is empty).
std::vector<wxString> payload_texts(const void* payload, size_t size, int count)
{
  std::vector<wxString> texts(static_cast<size_t>(count));
  if (!payload) return texts;
  CPayloadReader reader(payload, size);
  size_t off = 0;
  for (int i = 0; i < count && off < size; ++i) {
    std::string bytes = reader.cstr(off, size - off);
    texts[size_t(i)] = wire_to_text(bytes);
    off += bytes.size() + 1;
  }
  return texts;
}

// Starts of the deposit results: the debug line and the bonus-code stop.
bool bonus_stop(int status, cashier_result_t& r)
{
  debug_print("status=%d\n", status);
  return bonus_code_error_text(status, r.text);
}

}  // namespace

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
  const int status = h.w[1];
  cashier_result_t r = error_result(wxString());
  if (bonus_stop(status, r)) return r;
  switch (status) {
  case 0:
    set_success(r,
                wxString::Format(_("Your transaction has been recorded.\nReference ID: MB%s.\nYou will receive "
                                   "an email on completion."),
                                 reference_text(h, 3)),
                CASHIER_STYLE_NOTE);
    break;
  case 1: {
    const wxString sid = payload_texts(payload, size, 1)[0];
    const wxString url = "https://" + mb_host + "/app/payment.pl?sid=" + sid;
    if (is_alnum_token(sid) && !mb_host.empty() && is_https_url(url))
      r.url = url;
    else
      r.text = unknown_error_text();
    break;
  }
  case -3: r.text = _("The deposit amount cannot be less than the minimum!"); break;
  case -5: r.text = _("The deposit amount cannot be more than the maximum!"); break;
  default: r.text = unknown_error_text(); break;
  }
  return r;
}

cashier_result_t OnSrv_MBWithdraw(const tableEventOut& h)
{
  cashier_result_t r = error_result(unknown_error_text());
  switch (h.w[1]) {
  case 0:
    set_success(r,
                wxString::Format(_("Your transaction has been recorded with ID: MB%s\nYou will receive an email "
                                   "on completion."),
                                 reference_text(h, 3)),
                CASHIER_STYLE_NOTE);
    break;
  case -1: r.text = _("The email address you specified is invalid.\nThe transaction has been cancelled."); break;
  case -3: r.text = _("The cashout amount is out of bounds!"); break;
  case -10: r.text = _("You cannot withdraw without having deposited first!"); break;
  default: break;
  }
  return r;
}

cashier_result_t OnSrv_MBDepositStatus(const tableEventOut& h)
{
  const wxString amount = money_to_text(h.w[2], true);
  const wxString ref = reference_text(h, 3);
  cashier_result_t r = error_result(unknown_error_text());
  switch (h.w[1]) {
  case 3:
    r.text = wxString::Format(_("Your deposit has been approved.\n/center/Amount: %1$s\nReference ID: MB%2$s\n"
                                "/left/Thank you for playing with us!"),
                              amount, ref);
    r.caption = _("Success");
    r.style = CASHIER_STYLE_INFO;
    break;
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

cashier_result_t OnSrv_NetellerDeposit(const tableEventOut& h)
{
  const int status = h.w[1];
  cashier_result_t r = error_result(wxString());
  if (bonus_stop(status, r)) return r;
  switch (status) {
  case 0:
    set_success(r,
                wxString::Format(_("Your deposit has been recorded. Your reference ID for this transaction is N%s"),
                                 reference_text(h, 2)),
                CASHIER_STYLE_NOTE);
    break;
  case -1:
  case -2: r.text = _("Your Neteller Account or Secure ID are invalid.\nPlease try again."); break;
  case -3: r.text = _("Amount of deposit is invalid."); break;
  case -5: r.text = _("Amount exceeds your remaining limit!"); break;
  default: r.text = unexpected_text(); break;
  }
  return r;
}

cashier_result_t OnSrv_NetellerWithdraw(const tableEventOut& h)
{
  cashier_result_t r = error_result(unexpected_text());
  switch (h.w[1]) {
  case 0:
    set_success(r,
                wxString::Format(_("Your cashout has been recorded. Your reference ID for this transaction is N%s"),
                                 reference_text(h, 2)),
                CASHIER_STYLE_NOTE);
    break;
  case -1: r.text = _("The Neteller Account you specified is invalid.\nPlease try again."); break;
  case -3: r.text = _("Amount of cashout is invalid."); break;
  case -5: r.text = _("Amount exceeds your remaining limit!"); break;
  case -10: r.text = _("You cannot withdraw without having deposited first!"); break;
  default: break;
  }
  return r;
}

cashier_result_t status_neteller(const tableEventOut& h, const void* payload, size_t size)
{
  const int status = h.w[1];
  debug_print("status_neteller: status=%d\n", status);
  const wxString amount = money_to_text(h.w[2], true);
  const wxString ref = reference_text(h, 3);
  cashier_result_t r = error_result(wxString());
  if (status == 0) {
    r.text = wxString::Format(_("/center/Your deposit has been approved.\nAmount: %1$s\nReference ID: N%2$s\n"
                                "/left/Thank you for playing with us!"),
                              amount, ref);
    r.caption = _("Success");
    r.style = CASHIER_STYLE_INFO;
    return r;
  }
  r.text = wxString::Format(_("/center/Your deposit failed.\nAmount: %1$s\nReference ID: N%2$s\n"), amount, ref);
  if (!payload || size == 0) return r;
  const std::vector<wxString> texts = payload_texts(payload, size, 3);
  if (!texts[0].empty()) r.text += wxString::Format(_("Neteller error: %s\n"), escape_markup(texts[0]));
  // The help page link: only web addresses, every field escaped for its place.
  const wxString& href = texts[1];
  const wxString lower = href.Lower();
  if (!href.empty() && (lower.StartsWith("https://") || lower.StartsWith("http://"))) {
    r.text += wxString::Format("[l|name=%s|href=%s|color=%s|bold=%s]", escape_markup(texts[2], markup_context::link_name),
                               escape_markup(href, markup_context::link_href), "#ffffff", "1");
    r.text += "\n";
  }
  return r;
}

cashier_result_t OnSrv_C2PDeposit(const tableEventOut& h)
{
  const int status = h.w[1];
  cashier_result_t r = error_result(wxString());
  if (bonus_stop(status, r)) return r;
  switch (status) {
  case 0:
    set_success(r,
                wxString::Format(_("Your deposit has been recorded. Your reference ID for this transaction is C2P%s"),
                                 reference_text(h, 3)),
                CASHIER_STYLE_NOTE);
    break;
  case -1:
  case -2: r.text = _("Your Click2Pay username or PAN are invalid.\nPlease try again."); break;
  case -3: r.text = _("Amount of deposit is invalid."); break;
  case -5: r.text = _("Amount exceeds your remaining limit!"); break;
  default: r.text = unexpected_text(); break;
  }
  return r;
}

cashier_result_t OnSrv_C2PWithdraw(const tableEventOut& h)
{
  cashier_result_t r = error_result(unexpected_text());
  switch (h.w[1]) {
  case 0:
    set_success(r,
                wxString::Format(_("Your cashout has been recorded. Your reference ID for this transaction is C2P%s"),
                                 reference_text(h, 3)),
                CASHIER_STYLE_NOTE);
    break;
  case -1: r.text = _("The Click2Pay username you specified is invalid.\nPlease try again."); break;
  case -3: r.text = _("Amount of cashout is invalid."); break;
  case -5: r.text = _("Amount exceeds your remaining limit!"); break;
  case -6: r.text = _("You cannot withdraw without having deposited first!"); break;
  default: break;
  }
  return r;
}

cashier_result_t status_c2p(const tableEventOut& h, const void* payload, size_t size)
{
  const int status = h.w[1];
  debug_print("status_c2p: status=%d\n", status);
  const wxString amount = money_to_text(h.w[2], true);
  const wxString ref = reference_text(h, 3);
  cashier_result_t r = error_result(wxString());
  if (status == 3) {
    r.text = wxString::Format(_("/center/Your deposit has been approved.\nAmount: %1$s\nReference ID: C2P%2$s\n"
                                "/left/Thank you for playing with us!"),
                              amount, ref);
    r.caption = _("Success");
    r.style = CASHIER_STYLE_INFO;
    return r;
  }
  r.text = wxString::Format(_("/center/Your deposit failed.\nAmount: %1$s\nReference ID: C2P%2$s\n"), amount, ref);
  const wxString error = payload_texts(payload, size, 1)[0];
  if (!error.empty()) r.text += wxString::Format(_("Click2Pay error: %s\n"), escape_markup(error));
  return r;
}
