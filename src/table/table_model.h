// The state of one table window without the window: the table and seat
// records of the snapshot, patched by the later records of the table, the
// betting bookkeeping, the own turn's buttons, the dealer lines and the hand
// history. Each handled record returns the effects the window must apply
// (redraw a seat, the board or the pots, play a sound, send a record, show
// or hide the action buttons), so the whole course of a hand can be driven
// and checked without a display.
//
// GUI thread only (the window's record handler and its buttons).
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "net/records.h"
#include "table/bet_sizing.h"
#include "table/betting_state.h"
#include "table/dealer_lines.h"
#include "table/hand_history.h"
#include "table/hand_records.h"
#include "table/history_blocks.h"
#include "table/table_banners.h"
#include "table/preactions.h"
#include "table/table_chat.h"
#include "table/table_offers.h"
#include "table/table_state.h"
#include "table/table_stats.h"
#include "table/turn_buttons.h"

class CHand;

// What the table window needs of the lobby: asked at each use, so a change
// (a login, another deck) applies from the next record on.
class wxImage;

class CTableLobbyLink {
public:
  virtual ~CTableLobbyLink() = default;
  virtual bool is_logged_in() const = 0;
  virtual wxString login_name() const = 0;
  virtual int deck_id() const { return 0; }
  // Settings value of section "registry" ("" when unset).
  virtual wxString registry_value(const wxString& key) const = 0;
  virtual bool option(const wxString& /*name*/) const { return false; }
  // The logged-in player's account flag word (0 when not logged in).
  virtual uint32_t account_flags() const { return 0; }
  // Stores a settings value of section "registry" (the dealer level).
  virtual void set_registry_value(const wxString& /*key*/, const wxString& /*value*/) {}
  // A settings value of any section ("" when unset).
  virtual wxString settings_value(const wxString& /*section*/, const wxString& /*key*/) const { return wxString(); }
  // The server's time (seconds since the epoch) for the hand history.
  virtual time_t server_time() const { return std::time(nullptr); }
  // The product name at the head of every history hand.
  virtual wxString product_name() const { return "MorvaskHoldem"; }
  // The table window is going: the lobby forgets it.
  virtual void table_window_closed(uint64_t /*id*/) {}
  // The play-money balance (chips) a buy-in at a play table may use.
  virtual money_t play_money_balance() const { return 0; }
  // The lobby's row of a tournament (id with the low 10 bits clear), for
  // the hand history's header; nothing when the lobby has no such row.
  virtual std::optional<hh_tournament_t> tournament_row(uint64_t /*tourney_id*/) const { return std::nullopt; }
  // The player's presence at a table: 0 none, 1 seated, 2 on its waiting list.
  virtual int table_presence(uint64_t /*id*/) const { return 0; }
  // Balances for a rebuy or add-on: real money, tourney money and points.
  virtual money_t real_money_balance() const { return 0; }
  virtual money_t tourney_money_balance() const { return 0; }
  virtual money_t points_balance() const { return 0; }
  // Opens the login dialog over table window `id` (POKER_EVT_SHOW_LOGIN to
  // the lobby).
  virtual void show_login(uint64_t id);
  // Stores a settings value; false when it was not stored.
  virtual bool set_settings_value(const wxString& /*section*/, const wxString& /*key*/, const wxString& /*value*/)
  {
    return false;
  }
  // The logged-in player's user id (-1 none) and session id (0 none).
  virtual int32_t user_id() const { return -1; }
  virtual uint64_t session_id() const { return 0; }
  // A note on a player was saved: every open table window reloads it.
  virtual void note_changed(const wxString& /*player*/) {}
  // The window tells the lobby the player's presence: 1 seated, 0 gone.
  virtual void set_table_presence(uint64_t /*id*/, int /*state*/) {}
  // A player's picture for a seat; false while there is none (the lobby
  // then fetches it and tells the window through picture_loaded).
  virtual bool player_image(int32_t /*user_id*/, int32_t /*picture_id*/, wxImage& /*image*/) { return false; }
  // The seat reserved from a waiting list before the window opened (once).
  virtual bool take_seat_reservation(uint64_t /*id*/, int32_t& /*seat*/, money_t& /*min_buyin*/) { return false; }
};

enum class table_effect_kind {
  snapshot,      // everything changed: re-initialise and show the window
  seat,          // one seat's view changed (seat)
  all_seats,     // every seat's view (rotation, dealer button, acting seat)
  board,         // the board cards
  pots,          // pots, total pot and rake
  buttons,       // the action buttons (labels, shown)
  turn,          // the own turn began: turn list, attention
  turn_over,     // the own action went out: next waiting table
  deal,          // the deal steps of deal_steps()
  sound,         // text: the file name in the skin's snd/ folder
  send,          // record (and payload) to the server
  chat_line,     // text: a mark-up line of the chat history; category
  title,         // the window title
  // --- seating, buy-in and tournament records ---------------------------------
  // The record is released before the ones below that open a box or a
  // dialog, and the effects after them wait until it is closed.
  message_box,   // text, caption; value: the box's style
  buy_in,        // the buy-in dialog: seat; value: chips at the table (-1 taking a seat); amount: the minimum
                 // force: a seat taken from the waiting list, which replaces a buy-in dialog that is open
  request_seat,  // seat: ask for this seat again (after a box)
  show_login,    // the login dialog over this window (its id as data)
  offer_rebuy,   // the rebuy or add-on offer; value: seconds to answer (0: no limit)
  banner,        // value: the banner_id drawn again: text, category its banner_show, amount its seconds
  close_timer,   // timer 8: value milliseconds; force: repeating
  countdown,     // timer 9 (the rebuy countdown): value 1 runs it, 0 stops it
  preactions,    // the pre-selection and option boxes 300..307
  clock,         // the action clock; force: (re)start its countdown
  time_bank,     // a seat's time bank (seat); its countdown runs or stops
  stats,         // the statistics counters changed (a hand ended)
  info,          // the tournament level clock and the paused banner
  leave_turn_list,  // the window leaves the turn list (no other table comes forward)
};

struct table_effect_t {
  table_effect_kind kind = table_effect_kind::seat;
  int seat = -1;
  wxString text{};
  tableEventIn record{};
  bool force = false;    // sound: plays even when the window is not active;
                         // offer_rebuy: the room's offer, not the player's click
  bool entropy = false;  // send: word 4 carries the entropy word
  std::string payload{}; // send: the bytes after the header
  int32_t category = 0;  // chat_line
  wxString caption{};    // message_box
  int32_t value = 0;     // see the kinds
  money_t amount = 0;    // buy_in
};
using table_effects_t = std::vector<table_effect_t>;

// How long a seat's line 2 shows "Back", "Reconnected" or an uncalled bet.
constexpr int kTimedStatusSeconds = 3;

// One seat as the window shows it.
struct seat_view_t {
  pokerSeatState state;
  int plate = -1;          // state plate 2..15 shown; -1 none
  bool acting = false;     // the seat to act
  bool dealt_in = false;   // holds cards in the running hand
  bool folded = false;
  bool showed = false;     // cards shown at the showdown
  int fold_stage = -1;
  money_t won = 0;
  wxString start_name;     // the name when the hand began (history summary)
  wxString hand_en;        // the English description of the shown hand
  wxString status;         // line 2 of the name plate when set (time bank)
  int plate_serial = 0;    // counts the action plates: each new one shows for 2 s
  wxString timed_status;   // line 2 for timed_seconds ("Back", "-> 20 <-"), before status
  int timed_seconds = 0;

  // An action plate 2..14 (not the reserved plate): shown once, for two seconds.
  void show_plate(int index)
  {
    plate = index;
    ++plate_serial;
  }
  // Line 2 shows `text` for `seconds`, then the default again (show_done).
  void set_timed_status(const wxString& text, int seconds)
  {
    timed_status = text;
    timed_seconds = seconds;
  }
};

class CTableModel {
public:
  // `history_root`: the folder of the hand histories; empty: "HandHistory"
  // beside the skin directory (its "../HandHistory").
  CTableModel(uint64_t id, CTableLobbyLink& lobby, const wxString& history_root = wxString());
  ~CTableModel();
  CTableModel(const CTableModel&) = delete;
  CTableModel& operator=(const CTableModel&) = delete;

  // One server record of this table, by id; unknown ids and refused
  // records change nothing and return no effects.
  table_effects_t handle(const tableEventOut& h, const void* payload, size_t size);

  // A click on action button 205..209 (after the window's click guard).
  table_effects_t click(int button);
  // --- sizing the bet or raise (the raise controls of the turn) ------------
  raise_limits_t raise_limits() const;
  // The slider moved: the increment of that position; button 207 relabelled.
  table_effects_t slide_raise(int position);
  // A quick button (215..219): its amount when allowed. The slider position
  // that shows it, or nullopt when the amount is refused (nothing changes).
  std::optional<int> quick_raise(int button, table_effects_t& fx);
  quick_buttons_t quick_buttons(bool wide) const;
  // The raise edit (table_model_raise.cpp): the total of the chosen bet or
  // raise (chips in front + call + raise_amount) as the edit shows it.
  wxString raise_total_text() const;
  // Text typed into the raise edit: the slider position that shows the
  // amount, or nullopt when it is refused: then the slider stays and button
  // 207 offers no amount until an amount is taken again.
  std::optional<int> type_raise(const wxString& text, table_effects_t& fx);
  // Enter in the raise edit: the bet or raise goes out when the text is an
  // allowed amount; else nothing goes out and the chat says why.
  table_effects_t enter_raise(const wxString& text);

  // The buttons of the turn appeared (the click guard counts from here).
  void set_turn_started(int64_t ms) { m_turn.started_ms = ms; }
  // The window closes: the pending history is written, 22 goes out when
  // the window ever had a snapshot.
  table_effects_t leave();

  // --- state -----------------------------------------------------------------
  uint64_t id() const { return m_id; }
  bool has_snapshot() const { return m_has_snapshot; }
  const pokerTableState& table() const { return m_table; }
  const seat_view_t& seat(int i) const { return m_seats[size_t(i)]; }
  int seat_count() const { return m_table.seats; }
  int my_seat() const { return m_my_seat; }
  int rotation() const { return m_rotation; }
  // Screen place of a seat (the own seat at the preferred place).
  int place_of(int seat) const;
  const betting_state_t& betting() const { return m_bet; }
  const tourneyLevelInfo& level() const { return m_level; }
  const turn_state_t& turn() const { return m_turn; }
  const action_buttons_t& buttons() const { return m_buttons; }
  const std::vector<deal_step_t>& deal_steps() const { return m_deal; }
  // The chat history (dealer lines and chat), oldest first, at most 3000.
  const CChatHistory& chat() const { return m_chat; }
  // The player typed a chat line: record 49 with the trimmed text, or the
  // notice that the player's chat rights are revoked. Nothing when not
  // logged in or nothing but blanks was typed.
  table_effects_t send_chat(const wxString& typed);
  const CHandHistory& history() const { return m_history; }
  // --- seating and buy-in (table_seating.cpp) ---------------------------------
  // A click on seat `seat`: a reservation request unless one is pending.
  table_effects_t click_seat(int seat);
  // Asks for `seat` again (a refusal that names a new minimum).
  table_effects_t request_seat_at(int seat);
  // A seat offered from the waiting list: straight to the buy-in dialog.
  table_effects_t take_seat(int seat, money_t minimum);
  // The buy-in dialog of a buy_in effect ended: result 5100, 5101 or 201,
  // the amount it last parsed and the typed password.
  table_effects_t buy_in_answer(int seat, money_t chips, int result, money_t amount, const wxString& password);
  // Button 210: rebuy or add-on on tournament tables, add chips on cash tables.
  table_effects_t rebuy_button();
  // Adding chips at a cash table: the buy-in dialog with the own chips.
  table_effects_t add_chips();
  int requested_seat() const { return m_requested_seat; }

  // --- tournament records (table_tourney.cpp) ---------------------------------
  const table_banners_t& banners() const { return m_banners; }
  const tourneyLevelInfo& next_level() const { return m_next_level; }
  // Timer 9: one second of the rebuy countdown.
  table_effects_t tick_countdown();

  // The pot total shown: pots plus bets in front, less the rake.
  money_t total_pot() const;
  wxString title() const;
  bool real_money() const { return m_table.real_money(); }
  // The lobby's maintenance notice sets or clears the table flag 0x10.
  void set_maintenance(bool on)
  {
    m_table.flags = uint8_t(on ? (m_table.flags | TABLE_MAINTENANCE) : (m_table.flags & ~TABLE_MAINTENANCE));
  }
  // The player's own cards while the player is in the hand (none for a
  // watcher or after the own fold).
  std::vector<uint8_t> own_cards_in_hand() const;

  // --- pre-selected and automatic actions (table_model_preactions.cpp) -----
  const preaction_boxes_t& preactions() const { return m_pre; }
  const option_ticks_t& option_ticks() const { return m_option_ticks; }
  const option_boxes_t& option_boxes() const { return m_option_shown; }
  // The player ticked or unticked box 300..304; ticking one unticks the
  // others (one choice at a time).
  table_effects_t tick_preaction(int id, bool ticked);
  // The player ticked or unticked option box 305..307.
  table_effects_t tick_option(int id, bool ticked);
  // The translated label of a pre-selection box.
  wxString preaction_text(int index) const;

  // --- action clock and time bank (table_model_clock.cpp) ------------------
  // Seconds left on the action clock; 0 or below: no clock.
  int32_t clock_seconds() const { return m_clock_seconds; }
  // The clock's mark-up text; empty when no clock shows.
  wxString clock_text() const;
  // One second of the clock went (its countdown timer).
  table_effects_t clock_tick();
  // The seat whose time bank runs, -1 none.
  int time_bank_seat() const { return m_time_bank_seat; }
  // One second of the running time bank went.
  table_effects_t time_bank_tick();
  // The own seat's time-bank text ("[w0035m:ss]"); empty when not shown.
  wxString own_time_bank_text() const;
  // Button 204 ("Time bank") is offered.
  bool time_bank_button() const { return m_time_bank_button; }
  // Button 204: asks the server for the time bank.
  table_effects_t request_time_bank();

  // --- window events (table_model_events.cpp) ------------------------------
  // The lobby logged in: the own seat is looked up by the login name; a
  // waiting-list join pressed before the login is carried out.
  table_effects_t logged_in();
  // Offers (or withdraws) joining or leaving the waiting list on the
  // action buttons of a ring table.
  table_effects_t update_seat_buttons(bool offer);
  // A broadcast of the lobby: the chat line (level 1) and, unless flag 0x2,
  // the banner's text and seconds.
  table_effects_t broadcast(const wxString& text, int32_t flags, wxString& banner, int& seconds);
  // A timed status display of seat (value - 100) ended.
  table_effects_t show_done(int value);
  // The question asked before leaving; empty when nothing is asked.
  wxString leave_question() const;
  // The rebuy or add-on offer of a tournament table, with the lobby's
  // balances; `seconds` > 0 ends it by itself.
  offer_box_t rebuy_offer(int seconds) const;
  // The player took the offer: 1090 with the table's rebuy selector.
  table_effects_t take_rebuy();
  // --- the player's statistics at this table ----------------------------------
  const CTableStats& stats() const { return m_stats; }
  void reset_stats() { m_stats.reset(); }

  // --- the own seat's last cards (table_model_hover.cpp) -------------------------
  // The cards to show darkened while the pointer is over hot region
  // `hot_id`: the own seat's last held cards, when the region is the own
  // seat's plate (own seat + 100) and that seat is out of the hand and shows
  // no cards; empty otherwise.
  std::vector<uint8_t> hover_cards(int hot_id) const;

  // --- screen places (the seat menu) -------------------------------------------
  int preferred_place() const { return m_preferred_place; }
  // The own seat moves to the clicked seat's place; with `remember` that
  // place becomes the preferred place ("prefseat_%d"). Nothing without an
  // own seat or for a seat outside the table.
  table_effects_t move_own_seat_to(int seat, bool remember);
  // The preferred place is forgotten ("-1"); the seats stay where they are.
  void forget_preferred_place();

private:
  // The statistics of the own seat: before the record changes the table
  // (the street is the one the record is handled on), and after it.
  void stats_before(const tableEventOut& h, const void* p, size_t n);
  void stats_after(table_effects_t& fx, int msg);

  void on_join_ok(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_seat_record(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_new_hand(table_effects_t& fx, const tableEventOut& h);
  void on_cards(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_stud_street(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_next_to_act(table_effects_t& fx, const tableEventOut& h);
  void on_forced_bet(table_effects_t& fx, const tableEventOut& h);
  void on_your_turn(table_effects_t& fx, const tableEventOut& h);
  void on_action(table_effects_t& fx, const tableEventOut& h);
  void on_collect(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_show_cards(table_effects_t& fx, const tableEventOut& h);
  void on_pot_won(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);
  void on_hand_end(table_effects_t& fx);
  // table_model_showdown.cpp: 1042, the show-or-muck question.
  void on_show_muck_request(table_effects_t& fx, const tableEventOut& h);
  void on_chat(table_effects_t& fx, const tableEventOut& h, const void* p, size_t n);

  // Seating and tournament records; false when the record is none of them.
  bool handle_seating(table_effects_t& fx, int msg, const tableEventOut& h);
  bool handle_tourney(table_effects_t& fx, int msg, const tableEventOut& h, const void* p, size_t n);
  void request_seat(table_effects_t& fx);
  void box(table_effects_t& fx, const wxString& text, const wxString& caption, int style);
  void show_banner(table_effects_t& fx, banner_id id);
  void show_break_banner(table_effects_t& fx, int32_t minutes);
  void show_hand_by_hand_banner(table_effects_t& fx);
  void tourney_snapshot(table_effects_t& fx);
  void tourney_new_hand(table_effects_t& fx);
  void tourney_hand_end(table_effects_t& fx);
  // Around a hand (table_model_hand.cpp).
  void take_level_stakes(table_effects_t& fx);
  void clear_hand_end(table_effects_t& fx);
  void on_sit_out(table_effects_t& fx, int seat, bool mark_only);
  void on_waits_for_bb(table_effects_t& fx, int seat);
  void set_sit_out_next(table_effects_t& fx, bool ticked);
  void take_reserved_seat(table_effects_t& fx);

  // A dealer comment of level 1..3 (2 unless said).
  void dealer(table_effects_t& fx, const wxString& line, int level = 2);
  void say(table_effects_t& fx, const dealer_line_t& line) { dealer(fx, line.text, line.level); }
  // Cards in chat lines are drawn as pictures (the player's option).
  bool chat_pictures() const { return m_lobby.option("opt_show_chat_cards"); }
  // The evaluator of the table's game holding a seat's known cards and the
  // board; null when nothing can be described.
  std::unique_ptr<CHand> seat_hand(int seat) const;
  void add_chat(table_effects_t& fx, chat_entry_t line);
  void sound(table_effects_t& fx, const char* file, bool force = false);
  void send(table_effects_t& fx, int msg, int32_t arg, bool entropy = true);
  void hide_buttons(table_effects_t& fx);
  void history(const wxString& line);
  void write_history();
  void set_acting(int seat);
  turn_context_t turn_context() const;
  quick_raise_input_t quick_input() const;
  void set_raise_amount(table_effects_t& fx, money_t amount);
  // The action buttons again from the turn (the raise controls stay as they are).
  void rebuild_buttons(table_effects_t& fx);
  int seats_with_chips_in_hand() const;
  void refresh_preactions(table_effects_t& fx, bool show, bool reset, bool changed);
  void refresh_option_boxes(table_effects_t& fx);
  // The answer of the ticked boxes to a turn; true when one was sent.
  bool auto_answer(table_effects_t& fx);
  void clock_off(table_effects_t& fx);
  void on_time_warning(table_effects_t& fx, const tableEventOut& h);
  void on_time_bank(table_effects_t& fx, const tableEventOut& h);
  void show_time_bank(table_effects_t& fx, int seat);
  wxString name_of(int seat) const { return m_seats[size_t(seat)].state.name; }
  // The own seat's cards are about to be cleared: kept for the hover.
  void keep_own_cards(int seat);

  uint64_t m_id;
  CTableLobbyLink& m_lobby;
  bool m_has_snapshot = false;
  pokerTableState m_table;
  tourneyLevelInfo m_level;
  tourneyLevelInfo m_next_level;
  std::array<seat_view_t, kMaxSeats> m_seats;
  int m_my_seat = -1;
  int m_rotation = 0;
  int m_preferred_place = -1;
  betting_state_t m_bet;
  turn_state_t m_turn;
  uint32_t m_turn_flags = 0;  // as offered (after the adjustments)
  action_buttons_t m_buttons;
  std::vector<deal_step_t> m_deal;
  CChatHistory m_chat;
  CHandHistory m_history;
  uint32_t m_dealt_in = 0;
  std::vector<uint8_t> m_own_cards;
  std::vector<uint8_t> m_last_own_cards;  // the own seat's cards when last cleared
  int m_last_own_seat = -1;               // the seat that held them
  std::unique_ptr<CHand> m_best_shown;  // the best hand shown at this showdown
  int m_best_seat = -1;
  bool m_first_shown = true;
  money_t m_last_rake = 0;
  int m_requested_seat = -1;  // the seat asked for until granted or refused
  table_banners_t m_banners;
  preaction_boxes_t m_pre;
  option_ticks_t m_option_ticks;
  option_boxes_t m_option_shown;
  int32_t m_clock_seconds = -1;
  wxString m_clock_format;
  int m_time_bank_seat = -1;
  bool m_own_time_bank = false;  // the own seat's time bank is shown
  bool m_time_bank_button = false;
  bool m_hand_running = false;  // from the new hand to its end
  bool m_join_after_login = false;  // "Join to waitlist" pressed while logged out
  CTableStats m_stats;
};
