// The own turn's five action buttons (205 fold, 206 check/call and the
// posts, 207 bet/raise and the one-off choices, 208 fold and show, 209 the
// doubled bet) from the server's turn flags, and the record each button
// sends. Pure functions: the window only shows the labels and sends.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>

#include "common/money_text.h"

// Turn flags of record 1045 (word 3).
enum : uint32_t {
  TURN_FOLD = 0x1,
  TURN_CHECK = 0x2,
  TURN_CALL = 0x4,
  TURN_BET = 0x8,
  TURN_RAISE = 0x10,
  TURN_ANTE = 0x20,
  TURN_SB = 0x40,
  TURN_BB = 0x80,
  TURN_SIT_OUT = 0x100,
  TURN_SB_DEBT = 0x200,
  TURN_BB_DEBT = 0x400,
  TURN_SBBB_DEBT = 0x600,
  TURN_WAIT_BB = 0x800,
  TURN_BRING_IN = 0x1000,
  TURN_BET_DOUBLE = 0x2000,
  TURN_RAISE_DOUBLE = 0x4000,
  TURN_FOLD_SHOW = 0x8000,
  TURN_LEAVE_WAITLIST = 0x8000000,
  TURN_JOIN_WAITLIST = 0x10000000,
  TURN_BACK = 0x20000000,
  TURN_SHOW = 0x40000000,
  TURN_MUCK = 0x80000000,
};

inline constexpr int kFirstActionButton = 205;  // 205..209
inline constexpr int kActionButtons = 5;

// The amounts of the running turn.
struct turn_state_t {
  money_t call_amount = 0;    // what a call adds (1045 word 6)
  money_t raise_min = 0;      // smallest increment above the call (word 4)
  money_t raise_max = 0;      // largest (word 5)
  money_t raise_amount = 0;   // the chosen increment: what a bet or raise sends
  money_t double_amount = 0;  // shown on button 209
  // Why the raise edit's text is no amount to bet, in the player's
  // language; while it is set, button 207 shows no amount and sends nothing
  // (an older amount is never bet in place of the text).
  wxString raise_refusal;
  int64_t started_ms = 0;     // when the buttons were shown (monotonic)
};

struct action_buttons_t {
  std::array<uint32_t, kActionButtons> words{};  // the one flag each button stands for
  std::array<wxString, kActionButtons> labels;   // empty: hidden
  bool raise_controls = false;                   // the slider and quick buttons open
  bool any() const
  {
    for (uint32_t w : words)
      if (w) return true;
    return false;
  }
};

// The flags as the turn offers them: no raise when the call takes every
// chip; no doubled bet below one betting unit. Sets `double_amount`.
uint32_t adjust_turn_flags(uint32_t flags, money_t chips, money_t in_front, money_t bet_unit, turn_state_t& turn);
// raise_amount at the start of the turn: the last raise (or the minimum),
// at most the maximum.
money_t initial_raise_amount(money_t last_raise, const turn_state_t& turn);

struct turn_context_t {
  money_t chips = 0;     // own chips behind
  money_t in_front = 0;  // own chips in front
  money_t last_raise = 0;
  money_t small_bet = 0;  // of the table: the doubled bet is twice this
  bool fixed_limit = false;
  bool cents = false;
};

// What button 209 sends for its word (TURN_BET_DOUBLE or TURN_RAISE_DOUBLE);
// its label shows the same amount.
money_t double_wire_amount(uint32_t word, const turn_context_t& ctx);

// Labels (translated) and action words of the five buttons.
action_buttons_t make_action_buttons(uint32_t flags, const turn_state_t& turn, const turn_context_t& ctx);

// The client record of a button: id and word 3. nullopt: the button's word
// offers nothing (a bet or raise while the raise edit is refused). `entropy` tells whether word 4 carries the entropy word.
struct action_record_t {
  int msg = 0;
  int32_t arg = 0;
  bool activate_next = true;  // the turn list moves on
};
std::optional<action_record_t> button_record(int button, const action_buttons_t& b, const turn_state_t& turn,
                                             const turn_context_t& ctx);
// A click on Fold (205) or Fold & show (208) while checking is free asks the
// player first; the pre-selections fold without asking.
inline bool fold_needs_question(int button, const action_buttons_t& b)
{
  const bool fold = (button == 205 && (b.words[0] & TURN_FOLD)) || (button == 208 && (b.words[3] & TURN_FOLD_SHOW));
  return fold && (b.words[1] & TURN_CHECK) != 0;
}
// A click this soon after the buttons appeared is dropped.
inline constexpr int64_t kClickGuardMs = 500;
inline bool click_too_early(int64_t now_ms, int64_t started_ms) { return now_ms < started_ms + kClickGuardMs; }
