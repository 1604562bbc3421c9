// The showdown of every game and the dealer's lines: the texts of shown
// hands, pot awards and the own hand's strength by game; the dealer lines
// of the forced bets and actions with their levels; the show-or-muck
// question with the player's options; and the development room's showdown
// scenarios played on the table model (records in, lines, history and
// chips out).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "net/msg_ids.h"
#include "game_scenarios.h"
#include "scenario_play.h"
#include "scripted_hand.h"
#include "support/scoped_tz.h"
#include "support/temp_dir.h"
#include "table/dealer_lines.h"
#include "table/history_text.h"
#include "table/pot_records.h"
#include "table/showdown_texts.h"
#include "table/table_chat.h"
#include "table/table_info.h"
#include "table/table_model.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

std::vector<uint8_t> cards_of(const std::string& text)
{
  static const std::string ranks = "23456789TJQKA", suits = "cdhs";
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 3)
    out.push_back(uint8_t(ranks.find(text[i]) * 4 + suits.find(text[i + 1])));
  return out;
}

TEST(ShowdownTexts, PotNamesAndAwardLines)
{
  struct Case {
    int kind, pot;
    std::vector<wxString> names;
    money_t total;
    bool cents;
    const char* hand;
    const char* line;
  } cases[] = {
      {0, 0, {"Alice"}, 60, false, "", "Alice wins main pot \\[60\\]"},
      {0, 2, {"Alice", "Bob"}, 80, false, "", "Alice, Bob tie for sidepot 2 \\[80\\]"},
      {POT_KIND_HIGH, 0, {"Bob"}, 1250, true, "Three of a kind, Tens",
       "Bob wins high main pot \\[\xE2\x82\xAC" "12.50\\] (Three of a kind, Tens)"},
      {POT_KIND_HIGH, 1, {"Bob"}, 30, false, "", "Bob wins high sidepot 1 \\[30\\]"},
      {POT_KIND_LOW, 0, {"Alice", "Bob"}, 10, false, "7, 5, 3, 2, A",
       "Alice, Bob tie for low main pot \\[10\\] (7, 5, 3, 2, A)"},
      {POT_KIND_LOW, 3, {"Alice"}, 10, false, "", "Alice wins low sidepot 3 \\[10\\]"},
      // A low half nobody won; other halves of nothing say nothing.
      {POT_KIND_LOW, 0, {}, 0, false, "", "There is no low hand for the low main pot"},
      {POT_KIND_HIGH, 0, {}, 0, false, "", ""},
      {0, 0, {"Alice"}, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(utf8(pot_won_chat_line(c.kind, c.pot, c.names, c.total, c.cents, wxString::FromUTF8(c.hand))), c.line);
  }
  EXPECT_EQ(utf8(hand_cancelled_line(-1)), "Hand #4294967295 has been cancelled.");
}

TEST(ShowdownTexts, ShownHandLines)
{
  struct Case {
    showdown_kind kind;
    int kicker;
    bool hilo, low;
    std::vector<std::string> lines;
  } cases[] = {
      {showdown_kind::first, -1, false, false, {"Bob has Pair of Nines"}},
      {showdown_kind::lower_kicker, -1, false, false, {"Bob has Pair of Nines - lower kicker"}},
      {showdown_kind::kicker_win, 12, false, false, {"Bob has Pair of Nines - Ace kicker"}},
      {showdown_kind::worse, -1, false, false, {"Bob has Pair of Nines"}},
      {showdown_kind::first, -1, true, true, {"Bob has Pair of Nines for hi", "Bob has 8, 5, 3, 2, A for lo"}},
      {showdown_kind::not_compared, -1, true, false, {"Bob has Pair of Nines for hi", "Bob has no low hand"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    shown_hand_t s;
    s.name = "Bob";
    s.hand_text = "Pair of Nines";
    s.kind = c.kind;
    s.kicker_rank = c.kicker;
    s.hilo = c.hilo;
    s.low_found = c.low;
    s.low_text = "8, 5, 3, 2, A";
    std::vector<std::string> got;
    for (const wxString& l : shown_hand_lines(s)) got.push_back(utf8(l));
    EXPECT_EQ(got, c.lines);
  }
}

// The own hand's strength by the evaluator of the table's game.
TEST(ShowdownTexts, HandStrengthByGame)
{
  struct Case {
    int32_t game;
    const char* own;
    const char* board;
    bool small;
    const char* text;
  } cases[] = {
      {GAME_HOLDEM, "Ah Kd", "Qh Jh 2c 7d Th", false, "/right/Straight, Ten to Ace"},
      {GAME_HOLDEM, "Ah Kd", "Qh Jh 2c 7d Th", true, "/right/Straight, T to A"},
      // Omaha: two own and three board cards, never the board alone.
      {GAME_OMAHA, "Ah Kh Qd Jd", "Ac Kc 5d 2h Td", false, "/right/Straight, Ten to Ace"},
      {GAME_OMAHA, "9s 9c 8s 7c", "Ac Kc Kd Ks Td", false, "/right/Full House, Kings full of Nines"},
      {GAME_OMAHA_HILO, "Ah 2d Kc Qs", "3c 5h 8d Tc Js", false, "/right/Hi: High card Ace\nLo: 8, 5, 3, 2, A"},
      {GAME_OMAHA_HILO, "Ah Kh 3c 4d", "Kd Qh 9s Jc Tc", false, "/right/Hi: Straight, Ten to Ace\nLo: none"},
      {GAME_STUD, "Ah 2h 3h 7h Kh 9c", "", false, "/right/Flush of Hearts"},
      {GAME_STUD_HILO, "Ah 2h 3h 9c Kh 7h 5c", "", false, "/right/Hi: Flush of Hearts\nLo: 7, 5, 3, 2, A"},
      // No face card (a watcher, a folded seat) and the tournament's game word: nothing.
      {GAME_HOLDEM, "", "Qh Jh 2c", false, ""},
      {GAME_TOURNAMENT, "Ah Kd", "Qh Jh 2c", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(hand_strength_text(c.game, cards_of(c.own), cards_of(c.board), c.small)), c.text);
  }
  EXPECT_EQ(utf8(hand_strength_text(GAME_HOLDEM, {255, 255}, {}, false)), "");
}

TEST(DealerLines, TextsAndLevels)
{
  struct Case {
    dealer_line_t line;
    const char* text;
    int level;
  } cases[] = {
      {forced_bet_dealer_line(MSG_USER_POSTED_ANTE, "Bob"), "Bob posts ante.", 3},
      {forced_bet_dealer_line(MSG_USER_POSTED_SB, "Bob"), "Bob posts SB.", 3},
      {forced_bet_dealer_line(MSG_USER_POSTED_BB, "Bob"), "Bob posts BB.", 3},
      {forced_bet_dealer_line(MSG_USER_POSTED_SB_DEBT, "Bob"), "Bob makes up for missed SB.", 3},
      {forced_bet_dealer_line(MSG_USER_POSTED_BB_DEBT, "Bob"), "Bob makes up for missed BB.", 3},
      {forced_bet_dealer_line(MSG_USER_POSTED_SBBB_DEBT, "Bob"), "Bob makes up for missed SB & BB.", 3},
      {forced_bet_dealer_line(MSG_USER_WAITS_FOR_BB, "Bob"), "Bob waits for BB.", 3},
      {action_dealer_line({MSG_USER_FOLDED, 1, 0, 0}, "Bob", {}, false), "Bob folds.", 3},
      {action_dealer_line({MSG_USER_CHECKED, 1, 0, 0}, "Bob", {}, false), "Bob checks.", 3},
      {action_dealer_line({MSG_USER_CALLED, 1, 20, 0}, "Bob", {}, false), "Bob calls [b20].", 3},
      {action_dealer_line({MSG_USER_CALLED, 1, 0, 0}, "Bob", {}, false), "Disconnect protection for Bob.", 2},
      {action_dealer_line({MSG_USER_BET, 1, 1250, 0}, "Bob", {}, true), "Bob bets [b\xE2\x82\xAC" "12.50].", 3},
      {action_dealer_line({MSG_USER_RAISED, 1, 300, 100}, "Bob", {150, 350}, false),
       "Bob raises from [b150] to [b350].", 3},
      {action_dealer_line({MSG_USER_BROUGHT_IN, 1, 5, 0}, "Bob", {}, false), "Bob: brings in.", 3},
      {uncalled_bet_dealer_line("Bob", 0, false), "Bob gets back [b0].", 3},
      {mucked_dealer_line("Bob"), "Bob mucked.", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(c.line.text), c.text);
    EXPECT_EQ(c.line.level, c.level);
  }
  EXPECT_TRUE(forced_bet_dealer_line(MSG_USER_CHECKED, "Bob").text.empty());
}

class Lobby : public CTableLobbyLink {
public:
  bool is_logged_in() const override { return true; }
  wxString login_name() const override { return "Alice"; }
  wxString registry_value(const wxString&) const override { return wxString(); }
  bool option(const wxString& name) const override
  {
    auto it = options.find(utf8(name));
    return it != options.end() && it->second;
  }
  time_t server_time() const override { return 1204743600; }  // 2008-03-05 20:00:00 CET
  std::map<std::string, bool> options;
};

class ShowdownModel : public testing::Test {
protected:
  // The chat's plain lines with their levels ("2|Dealer: Alice has ...").
  static std::vector<std::string> chat_lines(const CTableModel& m)
  {
    std::vector<std::string> out;
    for (const chat_entry_t& l : m.chat().lines())
      out.push_back(std::to_string(l.category) + "|" + utf8(strip_markup(l.text)));
    return out;
  }
  // Whether `want` appear in `have` in this order (others may lie between).
  static void in_order(const std::vector<std::string>& have, const std::vector<std::string>& want)
  {
    size_t at = 0;
    for (const std::string& w : want) {
      while (at < have.size() && have[at] != w) ++at;
      ASSERT_LT(at, have.size()) << "missing in order: " << w;
      ++at;
    }
  }
  std::string history_file(const std::string& root = "HH")
  {
    std::ifstream in(dir.file(root + "/Alice/2008-03/2008-03-05-Oak.txt"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  TempDir dir;
  Lobby lobby;
  ScopedTz tz_;
};

// Each game's scenario of the development room, played to its end: the
// showdown lines at their levels, the history and the chips.
TEST_F(ShowdownModel, ScenariosOfEveryGame)
{
  for (const game_scenario_t& c : game_scenarios()) {
    SCOPED_TRACE(c.file);
    const std::string root = std::string("HH-") + c.game;
    CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file(root).c_str()));
    scenario_player_t player;
    play_scenario(m, c.file, player);
    EXPECT_EQ(player.show_muck_asked, c.asks_show_muck ? 1 : 0);
    in_order(chat_lines(m), c.chat);
    const std::string text = history_file(root);
    size_t at = 0;
    for (const std::string& line : c.history) {
      const size_t found = text.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << text;
      at = found;
    }
    EXPECT_EQ(m.seat(0).state.chips, c.alice);
    EXPECT_EQ(m.seat(1).state.chips, c.bob);
  }
  // The dealing lines of the flop games and of stud.
  CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file("HH-deal").c_str()));
  scenario_player_t player;
  play_scenario(m, "table_omaha.txt", player);
  in_order(chat_lines(m), {"3|Dealer: Alice posts SB.", "3|Dealer: Dealing hole cards: Ah Kh Qd Jd.",
                           "3|Dealer: Dealing Flop:", "3|Ac Kc 5d", "3|Dealer: Dealing River:",
                           "3|Ac Kc 5d 2h Td"});
  CTableModel stud(5 << 10, lobby, wxString::FromUTF8(dir.file("HH-stud").c_str()));
  play_scenario(stud, "table_stud_hilo.txt", player);
  in_order(chat_lines(stud), {"3|Dealer: Dealing Fourth Street.", "3|Dealer: Alice gets 9c.",
                              "3|Dealer: Bob gets Qd.", "3|Dealer: Dealing Seventh Street: 5c."});
}

// The show-or-muck question: the option that applies mucks at once;
// otherwise the Show and Muck buttons ask, and each sends its answer.
TEST_F(ShowdownModel, ShowOrMuckQuestion)
{
  struct Case {
    bool won, dont_show_winning, muck_losing;
    bool auto_muck;
  } cases[] = {
      {false, false, false, false}, {false, false, true, true}, {false, true, false, false},
      {true, false, false, false},  {true, true, false, true},  {true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.won << c.dont_show_winning << c.muck_losing);
    lobby.options = {{"opt_dont_show_winning", c.dont_show_winning}, {"opt_muck_losing_hands", c.muck_losing}};
    CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file("HH").c_str()));
    const std::vector<uint8_t> snap = oak_snapshot();
    m.handle(header(1021), snap.data(), snap.size());
    const table_effects_t fx = m.handle(header(MSG_SHOW_MUCK_REQUEST, {0, c.won ? 1 : 0}), nullptr, 0);
    std::vector<tableEventIn> sent;
    for (const table_effect_t& e : fx)
      if (e.kind == table_effect_kind::send) sent.push_back(e.record);
    if (c.auto_muck) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].w[0], MSG_SHOW_MUCK);
      EXPECT_EQ(sent[0].w[3], 0);
      EXPECT_EQ(sent[0].w[4], 0);  // no entropy word
      EXPECT_FALSE(m.buttons().any());
      continue;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(utf8(m.buttons().labels[1]), "Show cards");
    EXPECT_EQ(utf8(m.buttons().labels[2]), "Muck");
    EXPECT_TRUE(m.buttons().labels[0].empty());
    // Show answers 1; the buttons go.
    for (const table_effect_t& e : m.click(c.won ? 206 : 207))
      if (e.kind == table_effect_kind::send) {
        EXPECT_EQ(e.record.w[0], MSG_SHOW_MUCK);
        EXPECT_EQ(e.record.w[3], c.won ? 1 : 0);
      }
    EXPECT_FALSE(m.buttons().any());
  }
  // The server mucks the own hand while the question is open (its time ran
  // out): the buttons go.
  {
    lobby.options.clear();
    CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file("HH").c_str()));
    const std::vector<uint8_t> snap = oak_snapshot();
    m.handle(header(1021), snap.data(), snap.size());
    m.handle(header(MSG_SHOW_MUCK_REQUEST, {0, 0}), nullptr, 0);
    ASSERT_TRUE(m.buttons().any());
    m.handle(header(MSG_USER_MUCKED, {0}), nullptr, 0);
    EXPECT_FALSE(m.buttons().any());
    EXPECT_EQ(m.seat(0).plate, 12);
  }
  // A watcher is never asked.
  Lobby watcher_lobby;
  CTableModel w(5 << 10, watcher_lobby, wxString::FromUTF8(dir.file("HH").c_str()));
  seat_bytes bob;
  bob.name = "Bob";
  const std::vector<uint8_t> snap = join_ok_bytes(6, {seat_bytes(), bob});
  w.handle(header(1021), snap.data(), snap.size());
  EXPECT_TRUE(w.handle(header(MSG_SHOW_MUCK_REQUEST, {0, 0}), nullptr, 0).empty());
}

// The dealer's lines of the Hold'em hand at their levels, with card codes
// that the chat draws as pictures when the player wants them; no lines of
// players joining or leaving.
TEST_F(ShowdownModel, DealerLevelsAndCardPictures)
{
  lobby.options = {{"opt_show_chat_cards", true}};
  CTableModel m(5 << 10, lobby, wxString::FromUTF8(dir.file("HH").c_str()));
  for (const scripted_record& r : oak_hand()) {
    m.handle(r.h, r.payload.empty() ? nullptr : r.payload.data(), r.payload.size());
    if (r.turn) m.click(r.button);
  }
  // The seat left and came back: the chat says nothing of it.
  m.handle(header(1029, {1}), nullptr, 0);
  CRecordWriter w(kSeatStateSize);
  seat_bytes bob;
  bob.name = "Bob";
  write_seat(w, 0, bob);
  m.handle(header(1026, {1}), w.data().data(), w.data().size());
  std::vector<std::string> raw;
  for (const chat_entry_t& l : m.chat().lines()) raw.push_back(std::to_string(l.category) + "|" + utf8(l.text));
  in_order(chat_lines(m),
           {"2|Dealer: Starting hand #101", "3|Dealer: Alice posts SB.", "3|Dealer: Bob posts BB.",
            "3|Dealer: Dealing hole cards: Ah*c_ Kd*c_.", "3|Dealer: Alice calls 5.", "3|Dealer: Bob checks.",
            "3|Dealer: Dealing Flop:", "3|Qh*c_ Jh*c_ 2c*c_", "3|Dealer: Bob bets 20.", "3|Dealer: Dealing Turn:",
            "3|Qh*c_ Jh*c_ 2c*c_ 7d*c_", "3|Dealer: Dealing River:", "3|Qh*c_ Jh*c_ 2c*c_ 7d*c_ Th*c_",
            "2|Dealer: Bob has Pair of Nines", "2|Dealer: Alice has Straight, Ten to Ace",
            "2|Dealer: Alice wins main pot [60] (Straight, Ten to Ace)"});
  // The board's plain line is no dealer line: no prefix, no colour.
  in_order(raw, {"3|Qh*c_ Jh*c_ 2c*c_"});
  for (const std::string& l : chat_lines(m)) {
    EXPECT_EQ(l.find("joins"), std::string::npos) << l;
    EXPECT_EQ(l.find("leaves"), std::string::npos) << l;
  }
  // The uncalled bet and a muck at the table.
  m.handle(header(1030, {102, 101, 1, 0b11}), nullptr, 0);
  m.handle(header(1055, {1, 5}), nullptr, 0);
  m.handle(header(44, {1, 5}), nullptr, 0);
  m.handle(header(47, {1}), nullptr, 0);
  in_order(chat_lines(m), {"3|Dealer: Bob gets back 5.", "3|Dealer: Bob mucked."});
  EXPECT_EQ(m.seat(1).plate, 12);
}

}  // namespace
