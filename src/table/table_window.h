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

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "table/seat_menu.h"
#include "table/table_model.h"
#include "ui/table_tmpl.h"

class CDlgStats;
class CImageButton;
class CMyListBox;
class CMyTextCtrl;
class wxKeyEvent;
class CMyScrollBar;
class wxScrollEvent;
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
  TBL_TIMER_TIME_BANK = 15, // the running time bank counts down
  TBL_TIMER_CLOCK = 16,     // the action clock counts down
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
};

// The street of a stage word: 0 before the flop .. 4 the seventh street, else 5.
int street_of_stage(int32_t stage);
// "No Limit", "Pot Limit", "Fixed Limit" (translated), else empty.
wxString limit_text(int32_t limit);

class CDlgTabl : public CTableTmpl {
public:
  CDlgTabl(uint64_t id, CTableLobbyLink& lobby, const wxString& history_root = "../HandHistory");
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
  // text, caption, style, seconds (> 0: answers 5104 by itself). Returns
  // the pressed button's id.
  using asker_t = std::function<int(const wxString&, const wxString&, int, int)>;
  void set_asker(asker_t asker) { m_ask = std::move(asker); }

  // --- timers and window events ---------------------------------------------
  // One tick of a window timer (the toolkit's timers call it).
  void timer_tick(int id);
  bool timer_running(int id) const;
  // Closes as if the player asked to, after `ms` (repeating when asked).
  void start_close_timer(int ms, bool repeating);
  // The lobby's broadcast: "sender\message" and its flag word.
  void show_broadcast(const wxString& text, int32_t flags);
  // The rebuy or add-on offer of a tournament table (seconds 0: no limit).
  void offer_rebuy(int seconds);
  // The player asked to close: the question when seated, then leaving.
  // False when the player chose to stay.
  bool request_close();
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
  CMyListBox* chat_box() const { return m_chat_box; }
  CMyTextCtrl* chat_edit() const { return m_chat_edit; }

  // --- notes, blocking and the seat menu (table_window_menu.cpp) -------------
  // The folder that holds "notes" (the working directory unless set).
  void set_notes_root(const std::string& root) { m_notes_root = root; }
  // The logged-in player's note on the player at a seat ("" none).
  wxString note_of(int seat);
  // A note on that player was saved: the seats of that name reload it.
  void note_changed(const wxString& player) override;
  // Which item of the seat menu the player picks (wxID_NONE: none); the
  // default pops the menu up at the pointer.
  using menu_chooser_t = std::function<int(const std::vector<seat_menu_item_t>& items, const wxPoint& at)>;
  void set_menu_chooser(menu_chooser_t chooser) { m_menu_chooser = std::move(chooser); }
  // The seat menu of a seat, as a right click there opens it.
  void open_seat_menu(int seat, const wxPoint& at);
  // A seat menu command for the menu seat (410..418).
  void seat_menu_command(int id);
  // The note editor for the player at a seat (410, or the note icon).
  void edit_note(int seat);
  void OnLeftDown(wxMouseEvent& event) override;
  void OnLeftUp(wxMouseEvent& event) override;

  // --- statistics and hand histories (table_window_dialogs.cpp) ---------------
  void reset_stats();
  // The statistics window is going.
  void stats_closed(CDlgStats* window);
  CDlgStats* stats_window() const { return m_stats_dlg; }
  // Button 211: the statistics window shown, or brought to the front.
  void show_stats();
  // Button 212: the hand-history request, then the backend's page.
  void request_hand_history();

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

  // --- views, for tests ------------------------------------------------------
  CImageButton* button(int id) const;
  const CTablGamer& seat_view(int i) const { return *m_seats[size_t(i)]; }
  CSceneBitmap* board_sprite(int i) const { return m_board[size_t(i)]; }
  CSceneBitmap* pot_sprite() const { return m_pot; }
  CSceneBitmap* total_sprite() const { return m_total; }
  int records_handled() const { return m_handled; }

  // --- CMyBase ---------------------------------------------------------------
  bool init_background() override;
  void create_controls() override;
  void layout() override;
  void post_initialize() override;

private:
  void OnServerEvent(wxServerEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnSlider(wxScrollEvent& event);
  void OnChatKey(wxKeyEvent& event);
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
  void OnRightDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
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
  void draw_seats();
  void draw_seat(int seat);
  void draw_board();
  void draw_pots();
  void show_buttons();
  void place_slider();
  void update_title();
  void leave();
  void drop(CSceneBitmap*& sprite);
  // Seating and tournament records (table_window_seating.cpp).
  void init_seating();
  void release_record();
  void run_effect(const table_effect_t& e);
  void draw_banner(const table_effect_t& e);

  CTableModel m_model;
  CTableLobbyLink& m_lobby;
  std::array<std::unique_ptr<CTablGamer>, kMaxSeats> m_seats;
  std::map<int, CImageButton*> m_buttons;  // children of the frame
  std::array<CSceneBitmap*, kBoardSize> m_board{};
  CSceneBitmap* m_pot = nullptr;
  CSceneBitmap* m_total = nullptr;
  sender_t m_send;
  payload_sender_t m_send_payload;
  CMyListBox* m_chat_box = nullptr;    // child of the frame
  CMyTextCtrl* m_chat_edit = nullptr;  // child of the frame
  chat_filter_t m_chat_filter;
  clock_t_ m_clock;
  CMyScrollBar* m_slider = nullptr;  // child of the frame
  CMyTextCtrl* m_raise_edit = nullptr;  // child of the frame
  asker_t m_ask;
  std::map<int, std::unique_ptr<wxTimer>> m_timers;
  CSceneBitmap* m_clock_sprite = nullptr;
  CSceneBitmap* m_time_bank = nullptr;
  CSceneBitmap* m_banner = nullptr;
  bool m_leave_pending = false;  // leaving waits for the window's modal dialogs
  bool m_raise_open = false;
  bool m_shown_once = false;
  bool m_leaving = false;
  int m_handled = 0;
  // Seat menu and notes.
  std::string m_notes_root = ".";
  std::map<wxString, wxString> m_notes;  // by login and player name, read once
  menu_chooser_t m_menu_chooser;
  int m_menu_seat = -1;  // the seat the open menu or note click is about
  wxPoint m_left_down{-1, -1};
  wxPoint m_right_down{-1, -1};
  CDlgStats* m_stats_dlg = nullptr;  // a child window while open
  wxServerEvent* m_current = nullptr;  // the record being handled, until released
  std::array<CSceneBitmap*, 4> m_banner_sprites{};  // by banner_id
  buyin_runner_t m_buyin_runner;

  wxDECLARE_EVENT_TABLE();
};
