// Registration decisions of the tournament window: the main button's label
// and visibility, what a click on it does, the balance check, the
// confirmation text, and the records sent. GUI thread only (translated
// texts); no window code.
#pragma once

#include "net/records.h"
#include "tourney/tourney_info.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The four places that set the main button.
enum class main_button_rule_t {
  window_init,  // post_initialize (the label has just been set to "Login")
  login_ok,     // POKER_EVT_LOGGED_IN, after is_registered was set
  register_ok,  // MSG_REGISTER_OK, with the new registration state
  state_line,   // whenever the info panel redraws its state line
};

enum class button_label_t { unchanged, login, register_, unregister, to_my_table };
enum class button_shown_t { unchanged, shown, hidden };

struct main_button_t {
  button_label_t label = button_label_t::unchanged;
  button_shown_t shown = button_shown_t::unchanged;
  bool operator==(const main_button_t&) const = default;
};

struct main_button_inputs_t {
  bool logged_in = false;
  bool registered = false;  // is_registered (register_ok: the new state)
  int32_t state = 0;
  uint32_t flags = 0;
  bool still_in = false;    // player_still_in
};

main_button_t main_button_rule(main_button_rule_t rule, const main_button_inputs_t& in);
// The translated label; empty for `unchanged`.
wxString main_button_label(button_label_t label);

// Balances of the logged-in player, from the lobby at the moment of the click.
struct balances_t {
  money_t real_money = 0;     // cents
  money_t tourney_money = 0;  // cents
  int32_t points = 0;
};

// A points tourney (0x8) counts the points, every other tourney real money
// plus tourney money; enough when at least buy-in plus fee (64-bit sums).
bool balance_enough(const tourney_info_t& info, const balances_t& balances);

// What a click on the main button does.
enum class register_click_t {
  show_login,      // post POKER_EVT_SHOW_LOGIN with the tourney id to the lobby
  ask_unregister,  // box "Unregister" (style 1034); Yes sends unregister_request
  to_my_table,     // send to_my_table_request at once
  ask_register,    // box "Register" with registration_text; Yes goes on
};
register_click_t register_click(const tourney_info_t& info, bool logged_in, bool registered);

// The unregistration question.
wxString unregister_question();

// The registration confirmation: mark-up text and message-box style (1034
// Yes/No, or 516 OK only when the balance is short: that box never
// registers). `points_name` is the points currency's name (points_label).
struct registration_box_t {
  wxString text;
  int style = 1034;
  bool can_register = true;
};
registration_box_t registration_text(const tourney_info_t& info, const balances_t& balances,
                                     const wxString& points_name);

// After Yes: password tourneys (0x1) ask for the password first.
inline bool needs_password(const tourney_info_t& info) { return (info.flags & TFLAG_PASSWORD) != 0; }

// MSG_TOURNEY_REGISTER (1065): payload the password in the wire code page and
// its NUL (a single NUL without a password). The caller clears its copy of
// the password afterwards; nothing here logs it.
tableEventIn register_request(uint64_t tourney_id);
std::vector<uint8_t> register_payload(const wxString& password);
// MSG_TOURNEY_UNREGISTER (1099) and MSG_TO_MY_TABLE (1075): bare headers.
tableEventIn unregister_request(uint64_t tourney_id);
tableEventIn to_my_table_request(uint64_t tourney_id);

// MSG_REGISTER_OK (1066), w3 != 0 registered: the new registration state,
// and the counts of `info` move by one when the state really changes (a
// repeated answer leaves them alone). Returns the new state.
bool apply_register_ok(tourney_info_t& info, bool was_registered, const tableEventOut& rec);
