// The tournament window: one frame per tournament the player looks at. It
// shows the tourney's information, state and levels, its prize pool, its
// tables and the players of the selected table, the registered players
// with their chips and ranks, and carries the main button (log in,
// register, unregister, go to the own table) and the observe button.
//
// The lobby creates it on the first record 1064 of a tourney and queues
// every later record of the tourney to it; records arrive one at a time on
// the GUI thread and are released after their handler. What a record means
// is decided by CTourneyState; the window carries the effects out. GUI
// thread only.
#pragma once

#include "tourney/tourney_list.h"
#include "tourney/tourney_state.h"
#include "tourney/tourney_texts.h"
#include "ui/table_tmpl.h"

#include <wx/timer.h>

#include <array>
#include <memory>

class CImageButton;
class CMyStaticGroup;
class CSceneBitmap;
class CTourneyLobby;

// The window's ids.
enum {
  ID_TLOBBY_MAIN = 500,
  ID_TLOBBY_OBSERVE = 501,
  ID_TLOBBY_PRIZE_UP = 502,
  ID_TLOBBY_PRIZE_DOWN = 503,
  ID_TLOBBY_TABLES = 510,
  ID_TLOBBY_TABLE_PLAYERS = 511,
  ID_TLOBBY_PLAYERS = 512,
  ID_TLOBBY_TABLES_TIMER = 10,
  ID_TLOBBY_CHUNK_TIMER = 11,
  ID_TLOBBY_REFRESH_TIMER = 12,
};

// "Tourney #%1$s Lobby" with the tourney number (the id shifted right by 10).
wxString tourney_window_title(uint64_t tourney_id);

class CDlgTLobby : public CTableTmpl {
public:
  // `payload` is the received record 1064 (a tourney_info_t and its items);
  // it is read during the first initialisation (Create) and not kept.
  CDlgTLobby(uint64_t tourney_id, const void* payload, size_t size, cause_t cause);
  ~CDlgTLobby() override;

  // --- CMyBase ------------------------------------------------------------------
  bool init_background() override;
  void create_controls() override;
  void layout() override;
  void post_initialize() override;
  void handle_target(const wxString& target) override;

  // Leaves the tourney on the server and closes; waits while a modal child
  // of the window is open.
  void close_window();
  void release_panel_sprites();

  // --- for tests ---------------------------------------------------------------
  CTourneyState& state() { return m_state; }
  CImageButton* main_button() const { return m_main_button; }
  CImageButton* observe_button() const { return m_observe_button; }
  CTourneyList* table_list() const { return m_table_list.get(); }
  CTourneyList* table_player_list() const { return m_table_player_list.get(); }
  CTourneyList* player_list() const { return m_player_list.get(); }
  CSceneBitmap* prize_sprite() const { return m_prize_sprite; }
  CSceneBitmap* note_sprite() const { return m_note_sprite; }
  CSceneBitmap* state_sprite() const { return m_state_sprite; }
  int prize_first_row() const { return m_prize_first_row; }
  int panel_sprite_count() const;
  bool closing() const { return m_closing; }
  // The main button's click, as the button gives it.
  void click_main_button();
  bool chunk_timer_running() const { return m_chunk_timer.IsRunning(); }
  bool refresh_timer_running() const { return m_refresh_timer.IsRunning(); }

private:
  tourney_context_t context() const;
  void send(const tableEventIn& header, const std::vector<uint8_t>& payload = {});
  void carry_out(tourney_effects_t fx);

  // Panels.
  void render_tourney_info();
  void render_note_panel();
  void render_prize_panel();
  // One panel line at (x, y); `right` is where the line must end (0: anywhere).
  CSceneBitmap* new_line_sprite(const wxString& text, bool bold, int x, int y, int right);
  void set_main_button(const main_button_t& b);

  // Lists.
  void mirror_players();
  void mirror_tables();
  void show_table_players(uint64_t table_id);
  void update_tlist(bool forced);
  void on_table_selected();
  void on_table_activated();
  void on_player_selected();
  void on_player_activated();
  void on_found_table(uint64_t table_id);

  // Events.
  void OnServerEvent(wxServerEvent& event);
  void OnPokerEvent(wxPokerEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnLoginOk();
  void OnLanguageChanged();

  CTourneyState m_state;
  const void* m_info_payload;  // only during the first initialisation
  size_t m_info_size;
  bool m_first_applied = false;
  bool m_closing = false;
  bool m_rusers_done_shown = false;

  std::unique_ptr<CMyStaticGroup> m_group1, m_group2, m_group3, m_note_group;
  std::unique_ptr<CTourneyList> m_table_list, m_table_player_list, m_player_list;
  CImageButton* m_main_button = nullptr;  // children of the window
  CImageButton* m_observe_button = nullptr;
  CImageButton* m_prize_up_button = nullptr;
  CImageButton* m_prize_down_button = nullptr;
  wxTimer m_tables_timer, m_chunk_timer, m_refresh_timer;
  CTablesThrottle m_throttle;

  CSceneBitmap* m_note_sprite = nullptr;
  CSceneBitmap* m_name_sprite = nullptr;
  CSceneBitmap* m_info_sprite = nullptr;
  CSceneBitmap* m_state_sprite = nullptr;
  CSceneBitmap* m_time_sprite = nullptr;
  std::array<CSceneBitmap*, kDetailLines> m_detail_sprites{};
  CSceneBitmap* m_prize_sprite = nullptr;
  int m_prize_first_row = 0;
  int m_prize_rows = 0;
};
