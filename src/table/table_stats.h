// What the player did at one table since its window opened (or since the
// last reset): per street, how often the player bet, raised, check-raised,
// re-raised, folded and won, and how far the player's hands went. The
// table's records set per-hand flags for the own seat; the end of each hand
// folds them into the table counters, which the statistics window shows.
//
// Plain data and arithmetic; GUI thread only (the table model owns it).
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>

// Streets: 0 pre-flop (stud third street), 1 flop (fourth street), 2 turn
// (fifth street), 3 river (sixth street), 4 stud seventh street, 5 showdown.
inline constexpr int kStatStreets = 6;
// The streets the statistics window shows (pre-flop to river).
inline constexpr int kStatShownStreets = 4;

// The street of a table stage word.
int stats_street_of_stage(int32_t stage);

// Per-street flags of one hand, in this order.
enum stat_flag_t : int {
  STAT_PLAYED,  // still in the hand when the street's bets were collected, or folded on it
  STAT_CHECKED,
  STAT_CALLED,
  STAT_BET,
  STAT_RAISED,
  STAT_CHECK_RAISED,
  STAT_RE_RAISED,
  STAT_FOLDED,
  STAT_WON,
  kStatFlags,
};

using stat_rows_t = std::array<std::array<int32_t, kStatFlags>, kStatStreets>;

// One hand of the own seat; a flag is set when it is not 0.
struct hand_stats_t {
  int32_t seated = 0;
  int32_t dealt_in = 0;
  int32_t pots_won = 0;
  int32_t later_streets = 0;
  stat_rows_t flags{};
};

// The table counters. counts[s][flag]: hands in which the flag was set on
// street s (the played row stays 0: furthest takes its place); -1 shows
// "n/a" (a street no hand has reached yet).
struct table_stats_t {
  int32_t hands_seated = 0;
  int32_t hands_dealt_in = 0;
  int32_t hands_won = 0;
  int32_t later_streets = 0;
  stat_rows_t counts{};
  // Hands whose furthest played street was s.
  std::array<int32_t, kStatStreets> furthest{};
};

class CTableStats {
public:
  CTableStats() { reset(); }

  // Table counters cleared; the pre-flop bet counter reads "n/a" until a
  // hand reaches the pre-flop betting.
  void reset();
  // Per-hand values cleared.
  void clear_hand() { m_hand = hand_stats_t(); }

  // A hand starts (1030).
  void hand_started(bool seated, bool dealt_in);
  // A later street is dealt (flop, stud 4th to 6th) while the player is in
  // the hand.
  void later_street() { ++m_hand.later_streets; }
  // The player waits for the big blind, or sits out while in the hand.
  void not_dealt_in() { --m_hand.dealt_in; }
  // Bets collected on street s; `in_hand`: the player sits and still plays.
  void bets_collected(int street, bool in_hand);
  // The street of the last bet collection (the snapshot sets it too).
  void set_collect_street(int street);
  int collect_street() const { return m_collect_street; }
  // The own seat checked, called, bet, raised or folded (1046..1050) on s.
  void action(int msg, int street);
  // A pot went to the own seat (once per pot).
  void pot_won();
  // The end of a hand: the hand folded into the counters, then cleared.
  void accumulate();

  const table_stats_t& counters() const { return m_counters; }
  const hand_stats_t& hand() const { return m_hand; }

private:
  static bool valid(int street) { return street >= 0 && street < kStatStreets; }
  void count(int street, int flag);

  table_stats_t m_counters;
  hand_stats_t m_hand;
  int m_collect_street = 0;
};

// The statistics window's mark-up: a tab-stop header, the street titles and
// seven rows (Played, Bet, Raised, Check-Raised, Re-Raised, Folded, Won) of
// the four shown streets; -1 reads "n/a".
wxString stats_text(const table_stats_t& stats);
