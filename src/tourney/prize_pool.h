// The prize pool and payouts of a tourney, the prize panel's mark-up text,
// and the amount and link texts the tournament window's panels share.
// GUI thread only (translated texts).
#pragma once

#include "tourney/tourney_info.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct prize_pool_t {
  // The pool exactly, in 64 bits (buy-ins, added money or guarantee, minus
  // the special prizes); may be negative.
  int64_t exact_pool = 0;
  // The pool saturated to the 32-bit amount the panels show.
  money_t prize_pool = 0;
  // last_place of the last rule that applied; 0 when none did.
  int32_t places_paid = 0;
  // One element per applying rule, in rule order, `share` replaced by the
  // amount paid to each place of the rule (saturated to 32 bits).
  std::vector<payout_rule_t> payouts;
};

// Entrants: sng_size for a sit'n'go, else registered.
int32_t prize_entrants(const tourney_info_t& info);

// Sum of the special prizes' values (64 bits: many large values cannot wrap).
int64_t special_prizes_total(const std::vector<special_prize_t>& prizes);

// The pool: (buyin - bounty) x (rebuys + addons + entrants) unless the buy-in
// is in points and the prizes are not; plus added money, or raised to the
// guarantee; minus the special prizes. Each applying rule (min_entrants <=
// entrants <= max_entrants) pays pool x share / 10000 per place, truncated.
// The rounding remainder (pool minus what the rules pay) goes to the first
// applying rule when that rule pays a single place; a first rule over
// several places keeps its truncated amount, so the places shown never add
// up to more than the pool.
prize_pool_t compute_prize_pool(const tourney_info_t& info, const std::vector<payout_rule_t>& rules,
                                int64_t special_total);

// A prize amount: with `real` and prizes in points (0x40000000) "<n> MP" or
// "<n> MPs"; otherwise the amount as shown on screen, with two decimals when
// `decimals` (an amount of a list where some have cents).
wxString format_amount(const tourney_info_t& info, money_t amount, bool real, bool decimals = false);
// A buy-in or fee: the same with the buy-in points flag (0x8).
wxString format_buyin_amount(const tourney_info_t& info, money_t amount, bool real, bool decimals = false);

// "|" as "\|", so that a text can stand as one field of a link code.
wxString escape_link_field(const wxString& text);
// A link of the panels' mark-up: "[l|name=..|href=..|color=..|bold=..]",
// every field escaped for its place.
wxString link_code(const wxString& name, const wxString& href, const wxString& colour, const wxString& bold);
// The link to another tourney's window: shown "#T<number>", target "trny:<number>".
wxString tourney_link(uint64_t tourney_id, const wxString& colour);

// Link targets that server texts (the tourney note) may carry: "http://",
// "https://", and "trny:" followed by a tourney number.
bool link_target_allowed(const wxString& target);

struct prize_panel_t {
  bool empty = false;    // nothing to draw (a cancelled tourney)
  bool centred = false;  // centre in rect_grp3 instead of placing at pos_grp3
  wxString text;         // mark-up
};

// The prize panel. `prize_rows` is the panel's height in lines, its two
// header lines included (a skin value; anything below 2 shows no rows).
// `prize_first_row` is the scroll position; it is clamped here, as the
// scroll buttons rely on.
prize_panel_t prize_panel_text(const tourney_info_t& info, const prize_pool_t& pool,
                               const std::vector<special_prize_t>& prizes, int prize_rows, int& prize_first_row);
