/*
 * Builds the records the cashier sends, each as a header and a byte payload. A builder starts from
 * bare or text_fields, sizes a zero-filled payload where it has fixed fields, and then writes
 * texts and integers at fixed offsets. The result can be moved but not copied, and its bytes are
 * overwritten when it is destroyed. Sending is left to the caller.
 */
#include "account/cashier_requests.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/codepage.h"
#include "net/msg_ids.h"

// The move takes over the buffer itself, so no second copy of the card bytes is left in memory.
cashier_request_t::cashier_request_t(cashier_request_t&& other) noexcept
    : header(other.header), payload(std::move(other.payload))
{
  // Leaves the source in a known state: data() is null and size() is 0.
  other.payload.clear();
}

cashier_request_t& cashier_request_t::operator=(cashier_request_t&& other) noexcept
{
  // Without this test a self-move would wipe the payload it is meant to keep.
  if (this != &other) {
    // Must come before the payload is replaced, or the old buffer would be released with its bytes
    // still in it.
    wipe();
    header = other.header;
    payload = std::move(other.payload);
    other.payload.clear();
  }
  return *this;
}

void cashier_request_t::wipe()
{
  // Has to run before clear(), which only sets the size to 0 and leaves the bytes. OPENSSL_cleanse
  // is used because a compiler may drop a plain memset on memory that is not read again.
  if (!payload.empty()) OPENSSL_cleanse(payload.data(), payload.size());
  payload.clear();
}

namespace {

cashier_request_t bare(int msg, int32_t word1 = 0)
{
  cashier_request_t r;
  r.header.w[0] = msg;
  r.header.w[1] = word1;
  return r;
}

// Text in a zero-filled field of `width` bytes: wire code page, cut to
// width - 1 bytes, NUL-terminated. The encoded copy is wiped after use.
void put_field(std::vector<uint8_t>& p, size_t off, const wxString& text, size_t width)
{
  std::string bytes = text_to_wire(text);
  // The last byte is never written and stays zero as the terminator, so the payload must be
  // zero-filled and reach off + width beforehand. Width must be at least 1. A width of 5 takes
  // "1227" whole and cuts "12/27" to "12/2".
  size_t n = std::min(bytes.size(), width - 1);
  std::memcpy(p.data() + off, bytes.data(), n);
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

// One text of a record of zero-filled text fields.
struct text_field_t {
  // A reference, not a copy: the fields are valid only during the text_fields call they are listed
  // in.
  const wxString& text;
  size_t offset;
  size_t width;
};

// Most payment records: header word 1 and a payload of `size` zero bytes
// holding text fields.
cashier_request_t text_fields(int msg, int32_t word1, size_t size, std::initializer_list<text_field_t> fields)
{
  cashier_request_t r = bare(msg, word1);
  // Must precede the loop, since put_field writes into existing bytes and does not grow the
  // vector.
  r.payload.assign(size, 0);
  for (const text_field_t& f : fields) put_field(r.payload, f.offset, f.text, f.width);
  return r;
}

void put_i32(std::vector<uint8_t>& p, size_t off, int32_t v)
{
  // Written low byte first whatever the host's byte order: 1000 becomes E8 03 00 00. The unsigned
  // copy gives negative values their two's complement bytes.
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[off + i] = uint8_t(u >> (8 * i));
}

}  // namespace

cashier_request_t cashier_info_request() { return bare(MSG_CASHIER_INFO); }
cashier_request_t registered_cards_request() { return bare(MSG_REGISTERED_CARDS); }
cashier_request_t cash_limit_request() { return bare(MSG_WC_CASH_LIMIT); }
cashier_request_t play_chips_request() { return bare(MSG_REQUEST_PLAY_CHIPS); }

cashier_request_t card_deposit_request(int32_t units, const wxString& number, const wxString& expiry,
                                       const wxString& cvv, int card_type, const wxString& bonus_code)
{
  // Word 1 stays 0 because the amount travels in the payload, unlike the other deposits, which
  // carry it in word 1.
  cashier_request_t r = bare(MSG_WC_DEPOSIT);
  r.payload.assign(kCardDepositSize, 0);
  put_i32(r.payload, 0, units);
  // Each field starts where the one before ends: 4 + 21 = 25, 25 + 5 = 30, 30 + 6 = 36. Changing a
  // width moves everything after it and the total of 75.
  put_field(r.payload, 4, number, 21);
  put_field(r.payload, 25, expiry, 5);
  put_field(r.payload, 30, cvv, 6);
  put_i32(r.payload, 36, card_type);
  put_i32(r.payload, 40, card_type == CARD_TYPE_MASTERCARD ? 2 : 1);
  put_field(r.payload, 44, bonus_code, kBonusCodeSize);
  return r;
}

cashier_request_t mb_deposit_request(int32_t units, const wxString& bonus_code)
{
  return text_fields(MSG_MB_DEPOSIT, units, kBonusCodeSize, {{bonus_code, 0, kBonusCodeSize}});
}

cashier_request_t neteller_deposit_request(int32_t units, const wxString& account, const wxString& secure_id,
                                           const wxString& bonus_code)
{
  // The widths add up to the payload size, 13 + 7 + 31 = 51; the account keeps at most 12 bytes
  // and the secure id 6.
  return text_fields(MSG_NETELLER_DEPOSIT, units, kNetellerDepositSize,
                     {{account, 0, 13}, {secure_id, 13, 7}, {bonus_code, 20, kBonusCodeSize}});
}

cashier_request_t c2p_deposit_request(int32_t units, const wxString& user, const wxString& pan,
                                      const wxString& bonus_code)
{
  return text_fields(MSG_C2P_DEPOSIT, units, kC2PDepositSize,
                     {{user, 0, 51}, {pan, 51, 41}, {bonus_code, 92, kBonusCodeSize}});
}

cashier_request_t card_withdraw_request(money_t cents, const wxString& number, const wxString& expiry,
                                        int card_type)
{
  cashier_request_t r = bare(MSG_WC_WITHDRAW2);
  r.payload.assign(kCardWithdrawSize, 0);
  // Cents here, where the card deposit puts units at the same offset.
  put_i32(r.payload, 0, cents);
  put_field(r.payload, 4, number, 21);
  put_field(r.payload, 25, expiry, 5);
  put_i32(r.payload, 36, card_type);
  return r;
}

cashier_request_t mb_withdraw_request(money_t cents, const wxString& email)
{
  cashier_request_t r = bare(MSG_MB_WITHDRAW, cents);
  std::string bytes = text_to_wire(email);
  r.payload.assign(bytes.begin(), bytes.end());
  r.payload.push_back(0);
  return r;
}

cashier_request_t neteller_withdraw_request(money_t cents, const wxString& account)
{
  return text_fields(MSG_NETELLER_WITHDRAW, cents, kNetellerWithdrawSize, {{account, 0, kNetellerWithdrawSize}});
}

cashier_request_t c2p_withdraw_request(money_t cents, const wxString& user)
{
  // The PAN's place of the deposit record stays zero: withdrawals carry none.
  return text_fields(MSG_C2P_WITHDRAW, cents, kC2PWithdrawSize, {{user, 0, 51}});
}

cashier_request_t claim_bonus_request(const wxString& code)
{
  // An empty code still sends all 31 bytes, as zeros.
  return text_fields(MSG_CLAIM_BONUS, 0, kBonusCodeSize, {{code, 0, kBonusCodeSize}});
}

cashier_request_t transfer_lookup_request(const wxString& name, const wxString& city)
{
  // At most 19 bytes of the name and 39 of the city are sent; longer texts are cut.
  return text_fields(MSG_TRANSFER_LOOKUP, 0, kTransferLookupSize, {{name, 0, 20}, {city, 20, 40}});
}

cashier_request_t transfer_request(money_t amount, bool real_money, int32_t token)
{
  // No payload is set, so data() is null and size() is 0.
  cashier_request_t r = bare(MSG_TRANSFER, amount);
  r.header.w[2] = real_money ? 1 : 0;
  r.header.w[3] = token;
  return r;
}
