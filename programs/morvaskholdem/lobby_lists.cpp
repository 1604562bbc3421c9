// The lobby's table lists: records 1023 (list deltas) and 24 (the players
// of one table), the list requests (record 19) and the list timer.
#include "lobby_window.h"

#include "common/debug.h"
#include "lobby/user_list.h"
#include "net/msg_ids.h"

// Record 1023 (MSG_TABLE_LIST): word 1 the list 1-7, 2 the entry count,
// 3 active tables, 4 players connected, 5 and 6 kept. Payload: list flags,
// the jackpot values the flags announce, then the entries (id, field mask,
// the values of the set bits, the name last).
void CDlgLobby::OnSrv_TableList(const tableEventOut& h, const char* p, uint32_t n)
{
  const table_list_t parsed = parse_table_list(h, p, n, m_jackpot);
  if (parsed.truncated) debug_print("lobby: list %d record cut short\n", parsed.list);
  if (parsed.list_flags != 0) m_jackpot = parsed.jackpot;
  const std::vector<uint64_t> touched = apply_table_list(m_table_map, parsed);
  m_active_tables = parsed.stats[0];
  m_players_connected = parsed.stats[1];
  update_totals();
  if (const int again = m_list_requests.on_reply()) request_table_list(again);
  if (parsed.valid_list()) tables_changed(parsed.list, touched);
}

// Record 24 (MSG_USER_LIST): words 1-2 the table id, 6 the observers.
// Payload: an optional note, then seat, join and remove entries.
void CDlgLobby::OnSrv_UserList(const tableEventOut& h, const char* p, uint32_t n)
{
  lobby_table_t* table = find_table(h.id());
  if (!table) return;
  apply_user_list(*table, parse_user_list(p, n), h.w[6]);
  players_changed(h.id());
}

void CDlgLobby::request_table_list(int list)
{
  if (auto request = m_list_requests.request(list, selected_table_id(list))) send(*request, {});
}

void CDlgLobby::OnListTimer(wxTimerEvent&)
{
  if (m_connected) request_table_list(current_list());
}

int CDlgLobby::current_list() const { return 1; }

uint64_t CDlgLobby::selected_table_id(int) const { return 0; }

void CDlgLobby::tables_changed(int, const std::vector<uint64_t>&) {}

void CDlgLobby::players_changed(uint64_t) {}
