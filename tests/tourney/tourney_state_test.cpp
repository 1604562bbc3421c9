/*
 * Checks how CTourneyState, fed one record after another, keeps its picture of a tournament and
 * reports back, as effects, what to send, redraw, start or stop. One test drives a single object
 * from a first full 1064 through the user list, registration, times and tables to a second 1064.
 * The steps share that object and its table cache, so their order matters: the counts, the pool
 * and the request serial follow from earlier steps, and a moved step needs new expected numbers.
 */
#include "tourney/tourney_state.h"

#include "net/msg_ids.h"
#include "net/payload.h"
#include "support/language_fixture.h"

#include <gtest/gtest.h>

namespace {

using TourneyState = LanguageTest;

constexpr uint64_t kTourney = 5120;

// The counts are set by hand beside the vectors and must agree with them, because the decoder
// locates the items by the counts. One table, one rule and one prize make 594 + 10 + 20 + 72 = 696
// bytes.
std::vector<uint8_t> record_1064()
{
  tourney_record_t rec;
  rec.info.name = "Daily";
  rec.info.state = TSTATE_REGISTERING;
  rec.info.buyin = 1000;
  rec.info.registered = 4;
  rec.info.remaining = 4;
  rec.info.table_count = 1;
  rec.info.payout_rule_count = 1;
  rec.info.special_prize_count = 1;
  // The index takes the low ten bits and the players the bits above, so this is index 0 with 4
  // players, and the table's id is 5120 + 0 + 1 = 5121.
  rec.tables = {{uint16_t(0 | (4 << 10)), 1500, 1500}};
  rec.payout_rules = {{10000, 1, 1, 1, 100}};
  rec.special_prizes = {{500, 1, "Trophy"}};
  return encode_tourney_record(rec);
}

tableEventOut header(int msg, int32_t w3 = 0, int32_t w4 = 0, int32_t w5 = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.set_id(kTourney);
  h.w[3] = w3;
  h.w[4] = w4;
  h.w[5] = w5;
  return h;
}

TEST_F(TourneyState, RecordDispatch)
{
  CTableUsersCache cache;
  CTourneyState s(kTourney, cache);
  tourney_context_t ctx{"me", true, 42, 0};
  std::vector<uint8_t> p = record_1064();

  tourney_effects_t fx = s.apply_tourney_info(p.data(), p.size(), true, ctx);
  ASSERT_EQ(fx.send.size(), 1u);
  EXPECT_EQ(fx.send[0].header.w[0], MSG_GET_TUSERS);
  EXPECT_EQ(fx.send[0].header.w[4], 8);
  EXPECT_TRUE(fx.render_info && fx.render_note && fx.render_prizes && fx.tables_reset);
  EXPECT_EQ(s.info(), s.shown_info());
  EXPECT_EQ(s.tables().rows().size(), 1u);
  EXPECT_TRUE(cache.cached(5121));
  EXPECT_EQ(s.special_total(), 500);
  EXPECT_EQ(s.pool().prize_pool, 3500);  // 4 x 1000 - 500

  // The user list completes: the tables and the standing are asked for.
  CRecordWriter w;
  w.append_text("me");
  w.append_text("Town");
  w.append_u32(0);
  w.append_u32(42);
  // w5 repeats the 8 that the user request above carried in w4.
  fx = s.on_record(header(MSG_GET_TUSERS, 1, -1, 8), w.data().data(), w.data().size(), ctx);
  EXPECT_TRUE(fx.update_tlist_forced && fx.render_info && fx.players_changed);
  EXPECT_TRUE(s.users().is_registered());

  // Registered (1066 w3 = 1 while already registered: the counts stay).
  fx = s.on_record(header(MSG_REGISTER_OK, 1), nullptr, 0, ctx);
  EXPECT_EQ(s.info().registered, 4);
  ASSERT_TRUE(fx.main_button);
  EXPECT_EQ(*fx.main_button, (main_button_t{button_label_t::unregister, button_shown_t::shown}));
  // w3 = 0 takes the player out again: 4 - 1 = 3 registered, and the pool follows to 3 x 1000 -
  // 500 = 2500.
  fx = s.on_record(header(MSG_REGISTER_OK, 0), nullptr, 0, ctx);
  EXPECT_EQ(s.info().registered, 3);
  EXPECT_EQ(s.pool().prize_pool, 2500);
  EXPECT_EQ(*fx.main_button, (main_button_t{button_label_t::register_, button_shown_t::shown}));

  fx = s.on_record(header(MSG_REGISTER_FAILED), nullptr, 0, ctx);
  EXPECT_TRUE(fx.register_failed);

  // 1076 stores without a redraw; 1069 redraws.
  fx = s.on_record(header(MSG_LIMITS_UP, 3), nullptr, 0, ctx);
  EXPECT_TRUE(fx.handled);
  EXPECT_FALSE(fx.render_info);
  EXPECT_EQ(s.info().level, 3);
  fx = s.on_record(header(MSG_TOURNEY_TIMES, 60, 0, 5), nullptr, 0, ctx);
  EXPECT_TRUE(fx.render_info);

  // A refresh that ends refreshing; the next change to state 2 restarts it.
  fx = s.on_record(header(MSG_REFRESH_TUSERS, 0, -1, 8), nullptr, 0, ctx);
  EXPECT_TRUE(fx.stop_refresh_timer);
  fx = s.on_record(header(MSG_TOURNEY_STATE_CHANGE, TSTATE_REGISTERING), nullptr, 0, ctx);
  EXPECT_TRUE(fx.start_refresh_timer);

  // 1070 with another table: the count follows.
  uint8_t table[10] = {1, 4 << 2, 0, 0, 0, 0, 0, 0, 0, 0};
  // The first two bytes read little-endian as 0x1001, index 1 with 4 players, which is table 5122.
  // Table 5121 is not in the record, so one row goes, one comes, and the count stays 1.
  fx = s.on_record(header(MSG_TOURNEY_TABLES, 1), table, sizeof table, ctx);
  ASSERT_TRUE(fx.tables);
  EXPECT_EQ(fx.tables->removed.size(), 1u);
  EXPECT_EQ(fx.tables->appended, 1u);
  EXPECT_EQ(s.info().table_count, 1);

  // Here the header's id is a table's, not the tournament's, and it comes back as the table whose
  // players to show.
  tableEventOut users = header(MSG_TABLE_USERS);
  users.set_id(5122);
  EXPECT_EQ(s.on_record(users, nullptr, 0, ctx).show_table_players, std::optional<uint64_t>(5122));

  // Unknown ids are not the window's; a short 1064 changes nothing.
  EXPECT_FALSE(s.on_record(header(MSG_CHAT), nullptr, 0, ctx).handled);
  tourney_info_t before = s.info();
  fx = s.on_record(header(MSG_TOURNEY_INFO), p.data(), 100, ctx);
  EXPECT_TRUE(fx.send.empty());
  EXPECT_EQ(s.info(), before);

  // A further full 1064 starts over with a new serial, and shows the window.
  s.info_drawn();
  fx = s.on_record(header(MSG_TOURNEY_INFO), p.data(), p.size(), ctx);
  EXPECT_TRUE(fx.show_window);
  EXPECT_EQ(fx.send[0].header.w[4], 9);
  EXPECT_FALSE(s.users().is_registered());
  EXPECT_NE(s.info(), s.shown_info());  // shown_info is the panel's to update
  s.info_drawn();
  EXPECT_EQ(s.info(), s.shown_info());
}

}  // namespace
