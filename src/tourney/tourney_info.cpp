/*
 * Converts the tourney record between its wire bytes and tourney_record_t, and applies later
 * server messages to the decoded info. decode_tourney_record reads a fixed part by offset and then
 * three item lists, tables, payout rules and special prizes, whose positions follow from the
 * counts in the fixed part; encode_tourney_record writes the same layout. The apply functions
 * change single fields in place, so they expect an info that has been filled before. Texts stay as
 * wire bytes in the record until record_text converts them for display.
 */
#include "tourney/tourney_info.h"

#include "app/language.h"
#include "common/codepage.h"
#include "net/payload.h"

#include <algorithm>
#include <climits>

namespace {

// Counters from the server move by one; a hostile value at the edge of the
// range stays there instead of overflowing.
int32_t add_saturated(int32_t v, int delta)
{
  // Added in 64 bits first: INT32_MAX plus 1 is then a valid value that the clamp brings back to
  // INT32_MAX.
  int64_t r = int64_t(v) + delta;
  return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

// Field offsets of tourney_info_t.
enum : size_t {
  // The fields are packed, so many are not aligned: the note takes 254 bytes from 140 and the
  // first integer follows at 394. That is why fields are read and written by offset instead of
  // through a struct laid over the bytes.
  OFF_NAME = 0, OFF_NOTE = 140, OFF_GAME = 394, OFF_KIND = 398, OFF_LIMIT = 402, OFF_LEVEL_FLAGS = 406,
  OFF_STATE = 410, OFF_BUYIN = 414, OFF_FEE = 418, OFF_START_TIME = 422, OFF_START_SECS = 426,
  OFF_REG_TIME = 430, OFF_REG_SECS = 434, OFF_SEATS_SECS = 438, OFF_FINISH_TIME = 442, OFF_REGISTERED = 446,
  OFF_REMAINING = 450, OFF_BREAK_MINS = 454, OFF_LEVEL = 458, OFF_LEVEL_MINS = 462, OFF_SB = 466,
  OFF_BB = 470, OFF_ANTE = 474, OFF_SMALL_BET = 478, OFF_BIG_BET = 482, OFF_BRING_IN = 486,
  OFF_NEXT_SB = 490, OFF_NEXT_BB = 494, OFF_NEXT_ANTE = 498, OFF_NEXT_SMALL_BET = 502,
  OFF_NEXT_BIG_BET = 506, OFF_NEXT_BRING_IN = 510, OFF_TABLE_COUNT = 514, OFF_ADDED = 518,
  OFF_RULE_COUNT = 522, OFF_PRIZE_COUNT = 526, OFF_SNG_SIZE = 530, OFF_SAT_TARGET = 534,
  OFF_TARGET_BUYIN = 542, OFF_TARGET_FEE = 546, OFF_FLAGS = 550, OFF_REBUYS = 554, OFF_ADDONS = 558,
  OFF_PHASE = 562, OFF_REBUY_ADDON = 566, OFF_START_CHIPS = 570, OFF_REBUY_CHIPS = 574,
  OFF_ADDON_CHIPS = 578, OFF_MIN_PLAYERS = 582, OFF_MAX_PLAYERS = 586, OFF_BOUNTY = 590,
};

// The int32 fields in offset order, shared by the decoder and the encoder.
struct int_field_t {
  size_t off;
  // Pointer to member, so one table row serves for reading into an info and for writing from it.
  int32_t tourney_info_t::*field;
};
// A new int32 field needs one row here and both directions follow. satellite_target, flags and
// rebuy_addon are missing because they are 64-bit or unsigned; decoder and encoder handle them by
// name.
const int_field_t int_fields[] = {
    {OFF_GAME, &tourney_info_t::game}, {OFF_KIND, &tourney_info_t::kind}, {OFF_LIMIT, &tourney_info_t::limit},
    {OFF_LEVEL_FLAGS, &tourney_info_t::level_flags}, {OFF_STATE, &tourney_info_t::state},
    {OFF_BUYIN, &tourney_info_t::buyin}, {OFF_FEE, &tourney_info_t::fee},
    {OFF_START_TIME, &tourney_info_t::start_time}, {OFF_START_SECS, &tourney_info_t::start_secs},
    {OFF_REG_TIME, &tourney_info_t::reg_time}, {OFF_REG_SECS, &tourney_info_t::reg_secs},
    {OFF_SEATS_SECS, &tourney_info_t::seats_secs}, {OFF_FINISH_TIME, &tourney_info_t::finish_time},
    {OFF_REGISTERED, &tourney_info_t::registered}, {OFF_REMAINING, &tourney_info_t::remaining},
    {OFF_BREAK_MINS, &tourney_info_t::break_mins}, {OFF_LEVEL, &tourney_info_t::level},
    {OFF_LEVEL_MINS, &tourney_info_t::level_mins}, {OFF_SB, &tourney_info_t::sb}, {OFF_BB, &tourney_info_t::bb},
    {OFF_ANTE, &tourney_info_t::ante}, {OFF_SMALL_BET, &tourney_info_t::small_bet},
    {OFF_BIG_BET, &tourney_info_t::big_bet}, {OFF_BRING_IN, &tourney_info_t::bring_in},
    {OFF_NEXT_SB, &tourney_info_t::next_sb}, {OFF_NEXT_BB, &tourney_info_t::next_bb},
    {OFF_NEXT_ANTE, &tourney_info_t::next_ante}, {OFF_NEXT_SMALL_BET, &tourney_info_t::next_small_bet},
    {OFF_NEXT_BIG_BET, &tourney_info_t::next_big_bet}, {OFF_NEXT_BRING_IN, &tourney_info_t::next_bring_in},
    {OFF_TABLE_COUNT, &tourney_info_t::table_count}, {OFF_ADDED, &tourney_info_t::added},
    {OFF_RULE_COUNT, &tourney_info_t::payout_rule_count}, {OFF_PRIZE_COUNT, &tourney_info_t::special_prize_count},
    {OFF_SNG_SIZE, &tourney_info_t::sng_size}, {OFF_TARGET_BUYIN, &tourney_info_t::target_buyin},
    {OFF_TARGET_FEE, &tourney_info_t::target_fee}, {OFF_REBUYS, &tourney_info_t::rebuys},
    {OFF_ADDONS, &tourney_info_t::addons}, {OFF_PHASE, &tourney_info_t::phase},
    {OFF_START_CHIPS, &tourney_info_t::start_chips}, {OFF_REBUY_CHIPS, &tourney_info_t::rebuy_chips},
    {OFF_ADDON_CHIPS, &tourney_info_t::addon_chips}, {OFF_MIN_PLAYERS, &tourney_info_t::min_players},
    {OFF_MAX_PLAYERS, &tourney_info_t::max_players}, {OFF_BOUNTY, &tourney_info_t::bounty},
};

// How many items of `item_size` bytes the payload holds from `off`, at most
// `count` (a negative count is none).
size_t items_present(size_t size, uint64_t off, int32_t count, size_t item_size)
{
  // The offset test must come before the subtraction, which is unsigned and would wrap. With size
  // 1000, offset 900, items of 20 bytes and a count of 10, five items are present.
  if (count <= 0 || off >= size) return 0;
  return std::min<uint64_t>(uint64_t(count), (size - off) / item_size);
}

}  // namespace

tourney_decode_t decode_tourney_record(const void* payload, size_t size, tourney_record_t& out)
{
  // Cleared first, so a payload that is too short leaves a default record and no values from an
  // earlier one.
  out = tourney_record_t{};
  if (!payload || size < kTourneyInfoSize) return tourney_decode_t::too_short;
  CPayloadReader r(payload, size);
  tourney_info_t& info = out.info;
  info.name = r.cstr(OFF_NAME, kTourneyNameWidth);
  info.note = r.cstr(OFF_NOTE, kTourneyNoteWidth);
  for (const int_field_t& f : int_fields) info.*f.field = r.i32(f.off);
  info.satellite_target = r.u64(OFF_SAT_TARGET);
  info.flags = r.u32(OFF_FLAGS);
  info.rebuy_addon = r.u32(OFF_REBUY_ADDON);

  // Locate the items by the declared counts (64-bit offsets: a count of a
  // billion must not wrap), then keep those wholly present.
  auto declared = [](int32_t n) { return uint64_t(std::max(n, 0)); };
  uint64_t tables_off = kTourneyInfoSize;
  // Positions follow from the declared counts, not from the items found. If the payload ends
  // inside the tables, the rules start beyond its end and items_present gives 0 for them and for
  // the prizes.
  uint64_t rules_off = tables_off + declared(info.table_count) * kTourneyTableSize;
  uint64_t prizes_off = rules_off + declared(info.payout_rule_count) * kPayoutRuleSize;
  size_t n_tables = items_present(size, tables_off, info.table_count, kTourneyTableSize);
  size_t n_rules = items_present(size, rules_off, info.payout_rule_count, kPayoutRuleSize);
  size_t n_prizes = items_present(size, prizes_off, info.special_prize_count, kSpecialPrizeSize);
  // A negative count is declared as 0 and therefore does not make the record clipped.
  bool clipped = n_tables != declared(info.table_count) || n_rules != declared(info.payout_rule_count) ||
                 n_prizes != declared(info.special_prize_count);

  // Reserves for the items present; a huge declared count in a short payload thus costs no memory.
  out.tables.reserve(n_tables);
  for (size_t i = 0; i < n_tables; ++i) {
    size_t off = size_t(tables_off) + i * kTourneyTableSize;
    // An item is a 16-bit value at 0 followed by 32-bit values at 2 and 6, the offsets the encoder
    // uses.
    out.tables.push_back({r.u16(off), r.i32(off + 2), r.i32(off + 6)});
  }
  out.payout_rules.reserve(n_rules);
  for (size_t i = 0; i < n_rules; ++i) {
    size_t off = size_t(rules_off) + i * kPayoutRuleSize;
    // The values go in by position, so the member order of payout_rule_t must stay share,
    // first_place, last_place, min_entrants, max_entrants.
    out.payout_rules.push_back({r.i32(off), r.i32(off + 4), r.i32(off + 8), r.i32(off + 12), r.i32(off + 16)});
  }
  out.special_prizes.reserve(n_prizes);
  for (size_t i = 0; i < n_prizes; ++i) {
    size_t off = size_t(prizes_off) + i * kSpecialPrizeSize;
    out.special_prizes.push_back({r.i32(off), r.i32(off + 4), r.cstr(off + 8, kPrizeTextWidth)});
  }
  // From here on the counts equal the list lengths, also for clipped or negative counts. This has
  // to come after the offsets above, which need the declared values.
  info.table_count = int32_t(n_tables);
  info.payout_rule_count = int32_t(n_rules);
  info.special_prize_count = int32_t(n_prizes);
  return clipped ? tourney_decode_t::clipped : tourney_decode_t::ok;
}

std::vector<uint8_t> encode_tourney_record(const tourney_record_t& record)
{
  const tourney_info_t& info = record.info;
  auto put_text = [](CRecordWriter& w, size_t off, const std::string& s, size_t width) {
    // Cuts the text one byte short of the field width, leaving room for a terminator; width must
    // be at least 1, or the subtraction would wrap.
    w.put_bytes(off, s.data(), std::min(s.size(), width - 1));
  };
  CRecordWriter w(kTourneyInfoSize);
  put_text(w, OFF_NAME, info.name, kTourneyNameWidth);
  put_text(w, OFF_NOTE, info.note, kTourneyNoteWidth);
  // The list counts are written as they stand in info, not taken from the vectors. A caller that
  // adds or removes items must set them too, because the decoder finds the lists by these counts.
  for (const int_field_t& f : int_fields) w.put_i32(f.off, info.*f.field);
  w.put_u64(OFF_SAT_TARGET, info.satellite_target);
  w.put_u32(OFF_FLAGS, info.flags);
  w.put_u32(OFF_REBUY_ADDON, info.rebuy_addon);
  // Tables, rules, prizes: the decoder relies on this order.
  for (const tourney_table_t& t : record.tables) {
    CRecordWriter item(kTourneyTableSize);
    item.put_u16(0, t.index_players);
    item.put_i32(2, t.max_chips);
    item.put_i32(6, t.min_chips);
    w.append_bytes(item.data().data(), item.data().size());
  }
  for (const payout_rule_t& p : record.payout_rules) {
    // Same order as the decoder reads; the cast to unsigned keeps the bits of negative values.
    for (int32_t v : {p.share, p.first_place, p.last_place, p.min_entrants, p.max_entrants}) w.append_u32(uint32_t(v));
  }
  for (const special_prize_t& s : record.special_prizes) {
    CRecordWriter item(kSpecialPrizeSize);
    item.put_i32(0, s.value);
    item.put_i32(4, s.place);
    put_text(item, 8, s.text, kPrizeTextWidth);
    w.append_bytes(item.data().data(), item.data().size());
  }
  return w.data();
}

// The euro sign is adapted while the text is still bytes, so this must happen before the code page
// conversion.
wxString record_text(const std::string& bytes) { return codepage_to_text(localize_euro_sign(bytes), wire_codepage()); }

// The room's names of its games and limits, shown as they stand in every
// language.
wxString game_name(int32_t game)
{
  switch (game) {
    case 1: return "Hold'Em";
    case 2: return "Omaha";
    case 3: return "Omaha H/L";
    case 4: return "Stud";
    case 5: return "Stud H/L";
  }
  return wxString();
}

wxString limit_name(int32_t limit)
{
  switch (limit) {
    case 1: return "No Limit";
    case 2: return "Pot Limit";
    case 3: return "Limit";
  }
  return wxString();
}

wxString limit_game_text(const wxString& limit, const wxString& game) { return limit + " " + game; }

// Registered and remaining move together; apply_register_ok passes 1 or -1.
void apply_registered_delta(tourney_info_t& info, int delta)
{
  info.registered = add_saturated(info.registered, delta);
  info.remaining = add_saturated(info.remaining, delta);
}

void apply_state_change(tourney_info_t& info, const tableEventOut& rec)
{
  info.state = rec.w[3];
  // Only a sit'n'go takes its start from this message; other kinds keep the start they had.
  if (info.state == TSTATE_SEATING && info.kind == kSitAndGoKind) {
    info.start_time = rec.w[4];
    info.start_secs = rec.w[5];
  }
  // w[4] depends on the new state: the start time of a sit'n'go at seating, the finish time here.
  if (info.state == TSTATE_FINISHED) info.finish_time = rec.w[4];
  // At seating nobody is out yet, so the remaining count starts again from the registered one.
  if (info.state == TSTATE_SEATING) info.remaining = info.registered;
}

void apply_times(tourney_info_t& info, const tableEventOut& rec)
{
  info.start_secs = rec.w[3];
  info.reg_secs = rec.w[4];
  info.level_mins = rec.w[5];
  info.break_mins = rec.w[6];
}

bool apply_limits_up(tourney_info_t& info, const tableEventOut& rec, const void* payload, size_t size)
{
  info.level = rec.w[3];
  // A null payload is given size 0, so the block tests below fail and only the level changes.
  CPayloadReader r(payload, payload ? size : 0);
  // Blocks are 28 bytes apart, of which the first 24 are read as six values. The whole block must
  // be present, so the limits are not updated in part.
  if (r.has(0, 28)) {
    info.ante = r.i32(0);
    info.bring_in = r.i32(4);
    info.sb = r.i32(8);
    info.bb = r.i32(12);
    info.small_bet = r.i32(16);
    info.big_bet = r.i32(20);
  }
  // The result tells whether the next level's limits came along. With 28 to 55 bytes the current
  // limits are new, while the next_ fields keep their old values and the result is false.
  if (r.has(28, 28)) {
    info.next_ante = r.i32(28);
    info.next_bring_in = r.i32(32);
    info.next_sb = r.i32(36);
    info.next_bb = r.i32(40);
    info.next_small_bet = r.i32(44);
    info.next_big_bet = r.i32(48);
    return true;
  }
  return false;
}

void apply_add_more_money(tourney_info_t& info, const tableEventOut& rec)
{
  // Any value other than 1 counts as an add-on. Both counters enter compute_prize_pool, so a pool
  // computed earlier is out of date after this.
  if (rec.w[3] == 1)
    info.rebuys = add_saturated(info.rebuys, 1);
  else
    info.addons = add_saturated(info.addons, 1);
}

void apply_rebuy_phase(tourney_info_t& info, const tableEventOut& rec) { info.phase = rec.w[3]; }

void apply_refresh_counts(tourney_info_t& info, const tableEventOut& rec)
{
  // These are absolute counts that replace the ones kept by the single steps, and so correct any
  // drift.
  info.registered = rec.w[6];
  info.remaining = rec.w[7];
}

// registered stays as it is, because the pool of a tourney that is no sit'n'go is computed from
// it.
void apply_player_finished(tourney_info_t& info) { info.remaining = add_saturated(info.remaining, -1); }
