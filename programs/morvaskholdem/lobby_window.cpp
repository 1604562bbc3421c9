#include "lobby_window.h"

#include "account/notice_texts.h"
#include "app/deferred_writes.h"
#include "app/save_failure.h"
#include "app/settings.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/static_text.h"
#include "controls/msg_box.h"
#include "controls/progress_dialog.h"
#include "lobby/lobby_menus.h"
#include "lobby/record_dispatch.h"
#include "lobby_news.h"
#include "net/connect_thread.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "net/timer_thread.h"
#include "platform/mac_addresses.h"
#include "platform/open_url.h"
#include "scene/scene_bitmap.h"
#include "table/table_window.h"
#include "table_link.h"
#include "tourney/tourney_routing.h"
#include "ui/keyboard_owner.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/render_text.h"
#include "ui/table_tmpl.h"

#include <wx/app.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The table list on screen is asked again this often.
constexpr int kListPeriodMs = 6000;
constexpr int kNewsStartDelayMs = 500;  // after the first frame
// The table warm-up starts once the lobby's own start has settled.
constexpr int kTableWarmUpDelayMs = 1000;  // after the first frame

enum {
  ID_LIST_TIMER = 1,
  ID_KEEPALIVE_TIMER = 12,
};

// The lobby's buttons: id, label (catalog), skin rectangle, button style.
struct lobby_button_t {
  int id;
  const char* label;
  const char* rect_key;
  const char* style;
};
constexpr std::array<lobby_button_t, 9> kButtons = {{
    {100, wxTRANSLATE("Go to table"), "rect_btn_jointable", "common1"},
    {101, wxTRANSLATE("Join waitlist"), "rect_btn_joinwait", "common1"},
    {103, wxTRANSLATE("Cashier"), "rect_btn_cashier", "common2"},
    {105, wxTRANSLATE("Promotions"), "rect_btn_promo", "common2"},
    {106, wxTRANSLATE("Support"), "rect_btn_support", "common2"},
    {107, wxTRANSLATE("Exit"), "rect_btn_exit", "common2"},
    {108, wxTRANSLATE("Login"), "rect_btn_login", "common2"},
    {109, wxTRANSLATE("Deposit"), "rect_btn_deposit", "common3"},
    {110, wxTRANSLATE("Withdraw"), "rect_btn_withdraw", "common3"},
}};

std::array<uint8_t, 12> machine_addresses()
{
  uint8_t macs[2][6] = {};
  get_mac_addresses(2, macs);
  std::array<uint8_t, 12> out{};
  for (int i = 0; i < 12; ++i) out[size_t(i)] = macs[i / 6][i % 6];
  return out;
}

}  // namespace

wxString get_lobby_background_path() { return skin_get_path("lobbyback.jpg"); }

wxBEGIN_EVENT_TABLE(CDlgLobby, CFrameBase)
  EVT_CLOSE(CDlgLobby::OnClose)
  EVT_SERVER(CDlgLobby::OnServerEvent)
  EVT_TIMER(ID_LIST_TIMER, CDlgLobby::OnListTimer)
  EVT_TIMER(ID_KEEPALIVE_TIMER, CDlgLobby::OnKeepAliveTimer)
  EVT_BUTTON(wxID_ANY, CDlgLobby::OnButton)
  EVT_MENU(CDlgLobby::ID_EXIT, CDlgLobby::OnButton)
wxEND_EVENT_TABLE()

CDlgLobby::CDlgLobby()
    : m_session(*this, [] { return get_tick_count64(); }, machine_addresses),
      m_backlog([] { return int64_t(get_tick_count64()); }, [this] { m_slice_timer.start_once(1); }),
      m_slice_timer([this] { on_slice_end(); }),
      m_list_timer(this, ID_LIST_TIMER),
      m_clock_timer([this] { on_clock_timer(); }),
      m_news_start_timer([this] {
        if (m_news) m_news->start_downloads();
      }),
      m_leave_wait([this] { on_leave_answer_late(); }),
      m_keepalive_timer(this, ID_KEEPALIVE_TIMER)
{
  init_table_map(m_table_map);
  lobby_table_link().set_lobby(&m_session, &m_account, &m_balances);
  lobby_table_link().set_room(this);
  lobby_table_link().set_money(&m_balances, [this](uint64_t id) -> std::optional<hh_tournament_t> {
    const lobby_table_t* t = find_table(id);
    if (!t) return std::nullopt;
    // A tournament's row: "seated" holds the buy-in, "waiting" the fee.
    return hh_tournament_t{id >> 10, (t->flags & 0x08) != 0, t->seated, t->waiting};
  });
  m_tourney_link = make_tourney_link(*this);
  Bind(wxEVT_POKER, &CDlgLobby::OnPokerEvent, this);
  Bind(wxEVT_PAINT, &CDlgLobby::OnFirstPaint, this);
  Bind(wxEVT_ACTIVATE, &CDlgLobby::OnActivate, this);
  Bind(wxEVT_MENU, &CDlgLobby::OnMenu, this);
  Bind(wxEVT_MOTION, &CDlgLobby::OnMenuMouse, this);
  Bind(wxEVT_LEFT_DOWN, &CDlgLobby::OnMenuMouse, this);
  Bind(wxEVT_LEFT_UP, &CDlgLobby::OnMenuMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    debug_print("lobby: mouse capture lost\n");
    m_menu_bar.capture_lost();
    update_menu_cover();
  });
  // Bound last, so the cashier's commands are seen first.
  bind_cashier_commands();
  // A page that no browser could show: the player hears of it (the news
  // may come from the thread that waited for xdg-open).
  set_url_failure_handler([](const std::string& url) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([url] {
      auto* lobby = dynamic_cast<CDlgLobby*>(get_main_frame());
      if (!lobby) return;
      show_message_box(lobby,
                       wxString::Format(_("No web browser could be opened to show this page:\n%s"),
                                        escape_markup(wxString::FromUTF8(url_page_name(url)))),
                       _("Error"), MB_ICON_ERR, cause_t::room);
    });
  });
  // Settings and notes that did not reach the disk (told on the writing
  // thread, once until they are saved again).
  deferred_writes_on_failure([] {
    if (!wxTheApp) return;
    // The cause of this failure, read before a later write can change it.
    const int error = deferred_last_write_error();
    wxTheApp->CallAfter([error] {
      auto* lobby = dynamic_cast<CDlgLobby*>(get_main_frame());
      if (!lobby) return;
      const wxString text = save_failed_text(error);
      debug_print("lobby: a save failed\n");
      debug_print("lobby: told: %s\n", static_cast<const char*>(text.BeforeFirst('\n').utf8_str()));
      show_message_box(lobby, text, _("Error"), MB_ICON_ERR, cause_t::room);
    });
  });
}

// What every table window needs, loaded ahead while the lobby waits (see
// table_warm_up.h): once after the start, and again after a language
// change (its texts and plates are others) while no table is open.
void CDlgLobby::warm_up_tables()
{
  if (!table_windows().empty()) return;
  m_table_warm_up->on_done([this] {
    debug_print("lobby: table warm-up done in %d slices, the longest %.1f ms\n", m_table_warm_up->slices(),
                double(m_table_warm_up->longest_slice_us()) / 1000.0);
  });
  m_table_warm_up->start(kTableWarmUpDelayMs);
}

void CDlgLobby::OnFirstPaint(wxPaintEvent& event)
{
  event.Skip();
  if (m_painted || !backdrop_ready()) return;
  m_painted = true;
  CallAfter([this] {
    debug_print("lobby: first frame painted\n");
    m_first_frame_shown = true;
    // The news and banners are not needed for the first frame, and the
    // first download loads the HTTP library with some thirty others: that
    // waits until the frame has reached the screen and the start's own
    // work (the link to the room) is under way.
    m_news_start_timer.start_once(kNewsStartDelayMs);
    warm_up_tables();
    if (m_progress_pending) {
      m_progress_pending = false;
      if (!m_connected) show_progress();
    }
  });
}

CDlgLobby::~CDlgLobby()
{
  set_url_failure_handler(nullptr);
  deferred_writes_on_failure(nullptr);
  m_cashier->close();
  if (installed_tourney_link() == m_tourney_link.get()) install_tourney_link(nullptr);
  lobby_table_link().set_lobby(nullptr, nullptr);
  lobby_table_link().set_room(nullptr);
  lobby_table_link().set_money(nullptr, {});
  m_list_timer.Stop();
  m_clock_timer.stop();
  m_news_start_timer.stop();
  m_table_warm_up->stop();
  m_leave_wait.stop();
  m_keepalive_timer.Stop();
  m_slice_timer.stop();
  m_backlog.clear();
  m_session.wipe_credentials();
  release_sprite(m_server_time_label);
  release_sprite(m_clock_sprite);
  release_sprite(m_totals_sprite);
  for (auto*& s : m_money_sprites) release_sprite(s);
  for (auto*& s : m_lang_sprites) release_sprite(s);
  for (auto*& s : m_jackpot_sprites) release_sprite(s);
}

void CDlgLobby::release_sprite(CSceneBitmap*& sprite)
{
  if (sprite) sprite->release();
  sprite = nullptr;
}

// --- window set-up ------------------------------------------------------------

bool CDlgLobby::init_background()
{
  // The background, and over it the skin's frame with its transparency.
  set_background_file(get_lobby_background_path());
  set_overlay_file(skin_get_path("lobby_t.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY);
  return true;
}

void CDlgLobby::create_controls()
{
  for (size_t i = 0; i < kButtons.size(); ++i) {
    auto* b = new CImageButton;
    b->Create(this, kButtons[i].id, wxPoint(-1, -1), wxDefaultSize, wxGetTranslation(kButtons[i].label));
    m_buttons[i] = b;
  }
  // Deposit and Withdraw show while logged in.
  m_buttons[7]->Show(false);
  m_buttons[8]->Show(false);
}

void CDlgLobby::layout()
{
  skin_buttons().clear();
  for (size_t i = 0; i < kButtons.size(); ++i) {
    skin_button_t sb;
    sb.key = kButtons[i].rect_key;
    sb.section = "lobby";
    sb.style = kButtons[i].style;
    sb.button = m_buttons[i];
    skin_buttons().push_back(sb);
    m_buttons[i]->SetLabel(wxGetTranslation(kButtons[i].label));
  }
}

void CDlgLobby::post_initialize()
{
  if (get_init_count() == 0) {
    create_lists();
    m_list_timer.Start(kListPeriodMs);
    // Go to table and Join waitlist show once a row is selected.
    m_buttons[0]->Show(false);
    m_buttons[1]->Show(false);
    m_news = std::make_unique<CLobbyNewsPanel>(*this);
    // The banner and the news turn while a table covers the lobby: there
    // they are composed once the lobby shows again.
    follow_sight();
  }
  relabel_lists();
  place_buttons();
  // The language, and with it the fonts, may have changed.
  m_counting_texts.clear();
  m_text_styles.clear();
  m_clock_minute = INT64_MIN;
  update_money_panel();
  update_title();
  update_totals();
  update_server_time_label();
  update_clock();
  create_language_labels();
  update_menus();
  update_jackpot_panel(m_jackpot_shown, true);
  m_news->initialize(get_init_count() == 0, m_first_frame_shown);
}

// --- sprites of the panels ------------------------------------------------------

void CDlgLobby::show_text(CSceneBitmap*& sprite, const wxString& text, const wxString& style, const wxPoint& pos,
                          int align, bool counting)
{
  // The same text in the same style at the same place is the picture on
  // show already: nothing is drawn again (the clock asks twice a second).
  const CMyScene& scene = get_scene();
  const wxString key = wxString::Format("%s\n%d,%d,%d\n%d/%d\n", style, pos.x, pos.y, align,
                                        scene.scale_numerator(), scene.scale_denominator()) + text;
  if (sprite && sprite->is_visible() && sprite->content_key() == key) return;
  if (text.empty()) {
    release_sprite(sprite);
    return;
  }
  auto* fresh = new CSceneBitmap(&get_scene());
  text_style_t st = panel_style(style);
  if (counting)
    render_counting_text(m_counting_texts, fresh, text, st);
  else
    render_text(fresh, false, text, st);
  fresh->content_key() = key;
  fresh->set_layer(LAYER_PANELS);
  const int w = fresh->unscale(fresh->width());
  const int h = fresh->unscale(fresh->height());
  const int x = align == 1 ? pos.x - w : align == 2 ? pos.x - w / 2 : pos.x;
  // The old picture goes and the new one comes in one composition (a
  // countdown changes every second).
  fresh->place_at(x, pos.y - h / 2);
  get_scene().replace(sprite, fresh, true);
  release_sprite(sprite);
  sprite = fresh;
}

const text_style_t& CDlgLobby::panel_style(const wxString& name)
{
  auto found = m_text_styles.find(name);
  if (found == m_text_styles.end()) found = m_text_styles.emplace(name, text_style_t(name)).first;
  return found->second;
}

void CDlgLobby::update_money_panel()
{
  m_cashier->refresh();
  const std::vector<wxString> lines = money_panel_lines(m_balances, is_logged_in(), points_label);
  static const char* const keys[5] = {"pos_cashier", "pos_money1", "pos_money2", "pos_money3", "pos_money4"};
  for (size_t i = 0; i < m_money_sprites.size(); ++i) {
    const wxString text = i < lines.size() ? lines[i] : wxString();
    show_text(m_money_sprites[i], text, i == 0 ? "lobby_cashier" : "lobby_money",
              skin_pos("lobby", keys[i], wxPoint(0, 0)), 0);
  }
}

void CDlgLobby::update_totals()
{
  show_text(m_totals_sprite, totals_text(m_active_tables, m_players_connected), "total",
            skin_pos("lobby", "pos_total", wxPoint(0, 0)), 0);
}

void CDlgLobby::update_server_time_label()
{
  show_text(m_server_time_label, _("Server time:"), "server_time", skin_pos("lobby", "pos_server_time", wxPoint(0, 0)),
            1);
}

void CDlgLobby::update_clock()
{
  if (!m_clock.running()) return;
  const auto now = std::time_t(get_server_time());
  // Time zones are whole minutes: within one the text stays as it is.
  if (m_clock_sprite && m_clock_sprite->is_visible() && int64_t(now / 60) == m_clock_minute) return;
  m_clock_minute = int64_t(now / 60);
  const wxString text = clock_text(now);
  show_text(m_clock_sprite, text, "ost", skin_pos("lobby", "pos_official_time", wxPoint(0, 0)), 0, true);
}

void CDlgLobby::get_money(money_t& real_money, money_t& tourney_money, int32_t& points) const
{
  real_money = m_balances.real_money;
  tourney_money = m_balances.tourney_money;
  points = int32_t(m_balances.points);
}

void CDlgLobby::OnActivate(wxActivateEvent& event)
{
  event.Skip();
  if (m_closing) return;
  if (event.GetActive()) {
    m_list_timer.Start(kListPeriodMs);
    debug_print("lobby: activated; list %d asked\n", current_list());
    request_table_list(current_list());
  } else {
    if (!get_option(kOptAlwaysRefresh)) m_list_timer.Stop();
    debug_print("lobby: deactivated; list refresh %s\n", m_list_timer.IsRunning() ? "continues" : "paused");
  }
}

void CDlgLobby::show_login(uint64_t window_id)
{
  wxPokerEvent show(POKER_EVT_SHOW_LOGIN);
  show.resize_blob(int(sizeof window_id));
  std::memcpy(show.get_blob(), &window_id, sizeof window_id);
  wxQueueEvent(this, show.Clone());
}

void CDlgLobby::table_window_closed(CTableTmpl* window)
{
  if (!window) return;
  front_after_closing(window->get_id());
  unregister_table_window(window);
}

void CDlgLobby::front_after_closing(uint64_t id)
{
  if (m_closing) return;
  const uint64_t front =
      front_after_close(id, [id](uint64_t other) { return other != id && find_table_window(other) != nullptr; });
  auto* tourney = dynamic_cast<CTableTmpl*>(front ? find_table_window(front) : nullptr);
  debug_print("lobby: window %llX closed; %s to the front\n", static_cast<unsigned long long>(id),
              tourney ? "its tourney" : "the lobby");
  if (tourney) tourney->bring_to_front(cause_t::room);
  else bring_to_front(cause_t::room);
}

int32_t CDlgLobby::get_server_time() const { return m_clock.get_server_time(get_tick_count64()); }

bool CDlgLobby::get_opt_notify_my_turn() const { return settings_get_option("opt_notify_my_turn"); }

bool CDlgLobby::get_opt_show_chat_cards() const { return settings_get_option("opt_show_chat_cards"); }

void CDlgLobby::update_title()
{
  SetTitle(lobby_title(display_name, is_logged_in(), get_login_name()));
}

void CDlgLobby::update_menus()
{
  const bool in = is_logged_in() && !m_relogin_pending;
  update_menu_items(in);
  // Login (108) while logged out; Cashier (103), Support (106), Deposit and
  // Withdraw while in.
  for (size_t i = 0; i < kButtons.size(); ++i) {
    CImageButton* b = m_buttons[i];
    if (!b) continue;
    switch (kButtons[i].id) {
    case 108: b->Enable(!in); break;
    case 103:
    case 106: b->Enable(in); break;
    case 109:
    case 110: b->Show(in); break;
    default: break;
    }
  }
}

lobby_table_t* CDlgLobby::find_table(uint64_t id) { return m_table_map.find(id); }

// --- dispatch ---------------------------------------------------------------------

CDlgLobby::handler_t CDlgLobby::handler_for(int msg)
{
  static const std::unordered_map<int, handler_t> handlers = {
      {MSG_VERSION, &CDlgLobby::OnSrv_Version},
      {MSG_USER_LIST, &CDlgLobby::OnSrv_UserList},
      {MSG_BALANCE_UPDATE, &CDlgLobby::OnSrv_BalanceUpdate},
      {MSG_LOGIN_OK, &CDlgLobby::OnSrv_LoginOk},
      {MSG_TABLE_LIST, &CDlgLobby::OnSrv_TableList},
      {MSG_BALANCE, &CDlgLobby::OnSrv_Balance},
      {MSG_PLAY_CHIPS_ADDED, &CDlgLobby::OnSrv_PlayChipsAdded},
      {MSG_TOURNEY_INFO, &CDlgLobby::OnSrv_TourneyInfo},
      {MSG_VERIFY_EMAIL_RESULT, &CDlgLobby::OnSrv_VerifyEmail},
      {MSG_FORGOT_PASSWORD, &CDlgLobby::OnSrv_ForgotPassword},
      {MSG_HIGH_HAND, &CDlgLobby::OnSrv_HighHand},
      {MSG_TOURNEY_SEATING, &CDlgLobby::OnSrv_TourneySeating},
      {MSG_BALANCE_DELTA, &CDlgLobby::OnSrv_BalanceDelta},
      {MSG_BROADCAST, &CDlgLobby::OnSrv_Broadcast},
      {MSG_ENROLLED_TOURNEYS, &CDlgLobby::OnSrv_EnrolledTourneys},
      {MSG_MAINTENANCE, &CDlgLobby::OnSrv_Maintenance},
      {MSG_DUPLICATE_ACCOUNT, &CDlgLobby::OnSrv_DuplicateAccount},
      {MSG_ACCOUNT_FLAGS, &CDlgLobby::OnSrv_AccountFlags},
      {MSG_PING, &CDlgLobby::OnSrv_Ping},
      {MSG_BOUNTY_WON, &CDlgLobby::OnSrv_BountyWon},
      {MSG_BONUS_RECEIVED, &CDlgLobby::OnSrv_BonusReceived},
      {MSG_LOGIN_FAILED, &CDlgLobby::OnSrv_LoginFailed},
      {MSG_SHOW_TABLE, &CDlgLobby::OnSrv_ShowTable},
      {MSG_ACCOUNT_DATA_ERROR, &CDlgLobby::OnSrv_AccountDataError},
      {MSG_PLAY_CHIPS_REFUSED, &CDlgLobby::OnSrv_PlayChipsRefused},
      {MSG_VERIFY_EMAIL_FAILED, &CDlgLobby::OnSrv_VerifyEmail},
      {MSG_IP_BLOCKED, &CDlgLobby::OnSrv_IPBlocked},
  };
  const auto it = handlers.find(msg);
  return it == handlers.end() ? nullptr : it->second;
}

// Every record of the game server, in arrival order (connection thread ->
// main frame gate -> here).
void CDlgLobby::OnServerEvent(wxServerEvent& event)
{
  // A burst is handled in slices, so that the window manager's pings and
  // the player's input are answered between them.
  if (m_backlog.take_now())
    handle_record(event);
  else
    m_backlog.defer(event);
}

void CDlgLobby::on_slice_end()
{
  m_backlog.slice_end([this](wxEvent& event) {
    if (auto* record = dynamic_cast<wxServerEvent*>(&event))
      handle_record(*record);
    else if (auto* notice = dynamic_cast<wxPokerEvent*>(&event))
      handle_notice(*notice);
  });
}

void CDlgLobby::handle_record(wxServerEvent& event)
{
  reset_silence_counter();
  // The keep-alive timer is armed again once the record is handled: the
  // reset put its next decision later, a login refusal may wait for a retry.
  struct rearm_t {
    CDlgLobby& lobby;
    ~rearm_t() { lobby.schedule_keep_alive(); }
  } rearm{*this};
  const tableEventOut* rec = event.get_record();
  const int msg = int(uint32_t(rec->w[0]) & ~kPayloadFlag);
  ++m_records;
  debug_print("lobby: record %d\n", msg);
  // Record 1043 of a cash table carries the player's money in play and
  // points, whoever handles it.
  if (msg == MSG_HAND_END) {
    if (const auto b = hand_end_balances(*rec)) {
      m_balances.in_play = b->in_play;
      m_balances.points = b->points;
      update_money_panel();
    }
  }
  // Tournament records: 1064 opens a tournament window, 1072 teaches the
  // table cache and goes on with 67 to the window of the table's tourney.
  if (!find_waiter(msg) && route_tourney_record(event)) return;
  const route_t route = route_record(*rec);
  switch (route.kind) {
  case route_kind_t::waiter:
    if (CDlgBase* waiter = find_waiter(msg)) waiter->GetEventHandler()->ProcessEvent(event);
    break;
  case route_kind_t::handler:
    if (handler_t h = handler_for(msg)) {
      (this->*h)(*rec, event.get_payload(), uint32_t(event.get_payload_size()));
    } else if (!relay_room_record(*rec, event.get_payload(), uint32_t(event.get_payload_size())) &&
               !relay_cashier_record(*rec, event.get_payload(), uint32_t(event.get_payload_size()))) {
      debug_print("lobby: record %d dropped\n", msg);
    }
    break;
  case route_kind_t::tourney_users:
    if (route.window_open) enqueue_to(route.target, event);
    break;
  case route_kind_t::window:
    // A join confirmed for an open window enables it before the snapshot.
    if (msg == MSG_JOIN_OK) OnSrv_JoinOk(*rec, event.get_payload(), uint32_t(event.get_payload_size()));
    enqueue_to(route.target, event);
    break;
  case route_kind_t::open_table_window:
    // The first snapshot of a table (ring or tournament) opens its window,
    // which stays hidden until it has read the snapshot. Its backdrop is
    // decoded meanwhile.
    {
      preload_table_backdrop(event.get_payload(), size_t(std::max(event.get_payload_size(), 0)));
      // The window loads what it needs itself, and the rest of the warm-up
      // would only take turns from its opening.
      if (m_table_warm_up->running()) {
        m_table_warm_up->stop();
        debug_print("lobby: table warm-up stopped\n");
      }
      auto* table = new CDlgTabl(route.target, lobby_table_link(), take_opening_cause(route.target));
      if (table->Create(nullptr)) {
        register_table_window(table);
        debug_print("lobby: table window %llX opened\n", static_cast<unsigned long long>(route.target));
        table->enqueue(event);
      } else {
        table->Destroy();
      }
    }
    break;
  case route_kind_t::open_tourney_window:
    // Tournament windows open through the tourney routing above.
    debug_print("lobby: no window for record %d of %llX\n", msg, static_cast<unsigned long long>(route.target));
    break;
  case route_kind_t::drop: break;
  }
}

void CDlgLobby::enqueue_to(uint64_t id, const wxMyEventBase& event)
{
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(id))) window->enqueue(event);
}

void CDlgLobby::OnPokerEvent(wxPokerEvent& event)
{
  const int code = event.get_code();
  // The link's notices keep their place among the records that wait.
  if ((code == POKER_EVT_CONNECTED || code == POKER_EVT_DISCONNECTED) && !m_backlog.empty()) {
    m_backlog.defer(event);
    return;
  }
  handle_notice(event);
}

void CDlgLobby::handle_notice(wxPokerEvent& event)
{
  switch (event.get_code()) {
  case POKER_EVT_CONNECTED: OnConnected(); break;
  case POKER_EVT_DISCONNECTED: OnDisconnected(); break;
  case POKER_EVT_SHOW_LOGIN: OnShowLogin(event); break;
  case POKER_EVT_DIE_NOW: OnDieNow(); break;
  case POKER_EVT_MODAL_DONE:
    // A deferred exit: ask again now that no dialog of the lobby runs.
    if (notify_at_zero()) request_close();
    break;
  default: event.Skip(); break;
  }
}

void CDlgLobby::send(const tableEventIn& header, const std::vector<uint8_t>& payload)
{
  connect_send(&header, payload.empty() ? nullptr : payload.data(), int(payload.size()));
}

CMyBase* CDlgLobby::owner_for(uint64_t table_id)
{
  if (table_id != 0)
    if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(table_id))) return window;
  return this;
}

void CDlgLobby::error_box(const wxString& text, cause_t cause, uint64_t owner)
{
  my_message_box(owner_for(owner), text, _("Error"), MB_ICON_ERR, cause);
}

void CDlgLobby::OnButton(wxCommandEvent& event)
{
  switch (event.GetId()) {
  case ID_EXIT: request_close(); break;
  case ID_LOGIN: request_login(); break;
  case 100: join_table(); break;
  case 101: OnBtnJoinWaitList(); break;
  case 106: m_cashier->contact_support(); break;
  default: event.Skip(); break;
  }
}

// --- windows ----------------------------------------------------------------------

void CDlgLobby::open_table(uint64_t id) { open_table_for(id, cause_t::player); }

void CDlgLobby::open_table_for(uint64_t id, cause_t cause)
{
  switch (open_table_action(id, find_table_window(id) != nullptr)) {
  case open_table_action_t::nothing: break;
  case open_table_action_t::bring_to_front:
    if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(id))) window->bring_to_front(cause);
    break;
  case open_table_action_t::send_join:
    if (cause == cause_t::player) note_player_opens(id);
    send(join_table_record(id), {});
    break;
  }
}

void CDlgLobby::rejoin_tables()
{
  for (const auto* node = table_windows().first(); node; node = node->next)
    send(join_table_record(node->data->get_id()), {});
}

// Record 1021 (MSG_JOIN_OK): words 1-2 the table id; the snapshot follows
// in the payload for the table window.
void CDlgLobby::OnSrv_JoinOk(const tableEventOut& h, const char*, uint32_t)
{
  // Only the window order enables it: a box over it keeps it disabled.
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(h.id()))) order_enable(*window);
}

// Record 1064 (MSG_TOURNEY_INFO): words 1-2 the tournament id.
void CDlgLobby::OnSrv_TourneyInfo(const tableEventOut&, const char*, uint32_t) {}

// Record 20049 (MSG_SHOW_TABLE): words 1-2 the window to show.
void CDlgLobby::OnSrv_ShowTable(const tableEventOut& h, const char*, uint32_t)
{
  if (auto* window = dynamic_cast<CTableTmpl*>(find_table_window(h.id()))) window->Show(true);
}

// Record 1129 (MSG_MAINTENANCE): no words read.
void CDlgLobby::OnSrv_Maintenance(const tableEventOut&, const char*, uint32_t)
{
  for (const auto* node = table_windows().first(); node; node = node->next)
    if (auto* window = dynamic_cast<CTableTmpl*>(node->data)) window->set_maintenance(true);
}
