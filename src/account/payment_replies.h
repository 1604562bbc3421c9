// Results of the payment services Moneybookers ("MB"), Neteller ("N") and
// Click2Pay ("C2P"): text, caption and style of the box the lobby's relay
// shows, and for a Moneybookers deposit the payment page to open. Server
// texts are escaped for the box mark-up; addresses from the server are
// checked before they are used. GUI thread.
#pragma once

#include <wx/string.h>

#include <cstddef>

#include "account/cashier_replies.h"

// True for a non-empty text of ASCII letters and digits only: the only
// session ids and references put into an address.
bool is_alnum_token(const wxString& text);

// 1104 (reference in words 2/3).
cashier_result_t OnSrv_NetellerDeposit(const tableEventOut& h);
// 1105: status 0 approves; otherwise up to three texts (error, help address, its name).
cashier_result_t status_neteller(const tableEventOut& h, const void* payload, size_t size);
// 1108: status 1 gives no text and the payment page
// "https://<mb_host>/app/payment.pl?sid=<payload>" as url, when the payload
// is a token of letters and digits (else the unknown-error text, no page).
cashier_result_t OnSrv_MBDeposit(const tableEventOut& h, const void* payload, size_t size,
                                 const wxString& mb_host);
cashier_result_t OnSrv_MBDepositStatus(const tableEventOut& h);
// 1110 (reference in words 2/3).
cashier_result_t OnSrv_NetellerWithdraw(const tableEventOut& h);
cashier_result_t OnSrv_MBWithdraw(const tableEventOut& h);
cashier_result_t OnSrv_C2PDeposit(const tableEventOut& h);
// 1131: status 3 approves; otherwise the payload's error text.
cashier_result_t status_c2p(const tableEventOut& h, const void* payload, size_t size);
cashier_result_t OnSrv_C2PWithdraw(const tableEventOut& h);
