#include "tourney/tourney_info.h"

#include "net/payload.h"
#include "support/language_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A record with a distinct value in every field, so that a wrong offset,
// width or byte order shows as a mismatch.
tourney_record_t distinct_record()
{
  tourney_record_t rec;
  tourney_info_t& i = rec.info;
  i.name = "Sunday [bMillion]";
  i.note = "Note text";
  int32_t v = 1001;
  for (int32_t* f : {&i.game, &i.kind, &i.limit, &i.level_flags, &i.state, &i.buyin, &i.fee, &i.start_time,
                     &i.start_secs, &i.reg_time, &i.reg_secs, &i.seats_secs, &i.finish_time, &i.registered,
                     &i.remaining, &i.break_mins, &i.level, &i.level_mins, &i.sb, &i.bb, &i.ante, &i.small_bet,
                     &i.big_bet, &i.bring_in, &i.next_sb, &i.next_bb, &i.next_ante, &i.next_small_bet,
                     &i.next_big_bet, &i.next_bring_in, &i.added, &i.sng_size, &i.target_buyin, &i.target_fee,
                     &i.rebuys, &i.addons, &i.phase, &i.start_chips, &i.rebuy_chips, &i.addon_chips, &i.min_players,
                     &i.max_players, &i.bounty})
    *f = v++ * 65537;
  i.satellite_target = 0x0123456789abcc00ull;
  i.flags = 0x40000009u;
  i.rebuy_addon = 0x00020001u;
  rec.tables = {{0x1805, 5000, 100}, {0x0c00, -1, 7}};
  rec.payout_rules = {{5000, 1, 1, 2, 9}, {3000, 2, 2, 2, 9}, {2000, 3, 3, 2, 9}};
  rec.special_prizes = {{250, 1, "WSOP seat"}};
  i.table_count = 2;
  i.payout_rule_count = 3;
  i.special_prize_count = 1;
  return rec;
}

TEST(TourneyRecord, LocatesItemsByTheCountsAndRoundTripsEveryField)
{
  tourney_record_t in = distinct_record();
  std::vector<uint8_t> bytes = encode_tourney_record(in);
  ASSERT_EQ(bytes.size(), 746u);
  // The items sit where the counts put them: rules at 614, the prize at 674.
  CPayloadReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.u16(594), 0x1805);
  EXPECT_EQ(r.i32(614), 5000);
  EXPECT_EQ(r.i32(674), 250);
  EXPECT_EQ(r.cstr(682, 64), "WSOP seat");
  // Spot checks of the layout itself (the encoder shares the offset table).
  EXPECT_EQ(r.u64(534), in.info.satellite_target);
  EXPECT_EQ(r.i32(514), 2);
  EXPECT_EQ(r.i32(522), 3);
  EXPECT_EQ(r.i32(526), 1);
  EXPECT_EQ(r.i32(394), in.info.game);
  EXPECT_EQ(r.i32(590), in.info.bounty);

  tourney_record_t out;
  ASSERT_EQ(decode_tourney_record(bytes.data(), bytes.size(), out), tourney_decode_t::ok);
  EXPECT_EQ(out.info, in.info);
  EXPECT_EQ(out.tables, in.tables);
  EXPECT_EQ(out.payout_rules, in.payout_rules);
  EXPECT_EQ(out.special_prizes, in.special_prizes);

  // Table item 05 18: index 5, 6 players, id = tourney id + 6.
  EXPECT_EQ(out.tables[0].index(), 5);
  EXPECT_EQ(out.tables[0].players(), 6);
  EXPECT_EQ(out.tables[0].table_id(5120), 5126u);
}

TEST(TourneyRecord, RecordWithoutItemsIsExactly594Bytes)
{
  tourney_record_t in;
  in.info.name = "Freeroll";
  std::vector<uint8_t> bytes = encode_tourney_record(in);
  ASSERT_EQ(bytes.size(), kTourneyInfoSize);
  tourney_record_t out;
  ASSERT_EQ(decode_tourney_record(bytes.data(), bytes.size(), out), tourney_decode_t::ok);
  EXPECT_TRUE(out.tables.empty());
  EXPECT_TRUE(out.payout_rules.empty());
  EXPECT_TRUE(out.special_prizes.empty());
  EXPECT_EQ(out.info.name, "Freeroll");
}

TEST(TourneyRecord, ShortRecordIsRefused)
{
  std::vector<uint8_t> bytes = encode_tourney_record(distinct_record());
  tourney_record_t out;
  out.info.game = 77;
  EXPECT_EQ(decode_tourney_record(bytes.data(), kTourneyInfoSize - 1, out), tourney_decode_t::too_short);
  EXPECT_EQ(out.info.game, 0);  // nothing half-decoded
  EXPECT_EQ(decode_tourney_record(nullptr, 0, out), tourney_decode_t::too_short);
}

TEST(TourneyRecord, TextFieldsWithoutNulEndAtTheirWidth)
{
  std::vector<uint8_t> bytes(kTourneyInfoSize, 'x');
  // Counts 0 so that only the texts matter.
  std::memset(bytes.data() + 514, 0, 4);
  std::memset(bytes.data() + 522, 0, 8);
  tourney_record_t out;
  ASSERT_EQ(decode_tourney_record(bytes.data(), bytes.size(), out), tourney_decode_t::ok);
  EXPECT_EQ(out.info.name, std::string(kTourneyNameWidth, 'x'));
  EXPECT_EQ(out.info.note, std::string(kTourneyNoteWidth, 'x'));

  // A prize text without NUL stays inside its 64 bytes.
  tourney_record_t in;
  in.info.special_prize_count = 1;
  in.special_prizes = {{1, 1, std::string(200, 'p')}};
  bytes = encode_tourney_record(in);
  std::memset(bytes.data() + 594 + 8, 'q', 64);
  ASSERT_EQ(decode_tourney_record(bytes.data(), bytes.size(), out), tourney_decode_t::ok);
  EXPECT_EQ(out.special_prizes[0].text, std::string(64, 'q'));
}

TEST(TourneyRecord, CountsAreClippedToTheItemsPresent)
{
  struct Case {
    const char* what;
    int32_t tables, rules, prizes;
    size_t cut;  // bytes dropped from the end of the full record
    size_t want_tables, want_rules, want_prizes;
    tourney_decode_t result;
  };
  // The full record holds 2 tables, 3 rules, 1 prize (746 bytes).
  const Case cases[] = {
      {"exact", 2, 3, 1, 0, 2, 3, 1, tourney_decode_t::ok},
      {"prize cut", 2, 3, 1, 1, 2, 3, 0, tourney_decode_t::clipped},
      {"into the rules", 2, 3, 1, 72 + 21, 2, 1, 0, tourney_decode_t::clipped},
      {"items missing", 2, 3, 1, 152, 0, 0, 0, tourney_decode_t::clipped},
      // Negative counts are none; the bytes after the record are ignored.
      {"negative counts", -1, -5, INT32_MIN, 0, 0, 0, 0, tourney_decode_t::ok},
      {"huge prize count", 2, 3, 1000000, 0, 2, 3, 1, tourney_decode_t::clipped},
      // Rules and prizes lie past the end of the declared tables.
      {"huge table count", 1000000, 3, 1, 0, 15, 0, 0, tourney_decode_t::clipped},
      {"max counts", INT32_MAX, INT32_MAX, INT32_MAX, 0, 15, 0, 0, tourney_decode_t::clipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tourney_record_t in = distinct_record();
    in.info.table_count = c.tables;
    in.info.payout_rule_count = c.rules;
    in.info.special_prize_count = c.prizes;
    std::vector<uint8_t> bytes = encode_tourney_record(in);
    bytes.resize(bytes.size() - c.cut);
    tourney_record_t out;
    EXPECT_EQ(decode_tourney_record(bytes.data(), bytes.size(), out), c.result);
    EXPECT_EQ(out.tables.size(), c.want_tables);
    EXPECT_EQ(out.payout_rules.size(), c.want_rules);
    EXPECT_EQ(out.special_prizes.size(), c.want_prizes);
    EXPECT_EQ(out.info.table_count, int32_t(c.want_tables));
    EXPECT_EQ(out.info.payout_rule_count, int32_t(c.want_rules));
    EXPECT_EQ(out.info.special_prize_count, int32_t(c.want_prizes));
  }
}

// Random and mutated payloads: never a read past the end (ASan), counts
// never above what the bytes hold.
TEST(TourneyRecord, FuzzedPayloadsStayInBounds)
{
  std::mt19937 rng(1064);
  std::vector<uint8_t> base = encode_tourney_record(distinct_record());
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bytes;
    if (round % 2 == 0) {
      bytes = base;
      for (int k = int(rng() % 12); k >= 0; --k) bytes[rng() % bytes.size()] = uint8_t(rng());
      // Random counts at the three count fields now and then.
      if (round % 6 == 0)
        for (size_t off : {514u, 522u, 526u}) {
          uint32_t v = rng();
          std::memcpy(bytes.data() + off, &v, 4);
        }
      bytes.resize(rng() % (bytes.size() + 40));
      if (bytes.size() > base.size())
        for (size_t i = base.size(); i < bytes.size(); ++i) bytes[i] = uint8_t(rng());
    } else {
      bytes.resize(rng() % 1200);
      for (uint8_t& b : bytes) b = uint8_t(rng());
    }
    // An exact-size heap copy, so that ASan sees any byte read past it.
    std::unique_ptr<uint8_t[]> heap(new uint8_t[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(heap.get(), bytes.data(), bytes.size());
    tourney_record_t out;
    tourney_decode_t result = decode_tourney_record(heap.get(), bytes.size(), out);
    if (bytes.size() < kTourneyInfoSize) {
      ASSERT_EQ(result, tourney_decode_t::too_short);
      continue;
    }
    size_t need = kTourneyInfoSize + out.tables.size() * kTourneyTableSize +
                  out.payout_rules.size() * kPayoutRuleSize + out.special_prizes.size() * kSpecialPrizeSize;
    ASSERT_LE(need, bytes.size());
    ASSERT_LE(out.info.name.size(), kTourneyNameWidth);
    ASSERT_LE(out.info.note.size(), kTourneyNoteWidth);
    for (const special_prize_t& p : out.special_prizes) ASSERT_LE(p.text.size(), kPrizeTextWidth);
  }
}

TEST(TourneyRecord, SmallRecordsKeepFieldsCurrent)
{
  tourney_info_t info;
  info.kind = kSitAndGoKind;
  info.registered = 9;
  info.remaining = 3;
  tableEventOut rec;
  rec.w[3] = TSTATE_SEATING;
  rec.w[4] = 1700000000;
  rec.w[5] = 60;
  apply_state_change(info, rec);
  EXPECT_EQ(info.state, TSTATE_SEATING);
  EXPECT_EQ(info.start_time, 1700000000);
  EXPECT_EQ(info.start_secs, 60);
  EXPECT_EQ(info.remaining, 9);

  // A scheduled tourney's seating keeps its start; state 8 takes the finish time.
  info.kind = 1;
  rec.w[4] = 5;
  apply_state_change(info, rec);
  EXPECT_EQ(info.start_time, 1700000000);
  rec.w[3] = TSTATE_FINISHED;
  rec.w[4] = 1700009999;
  apply_state_change(info, rec);
  EXPECT_EQ(info.finish_time, 1700009999);

  rec = {};
  rec.w[3] = 11; rec.w[4] = 22; rec.w[5] = 33; rec.w[6] = 44;
  apply_times(info, rec);
  EXPECT_EQ(info.start_secs, 11);
  EXPECT_EQ(info.reg_secs, 22);
  EXPECT_EQ(info.level_mins, 33);
  EXPECT_EQ(info.break_mins, 44);

  // 1076: two blocks of seven words; the level numbers inside are not used.
  int32_t blocks[14] = {1, 2, 3, 4, 5, 6, 99, 11, 12, 13, 14, 15, 16, 98};
  rec.w[3] = 7;
  EXPECT_TRUE(apply_limits_up(info, rec, blocks, sizeof blocks));
  EXPECT_EQ(info.level, 7);
  EXPECT_EQ(info.ante, 1);
  EXPECT_EQ(info.bring_in, 2);
  EXPECT_EQ(info.sb, 3);
  EXPECT_EQ(info.bb, 4);
  EXPECT_EQ(info.small_bet, 5);
  EXPECT_EQ(info.big_bet, 6);
  EXPECT_EQ(info.next_ante, 11);
  EXPECT_EQ(info.next_big_bet, 16);
  // A short payload changes only the whole blocks.
  int32_t half[10] = {21, 22, 23, 24, 25, 26, 0, 31, 32, 33};
  EXPECT_FALSE(apply_limits_up(info, rec, half, sizeof half));
  EXPECT_EQ(info.ante, 21);
  EXPECT_EQ(info.next_ante, 11);
  EXPECT_FALSE(apply_limits_up(info, rec, nullptr, 0));

  rec.w[3] = 1;
  apply_add_more_money(info, rec);
  rec.w[3] = 2;
  apply_add_more_money(info, rec);
  apply_add_more_money(info, rec);
  EXPECT_EQ(info.rebuys, 1);
  EXPECT_EQ(info.addons, 2);

  info.registered = INT32_MAX;
  info.remaining = INT32_MIN;
  apply_registered_delta(info, 1);
  apply_player_finished(info);
  EXPECT_EQ(info.registered, INT32_MAX);  // saturated, no overflow
  EXPECT_EQ(info.remaining, INT32_MIN);

  rec.w[6] = 40;
  rec.w[7] = 12;
  apply_refresh_counts(info, rec);
  EXPECT_EQ(info.registered, 40);
  EXPECT_EQ(info.remaining, 12);
}

// Every game and limit value by the room's own name, the same in every
// language; other values have none.
class TourneyNames : public LanguageTest {};

TEST_F(TourneyNames, EveryGameAndLimitByItsOwnNameInEveryLanguage)
{
  const struct {
    int32_t value;
    const char* game;
    const char* limit;
  } cases[] = {
      {1, "Hold'Em", "No Limit"}, {2, "Omaha", "Pot Limit"}, {3, "Omaha H/L", "Limit"}, {4, "Stud", ""},
      {5, "Stud H/L", ""},        {0, "", ""},               {6, "", ""},               {-1, "", ""},
  };
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.value);
      EXPECT_EQ(game_name(c.value).utf8_string(), c.game);
      EXPECT_EQ(limit_name(c.value).utf8_string(), c.limit);
    }
    EXPECT_EQ(limit_game_text(limit_name(3), game_name(4)).utf8_string(), "Limit Stud");
  }
}

}  // namespace
