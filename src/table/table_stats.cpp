/*
 * Gathers the events of the running hand in m_hand and adds them to the totals in m_counters when
 * accumulate is called, which then clears the hand. Within a hand the flags count repeats, but in
 * the totals each flag adds at most one per hand and street. A total of -1 means the street has no
 * figure yet, and stats_text prints it as n/a.
 */
#include "table/table_stats.h"

#include <wx/intl.h>

#include "net/msg_ids.h"

// Stages 0 to 5 share the first street and 6 to 9 give streets 1 to 4; any other stage, negative
// ones included, gives 5.
int stats_street_of_stage(int32_t stage)
{
  if (stage >= 0 && stage <= 5) return 0;
  switch (stage) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 9: return 4;
  }
  return 5;
}

void CTableStats::reset()
{
  m_counters = table_stats_t();
  // Shown as n/a until a hand played on this street is accumulated.
  m_counters.counts[0][STAT_BET] = -1;
}

void CTableStats::hand_started(bool seated, bool dealt_in)
{
  if (seated) ++m_hand.seated;
  if (dealt_in) ++m_hand.dealt_in;
}

void CTableStats::count(int street, int flag)
{
  if (valid(street)) ++m_hand.flags[size_t(street)][size_t(flag)];
}

void CTableStats::bets_collected(int street, bool in_hand)
{
  if (in_hand) count(street, STAT_PLAYED);
  // Remembered even when the player is out of the hand; pot_won books its win on this street.
  set_collect_street(street);
}

void CTableStats::set_collect_street(int street)
{
  if (valid(street)) m_collect_street = street;
}

void CTableStats::action(int msg, int street)
{
  if (!valid(street)) return;
  auto& f = m_hand.flags[size_t(street)];
  switch (msg) {
    case MSG_USER_CHECKED: ++f[STAT_CHECKED]; break;
    case MSG_USER_CALLED: ++f[STAT_CALLED]; break;
    case MSG_USER_BET: ++f[STAT_BET]; break;
    case MSG_USER_RAISED:
      // Set before this raise: this one re-raises; after an own check it
      // is a check-raise.
      if (f[STAT_RAISED]) ++f[STAT_RE_RAISED];
      if (f[STAT_CHECKED]) ++f[STAT_CHECK_RAISED];
      ++f[STAT_RAISED];
      break;
    case MSG_USER_FOLDED:
      // A fold also marks the street as played, because bets_collected does so only for a player
      // still in the hand.
      ++f[STAT_PLAYED];
      ++f[STAT_FOLDED];
      break;
    default: break;
  }
}

void CTableStats::pot_won()
{
  count(m_collect_street, STAT_WON);
  ++m_hand.pots_won;
}

void CTableStats::accumulate()
{
  table_stats_t& c = m_counters;
  c.hands_seated += m_hand.seated;
  c.hands_dealt_in += m_hand.dealt_in;
  c.later_streets += m_hand.later_streets;
  // Several pots won in one hand still make one hand won.
  if (m_hand.pots_won) ++c.hands_won;

  int furthest = -1;
  // Searches from the last street down, so the first hit is the furthest one played.
  for (int s = kStatStreets - 1; s >= 0 && furthest < 0; --s)
    if (m_hand.flags[size_t(s)][STAT_PLAYED]) furthest = s;
  if (furthest >= 0) ++c.furthest[size_t(furthest)];

  for (int s = 0; s < kStatStreets; ++s) {
    for (int flag = STAT_PLAYED + 1; flag < kStatFlags; ++flag) {
      int32_t& n = c.counts[size_t(s)][size_t(flag)];
      // A street this hand reached is no longer "n/a"; its first count is
      // a full one.
      if (n < 0 && s <= furthest) n = 0;
      // Three raises on one street add 1, not 3. A total still at -1 goes straight to 1, since
      // adding to it would give 0.
      if (m_hand.flags[size_t(s)][size_t(flag)]) n = n < 0 ? 1 : n + 1;
    }
  }
  // Without this the next call would add the same hand again.
  clear_hand();
}

wxString stats_text(const table_stats_t& stats)
{
  wxString text = "[tc50,c100,c80,c80,c80]";
  text += _("\t\t[bPreFlop]\t[bFlop]\t[bTurn]\t[bRiver]\n\t");
  const struct {
    wxString label;
    int flag;  // -1: the furthest street
  } rows[] = {
      {_("[bPlayed]"), -1},          {_("[bBet]"), STAT_BET},
      {_("[bRaised]"), STAT_RAISED}, {_("[bCheck-Raised]"), STAT_CHECK_RAISED},
      {_("[bRe-Raised]"), STAT_RE_RAISED}, {_("[bFolded]"), STAT_FOLDED},
      {_("[bWon]"), STAT_WON},
  };
  bool first = true;
  for (const auto& row : rows) {
    // The heading already ends with the line break and tab that the first row needs.
    if (!first) text += "\n\t";
    first = false;
    text += row.label;
    for (int s = 0; s < kStatShownStreets; ++s) {
      // The row's flag of -1 selects the furthest-street totals and is unrelated to the -1 that
      // marks a total as n/a.
      const int32_t v = row.flag < 0 ? stats.furthest[size_t(s)] : stats.counts[size_t(s)][size_t(row.flag)];
      text += v == -1 ? wxString("\tn/a") : wxString::Format("\t%d", int(v));
    }
  }
  return text;
}
