// The window of one poker table (CDlgTabl): the lobby creates it when the
// first snapshot of a table arrives and hands it every record of that table
// through the window's record queue. Records go to the table model
// (table_model.h); the window applies the model's effects to its sprites,
// buttons, sounds and the server link.
//
// The window stays hidden until a valid snapshot arrived. GUI thread only;
// the record queue is stopped and joined before any member goes.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table/table_animation.h"
#include "table/seat_menu.h"
#include "table/seat_view.h"
#include "table/table_model.h"
#include "table/table_sounds.h"
#include "ui/table_tmpl.h"

class CDlgStats;
class CImageButton;
class CMyComboBox;
class CMyListBox;
class CMyPopupMenu;
class CMyTextCtrl;
class wxKeyEvent;
class wxActivateEvent;
class wxMouseCaptureLostEvent;
class CMyScrollBar;
class wxScrollEvent;
class CQuietTimer;
class CSceneBitmap;
class CTablGamer;
class wxCloseEvent;
class wxCommandEvent;
class wxServerEvent;
class wxPokerEvent;

// The window's own timers.
enum : int {
  TBL_TIMER_CLOSE = 8,      // a close request (table moved, tournament over)
  TBL_TIMER_REBUY = 9,      // the rebuy countdown of a break
  TBL_TIMER_BANNER = 13,    // the broadcast banner goes
  TBL_TIMER_COUNTDOWN = 14, // the countdown before the first hand
  TBL_TIMER_TIME_BANK = 15, // the running time bank counts down
  TBL_TIMER_CLOCK = 16,     // the action clock counts down
  TBL_TIMER_CHAT = 17,      // chat lines waiting for the records behind them are shown
};

// Ids of the table window's buttons.
enum : int {
  ID_TBL_MINI = 201,
  ID_TBL_LEAVE = 202,
  ID_TBL_LOBBY = 203,
  ID_TBL_TIMEBANK = 204,
  ID_TBL_FOLD = 205,
  ID_TBL_CHECKCALL = 206,
  ID_TBL_BETRAISE = 207,
  ID_TBL_FOLDSHOW = 208,
  ID_TBL_DOUBLE = 209,
  ID_TBL_BUYIN = 210,
  ID_TBL_STATS = 211,
  ID_TBL_HISTORY = 212,
  ID_TBL_SLIDER = 220,  // the raise slider
  ID_TBL_RAISE_EDIT = 221,
  ID_TBL_PRE_CHECKCALL_ANY = 300,  // pre-selections 300..304
  ID_TBL_PRE_CHECKFOLD = 304,
  ID_TBL_SITOUT_NEXT = 305,
  ID_TBL_AUTOPOST = 306,
  ID_TBL_FOLD_ANY = 307,
  ID_TBL_CHK_CHAT = 308,
  ID_TBL_CHK_OBSCHAT = 309,
  ID_TBL_CHAT_LIST = 402,
  ID_TBL_CHAT_EDIT = 403,
  ID_TBL_DEALER_LEVEL = 404,  // the dealer-level box
};

// The street of a stage word: 0 before the flop .. 4 the seventh street, else 5.
int street_of_stage(int32_t stage);
// "No Limit", "Pot Limit", "Fixed Limit" (translated), else empty.
wxString limit_text(int32_t limit);

class CMyStaticText;

// The backdrop of a table window about to open for this snapshot (the
// payload of record 1021) starts decoding on a worker thread: the window is
// built meanwhile and takes the picture when it lays itself out.
void preload_table_backdrop(const void* payload, size_t size);
// The button styles of a table window, each once: style and button kind.
std::vector<std::pair<wxString, int>> table_button_styles();

class CDlgTabl : public CTableTmpl {
public:
  // Chat lines of records handled while more are queued wait at most this
  // long before they are drawn.
  static constexpr int kChatFrameMs = 20;
  // A chat that goes on is drawn at most this often: the lines that came
  // meanwhile are in the chat box at once and on the screen together, the
  // newest at most this late. (Nobody reads faster; each drawing is the
  // toolkit's whole paint cycle.)
  static constexpr int kChatPaintMs = 100;
  // Records are handled one after the other for as long as they wait, all
  // in one pass of the toolkit's event handling: a flood would keep the
  // main loop from drawing and from taking input. After this long of
  // records the next one waits until the main loop has run.
  static constexpr int kRecordSliceMs = 8;
  // An opening window builds itself in steps on turns of the main loop, each
  // turn running steps until this long has passed.
  static constexpr int64_t kOpeningSliceUs = 4000;
  static constexpr int64_t kSlowStepUs = 10000;

  CDlgTabl(uint64_t id, CTableLobbyLink& lobby, cause_t cause, const wxString& history_root = wxString());
  ~CDlgTabl() override;

  // The frame, titled "Table" and hidden until the snapshot.
  bool Create(wxWindow* parent = nullptr);

  CTableModel& model() { return m_model; }
  // "table%d" with the table's seat count.
  wxString skin_section() const;

  // Where client records go (the server link unless a test sets another).
  using sender_t = std::function<void(const tableEventIn&)>;
  void set_sender(sender_t sender) { m_send = std::move(sender); }
  // Where client records with a payload go (chat).
  using payload_sender_t = std::function<void(const tableEventIn&, const std::string&)>;
  void set_payload_sender(payload_sender_t sender) { m_send_payload = std::move(sender); }
  // The monotonic clock of the click guard, in milliseconds.
  using clock_t_ = std::function<int64_t()>;
  void set_clock(clock_t_ clock) { m_clock = std::move(clock); }

  // A click on a button as the toolkit delivers it.
  void click(int id);
  // The raise slider moved to a position.
  void slide(int position);
  CMyScrollBar* slider() const { return m_slider; }
  CMyTextCtrl* raise_edit() const { return m_raise_edit; }
  // The player ticked or unticked check box 300..309 (as a click does).
  void toggle(int id);

  // Asks the player (the skinned message box unless a test sets another):
  // text, caption, style, seconds (> 0: answers 5104 by itself) and who
  // asks; `then` runs with the pressed button's id once it is answered.
  // The player's question is answered before the call returns; the room's
  // runs no loop of its own: the call returns at once, and `then` runs when
  // the player answers, whatever other box or dialog is open meanwhile.
  using answer_t = std::function<void(int)>;
  using asker_t = std::function<void(const wxString&, const wxString&, int, int, cause_t, answer_t)>;
  void set_asker(asker_t asker) { m_ask = std::move(asker); }
  // Tests: every question answered at once with what `answers` returns.
  using instant_asker_t = std::function<int(const wxString&, const wxString&, int, int, cause_t)>;
  void set_asker(instant_asker_t answers);

  // --- timers and window events ---------------------------------------------
  // One tick of a window timer (the toolkit's timers call it).
  void timer_tick(int id);
  bool timer_running(int id) const;
  // Closes as if the player asked to, after `ms` (repeating when asked).
  void start_close_timer(int ms, bool repeating);
  // The lobby's broadcast: "sender\message" and its flag word.
  // Every line goes to the chat history at once; the chat box, the banner
  // and the scene follow once the burst of broadcasts queued so far is
  // handled (a flood of them is drawn once, not once each).
  void show_broadcast(const wxString& text, int32_t flags);
  // The broadcasts received and not yet drawn: their chat lines, and the
  // banner of the last one.
  struct broadcast_burst_t {
    std::vector<chat_entry_t> lines;
    wxString banner;
    int seconds = 0;
    bool any = false;        // a broadcast waits to be drawn
    bool scheduled = false;  // the drawing is queued behind the burst
    // The last drawing: how many lines it laid out, and when (steady ms).
    // A flood draws once a chat frame from its own timer, apart from the
    // passes of the main loop that handle its records.
    size_t drawn_lines = 0;
    int64_t drawn_ms = 0;
  };
  // Draws what the burst left: the chat lines, the last banner, one refresh.
  void flush_broadcasts();
  // The rebuy or add-on offer of a tournament table (seconds 0: no limit).
  // The rebuy / add-on question: the player's click (Rebuy button) or the
  // room's timed offer (record 64), which waits for an open box of its kind.
  void offer_rebuy(int seconds, bool from_room);
  void ask_rebuy(const offer_box_t& box, cause_t cause);
  // A close asked for, by the player (the close box, Leave) or the room
  // (the close timer): the question when seated, then leaving once it is
  // answered Yes.
  void request_close(cause_t cause);
  CSceneBitmap* clock_sprite() const { return m_clock_sprite; }
  CSceneBitmap* time_bank_sprite() const { return m_time_bank; }
  CSceneBitmap* banner_sprite() const { return m_banner; }

  // --- chat ------------------------------------------------------------------
  // A line of the chat history; shown in the chat box when the filter lets
  // it through (the box keeps the newest 100 and follows the bottom).
  void add_chat_line(const wxString& markup, int32_t category);
  // The chat box rebuilt from the history with the current filter.
  void refilter_chat();
  void set_chat_filter(const chat_filter_t& filter);
  const chat_filter_t& chat_filter() const { return m_chat_filter; }
  // Sends what the player typed in the chat edit and empties it.
  void send_chat();
  // Enter, as the frame's key pre-translation hands it on: the chat edit
  // sends its line, the raise edit raises to its amount.
  void on_enter() override;
  CMyListBox* chat_box() const { return m_chat_box; }
  CMyTextCtrl* chat_edit() const { return m_chat_edit; }
  CMyComboBox* dealer_box() const { return m_dealer_box; }
  // The dealer-level box chose item `index` (0 "Silent", 1 "Normal", 2
  // "All"): the level is stored and the chat filtered again.
  void choose_dealer_level(int index);
  // Runs the initialisation again (a new language) and takes the scene's size.
  void reinit_window(bool show);

  // --- notes, blocking and the seat menu (table_window_menu.cpp) -------------
  // The folder that holds "notes" (the working directory unless set).
  void set_notes_root(const std::string& root) { m_notes_root = root; }
  // The logged-in player's note on the player at a seat ("" none).
  wxString note_of(int seat);
  // A note on that player was saved: the seats of that name reload it.
  void note_changed(const wxString& player) override;
  // A player's picture arrived at the lobby: the seats of that user id that
  // may show it are drawn again.
  void picture_loaded(int user_id) override;
  // Which item of the seat menu the player picks (wxID_NONE: none), asked
  // at once in place of the skinned pop-up menu (which answers later,
  // through the window's menu command).
  using menu_chooser_t = std::function<int(const std::vector<seat_menu_item_t>& items, const wxPoint& at)>;
  void set_menu_chooser(menu_chooser_t chooser) { m_menu_chooser = std::move(chooser); }
  // The seat menu of a seat, as a right click there opens it.
  void open_seat_menu(int seat, const wxPoint& at);
  // A seat menu command for the menu seat (410..418).
  void seat_menu_command(int id);
  // The skinned seat menu while it is open (null when none was opened).
  CMyPopupMenu* seat_popup() const { return m_seat_popup.get(); }
  // The note editor for the player at a seat (410, or the note icon).
  void edit_note(int seat);
  void OnLeftDown(wxMouseEvent& event) override;
  void OnLeftUp(wxMouseEvent& event) override;
  void OnMouseLeave(wxMouseEvent& event) override;

  // --- the resize grip (table_window_resize.cpp) -------------------------------
  // The grip at the bottom-right corner (null before the first layout).
  CSceneBitmap* grip_sprite() const { return m_grip; }
  bool resizing() const { return m_resizing; }
  void OnMouseMove(wxMouseEvent& event) override;
  // Ends a drag of the grip: at a new size the scale changes and a re-layout
  // goes to the front of the record queue.
  void finish_resize();

  // --- statistics and hand histories (table_window_dialogs.cpp) ---------------
  void reset_stats();
  // The statistics window is going.
  void stats_closed(CDlgStats* window);
  CDlgStats* stats_window() const { return m_stats_dlg; }
  // Button 211: the statistics window shown, or brought to the front.
  void show_stats();
  // Button 212: the hand-history request, then the backend's page.
  void request_hand_history();
  // Button 212 is usable only while the lobby is logged in.
  void enable_history_button();

  // --- seating, buy-in and tournament records (table_window_seating.cpp) -------
  // A click on seat `seat` (its picture or name plate): a seat request.
  void seat_clicked(int seat);
  // A seat offered from the waiting list: the buy-in dialog at once.
  void take_seat(int seat, int minimum) override;
  // Button 210: rebuy or add-on, or more chips.
  void rebuy_clicked();
  // The buy-in dialog as the window runs it (tests may answer it): its end
  // code, the amount and the password typed.
  using buyin_runner_t =
      std::function<int(CDlgTabl& table, money_t chips, money_t minimum, money_t& amount, wxString& password)>;
  void set_buyin_runner(buyin_runner_t runner) { m_buyin_runner = std::move(runner); }
  CSceneBitmap* banner_sprite(banner_id id) const { return m_banner_sprites[size_t(id)]; }
  wxTimer* close_timer() const;
  wxTimer* countdown_timer() const;
  // Timer 14: the countdown before the first hand ticks on it.
  wxTimer* start_timer() const;

  // --- views, for tests ------------------------------------------------------
  CImageButton* button(int id) const;
  const CTablGamer& seat_view(int i) const { return *m_seats[size_t(i)]; }
  CSceneBitmap* board_sprite(int i) const { return m_board[size_t(i)]; }
  CSceneBitmap* pot_sprite(int i = 0) const { return i >= 0 && i < kMaxPots ? m_pots[size_t(i)] : nullptr; }
  const front_stacks_t& front_stacks() const { return m_front_stacks; }
  CSceneBitmap* slider_back_sprite() const { return m_slider_back; }
  CSceneBitmap* total_sprite() const { return m_total; }
  // The information sprites (null when not shown).
  CSceneBitmap* rake_sprite() const { return m_rake; }
  CSceneBitmap* hand_ids_sprite() const { return m_hand_ids; }
  CSceneBitmap* countdown_sprite() const { return m_countdown; }
  CSceneBitmap* level_sprite() const { return m_level; }
  CSceneBitmap* table_banner_sprite() const { return m_table_banner; }
  CSceneBitmap* strength_sprite() const { return m_strength; }
  CSceneBitmap* chat_label_sprite() const { return m_chat_label; }
  // The lobby's maintenance notice: the flag and its banner.
  bool set_maintenance(bool on) override;
  int records_handled() const { return m_handled; }
  // Passes that brought waiting chat lines into the chat box.
  int chat_passes() const { return m_chat_passes; }
  // Paints of the window itself that drew its scene (a paint the chat box
  // covers whole draws nothing of it).
  int scene_paints() const { return m_scene_paints; }
  // The mark-up text the hand-strength sprite shows (empty when none).
  const wxString& strength_text() const { return m_strength_text; }

  // --- animations and sounds -------------------------------------------------
  // The timer service used by the animations (add: false when the id runs
  // already). Tests put their own in and step the animations by hand.
  using timer_add_t = std::function<bool(int id, int period_ms)>;
  using timer_remove_t = std::function<void(int id)>;
  void set_timers(timer_add_t add, timer_remove_t remove);
  // One tick of animation `id` (ANIM_DEAL .. ANIM_AWARD); a tick of an
  // animation that is not running does nothing.
  void anim_step(int id);
  bool anim_running(int id) const;
  bool any_anim_running() const;
  // The moving sprites, for tests.
  const std::vector<CSceneBitmap*>& deal_sprites() const { return m_deal_sprites; }
  CSceneBitmap* collect_sprite(int seat) const;
  CSceneBitmap* award_sprite(size_t i) const;
  size_t award_piles() const { return m_award_piles.size(); }
  // Won chips still lying in front of their winners.
  size_t won_piles() const { return m_won_piles.size(); }
  // Whether the table window counts as active for its sounds (a seam: the
  // focus is unreliable without a window manager).
  using active_t = std::function<bool()>;
  void set_active_check(active_t active) { m_active = std::move(active); }

  // --- CMyBase ---------------------------------------------------------------
  bool init_background() override;
  void create_controls() override;
  void layout() override;
  void post_initialize() override;
  // The window is building itself for its first snapshot (still hidden).
  bool opening() const { return m_opening && !m_opening->shown; }
  // The shown window is building itself again (a new snapshot, a new
  // language or size) behind the picture it showed before.
  bool rebuilding() const { return m_opening && m_opening->shown; }

private:
  void OnServerEvent(wxServerEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnSlider(wxScrollEvent& event);
  void OnChatKey(wxKeyEvent& event);
  // --- keys, activation and the fold question (table_window_input.cpp) ---------
  // POKER_EVT_KEY: a character typed anywhere in the window goes to the chat.
  void OnKey(wxPokerEvent& event);
  void OnActivate(wxActivateEvent& event);
  // After a click on a button the keys typed next still reach the chat.
  void keep_typing_target();
  // Folding while checking is free: true when the player still wants to.
  bool confirm_fold();
  // --- the seats under the pointer (table_window_hover.cpp) ---------------------
  void show_seat_tooltip(int seat, const seat_view_t& view);
  // The hot region under the pointer changed (-1: none, or the pointer left).
  void hover(const wxPoint& at);
  // The own seat's last cards shown or taken away for the hot region.
  void show_hover_cards();
  // --- re-layout and the lobby button (table_window_layout.cpp) -------------------
  void OnLanguageChanged(wxPokerEvent& event);
  void on_lobby_button();
  // The window that opened this table steps back: the tournament window of
  // a tournament table, else the lobby (unless a dialog of it is open).
  void step_back_opener();
  // A window that comes where another table lies moves down and right of
  // it, so that both are seen.
  void move_off_other_tables();
  void place_dealer_box();
  void OnRaiseKey(wxKeyEvent& event);
  void OnRaiseText(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnPoker(wxPokerEvent& event);
  void place_chat();
  // table_window_boxes.cpp: the check boxes 300..309 and the raise edit.
  void create_boxes();
  void layout_boxes();
  void show_boxes();
  void box_clicked(int id);
  void chat_box_clicked(int id);
  void show_raise_text();
  // table_window_clock.cpp: the clock, the time bank and the banner.
  void show_clock(bool restart);
  void show_time_bank();
  void drop_banner();
  // Lines into the chat box at once: only those the box would keep.
  void add_chat_lines(const std::vector<chat_entry_t>& lines);
  // The chat lines waiting to be shown (a burst of broadcasts, the records
  // handled while more were queued) go into the chat box in one pass.
  void flush_chat();
  // Draws the chat box's new lines now, or, when it was drawn less than a
  // chat paint period ago, by the chat timer once the period is over.
  void show_chat_when_due();
  // The window's paint: what the chat box and its bar cover they draw
  // themselves, the rest is the scene's.
  void OnPaint(wxPaintEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  // The skinned seat menu's choice (410..418) for the menu seat.
  void OnSeatMenu(wxCommandEvent& event);
  // Closes an open seat menu without a choice.
  void close_seat_menu();
  // table_window_resize.cpp: the grip sprite rebuilt at the scene's corner;
  // a press on the grip's strip starts a drag (true), a release ends it.
  void show_grip();
  bool grip_pressed(const wxPoint& p);
  bool grip_released();
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // The snapshot at the client size with the "Please wait..." notice on it.
  void show_wait_notice();
  // The seat whose hot region (ids base..base+99) lies under a window point
  // pressed and released on the same sprite; -1 none.
  int seat_at(const wxPoint& up, const wxPoint& down, int base) const;
  void OnMenuNote();
  void OnMenuBlock(bool picture);
  void OnMenuPlace(int id);
  void draw_note_icon(int seat);
  // The open statistics window's text rebuilt.
  void show_stats_text();

  void apply(const table_effects_t& fx);
  // The window's own seat (CTableTmpl::get_my_seat, which the lobby reads
  // before it lets a seated player exit) follows the model's after every
  // change the model made.
  void keep_own_seat();
  void report_seat_places() const;
  // The layout and post_initialize in parts of a few milliseconds each.
  static constexpr int kControlParts = 5;
  static constexpr int kLayoutParts = 7;
  static constexpr int kPaintParts = 4;
  int m_controls_made = 0;  // parts of create_controls run
  void create_controls_part(int part);
  static constexpr int kPostInitParts = kMaxSeats + 10;
  void layout_part(int part);
  void post_initialize_part(int part);
  // The opening: the first snapshot builds the hidden window step by step.
  // A later snapshot, or a re-layout, builds the shown window again in the
  // same steps while its picture stays frozen as it was.
  bool opens_window(const table_effects_t& fx) const;
  bool rebuilds_window(const table_effects_t& fx) const;
  void begin_rebuild();
  // The frozen picture goes (the rebuild ended, or the window goes).
  void thaw_rebuild();
  // A re-layout's end: the window takes the scene's size and shows it.
  void relayout_done(bool show);
  int opening_steps() const;
  void opening_step(int step);
  void continue_opening();
  // The backdrop the window takes next is still decoding on its worker
  // (a shown window's decode starts here, once the worker is free).
  bool backdrop_pending();
  // What the window takes from a new snapshot before it is initialised
  // for it (the countdown, fresh chip stacks).
  void take_snapshot();
  void finish_opening();
  // What a seat's view needs of the window besides the model's seat.
  seat_scene_t seat_scene_of(int seat) const;
  void draw_seats();
  void draw_seat(int seat);
  void draw_board();
  void draw_pots();
  void show_buttons();
  void show_quick_buttons();
  void place_slider();
  void update_title();
  void leave();
  void drop(CSceneBitmap*& sprite);
  // Seating and tournament records (table_window_seating.cpp).
  void init_seating();
  void release_record();
  void run_effect(const table_effect_t& e);
  void draw_banner(const table_effect_t& e);
  // A re-layout: the lasting centre banners drawn again at the scene's
  // scale; a timed notice and the broadcast go.
  void rebuild_banners();

  // --- animations (table_window_anim.cpp) -------------------------------------
  // The state the animations start from, taken before a record is handled.
  struct before_t {
    int msg = 0;
    std::array<money_t, kMaxSeats> in_front{};
    int board_cards = 0;
    int pot_count = 0;
  };
  before_t capture_before(int msg) const;
  // The record's effects applied, its animation started and the record
  // released (the body of OnServerEvent once the model has handled it);
  // `outer`: whether a record was being handled around this one.
  void finish_record(wxServerEvent& event, const before_t& before, const table_effects_t& fx, bool outer);
  // The first snapshot while the window builds itself: the record (held
  // back from the queue's point of view), what it captured and its effects.
  struct opening_t {
    std::unique_ptr<wxServerEvent> event;
    // A re-layout (a new language or size) in place of a snapshot: the
    // queue's event, released once the window is built again.
    std::unique_ptr<wxPokerEvent> relayout;
    before_t before;
    table_effects_t fx;
    int step = 0;
    bool initialized = false;  // the window's initialisation ran (not declined)
    bool shown = false;        // a shown window builds itself again
    bool preloaded = false;    // its backdrop's decode was started
  };
  std::unique_ptr<opening_t> m_opening;
  bool m_rebuild_frozen = false;  // the window's picture is frozen for a rebuild
  bool m_prebuilt = false;  // the snapshot being applied was built for by the opening
  // The opening's next step, on the main loop's next turn (or once the
  // backdrop is decoded).
  std::unique_ptr<CQuietTimer> m_opening_timer;
  int m_backdrop_wake = 0;  // waits for the backdrop's decode (wake_after_preload)
  // Starts the animation of the record just handled, if any.
  void start_animation(const before_t& before, const tableEventOut& h, const void* payload, size_t size);
  bool animated() const;
  void pause_queue();
  void resume_queue();
  void deal_start();
  void deal_finish_card(size_t i);
  void collect_start(const before_t& before);
  void collect_finish();
  void board_start(const before_t& before);
  void board_finish();
  void award_start(const tableEventOut& h, const void* payload, size_t size, const before_t& before);
  void award_finish();
  void stop_animations();
  void release_won_piles();
  // The won chips in front built again at the scene's scale (a re-layout).
  void redraw_won_piles();
  wxPoint pot_position(int count, int index) const;
  wxPoint seat_point(int seat, const char* key) const;
  void show_pot(int index);

  // --- information sprites (table_window_info.cpp) -----------------------------
  wxPoint info_pos(const wxString& key, const wxPoint& def) const;
  void show_total_pot();
  void show_rake();
  void show_hand_ids();
  void show_start_countdown();
  void show_level_info();
  void show_banners();
  void show_hand_strength();
  void show_info();
  void show_chat_label();
  void drop_info();
  void countdown_tick();
  void play(const wxString& file, bool force);

  CTableModel m_model;
  CTableLobbyLink& m_lobby;
  std::array<std::unique_ptr<CTablGamer>, kMaxSeats> m_seats;
  // The chip stacks in front shared by the seats on this street; zero at a
  // new hand and after the bets are collected.
  front_stacks_t m_front_stacks{};
  bool m_fresh_stacks = false;  // a snapshot: each seat's chips from its own stacks
  std::map<int, CImageButton*> m_buttons;  // children of the frame
  std::array<CSceneBitmap*, kBoardSize> m_board{};
  std::array<CSceneBitmap*, kMaxPots> m_pots{};
  CSceneBitmap* m_total = nullptr;
  sender_t m_send;
  payload_sender_t m_send_payload;
  CMyListBox* m_chat_box = nullptr;    // child of the frame
  CMyTextCtrl* m_chat_edit = nullptr;  // child of the frame
  CMyComboBox* m_dealer_box = nullptr; // child of the frame
  chat_filter_t m_chat_filter;
  clock_t_ m_clock;
  CMyScrollBar* m_slider = nullptr;  // child of the frame
  CSceneBitmap* m_slider_back = nullptr;  // the picture behind the raise controls
  CMyTextCtrl* m_raise_edit = nullptr;  // child of the frame
  asker_t m_ask;
  std::map<int, std::unique_ptr<wxTimer>> m_timers;
  // "Dealer:" left of the dealer-level box.
  std::unique_ptr<CMyStaticText> m_dealer_label;
  CSceneBitmap* m_clock_sprite = nullptr;
  CSceneBitmap* m_time_bank = nullptr;
  CSceneBitmap* m_banner = nullptr;
  broadcast_burst_t m_burst;
  bool m_leave_pending = false;  // leaving waits for the window's modal dialogs
  bool m_asking_leave = false;   // the leave question is open
  bool m_raise_open = false;
  bool m_shown_once = false;
  bool m_leaving = false;
  // The buy-in dialog is open: a record that asks for it again (a flood of
  // chips added, say) opens no second one inside it.
  bool m_buyin_open = false;
  // The open buy-in dialog (the window's own runner), and a seat taken from
  // the waiting list meanwhile, whose dialog follows it.
  CDlgBase* m_buyin_dialog = nullptr;
  int m_buyin_seat_taken = -1;  // the seat the open dialog takes; -1 adding chips
  std::optional<table_effect_t> m_next_buyin;
  int m_handled = 0;
  // Seat menu and notes.
  std::string m_notes_root = ".";
  std::map<wxString, wxString> m_notes;  // by login and player name, read once
  menu_chooser_t m_menu_chooser;
  std::unique_ptr<CMyPopupMenu> m_seat_popup;
  int m_menu_seat = -1;  // the seat the open menu or note click is about
  wxPoint m_left_down{-1, -1};
  int m_hover_id = -1;    // the hot region under the pointer
  int m_hover_seat = -1;  // the seat showing its last cards
  wxPoint m_right_down{-1, -1};
  // The resize grip and a running drag: the press point's offset from the
  // client area's bottom-right corner.
  CSceneBitmap* m_grip = nullptr;
  bool m_resizing = false;
  wxPoint m_resize_start;
  CDlgStats* m_stats_dlg = nullptr;  // a child window while open
  wxServerEvent* m_current = nullptr;  // the record being handled, until released
  bool m_in_record = false;            // a record of the queue is being handled
  int m_chat_passes = 0;
  int m_scene_paints = 0;
  int64_t m_chat_shown_ms = INT64_MIN / 2;  // the chat box's last drawing of new lines
  std::array<CSceneBitmap*, 4> m_banner_sprites{};  // by banner_id
  buyin_runner_t m_buyin_runner;

  // Animations and sounds.
  CTableSounds m_sounds;
  active_t m_active;
  timer_add_t m_timer_add;
  timer_remove_t m_timer_remove;
  bool m_deal_running = false;
  bool m_collect_running = false;
  bool m_board_running = false;
  bool m_award_running = false;
  bool m_paused_by_anim = false;
  // The queue holds its next record until the main loop has run (see
  // kRecordSliceMs); the slice's start on the steady clock, 0 between slices.
  bool m_paused_to_yield = false;
  int64_t m_slice_start_ms = 0;
  std::unique_ptr<CQuietTimer> m_yield_timer;
  // Draws the broadcasts of a flood (see broadcast_burst_t).
  std::unique_ptr<CQuietTimer> m_broadcast_timer;
  void start_slice();
  void end_slice_when_due();
  void yield_done();
  int m_applying_msg = 0;  // the record whose effects are being applied
  CDealAnimation m_deal_anim;
  std::vector<CSceneBitmap*> m_deal_sprites;  // by flight
  CStepAnimation m_collect_anim;
  std::array<CSceneBitmap*, kMaxSeats> m_collect_chips{};
  std::array<wxPoint, kMaxSeats> m_collect_from{};
  wxPoint m_collect_target;
  CStepAnimation m_board_anim;
  struct board_slide_t {
    int place = 0;
    wxPoint from, to;
  };
  std::vector<board_slide_t> m_board_slides;
  CStepAnimation m_award_anim;
  struct award_pile_t {
    CSceneBitmap* sprite = nullptr;
    money_t amount = 0;
    int seat = -1;
    wxPoint to;
  };
  std::vector<award_pile_t> m_award_piles;
  wxPoint m_award_from;
  std::array<money_t, kMaxSeats> m_award_pending{};  // won chips still flying
  std::vector<award_pile_t> m_won_piles;             // won chips in front until the next collect or hand

  // Information sprites.
  CSceneBitmap* m_rake = nullptr;
  CSceneBitmap* m_hand_ids = nullptr;
  CSceneBitmap* m_countdown = nullptr;
  CSceneBitmap* m_level = nullptr;
  CSceneBitmap* m_table_banner = nullptr;  // paused or maintenance
  CSceneBitmap* m_strength = nullptr;
  CSceneBitmap* m_chat_label = nullptr;  // "Chat here:" (normal view only)
  int32_t m_start_seconds = 0;       // the countdown before the first hand (timer 14)
  wxString m_strength_text;          // what m_strength shows

  wxDECLARE_EVENT_TABLE();
};
