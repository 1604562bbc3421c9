/*
 * Decodes the records for collected bets, shown cards and won pots, and names the pots for the
 * history. The decoders check counts, seats and payload size and return plain structs without
 * touching the table. Only apply_collect changes table state, from a struct that
 * decode_collect_bets has already limited to kMaxPots entries. The collect and show decoders can
 * refuse a record; decode_pot_won instead drops bad entries and keeps the rest.
 */
#include "table/pot_records.h"

#include <algorithm>

#include "common/debug.h"
#include "net/payload.h"
#include "table/history_text.h"
#include "table/record_words.h"

std::optional<collect_bets_t> decode_collect_bets(const tableEventOut& h, const void* payload,
                                                  size_t size)
{
  const int32_t n = h.w[4];
  if (n < 0) {
    debug_print("collect: %d pots refused\n", n);
    return std::nullopt;
  }
  const int kept = std::min<int32_t>(n, kMaxPots);
  // A null payload counts as zero bytes whatever size says, so it passes only when no pots are to
  // be read.
  CPayloadReader r(payload, payload ? size : 0);
  collect_bets_t c;
  c.rake = h.w[3];
  for (int i = 0; i < kept; ++i) c.pots.push_back(r.i32(4 * size_t(i)));
  if (r.is_short()) {
    debug_print("collect: %zu bytes for %d pots refused\n", size, kept);
    return std::nullopt;
  }
  return c;
}

int apply_collect(pokerTableState& table, const collect_bets_t& c)
{
  // Saved before the overwrite, because the caller gets the old count back.
  const int before = table.pot_count;
  table.rake = c.rake;
  table.pot_count = int(c.pots.size());
  for (int i = 0; i < kMaxPots; ++i)
    table.pots[size_t(i)] = i < table.pot_count ? c.pots[size_t(i)] : 0;
  return before;
}

int32_t stage_after_collect(int32_t stage, int32_t game)
{
  const int32_t last = is_stud_game(game) ? STAGE_SEVENTH : STAGE_RIVER;
  return stage == last ? int32_t(STAGE_SHOWDOWN) : stage;
}

std::optional<show_cards_t> decode_show_cards(const tableEventOut& h, int seats)
{
  auto seat = header_seat(h, 3, seats);
  if (!seat) {
    debug_print("show cards: seat %d refused\n", h.w[3]);
    return std::nullopt;
  }
  show_cards_t s;
  s.seat = *seat;
  for (int i = 0; i < kMaxSeatCards; ++i) {
    uint8_t c = header_byte(h, 16 + i);
    // The end mark is tested on the raw byte, before sanitize_card can change it.
    if (c == kCardEnd) break;
    s.cards.push_back(sanitize_card(c));
  }
  return s;
}

pot_won_t decode_pot_won(const tableEventOut& h, const void* payload, size_t size, int seats)
{
  pot_won_t p;
  // The byte is signed: 0xFF becomes -1, which pot_index_valid rejects.
  p.pot_index = int8_t(header_byte(h, 16));
  p.kind = header_byte(h, 17);
  p.describe = int8_t(header_byte(h, 18)) != -1;
  const size_t n = h.w[3] > 0 ? size_t(h.w[3]) : 0;
  // Only whole 8-byte entries count: 20 bytes hold two, and the loop stops there even if the
  // header names more.
  const size_t there = payload ? size / 8 : 0;
  if (n > there) debug_print("pot won: %zu entries, %zu in the payload\n", n, there);
  CPayloadReader r(payload, payload ? size : 0);
  int64_t total = 0;
  for (size_t i = 0; i < std::min(n, there); ++i) {
    const uint32_t seat = r.u32(8 * i);
    const money_t amount = r.i32(8 * i + 4);
    // The unsigned comparison also refuses a negative seat, since -1 arrives as 4294967295.
    if (seat >= uint32_t(seats)) {
      debug_print("pot won: seat %u refused\n", seat);
      continue;
    }
    p.winners.push_back({int(seat), amount});
    total += amount;
  }
  p.total = clamp_money(total);
  return p;
}

wxString hh_pot_name(int kind, int pot_index, bool single)
{
  const wxString prefix = kind == POT_KIND_HIGH ? "high " : kind == POT_KIND_LOW ? "low " : "";
  // A nonzero index makes a side pot whatever `single` says; that flag only chooses between "pot"
  // and "main pot" for index 0.
  if (pot_index != 0) return prefix + wxString::Format("side pot-%d", pot_index);
  return prefix + (single ? "pot" : "main pot");
}

wxString hh_collected_line(const wxString& name, money_t amount, bool real_money,
                           const wxString& pot_name)
{
  return hh_name(name) + " collected " + format_money(amount, real_money) + " from " + pot_name + "\r\n";
}
