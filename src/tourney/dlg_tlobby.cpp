/*
 * Carries one tournament window from server records to lists, drawn lines and requests. A record
 * reaches OnServerEvent, m_state turns it into a set of effects, and carry_out applies them:
 * sending requests, refilling the lists, redrawing panels, starting timers. Clicks, list
 * selections and timer ticks take the other way, asking m_state or its parts what to do and
 * passing a request header to send(). The state must have applied the constructor's payload in the
 * first post_initialize before the window is shown. Closing is put off while a modal child is
 * open, and m_closing then shuts out later records and ticks.
 */
#include "tourney/dlg_tlobby.h"
#include "ui/window_cascade.h"

#include "common/debug.h"
#include "common/money_text.h"
#include "controls/list_compare.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/msg_box.h"
#include "controls/static_text.h"
#include "net/connection.h"
#include "net/msg_ids.h"
#include "net/timer_thread.h"
#include "app/backend_address.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "tourney/tourney_lobby_link.h"
#include "tourney/tourney_texts.h"
#include "ui/markup.h"
#include "ui/render_text.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/intl.h>

#include <cinttypes>
#include <vector>

namespace {

const char kSection[] = "tourney_lobby";
const wxColour kPanelText(230, 230, 230);

// The cache for windows made without a lobby (tests of single windows).
CTableUsersCache& fallback_cache()
{
  // Built at the first call and shared by every window that finds no lobby, so such windows see
  // each other's entries.
  static CTableUsersCache cache;
  return cache;
}

CTableUsersCache& lobby_cache()
{
  // The lobby is looked up at each call. The constructor hands the result to m_state, while
  // show_table_players asks again each time.
  CTourneyLobby* lobby = tourney_lobby();
  return lobby ? lobby->get_table_users_cache() : fallback_cache();
}

tableEventIn request(int msg, uint64_t id, int32_t w3 = 0)
{
  // w[0] carries the message and w[3] one optional argument, such as the user looked for in
  // MSG_FIND_TUSER. The id may be a tourney's or a table's, depending on the message.
  tableEventIn h;
  h.w[0] = msg;
  h.set_id(id);
  h.w[3] = w3;
  return h;
}

// The panels' text style: light text on the window's dark ground.
text_style_t panel_style()
{
  // No maximum width is set here: the prize panel uses the style as it is, and the note panel adds
  // its own.
  text_style_t style;
  style.col = kPanelText;
  style.fface = "Arial";
  style.height = 12;
  style.weight = wxFONTWEIGHT_NORMAL;
  style.hspace = 2;
  style.vspace = 2;
  style.spacing_in_pixels = true;
  style.only_text = true;
  return style;
}

std::vector<wxString> table_titles()
{
  // Built at each call rather than kept, so that _() translates into the language in force;
  // post_initialize calls this again after a language change.
  return {_("Table #"), _("Players"), _("Min chips"), _("Max chips")};
}
// TRANSLATORS: a narrow column of chip counts (about 40 px): abbreviate.
wxString chips_column() { return wxGETTEXT_IN_CONTEXT("narrow column", "Chips"); }
std::vector<wxString> table_player_titles() { return {_("Player"), chips_column()}; }
std::vector<wxString> player_titles() { return {_("Player"), chips_column(), _("Rank")}; }

std::vector<tlist_column_t> columns(const std::vector<wxString>& titles, std::initializer_list<int> weights,
                                    std::initializer_list<int> aligns)
{
  // The titles set the number of columns. Both other lists are walked in step without an end test,
  // so they need at least as many entries as there are titles.
  std::vector<tlist_column_t> out;
  auto w = weights.begin();
  auto a = aligns.begin();
  for (const wxString& t : titles) out.push_back({t, *w++, *a++});
  return out;
}

std::optional<int32_t> as_user_id(std::optional<uint64_t> id)
{
  // Reverses the widening in mirror_players, where a signed user id becomes a 64-bit row id. An id
  // of -5 is stored as 0xFFFFFFFFFFFFFFFB; its low 32 bits, 0xFFFFFFFB, read as signed give -5
  // again. No selection stays no selection.
  if (!id) return std::nullopt;
  return int32_t(uint32_t(*id));
}

}  // namespace

wxString tourney_window_title(uint64_t tourney_id)
{
  // The low ten bits of the id are not part of the number: 5120 (5 * 1024) gives "Tourney #5
  // Lobby". The number is formatted on its own, so translators see a plain %1$s whatever the
  // platform's 64-bit format is.
  return wxString::Format(_("Tourney #%1$s Lobby"), wxString::Format("%" PRIu64, tourney_id >> 10));
}

CDlgTLobby::CDlgTLobby(uint64_t tourney_id, const void* payload, size_t size, cause_t cause)
    : CTableTmpl(tourney_id, cause),
      m_state(tourney_id, lobby_cache()),
      m_info_payload(payload),
      m_info_size(size),
      m_tables_timer(this, ID_TLOBBY_TABLES_TIMER),
      m_chunk_timer(this, ID_TLOBBY_CHUNK_TIMER),
      m_refresh_timer(this, ID_TLOBBY_REFRESH_TIMER)
{
  // One handler per event kind serves the whole window. Button events travel up from the children,
  // and all three timers name this window as owner, so OnButton and OnTimer tell the sources apart
  // by id. The controls do not exist yet; create_controls makes them.
  Bind(wxEVT_SERVER, &CDlgTLobby::OnServerEvent, this);
  Bind(wxEVT_POKER, &CDlgTLobby::OnPokerEvent, this);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgTLobby::OnClose, this);
  Bind(wxEVT_BUTTON, &CDlgTLobby::OnButton, this);
  Bind(wxEVT_TIMER, &CDlgTLobby::OnTimer, this);
  Bind(wxEVT_ACTIVATE, &CDlgTLobby::OnActivate, this);
}

CDlgTLobby::~CDlgTLobby()
{
  m_tables_timer.Stop();
  m_chunk_timer.Stop();
  m_refresh_timer.Stop();
  // Nothing may be handed to a window being destroyed.
  queue().stop();
  // The sprites, lists and groups go here, while the base class part of the window, and with it
  // get_scene(), still exists.
  release_panel_sprites();
  m_table_list.reset();
  m_table_player_list.reset();
  m_player_list.reset();
  m_group1.reset();
  m_group2.reset();
  m_group3.reset();
  m_note_group.reset();
}

// --- initialisation ------------------------------------------------------------

bool CDlgTLobby::init_background()
{
  set_background_file(skin_get_path("tlobbyback.png"));
  set_overlay_file(skin_get_path("tlobby.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY);
  return true;
}

void CDlgTLobby::create_controls()
{
  // The buttons are children of the window, which deletes them, so the members are plain pointers.
  // They start without place or caption: layout() names their skin rectangles and post_initialize
  // sets the texts.
  auto button = [this](int id) {
    auto* b = new CImageButton;
    b->Create(this, id, wxDefaultPosition, wxDefaultSize, wxString());
    return b;
  };
  m_main_button = button(ID_TLOBBY_MAIN);
  m_observe_button = button(ID_TLOBBY_OBSERVE);
  m_prize_up_button = button(ID_TLOBBY_PRIZE_UP);
  m_prize_down_button = button(ID_TLOBBY_PRIZE_DOWN);

  const wxRect none(0, 0, 0, 0);
  m_table_list = make_tourney_list(
      *this, {ID_TLOBBY_TABLES, skin_rect(kSection, "rect_table_list", none), true,
              columns(table_titles(), {25, 21, 25, 25},
                      {TLIST_ALIGN_LEFT, TLIST_ALIGN_CENTRE, TLIST_ALIGN_RIGHT, TLIST_ALIGN_RIGHT})});
  m_table_player_list = make_tourney_list(
      *this, {ID_TLOBBY_TABLE_PLAYERS, skin_rect(kSection, "rect_player_list", none), false,
              columns(table_player_titles(), {62, 40}, {TLIST_ALIGN_LEFT, TLIST_ALIGN_RIGHT})});
  // The rank column, sorted, holds its title beside the sort arrow in
  // every language ("Място").
  m_player_list = make_tourney_list(
      *this, {ID_TLOBBY_PLAYERS, skin_rect(kSection, "rect_finished_list", none), true,
              columns(player_titles(), {56, 40, 46}, {TLIST_ALIGN_LEFT, TLIST_ALIGN_CENTRE, TLIST_ALIGN_RIGHT})});
  // Column 2 is the rank. Its order comes from the sort value that mirror_players supplies, not
  // from the rank's text.
  m_player_list->set_sort(2, true);
  // The callbacks capture this. The lists are owned by the window and reset in its destructor, so
  // they do not outlast what they call.
  m_table_list->on_selected = [this] { on_table_selected(); };
  m_table_list->on_activated = [this] { on_table_activated(); };
  m_player_list->on_selected = [this] { on_player_selected(); };
  m_player_list->on_activated = [this] { on_player_activated(); };

  // These two repeat. The chunk timer is not started here: carry_out starts it for a single tick
  // whenever the state asks for it.
  m_tables_timer.Start(15000);
  m_refresh_timer.Start(10000);
}

void CDlgTLobby::layout()
{
  skin_buttons().push_back({"rect_btn_login", kSection, 0, "common2", m_main_button});
  skin_buttons().push_back({"rect_btn_observe", kSection, 0, "common2", m_observe_button});
  skin_buttons().push_back({"rect_btn_up", kSection, 0, "up", m_prize_up_button});
  skin_buttons().push_back({"rect_btn_down", kSection, 0, "down", m_prize_down_button});
}

void CDlgTLobby::post_initialize()
{
  // A language change initialises the window again. The record, the first Show() and the placing
  // belong to the first run only; frames, texts and the main button are done each time.
  const bool first = get_init_count() == 0;
  // 1. The frames of the four groups; they are drawn anew at every
  // initialisation.
  auto group = [this](std::unique_ptr<CMyStaticGroup>& g, const char* key) {
    g = std::make_unique<CMyStaticGroup>(&get_scene());
    g->set_style("grouptext", false, true);
    const wxRect r = skin_rect(kSection, key, wxRect(0, 0, 0, 0));
    // A skin without this key gives an empty rectangle; the group object then exists but no frame
    // is created for it.
    if (r.width > 0 && r.height > 0) {
      g->Create(this, wxID_ANY, r.GetPosition(), r.GetSize(), wxString(), 0, "staticGroup");
      g->Show(true);
    }
  };
  group(m_group1, "rect_grp1");
  group(m_group2, "rect_grp2");
  group(m_group3, "rect_grp3");
  group(m_note_group, "rect_note");
  m_prize_rows = skin_int(kSection, "cnt_grp3", 0);

  // 2. The received record, once.
  if (first) {
    // Hidden before the effects are carried out, because they may select the first table, and that
    // selection shows the button again. Hiding it afterwards would undo this.
    m_observe_button->Hide();
    tourney_effects_t fx = m_state.apply_tourney_info(m_info_payload, m_info_size, true, context());
    m_info_payload = nullptr;  // the lobby's event is gone after the constructor's caller returns
    m_info_size = 0;
    // Must be set before carry_out, which ignores a show_window effect until the first record has
    // been applied.
    m_first_applied = true;
    carry_out(std::move(fx));
  }

  // 3. Texts.
  m_prize_up_button->SetLabel(wxString());
  m_prize_down_button->SetLabel(wxString());
  // Only a starting caption. It overwrites whatever the effects above have set, so the rule below
  // has to run after it to put the right label and visibility back.
  m_main_button->SetLabel(_("Login"));
  m_observe_button->SetLabel(_("Observe table"));
  m_table_list->set_column_titles(table_titles());
  m_table_player_list->set_column_titles(table_player_titles());
  m_player_list->set_column_titles(player_titles());
  m_table_list->init_scroll_bar();
  m_table_player_list->init_scroll_bar();
  m_player_list->init_scroll_bar();

  // 4.-6. Buttons, the main button by the initialisation rule, the title.
  place_buttons();
  CTourneyLobby* lobby = tourney_lobby();
  const bool logged_in = lobby && lobby->is_logged_in();
  const tourney_info_t& info = m_state.info();
  set_main_button(main_button_rule(
      main_button_rule_t::window_init,
      {logged_in, m_state.users().is_registered(), info.state, info.flags,
       m_state.users().player_still_in(logged_in, lobby ? lobby->get_user_id() : 0)}));
  SetTitle(tourney_window_title(get_id()));

  // 7. Shown once, in the middle of the display; cascaded past the other
  // tournament windows standing there.
  if (first) {
    Show();
    // GetFromWindow finds no display when the window lies outside all of them; display 0 is used
    // then.
    const wxRect area = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                      ? 0u
                                      : unsigned(wxDisplay::GetFromWindow(this)))
                            .GetGeometry();
    // Collects the corners of the other visible tournament windows. This window is left out, or it
    // would be made to avoid its own position.
    std::vector<wxPoint> taken;
    for (wxWindow* w : wxTopLevelWindows)
      if (w != this && w->IsShown() && dynamic_cast<CDlgTLobby*>(w)) taken.push_back(w->GetPosition());
    Move(cascade_position(area, GetSize(), taken));
    Update();
  }
}

// --- records ---------------------------------------------------------------------

tourney_context_t CDlgTLobby::context() const
{
  // Taken afresh for each record, so a login or a new sort order counts from the next record on.
  // Without a login the name and id keep their defaults; before the list exists the sort column is
  // -1.
  tourney_context_t ctx;
  if (CTourneyLobby* lobby = tourney_lobby(); lobby && lobby->is_logged_in()) {
    ctx.logged_in = true;
    ctx.own_name = lobby->get_login_name();
    ctx.user_id = lobby->get_user_id();
  }
  ctx.sort_column = m_table_list ? m_table_list->sort_column() : -1;
  return ctx;
}

void CDlgTLobby::send(const tableEventIn& header, const std::vector<uint8_t>& payload)
{
  // An empty payload goes out as a null pointer with size 0.
  connect_send(&header, payload.empty() ? nullptr : payload.data(), int(payload.size()));
}

void CDlgTLobby::OnServerEvent(wxServerEvent& event)
{
  const tableEventOut* rec = event.get_record();
  // While closing, records are dropped unread, but they still go through done() below so the queue
  // gets its event back.
  if (rec && !m_closing) {
    tourney_effects_t fx = m_state.on_record(*rec, event.get_payload(), size_t(event.get_payload_size()), context());
    if (!fx.handled) debug_print("tourney lobby: record %d ignored\n", rec->msg());
    carry_out(std::move(fx));
  }
  // Handled or not, the queue may hand over the next record.
  queue().done(event);
}

void CDlgTLobby::carry_out(tourney_effects_t fx)
{
  // The order matters. Lists are refilled before a found table is looked up in them. An explicit
  // main_button effect comes after render_tourney_info, which may set the button itself, so the
  // effect wins. The failure box comes last because it blocks until the player answers, and
  // everything else should be on screen by then.
  for (const tourney_request_t& r : fx.send) send(r.header, r.payload);
  if (fx.players_changed) mirror_players();
  if (fx.tables_reset) mirror_tables();
  if (fx.tables) {
    mirror_tables();
    // With no tables left there is no selection, so on_table_selected takes its empty branch and
    // hides the observe button.
    if (m_table_list->rows().empty()) {
      m_table_player_list->set_rows({});
      on_table_selected();
    } else if (!m_table_list->selected_id()) {
      m_table_list->select_row(0);  // its selection asks for the table's players
    }
  }
  if (fx.show_table_players) {
    // The player may have moved to another table since the request was sent; players of a table no
    // longer selected are not drawn.
    const std::optional<uint64_t> selected = m_table_list->selected_id();
    if (selected && *selected == *fx.show_table_players) show_table_players(*selected);
  }
  // A single tick after one second. OnTimer then sends at most one chunk request, and a later
  // record's effects can start the timer again, which spaces the chunks out.
  if (fx.start_chunk_timer) m_chunk_timer.StartOnce(1000);
  if (fx.start_refresh_timer) m_refresh_timer.Start(10000);
  if (fx.stop_refresh_timer) m_refresh_timer.Stop();
  if (fx.render_info) render_tourney_info();
  if (fx.render_note) render_note_panel();
  if (fx.render_prizes) render_prize_panel();
  if (fx.main_button) set_main_button(*fx.main_button);
  if (fx.update_tlist_forced) update_tlist(true);
  if (fx.found_table) on_found_table(*fx.found_table);
  if (fx.show_window && m_first_applied) {
    Show();
    Refresh(true);
    Update();
  }
  if (fx.register_failed)
    my_message_box(this, _("Registration to this tournament has failed!"), _("Error"), 516, cause_t::player);
}

// --- lists -----------------------------------------------------------------------

void CDlgTLobby::mirror_players()
{
  // The row id is the user id widened with its sign, to be narrowed again by as_user_id. Chips and
  // rank share one sort value, so both columns order the players by the same key.
  std::vector<tlist_row_t> rows;
  const auto& src = m_state.users().rows();
  rows.reserve(src.size());
  for (const tplayer_row_t& r : src)
    rows.push_back({uint64_t(int64_t(r.user_id)), {r.label, r.chips_text, r.rank_text}, {0, r.sort, r.sort}, r.group, 0});
  m_player_list->set_rows(std::move(rows));
}

void CDlgTLobby::mirror_tables()
{
  std::vector<tlist_row_t> rows;
  for (const ttable_row_t& t : m_state.tables().rows()) {
    // The table's number is the low ten bits of its id: 5123 is 5 * 1024 + 3, hence table 3. It
    // serves as the sort value behind the label.
    const int number = int(t.table_id & 0x3ff);
    rows.push_back({t.table_id,
                    {t.label, number_text(t.players), number_text(t.min_chips), number_text(t.max_chips)},
                    // Values, not texts: a grouped number reads "1.500" or "1 500".
                    {number, list_sort_value(t.players), list_sort_value(t.min_chips), list_sort_value(t.max_chips)},
                    0,
                    0});
  }
  m_table_list->set_rows(std::move(rows));
}

void CDlgTLobby::show_table_players(uint64_t table_id)
{
  const tourney_table_users_t entry = lobby_cache().get_table_users(table_id);
  // Row ids here are plain positions, 0, 1, 2 and so on, not user ids, so they must not be passed
  // to as_user_id or sent to the server.
  std::vector<tlist_row_t> rows;
  for (const table_player_row_t& r : table_player_rows(entry))
    rows.push_back({uint64_t(rows.size()), {r.name, r.chips}, {0, r.sort}, r.group, r.data});
  m_table_player_list->set_rows(std::move(rows));
  const wxString& wanted = m_state.find().find_user_name();
  if (!wanted.empty()) {
    // The cells hold escaped text, so the wanted name is escaped the same way before comparing; a
    // name containing a mark-up character would not match otherwise.
    const wxString shown = escape_markup(wanted);
    const auto& shown_rows = m_table_player_list->rows();
    for (size_t i = 0; i < shown_rows.size(); ++i)
      if (shown_rows[i].group == 0 && !shown_rows[i].cells.empty() && shown_rows[i].cells[0] == shown) {
        // The name is cleared once found, so later refreshes of the same table do not pull the
        // selection back to this player. If it is not found it stays, and the next call tries
        // again.
        m_state.find().clear_find_user_name();
        m_table_player_list->select_row(int(i));
        break;
      }
  }
}

void CDlgTLobby::update_tlist(bool forced)
{
  // Only a forced call is sure of being treated as such; for the others the throttle weighs
  // whether the window is active and the time. The player list is asked for here only when
  // rusers_done() holds; the chunk and refresh timers send their own requests for it.
  if (!m_throttle.should_update(forced, IsActive(), get_tick_count64())) return;
  send(request(MSG_TOURNEY_TABLES, get_id()));
  if (m_state.users().rusers_done()) send(request(MSG_GET_TUSER_LIST, get_id()));
}

void CDlgTLobby::on_table_selected()
{
  // Also called directly, by carry_out and OnActivate, not just by the list. The pointers are
  // tested because a selection may be reported before all controls exist.
  const std::optional<uint64_t> id = m_table_list ? m_table_list->selected_id() : std::nullopt;
  if (!id) {
    if (m_table_player_list) m_table_player_list->set_rows({});
    if (m_observe_button) m_observe_button->Hide();
    return;
  }
  // Cached players are shown at once, then fresh ones are requested. The request carries the
  // table's id, not the tourney's, and the answer returns through the show_table_players effect.
  show_table_players(*id);
  send(request(MSG_USER_LIST, *id));
  m_observe_button->Show();
}

void CDlgTLobby::on_table_activated()
{
  const std::optional<uint64_t> id = m_table_list->selected_id();
  if (!id) return;
  if (CTourneyLobby* lobby = tourney_lobby()) lobby->open_table(*id);
}

void CDlgTLobby::on_player_selected()
{
  // m_state.find() decides whether a search is needed and remembers it. The answer comes back as
  // found_table and ends in on_found_table.
  if (auto user = m_state.find().on_player_selected(as_user_id(m_player_list->selected_id()), m_state.users()))
    send(request(MSG_FIND_TUSER, get_id(), *user));
}

void CDlgTLobby::on_player_activated()
{
  if (auto user = m_state.find().on_player_activated(as_user_id(m_player_list->selected_id()), m_state.users()))
    send(request(MSG_FIND_TUSER, get_id(), *user));
}

void CDlgTLobby::on_found_table(uint64_t table_id)
{
  // A table not in the list leaves the selection alone. The direct show_table_players call makes
  // the search for the wanted name run even if this table was already selected.
  if (m_table_list->find_row(table_id) >= 0) {
    m_table_list->select_id(table_id);
    show_table_players(table_id);
  }
  // The player selected now is passed in, since it may differ from the one the request was sent
  // for; send_for then names the user to ask about next.
  const CFindTUser::reply_t reply = m_state.find().on_reply(as_user_id(m_player_list->selected_id()));
  if (reply.open_table) on_table_activated();
  if (reply.send_for) send(request(MSG_FIND_TUSER, get_id(), *reply.send_for));
}

// --- panels ----------------------------------------------------------------------

CSceneBitmap* CDlgTLobby::new_line_sprite(const wxString& text, bool bold, int x, int y, int right)
{
  // No text gives no sprite, so the caller's member stays null and the next redraw plan sees that
  // line as missing.
  if (text.empty()) return nullptr;
  auto* s = new CSceneBitmap(&get_scene());
  // A line longer than its panel (a start time in words runs long in some
  // languages) is drawn smaller until it fits, down to 9 pixels.
  for (int pixels = 12; pixels >= 9; --pixels) {
    // Stops at the first size that fits. With x = 10 and right = 210 there is room for 200: widths
    // of 230, 212 and 195 at 12, 11 and 10 pixels end the loop at 10. A right edge not beyond x
    // means no limit, so 12 is kept. A text too wide even at 9 stays at 9.
    render_plain_text(s, text, kPanelText, "Arial", pixels, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false);
    if (right <= x || get_scene().unscale(s->width()) <= right - x) break;
  }
  s->show_at(x, y, true);
  return s;
}

namespace {
void drop(CSceneBitmap*& s)
{
  // Takes the pointer by reference so the member becomes null as well. Calling it twice is
  // harmless, and the redraw plan can use null as "not drawn".
  if (s) s->release();
  s = nullptr;
}
}  // namespace

void CDlgTLobby::render_tourney_info()
{
  CTourneyLobby* lobby = tourney_lobby();
  const bool logged_in = lobby && lobby->is_logged_in();
  const tourney_info_t& info = m_state.info();
  info_panel_state_t panel;
  panel.have_name = m_name_sprite != nullptr;
  panel.have_state = m_state_sprite != nullptr;
  panel.have_time = m_time_sprite != nullptr;
  for (int i = 0; i < kDetailLines; ++i) panel.have_detail[size_t(i)] = m_detail_sprites[size_t(i)] != nullptr;
  panel.rusers_done = m_state.users().rusers_done();
  panel.rusers_done_shown = m_rusers_done_shown;
  // Compares the current info with what was last drawn, so only lines that need it are rendered.
  // The plan is also told which sprites exist, because after release_panel_sprites lines are
  // missing though the info is the same.
  const info_redraw_t plan = plan_info_redraw(info, m_state.shown_info(), panel);

  const wxPoint p1 = skin_pos(kSection, "pos_grp1", wxPoint(0, 0));
  const int d1 = skin_int(kSection, "incr_grp1", 0);
  const wxPoint p2 = skin_pos(kSection, "pos_grp2", wxPoint(0, 0));
  const int d2 = skin_int(kSection, "incr_grp2", 0);
  // The lines keep the panel's left margin on the right too.
  const wxRect g1 = skin_rect(kSection, "rect_grp1", wxRect(0, 0, 0, 0));
  const wxRect g2 = skin_rect(kSection, "rect_grp2", wxRect(0, 0, 0, 0));
  // Mirrors the left margin. A group at x = 20, 200 wide, with text at 28 has a margin of 8:
  // GetRight() is 219, plus 1 is 220, minus 8 gives 212. Without a group rectangle the result is
  // 0, meaning no limit.
  const int right1 = g1.width > 0 ? g1.GetRight() + 1 - (p1.x - g1.x) : 0;
  const int right2 = g2.width > 0 ? g2.GetRight() + 1 - (p2.x - g2.x) : 0;

  if (plan.name_and_info) {
    drop(m_name_sprite);
    drop(m_info_sprite);
    tourney_viewer_t viewer;
    if (logged_in) viewer = {true, lobby->get_user_id(), lobby->get_session_id()};
    m_name_sprite = new_line_sprite(name_line_text(info), false, p1.x, p1.y, right1);
    m_info_sprite = new_line_sprite(
        info_line_text(info, m_state.special_total(), viewer, backend_address(), get_id()), false, p1.x, p1.y + d1,
        right1);
  }
  if (plan.state) {
    drop(m_state_sprite);
    m_state_sprite = new_line_sprite(state_line_text(info), true, p1.x, p1.y + 2 * d1, right1);
    // Kept for the next plan, which compares it with the current value.
    m_rusers_done_shown = m_state.users().rusers_done();
    // Lines the new state does not use go.
    for (CSceneBitmap*& s : m_detail_sprites) drop(s);
    set_main_button(main_button_rule(
        main_button_rule_t::state_line,
        {logged_in, m_state.users().is_registered(), info.state, info.flags,
         m_state.users().player_still_in(logged_in, logged_in ? lobby->get_user_id() : 0)}));
  }
  if (plan.time) {
    drop(m_time_sprite);
    m_time_sprite = new_line_sprite(time_line_text(info), false, p2.x, p2.y, right2);
  }
  bool any_detail = false;
  for (bool b : plan.detail) any_detail = any_detail || b;
  if (any_detail) {
    const detail_lines_t lines = detail_lines(info, lobby ? lobby->get_server_time() : 0);
    for (int i = 0; i < kDetailLines; ++i) {
      if (!plan.detail[size_t(i)]) continue;
      drop(m_detail_sprites[size_t(i)]);
      if (lines.used[size_t(i)])
        m_detail_sprites[size_t(i)] =
            new_line_sprite(lines.text[size_t(i)], false, p2.x, p2.y + (i + 1) * d2, right2);
    }
  }
  m_state.info_drawn();
}

void CDlgTLobby::render_note_panel()
{
  drop(m_note_sprite);
  const tourney_info_t& info = m_state.info();
  if (info.note.empty()) {
    if (m_note_group) m_note_group->Show(false);
    return;
  }
  const wxRect r = skin_rect(kSection, "rect_note", wxRect(0, 0, 0, 0));
  text_style_t style = panel_style();
  // Leaves 4 pixels on each side of the centred note: a frame 200 wide gives 192. A skin without
  // the rectangle would give -8, hence the lower limit of 1.
  style.maxw = std::max(1, r.width - 8);
  m_note_sprite = new CSceneBitmap(&get_scene());
  // Room-authored mark-up, drawn as it is; its links are checked when
  // clicked (handle_target).
  render_text(m_note_sprite, false, record_text(info.note), style);
  m_note_sprite->show_centred_at(r.x + r.width / 2, r.y + r.height / 2, true);
}

void CDlgTLobby::render_prize_panel()
{
  drop(m_prize_sprite);
  const prize_panel_t panel = prize_panel_text(m_state.info(), m_state.pool(), m_state.special_prizes(), m_prize_rows,
                                               m_prize_first_row);
  // The old sprite is already gone here, so an empty panel shows nothing rather than stale prizes.
  if (panel.empty || panel.text.empty()) return;
  text_style_t style = panel_style();
  m_prize_sprite = new CSceneBitmap(&get_scene());
  render_text(m_prize_sprite, false, panel.text, style);
  m_prize_sprite->set_flags(2);
  if (panel.centred) {
    const wxRect r = skin_rect(kSection, "rect_grp3", wxRect(0, 0, 0, 0));
    m_prize_sprite->show_centred_at(r.x + r.width / 2, r.y + r.height / 2, true);
  } else {
    const wxPoint p = skin_pos(kSection, "pos_grp3", wxPoint(0, 0));
    m_prize_sprite->show_at(p.x, p.y, true);
  }
}

void CDlgTLobby::release_panel_sprites()
{
  drop(m_prize_sprite);
  drop(m_note_sprite);
  drop(m_name_sprite);
  drop(m_info_sprite);
  drop(m_state_sprite);
  drop(m_time_sprite);
  for (CSceneBitmap*& s : m_detail_sprites) drop(s);
}

int CDlgTLobby::panel_sprite_count() const
{
  int n = 0;
  for (CSceneBitmap* s : {m_prize_sprite, m_note_sprite, m_name_sprite, m_info_sprite, m_state_sprite, m_time_sprite})
    n += s != nullptr;
  for (CSceneBitmap* s : m_detail_sprites) n += s != nullptr;
  return n;
}

void CDlgTLobby::set_main_button(const main_button_t& b)
{
  if (!m_main_button) return;
  // A rule may change the caption, the visibility, both or neither; whatever it leaves open keeps
  // its present state.
  if (b.label != button_label_t::unchanged) m_main_button->SetLabel(main_button_label(b.label));
  if (b.shown == button_shown_t::shown) m_main_button->Show();
  if (b.shown == button_shown_t::hidden) m_main_button->Hide();
}

// --- registration ----------------------------------------------------------------

void CDlgTLobby::click_main_button()
{
  CTourneyLobby* lobby = tourney_lobby();
  const bool logged_in = lobby && lobby->is_logged_in();
  const tourney_info_t& info = m_state.info();
  // Only ask_register goes on past the switch, and that part needs a lobby for the balances and
  // the name of the points.
  switch (register_click(info, logged_in, m_state.users().is_registered())) {
    case register_click_t::show_login:
      if (lobby) lobby->show_login(get_id());
      return;
    case register_click_t::to_my_table: send(to_my_table_request(get_id())); return;
    case register_click_t::ask_unregister:
      // A close asked for while the box was open waits for it (the window
      // closes once the box has ended): what the player confirmed goes first.
      if (my_message_box(this, unregister_question(), _("Unregister"), 1034, cause_t::player) == ID_RESULT_YES && !m_closing)
        send(unregister_request(get_id()));
      return;
    case register_click_t::ask_register: break;
  }
  const registration_box_t box = registration_text(info, lobby->get_balances(), lobby->points_name());
  const int answer = my_message_box(this, box.text, _("Register"), box.style, cause_t::player);
  // A close asked for while the box was open waits for the flow to end: the
  // registration the player confirms is sent, then the window leaves.
  if (answer != ID_RESULT_YES || !box.can_register || m_closing) return;
  wxString password;
  if (needs_password(m_state.info())) {
    // The dialog is a replaceable callable. If none is set, the result counts as cancel and no
    // registration is sent for a tourney that needs a password.
    const tourney_password_dialog_t& dialog = tourney_password_dialog();
    const int end = dialog ? dialog(this, password) : ID_RESULT_CANCEL;
    if (end != ID_RESULT_OK || m_closing) {
      password.Clear();
      return;
    }
  }
  std::vector<uint8_t> payload = register_payload(password);
  send(register_request(get_id()), payload);
  // Overwritten only after send() has returned; done earlier, zeros would be sent instead of the
  // password.
  std::fill(payload.begin(), payload.end(), uint8_t(0));
  password.Clear();
}

void CDlgTLobby::OnLoginOk()
{
  CTourneyLobby* lobby = tourney_lobby();
  if (!lobby || !lobby->is_logged_in()) return;  // not expected; nothing to learn
  // Whether the player is registered is read from the player list by login name. It must be stored
  // before the rule below, which takes is_registered() as input.
  m_state.users().set_registered(m_state.users().has_name(lobby->get_login_name()));
  const tourney_info_t& info = m_state.info();
  set_main_button(main_button_rule(main_button_rule_t::login_ok,
                                   {true, m_state.users().is_registered(), info.state, info.flags,
                                    m_state.users().player_still_in(true, lobby->get_user_id())}));
}

// --- events ----------------------------------------------------------------------

void CDlgTLobby::OnButton(wxCommandEvent& event)
{
  switch (event.GetId()) {
    case ID_TLOBBY_MAIN: click_main_button(); break;
    case ID_TLOBBY_OBSERVE:
      // The selection can vanish while the button is still visible; the click then hides the
      // button instead of opening a table.
      if (!m_table_list->selected_id()) {
        m_observe_button->Hide();
        break;
      }
      on_table_activated();
      break;
    case ID_TLOBBY_PRIZE_UP:
      --m_prize_first_row;
      render_prize_panel();
      break;
    case ID_TLOBBY_PRIZE_DOWN:
      ++m_prize_first_row;
      render_prize_panel();
      break;
    default: event.Skip(); break;
  }
}

void CDlgTLobby::OnTimer(wxTimerEvent& event)
{
  // A tick already queued when close_window stopped the timers can still arrive.
  if (m_closing) return;
  switch (event.GetId()) {
    case ID_TLOBBY_TABLES_TIMER: update_tlist(false); break;
    case ID_TLOBBY_CHUNK_TIMER:
      if (auto next = m_state.users().take_next_chunk_request()) send(*next);
      break;
    case ID_TLOBBY_REFRESH_TIMER:
      if (auto refresh = m_state.users().refresh_request()) send(*refresh);
      break;
    default: event.Skip(); break;
  }
}

void CDlgTLobby::OnPokerEvent(wxPokerEvent& event)
{
  switch (event.get_code()) {
    case POKER_EVT_LOGGED_IN: OnLoginOk(); break;
    case POKER_EVT_LANGUAGE: OnLanguageChanged(); break;
    case POKER_EVT_CLOSE: close_window(); break;
    case POKER_EVT_MODAL_DONE:
      // Completes a close that close_window put off. The flag is cleared first; if another modal
      // child is open by now, close_window sets it again and waits for the next event.
      if (notify_at_zero()) {
        set_notify_at_zero(false);
        close_window();
      }
      break;
    default: event.Skip(); break;
  }
  // Notifications the lobby queued come through the record queue.
  queue().done(event);
}

void CDlgTLobby::OnLanguageChanged()
{
  if (m_closing) return;
  // Released before anything is redrawn: the info itself has not changed, so lines still present
  // could be taken as up to date and stay in the old language.
  release_panel_sprites();
  init_window(false);
  render_tourney_info();
  render_note_panel();
  render_prize_panel();
  // The rows were written in the old language (grouped numbers,
  // "Finished"): written again, the selection kept.
  m_state.users().relabel();
  mirror_players();
  mirror_tables();
  if (const std::optional<uint64_t> table = m_table_list->selected_id()) show_table_players(*table);
}

void CDlgTLobby::OnClose(wxCloseEvent&) { close_window(); }

void CDlgTLobby::close_window()
{
  if (m_closing) return;
  // Tested before m_closing is set. Otherwise the repeated call after the modal child ends would
  // return at the first line and the window would stay open.
  if (modal_count() > 0) {
    set_notify_at_zero(true);
    return;
  }
  // Set first, so that a call back into close_window during the steps below returns at once. The
  // lobby and the window register are told while the pointer is still valid, before Destroy().
  m_closing = true;
  send(request(MSG_LEAVE_TABLE, get_id()));
  queue().pause();
  if (CTourneyLobby* lobby = tourney_lobby()) lobby->table_window_closed(this);
  unregister_table_window(this);
  m_tables_timer.Stop();
  m_chunk_timer.Stop();
  m_refresh_timer.Stop();
  queue().stop();
  // wxWidgets deletes a top-level window later, not inside this call, so a handler that led here
  // can finish, as OnPokerEvent does with queue().done(event).
  Destroy();
}

void CDlgTLobby::OnActivate(wxActivateEvent& event)
{
  if (event.GetActive() && !m_closing && m_table_list) {
    // Coming back to the window asks for the selected table's players each time, while the table
    // list request is subject to the throttle.
    on_table_selected();
    update_tlist(false);
  }
  event.Skip();
}

void CDlgTLobby::handle_target(const wxString& target)
{
  // The note is the room's mark-up: only web pages and tourney windows.
  if (!link_target_allowed(target)) {
    debug_print("tourney lobby: link target refused\n");
    return;
  }
  CTableTmpl::handle_target(target);
}
