// The lobby's table lists: the seven lists with their tabs, filters and
// columns, records 1023 (list deltas) and 24 (the players of one table), the
// list requests (record 19), the player panel and the list events.
#include "lobby_window.h"

#include "app/settings.h"
#include "common/debug.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/list_ctrl.h"
#include "controls/list_header.h"
#include "controls/list_shown.h"
#include "controls/static_text.h"
#include "controls/tab_ctrl.h"
#include "lobby/list_fill.h"
#include "lobby/lobby_skin.h"
#include "lobby/table_rows.h"
#include "lobby/user_list.h"
#include "net/msg_ids.h"

#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <algorithm>
#include <utility>

namespace {

enum {
  ID_FIRST_LIST = 201,  // list n has id 200 + n
  ID_PLAYER_LIST = 208,
  ID_TABLES_TAB = 220,
  ID_PLAYERS_TAB = 221,
  ID_FIRST_FILTER = 230,  // list index * 4 + slot
};

// Column titles (catalog), weights and alignments (1 left, 2 right, 0 centre).
struct column_t {
  const char* title;
  int weight;
  int align;
};
using columns_t = std::array<column_t, 8>;
constexpr columns_t kRingColumns = {{{wxTRANSLATE("Table"), 25, 1},
                                     {wxTRANSLATE("Stakes"), 16, 1},
                                     {wxTRANSLATE("Limit"), 10, 0},
                                     {wxTRANSLATE("Plrs"), 9, 0},
                                     {wxTRANSLATE("Wait"), 11, 0},
                                     {wxTRANSLATE("Avg Pot"), 14, 2},
                                     {wxTRANSLATE("Plrs/Flop"), 15, 2},
                                     {wxTRANSLATE("H/Hr"), 10, 2}}};
constexpr columns_t kStudColumns = {{{wxTRANSLATE("Table"), 25, 1},
                                     {wxTRANSLATE("Stakes"), 16, 1},
                                     {wxTRANSLATE("Limit"), 10, 0},
                                     {wxTRANSLATE("Plrs"), 9, 0},
                                     {wxTRANSLATE("Wait"), 11, 0},
                                     {wxTRANSLATE("Avg Pot"), 14, 2},
                                     {wxTRANSLATE("Plrs/4th"), 15, 2},
                                     {wxTRANSLATE("H/Hr"), 10, 2}}};
constexpr columns_t kSngColumns = {{{wxTRANSLATE("ID"), 8, 2},
                                    {"", 0, 1},
                                    {wxTRANSLATE("Game"), 44, 1},
                                    {wxTRANSLATE("Limit"), 8, 0},
                                    {wxTRANSLATE("Buy-In"), 17, 0},
                                    {wxTRANSLATE("State"), 16, 0},
                                    {"", 0, 0},
                                    {wxTRANSLATE("Enroll."), 11, 2}}};
constexpr columns_t kScheduledColumns = {{{wxTRANSLATE("ID"), 8, 2},
                                          {wxTRANSLATE("Date"), 16, 0},
                                          {wxTRANSLATE("Game"), 30, 1},
                                          {wxTRANSLATE("Limit"), 8, 0},
                                          {wxTRANSLATE("Buy-In"), 17, 0},
                                          {wxTRANSLATE("State"), 14, 0},
                                          {"", 0, 0},
                                          {wxTRANSLATE("Plrs"), 7, 2}}};

const columns_t& columns_of(int list)
{
  return list <= 3 ? kRingColumns : list <= 5 ? kStudColumns : list == 6 ? kSngColumns : kScheduledColumns;
}

const char* const kTabTitles[kListCount] = {wxTRANSLATE("Hold'em"),  wxTRANSLATE("Omaha"), wxTRANSLATE("Omaha HL"),
                                            wxTRANSLATE("Stud"),     wxTRANSLATE("Stud HL"), wxTRANSLATE("SitNGo"),
                                            wxTRANSLATE("Tourneys")};

// The rectangle keys of the filter slots.
const char* filter_rect_key(int list, int slot)
{
  static const char* const ring[3] = {"rect_rflt_stake", "rect_rflt_bt", "rect_rflt_nrseats"};
  static const char* const tourney[4] = {nullptr, "rect_tflt_type", "rect_tflt_buyin", "rect_tflt_state"};
  if (is_ring_list(list)) return slot < 3 ? ring[slot] : nullptr;
  if (slot == 0) return list == 6 ? "rect_tflt_size" : "rect_tflt_start";
  return tourney[slot];
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void CDlgLobby::create_lists()
{
  m_colours[0] = parse_colour(skin_string("lobby", "col_realtable", wxString()));
  m_colours[1] = parse_colour(skin_string("lobby", "col_playtable", wxString()));
  m_colours[2] = parse_colour(skin_string("lobby", "col_players", wxString()));

  m_tables_tab = new CMyTabCtrl;
  const wxRect tab_rect = skin_rect("lobby", "rect_tables_tab", wxRect());
  m_tables_tab->Create(this, ID_TABLES_TAB, tab_rect.GetPosition(), tab_rect.GetSize());
  // Every tab from the start; the first one's list now, the others' when
  // their tabs are chosen.
  create_table_list(0, true);
  m_tables_tab->add_tab(m_table_lists[0], wxString());
  for (int i = 1; i < kListCount; ++i) m_tables_tab->add_tab(nullptr, wxString());
  m_tables_tab->set_page_maker([this](int index) { return make_table_list(index); });
  // The filters are filled by relabel_lists, which follows at once.

  const wxRect player_rect = skin_rect("lobby", "rect_player_list", wxRect());
  m_player_list = new CMyListCtrl;
  m_player_list->Create(this, ID_PLAYER_LIST, player_rect.GetPosition(), player_rect.GetSize());
  {
    CMyHeaderCtrl::sync_hold_t hold(m_player_list->get_header());
    m_player_list->get_header()->add_column_aligned(_("Player"), 35, 1);
    m_player_list->get_header()->add_column_aligned(_("City"), 35, 0);
    m_player_list->get_header()->add_column_aligned(wxString(), 30, 0);
  }
  m_players_tab = new CMyTabCtrl;
  const wxRect ptab = skin_rect("lobby", "rect_players_tab", wxRect());
  m_players_tab->Create(this, ID_PLAYERS_TAB, ptab.GetPosition(), ptab.GetSize());
  m_players_tab->add_tab(m_player_list, _("Hold'em"));

  Bind(wxEVT_LIST_ITEM_SELECTED, &CDlgLobby::OnListItemSelected, this);
  Bind(wxEVT_LIST_ITEM_DESELECTED, &CDlgLobby::OnListItemDeselected, this);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CDlgLobby::OnListItemActivated, this);
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDlgLobby::OnListTabChanged, this, ID_TABLES_TAB);
  Bind(wxEVT_COMBOBOX, &CDlgLobby::OnFilterSelected, this, ID_FIRST_FILTER, ID_FIRST_FILTER + kListCount * 4 - 1);
}

// List `index` (0-6) with its header, sort and filters; hidden unless
// `shown`, and nothing of a hidden list is drawn.
void CDlgLobby::create_table_list(int index, bool shown)
{
  const int list = index + 1;
  const wxRect list_rect = skin_rect("lobby", "rect_table_list", wxRect());
  auto* l = new CMyListCtrl;
  if (!shown) l->wxWindow::Show(false);
  l->Create(this, ID_FIRST_LIST + index, list_rect.GetPosition(), list_rect.GetSize(), LIST_STYLE_SCROLLBAR);
  {
    // The header's pictures are placed once, for all its columns, with
    // their titles (relabel_lists keeps them while the language stays).
    CMyHeaderCtrl::sync_hold_t hold(l->get_header());
    for (const column_t& c : columns_of(list))
      l->get_header()->add_column_aligned(c.title[0] ? wxGetTranslation(c.title) : wxString(), c.weight, c.align);
    if (is_ring_list(list)) l->set_sort(3, false);
    else if (list == 6) l->set_sort(4, false);
    else l->set_sort(1, true);
  }
  if (list == 1) {
    l->add_sort_column(3);
    l->add_sort_column(1);
  }
  m_table_lists[size_t(index)] = l;
  for (int slot = 0; slot < filter_slot_count(list); ++slot) {
    const wxRect r = skin_rect("lobby", filter_rect_key(list, slot), wxRect());
    auto* combo = new CMyComboBox;
    if (!shown) combo->wxWindow::Show(false);
    combo->Create(this, ID_FIRST_FILTER + index * 4 + slot, wxString(), r.GetPosition(), r.GetSize(), 0, nullptr,
                  wxCB_READONLY);
    combo->set_font_size(10);
    m_filter_combos[size_t(index)][size_t(slot)] = combo;
    auto label = std::make_unique<CMyStaticText>();
    label->Create(this, wxID_ANY, wxString(), wxPoint(r.x - 55, r.y), wxSize(52, r.height), ST_ALIGN_RIGHT | ST_VCENTRE,
                  "lobby_filter");
    m_filter_labels[size_t(index)][size_t(slot)] = std::move(label);
  }
}

// The list behind tab `index`, made hidden when the tab is first chosen (the
// tab shows it): in the current language, its filters as stored and, when
// list records came for it meanwhile, its rows from the table map (which
// every list record updates whether or not its list was made).
wxWindow* CDlgLobby::make_table_list(int index)
{
  if (index < 0 || index >= kListCount) return nullptr;
  if (CMyListCtrl* made = m_table_lists[size_t(index)]) return made;
  create_table_list(index, false);
  CMyListCtrl* l = m_table_lists[size_t(index)];
  l->init_scroll_bar();
  init_filters_of(index);
  // The tab strip's pictures stay above the new header.
  m_tables_tab->restack();
  if (std::exchange(m_list_pending[size_t(index)], false)) fill_tables(index + 1, {});
  return l;
}

// Every initialisation: the texts of the lists in the current language.
void CDlgLobby::relabel_lists()
{
  if (!m_tables_tab) return;
  for (int i = 0; i < kListCount; ++i) {
    m_tables_tab->set_tab_label(i, wxGetTranslation(kTabTitles[i]));
    CMyListCtrl* l = m_table_lists[size_t(i)];
    if (!l) continue;  // made later, in the language of then
    const columns_t& cols = columns_of(i + 1);
    {
      CMyHeaderCtrl::sync_hold_t hold(l->get_header());
      for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].title[0]) l->get_header()->set_column_text(int(c), wxGetTranslation(cols[c].title));
    }
    // The heading rows of the ring lists in the new language.
    for (int group : {kGroupPlayHeading, kGroupBlank, kGroupRealHeading}) {
      const int row = l->find_item_by_id(heading_row_id(group));
      if (row >= 0) l->set_item_text(row, 0, heading_text(group));
    }
    l->init_scroll_bar();
  }
  const bool tourney = is_tourney_list(current_list());
  {
    CMyHeaderCtrl::sync_hold_t hold(m_player_list->get_header());
    m_player_list->get_header()->set_column_text(0, _("Player"));
    m_player_list->get_header()->set_column_text(1, _("City"));
    m_player_list->get_header()->set_column_text(2, tourney ? _("Chips") : _("Money"));
  }
  // The panel's tab is drawn anew in the new language too: the table's
  // name, or the first title while no table is shown.
  const lobby_table_t* shown = m_panel_table_id ? find_table(m_panel_table_id) : nullptr;
  m_players_tab->set_tab_label(0, shown ? markup_to_plain(shown->name) : _("Hold'em"));
  init_filters();
  show_filters();
  // Where the list tabs stand (for the tests that choose them).
  for (int i = 0; i < kListCount; ++i) {
    const wxRect r = m_tables_tab->tab_rect(i);
    const wxPoint at = m_tables_tab->GetPosition();
    debug_print("lobby: list tab %d at %d,%d,%d,%d\n", i + 1, at.x + r.x, at.y + r.y, r.width,
                std::max(r.height, m_tables_tab->GetSize().y));
  }
}

// Fills the filter combos and their labels, keeping each combo's selection;
// the stored choices apply the first time.
void CDlgLobby::init_filters()
{
  for (int i = 0; i < kListCount; ++i) init_filters_of(i);
}

void CDlgLobby::init_filters_of(int i)
{
  const int list = i + 1;
  for (int slot = 0; slot < filter_slot_count(list); ++slot) {
    CMyComboBox* combo = m_filter_combos[size_t(i)][size_t(slot)];
    if (!combo) continue;
    const wxArrayString items = filter_items(list, slot);
    int sel = combo->get_selection();
    // A box filled the first time takes the stored choice.
    if (combo->get_count() == 0) sel = filter_value(settings_get(filter_key(list, slot), "registry"), int(items.size()));
    combo->clear();
    for (const wxString& item : items) combo->append(item);
    combo->set_selection(std::clamp(sel, 0, int(items.size()) - 1));
    m_filter_labels[size_t(i)][size_t(slot)]->SetLabel(filter_label(list, slot));
  }
}

void CDlgLobby::save_filters()
{
  for (int i = 0; i < kListCount; ++i)
    for (int slot = 0; slot < 4; ++slot)
      if (CMyComboBox* combo = m_filter_combos[size_t(i)][size_t(slot)])
        settings_set(filter_key(i + 1, slot), wxString::Format("%d", std::max(0, combo->get_selection())), "registry");
}

filter_sel_t CDlgLobby::filter_selection(int list) const
{
  filter_sel_t sel{};
  for (int slot = 0; slot < 4; ++slot)
    if (const CMyComboBox* combo = m_filter_combos[size_t(list - 1)][size_t(slot)])
      sel[size_t(slot)] = std::max(0, combo->get_selection());
  return sel;
}

// Only the filters of the list on screen show.
void CDlgLobby::show_filters()
{
  const int current = current_list();
  for (int i = 0; i < kListCount; ++i)
    for (int slot = 0; slot < 4; ++slot) {
      CMyComboBox* combo = m_filter_combos[size_t(i)][size_t(slot)];
      CMyStaticText* label = m_filter_labels[size_t(i)][size_t(slot)].get();
      if (!combo || !label) continue;
      const bool on = i + 1 == current;
      combo->Show(on);
      label->Show(on);
      if (on) {
        // Where the box stands with its drop button (for the tests that
        // open it).
        wxRect r = combo->GetRect();
        if (const wxWindow* b = combo->drop_button()) r.Union(b->GetRect());
        debug_print("lobby: filter box %d at %d,%d,%d,%d\n", slot, r.x, r.y, r.width, r.height);
      }
    }
}

// --- records --------------------------------------------------------------------------

// Record 1023 (MSG_TABLE_LIST): word 1 the list 1-7, 2 the entry count,
// 3 active tables, 4 players connected, 5 and 6 kept. Payload: list flags,
// the jackpot values the flags announce, then the entries (id, field mask,
// the values of the set bits, the name last).
void CDlgLobby::OnSrv_TableList(const tableEventOut& h, const char* p, uint32_t n)
{
  const table_list_t parsed = parse_table_list(h, p, n, m_jackpot);
  if (parsed.truncated) debug_print("lobby: list %d record cut short\n", parsed.list);
  if (parsed.list_flags != 0) {
    m_jackpot = parsed.jackpot;
    update_jackpot_panel(m_jackpot, false);
  }
  const std::vector<uint64_t> touched = apply_table_list(m_table_map, parsed);
  m_active_tables = parsed.stats[0];
  m_players_connected = parsed.stats[1];
  update_totals();
  if (const int again = m_list_requests.on_reply()) request_table_list(again);
  if (parsed.valid_list()) fill_tables(parsed.list, touched);
}

// Record 24 (MSG_USER_LIST): words 1-2 the table id, 6 the observers.
// Payload: an optional note, then seat, join and remove entries.
void CDlgLobby::OnSrv_UserList(const tableEventOut& h, const char* p, uint32_t n)
{
  lobby_table_t* table = find_table(h.id());
  if (!table) return;
  apply_user_list(*table, parse_user_list(p, n), h.w[6]);
  if (h.id() == m_panel_table_id) show_table_players(h.id());
}

// --- the lists ------------------------------------------------------------------------

void CDlgLobby::fill_tables(int list, const std::vector<uint64_t>& touched)
{
  if (list < 1 || list > kListCount) return;
  CMyListCtrl* l = m_table_lists[size_t(list - 1)];
  if (!l) {
    m_list_pending[size_t(list - 1)] = true;  // filled from the map when it is made
    return;
  }
  const uint64_t selected = selected_table_id(list);
  // The list is asked again every few seconds: a reply that changed nothing
  // in view repaints nothing.
  const wxString shown = list_shown_key(l->model());
  l->hold_repaints(true);
  const bool removed = fill_table_list(l->model(), m_table_map, list, touched, filter_selection(list),
                                       get_server_time(), m_colours[0], m_colours[1],
                                       &m_list_cents[size_t(list - 1)]);
  l->hold_repaints(false);
  if (removed && selected && l->find_item_by_id(selected) < 0) show_table_players(0);
  if (list_shown_key(l->model()) != shown) l->Refresh();
}

int CDlgLobby::current_list() const
{
  const int tab = m_tables_tab ? m_tables_tab->get_selection() : -1;
  return tab >= 0 && tab < kListCount ? tab + 1 : 1;
}

uint64_t CDlgLobby::selected_table_id(int list) const
{
  const CMyListCtrl* l = list >= 1 && list <= kListCount ? m_table_lists[size_t(list - 1)] : nullptr;
  if (!l) return 0;
  const int row = l->get_selection();
  if (row < 0) return 0;
  const auto* table = static_cast<const lobby_table_t*>(l->get_item_data(row));
  return table ? table->id : 0;
}

void CDlgLobby::request_table_list(int list)
{
  if (!m_connected) return;
  if (auto request = m_list_requests.request(list, selected_table_id(list))) send(*request, {});
}

void CDlgLobby::OnListTimer(wxTimerEvent&)
{
  if (m_connected) request_table_list(current_list());
}

// --- the player panel -------------------------------------------------------------------

void CDlgLobby::show_table_players(uint64_t id)
{
  if (!m_player_list) return;
  m_panel_table_id = id;
  m_player_list->set_auto_update(false, false);
  m_player_list->delete_all_items(false);
  const lobby_table_t* table = id ? find_table(id) : nullptr;
  if (table) {
    m_players_tab->set_tab_label(0, markup_to_plain(table->name));
    for (const panel_row_t& r : panel_rows(*table)) {
      const int row = m_player_list->append_item(r.col0, false);
      m_player_list->set_item_text(row, 1, r.col1);
      m_player_list->set_item_text(row, 2, r.col2);
      m_player_list->set_item_sort(row, 1, r.sort1);
      m_player_list->set_item_sort(row, 2, r.sort2);
      m_player_list->set_item_group(row, r.group, &m_colours[2]);
    }
  }
  m_player_list->set_auto_update(true, true);
  m_player_list->Refresh();
  debug_print("lobby: player panel of %llX with %d rows\n", static_cast<unsigned long long>(id),
              m_player_list->get_item_count());
}

// --- list events ----------------------------------------------------------------------------

void CDlgLobby::OnListItemSelected(wxListEvent& event)
{
  const int id = event.GetId();
  if (id < ID_FIRST_LIST || id >= ID_FIRST_LIST + kListCount) return;
  const int list = current_list();
  m_buttons[1]->Show(is_ring_list(list));
  m_buttons[0]->Show(true);
  const uint64_t table = selected_table_id(list);
  show_table_players(table);
  request_table_list(list);
}

void CDlgLobby::OnListItemDeselected(wxListEvent& event)
{
  const int id = event.GetId();
  if (id < ID_FIRST_LIST || id >= ID_FIRST_LIST + kListCount) return;
  m_buttons[0]->Show(false);
  m_buttons[1]->Show(false);
  show_table_players(0);
}

void CDlgLobby::OnListItemActivated(wxListEvent& event)
{
  const int id = event.GetId();
  if (id < ID_FIRST_LIST || id >= ID_FIRST_LIST + kListCount) return;
  join_table();
}

void CDlgLobby::join_table()
{
  const uint64_t id = selected_table_id(current_list());
  if (!id) return;
  debug_print("tableid=%16llX\n", static_cast<unsigned long long>(id));
  open_table(id);
}

void CDlgLobby::OnListTabChanged(wxBookCtrlEvent&)
{
  const int list = current_list();
  debug_print("lobby: list %d on screen\n", list);
  const bool tourney = is_tourney_list(list);
  m_buttons[0]->SetLabel(tourney ? _("Go to lobby") : _("Go to table"));
  m_buttons[1]->Show(!tourney && selected_table_id(list) != 0);
  m_buttons[0]->Show(selected_table_id(list) != 0);
  m_player_list->get_header()->set_column_text(2, tourney ? _("Chips") : _("Money"));
  show_filters();
  show_table_players(selected_table_id(list));
  request_table_list(list);
}

void CDlgLobby::OnFilterSelected(wxCommandEvent& event)
{
  const int index = event.GetId() - ID_FIRST_FILTER;
  if (index < 0 || index >= kListCount * 4) return;
  fill_tables(index / 4 + 1, {});
}
