// The lobby's texts in the shipped catalogs.
#include "lobby/notices.h"
#include "lobby/session.h"
#include "lobby/table_rows.h"
#include "lobby/waitlist.h"
#include "support/language_fixture.h"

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
