// The lobby window: the main frame that receives every server record and
// every connection notification, routes each record (a waiting dialog, the
// lobby's own handlers, the table or tournament window it names), runs the
// session (version check, login, automatic re-login, keep-alive, exit) and
// shows the player's balances, the server clock, the table lists and the
// room's notices. The decisions live in the lobby area (src/lobby); this
// class performs them. GUI thread only.
#pragma once

#include "lobby/account_data.h"
#include "lobby_account.h"
#include "lobby_cashier.h"
#include "lobby_pictures.h"
#include "lobby/lobby_table.h"
#include "lobby/notices.h"
#include "lobby/record_backlog.h"
#include "lobby/seat_offer_queue.h"
#include "lobby/session.h"
#include "lobby/table_rows.h"
#include "lobby/user_list.h"
#include "lobby/waitlist.h"
#include "net/events.h"
#include "net/main_frame.h"
#include "table/table_warm_up.h"
#include "tourney_link.h"
#include "controls/menu_bar.h"
#include "platform/quiet_timer.h"
#include "scene/text_style.h"
#include "ui/digit_text.h"
#include "ui/dlg_base.h"
#include "ui/link_target.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDlgProgress;
class CMsgBox;
class CMyComboBox;
class CMyListCtrl;
class CMyStaticText;
class CMyTabCtrl;
class wxBookCtrlEvent;
class wxListEvent;
class wxActivateEvent;
class CImageButton;
class CLobbyNewsPanel;
class CSceneBitmap;
class CTableTmpl;
class wxMyEventBase;

class CDlgLobby : public CFrameBase,
                  public CMainFrame,
                  public CLinkServices,
                  public CLobbySender,
                  public CTourneyLinkHost {
public:
  CDlgLobby();
  ~CDlgLobby() override;

  // --- CMainFrame ---------------------------------------------------------
  wxEvtHandler* get_event_handler() override { return this; }
  // Both resets first run the keep-alive ticks that fell due meanwhile, so
  // that each sees the counters it would have seen on time.
  void reset_idle_countdown() override
  {
    run_keep_alive_ticks();
    m_keep_alive.reset_idle_countdown();
  }
  // The keep-alive's silence counter is the transport's: the reader resets
  // it for every chunk, the dispatcher for every record.
  void reset_silence_counter()
  {
    run_keep_alive_ticks();
    m_keep_alive.reset_silence_counter();
  }

  // --- CLinkServices ------------------------------------------------------
  // The player's: a click, a link, the answer to a box.
  void open_table(uint64_t id) override;
  void open_table_for(uint64_t id, cause_t cause);
  bool is_logged_in() const override { return m_session.is_logged_in(); }
  int32_t get_user_id() const override { return m_account.user_id; }
  uint64_t get_session_id() const override { return m_account.session_id; }

  // --- CLobbySender -------------------------------------------------------
  void send(const tableEventIn& header, const std::vector<uint8_t>& payload) override;

  // --- CTourneyLinkHost ------------------------------------------------------
  wxString get_login_name() const override { return m_session.login_name(); }
  void get_money(money_t& real_money, money_t& tourney_money, int32_t& points) const override;
  int32_t get_server_time() const override;
  void show_login(uint64_t window_id) override;
  // A table or tournament window closes: it leaves the open-window list and
  // the front goes to its tournament window, else to the lobby.
  void table_window_closed(CTableTmpl* window) override;
  // A table or tournament window with this id closes (it leaves the list
  // itself): its tournament window comes to the front when open, else the
  // lobby. Nothing while the lobby shuts down.
  void front_after_closing(uint64_t id);
  // The lobby as the tournament windows see it.
  CTourneyLobby& tourney_link() { return *m_tourney_link; }

  // --- cashier ----------------------------------------------------------------
  // The cashier window's link: opens it, relays its records.
  CLobbyCashier& cashier() { return *m_cashier; }

  // --- account dialogs -----------------------------------------------------------
  // Runs the profile change dialog over `owner` (the lobby or the cashier).
  void change_profile(CMyBase* owner);
  // A changed e-mail address of the player; the open cashier shows it.
  void set_email(const wxString& address);

  // --- getters of the other windows ---------------------------------------
  uint32_t get_account_flags() const { return m_account.account_flags; }
  const account_data_t& account() const { return m_account; }
  const balances_t& balances() const { return m_balances; }
  bool get_opt_notify_my_turn() const;
  bool get_opt_show_chat_cards() const;
  // Player option of check item 530-539 as the menu holds it; the deck (0-2).
  bool get_option(int id) const;
  int get_deck_id() const { return m_deck_id; }
  // The lobby's menu bar (tests look at it).
  CMyMenuBar& menu_bar() { return m_menu_bar; }
  // The news boxes and the banner (null before the first initialisation).
  CLobbyNewsPanel* news() { return m_news.get(); }
  // A click on language label `index` (0-4): the program changes language.
  void switch_language(int index);
  // The table or tournament row of the lists, or null (valid for the run).
  lobby_table_t* find_table(uint64_t id);

  // The player quits: stop posting, cancel every dialog; the lobby dies on
  // POKER_EVT_DIE_NOW once no dialog runs.
  void quit();
  // Exit command (107): defers while a dialog of the lobby runs.
  void request_close();
  // The Login button and menu.
  void request_login();
  // Sends record 21 for every open window, in opening order.
  void rejoin_tables();

  bool is_connected() const { return m_connected; }
  int records_received() const { return m_records; }
  const CLoginSession& session() const { return m_session; }

  // --- CMyBase --------------------------------------------------------------
  bool init_background() override;
  void create_controls() override;
  void layout() override;
  void post_initialize() override;
  void on_enter() override {}
  // Escape closes an open menu.
  bool on_escape() override;

  static constexpr int ID_EXIT = 107;
  static constexpr int ID_LOGIN = 108;

private:
  using handler_t = void (CDlgLobby::*)(const tableEventOut&, const char*, uint32_t);
  static handler_t handler_for(int msg);

  // --- cashier ----------------------------------------------------------------
  // The Cashier, Deposit and Withdraw buttons and the Cashier menu entry.
  void bind_cashier_commands();
  // A cashier record handed on (state or result); false for other records.
  bool relay_cashier_record(const tableEventOut& h, const char* p, uint32_t n);

  // --- dispatch ---------------------------------------------------------------
  void OnServerEvent(wxServerEvent& event);
  // Routes one record: a waiting dialog, a handler of the lobby's, a window.
  void handle_record(wxServerEvent& event);
  // The slice's end: the main loop has run; the records that waited are
  // handled in the next slice.
  void on_slice_end();
  void OnPokerEvent(wxPokerEvent& event);
  // The lobby's own notices (the link's, the login dialog, the exit).
  void handle_notice(wxPokerEvent& event);
  void OnFirstPaint(wxPaintEvent& event);
  void enqueue_to(uint64_t id, const wxMyEventBase& event);

  // --- session ----------------------------------------------------------------
  void OnConnected();
  void OnDisconnected();
  // The "connecting" progress dialog over the lobby (none while one shows).
  void show_progress();
  void OnShowLogin(const wxPokerEvent& event);
  void OnDieNow();
  void OnClose(wxCloseEvent& event);
  void OnKeepAliveTimer(wxTimerEvent&);
  void on_clock_timer();
  void OnListTimer(wxTimerEvent&);
  // Activated: the list refresh restarts and the list on screen is asked at
  // once. Deactivated: the refresh pauses unless "Continuous update of table
  // list" (535) is on.
  void OnActivate(wxActivateEvent& event);
  // The reconnect: the seven lists and the player panel start empty.
  void empty_lists();
  void OnButton(wxCommandEvent& event);
  void do_exit();
  void login_ok();
  void update_title();
  void update_menus();
  // An OK box with caption "Error" over the lobby or the table window `owner`.
  void error_box(const wxString& text, cause_t cause, uint64_t owner = 0);

  void OnSrv_Version(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_LoginOk(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_LoginFailed(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_EnrolledTourneys(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_AccountDataError(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_IPBlocked(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_DuplicateAccount(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_AccountFlags(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_Ping(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_JoinOk(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_TourneyInfo(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_ShowTable(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_Maintenance(const tableEventOut& h, const char* p, uint32_t n);
  // notices and balances
  void OnSrv_Balance(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_BalanceUpdate(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_BalanceDelta(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_PlayChipsAdded(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_PlayChipsRefused(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_TourneySeating(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_Broadcast(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_HighHand(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_VerifyEmail(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_ForgotPassword(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_BonusReceived(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_BountyWon(const tableEventOut& h, const char* p, uint32_t n);
  // lists
  void OnSrv_TableList(const tableEventOut& h, const char* p, uint32_t n);
  void OnSrv_UserList(const tableEventOut& h, const char* p, uint32_t n);
  // Record 19 for the list (parked while a reply is due).
  void request_table_list(int list);
  // The list on screen (1-7) and the table selected in a list (0: none).
  int current_list() const;
  uint64_t selected_table_id(int list) const;
  // The seven lists, their tabs and filters, the player panel (first
  // initialisation) and their texts (every initialisation). Only the list
  // on screen is made with the window; the list behind another tab is made
  // when its tab is first chosen (make_table_list).
  void create_lists();
  void create_table_list(int index, bool shown);
  wxWindow* make_table_list(int index);
  void relabel_lists();
  void init_filters();
  void init_filters_of(int index);
  void save_filters();
  void show_filters();
  filter_sel_t filter_selection(int list) const;
  // Rebuilds list L from the map: the touched ids only, or every row.
  void fill_tables(int list, const std::vector<uint64_t>& touched);
  // The player panel shows the table's players (0: none).
  void show_table_players(uint64_t id);
  // Opens the selected table or tournament of the list on screen.
  void join_table();
  void OnListItemSelected(wxListEvent& event);
  void OnListItemDeselected(wxListEvent& event);
  void OnListItemActivated(wxListEvent& event);
  void OnListTabChanged(wxBookCtrlEvent& event);
  void OnFilterSelected(wxCommandEvent& event);

  // --- panels -----------------------------------------------------------------
  void update_money_panel();
  void update_totals();
  void update_clock();
  // Arms the clock timer for the next change of the clock or the jackpot's
  // time left (stopped when neither changes).
  void schedule_clock_tick();
  // The keep-alive ticks due by now, in order (each may send record 1092 or
  // drop the link); then the timer is armed for the next tick that can
  // decide something (every tick while a busy server's login retry waits).
  void run_keep_alive_ticks();
  void schedule_keep_alive();
  bool m_in_keep_alive = false;
  void update_server_time_label();
  // Renders `text` (mark-up) in the skin's text style into the sprite (made
  // when null) and shows it with its left edge (align 0), right edge (1) or
  // centre (2) at `pos`, vertically centred there.
  void show_text(CSceneBitmap*& sprite, const wxString& text, const wxString& style, const wxPoint& pos, int align,
                 bool counting = false);
  // The pictures of the texts that count (the jackpot's time left, the
  // clock): composed from the digits drawn before.
  CDigitTextCache m_counting_texts;
  // The styles of the panel texts, read from the skin once (not at every
  // second of the countdown); forgotten with the pictures.
  std::map<wxString, text_style_t> m_text_styles;
  const text_style_t& panel_style(const wxString& name);
  // The server-time minute the clock shows (it shows hours and minutes):
  // the ticks for the jackpot's seconds leave it alone.
  int64_t m_clock_minute = INT64_MIN;
  void release_sprite(CSceneBitmap*& sprite);
  CMyBase* owner_for(uint64_t table_id);
  // The window a notice about a table or the account goes over: the table's
  // window when open, else the open cashier, else the lobby.
  CMyBase* notice_owner_for(uint64_t table_id);
  // "table", "cashier" or "lobby" (debug lines).
  const char* owner_name(CMyBase* owner);

  CLoginSession m_session;
  CKeepAlive m_keep_alive{connect_silence_counter()};
  account_data_t m_account;
  balances_t m_balances;
  CServerClock m_clock;
  CSeatOffers m_seat_offers;
  table_map_t m_table_map;
  std::array<list_cents_t, kListCount> m_list_cents{};  // each list's rows with cents, per money column
  CListRequests m_list_requests;
  jackpot_values_t m_jackpot;
  int m_active_tables = 0;
  int m_players_connected = 0;

  bool m_connected = false;
  bool m_closing = false;
  bool m_painted = false;
  // The first frame is on the screen (announced after the first paint).
  bool m_first_frame_shown = false;
  // The link went down before the first frame: the progress dialog shows
  // once the frame is on the screen, if the link is still down then.
  bool m_progress_pending = false;
  bool m_notify_logged_in = false;
  bool m_relogin_pending = false;  // a re-login after a reconnect is on its way: menus logged-out
  int m_close_tries = 0;
  // Seat offers from waiting lists (54): asked one after the other.
  CSeatOfferQueue m_seat_questions;
  int m_records = 0;
  // The records of a burst wait here for their slice; the timer ends each
  // slice from the main loop.
  CRecordBacklog m_backlog;
  CQuietTimer m_slice_timer;

  wxTimer m_list_timer;
  // The clock and the jackpot countdown: wakes the lobby once a second.
  CQuietTimer m_clock_timer;
  // The first news and banner downloads, a moment after the first frame.
  CQuietTimer m_news_start_timer;
  // The exit asked the room about the player's tourneys (1122 mode 1) and
  // waits for the answer this long at most.
  CQuietTimer m_leave_wait;
  bool m_leave_wait_over = false;  // it ran out: a late answer is dropped
  void on_leave_answer_late();
  wxTimer m_keepalive_timer;
  uint64_t m_keepalive_due = 0;  // when it fires (tick count), while it runs
  CDlgProgress* m_progress = nullptr;
  std::array<CImageButton*, 9> m_buttons{};
  CSceneBitmap* m_server_time_label = nullptr;
  CSceneBitmap* m_clock_sprite = nullptr;
  CSceneBitmap* m_totals_sprite = nullptr;
  std::array<CSceneBitmap*, 5> m_money_sprites{};
  // The lists and their controls are children of the window.
  std::array<CMyListCtrl*, kListCount> m_table_lists{};
  CMyListCtrl* m_player_list = nullptr;
  CMyTabCtrl* m_tables_tab = nullptr;
  CMyTabCtrl* m_players_tab = nullptr;
  std::array<std::array<CMyComboBox*, 4>, kListCount> m_filter_combos{};
  std::array<std::array<std::unique_ptr<CMyStaticText>, 4>, kListCount> m_filter_labels;
  std::array<wxColour, 3> m_colours;  // real-money rows, play-money rows, player panel
  // A list record came for a list not made yet: it is filled from the map
  // when it is made (until the lists are emptied).
  std::array<bool, kListCount> m_list_pending{};
  uint64_t m_panel_table_id = 0;
  tourney_link_ptr m_tourney_link;
  std::unique_ptr<CLobbyCashier> m_cashier = std::make_unique<CLobbyCashier>(*this);

  // --- account dialogs (lobby_account.cpp) --------------------------------------
  // Menu entries 512-515: picture, profile, forgotten password, resend.
  void OnMenuAccount(int id);
  // After a login: the birth date and phone when the account lacks either.
  void ask_birth_date();
  // The link dropped: dialogs waiting for an answer are told.
  void notify_waiters_disconnected();
  std::unique_ptr<CLobbyAccount> m_account_host = std::make_unique<CLobbyAccount>(*this);
  bool m_asking_birth_date = false;

  // --- menu bar, options and languages --------------------------------------
  void build_menus();
  // Rebuilds the menus in the current language, enables the items of the
  // login state and checks the stored options and deck.
  void update_menu_items(bool logged_in);
  void create_language_labels();
  void OnMenu(wxCommandEvent& event);
  void OnMenuOption(int id);
  void OnMenuDeck(int id);
  void OnMenuHelp(int id);
  void OnMenuAbout();
  // "Validate E-mail": the account activation dialog.
  void OnMenuActivate();
  // Mouse events go to the menu bar first, then to the language labels.
  void OnMenuMouse(wxMouseEvent& event);
  CMyMenuBar m_menu_bar{*this};
  std::array<bool, 10> m_options{};
  int m_deck_id = 0;
  std::array<CSceneBitmap*, 5> m_lang_sprites{};
  // Where the left button last went down outside an open menu.
  wxPoint m_mouse_down_pos{-1, -1};

  // --- pictures, jackpot, waiting lists, find player (lobby_room.cpp) -------
public:
  // The cached picture of a player into `image` (true), else a download is
  // queued (seats ask whenever they draw).
  bool get_player_image(int32_t user_id, int32_t picture_id, wxImage& image);
  // Uploads the player's own picture (the picture dialog's result).
  void upload_player_picture(const wxImage& picture);
  const CLobbyPictures& pictures() const { return *m_pictures; }
  // The player's presence at the table (created on the first question; the
  // address stays valid): table windows read and update it.
  table_presence_t* get_table_presence(uint64_t id);
  // The seat reserved from a waiting list for a table whose window was not
  // open; the table window takes it once, when its snapshot arrives.
  std::optional<seat_offer_t> take_seat_reservation(uint64_t table_id);

private:
  // Records of pictures, waiting lists and presence; false for others.
  bool relay_room_record(const tableEventOut& h, const char* p, uint32_t n);
  void OnBtnJoinWaitList();
  void OnSrv_WaitListState(const tableEventOut& h);
  void OnSrv_waitfortable(const tableEventOut& h, const char* p, uint32_t n);
  // Shows the table offer, or the next one that waits, once none is open.
  void ask_table_offer(std::optional<tableEventOut> offer);
  void OnSrv_requestSeatWaiting(const tableEventOut& h);
  // One seat offer asked and its answer carried out.
  void ask_seat_offer(const seat_offer_t& offer);
  void ask_next_seat_offer();
  // `over_window`: the question was asked over the table's own window.
  void on_seat_offer_answer(const seat_offer_t& offer, bool yes, bool over_window);
  void OnMenuFindPlayer();
  // POKER_EVT_WAITLIST with the value to the table's window, when open.
  void send_waitlist_event(uint64_t table_id, int value);
  // The pop-up that shows the open menu above the lists.
  void update_menu_cover();
  class CMenuCover* m_menu_cover = nullptr;
  CPresenceCache m_presence;
  CWaitOffers m_wait_offers;
  // Redraws the parts of the high-hand jackpot panel that changed (all on
  // force); a mask of 0 removes it.
  void update_jackpot_panel(const jackpot_values_t& next, bool force);
  jackpot_values_t m_jackpot_shown;
  // The time left counts down between the server's records (the clock
  // timer's tick): when the shown count arrived, and the text shown.
  void tick_jackpot_time();
  uint64_t m_jackpot_since = 0;
  wxString m_jackpot_time_text;
  // Its translated frame and its place, taken when its sprite is made (the
  // language or the skin changed).
  wxString m_jackpot_time_frame;
  wxPoint m_jackpot_time_pos;
  std::array<CSceneBitmap*, 4> m_jackpot_sprites{};
  std::unique_ptr<CLobbyPictures> m_pictures = std::make_unique<CLobbyPictures>(
      *this, [this](const tableEventIn& h, const std::vector<uint8_t>& payload) { send(h, payload); });

  std::unique_ptr<CLobbyNewsPanel> m_news;
  std::unique_ptr<CTableWarmUp> m_table_warm_up = std::make_unique<CTableWarmUp>();
  void warm_up_tables();
  wxDECLARE_EVENT_TABLE();
};

// The skin path of the lobby's backdrop (the tournament window uses it too).
wxString get_lobby_background_path();
