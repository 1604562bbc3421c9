#include "tourney/tourney_users.h"

#include "net/msg_ids.h"
#include "net/payload.h"
#include "support/language_fixture.h"
#include "support/numbered.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using TourneyUsers = LanguageTest;

constexpr uint64_t kTourney = 5120;

struct entry {
  std::string name, city;
  int32_t place, user_id;
};

std::vector<uint8_t> entries(const std::vector<entry>& list)
{
  CRecordWriter w;
  for (const entry& e : list) {
    w.append_bytes(e.name.data(), e.name.size());
    w.append_bytes("", 1);
    w.append_bytes(e.city.data(), e.city.size());
    w.append_bytes("", 1);
    w.append_u32(uint32_t(e.place));
    w.append_u32(uint32_t(e.user_id));
  }
  return w.data();
}

tableEventOut header(int msg, int32_t w3, int32_t w4 = 0, int32_t w5 = 0, int32_t w6 = 0, int32_t w7 = 0)
{
  tableEventOut h;
  h.w[0] = msg;
  h.set_id(kTourney);
  h.w[3] = w3;
  h.w[4] = w4;
  h.w[5] = w5;
  h.w[6] = w6;
  h.w[7] = w7;
  return h;
}

tusers_reply_t chunk(CTourneyUsers& u, const std::vector<entry>& list, int32_t next, const wxString& own = "")
{
  std::vector<uint8_t> p = entries(list);
  return u.on_get_tusers(header(MSG_GET_TUSERS, int32_t(list.size()), next, u.serial()), p.data(), p.size(), own);
}

TEST_F(TourneyUsers, ChunksSerialsAndRefresh)
{
  CTourneyUsers u;
  tableEventIn first = u.reset(kTourney);
  EXPECT_EQ(first.w[0], MSG_GET_TUSERS);
  EXPECT_EQ(first.id(), kTourney);
  EXPECT_EQ(first.w[3], 0);
  EXPECT_EQ(first.w[4], 8);  // the first request of a window carries 8
  EXPECT_FALSE(u.refresh_request());

  // w4 = 50: the next chunk from 50 with the same serial.
  EXPECT_EQ(chunk(u, {{"ann", "P\xe9" "cs", 0, 11}}, 50), tusers_reply_t::next_chunk);
  EXPECT_EQ(u.refresh_index(), 50);
  std::optional<tableEventIn> next = u.take_next_chunk_request();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->w[3], 50);
  EXPECT_EQ(next->w[4], 8);
  EXPECT_FALSE(u.take_next_chunk_request());  // sent once

  // A reply with an older serial changes nothing.
  std::vector<uint8_t> p = entries({{"old", "x", 0, 99}});
  EXPECT_EQ(u.on_get_tusers(header(MSG_GET_TUSERS, 1, -2, 7), p.data(), p.size(), ""), tusers_reply_t::ignored);
  EXPECT_EQ(u.tusers().size(), 1u);

  // The last chunk (w4 = -(index after its last entry)) completes the list.
  EXPECT_EQ(chunk(u, {{"bob", "Sofia", 0, 12}, {"me", "Buda", 0, 13}}, -52, "me"), tusers_reply_t::complete);
  EXPECT_TRUE(u.rusers_done());
  EXPECT_TRUE(u.is_registered());
  EXPECT_EQ(u.refresh_index(), 52);
  EXPECT_EQ(u.rows().size(), 3u);
  EXPECT_EQ(u.rows()[0].label, wxString::FromUTF8("ann (Pécs)"));  // code page 1250 on the wire
  // A 1123 after completion is ignored.
  EXPECT_EQ(chunk(u, {{"late", "x", 0, 14}}, -1), tusers_reply_t::ignored);

  std::optional<tableEventIn> refresh = u.refresh_request();
  ASSERT_TRUE(refresh);
  EXPECT_EQ(refresh->w[0], MSG_REFRESH_TUSERS);
  EXPECT_EQ(refresh->w[3], 52);
  EXPECT_EQ(refresh->w[4], 8);

  p = entries({{"cy", "Iasi", 0, 15}});
  EXPECT_EQ(u.on_refresh_tusers(header(MSG_REFRESH_TUSERS, 1, 53, 8, 4, 4), p.data(), p.size(), ""),
            refresh_reply_t::applied);
  EXPECT_EQ(u.refresh_index(), 53);
  EXPECT_EQ(u.on_refresh_tusers(header(MSG_REFRESH_TUSERS, 0, 40, 8), nullptr, 0, ""), refresh_reply_t::applied);
  EXPECT_EQ(u.refresh_index(), 53);  // only ever grows
  EXPECT_EQ(u.on_refresh_tusers(header(MSG_REFRESH_TUSERS, 0, -1, 8), nullptr, 0, ""),
            refresh_reply_t::applied_stop_timer);
  EXPECT_EQ(u.on_refresh_tusers(header(MSG_REFRESH_TUSERS, 0, 1, 3), nullptr, 0, ""), refresh_reply_t::ignored);

  // A new record starts over with a new serial.
  EXPECT_EQ(u.reset(kTourney).w[4], 9);
  EXPECT_FALSE(u.rusers_done());
  EXPECT_FALSE(u.is_registered());
  EXPECT_TRUE(u.tusers().empty());
  EXPECT_EQ(u.on_refresh_tusers(header(MSG_REFRESH_TUSERS, 0, 1, 9), nullptr, 0, ""), refresh_reply_t::ignored);
}

TEST_F(TourneyUsers, EmptyFirstReplyCompletesAtOnce)
{
  CTourneyUsers u;
  u.reset(kTourney);
  EXPECT_EQ(chunk(u, {}, -1), tusers_reply_t::complete);
  EXPECT_EQ(u.refresh_index(), 0);
  ASSERT_TRUE(u.refresh_request());
  EXPECT_EQ(u.refresh_request()->w[3], 0);
}

TEST_F(TourneyUsers, RowsRanksAndFinishedPlayers)
{
  CTourneyUsers u;
  u.reset(kTourney);
  // Chip standing first: slot 0 holds user 21 with 5000 chips.
  const uint8_t standing[] = {0x03, 0, 21, 0, 0, 0, 0x88, 0x13, 0, 0};
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 1), standing, sizeof standing));
  chunk(u, {{"fin", "A", 3, 20}, {"top", "B", 0, 21}, {"mid", "C", 0, 22}, {"[bad]", "c]ty", 0, 23}}, -4);

  const auto& rows = u.rows();
  EXPECT_EQ(rows[0], (tplayer_row_t{20, "fin (A)", "Finished", "3", 100003, 2}));
  EXPECT_EQ(rows[1], (tplayer_row_t{21, "top (B)", "5,000", "1", 1, 0}));
  EXPECT_EQ(rows[2], (tplayer_row_t{22, "mid (C)", "", "", 32, 0}));
  EXPECT_EQ(rows[3].label, "\\[bad\\] (c\\]ty)");  // server names are escaped

  // Record 65 over existing ranks: 22 takes slot 0; 21 loses its display.
  // Column 1 shows the slot's chips before this entry's chips.
  const uint8_t take[] = {0x03, 0, 22, 0, 0, 0, 0x10, 0x27, 0, 0};
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 1), take, sizeof take));
  EXPECT_EQ(rows[1], (tplayer_row_t{21, "top (B)", "", "", 32, 0}));
  EXPECT_EQ(rows[2], (tplayer_row_t{22, "mid (C)", "10,000", "1", 1, 0}));
  // 21 moves to slot 1 (user id only): it shows that slot's chips (0 so far)...
  const uint8_t second[] = {0x02, 1, 21, 0, 0, 0};
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 1), second, sizeof second));
  EXPECT_EQ(rows[1], (tplayer_row_t{21, "top (B)", "0", "2", 2, 0}));
  // 22 also at slot 2, then 23 takes slot 2: 22 keeps its display, as it
  // holds the earlier slot 0 too.
  const uint8_t dup[] = {0x02, 2, 22, 0, 0, 0, 0x02, 2, 23, 0, 0, 0};
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 2), dup, sizeof dup));
  EXPECT_EQ(rows[2].rank_text, "3");
  EXPECT_EQ(rows[3].rank_text, "3");

  // A finished player.
  u.on_player_finished(23, 7);
  EXPECT_EQ(rows[3], (tplayer_row_t{23, "\\[bad\\] (c\\]ty)", "Finished", "7", 100007, 2}));
  EXPECT_EQ(u.find_tuser(23)->place, 7);
  u.on_player_finished(999, 1);  // unknown: nothing

  // Registration after completion: no "Finished" text, no group change.
  std::vector<uint8_t> p = entries({{"new", "D", 4, 30}});
  EXPECT_TRUE(u.on_user_registered(p.data(), p.size()));
  EXPECT_EQ(rows.back(), (tplayer_row_t{30, "new (D)", "", "4", 100004, 0}));
  u.on_user_unregistered(21);
  EXPECT_EQ(u.find_tuser_row(21), -1);
  EXPECT_EQ(u.find_tuser(21), nullptr);
  EXPECT_EQ(u.find_tuser_row(30), int(rows.size()) - 1);

  EXPECT_TRUE(u.player_still_in(true, 22));
  EXPECT_FALSE(u.player_still_in(false, 22));
  EXPECT_FALSE(u.player_still_in(true, 20));   // finished
  EXPECT_FALSE(u.player_still_in(true, 777));  // not in the list
}

TEST_F(TourneyUsers, RegistrationBeforeCompletionIsNotListed)
{
  CTourneyUsers u;
  u.reset(kTourney);
  std::vector<uint8_t> p = entries({{"new", "D", 0, 30}});
  EXPECT_FALSE(u.on_user_registered(p.data(), p.size()));
  EXPECT_TRUE(u.tusers().empty());
}

TEST_F(TourneyUsers, HostileRecordsStayInBounds)
{
  CTourneyUsers u;
  u.reset(kTourney);
  // Long names and cities are cut to the fields the list keeps.
  chunk(u, {{std::string(300, 'n'), std::string(300, 'c'), 0, 1}}, -1);
  EXPECT_EQ(u.tusers()[0].name.length(), kTuserNameMax);
  EXPECT_EQ(u.tusers()[0].city.length(), kTuserCityMax);

  // A slot outside 0-29 ends the record; the entries before it stay.
  const uint8_t bad_slot[] = {0x02, 4, 1, 0, 0, 0, 0x03, 30, 1, 0, 0, 0, 1, 0, 0, 0, 0x02, 5, 1, 0, 0, 0};
  EXPECT_FALSE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 3), bad_slot, sizeof bad_slot));
  EXPECT_EQ(u.rank_slots()[4].user_id, 1);
  EXPECT_TRUE(u.rank_slots()[5].free);
  // Chips for a free slot without a user are dropped.
  const uint8_t nobody[] = {0x01, 9, 0x40, 0, 0, 0};
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 1), nobody, sizeof nobody));
  EXPECT_TRUE(u.rank_slots()[9].free);
  EXPECT_EQ(u.rank_slots()[9].chips, 0);
  // Counts far beyond the payload, and cut entries.
  EXPECT_FALSE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, INT32_MAX), nobody, 3));
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, -5), nullptr, 0));

  std::mt19937 rng(65);
  for (int round = 0; round < 1000; ++round) {
    CTourneyUsers v;
    v.reset(kTourney);
    std::vector<uint8_t> bytes(rng() % 200);
    for (uint8_t& b : bytes) b = uint8_t(rng() % 4 == 0 ? 0 : rng());
    std::unique_ptr<uint8_t[]> heap(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), heap.get());
    int32_t count = int32_t(rng() % 64) - 4;
    v.on_get_tusers(header(MSG_GET_TUSERS, count, -1, v.serial()), heap.get(), bytes.size(), "x");
    v.on_get_tuser_list(header(MSG_GET_TUSER_LIST, count), heap.get(), bytes.size());
    v.on_user_registered(heap.get(), bytes.size());
    v.on_refresh_tusers(header(MSG_REFRESH_TUSERS, count, -1, v.serial()), heap.get(), bytes.size(), "x");
    ASSERT_LE(v.tusers().size(), bytes.size() / 10 * 3 + 1);
    ASSERT_EQ(v.tusers().size(), v.rows().size());
  }
}

TEST_F(TourneyUsers, LongListsAreLinear)
{
  CTourneyUsers u;
  u.reset(kTourney);
  std::vector<entry> many;
  for (int i = 0; i < 20000; ++i) many.push_back({numbered("p", i), "c", 0, i + 1});
  chunk(u, many, -20000);
  // A chip standing of every player: each entry looks its row up by id.
  CRecordWriter w;
  for (int i = 0; i < 20000; ++i) {
    uint8_t head[2] = {0x03, uint8_t(i % 30)};
    w.append_bytes(head, 2);
    w.append_u32(uint32_t(i + 1));
    w.append_u32(uint32_t(i));
  }
  EXPECT_TRUE(u.on_get_tuser_list(header(MSG_GET_TUSER_LIST, 20000), w.data().data(), w.data().size()));
  EXPECT_EQ(u.rank_slots()[0].user_id, 19981);
  for (int i = 1; i <= 200; ++i) u.on_user_unregistered(i * 3);
  EXPECT_EQ(u.tusers().size(), 19800u);
  EXPECT_EQ(u.find_tuser_row(4), 2);
}

TEST_F(TourneyUsers, FindPlayersTable)
{
  CTourneyUsers u;
  u.reset(kTourney);
  chunk(u, {{"a", "x", 0, 1}, {"b", "x", 0, 2}, {"out", "x", 5, 3}}, -3);
  CFindTUser f;
  EXPECT_EQ(f.on_player_selected(1, u), std::optional<int32_t>(1));
  EXPECT_EQ(f.find_user_name(), "a");
  // A second selection while the request is outstanding sends nothing...
  EXPECT_EQ(f.on_player_selected(2, u), std::nullopt);
  // ...and the reply asks for the newly selected player.
  CFindTUser::reply_t r = f.on_reply(2);
  EXPECT_EQ(r.send_for, std::optional<int32_t>(2));
  EXPECT_FALSE(r.open_table);
  r = f.on_reply(2);
  EXPECT_EQ(r.send_for, std::nullopt);
  EXPECT_EQ(f.find_user_id(), 0);

  // A finished player is not looked up.
  EXPECT_EQ(f.on_player_selected(3, u), std::nullopt);
  EXPECT_EQ(f.find_user_id(), 0);
  EXPECT_TRUE(f.find_user_name().empty());

  // A double click opens the table when the reply names it.
  EXPECT_EQ(f.on_player_activated(1, u), std::optional<int32_t>(1));
  r = f.on_reply(1);
  EXPECT_TRUE(r.open_table);
  EXPECT_EQ(f.find_user_id(), 0);

  f.on_player_selected(2, u);
  f.cancel();  // seating starts
  EXPECT_EQ(f.find_user_id(), 0);
  EXPECT_EQ(f.on_player_selected(std::nullopt, u), std::nullopt);
}

}  // namespace
