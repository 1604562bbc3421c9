/*
 * Decides what the main button shows and does, and builds the texts and records for registering
 * and unregistering. main_button_rule maps login, registration and tourney state to a label and a
 * visibility, and register_click turns a click into the next step. registration_text asks
 * balance_enough whether its box may register at all; after a Yes come register_request and
 * register_payload, and apply_register_ok takes in the answer. The registration state itself is
 * kept by the caller, who passes it in.
 */
#include "tourney/registration.h"

#include "common/codepage.h"
#include "net/msg_ids.h"
#include "tourney/prize_pool.h"
#include "ui/markup.h"

#include <wx/intl.h>

namespace {

bool pre_start(int32_t state) { return state == TSTATE_REGISTERING || state == TSTATE_SNG_WAITING; }

main_button_t register_button(uint32_t flags)
{
  // The label is set even when the button is hidden, so it is right as soon as the button is shown
  // again.
  return {button_label_t::register_, (flags & TFLAG_REG_CLOSED) ? button_shown_t::hidden : button_shown_t::shown};
}

main_button_t unregister_button(uint32_t flags)
{
  return {button_label_t::unregister, (flags & TFLAG_NO_UNREGISTER) ? button_shown_t::hidden : button_shown_t::shown};
}

main_button_t to_my_table(bool shown)
{
  return {button_label_t::to_my_table, shown ? button_shown_t::shown : button_shown_t::hidden};
}

constexpr main_button_t keep_hidden{button_label_t::unchanged, button_shown_t::hidden};
constexpr main_button_t no_change{};

tableEventIn bare(int msg, uint64_t id)
{
  tableEventIn r;
  r.w[0] = msg;
  r.set_id(id);
  return r;
}

wxString bold(const wxString& text) { return "[b" + escape_markup(text) + "]"; }

}  // namespace

main_button_t main_button_rule(main_button_rule_t rule, const main_button_inputs_t& in)
{
  const int32_t s = in.state;
  switch (rule) {
    case main_button_rule_t::window_init:
      if (in.registered) {
        // still_in is not looked at here, unlike in login_ok and state_line.
        if (s == 4 || s == 5 || s == 6 || s == 7 || s == 9) return to_my_table(true);
        if (pre_start(s)) return unregister_button(in.flags);
        if (s == 0 || s == 1 || s == 8) return keep_hidden;
        return no_change;
      }
      // Logged out, the button keeps the label and visibility it already has.
      if (!in.logged_in) return no_change;
      return pre_start(s) ? register_button(in.flags) : keep_hidden;

    case main_button_rule_t::login_ok:
      // The test goes by order, so state values below TSTATE_SEATING must stay the ones before
      // seating. From seating on, a player who is out gets the button hidden.
      if (in.registered) return s < TSTATE_SEATING ? unregister_button(in.flags) : to_my_table(in.still_in);
      return pre_start(s) ? register_button(in.flags) : keep_hidden;

    case main_button_rule_t::register_ok:
      if (in.registered) return s < TSTATE_SEATING ? unregister_button(in.flags) : to_my_table(true);
      return s < TSTATE_SEATING ? register_button(in.flags) : keep_hidden;

    case main_button_rule_t::state_line: {
      main_button_t out;
      // Starting point for a logged-out viewer: it stands before the start and while the tourney
      // runs, and the seating, finished and cancelled branches hide it.
      if (!in.logged_in) out = {button_label_t::login, button_shown_t::shown};
      if (pre_start(s)) {
        if (in.logged_in) out = in.registered ? unregister_button(in.flags) : register_button(in.flags);
      } else if (s == TSTATE_SEATING) {
        if (in.logged_in && in.registered)
          out = to_my_table(true);
        else
          out.shown = button_shown_t::hidden;
      } else if (s == TSTATE_RUNNING || s == TSTATE_BREAK_PENDING || s == TSTATE_PAUSED) {
        // A logged-in viewer who is not registered gets no change here, so the button stays as the
        // earlier state left it.
        if (in.logged_in && in.registered) out = to_my_table(in.still_in);
      } else if (s == TSTATE_FINISHED || s == TSTATE_CANCELLED) {
        out.shown = button_shown_t::hidden;
      }
      return out;
    }
  }
  return no_change;
}

wxString main_button_label(button_label_t label)
{
  switch (label) {
    case button_label_t::login: return _("Login");
    case button_label_t::register_: return _("Register");
    case button_label_t::unregister: return _("Unregister");
    case button_label_t::to_my_table: return _("To my table");
    case button_label_t::unchanged: break;
  }
  return wxString();
}

bool balance_enough(const tourney_info_t& info, const balances_t& balances)
{
  // Example: 300 of real money and 250 of tourney money just cover a buy-in of 500 with a fee of
  // 50. The first operand is widened so that the sum cannot overflow 32 bits.
  const int64_t balance = (info.flags & TFLAG_BUYIN_POINTS)
                              ? int64_t(balances.points)
                              : int64_t(balances.real_money) + balances.tourney_money;
  return balance >= int64_t(info.buyin) + info.fee;
}

register_click_t register_click(const tourney_info_t& info, bool logged_in, bool registered)
{
  if (!logged_in) return register_click_t::show_login;
  if (registered) return info.state < TSTATE_SEATING ? register_click_t::ask_unregister : register_click_t::to_my_table;
  return register_click_t::ask_register;
}

wxString unregister_question()
{
  return _("If you unregister, the buyin\nwill be credited back to your account.\n \nDo you want to unregister?");
}

registration_box_t registration_text(const tourney_info_t& info, const balances_t& balances,
                                     const wxString& points_name)
{
  registration_box_t box;
  wxString& t = box.text;
  t = _("Available balance") + ":\n";
  // The box shows its euro amounts as the lobby does: cents on all or none.
  const bool points = (info.flags & TFLAG_BUYIN_POINTS) != 0;
  const money_t euros[] = {balances.real_money, balances.tourney_money, info.buyin, info.fee};
  // Stays false for points, whose text ignores the decimals argument.
  const bool even = !points && list_needs_decimals(euros, 4, true);
  if (points)
    t += escape_markup(points_name) + ": " + bold(format_buyin_amount(info, balances.points, true)) + "\n \n";
  else
    t += _("Real money account") + ": " + bold(money_display_text(balances.real_money, true, even)) + "\n" +
         _("Tourney money") + ": " + bold(money_display_text(balances.tourney_money, true, even)) + "\n \n";

  const bool enough = balance_enough(info, balances);
  if (info.buyin != 0 || info.fee != 0) {
    t += "/center/" + _("Buyin") + ": " + bold(format_buyin_amount(info, info.buyin, true, even)) + " + " +
         bold(format_buyin_amount(info, info.fee, true, even)) + "\n \n";
    // Message, style and can_register have to change together; the question further down is left
    // out by the same enough flag.
    if (!enough) {
      t += _("You don't have enough balance\nto register for this tourney!\n \n");
      box.style = 516;
      box.can_register = false;
    }
  } else {
    t += _("This is a freeroll tourney\n \n");
  }
  if (enough) {
    t += _("Do you want to register?");
    if (info.flags & TFLAG_NO_UNREGISTER) t += _("\n \nPlease note that unregistering is NOT allowed!");
  }
  return box;
}

tableEventIn register_request(uint64_t tourney_id) { return bare(MSG_TOURNEY_REGISTER, tourney_id); }

std::vector<uint8_t> register_payload(const wxString& password)
{
  std::string bytes = text_to_wire(password);
  // Without a NUL, find returns npos, the largest size_t, and min keeps the full size. The bytes
  // "ab", NUL, "c" shrink to "ab", and the terminator added below makes three bytes.
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));  // the text ends at its first NUL
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  out.push_back(0);
  return out;
}

tableEventIn unregister_request(uint64_t tourney_id) { return bare(MSG_TOURNEY_UNREGISTER, tourney_id); }

tableEventIn to_my_table_request(uint64_t tourney_id) { return bare(MSG_TO_MY_TABLE, tourney_id); }

bool apply_register_ok(tourney_info_t& info, bool was_registered, const tableEventOut& rec)
{
  const bool now = rec.w[3] != 0;
  // The caller has to keep the returned state and pass it as was_registered next time; with a
  // stale value a repeated answer would count the player twice.
  if (now != was_registered) apply_registered_delta(info, now ? 1 : -1);
  return now;
}
