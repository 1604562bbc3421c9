// The tournament record of MSG_TOURNEY_INFO (1064) and its items, decoded
// from the wire, and the smaller records that keep single fields of it
// current. Plain data; GUI thread only where texts are translated.
//
// Payload of 1064, packed little-endian, no padding:
//   [0, 594)                       tourney_info_t
//   then table_count x 10 bytes    tourney_table_t
//   then payout_rule_count x 20    payout_rule_t
//   then special_prize_count x 72  special_prize_t
#pragma once

#include "common/money_text.h"
#include "net/records.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kTourneyInfoSize = 594;
inline constexpr size_t kTourneyTableSize = 10;
inline constexpr size_t kPayoutRuleSize = 20;
inline constexpr size_t kSpecialPrizeSize = 72;
inline constexpr size_t kTourneyNameWidth = 140;
inline constexpr size_t kTourneyNoteWidth = 254;
inline constexpr size_t kPrizeTextWidth = 64;

// Tourney states (`tourney_info_t::state`).
enum tourney_state_t : int32_t {
  TSTATE_NONE = 0,        // nothing to show
  TSTATE_ANNOUNCED = 1,   // registration not yet open
  TSTATE_REGISTERING = 2,
  TSTATE_SNG_WAITING = 3, // sit'n'go registering, waiting for sng_size players
  TSTATE_SEATING = 4,
  TSTATE_RUNNING = 5,
  TSTATE_BREAK_PENDING = 6,
  TSTATE_PAUSED = 7,
  TSTATE_FINISHED = 8,
  TSTATE_CANCELLED = 9,
};

// `tourney_info_t::flags` bits.
enum : uint32_t {
  TFLAG_PASSWORD = 0x1,          // registration needs a password
  TFLAG_REG_CLOSED = 0x2,        // the Register button is hidden
  TFLAG_NO_UNREGISTER = 0x4,     // the Unregister button is hidden
  TFLAG_BUYIN_POINTS = 0x8,      // buy-in and fee are points
  TFLAG_PRIZES_POINTS = 0x40000000u,
};

inline constexpr int32_t kSitAndGoKind = 6;

// The 594-byte record. Texts are the raw code-page bytes of their field, cut
// at the first NUL or at the field's width (record_text decodes them).
struct tourney_info_t {
  std::string name;  // mark-up
  std::string note;  // mark-up; empty = no note
  int32_t game = 0;  // 1 Hold'Em .. 5 Stud H/L
  int32_t kind = 0;  // 6 sit'n'go
  int32_t limit = 0; // 1 No Limit, 2 Pot Limit, 3 Limit
  int32_t level_flags = 0;  // bit 0 ante, bit 1 blinds
  int32_t state = 0;
  money_t buyin = 0;  // bounty included
  money_t fee = 0;
  int32_t start_time = 0;
  int32_t start_secs = 0;
  int32_t reg_time = 0;
  int32_t reg_secs = 0;
  int32_t seats_secs = 0;
  int32_t finish_time = 0;
  int32_t registered = 0;
  int32_t remaining = 0;
  int32_t break_mins = 0;
  int32_t level = 0;
  int32_t level_mins = 0;
  int32_t sb = 0, bb = 0, ante = 0, small_bet = 0, big_bet = 0, bring_in = 0;
  int32_t next_sb = 0, next_bb = 0, next_ante = 0, next_small_bet = 0, next_big_bet = 0, next_bring_in = 0;
  int32_t table_count = 0;
  money_t added = 0;  // > 0 added money; < 0 guaranteed pool of -added
  int32_t payout_rule_count = 0;
  int32_t special_prize_count = 0;
  int32_t sng_size = 0;
  uint64_t satellite_target = 0;  // 0 = no satellite
  money_t target_buyin = 0;
  money_t target_fee = 0;
  uint32_t flags = 0;
  int32_t rebuys = 0;
  int32_t addons = 0;
  int32_t phase = 0;          // 1 rebuy time, 2 add-on time
  uint32_t rebuy_addon = 0;   // low 16 bits: rebuys offered; high 16: add-ons
  int32_t start_chips = 0;
  int32_t rebuy_chips = 0;
  int32_t addon_chips = 0;
  int32_t min_players = 0;
  int32_t max_players = 0;    // 0 = no maximum
  money_t bounty = 0;

  bool operator==(const tourney_info_t&) const = default;
};

// One table of the tourney (10 bytes).
struct tourney_table_t {
  uint16_t index_players = 0;  // bits 0-9 table index, bits 10-15 players
  int32_t max_chips = 0;
  int32_t min_chips = 0;

  int index() const { return index_players & 0x3ff; }
  int players() const { return index_players >> 10; }
  // The table's id: tourney id + index + 1.
  uint64_t table_id(uint64_t tourney_id) const { return tourney_id + uint64_t(index()) + 1; }
  bool operator==(const tourney_table_t&) const = default;
};

// One payout rule (20 bytes). In the computed payout list `share` holds the
// amount paid to each place of the rule.
struct payout_rule_t {
  int32_t share = 0;  // 1/10000 of the pool per place
  int32_t first_place = 0;
  int32_t last_place = 0;
  int32_t min_entrants = 0;
  int32_t max_entrants = 0;
  bool operator==(const payout_rule_t&) const = default;
};

// One special prize (72 bytes).
struct special_prize_t {
  int32_t value = 0;  // in the pool's unit; taken off the pool
  int32_t place = 0;
  std::string text;   // raw code-page bytes
  bool operator==(const special_prize_t&) const = default;
};

// A whole record 1064 as decoded.
struct tourney_record_t {
  tourney_info_t info;
  std::vector<tourney_table_t> tables;
  std::vector<payout_rule_t> payout_rules;
  std::vector<special_prize_t> special_prizes;
};

enum class tourney_decode_t {
  ok,
  too_short,  // fewer than 594 bytes: refused, nothing decoded
  clipped,    // decoded, but the payload held fewer items than its counts
};

// Decodes a 1064 payload. A payload shorter than the record is refused. The
// items are located by the record's counts (a negative count is 0) and cut
// to the items wholly present; the record's three counts are then set to the
// numbers of items actually decoded, so nothing later indexes past them.
// Bytes after the last item are ignored.
tourney_decode_t decode_tourney_record(const void* payload, size_t size, tourney_record_t& out);

// The record's 594 bytes, in the wire layout (the test servers and tests
// build payloads with it). Texts longer than their field are cut so that a
// NUL always fits.
std::vector<uint8_t> encode_tourney_record(const tourney_record_t& record);

// A record text field decoded for display: the euro bytes of either code
// page first become the current language's (localize_euro_sign), then the
// wire code page is decoded.
wxString record_text(const std::string& bytes);

// The names of the game (1-5) and the limit (1-3), untranslated in every
// language; empty outside their ranges.
wxString game_name(int32_t game);
wxString limit_name(int32_t limit);
// The kind of game as the info line names it: the limit, a blank and the
// game ("No Limit Hold'Em"), untranslated like the names.
wxString limit_game_text(const wxString& limit, const wxString& game);

// The tourney number players see (id >> 10), and a table's number (index + 1).
inline uint64_t tourney_number(uint64_t tourney_id) { return tourney_id >> 10; }

// ---- Records that keep single fields of the window's copy current ----
// Each takes the header of the server record (and its payload where it has
// one) and changes only the fields the record names.

// MSG_USER_REGISTERED (1067): registered + 1, remaining + 1. Also the two
// counts of MSG_USER_UNREGISTERED (1100, delta -1).
void apply_registered_delta(tourney_info_t& info, int delta);
// MSG_TOURNEY_STATE_CHANGE (1068): w3 state; w4 start time (sit'n'go
// seating) or finish time (state 8); w5 seconds to the start (sit'n'go
// seating). State 4 sets remaining = registered.
void apply_state_change(tourney_info_t& info, const tableEventOut& rec);
// MSG_TOURNEY_TIMES (1069): w3 start_secs, w4 reg_secs, w5 level_mins,
// w6 break_mins.
void apply_times(tourney_info_t& info, const tableEventOut& rec);
// MSG_LIMITS_UP (1076): w3 level; payload two blocks of 7 int32 (ante,
// bring-in, sb, bb, small bet, big bet, level), the current level then the
// next. Fields of a block that is not wholly present stay as they were;
// false when the payload was short.
bool apply_limits_up(tourney_info_t& info, const tableEventOut& rec, const void* payload, size_t size);
// MSG_ADD_MORE_MONEY (1090): w3 == 1 a rebuy, else an add-on.
void apply_add_more_money(tourney_info_t& info, const tableEventOut& rec);
// MSG_REBUY_PHASE (1118): w3 phase.
void apply_rebuy_phase(tourney_info_t& info, const tableEventOut& rec);
// MSG_REFRESH_TUSERS (1146): w6 registered, w7 remaining.
void apply_refresh_counts(tourney_info_t& info, const tableEventOut& rec);
// MSG_PLAYER_FINISHED (1073): remaining - 1.
void apply_player_finished(tourney_info_t& info);
