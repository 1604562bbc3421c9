/*
 * Keeps one table's state in step with the server's records and answers each record with a list of
 * effects (chat lines, sounds, sends, redraws) for the caller to carry out. Records enter through
 * handle(), which drops everything but the snapshot until one has been accepted, lets the seating
 * and tournament handlers go first and then picks the method for the message. A hand runs from
 * on_new_hand over cards, forced bets, turns, actions and collects to on_hand_end, each step
 * building on m_table, m_seats and m_bet as the earlier ones left them. The player's own input
 * comes in through click, slide_raise, quick_raise, send_chat and leave.
 */
#include "table/table_model.h"

#include <wx/intl.h>

#include <algorithm>

#include "app/entropy.h"
#include "common/debug.h"
#include "net/payload.h"
#include "hands/hand.h"
#include "hands/hand_texts.h"
#include "net/msg_ids.h"
#include "table/action_records.h"
#include "table/dealer_lines.h"
#include "table/forced_bets.h"
#include "table/history_blocks.h"
#include "table/history_lines.h"
#include "table/history_text.h"
#include "table/pot_records.h"
#include "table/seat_records.h"
#include "table/seat_rotation.h"
#include "table/showdown_texts.h"
#include "table/snapshot_seating.h"
#include "ui/markup.h"

namespace {

constexpr size_t kChatHistory = 3000;

}  // namespace

CTableModel::CTableModel(uint64_t id, CTableLobbyLink& lobby, const wxString& history_root)
    : m_id(id), m_lobby(lobby), m_history(history_root)
{
  // Until a snapshot brings the real seat count, place_of and the loops over the seats work with
  // the largest table.
  m_table.seats = kMaxSeats;
}

CTableModel::~CTableModel() = default;

int CTableModel::place_of(int seat) const { return seat_place(seat, m_table.seats, m_my_seat, m_rotation); }

// Empty for a watcher, for a seat that was not dealt in and after a fold. The fold is tested on
// its own because on_action may leave a folded seat its cards.
std::vector<uint8_t> CTableModel::own_cards_in_hand() const
{
  if (m_my_seat < 0) return {};
  const seat_view_t& me = m_seats[size_t(m_my_seat)];
  if (!me.dealt_in || me.folded) return {};
  return me.state.cards;
}

// The subtraction is done in 64 bits, and only its result goes through clamp_money.
money_t CTableModel::total_pot() const { return clamp_money(int64_t(m_table.pot) - m_table.rake); }

// Puts together name, stakes, ante, kind of game and remarks. A no limit hold'em play money table
// named Rio with blinds A and B gives "Rio - Blinds A/B - No Limit Hold'em - Play Money". A game
// without a case in the switch gives an empty title.
wxString CTableModel::title() const
{
  const pokerTableState& t = m_table;
  wxString game;
  switch (t.game) {
    case GAME_HOLDEM: game = _("Hold'em"); break;
    case GAME_OMAHA: game = _("Omaha"); break;
    case GAME_OMAHA_HILO: game = _("Omaha H/L"); break;
    case GAME_STUD: game = _("Stud"); break;
    case GAME_STUD_HILO: game = _("Stud H/L"); break;
    default: return wxString();  // the tournament value and unknown games: no title
  }
  wxString limit;
  switch (t.limit) {
    case LIMIT_NO: limit = _("No Limit"); break;
    case LIMIT_POT: limit = _("Pot Limit"); break;
    case LIMIT_FIXED: limit = _("Fixed Limit"); break;
  }
  const bool cents = t.real_money();
  const bool tournament = is_tournament_table(m_id);
  // The stakes and the ante as every window writes amounts, with decimals
  // on all of them or on none.
  const bool blinds = (t.flags & TABLE_BLINDS) && t.limit != LIMIT_FIXED;
  // The first two entries are the pair that gets printed, blinds or bets; the ante is the third.
  // It counts for the decimals even where the title leaves it out.
  const money_t amounts[] = {blinds ? t.small_blind : t.small_bet, blinds ? t.big_blind : t.big_bet, t.ante};
  const bool decimals = list_needs_decimals(amounts, 3, cents);
  const auto amount = [&](money_t a) { return money_display_text(a, cents, decimals); };
  const wxString stakes = wxString::Format(blinds ? _("Blinds %1$s/%2$s") : _("Stakes %1$s/%2$s"), amount(amounts[0]),
                                           amount(amounts[1]));
  const wxString ante = amount(t.ante);
  // The table name is the server's mark-up; the title shows its plain text.
  wxString name = strip_markup(t.name);
  // Cut after the mark-up is gone, so the 64 characters are visible ones and no tag is cut in
  // half.
  if (name.length() > 64) name = name.Left(64);
  // TRANSLATORS: the kind of game, "No Limit Hold'em": %1$s the limit,
  // %2$s the game.
  const wxString kind = wxString::Format(wxGETTEXT_IN_CONTEXT("limit and game", "%1$s %2$s"), limit, game);
  wxString out = name + " - ";
  if (is_stud_game(t.game)) {
    out += stakes + " " + wxString::Format(_("Ante %s"), ante) + " - " + kind;
  } else {
    // Outside stud the ante is named only on a tournament table that has the ante flag and an ante
    // other than 0; stud titles carry it in each case.
    const wxString ante_part =
        tournament && (t.flags & TABLE_ANTES) && t.ante != 0 ? wxString::Format(_("Ante %s"), ante) + " " : wxString();
    out += stakes + " " + ante_part + "- " + kind;
  }
  if (!cents && !tournament) out += _(" - Play Money");
  if (t.flags & TABLE_PRIVATE) out += _(" - PRIVATE TABLE");
  if (t.table_options & 0x02) out += _(" - NO ALLIN PROTECTION");
  return out;
}

// --- helpers ------------------------------------------------------------------

void CTableModel::dealer(table_effects_t& fx, const wxString& line, int level)
{
  // An empty line adds neither a chat entry nor an effect, so callers can pass on a text without
  // testing it first.
  if (line.empty()) return;
  add_chat(fx, chat_entry_t{dealer_markup(line), level});
}

void CTableModel::add_chat(table_effects_t& fx, chat_entry_t line)
{
  // The effect takes its copies first, because the line is moved into m_chat further down and must
  // not be read after that.
  table_effect_t e;
  e.kind = table_effect_kind::chat_line;
  e.text = line.text;
  e.category = line.category;
  m_chat.add(std::move(line));
  fx.push_back(e);
}

// The payload holds the sender's name, a zero byte and then the message. The record becomes a
// chat_in_t with all that chat_line_of needs to judge it: the sender's flags, whether the sender
// sits here, the viewer's flags and the viewer's block. chat_line_of may return nothing, and then
// no line is added.
void CTableModel::on_chat(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n)
{
  CPayloadReader r(p, n);
  chat_in_t in;
  const std::string name = r.cstr(0, n);
  in.sender = r.text(0, n);
  // The offset is counted in the raw bytes of the name, not in characters of the converted text,
  // whose length can differ. A name of 3 bytes puts the message at offset 4.
  const size_t msg_off = name.size() + 1;
  // This test has to come before n - msg_off below: both are unsigned, and an offset past the end
  // would wrap to a huge length.
  if (r.is_short() || !r.has(msg_off, 0)) {
    debug_print("table: chat record without its message dropped\n");
    return;
  }
  in.message = r.text(msg_off, n - msg_off);
  in.sender_flags = uint32_t(h.w[4]);
  for (int i = 0; i < seat_count(); ++i)
    if (!m_seats[size_t(i)].state.name.empty() && m_seats[size_t(i)].state.name == in.sender) in.seated = true;
  if (m_lobby.is_logged_in()) {
    in.viewer_flags = m_lobby.account_flags();
    // Blocks are kept per login: the settings group is the login name with "_chat" added and the
    // key is the sender's name. Without a login there is no such group, so nobody counts as
    // blocked.
    in.blocked = m_lobby.settings_value(m_lobby.login_name() + "_chat", in.sender) == "blocked";
  }
  if (std::optional<chat_entry_t> line = chat_line_of(in)) add_chat(fx, std::move(*line));
}

table_effects_t CTableModel::send_chat(const wxString& typed)
{
  table_effects_t fx;
  if (!m_lobby.is_logged_in()) return fx;
  const wxString text = chat_text_to_send(typed);
  if (text.empty()) return fx;
  for (wxUniChar c : text) entropy_add(uint8_t(c.GetValue()));
  // With revoked rights the player sees a line in the own chat and no send effect is made.
  if (m_lobby.account_flags() & kAccountChatRevoked) {
    add_chat(fx, chat_entry_t{escape_markup(_("Your chat rights have been revoked")), kChatPlayer});
    return fx;
  }
  CRecordWriter w;
  w.append_text(text);
  table_effect_t e;
  e.kind = table_effect_kind::send;
  // The top bit goes with a record that has a payload; receiving code masks it off before it
  // compares message numbers. It is set in unsigned arithmetic because it is the sign bit of the
  // int32_t word.
  e.record.w[0] = int32_t(uint32_t(MSG_CHAT) | 0x80000000u);
  e.record.set_id(m_id);
  e.payload.assign(w.data().begin(), w.data().end());
  fx.push_back(e);
  return fx;
}

void CTableModel::sound(table_effects_t& fx, const char* file, bool force)
{
  table_effect_t e;
  e.kind = table_effect_kind::sound;
  e.text = file;
  e.force = force;
  fx.push_back(e);
}

void CTableModel::send(table_effects_t& fx, int msg, int32_t arg, bool entropy)
{
  table_effect_t e;
  e.kind = table_effect_kind::send;
  e.record.w[0] = msg;
  e.record.set_id(m_id);
  e.record.w[3] = arg;
  e.entropy = entropy;
  fx.push_back(e);
}

void CTableModel::hide_buttons(table_effects_t& fx)
{
  // With no button, no first label and no time bank button there is nothing to hide, and callers
  // can call this repeatedly without causing further button effects.
  if (!m_buttons.any() && m_buttons.labels[0].empty() && !m_time_bank_button) return;
  m_time_bank_button = false;
  m_buttons = action_buttons_t();
  fx.push_back({table_effect_kind::buttons});
}

void CTableModel::history(const wxString& line) { m_history.append(line, m_my_seat >= 0); }

// The player's name is read from the own seat, or is the login name for a watcher. Callers
// therefore write before they give up the seat or replace m_table, and reset m_history afterwards
// so that the same hand does not go out twice.
void CTableModel::write_history()
{
  const wxString player = m_my_seat >= 0 ? name_of(m_my_seat) : m_lobby.login_name();
  m_history.write(m_my_seat >= 0, player, strip_markup(m_table.name), m_lobby.server_time());
}

// Goes over all kMaxSeats, so at most one seat is left acting. A seat of -1 matches none and
// clears the highlight, which is how on_hand_end uses it.
void CTableModel::set_acting(int seat)
{
  for (int i = 0; i < kMaxSeats; ++i) m_seats[size_t(i)].acting = (i == seat);
  m_table.to_act = seat;
}

// Counts the players who could still bet: an all-in player is in the hand but has 0 chips and is
// left out. After the last card the result goes to stage_after_last_card, which picks the stage.
int CTableModel::seats_with_chips_in_hand() const
{
  int n = 0;
  for (int i = 0; i < m_table.seats; ++i) {
    const seat_view_t& s = m_seats[size_t(i)];
    if (s.dealt_in && !s.folded && s.state.chips > 0) ++n;
  }
  return n;
}

// --- dispatch -----------------------------------------------------------------

table_effects_t CTableModel::handle(const tableEventOut& h, const void* p, size_t n)
{
  table_effects_t fx;
  const int msg = int(uint32_t(h.w[0]) & ~kPayloadFlag);
  if (msg != MSG_JOIN_OK && !m_has_snapshot) {
    debug_print("table: record %d before the snapshot dropped\n", msg);
    return fx;
  }
  // stats_before sees the state as it was before the record, stats_after the state the handlers
  // have made. Keep them on their sides of the switch.
  stats_before(h, p, n);
  // The order counts: once handle_seating returns true, handle_tourney is not asked. A record
  // taken by either ends here and reaches neither the switch nor stats_after.
  if (handle_seating(fx, msg, h) || handle_tourney(fx, msg, h, p, n)) return fx;
  switch (msg) {
    case MSG_JOIN_OK: on_join_ok(fx, h, p, n); break;
    case MSG_REQUEST_SEAT_OK:
    case MSG_USER_JOINED:
    case MSG_USER_LEFT:
    case MSG_USER_DISCONNECTED:
    case MSG_USER_RECONNECTED:
    case MSG_USER_SIT_OUT:
    case MSG_USER_RETURNED:
    case MSG_USER_MUCKED:
    case MSG_UNCALLED_BET: on_seat_record(fx, h, p, n); break;
    case MSG_TIME_WARNING: on_time_warning(fx, h); break;
    case MSG_TIME_BANK: on_time_bank(fx, h); break;
    case MSG_NEW_HAND: on_new_hand(fx, h); break;
    case MSG_HOLE_CARDS:
    case MSG_OMAHA_HOLE_CARDS:
    case MSG_FLOP:
    case MSG_TURN:
    case MSG_RIVER: on_cards(fx, h, p, n); break;
    case MSG_THIRD_STREET:
    case MSG_FOURTH_STREET:
    case MSG_FIFTH_STREET:
    case MSG_SIXTH_STREET:
    case MSG_SEVENTH_STREET: on_stud_street(fx, h, p, n); break;
    case MSG_NEXT_TO_ACT: on_next_to_act(fx, h); break;
    case MSG_USER_POSTED_ANTE:
    case MSG_USER_POSTED_SB:
    case MSG_USER_POSTED_BB:
    case MSG_USER_POSTED_SB_DEBT:
    case MSG_USER_POSTED_BB_DEBT:
    case MSG_USER_POSTED_SBBB_DEBT:
    case MSG_USER_WAITS_FOR_BB: on_forced_bet(fx, h); break;
    case MSG_YOUR_TURN: on_your_turn(fx, h); break;
    case MSG_USER_FOLDED:
    case MSG_USER_CHECKED:
    case MSG_USER_CALLED:
    case MSG_USER_BET:
    case MSG_USER_RAISED:
    case MSG_USER_BROUGHT_IN: on_action(fx, h); break;
    case MSG_COLLECT_BETS: on_collect(fx, h, p, n); break;
    case MSG_SHOW_CARDS: on_show_cards(fx, h); break;
    case MSG_POT_WON: on_pot_won(fx, h, p, n); break;
    case MSG_SHOW_MUCK_REQUEST: on_show_muck_request(fx, h); break;
    case MSG_HAND_END: on_hand_end(fx); break;
    case MSG_CHAT: on_chat(fx, h, p, n); break;
    default: break;
  }
  stats_after(fx, msg);
  return fx;
}

// 1021 MSG_JOIN_OK: P = pokerTableState(317) + seats x pokerSeatState(104)
// [+ 2 x tourneyLevelInfo(28) on a tournament table].
void CTableModel::on_join_ok(table_effects_t& fx, const tableEventOut&, const void* p, size_t n)
{
  // Nothing is changed until the payload has been decoded. After a refused snapshot the table goes
  // on from the last accepted one, or keeps dropping records if there was none.
  std::optional<join_ok_t> s = decode_join_ok(m_id, p, n);
  if (!s) {
    debug_print("table: snapshot refused (%zu bytes)\n", n);
    return;
  }
  // A re-join (every reconnect) may come between a hand's end and the next
  // hand: that hand is written before the history starts afresh.
  write_history();
  // Replaced only after write_history(), which still needs the old table name and the old own
  // seat.
  m_table = s->table;
  m_history.reset();
  const bool logged_in = m_lobby.is_logged_in();
  // The value is looked up by table size, "prefseat_6" for six seats, so m_table must already hold
  // the new seat count.
  const wxString prefseat = m_lobby.registry_value(wxString::Format("prefseat_%d", m_table.seats));
  const snapshot_seating_t seating =
      snapshot_seating(*s, logged_in, m_lobby.login_name(), prefseat, m_preferred_place, m_rotation);
  m_my_seat = seating.my_seat;
  m_preferred_place = seating.preferred_place;
  m_rotation = seating.rotation;
  if (is_tournament_table(m_id)) {
    m_level = s->level;
    m_next_level = s->next_level;
  } else {
    // A table outside a tournament has no levels of its own, so both are made from its stakes and
    // readers of m_level find usable values.
    m_level = m_next_level = level_of_table(m_table);
  }
  m_bet = betting_state_t();
  m_bet.highest_bet = seating.highest_bet;
  m_bet.bet_unit = seating.bet_unit;
  m_turn = turn_state_t();
  m_buttons = action_buttons_t();
  m_deal.clear();
  m_best_shown.reset();
  m_first_shown = true;
  m_dealt_in = 0;
  // Runs over all kMaxSeats, not just the table's seats, so that a seat beyond the new count keeps
  // nothing from before.
  for (int i = 0; i < kMaxSeats; ++i) {
    seat_view_t& v = m_seats[size_t(i)];
    v = seat_view_t();
    if (i >= m_table.seats) continue;
    v.state = s->seats[size_t(i)];
    v.start_name = v.state.name;
    // Both are needed: a seat marked as in the hand but holding no cards does not count as dealt
    // in.
    v.dealt_in = v.state.state == SEAT_IN_HAND && !v.state.cards.empty();
    // One bit per seat: with seats 0 and 2 dealt in the mask is 1 + 4 = 5. The same form comes
    // with a new hand.
    if (v.dealt_in) m_dealt_in |= 1u << i;
    v.acting = (i == m_table.to_act && v.state.state == SEAT_IN_HAND);
    if (v.state.state == SEAT_RESERVED) v.plate = 15;
  }
  // The buttons were reset above, so a player who re-joins while sitting out would otherwise be
  // left without the Back button.
  if (seating.own_sitting_out) {
    turn_context_t ctx;
    m_buttons = make_action_buttons(TURN_BACK, m_turn, ctx);
    m_option_ticks.sit_out_next = true;  // "Sit out next hand" shows ticked
  }
  m_has_snapshot = true;
  // Taken from the stage, so a table joined in the middle of a hand counts as running without
  // waiting for on_new_hand.
  m_hand_running = m_table.stage >= STAGE_STARTED && m_table.stage <= STAGE_SHOWDOWN;
  m_clock_seconds = 0;
  m_time_bank_seat = -1;
  m_own_time_bank = false;
  m_time_bank_button = false;
  // Effects start only here, with the state complete, because the helpers called below work on the
  // members while they add their own effects.
  fx.push_back({table_effect_kind::snapshot});
  tourney_snapshot(fx);
  fx.push_back({table_effect_kind::title});
  fx.push_back({table_effect_kind::buttons});
  fx.push_back({table_effect_kind::clock});
  fx.push_back({table_effect_kind::time_bank, -1});
  refresh_preactions(fx, false, true, true);
  refresh_option_boxes(fx);
  const table_effects_t offer = update_seat_buttons(true);
  fx.insert(fx.end(), offer.begin(), offer.end());
  take_reserved_seat(fx);
}

// Seat events: word 3 the seat (checked against the seat count).
void CTableModel::on_seat_record(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n)
{
  const int msg = h.w[0] & 0x7fffffff;
  const int seats = m_table.seats;
  switch (msg) {
    case MSG_REQUEST_SEAT_OK: {
      // w3 the granted seat: the rotation puts it at the preferred place,
      // even before the seat's 1026 arrives.
      auto seat = decode_seat_record(h, seats);
      if (!seat) return;
      m_requested_seat = -1;
      // A preferred place below 0 means there is no preference, and the rotation stays as it is.
      if (m_preferred_place >= 0) m_rotation = rotation_for_place(m_preferred_place, *seat, seats);
      fx.push_back({table_effect_kind::all_seats});
      // The lobby counts the player as seated here; a waiting-list choice
      // still offered goes.
      m_lobby.set_table_presence(m_id, 1);
      {
        const table_effects_t withdrawn = update_seat_buttons(false);
        fx.insert(fx.end(), withdrawn.begin(), withdrawn.end());
      }
      return;
    }
    case MSG_USER_JOINED: {  // w3 seat; P pokerSeatState(104)
      auto j = decode_user_joined(h, p, n, seats);
      if (!j) return;
      seat_view_t& v = m_seats[size_t(j->seat)];
      v = seat_view_t();
      v.state = j->state;
      v.start_name = v.state.name;
      // The own seat is recognised by its name, not by the seat that was asked for. Empty names
      // are ruled out first, so that two missing names do not count as a match.
      if (m_lobby.is_logged_in() && !v.state.name.empty() && v.state.name == m_lobby.login_name()) {
        m_my_seat = j->seat;
        fx.push_back({table_effect_kind::all_seats});
      }
      // Seats count from 0 in the records and from 1 in the history: seat 0 is written as 1.
      // m_my_seat is already set here, since history() passes on whether the player has a seat.
      history(hh_joins_line(v.state.name, j->seat + 1));
      fx.push_back({table_effect_kind::seat, j->seat});
      refresh_option_boxes(fx);
      const table_effects_t offer = update_seat_buttons(true);
      fx.insert(fx.end(), offer.begin(), offer.end());
      return;
    }
    case MSG_USER_SIT_OUT: {  // w3 seat, w4 kind (3: the mark only)
      auto s = decode_user_sit_out(h, seats);
      if (!s) return;
      on_sit_out(fx, s->seat, s->mark_only);
      return;
    }
    case MSG_UNCALLED_BET: {  // w3 seat, w4 amount
      auto u = decode_uncalled_bet(h, seats);
      if (!u) return;
      seat_view_t& v = m_seats[size_t(u->seat)];
      v.state.chips = add_money(v.state.chips, u->amount);
      // The amount goes back to the chips and leaves both the front of the seat and the pot. With
      // 500 chips, 300 in front, a pot of 450 and 200 returned, the result is 700, 100 and 250.
      // The floor of 0 matters when the bets have already been collected and nothing lies in front
      // any more.
      v.state.in_front = clamp_money(std::max<int64_t>(0, int64_t(v.state.in_front) - u->amount));
      m_table.pot = add_money(m_table.pot, -int64_t(u->amount));
      history(hh_uncalled_bet_line(v.state.name, u->amount, real_money()));
      say(fx, uncalled_bet_dealer_line(escape_markup(v.state.name), u->amount, real_money()));
      v.set_timed_status("-> " + money_display_text(u->amount, real_money()) + " <-", kTimedStatusSeconds);
      fx.push_back({table_effect_kind::seat, u->seat});
      fx.push_back({table_effect_kind::pots});
      return;
    }
    default: break;
  }
  // 1029, 1028, 1027, 1054, 47: w3 the seat only.
  auto seat = decode_seat_record(h, seats);
  if (!seat) return;
  seat_view_t& v = m_seats[size_t(*seat)];
  switch (msg) {
    case MSG_USER_LEFT:
      // Everything tied to the own seat is given up here: pending hand, cards, buttons, the
      // lobby's presence, the sit-out tick and the time bank. The seat view itself is cleared only
      // after this block, because write_history() still reads the name from it.
      if (*seat == m_my_seat) {
        write_history();  // the pending hand goes out before the seat is given up
        m_history.reset();
        m_my_seat = -1;
        m_last_own_cards.clear();
        m_buttons = action_buttons_t();
        fx.push_back({table_effect_kind::buttons});
        fx.push_back({table_effect_kind::all_seats});
        m_lobby.set_table_presence(m_id, 0);
        set_sit_out_next(fx, false);
        if (m_own_time_bank) {  // the own time bank's display goes with the seat
          m_own_time_bank = false;
          fx.push_back({table_effect_kind::time_bank, *seat});
        }
      }
      v = seat_view_t();
      if (m_time_bank_seat == *seat) m_time_bank_seat = -1;
      refresh_preactions(fx, false, true, false);
      refresh_option_boxes(fx);
      {
        // The call with false withdraws the present choice and the one with true makes a new
        // offer. Both run after the seat has been emptied, and their effects are kept in this
        // order so that the offer comes last.
        table_effects_t offer = update_seat_buttons(false);
        const table_effects_t again = update_seat_buttons(true);
        offer.insert(offer.end(), again.begin(), again.end());
        fx.insert(fx.end(), offer.begin(), offer.end());
      }
      break;
    case MSG_USER_DISCONNECTED: v.state.disconnected = true; break;
    case MSG_USER_RECONNECTED:
      v.state.disconnected = false;
      v.set_timed_status(_("Reconnected"), kTimedStatusSeconds);
      break;
    case MSG_USER_RETURNED:
      v.state.sitting_out = false;
      // Sitting out is held in two places, the sitting_out mark and the seat's state, so both have
      // to be cleared.
      if (v.state.state == SEAT_SITTING_OUT) v.state.state = 0;
      // Only the sitting-out plate goes; another plate stays. A plate of -1 means none.
      if (v.plate == 14) v.plate = -1;
      v.set_timed_status(_("Back"), kTimedStatusSeconds);
      history(hh_returned_line(v.state.name));
      if (*seat == m_my_seat) {
        hide_buttons(fx);
        set_sit_out_next(fx, false);
      }
      break;
    case MSG_USER_MUCKED:
      // Has to run before the cards are cleared, as on a fold and at a new hand; afterwards the
      // seat has none left to keep.
      keep_own_cards(*seat);
      v.state.cards.clear();
      v.show_plate(12);
      say(fx, mucked_dealer_line(escape_markup(v.state.name)));
      history(hh_mucked_line(v.state.name));
      // The own muck ends the show-or-muck choice (a seat carrying the
      // sit-out mark keeps its Back button).
      if (*seat == m_my_seat && !v.state.sitting_out) hide_buttons(fx);
      sound(fx, "fold.wav");
      break;
  }
  fx.push_back({table_effect_kind::seat, *seat});
}

// 1030 MSG_NEW_HAND: w3 hand#, w4 previous hand#, w5 button seat, w6 dealt-in mask.
void CTableModel::on_new_hand(table_effects_t& fx, const tableEventOut& h)
{
  // Decoding comes before any change, so a record that is refused leaves the running hand
  // untouched.
  auto hand = decode_new_hand(h, m_table.seats);
  if (!hand) return;
  write_history();  // the previous hand, when the player was dealt in
  m_history.reset();
  m_table.hand_id = hand->hand_id;
  m_table.prev_hand_id = hand->prev_hand_id;
  m_table.button = hand->button;
  // kCardEnd marks a free board slot. on_stud_street looks for the first such slot when a
  // community card comes.
  m_table.board = {kCardEnd, kCardEnd, kCardEnd, kCardEnd, kCardEnd};
  m_table.pot = 0;
  m_table.rake = 0;
  m_table.pot_count = 0;
  m_table.pots = {};
  // Comes before betting_new_hand and the history header, because both are given m_table and must
  // see the stakes of this hand.
  take_level_stakes(fx);
  betting_new_hand(m_bet, m_table);
  m_dealt_in = hand->dealt_in;
  m_own_cards.clear();
  m_best_shown.reset();
  m_best_seat = -1;
  m_first_shown = true;
  std::vector<hh_header_seat_t> header;
  for (int i = 0; i < m_table.seats; ++i) {
    seat_view_t& v = m_seats[size_t(i)];
    keep_own_cards(i);
    v.state.cards.clear();
    v.state.in_front = 0;
    // A reserved seat shows 15 even if it is also marked as sitting out, a seat sitting out shows
    // 14, and for the others the last hand's plate is removed.
    v.plate = v.state.state == SEAT_RESERVED ? 15 : (v.state.sitting_out ? 14 : -1);
    v.acting = false;
    v.folded = false;
    v.showed = false;
    v.fold_stage = -1;
    v.won = 0;
    v.hand_en.clear();
    v.start_name = v.state.name;
    // The mask alone is not enough, the seat must also be taken: mask 5 names seats 0 and 2, and
    // with seat 2 free only seat 0 is dealt in.
    v.dealt_in = hand->is_dealt_in(i) && !v.state.is_free();
    // A free seat gets an empty entry instead of being skipped, so that an index into the header
    // is still the seat number.
    if (!v.state.is_free())
      header.push_back({v.state.name, v.state.chips, v.state.sitting_out || v.state.state == SEAT_SITTING_OUT});
    else
      header.push_back({});
  }
  // A tournament's history needs the lobby's row of the tournament: without
  // it the hand keeps no history.
  std::optional<hh_tournament_t> tournament;
  if (is_tournament_table(m_id)) {
    tournament = m_lobby.tournament_row(tournament_of_table(m_id));
    // The low ten bits of the table id are dropped to get the number: id 5123 gives 5, as does
    // every id from 5120 to 6143.
    if (tournament) tournament->number = m_id >> 10;
  }
  const bool dealt =
      m_my_seat >= 0 && hand->is_dealt_in(m_my_seat) && (!is_tournament_table(m_id) || tournament.has_value());
  // The history learns first whether the player takes part, then gets the header. A watcher, a
  // player who was not dealt in and a tournament without its row get no header.
  m_history.set_dealt_in(dealt);
  if (dealt)
    history(hh_header_text(m_lobby.product_name(), hand->hand_id, m_table, tournament, m_level.level,
                           m_lobby.server_time(), hand->button, header));
  tourney_new_hand(fx);
  dealer(fx, wxString::Format(_("Starting hand #%d"), int(hand->hand_id)));
  m_hand_running = true;
  m_option_ticks.fold_any = false;  // "Fold to any bet" lasts one hand
  refresh_option_boxes(fx);
  sound(fx, "shuffle.wav");
  fx.push_back({table_effect_kind::all_seats});
  fx.push_back({table_effect_kind::board});
  fx.push_back({table_effect_kind::pots});
  fx.push_back({table_effect_kind::title});
}

// 1031 (b12, b13) and 1032 (b12..b15) own hole cards; 1034 flop (b12..b14),
// 1035 turn and 1036 river (b12).
void CTableModel::on_cards(table_effects_t& fx, const tableEventOut& h, const void*, size_t)
{
  const int msg = h.w[0] & 0x7fffffff;
  if (msg == MSG_HOLE_CARDS || msg == MSG_OMAHA_HOLE_CARDS) {
    const std::vector<uint8_t> own = decode_hole_cards(h);
    const int count = msg == MSG_HOLE_CARDS ? 2 : 4;
    m_table.stage = STAGE_PREFLOP;
    m_own_cards = own;
    // The steps give each dealt-in seat its cards in dealing order; real values are known only for
    // the own seat, from the record. The seats are filled at once in the loop below, while m_deal
    // stays behind for the deal effect.
    m_deal = hole_card_steps(m_table.button, m_table.seats, m_dealt_in, count, m_my_seat, own);
    for (const deal_step_t& step : m_deal) {
      seat_view_t& v = m_seats[size_t(step.seat)];
      v.state.cards.assign(step.cards.begin(), step.cards.begin() + std::min(step.count, kMaxSeatCards));
      v.dealt_in = true;
    }
    wxString chat = _("Dealing hole cards");
    // The seat is tested first, since a shift by a negative number is undefined. The shift binds
    // tighter than the &: mask 5 and seat 2 give 5 >> 2 = 1, so the player is dealt in.
    if (m_my_seat >= 0 && (m_dealt_in >> m_my_seat & 1)) {
      chat += ": " + chat_cards(own, chat_pictures());
      history(hh_hole_cards_lines(name_of(m_my_seat), own));
    }
    dealer(fx, chat + ".", 3);
    fx.push_back({table_effect_kind::deal});
    return;
  }
  auto cards = decode_board_cards(h);
  if (!cards) return;
  // The flop fills slots 0 to 2, the turn slot 3 and the river slot 4. The test in the loop
  // ignores cards that would run past the board.
  size_t at = msg == MSG_FLOP ? 0 : msg == MSG_TURN ? 3 : 4;
  for (uint8_t c : *cards)
    if (at < m_table.board.size()) m_table.board[at++] = c;
  m_table.stage = msg == MSG_FLOP ? STAGE_FLOP : msg == MSG_TURN ? STAGE_TURN : STAGE_RIVER;
  // The turn switches the betting state to the big streets; in stud, fifth street does the same.
  if (msg == MSG_TURN) betting_big_streets(m_bet, m_table);
  // The last card with at most one player left who can bet: straight to the showdown.
  if (msg == MSG_RIVER) m_table.stage = stage_after_last_card(m_table.stage, seats_with_chips_in_hand());
  const std::vector<uint8_t> board = m_table.board_cards();
  history(hh_board_line(board));
  dealer(fx, msg == MSG_FLOP ? _("Dealing Flop:") : msg == MSG_TURN ? _("Dealing Turn:") : _("Dealing River:"), 3);
  // The board so far on a plain line of its own.
  add_chat(fx, chat_entry_t{chat_cards(board, chat_pictures()), 3});
  if (msg == MSG_FLOP) sound(fx, "flop.wav");
  fx.push_back({table_effect_kind::board});
}

// Seven-card stud: 1033 third street (b20, b21 the own down cards; P one up
// card per seat), 1037..1039 fourth to sixth street (P one up card per
// seat), 1040 seventh street (w4 community flag, b20 the card). The cards
// go round from seat 0 to every seat still in the hand.
void CTableModel::on_stud_street(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n)
{
  const int msg = h.w[0] & 0x7fffffff;
  // Built afresh from the seats instead of using m_dealt_in, which still holds the bits of players
  // who have folded or left since the deal. With seats 0, 1 and 2 dealt in and seat 1 folded, the
  // mask is 1 + 4 = 5.
  uint32_t in_hand = 0;
  for (int i = 0; i < m_table.seats; ++i) {
    const seat_view_t& v = m_seats[size_t(i)];
    if (v.dealt_in && !v.folded && !v.state.is_free()) in_hand |= 1u << i;
  }
  const bool pictures = chat_pictures();
  const auto card_text = [pictures](uint8_t c) { return chat_card(c, pictures); };
  const auto gets = [&](table_effects_t& out, int seat, uint8_t card) {
    dealer(out, wxString::Format(_("%s gets %s."), escape_markup(name_of(seat)), card_text(card)), 3);
  };
  if (msg == MSG_THIRD_STREET) {
    auto street = decode_third_street(h, p, n, m_table.seats);
    if (!street) {
      debug_print("table: third street refused (%zu bytes for %d seats)\n", n, m_table.seats);
      return;
    }
    dealer(fx, _("Dealing cards..."), 3);
    history("*** 3rd STREET ***\r\n");
    m_deal = third_street_steps(m_table.seats, in_hand, m_my_seat, *street);
    // The down cards in the record are kept only if the own seat is in the hand; a watcher's
    // m_own_cards stays as on_new_hand left it, empty.
    if (m_my_seat >= 0 && (in_hand >> m_my_seat & 1)) m_own_cards.assign(street->down.begin(), street->down.end());
    for (const deal_step_t& step : m_deal) {
      seat_view_t& v = m_seats[size_t(step.seat)];
      const std::vector<uint8_t> cards(step.cards.begin(), step.cards.begin() + step.count);
      v.state.cards = cards;
      // The last card of a step is the one open to everybody, so the chat names just that one. The
      // history line does the same for the other seats but lists all the cards of the own seat.
      gets(fx, step.seat, cards.back());
      history(hh_dealt_to_line(v.state.name, {}, step.seat == m_my_seat ? cards : std::vector<uint8_t>{cards.back()}));
    }
    fx.push_back({table_effect_kind::deal});
    return;
  }
  if (msg == MSG_SEVENTH_STREET) {
    auto street = decode_seventh_street(h);
    if (!street) return;
    if (street->community) {
      // One card face up in the middle of the table, for everybody.
      dealer(fx, _("Dealing Seventh Street to table: ") + card_text(street->card) + ".", 3);
      // The community card goes into the first free board slot, and the loop stops there so that
      // it is placed once. The seats' own cards do not change in this case.
      for (uint8_t& b : m_table.board)
        if (b == kCardEnd) {
          b = street->card;
          break;
        }
      history("*** RIVER *** [" + card_to_text(street->card) + "]\r\n");
      fx.push_back({table_effect_kind::board});
    } else {
      wxString chat = _("Dealing Seventh Street");
      history("*** RIVER ***\r\n");
      m_deal = seventh_street_steps(m_table.seats, in_hand, m_my_seat, street->card);
      for (const deal_step_t& step : m_deal) {
        seat_view_t& v = m_seats[size_t(step.seat)];
        if (step.seat == m_my_seat) {
          chat += ": " + card_text(street->card);
          // Written before the card is added to the seat, because the line takes the earlier cards
          // and the new card separately. Only the own card is named; what the others get stays out
          // of chat and history.
          history(hh_dealt_to_line(v.state.name, v.state.cards, {street->card}));
        }
        // A seat holds at most kMaxSeatCards; a card beyond that is left out of the seat but stays
        // in m_deal.
        if (v.state.cards.size() < size_t(kMaxSeatCards)) v.state.cards.push_back(step.cards[0]);
      }
      dealer(fx, chat + ".", 3);
      fx.push_back({table_effect_kind::deal});
    }
    // Set after the cards are out: the count of players who can still bet decides whether the
    // seventh street's stage stands.
    m_table.stage = stage_after_last_card(STAGE_SEVENTH, seats_with_chips_in_hand());
    return;
  }
  // Decoded before any line is written, so a payload that is refused leaves chat, history and
  // seats unchanged.
  auto cards = decode_street_cards(p, n, m_table.seats);
  if (!cards) {
    debug_print("table: street %d refused (%zu bytes for %d seats)\n", msg, n, m_table.seats);
    return;
  }
  const wxString chat = msg == MSG_FOURTH_STREET  ? _("Dealing Fourth Street.")
                        : msg == MSG_FIFTH_STREET ? _("Dealing Fifth Street.")
                                                  : _("Dealing Sixth Street.");
  dealer(fx, chat, 3);
  history(msg == MSG_FOURTH_STREET  ? "*** 4th STREET ***\r\n"
          : msg == MSG_FIFTH_STREET ? "*** 5th STREET ***\r\n"
                                    : "*** 6th STREET ***\r\n");
  m_deal = up_card_steps(m_table.seats, in_hand, *cards);
  for (const deal_step_t& step : m_deal) {
    seat_view_t& v = m_seats[size_t(step.seat)];
    const uint8_t card = step.cards[0];
    gets(fx, step.seat, card);
    // The line needs the cards held so far apart from the new one, so it is made before the card
    // is added below.
    history(hh_dealt_to_line(v.state.name, v.state.cards, {card}));
    if (v.state.cards.size() < size_t(kMaxSeatCards)) v.state.cards.push_back(card);
  }
  fx.push_back({table_effect_kind::deal});
  // Stud uses the stages of the board games: fourth street counts as the flop, fifth as the turn
  // and sixth as the river. Code that asks for the stage, such as the fold stage in the summary,
  // sees these values.
  m_table.stage = STAGE_FLOP;
  if (msg == MSG_FIFTH_STREET) {
    m_table.stage = STAGE_TURN;
    betting_big_streets(m_bet, m_table);
  } else if (msg == MSG_SIXTH_STREET) {
    m_table.stage = STAGE_RIVER;
  }
}

// 1044 MSG_NEXT_TO_ACT: w3 seat, w5 highest in front, w6 (w6 - w5 the last
// raise), w7 the raise step.
void CTableModel::on_next_to_act(table_effects_t& fx, const tableEventOut& h)
{
  auto next = decode_next_to_act(h, m_table.seats);
  if (!next) return;
  // The betting state is updated first, but its answer is used only at the end, when the acting
  // seat and the clock already fit the new player.
  const next_to_act_effect_t e = betting_next_to_act(m_bet, *next);
  if (m_own_time_bank) {  // the own time bank's display goes
    m_own_time_bank = false;
    fx.push_back({table_effect_kind::time_bank, m_my_seat});
  }
  set_acting(next->seat);
  fx.push_back({table_effect_kind::all_seats});
  clock_off(fx);
  if (e.refresh) refresh_preactions(fx, true, false, e.changed);
}

// 1051, 1055..1060: w3 seat, w4 amount (1059: w4 dead SB, w5 live BB).
void CTableModel::on_forced_bet(table_effects_t& fx, const tableEventOut& h)
{
  // A record that does not decode to a bet at one of the table's seats is dropped here, before the
  // seat number is used as an index.
  auto bet = decode_forced_bet(h, m_table.seats);
  if (!bet) return;
  seat_view_t& v = m_seats[size_t(bet->seat)];
  history(forced_bet_history_line(*bet, v.state.name, real_money()));
  const money_t before_pot = m_table.pot;
  betting_forced_bet(m_bet, m_table, *bet, bet->seat == m_my_seat);
  // What goes in front of the seat: the live part; dead money goes to the pot.
  money_t in_front = 0, taken = 0;
  // Two sums are needed because dead money leaves the chips without lying in front of the seat.
  // For both debts at once, with 5 dead and 10 live, taken is 15 and in_front is 10: 100 chips
  // become 85. A lone small blind debt puts nothing in front, and waiting for the big blind costs
  // nothing.
  switch (bet->msg) {
    case MSG_USER_POSTED_SB_DEBT: taken = bet->amount; break;
    case MSG_USER_POSTED_SBBB_DEBT:
      taken = add_money(bet->amount, bet->live);
      in_front = bet->live;
      break;
    case MSG_USER_WAITS_FOR_BB: break;
    default: taken = in_front = bet->amount; break;
  }
  (void)before_pot;
  v.state.chips = clamp_money(int64_t(v.state.chips) - taken);
  v.state.in_front = add_money(v.state.in_front, in_front);
  v.show_plate(forced_bet_plate(bet->msg));
  say(fx, forced_bet_dealer_line(bet->msg, escape_markup(v.state.name)));
  // Dead money goes straight into the pot, with the collect sound.
  if (bet->msg == MSG_USER_POSTED_SB_DEBT || bet->msg == MSG_USER_POSTED_SBBB_DEBT) sound(fx, "collectchips.wav");
  if (bet->msg != MSG_USER_WAITS_FOR_BB) sound(fx, "callraise.wav");
  if (bet->msg == MSG_USER_WAITS_FOR_BB) on_waits_for_bb(fx, bet->seat);
  fx.push_back({table_effect_kind::seat, bet->seat});
  fx.push_back({table_effect_kind::pots});
}

// 1045 MSG_YOUR_TURN: w3 turn flags, w4 raise_min, w5 raise_max, w6 call amount.
void CTableModel::on_your_turn(table_effects_t& fx, const tableEventOut& h)
{
  if (m_my_seat < 0) {
    debug_print("table: turn without an own seat ignored\n");
    return;
  }
  const seat_view_t& me = m_seats[size_t(m_my_seat)];
  // The order matters: the limits go in first, adjust_turn_flags works with them, the opening
  // raise amount comes next and the buttons last, since they are made from the flags and the
  // amounts together.
  m_turn = turn_state_t();
  m_turn.call_amount = h.w[6];
  m_turn.raise_min = h.w[4];
  m_turn.raise_max = h.w[5];
  m_bet.preactions_live = false;
  const uint32_t flags =
      adjust_turn_flags(uint32_t(h.w[3]), me.state.chips, me.state.in_front, m_bet.bet_unit, m_turn);
  m_turn.raise_amount = initial_raise_amount(m_bet.last_raise, m_turn);
  // Kept so that rebuild_buttons can make the same buttons again when the raise amount changes
  // during the turn.
  m_turn_flags = flags;
  m_buttons = make_action_buttons(flags, m_turn, turn_context());
  m_time_bank_button = false;
  // A ticked box answers at once: no buttons, no highlight, no sound.
  if (auto_answer(fx)) return;
  set_acting(m_my_seat);
  fx.push_back({table_effect_kind::all_seats});
  fx.push_back({table_effect_kind::buttons});
  fx.push_back({table_effect_kind::turn});
  sound(fx, "myturn.wav", true);
}

// Gathers what the buttons need to know beyond the turn itself. Without an own seat, chips and
// in_front keep their defaults, so the waiting-list buttons of a watcher can use it too.
turn_context_t CTableModel::turn_context() const
{
  turn_context_t ctx;
  if (m_my_seat >= 0) {
    const seat_view_t& me = m_seats[size_t(m_my_seat)];
    ctx.chips = me.state.chips;
    ctx.in_front = me.state.in_front;
  }
  ctx.last_raise = m_bet.last_raise;
  ctx.small_bet = m_table.small_bet;
  ctx.fixed_limit = m_table.limit == LIMIT_FIXED;
  ctx.cents = real_money();
  return ctx;
}

raise_limits_t CTableModel::raise_limits() const
{
  raise_limits_t l;
  l.raise_min = m_turn.raise_min;
  l.raise_max = m_turn.raise_max;
  l.last_raise = m_bet.last_raise;
  l.bet_unit = m_bet.bet_unit;
  return l;
}

quick_raise_input_t CTableModel::quick_input() const
{
  quick_raise_input_t in;
  in.stage = m_table.stage;
  in.limit = m_table.limit;
  in.pot = m_table.pot;
  in.rake = m_table.rake;
  in.call_amount = m_turn.call_amount;
  in.chips = turn_context().chips;
  in.real_money = real_money();
  in.limits = raise_limits();
  return in;
}

quick_buttons_t CTableModel::quick_buttons(bool wide) const
{
  return quick_button_states(quick_input(), true, wide);
}

void CTableModel::set_raise_amount(table_effects_t& fx, money_t amount)
{
  m_turn.raise_amount = amount;
  // A taken amount ends an earlier refusal; if it stayed, click would go on turning down the bet
  // or raise button.
  m_turn.raise_refusal.clear();
  rebuild_buttons(fx);
}

// Makes the buttons anew from the stored flags with the changed amount. make_action_buttons starts
// from nothing, so whether the raise controls were open is carried over by hand. With no buttons
// up nothing is made, and so a late change cannot bring back a finished turn.
void CTableModel::rebuild_buttons(table_effects_t& fx)
{
  if (!m_buttons.any()) return;
  const bool raise_open = m_buttons.raise_controls;
  m_buttons = make_action_buttons(m_turn_flags, m_turn, turn_context());
  m_buttons.raise_controls = raise_open;
  fx.push_back({table_effect_kind::buttons});
}

table_effects_t CTableModel::slide_raise(int position)
{
  table_effects_t fx;
  // A slider move that arrives when the raise controls are closed is ignored.
  if (!m_buttons.raise_controls) return fx;
  set_raise_amount(fx, raise_slider_increment(raise_limits(), position));
  return fx;
}

// Returns the slider position that belongs to the amount taken, so that the caller can move the
// slider along. No value means that neither the amount nor the buttons were changed.
std::optional<int> CTableModel::quick_raise(int button, table_effects_t& fx)
{
  if (!m_buttons.raise_controls) return std::nullopt;
  const raise_limits_t l = raise_limits();
  const money_t amount = quick_raise_amount(button, quick_input());
  // Only an amount the turn allows is taken; a refused one changes nothing.
  const bool allowed = (amount >= l.raise_min && amount <= l.raise_max) || (l.last_raise > 0 && amount == l.last_raise);
  // An amount equal to the last raise passes even outside the range: with limits 20 to 200 and a
  // last raise of 15, both 15 and 150 are taken, while 17 and 250 are refused.
  if (amount <= 0 || !allowed) return std::nullopt;
  set_raise_amount(fx, amount);
  return raise_slider_position(l, amount);
}

table_effects_t CTableModel::click(int button)
{
  table_effects_t fx;
  // A watcher has only the waiting-list choices.
  if (m_my_seat < 0 && !(button == 207 && (m_buttons.words[2] & (TURN_JOIN_WAITLIST | TURN_LEAVE_WAITLIST))))
    return fx;
  // A bet or raise while the raise edit holds no amount to bet: nothing
  // goes out, the chat says why and the buttons stay.
  if (button == 207 && (m_buttons.words[2] & (TURN_BET | TURN_RAISE)) && !m_turn.raise_refusal.empty()) {
    dealer(fx, escape_markup(m_turn.raise_refusal), 1);
    return fx;
  }
  // The record is worked out from the buttons now showing, so this must come before they are
  // cleared below. No record means that the click does nothing.
  auto rec = button_record(button, m_buttons, m_turn, turn_context());
  if (!rec) return fx;
  // Joining the waiting list needs a login: it is done after the login.
  if (rec->msg == MSG_JOIN_WAITLIST && !m_lobby.is_logged_in()) {
    // The wish is only remembered here: nothing is sent, and the buttons stay as they are while
    // the login is shown.
    m_join_after_login = true;
    m_lobby.show_login(m_id);
    return fx;
  }
  send(fx, rec->msg, rec->arg);
  // Back to the game: "Sit out next hand" is done with.
  if (rec->msg == MSG_SIT_IN && m_option_ticks.sit_out_next) {
    m_option_ticks.sit_out_next = false;
    fx.push_back({table_effect_kind::preactions});
  }
  m_time_bank_button = false;
  // The buttons go as soon as the answer is queued, without waiting for the server's record of the
  // action.
  m_buttons = action_buttons_t();
  fx.push_back({table_effect_kind::buttons});
  if (rec->activate_next) fx.push_back({table_effect_kind::turn_over});
  return fx;
}

// 1046..1050, 1052: w3 seat, w4 amount (fold: 0 clears the cards), w5 the
// call part of a raise.
void CTableModel::on_action(table_effects_t& fx, const tableEventOut& h)
{
  auto a = decode_player_action(h, m_table.seats);
  if (!a) return;
  seat_view_t& v = m_seats[size_t(a->seat)];
  const bool cents = real_money();
  // The history line and the raise totals are worked out from the money as it was before the
  // action, so chips and in_front may change only at the end of this method. With 100 chips, 10 in
  // front and an amount of 30, both see 100 and 10; afterwards the seat has 70 and 40.
  history(action_history_line(*a, v.state.name, v.state.in_front, v.state.chips, cents));
  const wxString name = escape_markup(v.state.name);
  const raise_totals_t totals = raise_totals(*a, v.state.in_front);
  betting_player_action(m_bet, m_table, *a);
  v.show_plate(action_plate(a->msg));
  say(fx, action_dealer_line(*a, name, totals, cents));
  switch (a->msg) {
    case MSG_USER_FOLDED:
      v.folded = true;
      // Stored for the summary, which on_hand_end makes from the seat views; -1 stands for a seat
      // that has not folded.
      v.fold_stage = m_table.stage;
      if (!a->keeps_cards()) {
        keep_own_cards(a->seat);
        v.state.cards.clear();
      }
      sound(fx, "fold.wav");
      if (a->seat == m_my_seat) {
        // A seat that carries the sit-out mark keeps its Back button; the
        // table no longer waits for the player either way.
        if (!v.state.sitting_out) hide_buttons(fx);
        fx.push_back({table_effect_kind::leave_turn_list});
      }
      break;
    case MSG_USER_CHECKED:
      sound(fx, "check.wav");
      if (a->seat == m_my_seat) hide_buttons(fx);
      break;
    case MSG_USER_CALLED:
      // Such a call moves no money: it makes no sound, leaves the call amount alone and is left
      // out of moves below.
      if (a->disconnect_protection()) break;
      m_turn.call_amount = a->amount;
      sound(fx, "callraise.wav");
      break;
    case MSG_USER_BET:
    case MSG_USER_RAISED: sound(fx, "callraise.wav"); break;
    case MSG_USER_BROUGHT_IN:
      sound(fx, "callraise.wav");
      if (a->seat == m_my_seat) hide_buttons(fx);
      break;
  }
  // Folds and checks leave the money alone. Forced bets do not come through here; on_forced_bet
  // moves theirs.
  const bool moves = a->msg == MSG_USER_BET || a->msg == MSG_USER_RAISED || a->msg == MSG_USER_BROUGHT_IN ||
                     (a->msg == MSG_USER_CALLED && !a->disconnect_protection());
  if (moves) {
    v.state.chips = clamp_money(int64_t(v.state.chips) - a->amount);
    v.state.in_front = add_money(v.state.in_front, a->amount);
  }
  v.acting = false;
  fx.push_back({table_effect_kind::seat, a->seat});
  fx.push_back({table_effect_kind::pots});
}

// 45 MSG_COLLECT_BETS: w3 rake so far, w4 pot count; P pot count x int32.
void CTableModel::on_collect(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n)
{
  auto c = decode_collect_bets(h, p, n);
  if (!c) return;
  // The pots and the rake go into m_table first, then the stage moves on, and only then is the
  // money in front of the seats cleared, so that what the record brought is in place when the
  // seats are emptied.
  apply_collect(m_table, *c);
  m_table.stage = stage_after_collect(m_table.stage, m_table.game);
  betting_collect(m_bet);
  for (int i = 0; i < m_table.seats; ++i) {
    seat_view_t& v = m_seats[size_t(i)];
    v.state.in_front = 0;
    v.acting = false;
    // Action plates last for one betting round. Plate 11 stays although it lies in the range, and
    // 14 and 15, sitting out and reserved, lie outside it, so they stay too.
    if (v.plate >= 2 && v.plate <= 13 && v.plate != 11) v.plate = -1;
  }
  sound(fx, "collectchips.wav");
  fx.push_back({table_effect_kind::all_seats});
  fx.push_back({table_effect_kind::pots});
  clock_off(fx);
  refresh_preactions(fx, false, true, false);
}

// 1043 MSG_HAND_END: nothing of it is read here; the history's summary is
// made now and written with the next hand or when the player leaves.
void CTableModel::on_hand_end(table_effects_t& fx)
{
  // Every seat of the table gets an entry, free ones too, so that the index stays the seat number
  // that the blind seats from m_bet refer to.
  std::vector<hh_summary_seat_t> seats;
  for (int i = 0; i < m_table.seats; ++i) {
    const seat_view_t& v = m_seats[size_t(i)];
    hh_summary_seat_t s;
    s.name = v.start_name;
    s.in_hand = v.dealt_in;
    s.fold_stage = v.fold_stage;
    s.showed = v.showed;
    s.won = v.won;
    s.cards = v.state.cards;
    s.hand_en = v.hand_en;
    seats.push_back(s);
  }
  // Made before tourney_hand_end and clear_hand_end run, so it does not depend on what they change
  // in the seats.
  m_history.set_summary(hh_summary_text(m_table, seats, m_bet.small_blind_seat, m_bet.big_blind_seat));
  set_acting(-1);
  m_hand_running = false;
  tourney_hand_end(fx);
  clear_hand_end(fx);
  refresh_option_boxes(fx);
}

// Writes the pending hand while the own seat is still known. The lobby and the server are told
// only if a snapshot had been accepted; before that just the history and the buttons are reset,
// and the returned list is empty.
table_effects_t CTableModel::leave()
{
  table_effects_t fx;
  write_history();
  m_history.reset();
  if (m_has_snapshot) {
    m_lobby.set_table_presence(m_id, 0);
    send(fx, MSG_LEAVE_TABLE, 0, false);
  }
  m_buttons = action_buttons_t();
  return fx;
}
