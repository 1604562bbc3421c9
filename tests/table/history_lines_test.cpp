/*
 * Checks the single lines a hand history is made of: seat events, dealt cards and the showdown.
 * The functions are called directly with small inputs and their results compared as exact text,
 * including the closing line break. The showdown test first sorts score differences into kinds and
 * then shows how a kind changes the printed line.
 */
#include "table/history_lines.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

TEST(HistoryLines, SeatEvents)
{
  // Seats are counted from 0 in the code and from 1 in the text.
  EXPECT_EQ(utf8(hh_joins_line("Bob", 1)), "Bob joins the table at seat #2\r\n");
  EXPECT_EQ(utf8(hh_sitting_out_line("Bob")), "Bob is sitting out\r\n");
  EXPECT_EQ(utf8(hh_returned_line("Bob")), "Bob has returned\r\n");
  EXPECT_EQ(utf8(hh_uncalled_bet_line("Bob", 0, false)), "Uncalled bet (0) returned to Bob\r\n");
  EXPECT_EQ(utf8(hh_uncalled_bet_line("Bob", 250, true)), "Uncalled bet ($2.50) returned to Bob\r\n");
  EXPECT_EQ(utf8(hh_mucked_line("Bob")), "Bob: doesn't show hand\r\n");
  // A name cannot start a line of its own.
  EXPECT_EQ(utf8(hh_joins_line("x\r\n*** SUMMARY ***", 0)), "x*** SUMMARY *** joins the table at seat #1\r\n");
}

TEST(HistoryLines, Deal)
{
  EXPECT_EQ(utf8(hh_hole_cards_lines("Alice", {50, 45})), "*** HOLE CARDS ***\r\nDealt to Alice [Ah Kd]\r\n");
  EXPECT_EQ(utf8(hh_hole_cards_lines("Alice", {0, 1, 2, 3})),
            "*** HOLE CARDS ***\r\nDealt to Alice [2c 2d 2h 2s]\r\n");
  // The number of cards picks the street: three for the flop, four for the turn, five for the
  // river. On the later streets the newest card gets its own brackets. A single card matches no
  // street and gives an empty line.
  EXPECT_EQ(utf8(hh_board_line({42, 38, 0})), "*** FLOP *** [Qh Jh 2c]\r\n");
  EXPECT_EQ(utf8(hh_board_line({42, 38, 0, 21})), "*** TURN *** [Qh Jh 2c] [7d]\r\n");
  EXPECT_EQ(utf8(hh_board_line({42, 38, 0, 21, 34})), "*** RIVER *** [Qh Jh 2c 7d] [Th]\r\n");
  EXPECT_EQ(utf8(hh_board_line({1})), "");
  // Fifth street: the five of clubs and nine of diamonds before, the king of hearts new.
  EXPECT_EQ(utf8(hh_dealt_to_line("Bob", {12, 29}, {46})), "Dealt to Bob [5c 9d] [Kh]\r\n");
  // Without earlier cards the first pair of brackets is left out.
  EXPECT_EQ(utf8(hh_dealt_to_line("Bob", {}, {46})), "Dealt to Bob [Kh]\r\n");
}

TEST(HistoryLines, Showdown)
{
  // Outside a showdown nothing is compared, even for the first hand. Otherwise the difference
  // decides: 0 to 999 is better, a tie included, and 1000 means won by the kicker; -1 to -999 is
  // worse and -1000 is a lower kicker.
  struct Case {
    bool at_showdown, first;
    int d;
    showdown_kind kind;
  } cases[] = {
      {false, true, 0, showdown_kind::not_compared},  {true, true, 0, showdown_kind::first},
      {true, false, 0, showdown_kind::better},        {true, false, 999, showdown_kind::better},
      {true, false, 1000, showdown_kind::kicker_win}, {true, false, -1, showdown_kind::worse},
      {true, false, -999, showdown_kind::worse},      {true, false, -1000, showdown_kind::lower_kicker},
  };
  for (const Case& c : cases) EXPECT_EQ(showdown_compare(c.at_showdown, c.first, c.d), c.kind) << c.d;
  EXPECT_TRUE(becomes_best_shown(showdown_kind::kicker_win));
  EXPECT_FALSE(becomes_best_shown(showdown_kind::lower_kicker));

  // The first hand shown also brings the SHOW DOWN heading. The kicker's name is printed for a
  // kicker win, whereas a lower kicker is stated without naming the card.
  EXPECT_EQ(utf8(hh_shows_line("Bob", {31, 28}, "a pair of Nines", showdown_kind::first, "")),
            "*** SHOW DOWN ***\r\nBob: shows [9s 9c] (a pair of Nines)\r\n");
  EXPECT_EQ(utf8(hh_shows_line("Bob", {31, 28}, "a pair of Nines", showdown_kind::lower_kicker, "")),
            "Bob: shows [9s 9c] (a pair of Nines - lower kicker)\r\n");
  EXPECT_EQ(utf8(hh_shows_line("Bob", {31, 28}, "a pair of Nines", showdown_kind::kicker_win, "Ace")),
            "Bob: shows [9s 9c] (a pair of Nines - Ace kicker)\r\n");
}

}  // namespace
