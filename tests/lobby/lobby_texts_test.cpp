// The lobby's texts in the shipped catalogs.
#include "lobby/lobby_menus.h"
#include "lobby/notices.h"
#include "lobby/session.h"
#include "lobby/table_rows.h"
#include "lobby/waitlist.h"
#include "support/language_fixture.h"

#include <wx/intl.h>

class LobbyTexts : public LanguageTest {};

TEST_F(LobbyTexts, TranslatedInEveryLanguage)
{
  lobby_table_t t;
  t.list = 7;
  t.avg_pot = 8;
  for (const char* code : {"ro", "hu", "de", "bg"}) {
    ASSERT_TRUE(set_language(code));
    EXPECT_NE(filter_label(1, 0), "Stake:") << code;
    EXPECT_NE(row_cells(t).cells[5].text, "Finished") << code;
    EXPECT_NE(waitlist_result(false, false, 0, false, 0).error, "You must specify at least one criteria!") << code;
    EXPECT_NE(verify_email_box(9).text, "Unknown error. Please contact technical support!") << code;
  }
  ASSERT_TRUE(set_language("de"));
  EXPECT_EQ(row_cells(t).cells[5].text, "Beendet");
  EXPECT_TRUE(enrolled_tourneys_text({int64_t(1) << 10}).EndsWith("Möchten Sie wirklich gehen?"));
  EXPECT_EQ(lobby_title("Morvask Hold'em", true, "ann"), "Morvask Hold'em Lobby: angemeldet als ann");
}

// The filter boxes say what the tabs and the other items say: no English
// game, limit or amount word in another language.
TEST_F(LobbyTexts, FilterItemsInTheLanguage)
{
  ASSERT_TRUE(set_language("bg"));
  const wxArrayString games = filter_items(7, 1);
  ASSERT_EQ(games.size(), 4u);
  EXPECT_EQ(games[3], wxString::FromUTF8("Стъд"));
  EXPECT_EQ(games[3], _("Stud"));  // the tab's own word
  EXPECT_EQ(filter_items(1, 1)[3], wxString::FromUTF8("NL и PL"));
  EXPECT_EQ(lobby_title("MorvaskHoldem", false, ""), wxString::FromUTF8("Лоби на MorvaskHoldem"));
  ASSERT_TRUE(set_language("hu"));
  const wxArrayString buyins = filter_items(7, 2);
  ASSERT_EQ(buyins.size(), 5u);
  EXPECT_TRUE(buyins[2].EndsWith(" alatt")) << buyins[2];
  EXPECT_TRUE(buyins[3].EndsWith(" felett")) << buyins[3];
  EXPECT_EQ(filter_items(1, 1)[4], "Fix limit");
  ASSERT_TRUE(set_language("de"));
  const wxString about = about_text("MorvaskHoldem");
  EXPECT_TRUE(about.StartsWith("/center/[tr150,l5]MorvaskHoldem Client-Software:\n")) << about;
  EXPECT_NE(about.find("\tProtokollversion:\t1.32\n"), wxString::npos) << about;
}

// A freeroll's row in the tournament lists reads as the buy-in filter above
// it does, in every language.
TEST_F(LobbyTexts, FreerollRowReadsAsItsFilter)
{
  lobby_table_t t;
  t.list = 6;  // buy-in and fee 0
  for (const char* code : {"en", "ro", "hu", "de", "bg"}) {
    ASSERT_TRUE(set_language(code));
    const wxArrayString buyins = filter_items(6, 2);
    ASSERT_GE(buyins.size(), 2u);
    EXPECT_EQ(row_cells(t).cells[4].text, buyins[1]) << code;
  }
  EXPECT_EQ(row_cells(t).cells[4].text, wxString::FromUTF8("Фрийрол"));
}

// Bulgarian names the game before its limit ("Холдем Без лимит"), in the
// waiting list's choice and offer as in the table's title.
TEST_F(LobbyTexts, BulgarianWritesTheGameBeforeItsLimit)
{
  ASSERT_TRUE(set_language("bg"));
  lobby_table_t t;
  t.list = 1;
  t.limit = 1;  // no limit
  t.name = "Riga";
  t.real_money = false;
  t.small_blind = 5;
  t.big_blind = 10;
  const wxString game = wait_game_text(t.list), limit = wait_limit_text(t.limit);
  ASSERT_EQ(limit, wxString::FromUTF8("Без лимит"));
  const wxString choice = waitlist_dialog_state(t, true, 0, 0).radio2_text;
  EXPECT_NE(choice.find(game + " " + limit), wxString::npos) << choice;
  const wxString offer = wait_end_text(t);
  EXPECT_NE(offer.find(game + " " + limit), wxString::npos) << offer;
}
