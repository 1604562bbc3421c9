#include "table/table_stats.h"

#include <gtest/gtest.h>

#include "net/msg_ids.h"
#include "scripted_hand.h"
#include "support/temp_dir.h"
#include "table/table_model.h"

namespace {

using row_t = std::array<int32_t, kStatShownStreets>;

row_t shown(const table_stats_t& c, int flag)
{
  row_t r{};
  for (int s = 0; s < kStatShownStreets; ++s)
    r[size_t(s)] = flag == STAT_PLAYED ? c.furthest[size_t(s)] : c.counts[size_t(s)][size_t(flag)];
  return r;
}

// A hand of the own seat: dealt in, then the given steps, then its end.
struct step_t {
  int msg;     // 1046..1050, 45 (collect), 48 (pot won)
  int street;
};
void play(CTableStats& st, std::initializer_list<step_t> steps)
{
  st.hand_started(true, true);
  for (const step_t& s : steps) {
    if (s.msg == MSG_COLLECT_BETS)
      st.bets_collected(s.street, true);
    else if (s.msg == MSG_POT_WON)
      st.pot_won();
    else
      st.action(s.msg, s.street);
  }
  st.accumulate();
}

}  // namespace

TEST(TableStats, NewCountersShowNotAvailableOnlyInThePreFlopBet)
{
  CTableStats st;
  EXPECT_EQ(shown(st.counters(), STAT_BET), (row_t{-1, 0, 0, 0}));
  const wxString text = stats_text(st.counters());
  EXPECT_TRUE(text.StartsWith("[tc50,c100,c80,c80,c80]\t\t[bPreFlop]\t[bFlop]\t[bTurn]\t[bRiver]\n\t[bPlayed]"));
  EXPECT_NE(text.Find("\n\t[bBet]\tn/a\t0\t0\t0\n\t[bRaised]\t0\t0\t0\t0"), wxNOT_FOUND) << text;
  EXPECT_TRUE(text.EndsWith("\n\t[bWon]\t0\t0\t0\t0"));
  EXPECT_EQ(text.Freq('\n'), 7);
}

TEST(TableStats, FirstPreFlopBetCountsAndAReachedStreetIsNoLongerNotAvailable)
{
  CTableStats st;
  // Seated but never dealt in: pre-flop was not reached.
  st.hand_started(true, false);
  st.accumulate();
  EXPECT_EQ(st.counters().counts[0][STAT_BET], -1);
  // Reached pre-flop without betting: 0.
  play(st, {{MSG_USER_CALLED, 0}, {MSG_COLLECT_BETS, 0}, {MSG_USER_FOLDED, 1}});
  EXPECT_EQ(st.counters().counts[0][STAT_BET], 0);
  play(st, {{MSG_USER_BET, 0}, {MSG_COLLECT_BETS, 0}});
  EXPECT_EQ(st.counters().counts[0][STAT_BET], 1);

  // The first hand after a reset that bets pre-flop shows 1, not 0.
  st.reset();
  play(st, {{MSG_USER_BET, 0}, {MSG_USER_FOLDED, 0}});
  EXPECT_EQ(st.counters().counts[0][STAT_BET], 1);
}

TEST(TableStats, EachFlagCountsOncePerHandOnItsStreet)
{
  CTableStats st;
  // Check, raise, raise again on the flop; a pre-flop call; won on the flop.
  play(st, {{MSG_USER_CALLED, 0},
            {MSG_COLLECT_BETS, 0},
            {MSG_USER_CHECKED, 1},
            {MSG_USER_RAISED, 1},
            {MSG_USER_RAISED, 1},
            {MSG_USER_RAISED, 1},
            {MSG_COLLECT_BETS, 1},
            {MSG_POT_WON, 0},
            {MSG_POT_WON, 0}});
  const table_stats_t& c = st.counters();
  EXPECT_EQ(shown(c, STAT_RAISED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(c, STAT_CHECK_RAISED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(c, STAT_RE_RAISED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(c, STAT_WON), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(c, STAT_PLAYED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(c.hands_won, 1);  // two pots, one hand

  // A raise without an own check before it is no check-raise.
  play(st, {{MSG_USER_RAISED, 0}, {MSG_COLLECT_BETS, 0}});
  EXPECT_EQ(shown(st.counters(), STAT_CHECK_RAISED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(st.counters(), STAT_RAISED), (row_t{1, 1, 0, 0}));
  EXPECT_EQ(shown(st.counters(), STAT_RE_RAISED), (row_t{0, 1, 0, 0}));
}

TEST(TableStats, FurthestStreetAndTheStudSeventh)
{
  CTableStats st;
  // Called pre-flop, folded on the flop: played on the flop only.
  play(st, {{MSG_USER_CALLED, 0}, {MSG_COLLECT_BETS, 0}, {MSG_USER_FOLDED, 1}});
  EXPECT_EQ(shown(st.counters(), STAT_PLAYED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(shown(st.counters(), STAT_FOLDED), (row_t{0, 1, 0, 0}));
  // A stud hand to the seventh street counts in no shown column.
  play(st, {{MSG_COLLECT_BETS, 0}, {MSG_COLLECT_BETS, 1}, {MSG_COLLECT_BETS, 2}, {MSG_COLLECT_BETS, 3},
            {MSG_COLLECT_BETS, 4}});
  EXPECT_EQ(shown(st.counters(), STAT_PLAYED), (row_t{0, 1, 0, 0}));
  EXPECT_EQ(st.counters().furthest[4], 1);
  // A hand with nothing played adds no furthest street.
  st.hand_started(true, true);
  st.accumulate();
  int total = 0;
  for (int32_t n : st.counters().furthest) total += n;
  EXPECT_EQ(total, 2);
  EXPECT_EQ(st.counters().hands_dealt_in, 3);
}

TEST(TableStats, ResetKeepsTheHandInProgress)
{
  CTableStats st;
  play(st, {{MSG_USER_BET, 1}, {MSG_COLLECT_BETS, 1}});
  st.hand_started(true, true);
  st.action(MSG_USER_RAISED, 2);
  st.reset();
  EXPECT_EQ(shown(st.counters(), STAT_BET), (row_t{-1, 0, 0, 0}));
  EXPECT_EQ(st.hand().flags[2][STAT_RAISED], 1);
  EXPECT_EQ(st.hand().dealt_in, 1);
  st.accumulate();
  EXPECT_EQ(shown(st.counters(), STAT_RAISED), (row_t{0, 0, 1, 0}));
}

// The records of the scripted hand set the own seat's values: Alice calls
// pre-flop and on the flop, checks the turn and the river and wins at the
// showdown. A watcher counts nothing.
TEST(TableStats, TheModelCountsTheOwnSeatsRecords)
{
  struct Lobby : CTableLobbyLink {
    wxString login = "Alice";
    bool is_logged_in() const override { return true; }
    wxString login_name() const override { return login; }
    wxString registry_value(const wxString&) const override { return wxString(); }
  };
  TempDir dir;
  Lobby alice;
  Lobby watcher;
  watcher.login = "Zoe";
  CTableModel m(5 << 10, alice, wxString::FromUTF8(dir.file("HH").c_str()));
  CTableModel w(5 << 10, watcher, wxString::FromUTF8(dir.file("HH").c_str()));
  int stats_effects = 0;
  const std::vector<scripted_record> hand = oak_hand();
  for (int round = 0; round < 2; ++round) {
    for (size_t i = round == 0 ? 0 : 1; i < hand.size(); ++i) {
      const scripted_record& r = hand[i];
      const void* p = r.payload.empty() ? nullptr : r.payload.data();
      for (const table_effect_t& e : m.handle(r.h, p, r.payload.size()))
        if (e.kind == table_effect_kind::stats) ++stats_effects;
      w.handle(r.h, p, r.payload.size());
    }
  }
  EXPECT_EQ(stats_effects, 2);
  const table_stats_t& c = m.stats().counters();
  EXPECT_EQ(c.hands_seated, 2);
  EXPECT_EQ(c.hands_dealt_in, 2);
  EXPECT_EQ(c.hands_won, 2);
  EXPECT_EQ(c.later_streets, 2);
  EXPECT_EQ(shown(c, STAT_PLAYED), (row_t{0, 0, 0, 2}));
  EXPECT_EQ(shown(c, STAT_BET), (row_t{0, 0, 0, 0}));
  EXPECT_EQ(shown(c, STAT_WON), (row_t{0, 0, 0, 2}));
  EXPECT_EQ(c.counts[0][STAT_CALLED], 2);
  EXPECT_EQ(c.counts[1][STAT_CALLED], 2);
  EXPECT_EQ(c.counts[3][STAT_CHECKED], 2);

  const table_stats_t& none = w.stats().counters();
  EXPECT_EQ(none.hands_seated, 0);
  EXPECT_EQ(shown(none, STAT_PLAYED), (row_t{0, 0, 0, 0}));
  EXPECT_EQ(none.counts[0][STAT_BET], -1);
}
