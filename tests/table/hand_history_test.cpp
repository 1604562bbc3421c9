/*
 * Checks the text of hand histories and the files they are stored in. The format helpers are
 * compared with exact strings, while header and summary texts are built from a table state that
 * the tests adjust for their cases. The file tests drive a CHandHistory through a hand: mark the
 * player as dealt in, append lines, set the summary, write. A successful write joins the buffered
 * lines and the summary in one dated file under a temporary folder, and the tests look at both the
 * file and what the object still holds. Local time matters, since dates appear in the header and
 * in the path.
 */
#include "table/hand_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "hands/hand.h"
#include "hands/hand_texts.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/history_blocks.h"
#include "table/history_text.h"

namespace {

// Gives UTF-8 bytes, so a size taken from the result counts bytes and not characters.
std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The program runs in Central European time.
class HandHistoryTest : public testing::Test {
protected:

  // A member, so that it lives as long as the test body: the header's clock time and the dated
  // file names depend on the zone.
  ScopedTz tz_;
};

// This is 19:00 UTC, so adding six hours gives 02:00 on the next local day.
const time_t kServerTime = 1204743600;  // 2008-03-05 20:00:00 CET

// Blinds (5/10) and bets (10/20) differ on purpose: a header then shows which pair it was made
// from. Tests get their own copy to change.
pokerTableState oak()
{
  pokerTableState t;
  t.name = "Oak";
  t.seats = 6;
  t.game = GAME_HOLDEM;
  t.limit = LIMIT_NO;
  t.flags = TABLE_BLINDS;
  t.small_blind = 5;
  t.big_blind = 10;
  t.small_bet = 10;
  t.big_bet = 20;
  return t;
}

TEST(HistoryText, FormatMoney)
{
  // Real money is counted in cents, play money in whole chips: 1250 gives $12.50, while 1200 drops
  // its zero cents and gives $12. INT32_MIN is included because its positive counterpart does not
  // fit in 32 bits, so negating it in that type would overflow.
  struct Case {
    money_t amount;
    bool real;
    const char* text;
  } cases[] = {
      {1250, true, "$12.50"}, {1200, true, "$12"},  {1200, false, "1200"}, {5, true, "$0.05"},
      {0, true, "$0"},        {0, false, "0"},      {-150, true, "-$1.50"}, {-5, false, "-5"},
      {INT32_MIN, true, "-$21474836.48"}, {INT32_MIN, false, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(format_money(c.amount, c.real)), c.text);
}

TEST(HistoryText, NamesAndFiles)
{
  // The line break is dropped and the rest kept, so a name cannot add a seat line of its own.
  EXPECT_EQ(utf8(hh_name("Bob\r\nSeat 1: Eve")), "BobSeat 1: Eve");
  EXPECT_EQ(utf8(safe_file_name("Bob Smith!")), "BobSmith");
  EXPECT_EQ(utf8(history_player_folder("Bob_7")), "Bob_7");
  EXPECT_EQ(utf8(history_player_folder("../../etc")), "etc");
  // Nothing Latin left: the name's bytes in hexadecimal, distinct per name.
  EXPECT_EQ(utf8(history_player_folder(wxString::FromUTF8("Иван"))), "D098D0B2D0B0D0BD");
  EXPECT_NE(history_player_folder(wxString::FromUTF8("Петър")), history_player_folder(wxString::FromUTF8("Иван")));
  // An empty name has no bytes to turn into hexadecimal, so it gets an underscore. Two dots do
  // have bytes, 2E each, and become 2E2E instead of naming the parent folder.
  EXPECT_EQ(utf8(history_player_folder("")), "_");
  EXPECT_EQ(utf8(history_player_folder("..")), "2E2E");

  EXPECT_EQ(utf8(strip_markup("[c#FF0000Oak] [bTree]")), "Oak Tree");
  EXPECT_EQ(utf8(history_table_file_name("[c#FF0000Oak]")), "Oak");
  EXPECT_EQ(utf8(history_table_file_name("a/b\\c:d*e?f\"g<h>i|j\tk")), "abcdefghijk");
  // The dots stay and the slash goes, which leaves a single path component.
  EXPECT_EQ(utf8(history_table_file_name("../..")), "....");
  // Long names stay within a file name's limit, cut between characters.
  wxString longname;
  for (int i = 0; i < 150; ++i) longname += wxString::FromUTF8("é");
  // 150 characters of two bytes are 300 bytes; the cut leaves 200 bytes, which is 100 whole
  // characters.
  const std::string cut = utf8(history_table_file_name(longname));
  EXPECT_EQ(cut.size(), 200u);
  EXPECT_TRUE(wxString::FromUTF8(cut.c_str()).length() == 100);
}

TEST(HistoryText, FoldStreets)
{
  // The same stage number reads differently by game: 7 is the Turn here and the 5th Street when
  // the flag says stud. A stage without a name, such as 10 in stud, gives an empty text.
  EXPECT_EQ(utf8(fold_street_text(7, false)), "on the Turn");
  EXPECT_EQ(utf8(fold_street_text(4, false)), "before Flop");
  EXPECT_EQ(utf8(fold_street_text(7, true)), "on the 5th Street");
  EXPECT_EQ(utf8(fold_street_text(10, true)), "");
}

TEST_F(HandHistoryTest, HeaderLines)
{
  // The position in the vector is the seat: index 5 is printed as Seat 6, and the nameless entries
  // between get no line.
  std::vector<hh_header_seat_t> seats = {{"Alice", 1000, false}, {"Bob", 1000, false}, {}, {}, {}, {"Eve", 50, true}};
  pokerTableState t = oak();
  EXPECT_EQ(utf8(hh_header_text("MorvaskHoldem", 101, t, std::nullopt, 0, kServerTime, 0, seats)),
            "MorvaskHoldem Game #101: Hold'em No Limit (5/10) - 2008/03/05 - 20:00:00 (CET)\r\n"
            "Table 'Oak' 6-max Seat #1 is the button\r\n"
            "Seat 1: Alice (1000 in chips)\r\n"
            "Seat 2: Bob (1000 in chips)\r\n"
            "Seat 6: Eve (50 in chips) is sitting out\r\n");

  // Captureless lambdas convert to the plain function pointer, so each row can hold its own change
  // to a fresh table. The expected text stops before the date, which the first header check
  // already covers.
  struct Case {
    const char* name;
    void (*change)(pokerTableState&);
    std::optional<hh_tournament_t> tournament;
    const char* first_line;
  } cases[] = {
      {"antes and blinds", [](pokerTableState& t) { t.flags |= TABLE_ANTES; t.ante = 1; }, std::nullopt,
       "MorvaskHoldem Game #7: Hold'em No Limit (ante 1, 5/10) - "},
      {"neither", [](pokerTableState& t) { t.flags = 0; }, std::nullopt, "MorvaskHoldem Game #7: Hold'em No Limit () - "},
      {"fixed limit shows the bets", [](pokerTableState& t) { t.limit = LIMIT_FIXED; t.game = GAME_OMAHA_HILO; },
       std::nullopt, "MorvaskHoldem Game #7: Omaha Hi/Lo Limit (10/20) - "},
      {"real money", [](pokerTableState& t) { t.flags |= TABLE_REAL_MONEY; t.limit = LIMIT_POT; }, std::nullopt,
       "MorvaskHoldem Game #7: Hold'em Pot limit ($0.05/$0.10) - "},
      {"points tournament", [](pokerTableState&) {}, hh_tournament_t{5, true, 300, 30},
       "MorvaskHoldem Game #7: Tournament #5, 300MP+30MP Hold'em No Limit - Level 3 (5/10) - "},
      {"freeroll", [](pokerTableState&) {}, hh_tournament_t{6, false, 0, 0},
       "MorvaskHoldem Game #7: Tournament #6, Freeroll  Hold'em No Limit - Level 3 (5/10) - "},
      {"money tournament", [](pokerTableState&) {}, hh_tournament_t{4294967296ull, false, 1000, 100},
       "MorvaskHoldem Game #7: Tournament #4294967296, $10+$1 Hold'em No Limit - Level 3 (5/10) - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pokerTableState v = oak();
    c.change(v);
    // The level 3 is passed for every row but shows up just in the tournament rows. The tournament
    // number 4294967296 is 2^32, which would become 0 if it were narrowed to 32 bits.
    const std::string h = utf8(hh_header_text("MorvaskHoldem", 7, v, c.tournament, 3, kServerTime, 0, {}));
    EXPECT_EQ(h.substr(0, std::string(c.first_line).size()), c.first_line) << h;
  }
  // Stud names no button; a hostile table name stays on its line.
  t.game = GAME_STUD;
  t.name = "Oak\r\nSeat 9: x";
  const std::string stud = utf8(hh_header_text("MorvaskHoldem", 7, t, std::nullopt, 0, kServerTime, 2, {}));
  EXPECT_NE(stud.find("Table 'OakSeat 9: x' 6-max\r\n"), std::string::npos) << stud;
}

TEST(HandHistorySummary, SeatLines)
{
  pokerTableState t = oak();
  t.pot = 1250;
  t.rake = 0;
  t.flags |= TABLE_REAL_MONEY;
  t.stage = STAGE_SHOWDOWN;
  // A card is rank times four plus suit, with ranks counted from the deuce and suits in the order
  // c, d, h, s: 42 is 10 * 4 + 2, the queen of hearts.
  t.board = {42, 38, 0, 21, 34};
  std::vector<hh_summary_seat_t> seats(6);
  // The rows cover the possible endings: showed and won, folded, won without showing, neither
  // showed nor won, showed and lost. The last seat is not in the hand and has no fold stage, so it
  // gets no line at all.
  seats[0] = {"Alice", true, -1, true, 1250, {50, 45}, "a straight"};
  seats[1] = {"Bob", false, 7, false, 0, {}, ""};
  seats[2] = {"Carl", true, -1, false, 300, {}, ""};
  seats[3] = {"Dan", true, -1, false, 0, {}, ""};
  seats[4] = {"Eve", true, -1, true, 0, {31, 28}, "a pair of Nines"};
  seats[5] = {"Free", false, -1, false, 0, {}, ""};
  // Both blind seats are 0 here, and the small blind label is the one printed.
  EXPECT_EQ(utf8(hh_summary_text(t, seats, 0, 0)),
            "*** SUMMARY ***\r\n"
            "Total pot $12.50 | Rake $0\r\n"
            "Board [Qh Jh 2c 7d Th]\r\n"
            "Seat 1: Alice (small blind) showed [Ah Kd] and won ($12.50) with a straight\r\n"
            "Seat 2: Bob folded on the Turn\r\n"
            "Seat 3: Carl collected ($3)\r\n"
            "Seat 4: Dan didn't show hand\r\n"
            "Seat 5: Eve showed [9s 9c] and lost with a pair of Nines\r\n");
  // Before the showdown a shown hand is not described; stud folds by street.
  t.stage = STAGE_RIVER;
  t.game = GAME_STUD;
  // kCardEnd stands for a card not dealt, so the board prints as empty brackets.
  t.board = {kCardEnd, kCardEnd, kCardEnd, kCardEnd, kCardEnd};
  seats[1].fold_stage = 10;
  // A fold stage outweighs the other fields: Carl is still marked as in the hand with 300 won, yet
  // his line says he folded.
  seats[2].fold_stage = 7;
  const std::string stud = utf8(hh_summary_text(t, seats, -1, 1));
  EXPECT_NE(stud.find("Board []\r\n"), std::string::npos);
  EXPECT_NE(stud.find("Seat 2: Bob (big blind) folded \r\n"), std::string::npos) << stud;
  EXPECT_NE(stud.find("Seat 3: Carl folded on the 5th Street\r\n"), std::string::npos);
  EXPECT_NE(stud.find("Seat 5: Eve didn't show hand\r\n"), std::string::npos);
}

// The scripted hand of the development room, written as the window writes it.
TEST_F(HandHistoryTest, ScriptedHandFile)
{
  TempDir dir;
  CHandHistory hh(wxString::FromUTF8(dir.path()) + "/HandHistory");
  pokerTableState t = oak();
  std::vector<hh_header_seat_t> seats = {{"Alice", 1000, false}, {"Bob", 1000, false}, {}, {}, {}, {}};
  // Must come before the first append, as lines are dropped while the player is not dealt in.
  hh.set_dealt_in(true);
  const wxString header = hh_header_text("MorvaskHoldem", 101, t, std::nullopt, 0, kServerTime, 0, seats);
  hh.append(header, true);
  const char* body =
      "Alice: posts small blind 5\r\n"
      "Bob: posts big blind 10\r\n"
      "*** HOLE CARDS ***\r\n"
      "Dealt to Alice [Ah Kd]\r\n"
      "Alice: calls 5\r\n"
      "Bob: checks\r\n"
      "*** FLOP *** [Qh Jh 2c]\r\n";
  hh.append(body, true);
  t.pot = 60;
  t.stage = STAGE_SHOWDOWN;
  t.board = {42, 38, 0, 21, 34};
  CHand alice, bob;
  for (int c : {50, 45}) alice.add_pcard(c);
  for (int c : {31, 28}) bob.add_pcard(c);
  // Both hands need the five board cards besides their own two before they are described.
  for (int c : {42, 38, 0, 21, 34}) {
    alice.add_ccard(c);
    bob.add_ccard(c);
  }
  std::vector<hh_summary_seat_t> sum(6);
  sum[0] = {"Alice", true, -1, true, 60, {50, 45}, describe_hand_en(&alice)};
  sum[1] = {"Bob", true, -1, true, 0, {31, 28}, describe_hand_en(&bob)};
  const wxString summary = hh_summary_text(t, sum, 0, 1);
  hh.set_summary(summary);
  ASSERT_TRUE(hh.write(true, "Alice", "Oak", kServerTime));
  const std::string rel = "HandHistory/Alice/2008-03/2008-03-05-Oak.txt";
  EXPECT_EQ(utf8(hh.file_path()), dir.path() + "/" + rel);
  const std::string file = dir.read(rel);
  // The file holds the appended lines, then the summary, then three line breaks that separate it
  // from the next hand.
  EXPECT_EQ(file, utf8(header) + body + utf8(summary) + "\r\n\r\n\r\n");
  EXPECT_NE(file.find("Seat 1: Alice (small blind) showed [Ah Kd] and won (60) with "), std::string::npos);
  EXPECT_NE(file.find("Seat 2: Bob (big blind) showed [9s 9c] and lost with "), std::string::npos);
  EXPECT_TRUE(hh.buffer().empty());
  EXPECT_TRUE(hh.summary().empty());
  struct stat st {};
  ASSERT_EQ(stat((dir.path() + "/HandHistory/Alice").c_str(), &st), 0);
  // Neither the group nor others may write to the player's folder.
  EXPECT_EQ(st.st_mode & 0022, 0u);

  // The next hand, after midnight, goes into the same file.
  hh.append("second\r\n", true);
  hh.set_summary("*** SUMMARY ***\r\n");
  // The clock now says 2008-03-06, but the object keeps the path it chose at its first write.
  ASSERT_TRUE(hh.write(true, "Alice", "Oak", kServerTime + 6 * 3600));
  EXPECT_EQ(dir.read(rel), file + "second\r\n*** SUMMARY ***\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/HandHistory/Alice/2008-03/2008-03-06-Oak.txt"));

  // A folder removed meanwhile is made again for the next hand.
  std::filesystem::remove_all(dir.path() + "/HandHistory");
  hh.append("third\r\n", true);
  hh.set_summary("s\r\n");
  ASSERT_TRUE(hh.write(true, "Alice", "Oak", kServerTime));
  EXPECT_EQ(dir.read(rel), "third\r\ns\r\n\r\n\r\n\r\n");
}

TEST_F(HandHistoryTest, WhatIsNotWritten)
{
  TempDir dir;
  const wxString root = wxString::FromUTF8(dir.path()) + "/HandHistory";
  {  // a watcher: lines dropped, no file
    CHandHistory hh(root);
    hh.set_dealt_in(true);
    // The second argument says whether the player is seated; false drops the line even though the
    // hand was marked as dealt in.
    hh.append("line\r\n", false);
    EXPECT_TRUE(hh.buffer().empty());
    hh.set_summary("s");
    EXPECT_FALSE(hh.write(false, "Alice", "Oak", kServerTime));
  }
  {  // seated but not dealt in
    CHandHistory hh(root);
    hh.append("line\r\n", true);
    EXPECT_TRUE(hh.buffer().empty());
    hh.set_summary("s");
    EXPECT_FALSE(hh.write(true, "Alice", "Oak", kServerTime));
    // A refused write clears the summary too, so it cannot end up under a later hand.
    EXPECT_TRUE(hh.summary().empty());
  }
  {  // a hand whose end never came is dropped at the next write
    CHandHistory hh(root);
    hh.set_dealt_in(true);
    hh.append("unfinished\r\n", true);
    // No summary was set, which is how a write recognises a hand without an end.
    EXPECT_FALSE(hh.write(true, "Alice", "Oak", kServerTime));
    EXPECT_TRUE(hh.buffer().empty());
  }
  {  // a new snapshot forgets the running hand
    CHandHistory hh(root);
    hh.set_dealt_in(true);
    hh.append("x", true);
    hh.reset();
    EXPECT_FALSE(hh.dealt_in());
    EXPECT_TRUE(hh.buffer().empty());
  }
  // None of the refused writes may create even the root folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/HandHistory"));
}

TEST_F(HandHistoryTest, HostileNamesStayInsideTheRoot)
{
  TempDir dir;
  CHandHistory hh(wxString::FromUTF8(dir.path()) + "/root/HandHistory");
  hh.set_dealt_in(true);
  hh.append("x\r\n", true);
  hh.set_summary("s\r\n");
  // The player name is reduced to "evil". The table name first loses its markup, giving
  // "../../x/..", and then its slashes, giving "....x..", to which ".txt" is added.
  ASSERT_TRUE(hh.write(true, "../../../evil", "../../x/[c#FF0000..]", kServerTime));
  EXPECT_EQ(utf8(hh.file_path()), dir.path() + "/root/HandHistory/evil/2008-03/2008-03-05-....x...txt");
  EXPECT_TRUE(std::filesystem::exists(std::string(hh.file_path().utf8_str())));
}

TEST_F(HandHistoryTest, AFailedWriteLosesOnlyThatHand)
{
  TempDir dir;
  // A plain file takes the folder's name, so creating the folders below it must fail.
  dir.write("HandHistory", "a file where the folder should be");
  CHandHistory hh(wxString::FromUTF8(dir.path()) + "/HandHistory");
  hh.set_dealt_in(true);
  hh.append("lost\r\n", true);
  hh.set_summary("s\r\n");
  EXPECT_FALSE(hh.write(true, "Alice", "Oak", kServerTime));
  EXPECT_TRUE(hh.buffer().empty());
  // No path is kept from the failed attempt, so the next write chooses one again.
  EXPECT_TRUE(hh.file_path().empty());
  std::filesystem::remove(dir.path() + "/HandHistory");
  hh.append("kept\r\n", true);
  hh.set_summary("s\r\n");
  EXPECT_TRUE(hh.write(true, "Alice", "Oak", kServerTime));
  // The lost hand must not turn up in front of the kept one.
  EXPECT_EQ(dir.read("HandHistory/Alice/2008-03/2008-03-05-Oak.txt"), "kept\r\ns\r\n\r\n\r\n\r\n");
}

}  // namespace
