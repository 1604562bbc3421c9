// Card data, account secrets and the session id never reach the debug
// output: the whole cashier path from request to reply runs under a capture
// of standard output.
#include "account/cashier_checks.h"
#include "account/cashier_replies.h"
#include "account/cashier_requests.h"
#include "account/payment_replies.h"
#include "account/transfer_logic.h"
#include "net/msg_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds requests from made-up secrets, runs the checks on good and bad forms, then feeds every
// reply handler the same record. The captured text is searched for each secret only after all of
// this has run. One search must succeed, so an empty capture cannot pass.
TEST(CashierSecrets, NothingSecretOnStandardOutput)
{
  const wxString card = "4556737586899855";
  const wxString cvv = "9173";
  const wxString secure_id = "806154";
  const wxString pan = "7310428865";
  const uint64_t session = 918273645546372819ull;
  // The counter outlives this test, so its value is put back once the calls are done.
  const int saved = bonus_failures;

  testing::internal::CaptureStdout();
  {
    deposit_form_t dep{DEP_CARD, "50", card, cvv, "", "", "", ""};
    ASSERT_TRUE(check_deposit(dep, 100000).ok());
    const wxString expiry = expiry_text(2, 4, 2020, false);
    deposit_confirmation(DEP_CARD, 50, card, expiry_text(2, 4, 2020, true), 1, "", "");
    cashier_request_t r1 = card_deposit_request(50, card, expiry, cvv, CARD_TYPE_VISA, "");
    cashier_request_t r2 = card_withdraw_request(5000, card, expiry, CARD_TYPE_VISA);
    cashier_request_t r3 = neteller_deposit_request(50, "123456789012", secure_id, "");
    cashier_request_t r4 = c2p_deposit_request(50, "someone", pan, "");
    check_deposit({DEP_NETELLER, "50", "", "", "123456789012", "12345", "", ""}, 100000);
    // The text becomes 50 characters long but still starts with the ten digits of `pan`, so an
    // echo of it would be found.
    check_deposit({DEP_C2P, "50", "", "", "", "", "user", pan + wxString('9', 40)}, 100000);
    transaction_url("https://web.example/", 7, session);
    // Replies that echo nothing of the request.
    tableEventOut h;
    for (int msg : {MSG_WC_DEPOSIT, MSG_TKVR_DEPOSIT, MSG_NETELLER_DEPOSIT, MSG_C2P_DEPOSIT, MSG_MB_DEPOSIT}) {
      for (int status : {0, 1, -3, -1000}) {
        h.w[0] = msg;
        h.w[1] = status;
        // The explicit length 30 keeps the embedded zeros: 20 characters of address, then PAREQ
        // and MD, with a zero after each of the three.
        const std::string payload = std::string("https://acs.example/\0PAREQ\0MD\0", 30);
        OnSrv_WCDeposit(h);
        OnSrv_TKVRDeposit(h, payload.data(), payload.size(), nullptr);
        OnSrv_NetellerDeposit(h);
        OnSrv_C2PDeposit(h);
        OnSrv_MBDeposit(h, "abc", 4, "pay.example");
        status_neteller(h, payload.data(), payload.size());
        status_c2p(h, payload.data(), payload.size());
      }
    }
  }
  const std::string out = testing::internal::GetCapturedStdout();
  bonus_failures = saved;
  // "4556" is the start of the card number, so a partly masked number is caught too.
  for (const wxString& secret : {card, cvv, secure_id, pan, wxString("918273645546372819"), wxString("4556")})
    EXPECT_EQ(out.find(secret.ToStdString()), std::string::npos) << secret;
  EXPECT_NE(out.find("status="), std::string::npos);  // the capture did see the debug lines
}

}  // namespace
