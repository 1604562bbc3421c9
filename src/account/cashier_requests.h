// The cashier's client records: deposits, withdrawals, bonus claims, play
// chips, the information and limit requests and the player transfer. Each
// builder gives the header and the payload exactly as they go to
// connect_send; a request that carries card data, an account secret or a
// PAN wipes its payload when it is destroyed, so the secret lives only as
// long as the one send that needs it.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "common/money_text.h"
#include "net/records.h"

struct cashier_request_t {
  tableEventIn header;
  std::vector<uint8_t> payload;

  cashier_request_t() = default;
  cashier_request_t(const cashier_request_t&) = delete;
  cashier_request_t& operator=(const cashier_request_t&) = delete;
  cashier_request_t(cashier_request_t&& other) noexcept;
  cashier_request_t& operator=(cashier_request_t&& other) noexcept;
  ~cashier_request_t() { wipe(); }

  // Overwrites the payload bytes (OPENSSL_cleanse) and empties it.
  void wipe();
  const void* data() const { return payload.empty() ? nullptr : payload.data(); }
  int size() const { return int(payload.size()); }
};

// Card types of the request: the combo index plus one.
enum : int { CARD_TYPE_VISA = 1, CARD_TYPE_MASTERCARD = 2 };

// Payload sizes.
inline constexpr int kBonusCodeSize = 31;        // bonus_code_t
inline constexpr int kCardDepositSize = 75;      // card_deposit_t
inline constexpr int kCardWithdrawSize = 44;     // card_withdraw_t
inline constexpr int kNetellerDepositSize = 51;  // neteller_deposit_t
inline constexpr int kNetellerWithdrawSize = 20; // neteller_withdraw_t
inline constexpr int kC2PDepositSize = 123;      // c2p_deposit_t
inline constexpr int kC2PWithdrawSize = 92;      // c2p_withdraw_t
inline constexpr int kTransferLookupSize = 60;   // transfer_lookup_t

// Bare headers: 1103, 1136, 1140, 50.
cashier_request_t cashier_info_request();
cashier_request_t registered_cards_request();
cashier_request_t cash_limit_request();
cashier_request_t play_chips_request();

// 1137 with card_deposit_t:
//   0 int32 units | 4 char[21] number | 25 char[5] expiry MMYY | 30 char[6] CVV
//   | 36 int32 card type | 40 int32 mode (2 for MASTERCARD, else 1)
//   | 44 char[31] bonus code
cashier_request_t card_deposit_request(int32_t units, const wxString& number, const wxString& expiry,
                                       const wxString& cvv, int card_type, const wxString& bonus_code);
// 1108, word 1 units, bonus_code_t.
cashier_request_t mb_deposit_request(int32_t units, const wxString& bonus_code);
// 1104, word 1 units: 0 char[13] account | 13 char[7] secure id | 20 char[31] bonus code.
cashier_request_t neteller_deposit_request(int32_t units, const wxString& account, const wxString& secure_id,
                                           const wxString& bonus_code);
// 1130, word 1 units: 0 char[51] user | 51 char[41] PAN | 92 char[31] bonus code.
cashier_request_t c2p_deposit_request(int32_t units, const wxString& user, const wxString& pan,
                                      const wxString& bonus_code);
// 1142 with card_withdraw_t:
//   0 int32 cents | 4 char[21] number | 25 char[5] expiry | 30 six zero bytes
//   | 36 int32 card type | 40 int32 0
cashier_request_t card_withdraw_request(money_t cents, const wxString& number, const wxString& expiry,
                                        int card_type);
// 1112, word 1 cents: the (already trimmed) e-mail address and its NUL.
cashier_request_t mb_withdraw_request(money_t cents, const wxString& email);
// 1110, word 1 cents: char[20] account.
cashier_request_t neteller_withdraw_request(money_t cents, const wxString& account);
// 1132, word 1 cents: 0 char[51] user | 51 41 zero bytes.
cashier_request_t c2p_withdraw_request(money_t cents, const wxString& user);
// 1144 with bonus_code_t (an empty code is an empty field).
cashier_request_t claim_bonus_request(const wxString& code);
// 68 with transfer_lookup_t: 0 char[20] name | 20 char[40] city (both trimmed by the caller).
cashier_request_t transfer_lookup_request(const wxString& name, const wxString& city);
// 69, header only: word 1 amount, word 2 1 for real money, word 3 the lookup token.
cashier_request_t transfer_request(money_t amount, bool real_money, int32_t token);
