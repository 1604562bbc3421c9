/*
 * Decides where a server record goes without carrying anything out. route_record asks in a fixed
 * order: a waiting dialog, then the lobby's own ids, then an open window with the record's id. The
 * remaining functions answer smaller questions about table ids, whose low ten bits tell a
 * tournament's table from the tournament itself.
 */
#include "lobby/record_dispatch.h"

#include "net/msg_ids.h"
#include "ui/record_routing.h"

#include <algorithm>
#include <array>

namespace {

// The lobby's ids; the ones without handler are listed in kNoHandler.
constexpr std::array<int, 69> kLobbyIds = {
    18,    24,    54,    56,    1019,  1021,  1023,  1025,  1061,  1062,  1063,  1064,  1072,  1082,
    1083,  1084,  1085,  1086,  1087,  1092,  1093,  1094,  1096,  1102,  1103,  1104,  1105,  1106,
    1107,  1108,  1109,  1110,  1111,  1112,  1114,  1115,  1116,  1117,  1120,  1121,  1122,  1124,
    1125,  1126,  1127,  1129,  1130,  1131,  1132,  1134,  1135,  1136,  1137,  1138,  1139,  1140,
    1141,  1142,  1143,  1144,  1145,  20047, 20049, 20053, 20055, 20056, 20057, 20060, 20061};
constexpr std::array<int, 9> kNoHandler = {1092, 1096, 1106, 1107, 1111, 1115, 1116, 1120, 1121};

}  // namespace

bool is_lobby_message(int msg)
{
  return std::find(kLobbyIds.begin(), kLobbyIds.end(), msg) != kLobbyIds.end();
}

bool has_lobby_handler(int msg)
{
  // MSG_TABLE_USERS is excluded here and not in kNoHandler, because route_record gives it a route
  // of its own before it asks this function.
  return is_lobby_message(msg) && msg != MSG_TABLE_USERS &&
         std::find(kNoHandler.begin(), kNoHandler.end(), msg) == kNoHandler.end();
}

route_t route_record(const tableEventOut& h, bool has_waiter, const std::function<bool(uint64_t)>& window_open)
{
  const int msg = h.msg();
  // The waiter is tested before the id, so a dialog also takes records that would otherwise reach
  // a handler or a window.
  if (has_waiter) return {route_kind_t::waiter, 0, false};
  const uint64_t id = h.id();
  if (is_lobby_message(msg)) {
    if (msg == MSG_TABLE_USERS) return {route_kind_t::tourney_users, tourney_of(id), window_open(tourney_of(id))};
    if (msg == MSG_JOIN_OK)
      return window_open(id) ? route_t{route_kind_t::window, id, true} : route_t{route_kind_t::open_table_window, id, false};
    if (msg == MSG_TOURNEY_INFO)
      return window_open(id) ? route_t{route_kind_t::window, id, true}
                             : route_t{route_kind_t::open_tourney_window, id, false};
    return {has_lobby_handler(msg) ? route_kind_t::handler : route_kind_t::drop, 0, false};
  }
  // This record is looked up under its tournament: id 5123 (5 * 1024 + 3) becomes 5120. Other
  // records need a window with exactly their id.
  const uint64_t target = msg == MSG_FIND_TUSER ? tourney_of(id) : id;
  if (window_open(target)) return {route_kind_t::window, target, true};
  return {route_kind_t::drop, 0, false};
}

route_t route_record(const tableEventOut& h)
{
  return route_record(h, find_waiter(h.msg()) != nullptr,
                      [](uint64_t id) { return find_table_window(id) != nullptr; });
}

std::optional<hand_end_balances_t> hand_end_balances(const tableEventOut& h)
{
  // Nonzero low ten bits in word 1 mean a tournament table: 2048 passes, 2051 gives nullopt.
  if (h.msg() != MSG_HAND_END || h.w[3] == 0 || (h.w[1] & 0x3ff) != 0) return std::nullopt;
  return hand_end_balances_t{h.w[4], h.w[6]};
}

uint64_t front_after_close(uint64_t closing_id, const std::function<bool(uint64_t)>& window_open)
{
  // Table 5123 hands the front to 5120 if that window is open. A closing 5120 has no table number
  // and yields 0.
  if (is_tourney_table(closing_id) && window_open(tourney_of(closing_id))) return tourney_of(closing_id);
  return 0;
}

open_table_action_t open_table_action(uint64_t id, bool window_open)
{
  if (id == 0) return open_table_action_t::nothing;
  return window_open ? open_table_action_t::bring_to_front : open_table_action_t::send_join;
}

tableEventIn join_table_record(uint64_t id)
{
  tableEventIn h;
  h.w[0] = MSG_JOIN_TABLE;
  h.set_id(id);
  return h;
}
