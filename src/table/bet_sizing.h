// Sizing a bet or raise on no-limit and pot-limit tables: the raise
// slider's steps, the typed amount, the pot fractions and the quick buttons.
//
// The slider and the record work on the increment (what is put in above the
// call); the edit and the bet/raise label show totals (base + increment,
// base = the own chips in front plus the amount to call). All arithmetic is
// done in 64 bits and clamped into money_t.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <wx/string.h>

#include "common/money_text.h"

inline constexpr int kRaiseStepCount = 60;
// Multipliers of the betting unit, one per slider step.
extern const std::array<int32_t, kRaiseStepCount> raise_steps;

// unit x raise_steps[step] (step clamped into 0..59), clamped.
money_t get_raise_money(money_t unit, int step);
// The smallest step i with unit x raise_steps[i] >= amount, or 60 when none.
int steps_to_reach(money_t unit, money_t amount);

// a rounded up for a pot-fraction button: in hundredths (cents, or chips x
// 100), above 100.00 to the next 10.00, above 10.00 to the next 1.00.
money_t round_pot_fraction(money_t a, bool real_money);

// The amounts the own turn gives the raise controls.
struct raise_limits_t {
  money_t raise_min = 0;
  money_t raise_max = 0;
  money_t last_raise = 0;  // the street's last raise, 0 when none
  money_t bet_unit = 0;
};

// The slider's range R: steps_to_reach(unit, max - min) + 1, plus 1 more
// when there was a raise (its size gets position 0).
int raise_slider_range(const raise_limits_t& l);
// The increment at a slider position; the last position is always raise_max.
money_t raise_slider_increment(const raise_limits_t& l, int position);
// The slider position that shows an accepted increment, within 0..R-1.
int raise_slider_position(const raise_limits_t& l, money_t increment);

// The increment typed into the edit as a total, or nullopt when the text is
// no amount or the increment lies outside raise_min..raise_max without being
// the last raise (when there was one); then `refusal`, when given, gets why
// in the player's language.
std::optional<money_t> typed_raise_increment(const raise_limits_t& l, const wxString& text,
                                             bool real_money, money_t base, wxString* refusal = nullptr);

// The five quick buttons: 215 (x2 or 1/3 pot), 216 (x3 or 1/2), 217 (x5 or
// 2/3), 218 (pot), 219 (all-in).
enum : int { BTN_RAISE_X2 = 215, BTN_RAISE_X3, BTN_RAISE_X5, BTN_RAISE_POT, BTN_RAISE_ALLIN };

struct quick_raise_input_t {
  int32_t stage = 0;
  int32_t limit = 0;
  money_t pot = 0;
  money_t rake = 0;
  money_t call_amount = 0;
  money_t chips = 0;  // the own chips behind
  bool real_money = false;
  raise_limits_t limits;
};

struct quick_buttons_t {
  // Index 0..4 for buttons 215..219.
  std::array<bool, 5> enabled{};
  std::array<wxString, 3> labels;  // of 215..217 ("x2" .. "x5" as they are, the pot fractions translated)
};
// The states when the raise controls open. `allin_enabled` is the all-in
// button's state before (kept outside pot limit); `wide` when the window is
// drawn at 75 % or more (the fraction labels then read "1/3 p").
quick_buttons_t quick_button_states(const quick_raise_input_t& in, bool allin_enabled, bool wide);

// The increment a quick button puts into the edit (0 for another id).
money_t quick_raise_amount(int button, const quick_raise_input_t& in);
