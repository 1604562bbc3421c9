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

#include "table/table_model.h"
#include "ui/table_tmpl.h"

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
class wxTimer;
class wxTimerEvent;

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

  // --- seating, buy-in and tournament records (table_window_seating.cpp) -------
  // A click on seat `seat` (its picture or name plate): a seat request.
  void seat_clicked(int seat);
  // A seat offered from the waiting list: the buy-in dialog at once.
  void take_seat(int seat, int minimum) override;
  // Button 210: rebuy or add-on, or more chips.
  void rebuy_clicked();
  // The dialogs and boxes the window runs (tests may answer them).
  // The buy-in dialog: its end code, the amount and the password typed.
  using buyin_runner_t =
      std::function<int(CDlgTabl& table, money_t chips, money_t minimum, money_t& amount, wxString& password)>;
  void set_buyin_runner(buyin_runner_t runner) { m_buyin_runner = std::move(runner); }
  // A message box: its answer; seconds > 0 ends it with No after that time.
  using box_runner_t =
      std::function<int(CDlgTabl& table, const wxString& text, const wxString& caption, int style, int seconds)>;
  void set_box_runner(box_runner_t runner) { m_box_runner = std::move(runner); }
  CSceneBitmap* banner_sprite(banner_id id) const { return m_banner_sprites[size_t(id)]; }
  wxTimer* close_timer() const { return m_close_timer.get(); }
  wxTimer* countdown_timer() const { return m_countdown_timer.get(); }
  void OnLeftUp(wxMouseEvent& event) override;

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
  void place_chat();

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
  void offer_rebuy(int seconds);
  void OnTableTimer(wxTimerEvent& event);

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
  bool m_raise_open = false;
  bool m_shown_once = false;
  bool m_leaving = false;
  int m_handled = 0;
  wxServerEvent* m_current = nullptr;  // the record being handled, until released
  std::array<CSceneBitmap*, 4> m_banner_sprites{};  // by banner_id
  std::unique_ptr<wxTimer> m_close_timer;      // timer 8: closes the window
  std::unique_ptr<wxTimer> m_countdown_timer;  // timer 9: the rebuy countdown
  buyin_runner_t m_buyin_runner;
  box_runner_t m_box_runner;

  wxDECLARE_EVENT_TABLE();
};
