// Pre-selected and automatic actions: the betting pre-selection boxes
// 300..304 (their labels, visibility and ticks), what a ticked box answers
// to the own turn, and the table option boxes 305..307. The window draws the
// boxes and sends what these decisions name.
#pragma once

#include <array>
#include <cstdint>

#include "common/money_text.h"
#include "table/turn_buttons.h"


// The label of a pre-selection box; the window turns it into the
// translated text, with the box's amount where the label has one.
enum class preaction_label {
  call_any,          // "Call any"
  check_call_any,    // "Check/Call any"
  call_amount,       // "Call %s"
  check,             // "Check"
  raise_any,         // "Raise any"
  bet_raise_any,     // "Bet/Raise any"
  raise_to,          // "Raise to %s"
  bet_amount,        // "Bet %s"
  check_fold,        // "Check/Fold"
};

struct preaction_box_t {
  bool visible = false;
  bool ticked = false;
  preaction_label label = preaction_label::check;
  money_t amount = 0;
};

// Boxes 300..304 at indexes 0..4.
enum : int { PRE_CHECKCALL_ANY = 0, PRE_CHECKCALL = 1, PRE_BETRAISE_ANY = 2, PRE_BETRAISE = 3, PRE_CHECKFOLD = 4 };
using preaction_boxes_t = std::array<preaction_box_t, 5>;

// What the boxes are computed from.
struct preaction_input_t {
  bool seated = false;        // the player has a seat
  bool in_hand = false;       // the own seat is in the hand
  bool sit_out_mark = false;  // the own seat carries the sit-out mark
  money_t chips = 0;          // own chips behind
  money_t in_front = 0;       // own chips in front
  int32_t stage = 0;
  int32_t limit = 0;
  money_t highest_bet = 0;
  money_t min_raise_step = 0;
  int option_seat = -1;
  bool own_is_option_seat = false;
};

// Unticks, relabels, shows or hides the boxes (`show` asks for them,
// `reset` ends a street, `changed` says the highest bet changed).
void update_preactions(preaction_boxes_t& boxes, const preaction_input_t& in, bool show, bool reset,
                       bool changed);

// Which of the own turn's senders a decision fires.
enum class preaction_send {
  none,
  fold,       // the fold sender
  checkcall,  // the check/call/post sender of button 206
  betraise,   // the bet/raise/sit-out sender of button 207
};

// The answer of ticked boxes 300..304 to the turn flags. A fold by
// "Check/Fold" unticks 304 here; the window then sends and runs
// update_preactions(false, false, false).
preaction_send auto_preaction(preaction_boxes_t& boxes, uint32_t flags);

// The answer of the option boxes: 307 fold to any bet (checks when free),
// 305 sit out next hand, 306 post blinds and antes.
preaction_send auto_option_action(bool fold_any, bool sit_out_next, bool auto_post, uint32_t flags);

// Ticks of the option boxes 305..307 (kept from hand to hand).
struct option_ticks_t {
  bool sit_out_next = false;  // 305
  bool auto_post = false;     // 306
  bool fold_any = false;      // 307
};

// Visibility of the option boxes 305..307.
struct option_boxes_t {
  bool sit_out_next = false;  // 305
  bool auto_post = false;     // 306
  bool fold_any = false;      // 307
};
option_boxes_t option_box_visibility(bool seated, bool in_hand, bool cash_table);
