/*
 * Sorts the server's cashier records and shows the outcome of payments. cashier_result_of hands a
 * record to its reply handler, which yields a text, an address or a request for the card list.
 * CCashierResults::relay then queues the result and shows one at a time, even when more arrive
 * while a box is open.
 */
#include "account/cashier_link.h"

#include "account/payment_replies.h"
#include "net/msg_ids.h"

bool is_cashier_state_record(int msg)
{
  switch (msg) {
    case MSG_CASHIER_INFO:
    case MSG_CASHIER_LIMIT:
    case MSG_REGISTERED_CARDS:
    case MSG_WC_CASH_LIMIT:
    case MSG_CLAIM_BONUS:
      return true;
    default:
      return false;
  }
}

std::optional<cashier_result_t> cashier_result_of(const tableEventOut& h, const void* payload, size_t size,
                                                  const s3d_writer_t& write_page, const wxString& mb_host)
{
  switch (h.msg()) {
    case MSG_TKVR_DEPOSIT: return OnSrv_TKVRDeposit(h, payload, size, write_page);
    case MSG_TKVR_WITHDRAW: return OnSrv_TKVRWithdraw(h);
    case MSG_TKVR_DEPOSIT_STATUS: return OnSrv_TKVRDepositStatus(h, payload, size);
    case MSG_WC_DEPOSIT: return OnSrv_WCDeposit(h);
    case MSG_WC_WITHDRAW:
    case MSG_WC_WITHDRAW2: return OnSrv_WCWithdraw(h);
    case MSG_WC_DEPOSIT_STATUS: return OnSrv_WCDepositStatus(h, payload, size);
    case MSG_NETELLER_DEPOSIT: return OnSrv_NetellerDeposit(h);
    case MSG_NETELLER_STATUS: return status_neteller(h, payload, size);
    case MSG_NETELLER_WITHDRAW: return OnSrv_NetellerWithdraw(h);
    case MSG_MB_DEPOSIT: return OnSrv_MBDeposit(h, payload, size, mb_host);
    case MSG_MB_DEPOSIT_STATUS: return OnSrv_MBDepositStatus(h);
    case MSG_MB_WITHDRAW: return OnSrv_MBWithdraw(h);
    case MSG_C2P_DEPOSIT: return OnSrv_C2PDeposit(h);
    case MSG_C2P_STATUS: return status_c2p(h, payload, size);
    case MSG_C2P_WITHDRAW: return OnSrv_C2PWithdraw(h);
    // No result tells relay that the record is not a payment reply, so it returns false and leaves
    // it to the caller.
    default: return std::nullopt;
  }
}

namespace {

void show_result(CCashierLobby& lobby, const cashier_result_t& r)
{
  // The box is modal, so the address opens only after the player has closed it.
  if (!r.text.empty()) lobby.message_box(nullptr, r.text, r.caption, r.style);
  // The address carries a session id or form data: it is never logged.
  if (!r.url.empty()) lobby.open_url(r.url);
}

}  // namespace

// May be entered again from within its own box, whose modal loop can deliver further records. True
// means the record was taken, though its box may still be waiting.
bool CCashierResults::relay(CCashierLobby& lobby, const tableEventOut& h, const void* payload, size_t size,
                            const s3d_writer_t& write_page, const wxString& mb_host)
{
  std::optional<cashier_result_t> r = cashier_result_of(h, payload, size, write_page, mb_host);
  if (!r) return false;
  // The cards are asked for before the box: its modal loop may already
  // deliver the answer.
  if (r->request_cards) lobby.send(registered_cards_request());
  m_waiting.push_back(std::move(*r));
  if (m_showing) return true;  // the open box's caller shows it next
  m_showing = true;
  while (!m_waiting.empty()) {
    // Taken out of the queue before it is shown, so a nested call can append results without
    // touching this one.
    const cashier_result_t next = std::move(m_waiting.front());
    m_waiting.pop_front();
    show_result(lobby, next);
  }
  // Cleared only once the queue is empty; while it is set, new results are only queued.
  m_showing = false;
  return true;
}
