// The lobby's notices and balances: the records about the player's money,
// broadcasts, jackpot notices, seat offers from a waiting list, e-mail and
// password answers, bonuses and bounties, decoded into plain values and
// texts. The window shows the boxes these describe.
#pragma once

#include "common/money_text.h"
#include "net/records.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

// The five balances of the lobby.
struct balances_t {
  money_t real_money = 0;  // cents
  money_t play_money = 0;  // chips
  money_t tourney_money = 0;  // cents
  money_t points = 0;
  money_t in_play = 0;     // cents
  bool operator==(const balances_t&) const = default;
};

// Records 1025 and 56: words 1 play, 3 real, 4 in play, 5 tourney, 6 points.
balances_t balances_from_record(const tableEventOut& h);
// Record 1114: word 1 added to the real money (wrapping is not possible:
// the sum saturates at the money_t range).
void apply_balance_delta(balances_t& b, const tableEventOut& h);

// Who owns a notice's box.
enum class notice_owner_t { table, cashier, lobby };
notice_owner_t notice_owner(bool table_window_open, bool cashier_open);

// An OK or Yes/No box: texts from the catalog.
struct notice_box_t {
  wxString text;
  wxString caption;
  bool yes_no = false;
  bool operator==(const notice_box_t&) const = default;
};

// Record 1061 (chips added) and 20055 (play chips refused; nothing for
// reasons other than 1 and 2).
notice_box_t play_chips_added_box(money_t chips);
std::optional<notice_box_t> play_chips_refused_box(int reason, int per_hour);
// Record 1102: the timed box's text (tournament number = id >> 10).
notice_box_t tourney_seating_box(uint64_t tourney_id);

// Record 1117: where a broadcast goes.
enum class broadcast_target_t { lobby_box, windows, nothing };
broadcast_target_t broadcast_target(uint32_t flags, bool any_window_open);
// The lobby box's text: a sender before the first backslash is shown in
// bold with a colon; the sender is the server's text and is escaped.
wxString broadcast_lobby_text(const wxString& text);
// Flag 8: the tournament reminder (the row's plain name, its number, the
// minutes). The flags of such a broadcast become kReminderFlags.
wxString tourney_reminder_text(const wxString& plain_name, uint64_t tourney_id, int minutes);
inline constexpr uint32_t kReminderFlags = 0x50000;
// The message text of a broadcast payload (bounded NUL search).
wxString broadcast_payload_text(const void* payload, size_t size);

// Record 1093: the cards of the mask, code 51 down to 0, "Ah Ks ".
wxString high_hand_cards_text(uint64_t mask);
// The notice of kinds 0, 1, 2; nothing for any other kind.
std::optional<notice_box_t> high_hand_box(int kind, const wxString& login_name, uint64_t mask, int share,
                                          money_t amount);

// Seats reserved from a waiting list while the table had no window.
struct seat_offer_t {
  uint64_t table_id = 0;
  int32_t seat = 0;
  money_t min_buyin = 0;
  bool operator==(const seat_offer_t&) const = default;
};
class CSeatOffers {
public:
  // A newer offer for the same table replaces the older one.
  void add(const seat_offer_t& offer);
  // Takes the table's offer out (the table window asks when its snapshot arrives).
  std::optional<seat_offer_t> take_seat_reservation(uint64_t table_id);
  size_t count() const { return offers.size(); }

private:
  std::vector<seat_offer_t> offers;
};
// Record 54: the question, and the decline record 55 (window open, No):
// words 4 and 5 zero, and the table password the room always reads with
// it, empty here (its NUL alone), as the buy-in dialog's Cancel sends it.
notice_box_t seat_offer_box(const wxString& plain_table_name);
tableEventIn seat_decline_record(uint64_t table_id, int seat);
std::vector<uint8_t> seat_decline_payload();

// Records 1082/20060 and 1083.
notice_box_t verify_email_box(int result);
notice_box_t forgot_password_box(int result);
// Record 1145 (word 3 = 2: credited) and 1143 (the payload: each knocked
// out name followed by "\n"; names are escaped).
notice_box_t bonus_received_box(money_t amount, int state);
notice_box_t bounty_won_box(const wxString& login_name, money_t amount, const void* payload, size_t size);
