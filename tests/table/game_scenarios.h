// What the development room's showdown scenarios (table_games.py) must
// leave behind, shared by the model test and the window test that plays
// them over TLS: dealer lines with their levels ("level|plain text", in
// order), hand-history lines (in order), the chips of Alice (seat 0, the
// player) and Bob (seat 1), and the own hand's strength at the showdown.
#pragma once

#include <string>
#include <vector>

#include "common/money_text.h"

// One expected outcome. Rows are filled by position, so a new or moved field means changing every
// row in step. A history entry is a piece of text rather than exactly one line: some headers stop
// at " - " before the date, and one entry spans two lines to pin the first show directly after the
// show-down marker. Text with \r\n at its end also pins the line end. alice and bob are final chip
// counts, not winnings, and add up to 2000 in each row.
struct game_scenario_t {
  const char* file;
  const char* game;  // the screenshot's name
  std::vector<std::string> chat;
  std::vector<std::string> history;
  money_t alice, bob;
  const char* strength;  // mark-up of the hand-strength sprite before the hand ends
  bool asks_show_muck;
};

// Builds the list on the first call and hands out the same read-only object afterwards. Being
// inline, the function can be included by several test sources and still share that one list, and
// the reference stays valid after the return because the list is static.
inline const std::vector<game_scenario_t>& game_scenarios()
{
  // The chip counts follow from the pots. In the stud tie Alice takes the high 10 and half of the
  // low 10, so 15 of the 20; with 10 paid in from 1000 she ends at 1005 and Bob, with 5 back, at
  // 995. Without a low hand the high side takes all 20, hence 1010 and 990, and the history then
  // says "high pot" while the dealer line says "high main pot". The show-or-muck row has an empty
  // strength and is the only one with the last flag set.
  static const std::vector<game_scenario_t> all = {
      {"table_omaha.txt",
       "omaha",
       {"2|Dealer: Bob has Pair of Nines", "2|Dealer: Alice has Straight, Ten to Ace",
        "2|Dealer: Alice wins main pot [20] (Straight, Ten to Ace)"},
       {"MorvaskHoldem Game #101: Omaha Pot limit (5/10) - 2008/03/05 - 20:00:00 (CET)\r\n",
        "Dealt to Alice [Ah Kh Qd Jd]\r\n", "*** SHOW DOWN ***\r\nBob: shows [9s 9c 8s 7c] (Pair of Nines)\r\n",
        "Alice: shows [Ah Kh Qd Jd] (Straight, Ten to Ace)\r\n", "Alice collected 20 from pot\r\n",
        "Seat 1: Alice (small blind) showed [Ah Kh Qd Jd] and won (20) with Straight, Ten to Ace\r\n"},
       1010,
       990,
       "/right/Straight, Ten to Ace",
       false},
      {"table_omaha_hilo.txt",
       "omaha_hilo_split",
       {"2|Dealer: Bob has Three of a kind, Tens for hi", "2|Dealer: Bob has no low hand",
        "2|Dealer: Alice has High card Ace for hi", "2|Dealer: Alice has 8, 5, 3, 2, A for lo",
        "2|Dealer: Bob wins high main pot [10] (Three of a kind, Tens)",
        "2|Dealer: Alice wins low main pot [10] (8, 5, 3, 2, A)"},
       {"MorvaskHoldem Game #101: Omaha Hi/Lo Limit (10/20) - ", "Bob collected 10 from high main pot\r\n",
        "Alice collected 10 from low main pot\r\n"},
       1000,
       1000,
       "/right/Hi: High card Ace\nLo: 8, 5, 3, 2, A",
       false},
      {"table_omaha_hilo_nolow.txt",
       "omaha_hilo_nolow",
       {"2|Dealer: Bob has Straight, Eight to Queen for hi", "2|Dealer: Bob has no low hand",
        "2|Dealer: Alice has Straight, Ten to Ace for hi", "2|Dealer: Alice has no low hand",
        "2|Dealer: Alice wins high main pot [20] (Straight, Ten to Ace)",
        "2|Dealer: There is no low hand for the low main pot"},
       {"Alice collected 20 from high pot\r\n"},
       1010,
       990,
       "/right/Hi: Straight, Ten to Ace\nLo: none",
       false},
      {"table_stud_hilo.txt",
       "stud_hilo_tie",
       {"3|Dealer: Alice posts ante.", "3|Dealer: Dealing cards...", "3|Dealer: Alice gets 3h.",
        "3|Dealer: Bob: brings in.", "2|Dealer: Bob has Pair of Queens for hi",
        "2|Dealer: Bob has 7, 5, 3, 2, A for lo", "2|Dealer: Alice has Flush of Hearts for hi",
        "2|Dealer: Alice has 7, 5, 3, 2, A for lo", "2|Dealer: Alice wins high main pot [10] (Flush of Hearts)",
        "2|Dealer: Alice, Bob tie for low main pot [10] (7, 5, 3, 2, A)"},
       {"MorvaskHoldem Game #101: 7 Card Stud Hi/Lo Limit (ante 5) - ", "Dealt to Alice [Ah 2h 3h]\r\n",
        "Alice collected 10 from high main pot\r\n", "Alice collected 5 from low main pot\r\n",
        "Bob collected 5 from low main pot\r\n",
        "Seat 1: Alice showed [Ah 2h 3h 9c Kh 7h 5c] and won (15) with Flush of Hearts\r\n"},
       1005,
       995,
       "/right/Hi: Flush of Hearts\nLo: 7, 5, 3, 2, A",
       false},
      {"table_show_muck.txt",
       "holdem_show_muck",
       {"2|Dealer: Bob has Pair of Aces", "3|Dealer: Alice mucked.",
        "2|Dealer: Bob wins main pot [20] (Pair of Aces)"},
       {"Alice: doesn't show hand\r\n", "Bob collected 20 from pot\r\n",
        "Seat 1: Alice (small blind) didn't show hand\r\n"},
       990,
       1010,
       "",
       true},
  };
  return all;
}
