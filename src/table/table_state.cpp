/*
 * Decodes the join snapshot from raw bytes into typed records. decode_join_ok reads the table
 * state first, because its seat count fixes where the seats and blind levels lie and how long the
 * payload must be. Each record reader first checks that its whole block is present, then reads
 * fields at fixed offsets, and returns nullopt rather than a partly filled record. One refused
 * record therefore refuses the whole snapshot.
 */
#include "table/table_state.h"

#include <limits>

#include "common/debug.h"
#include "net/payload.h"

// Codes 52 to 252 are the ones replaced: 60 becomes 255, while 51 and 253 stay as they are.
uint8_t sanitize_card(uint8_t code)
{
  if (code < 52 || code == kCardHidden || code == kCardEnd || code == kCardBack) return code;
  return kCardBack;
}

money_t clamp_money(int64_t amount)
{
  if (amount > std::numeric_limits<money_t>::max()) return std::numeric_limits<money_t>::max();
  if (amount < std::numeric_limits<money_t>::min()) return std::numeric_limits<money_t>::min();
  return money_t(amount);
}

// Stops at the first entry that is not a face, so a card after a gap would not be returned.
std::vector<uint8_t> pokerTableState::board_cards() const
{
  std::vector<uint8_t> out;
  for (uint8_t c : board) {
    if (c >= 52) break;
    out.push_back(c);
  }
  return out;
}

namespace {

// A seat index from the server: kept when inside the seat count, else -1.
int32_t seat_or_none(int32_t seat, int seats) { return seat >= 0 && seat < seats ? seat : -1; }

}  // namespace

std::optional<pokerTableState> read_table_state(CPayloadReader& r, size_t off)
{
  if (!r.has(off, kTableStateSize)) return std::nullopt;
  pokerTableState t;
  // The two counts are read ahead of the other fields because the seat indexes and the pot
  // clean-up below depend on them. A count out of range refuses the record, since later code sizes
  // and indexes by it.
  t.seats = r.i8(off + 226);
  t.pot_count = r.i8(off + 227);
  if (t.seats < 1 || t.seats > kMaxSeats || t.pot_count < 0 || t.pot_count > kMaxPots) {
    debug_print("table state: %d seats, %d pots refused\n", t.seats, t.pot_count);
    return std::nullopt;
  }
  t.pot = r.i32(off + 0);
  t.rake = r.i32(off + 4);
  t.stage = r.i32(off + 8);
  // At a table of 6 seats an index of 5 is kept and 6 becomes -1, so users of these two fields
  // must test for -1 before indexing.
  t.to_act = seat_or_none(r.i32(off + 12), t.seats);
  t.button = seat_or_none(r.i32(off + 16), t.seats);
  t.hand_id = r.i32(off + 28);
  t.prev_hand_id = r.i32(off + 32);
  // The board is the faces up to the first card that is not one.
  bool ended = false;
  for (int i = 0; i < kBoardSize; ++i) {
    uint8_t c = r.u8(off + 36 + size_t(i));
    // The flag stays set once raised: the bytes 10, 254, 20 are stored as 10, 254, 254.
    if (c >= 52) ended = true;
    t.board[size_t(i)] = ended ? kCardEnd : c;
  }
  t.name = r.text(off + 41, kTableNameField);
  t.ante = r.i32(off + 181);
  t.small_bet = r.i32(off + 185);
  t.big_bet = r.i32(off + 189);
  t.bring_in = r.i32(off + 193);
  t.small_blind = r.i32(off + 197);
  t.big_blind = r.i32(off + 201);
  t.game = r.i32(off + 205);
  t.limit = r.i32(off + 209);
  t.min_buyin = r.i32(off + 213);
  t.max_buyin = r.i32(off + 217);
  t.break_state = r.i32(off + 221);
  t.flags = r.u8(off + 225);
  t.start_seconds = r.i32(off + 229);
  for (int i = 0; i < kMaxPots; ++i) t.pots[size_t(i)] = r.i32(off + 233 + 4 * size_t(i));
  // A pot beyond the pot count holds nothing (later records rely on it).
  for (int i = t.pot_count; i < kMaxPots; ++i) t.pots[size_t(i)] = 0;
  t.rebuy_kind = r.i32(off + 277);
  t.tourney_flags = r.i32(off + 281);
  t.rebuy_selector = r.i32(off + 285);
  t.rebuy_price = r.i32(off + 289);
  t.break_seconds = r.i32(off + 293);
  t.minutes_to_break = r.i32(off + 301);
  t.minutes_to_level = r.i32(off + 305);
  t.rebuy_extra = r.i32(off + 309);
  t.table_options = r.i32(off + 313);
  if (r.is_short()) return std::nullopt;
  return t;
}

std::optional<pokerSeatState> read_seat_state(CPayloadReader& r, size_t off)
{
  if (!r.has(off, kSeatStateSize)) return std::nullopt;
  pokerSeatState s;
  s.name = r.text(off + 0, kSeatNameField);
  s.user_id = r.i32(off + 20);
  s.chips = r.i32(off + 24);
  s.in_front = r.i32(off + 28);
  s.state = r.i32(off + 32);
  s.disconnected = r.i32(off + 36) != 0;
  s.sitting_out = r.i32(off + 44) != 0;
  // Eight bytes on the wire, but a seat holds at most seven cards: the list
  // ends at 254 or after the seventh.
  for (int i = 0; i < kMaxSeatCards; ++i) {
    uint8_t c = r.u8(off + 48 + size_t(i));
    if (c == kCardEnd) break;
    // The end marker has already left the loop, so the list holds only faces, 253 and 255.
    s.cards.push_back(sanitize_card(c));
  }
  s.city = r.text(off + 56, kCityField);
  s.picture_id = r.i32(off + 96);
  s.time_bank = r.i32(off + 100);
  if (r.is_short()) return std::nullopt;
  return s;
}

std::optional<tourneyLevelInfo> read_level_info(CPayloadReader& r, size_t off)
{
  if (!r.has(off, kLevelInfoSize)) return std::nullopt;
  tourneyLevelInfo l;
  l.ante = r.i32(off + 0);
  l.bring_in = r.i32(off + 4);
  l.small_blind = r.i32(off + 8);
  l.big_blind = r.i32(off + 12);
  l.small_bet = r.i32(off + 16);
  l.big_bet = r.i32(off + 20);
  l.level = r.i32(off + 24);
  if (r.is_short()) return std::nullopt;
  return l;
}

tourneyLevelInfo level_of_table(const pokerTableState& t)
{
  tourneyLevelInfo l;
  l.ante = t.ante;
  l.bring_in = t.bring_in;
  l.small_blind = t.small_blind;
  l.big_blind = t.big_blind;
  l.small_bet = t.small_bet;
  l.big_bet = t.big_bet;
  l.level = 0;
  return l;
}

std::optional<join_ok_t> decode_join_ok(uint64_t table_id, const void* payload, size_t size)
{
  // A null payload is read as zero bytes, whatever size was passed, so the table state is refused
  // instead of the pointer being read.
  CPayloadReader r(payload, payload ? size : 0);
  join_ok_t j;
  auto table = read_table_state(r, 0);
  if (!table) {
    debug_print("join ok: table state refused (%zu bytes)\n", size);
    return std::nullopt;
  }
  j.table = std::move(*table);
  const bool tournament = is_tournament_table(table_id);
  // For 6 seats the levels start at 317 + 6 x 104 = 941, which is the full size of a ring table's
  // payload; a tournament table needs 941 + 56 = 997.
  const size_t levels_at = kTableStateSize + size_t(j.table.seats) * kSeatStateSize;
  const size_t expected = levels_at + (tournament ? 2 * kLevelInfoSize : 0);
  // Surplus bytes are refused as well as missing ones, before any seat is read at an offset that
  // rests on the seat count.
  if (size != expected) {
    debug_print("join ok: %zu bytes, %zu expected\n", size, expected);
    return std::nullopt;
  }
  for (int i = 0; i < j.table.seats; ++i) {
    auto seat = read_seat_state(r, kTableStateSize + size_t(i) * kSeatStateSize);
    if (!seat) return std::nullopt;
    j.seats.push_back(std::move(*seat));
  }
  if (tournament) {
    auto level = read_level_info(r, levels_at);
    auto next = read_level_info(r, levels_at + kLevelInfoSize);
    if (!level || !next) return std::nullopt;
    j.level = *level;
    j.next_level = *next;
  } else {
    // A ring table has no level records, so its own stakes fill both levels.
    j.level = j.next_level = level_of_table(j.table);
  }
  return j;
}
