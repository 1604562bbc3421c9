// The pot records: bets collected into pots, cards shown, pots won, and the
// pot names of the hand history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "net/records.h"
#include "table/table_state.h"

// 45 MSG_COLLECT_BETS: w3 the rake so far, w4 the pot count n; payload n
// int32 pot amounts, main pot first. A count above 11 is cut to 11;
// refused when negative or when the payload does not hold the pots kept.
struct collect_bets_t {
  money_t rake = 0;
  std::vector<money_t> pots;  // at most 11
};
std::optional<collect_bets_t> decode_collect_bets(const tableEventOut& h, const void* payload,
                                                  size_t size);

// Applies a collect to the table state: rake, pot count and pots (the pots
// beyond the count become 0). Returns the pot count before.
int apply_collect(pokerTableState& table, const collect_bets_t& c);

// The stage after a collect: the last betting street (8 in the flop games,
// 9 in stud) becomes the showdown.
int32_t stage_after_collect(int32_t stage, int32_t game);

// 46 MSG_SHOW_CARDS: w3 seat; header bytes 16..22 up to seven cards, the
// list ending at the first 254.
struct show_cards_t {
  int seat = -1;
  std::vector<uint8_t> cards;  // sanitised
};
std::optional<show_cards_t> decode_show_cards(const tableEventOut& h, int seats);

// 48 MSG_POT_WON: w3 entry count n; byte 16 pot index (signed); byte 17 kind;
// byte 18 -1 = no hand description; payload n x {u32 seat, i32 amount}.
enum : int { POT_KIND_HIGH = 1, POT_KIND_LOW = 2, POT_KIND_CANCELLED = 3 };
struct pot_win_t {
  int seat = -1;
  money_t amount = 0;
};
struct pot_won_t {
  int pot_index = 0;
  int kind = 0;
  bool describe = false;
  std::vector<pot_win_t> winners;  // entries naming a seat of the table only
  money_t total = 0;               // of those entries, summed in 64 bits, clamped

  // Whether the award can be animated: the pot index names a pot in use.
  bool pot_index_valid(int pot_count) const { return pot_index >= 0 && pot_index < pot_count; }
};
// Entries beyond the payload or naming no seat are dropped; a negative
// count is none. Never refused: a cancelled hand has no entries.
pot_won_t decode_pot_won(const tableEventOut& h, const void* payload, size_t size, int seats);

// The pot's name in the hand history: "pot" (the only pot), "main pot",
// "side pot-2", with "high " or "low " before it on hi/lo pots.
wxString hh_pot_name(int kind, int pot_index, bool single);

// "Alice collected 60 from pot\r\n"
wxString hh_collected_line(const wxString& name, money_t amount, bool real_money,
                           const wxString& pot_name);
