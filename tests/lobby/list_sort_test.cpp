// Every column of the lobby's lists that shows amounts or counts sorts by
// value in each of the five languages, where the screen groups digits
// ("€1,234", "€1.234", "€1 234") and a text order would put €1,234 below
// €999: the table lists, the player panel, and a column without sort
// values, which the list's number reader orders.
#include "lobby/list_fill.h"

#include "common/money_text.h"
#include "controls/list_model.h"
#include "lobby/table_rows.h"
#include "lobby/user_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kLanguages[] = {"en", "de", "ro", "hu", "bg"};

struct LanguageScope {
  explicit LanguageScope(const char* code) { set_text_language(code); }
  ~LanguageScope() { set_text_language("en"); }
};

const wxColour kReal(0, 0, 0), kPlay(0, 0, 128);

// The ids of the rows of `group`, in the order the list shows them sorted
// on `column`, ascending.
std::vector<uint64_t> order_on(ListModel& list, int column, int group)
{
  list.set_sort(column, true);
  std::vector<uint64_t> ids;
  for (int i = 0; i < list.get_item_count(); ++i)
    if (list.get_item_group(i) == group) ids.push_back(list.get_item_id(i));
  return ids;
}

void eight_columns(ListModel& list)
{
  list.set_client_size(560, 300);
  for (int c = 0; c < 8; ++c) list.add_column("c", 1);
}

// Three tables whose every numeric column ascends with the id, with
// values a text order gets wrong once they are grouped (999 < 1,234 <
// 12,345; cents where the column can show them).
lobby_table_t ring_table(int n)
{
  lobby_table_t t;
  t.id = uint64_t(n) << 10;
  t.list = 1;
  t.real_money = true;
  t.limit = 1;
  const int32_t blinds[] = {99950, 123400, 1234567};
  t.small_blind = blinds[n - 1] / 2;
  t.big_blind = blinds[n - 1];
  t.big_bet = blinds[n - 1];
  t.small_bet = blinds[n - 1];
  t.max_seats = 10;
  t.seated = n + 1;
  const int32_t counts[] = {999, 1234, 12345};
  t.waiting = counts[n - 1];
  t.hands_per_hour = counts[n - 1];
  t.flop_percent = 9 + n;
  t.avg_pot = blinds[n - 1] * 10;
  t.name = wxString::Format("Table %d", 4 - n);  // names descend
  return t;
}

lobby_table_t tourney_row(int n)
{
  lobby_table_t t;
  t.id = uint64_t(n) << 10;
  t.list = 7;
  t.small_bet = 1800000000 + n;
  const int32_t buyins[] = {99950, 123400, 1234567};
  t.seated = buyins[n - 1];
  t.waiting = buyins[n - 1] / 10;
  const int32_t counts[] = {999, 1234, 12345};
  t.hands_per_hour = counts[n - 1];
  t.avg_pot = (1 << 8) | 2;
  t.name = wxString::Format("Cup %d", 4 - n);
  return t;
}

}  // namespace

TEST(Sort, LobbyListColumnsOfAmountsAndCountsSortByValueInEveryLanguage)
{
  const std::vector<uint64_t> ascending = {1 << 10, 2 << 10, 3 << 10};
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    LanguageScope lang(code);
    // The cash tables: stakes, players, waiting, average pot, players to
    // the flop, hands per hour.
    table_map_t map;
    init_table_map(map);
    // Inserted out of order, so that no column is sorted by chance.
    for (int n : {2, 3, 1}) map.insert(ring_table(n));
    ListModel ring;
    eight_columns(ring);
    list_cents_t cents;
    fill_table_list(ring, map, 1, {}, filter_sel_t{}, 0, kReal, kPlay, &cents);
    for (int column : {1, 3, 4, 5, 6, 7}) {
      SCOPED_TRACE(column);
      EXPECT_EQ(order_on(ring, column, kGroupReal), ascending);
    }
    // The scheduled tournaments: buy-in and players.
    table_map_t tmap;
    init_table_map(tmap);
    for (int n : {3, 1, 2}) tmap.insert(tourney_row(n));
    ListModel tourneys;
    eight_columns(tourneys);
    list_cents_t tcents;
    fill_table_list(tourneys, tmap, 7, {}, filter_sel_t{}, 0, kReal, kPlay, &tcents);
    for (int column : {0, 1, 4, 7}) {
      SCOPED_TRACE(column);
      EXPECT_EQ(order_on(tourneys, column, kGroupReal), ascending);
    }
  }
}

TEST(Sort, PlayerPanelChipsAndMoneySortByValueInEveryLanguage)
{
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    LanguageScope lang(code);
    for (bool real : {true, false}) {
      lobby_table_t t;
      t.real_money = real;
      const money_t amounts[] = {123400, 99950, 1234567};  // seat order is not value order
      for (int s = 0; s < 3; ++s) {
        t.seats[size_t(s)].name = wxString::Format("P%d", s);
        t.seats[size_t(s)].amount = amounts[s];
      }
      t.observers = 1234;
      // Written into the panel as the lobby writes it.
      ListModel panel;
      panel.set_client_size(300, 200);
      for (int c = 0; c < 3; ++c) panel.add_column("c", 1);
      panel.set_auto_update(false, false);
      for (const panel_row_t& r : panel_rows(t)) {
        const int row = panel.append_item(r.col0, false);
        panel.set_item_text(row, 1, r.col1);
        panel.set_item_text(row, 2, r.col2);
        panel.set_item_sort(row, 1, r.sort1);
        panel.set_item_sort(row, 2, r.sort2);
        panel.set_item_id(row, uint64_t(r.data));
        panel.set_item_group(row, r.group);
      }
      panel.set_auto_update(true, true);
      EXPECT_EQ(order_on(panel, 2, kPanelGroupSeated), (std::vector<uint64_t>{1, 0, 2})) << real;
      EXPECT_EQ(panel.get_item_sort(panel.get_item_count() - 1, 1), 1235);  // the observers
    }
  }
}

// A column the program gives no sort values is ordered by the list's own
// number reader, which knows the group mark of the language.
TEST(Sort, GroupedNumbersWithoutSortValuesSortByValueInEveryLanguage)
{
  const money_t cents[] = {1234567, 99950, 123400, 500};
  const long long counts[] = {12345, 999, 1234, 1000000};
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    LanguageScope lang(code);
    ListModel list;
    list.set_client_size(300, 200);
    list.add_column("money", 1);
    list.add_column("count", 1);
    list.set_auto_update(false, false);
    for (int i = 0; i < 4; ++i) {
      const int row = list.append_item(money_display_text(cents[i], true, true), false);
      list.set_item_text(row, 1, number_text(counts[i]));
      list.set_item_id(row, uint64_t(i));
    }
    list.set_auto_update(true, true);
    EXPECT_EQ(order_on(list, 0, 0), (std::vector<uint64_t>{3, 1, 2, 0})) << money_display_text(cents[2], true);
    EXPECT_EQ(order_on(list, 1, 0), (std::vector<uint64_t>{1, 2, 0, 3})) << number_text(counts[2]);
  }
}
