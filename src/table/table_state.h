// The table snapshot's records: the table state (317 bytes), one seat state
// (104 bytes) per seat and, on tournament tables, two blind levels (28 bytes
// each), read from the server's bytes through the bounded payload reader.
//
// The server's values are checked here, once, so that everything after can
// index with them: a seat count of 1 to 10, a pot count of 0 to 11, seat
// indexes inside the seat count (or -1), card codes 0..51, 253, 254 and 255
// (anything else is held as a face-down card), at most 7 cards per seat,
// fixed text fields cut at their width.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/money_text.h"

class CPayloadReader;

inline constexpr size_t kTableStateSize = 317;
inline constexpr size_t kSeatStateSize = 104;
inline constexpr size_t kLevelInfoSize = 28;
inline constexpr int kMaxSeats = 10;
inline constexpr int kMaxPots = 11;
inline constexpr int kBoardSize = 5;
inline constexpr int kMaxSeatCards = 7;
inline constexpr size_t kTableNameField = 140;
inline constexpr size_t kSeatNameField = 20;
inline constexpr size_t kCityField = 40;

// Card bytes besides the faces 0..51.
inline constexpr uint8_t kCardHidden = 253;  // a face-down card of another seat (Hold'em, Omaha)
inline constexpr uint8_t kCardEnd = 254;     // ends a card list; "no card" on the board
inline constexpr uint8_t kCardBack = 255;    // a face-down card

// A card byte as this client holds it: faces and the three markers stay,
// anything else becomes a face-down card.
uint8_t sanitize_card(uint8_t code);

// Table flags (offset 225).
enum : uint8_t {
  TABLE_REAL_MONEY = 0x01,
  TABLE_HAND_BY_HAND = 0x02,
  TABLE_PRIVATE = 0x04,
  TABLE_PAUSED = 0x08,
  TABLE_MAINTENANCE = 0x10,
  TABLE_ANTES = 0x20,
  TABLE_BLINDS = 0x40,
};

// Game (offset 205) and limit (offset 209) values.
enum : int32_t {
  GAME_HOLDEM = 1,
  GAME_OMAHA = 2,
  GAME_OMAHA_HILO = 3,
  GAME_STUD = 4,
  GAME_STUD_HILO = 5,
  GAME_TOURNAMENT = 7,
};
enum : int32_t { LIMIT_NO = 1, LIMIT_POT = 2, LIMIT_FIXED = 3 };

// Street of the running hand (offset 8).
enum : int32_t {
  STAGE_NONE = 0,
  STAGE_STARTED = 1,
  STAGE_PREFLOP = 4,   // stud: third street
  STAGE_FLOP = 6,      // stud: fourth street
  STAGE_TURN = 7,      // stud: fifth street
  STAGE_RIVER = 8,     // stud: sixth street
  STAGE_SEVENTH = 9,
  STAGE_SHOWDOWN = 10,
};

inline bool is_stud_game(int32_t game) { return game == GAME_STUD || game == GAME_STUD_HILO; }

// Tournament tables carry the table number in the low 10 bits of their id.
inline bool is_tournament_table(uint64_t table_id) { return (table_id & 0x3FF) != 0; }
inline uint64_t tournament_of_table(uint64_t table_id) { return table_id & ~uint64_t(0x3FF); }

// 64-bit sums of amounts, clamped into money_t.
money_t clamp_money(int64_t amount);
inline money_t add_money(money_t a, int64_t b) { return clamp_money(int64_t(a) + b); }

// The table record (`pokerTableState`), field by field.
struct pokerTableState {
  money_t pot = 0;             // 0: pots and bets of the running hand, rake included
  money_t rake = 0;            // 4
  int32_t stage = 0;           // 8
  int32_t to_act = -1;         // 12: seat index, -1 when out of range
  int32_t button = -1;         // 16: seat index, -1 when out of range
  int32_t hand_id = 0;         // 28
  int32_t prev_hand_id = 0;    // 32
  std::array<uint8_t, kBoardSize> board{kCardEnd, kCardEnd, kCardEnd, kCardEnd, kCardEnd};  // 36
  wxString name;               // 41, may hold text mark-up
  money_t ante = 0;            // 181
  money_t small_bet = 0;       // 185
  money_t big_bet = 0;         // 189
  money_t bring_in = 0;        // 193
  money_t small_blind = 0;     // 197
  money_t big_blind = 0;       // 201
  int32_t game = 0;            // 205
  int32_t limit = 0;           // 209
  money_t min_buyin = 0;       // 213
  money_t max_buyin = 0;       // 217
  int32_t break_state = 0;     // 221: non-zero while on break
  uint8_t flags = 0;           // 225
  int seats = 0;               // 226: 1..10
  int pot_count = 0;           // 227: 0..11
  int32_t start_seconds = 0;   // 229
  std::array<money_t, kMaxPots> pots{};  // 233
  int32_t rebuy_kind = 0;      // 277
  int32_t tourney_flags = 0;   // 281
  int32_t rebuy_selector = 0;  // 285
  money_t rebuy_price = 0;     // 289
  int32_t break_seconds = 0;   // 293
  int32_t minutes_to_break = 0;  // 301
  int32_t minutes_to_level = 0;  // 305
  money_t rebuy_extra = 0;     // 309
  int32_t table_options = 0;   // 313

  bool real_money() const { return (flags & TABLE_REAL_MONEY) != 0; }
  // The board cards dealt so far (faces only, in dealing order).
  std::vector<uint8_t> board_cards() const;
};

// One seat record (`pokerSeatState`).
struct pokerSeatState {
  wxString name;               // 0: empty when the seat is free
  int32_t user_id = 0;         // 20
  money_t chips = 0;           // 24
  money_t in_front = 0;        // 28
  int32_t state = 0;           // 32: 1 sitting out, 2 in the hand, 4 reserved
  bool disconnected = false;   // 36
  bool sitting_out = false;    // 44
  std::vector<uint8_t> cards;  // 48: up to 7, ended by 254 on the wire
  wxString city;               // 56
  int32_t picture_id = 0;      // 96
  int32_t time_bank = 0;       // 100: seconds left

  bool is_free() const { return name.empty(); }
};

enum : int32_t { SEAT_SITTING_OUT = 1, SEAT_IN_HAND = 2, SEAT_RESERVED = 4 };

// One blind level (`tourneyLevelInfo`).
struct tourneyLevelInfo {
  money_t ante = 0;
  money_t bring_in = 0;
  money_t small_blind = 0;
  money_t big_blind = 0;
  money_t small_bet = 0;
  money_t big_bet = 0;
  int32_t level = 0;

  bool operator==(const tourneyLevelInfo&) const = default;
};

// Each reads its record at `off` of the reader; nullopt when the bytes are
// not all there or a value is out of its range.
std::optional<pokerTableState> read_table_state(CPayloadReader& r, size_t off);
std::optional<pokerSeatState> read_seat_state(CPayloadReader& r, size_t off);
std::optional<tourneyLevelInfo> read_level_info(CPayloadReader& r, size_t off);

// A ring table's level: its stakes, level number 0.
tourneyLevelInfo level_of_table(const pokerTableState& t);

// Record 1021 MSG_JOIN_OK: the table, one seat per seat index, the current
// and the next level.
struct join_ok_t {
  pokerTableState table;
  std::vector<pokerSeatState> seats;  // exactly table.seats entries
  tourneyLevelInfo level;
  tourneyLevelInfo next_level;
};

// The payload must be exactly 317 + seats x 104 bytes, plus 56 on a
// tournament table; nullopt otherwise or when a record is refused.
std::optional<join_ok_t> decode_join_ok(uint64_t table_id, const void* payload, size_t size);
