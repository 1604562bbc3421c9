// The lobby's menu bar, its player options and deck choice, the help pages
// and About box, and the switch of the interface language.
#include "lobby/lobby_menus.h"

#include "account/dlg_activate.h"
#include "app/language.h"
#include "app/settings.h"
#include "room_config.h"
#include "common/debug.h"
#include "controls/list_ctrl.h"
#include "controls/msg_box.h"
#include "lobby_window.h"
#include "net/poker_codes.h"
#include "platform/open_url.h"
#include "scene/scene_bitmap.h"
#include "ui/render_text.h"
#include "ui/table_tmpl.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"

#include <wx/intl.h>

#include <array>
#include <cstdint>

// Rebuilds the bar from nothing, with each option and deck unchecked; update_menu_items sets the
// marks and enabled states right after. The positions given to get_menu() must follow the order of
// the titles, and the ids are those that OnMenu dispatches on.
void CDlgLobby::build_menus()
{
  m_menu_bar.clear();
  // wxTRANSLATE only marks the strings for the catalogue. The static array keeps the untranslated
  // titles, and wxGetTranslation looks them up at each rebuild, so a language switch reaches them.
  static const char* const titles[] = {wxTRANSLATE("&Lobby"), wxTRANSLATE("&Account"), wxTRANSLATE("&Options"),
                                       wxTRANSLATE("How to play"), wxTRANSLATE("Games"), wxTRANSLATE("Security"),
                                       wxTRANSLATE("Contact"), wxTRANSLATE("About")};
  for (const char* t : titles) m_menu_bar.append(wxGetTranslation(t));

  CMyMenu* lobby = m_menu_bar.get_menu(0);
  lobby->append(500, _("Login"));
  lobby->append(514, _("Forgot Password"));
  lobby->append_separator();
  lobby->append(503, _("Find Player"));
  lobby->append_separator();
  lobby->append(501, _("Cashier"));
  lobby->append_separator();
  lobby->append(502, _("E&xit"));

  CMyMenu* account = m_menu_bar.get_menu(1);
  account->append(510, _("Sign Up"));
  account->append(511, _("Validate E-mail"));
  account->append(515, _("Resend activation code"));
  account->append(513, _("Change Profile"));
  account->append_separator();
  account->append(512, _("Upload Player Image"));

  // The label is found at id minus kFirstOptionId, so lobby_options must stay in id order without
  // gaps.
  auto option = [](CMyMenu* m, int id) {
    m->append_check(id, wxGetTranslation(lobby_options[size_t(id - kFirstOptionId)].label), false);
  };
  CMyMenu* options = m_menu_bar.get_menu(2);
  option(options, 530);
  option(options, 531);
  options->append_separator();
  options->append_submenu(-1, _("Used deck"));
  // The submenu just appended is the last entry, so count() - 1 still finds it when entries are
  // added above.
  CMyMenu* deck = options->get_submenu(options->count() - 1);
  deck->append_radio(540, _("Normal deck"), false);
  deck->append_radio(541, _("Four color deck"), false);
  deck->append_radio(542, _("Morvask deck"), false);
  for (int id = 532; id <= 535; ++id) option(options, id);
  options->append_separator();
  for (int id = 536; id <= 539; ++id) option(options, id);

  CMyMenu* how = m_menu_bar.get_menu(3);
  how->append_submenu(-1, _("Poker school"));
  CMyMenu* school = how->get_submenu(0);
  school->append(700, _("Interactive tutorial"));
  school->append(701, _("Basic poker rules"));
  school->append(702, _("Betting rules"));
  school->append(703, _("Buy-in, rake and prize pool"));
  school->append(704, _("Ring games and tournaments"));
  school->append(705, _("Poker glossary"));
  how->append_submenu(-1, _("Software usage"));
  CMyMenu* usage = how->get_submenu(1);
  usage->append(706, _("Beginning"));
  usage->append(707, _("Lobby presentation"));
  usage->append(708, _("Table presentation"));
  usage->append(709, _("Real money / fun play"));

  CMyMenu* games = m_menu_bar.get_menu(4);
  games->append_submenu(-1, _("Particular rules"));
  CMyMenu* rules = games->get_submenu(0);
  rules->append(710, _("Texas hold'em"));
  rules->append(711, _("Omaha H/L"));
  rules->append(712, _("7 card stud"));
  games->append_submenu(-1, _("Game types"));
  CMyMenu* types = games->get_submenu(1);
  types->append(713, _("Fixed limit"));
  types->append(714, _("Pot limit"));
  types->append(715, _("No limit"));

  m_menu_bar.get_menu(5)->append(716, _("Security"));
  m_menu_bar.get_menu(6)->append(717, _("Contact"));
  m_menu_bar.get_menu(7)->append(718, _("About"));
  m_menu_bar.layout();
}

// Brings the menus in line with the language, the login state and the stored settings. The rebuild
// loses the marks, so each one is read from the settings again.
void CDlgLobby::update_menu_items(bool logged_in)
{
  build_menus();
  for (int id : {500, 514, 510, 511, 515, 501, 513, 512}) m_menu_bar.enable(id, menu_item_enabled(id, logged_in));
  for (size_t i = 0; i < lobby_options.size(); ++i) {
    const lobby_option_def_t& o = lobby_options[i];
    m_menu_bar.check(o.id, option_from_text(settings_get(o.key, "registry"), o.def));
    // Taken from the bar's own mark, so that get_option() and the menu agree; only 1 counts as
    // checked.
    m_options[i] = m_menu_bar.is_checked(o.id) == 1;
  }
  m_deck_id = deck_from_text(settings_get("opt_deck_id", "registry"));
  // m_deck_id is an offset from kFirstDeckId and has to stay within the deck entries that
  // build_menus() appends.
  m_menu_bar.check(kFirstDeckId + m_deck_id, true);
  wxString xs;
  for (int i = 0; i < m_menu_bar.count(); ++i) xs += wxString::Format(i ? ",%d" : "%d", m_menu_bar.title_rect(i).x);
  debug_print("lobby: menu titles at %s\n", static_cast<const char*>(xs.utf8_str()));
}

// An id outside the options reads as off. The subtraction is signed, so a smaller id gives a
// negative index that is caught before the cast to size_t would make it huge.
bool CDlgLobby::get_option(int id) const
{
  const int i = id - kFirstOptionId;
  return i >= 0 && i < int(m_options.size()) && m_options[size_t(i)];
}

// Ranges are tried before single ids. 718 stays out of the help range because About opens a
// message box instead of a page. An id without a case, such as 501, is skipped so that another
// handler can take it.
void CDlgLobby::OnMenu(wxCommandEvent& event)
{
  const int id = event.GetId();
  if (id >= kFirstOptionId && id < kFirstOptionId + int(lobby_options.size())) return OnMenuOption(id);
  if (deck_for_menu_id(id) >= 0) return OnMenuDeck(id);
  if (id >= 700 && id <= 717) return OnMenuHelp(id);
  switch (id) {
  case 718: OnMenuAbout(); break;
  case 500: request_login(); break;
  case 502: request_close(); break;
  case 503: OnMenuFindPlayer(); break;
  case 510: open_url(room::register_url); break;
  case 511: OnMenuActivate(); break;
  case 512: case 513: case 514: case 515: OnMenuAccount(id); break;
  default: event.Skip(); break;
  }
}

// Expects the bar to have changed the mark already: the mark is compared with m_options, and only
// a difference is stored, as 1 or 0 under the option's key.
void CDlgLobby::OnMenuOption(int id)
{
  const size_t i = size_t(id - kFirstOptionId);
  const bool checked = m_menu_bar.is_checked(id) == 1;
  if (m_options[i] == checked) return;
  m_options[i] = checked;
  settings_set(lobby_options[i].key, wxString::Format("%d", int(checked)), "registry");
}

// Stores the same deck number that update_menu_items reads back through deck_from_text.
void CDlgLobby::OnMenuDeck(int id)
{
  const int deck = deck_for_menu_id(id);
  if (deck < 0) return;
  m_deck_id = deck;
  settings_set("opt_deck_id", wxString::Format("%d", deck), "registry");
}

void CDlgLobby::OnMenuHelp(int id)
{
  const wxString url = help_url(room::web_url, current_language_index(), id);
  if (!url.empty()) open_url(url);
}

void CDlgLobby::OnMenuActivate()
{
  // The lobby answers the server's verdict (1082 or 20060) itself.
  CDlgActivate dialog(this, cause_t::player);
  debug_print("lobby: activation dialog\n");
  show_modal(&dialog, this);
}

void CDlgLobby::OnMenuAbout() { my_message_box(this, about_text(room::product_name), _("About"), 0, cause_t::player); }

// The menu bar gets the first turn at each move, press and release. A release it leaves unused may
// switch the language, and an event that nobody used is skipped for further handlers.
void CDlgLobby::OnMenuMouse(wxMouseEvent& event)
{
  const wxEventType t = event.GetEventType();
  bool used = false;
  // The language label at a window position, or -1.
  auto label_at = [this](const wxPoint& p) {
    // Hot ids are 100 plus the label's index, as create_language_labels sets them, so label 2
    // answers to 102. The point is first made relative to the sprite's corner.
    for (size_t i = 0; i < m_lang_sprites.size(); ++i) {
      CSceneBitmap* s = m_lang_sprites[i];
      if (s && s->is_visible() && s->hot_id_at(wxPoint(p.x - s->x(), p.y - s->y())) == int(100 + i)) return int(i);
    }
    return -1;
  };
  if (t == wxEVT_MOTION) used = m_menu_bar.OnMouseMove(event);
  else if (t == wxEVT_LEFT_DOWN) {
    used = m_menu_bar.OnLeftDown(event);
    // A press taken by a menu is not remembered, so it cannot become the first half of a click on
    // a label beneath.
    if (!used) m_mouse_down_pos = event.GetPosition();
  } else if (t == wxEVT_LEFT_UP) {
    used = m_menu_bar.OnLeftUp(event);
    // A label switches when it was pressed and released on: a press on one
    // label (or anywhere else) released on another does nothing.
    const int label = used ? -1 : label_at(event.GetPosition());
    if (label >= 0 && label_at(m_mouse_down_pos) == label) {
      // switch_language sets up the window again and repaints it at once, so it waits until this
      // mouse event is done.
      CallAfter([this, label] { switch_language(label); });
      used = true;
    }
    // Forgets the press: a later release without its own press then looks for a label at a point
    // outside the window and finds none.
    m_mouse_down_pos = wxPoint(-1, -1);
  }
  update_menu_cover();
  if (!used) event.Skip();
}

// True means that Escape was used up by closing a menu; with no menu open nothing changes and the
// caller may treat the key otherwise.
bool CDlgLobby::on_escape()
{
  if (m_menu_bar.open_index() < 0) return false;
  m_menu_bar.open_menu(-1);
  update_menu_cover();
  debug_print("lobby: menu closed by Escape\n");
  return true;
}

// Can run again after a language switch, since the old sprites are released first. The current
// language's name is wrapped in a colour tag, so the labels must be rendered anew to move the
// highlight.
void CDlgLobby::create_language_labels()
{
  for (CSceneBitmap*& s : m_lang_sprites) release_sprite(s);
  text_style_t style("lang");
  const wxString current = current_language_code();
  for (size_t i = 0; i < language_labels.size(); ++i) {
    const language_label_t& l = language_labels[i];
    auto* s = new CSceneBitmap(&get_scene());
    const wxString name(l.name);
    render_text(s, false, current == l.code ? wxString::Format("[c%s%s]", "#ffb000", name) : name, style);
    s->set_hot_region(wxString(), int(100 + i), wxCursor(wxCURSOR_HAND), 1000);
    s->set_layer(LAYER_PANELS);
    m_lang_sprites[i] = s;
  }
  const wxPoint at = skin_pos("lobby", "pos_lang", wxPoint(0, 0));
  // The row starts one width of label 4 to the right of the skin position, and the loop places
  // labels 0 to 3. Widths are unscaled because positions are in design coordinates. With at.x 10,
  // label 4 40 wide and label 0 30 wide, label 0 lands at 50 and label 1 at 50 + 30 + 5 = 85.
  int x = at.x + m_lang_sprites[4]->unscale(m_lang_sprites[4]->width());
  for (size_t i = 0; i < 4; ++i) {
    CSceneBitmap* s = m_lang_sprites[i];
    s->show_at(x, at.y);
    x += s->unscale(s->width()) + 5;
  }
  debug_print("lobby: language labels at %d,%d\n", m_lang_sprites[1]->x(), m_lang_sprites[1]->y());
}

// The order matters: the chosen tables are noted before the window and its lists are set up again,
// and put back only after each refill. An empty target or a failed set_language ends the switch
// before the window is touched.
void CDlgLobby::switch_language(int index)
{
  const wxString code = language_switch_target(index, current_language_code());
  if (code.empty()) return;
  if (!set_language(code)) return;
  // The table the player chose, in every list, stays chosen through the
  // refill below.
  std::array<uint64_t, kListCount> chosen{};
  // Lists count from 1 and the array from 0; an id of 0 means that nothing was chosen.
  for (int list = 1; list <= kListCount; ++list) chosen[size_t(list - 1)] = selected_table_id(list);
  init_window(false);
  wxPokerEvent language(POKER_EVT_LANGUAGE);
  for (const auto* node = table_windows().first(); node; node = node->next)
    if (auto* w = dynamic_cast<CTableTmpl*>(node->data)) w->enqueue(language);
  // Rows carry translated texts (tournament states): every list is refilled.
  for (int list = 1; list <= kListCount; ++list) {
    fill_tables(list, {});
    CMyListCtrl* l = m_table_lists[size_t(list - 1)];
    const uint64_t id = chosen[size_t(list - 1)];
    // Skips lists that had no choice or kept it. A table that is gone after the refill gives a
    // negative row, and the selection stays as the refill left it.
    if (!l || !id || selected_table_id(list) == id) continue;
    const int row = l->find_item_by_id(id);
    if (row >= 0) l->select_item(row);
  }
  // The player panel in the new language too (its headings, the amounts).
  show_table_players(selected_table_id(current_list()));
  if (m_first_frame_shown) warm_up_tables();
  // Painted in the new language at once; then the titles it shows are told.
  Refresh(false);
  Update();
  // The code is captured by value because this function has returned by the time the closure runs.
  CallAfter([this, code] {
    wxString titles;
    for (int i = 0; i < m_menu_bar.count(); ++i) titles += (i ? "|" : "") + m_menu_bar.title_text(i);
    debug_print("lobby: shown in %s: %s\n", static_cast<const char*>(code.utf8_str()),
                static_cast<const char*>(titles.utf8_str()));
    debug_print("lobby: table %llX chosen, player panel of %llX with %d rows\n",
                static_cast<unsigned long long>(selected_table_id(current_list())),
                static_cast<unsigned long long>(m_panel_table_id),
                m_player_list ? m_player_list->get_item_count() : -1);
  });
}
