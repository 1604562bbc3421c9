/*
 * Checks where an incoming record goes, given its message number, its 64-bit id, whether a waiter
 * is pending and which windows are open. Most tests pass the open windows in as a predicate, so no
 * real window is needed; the last one registers a fake window and lets the router look it up
 * itself. The remaining tests cover the lobby's message set, the balances read from a hand's end,
 * and what happens when a table window closes or is asked for.
 */
#include "lobby/record_dispatch.h"

#include "net/msg_ids.h"
#include "ui/record_routing.h"

#include <gtest/gtest.h>

#include <set>

namespace {

tableEventOut rec(int msg, uint64_t id = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.set_id(id);
  return h;
}

// The low 10 bits hold the table number within a tournament: T is 43008, T | 3 is 43011, and
// clearing those bits gives T again.
constexpr uint64_t T = uint64_t(42) << 10;  // a tournament
constexpr uint64_t C = 0x100000400;         // a cash table (no table number)

}  // namespace

TEST(RecordDispatch, RoutingTable)
{
  const std::set<uint64_t> open = {T, C};
  const auto is_open = [&](uint64_t id) { return open.count(id) != 0; };
  struct row_t {
    tableEventOut h;
    bool waiter;
    route_t expected;
  };
  // Each expected route is the kind, the target id (0 for waiter, handler and drop) and whether
  // that target is in the open set. T + 1024 is tournament 43, which is not open, so its info
  // record opens a window.
  const row_t rows[] = {
      {rec(1113, C), true, {route_kind_t::waiter, 0, false}},
      {rec(MSG_VERIFY_EMAIL_RESULT), true, {route_kind_t::waiter, 0, false}},
      {rec(MSG_VERIFY_EMAIL_RESULT), false, {route_kind_t::handler, 0, false}},
      {rec(MSG_KEEP_ALIVE, C), false, {route_kind_t::drop, 0, false}},
      {rec(1096, C), false, {route_kind_t::drop, 0, false}},
      {rec(MSG_TABLE_USERS, T | 3), false, {route_kind_t::tourney_users, T, true}},
      {rec(MSG_TABLE_USERS, (uint64_t(9) << 10) | 3), false, {route_kind_t::tourney_users, uint64_t(9) << 10, false}},
      {rec(MSG_FIND_TUSER, T | 5), false, {route_kind_t::window, T, true}},
      {rec(MSG_JOIN_OK, C), false, {route_kind_t::window, C, true}},
      {rec(MSG_JOIN_OK, 99), false, {route_kind_t::open_table_window, 99, false}},
      {rec(MSG_TOURNEY_INFO, T), false, {route_kind_t::window, T, true}},
      {rec(MSG_TOURNEY_INFO, T + 1024), false, {route_kind_t::open_tourney_window, T + 1024, false}},
      {rec(1045, C), false, {route_kind_t::window, C, true}},
      {rec(1045, 12345), false, {route_kind_t::drop, 0, false}},
      {rec(MSG_TABLE_LIST, C), false, {route_kind_t::handler, 0, false}},
  };
  for (const auto& r : rows) EXPECT_EQ(route_record(r.h, r.waiter, is_open), r.expected) << r.h.msg();
}

TEST(RecordDispatch, LobbySetHas69IdsNineWithoutHandler)
{
  int members = 0, handled = 0;
  for (int id = 0; id < 30000; ++id) {
    members += is_lobby_message(id);
    handled += has_lobby_handler(id);
  }
  EXPECT_EQ(members, 69);
  EXPECT_EQ(handled, 69 - 9 - 1);  // and 1072, which goes to the tournament cache
}

TEST(RecordDispatch, HandEndBalancesOnlyFromCashTables)
{
  tableEventOut h = rec(MSG_HAND_END, C);
  h.w[4] = 700;
  h.w[6] = 12;
  EXPECT_FALSE(hand_end_balances(h));  // word 3 = 0
  h.w[3] = 1;
  ASSERT_TRUE(hand_end_balances(h));
  EXPECT_EQ(hand_end_balances(h)->in_play, 700);
  EXPECT_EQ(hand_end_balances(h)->points, 12);
  // Word 3 is still 1 here, so only the changed id can make the result empty.
  h.set_id(T | 2);
  EXPECT_FALSE(hand_end_balances(h));  // a tournament table
}

TEST(RecordDispatch, WindowLifecycleDecisions)
{
  const auto t_open = [](uint64_t id) { return id == T; };
  const auto none = [](uint64_t) { return false; };
  EXPECT_EQ(front_after_close(T | 3, t_open), T);
  EXPECT_EQ(front_after_close(T | 3, none), 0u);
  EXPECT_EQ(front_after_close(C, t_open), 0u);
  EXPECT_EQ(open_table_action(0, false), open_table_action_t::nothing);
  EXPECT_EQ(open_table_action(C, true), open_table_action_t::bring_to_front);
  EXPECT_EQ(open_table_action(C, false), open_table_action_t::send_join);
  EXPECT_EQ(join_table_record(C).w[0], MSG_JOIN_TABLE);
  EXPECT_EQ(join_table_record(C).id(), C);
}

namespace {
struct fake_window : CRoutedWindow {
  explicit fake_window(uint64_t i) : id(i) {}
  uint64_t get_id() const override { return id; }
  uint64_t id;
};
}  // namespace

TEST(RecordDispatch, UsesTheProcessRegistries)
{
  fake_window w(C);
  register_table_window(&w);
  // Message 1045 goes to a window only if one is open for its id and is dropped otherwise, so the
  // kind shows what the registry holds. The registry outlives this test, so the local window must
  // be unregistered before it goes out of scope.
  EXPECT_EQ(route_record(rec(1045, C)).kind, route_kind_t::window);
  unregister_table_window(&w);
  EXPECT_EQ(route_record(rec(1045, C)).kind, route_kind_t::drop);
}
