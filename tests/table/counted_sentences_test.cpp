// Sentences with a count or a finishing place, as each language writes
// them for 1, 2, 5, 20 and 101: the catalogs' plural forms (Romanian "20 de
// minute"), the places the catalog formats, the sit-out texts whole, the
// chips of the buy-in dialog.
#include "table/tourney_table_texts.h"

#include "table/buyin.h"

#include "support/language_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each test switches the language row by row and compares complete sentences, so a wrong plural
// form, word order or line break fails its row. The texts are compared as UTF-8 bytes, which keeps
// the result independent of the locale's character set.
class CountedSentences : public LanguageTest {};

// The five counts tell the plural rules apart. English, German and Bulgarian have one form for 1
// and another for the rest, 101 included. Hungarian leaves the noun unchanged after a number.
// Romanian has three forms: one for 1, a plain plural for 0 and for numbers whose last two digits
// are 01 to 19, and a plural with "de" for the rest. So 20 takes "de", while 101, ending in 01,
// does not.
TEST_F(CountedSentences, SitOutBreakAndPlaceInEveryLanguage)
{
  struct Case {
    const char* lang;
    // Used as the minutes left, the minutes of the break and the finishing place, so one row
    // checks three texts.
    int n;
    const char* sit_out;
    const char* on_break;
    // Follows the ordinal rule of the language, not its plural rule. English chooses the suffix by
    // the last digits (1st and 101st, but 20th), Hungarian and German put a full stop after the
    // number, and Romanian and Bulgarian write the bare number after their word for place.
    const char* place;
  };
  const Case cases[] = {
      {"en", 1,
       "Ana, you have 1 minute left\nbefore you will be removed from table",
       "Tournament is on break.\nPlay will resume in 1 minute.",
       "Player Ana finished the tournament in 1st place."},
      {"en", 2,
       "Ana, you have 2 minutes left\nbefore you will be removed from table",
       "Tournament is on break.\nPlay will resume in 2 minutes.",
       "Player Ana finished the tournament in 2nd place."},
      {"en", 5,
       "Ana, you have 5 minutes left\nbefore you will be removed from table",
       "Tournament is on break.\nPlay will resume in 5 minutes.",
       "Player Ana finished the tournament in 5th place."},
      {"en", 20,
       "Ana, you have 20 minutes left\nbefore you will be removed from table",
       "Tournament is on break.\nPlay will resume in 20 minutes.",
       "Player Ana finished the tournament in 20th place."},
      {"en", 101,
       "Ana, you have 101 minutes left\nbefore you will be removed from table",
       "Tournament is on break.\nPlay will resume in 101 minutes.",
       "Player Ana finished the tournament in 101st place."},
      {"ro", 1,
       "Ana, mai aveți 1 minut\npână să fiți scos de la masă",
       "Turneul este în pauză.\nJocul se reia peste 1 minut.",
       "Jucătorul Ana a terminat turneul pe locul 1."},
      {"ro", 2,
       "Ana, mai aveți 2 minute\npână să fiți scos de la masă",
       "Turneul este în pauză.\nJocul se reia peste 2 minute.",
       "Jucătorul Ana a terminat turneul pe locul 2."},
      {"ro", 5,
       "Ana, mai aveți 5 minute\npână să fiți scos de la masă",
       "Turneul este în pauză.\nJocul se reia peste 5 minute.",
       "Jucătorul Ana a terminat turneul pe locul 5."},
      {"ro", 20,
       "Ana, mai aveți 20 de minute\npână să fiți scos de la masă",
       "Turneul este în pauză.\nJocul se reia peste 20 de minute.",
       "Jucătorul Ana a terminat turneul pe locul 20."},
      {"ro", 101,
       "Ana, mai aveți 101 minute\npână să fiți scos de la masă",
       "Turneul este în pauză.\nJocul se reia peste 101 minute.",
       "Jucătorul Ana a terminat turneul pe locul 101."},
      {"hu", 1,
       "Ana, még 1 perce van, mielőtt\neltávolítjuk az asztaltól",
       "A verseny szünetel.\nA játék 1 perc múlva folytatódik.",
       "Ana 1. helyen végzett a versenyen."},
      {"hu", 2,
       "Ana, még 2 perce van, mielőtt\neltávolítjuk az asztaltól",
       "A verseny szünetel.\nA játék 2 perc múlva folytatódik.",
       "Ana 2. helyen végzett a versenyen."},
      {"hu", 5,
       "Ana, még 5 perce van, mielőtt\neltávolítjuk az asztaltól",
       "A verseny szünetel.\nA játék 5 perc múlva folytatódik.",
       "Ana 5. helyen végzett a versenyen."},
      {"hu", 20,
       "Ana, még 20 perce van, mielőtt\neltávolítjuk az asztaltól",
       "A verseny szünetel.\nA játék 20 perc múlva folytatódik.",
       "Ana 20. helyen végzett a versenyen."},
      {"hu", 101,
       "Ana, még 101 perce van, mielőtt\neltávolítjuk az asztaltól",
       "A verseny szünetel.\nA játék 101 perc múlva folytatódik.",
       "Ana 101. helyen végzett a versenyen."},
      {"de", 1,
       "Ana, Sie haben noch 1 Minute,\nbevor Sie vom Tisch entfernt werden",
       "Das Turnier macht Pause.\nEs geht in 1 Minute weiter.",
       "Spieler Ana hat das Turnier auf dem 1. Platz beendet."},
      {"de", 2,
       "Ana, Sie haben noch 2 Minuten,\nbevor Sie vom Tisch entfernt werden",
       "Das Turnier macht Pause.\nEs geht in 2 Minuten weiter.",
       "Spieler Ana hat das Turnier auf dem 2. Platz beendet."},
      {"de", 5,
       "Ana, Sie haben noch 5 Minuten,\nbevor Sie vom Tisch entfernt werden",
       "Das Turnier macht Pause.\nEs geht in 5 Minuten weiter.",
       "Spieler Ana hat das Turnier auf dem 5. Platz beendet."},
      {"de", 20,
       "Ana, Sie haben noch 20 Minuten,\nbevor Sie vom Tisch entfernt werden",
       "Das Turnier macht Pause.\nEs geht in 20 Minuten weiter.",
       "Spieler Ana hat das Turnier auf dem 20. Platz beendet."},
      {"de", 101,
       "Ana, Sie haben noch 101 Minuten,\nbevor Sie vom Tisch entfernt werden",
       "Das Turnier macht Pause.\nEs geht in 101 Minuten weiter.",
       "Spieler Ana hat das Turnier auf dem 101. Platz beendet."},
      {"bg", 1,
       "Ana, остава ви 1 минута,\nпреди да бъдете премахнати от масата",
       "Турнирът е в почивка.\nИграта продължава след 1 минута.",
       "Играчът Ana завърши турнира на място 1."},
      {"bg", 2,
       "Ana, остават ви 2 минути,\nпреди да бъдете премахнати от масата",
       "Турнирът е в почивка.\nИграта продължава след 2 минути.",
       "Играчът Ana завърши турнира на място 2."},
      {"bg", 5,
       "Ana, остават ви 5 минути,\nпреди да бъдете премахнати от масата",
       "Турнирът е в почивка.\nИграта продължава след 5 минути.",
       "Играчът Ana завърши турнира на място 5."},
      {"bg", 20,
       "Ana, остават ви 20 минути,\nпреди да бъдете премахнати от масата",
       "Турнирът е в почивка.\nИграта продължава след 20 минути.",
       "Играчът Ana завърши турнира на място 20."},
      {"bg", 101,
       "Ana, остават ви 101 минути,\nпреди да бъдете премахнати от масата",
       "Турнирът е в почивка.\nИграта продължава след 101 минути.",
       "Играчът Ana завърши турнира на място 101."},
  };
  pokerTableState table;
  for (const Case& c : cases) {
    // Names the language and the count in a failure message, since the rows share the same checks.
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.n);
    // Ends the test when a language cannot be set; otherwise the checks below would compare
    // against texts of the language before it.
    ASSERT_TRUE(set_language(c.lang));
    EXPECT_EQ(sitout_timeout_text("Ana", c.n).utf8_string(), c.sit_out);
    // Declared inside the loop, so that each row hands in a fresh true whatever the row before it
    // did.
    bool countdown = true;
    EXPECT_EQ(break_banner_text(c.n, table, false, countdown).utf8_string(), c.on_break);
    player_finished_t f;
    f.place = int16_t(c.n);
    // The same call gives both the dealer's sentence, in the chosen language, and the line for the
    // hand history.
    EXPECT_EQ(player_finished_texts(f, "Ana").dealer.utf8_string(), c.place);
    // The hand history stays English whatever the language.
    EXPECT_EQ(player_finished_texts(f, "Ana").history.utf8_string().find("Ana: finished in "), 0u);
  }
}

// A rebuy paid in points counts them in the language's forms (Romanian
// "20 de puncte"), not by a singular or plural name picked for 1.
TEST_F(CountedSentences, RebuyPricedInPointsInEveryLanguage)
{
  // The sentence holds two counts, and each takes its own form. The chips stay at 1500, which ends
  // in 00 and so has "de" in every Romanian row, while the points go from "punct" to "puncte" to
  // "de puncte". The thousands separator follows the language too: a comma in English, a full stop
  // in Romanian and German, a no-break space in Hungarian and Bulgarian.
  const struct {
    const char* lang;
    int points;
    const char* text;
  } cases[] = {
      {"en", 1, "You have rebought 1,500 chips for 1 Morvask Point"},
      {"en", 20, "You have rebought 1,500 chips for 20 Morvask Points"},
      {"ro", 1, "Ați făcut rebuy: 1.500 de jetoane pentru 1 punct Morvask"},
      {"ro", 2, "Ați făcut rebuy: 1.500 de jetoane pentru 2 puncte Morvask"},
      {"ro", 20, "Ați făcut rebuy: 1.500 de jetoane pentru 20 de puncte Morvask"},
      {"ro", 101, "Ați făcut rebuy: 1.500 de jetoane pentru 101 puncte Morvask"},
      {"hu", 20, "Rebuyt vett: 1\u00A0500 zseton 20 Morvask-pont összegért"},
      {"de", 1, "Sie haben per Rebuy 1.500 Chips für 1 Morvask-Punkt erhalten"},
      {"de", 20, "Sie haben per Rebuy 1.500 Chips für 20 Morvask-Punkte erhalten"},
      {"bg", 1, "Направихте ребай за 1\u00A0500 чипа срещу 1 точка Morvask"},
      {"bg", 20, "Направихте ребай за 1\u00A0500 чипа срещу 20 точки Morvask"},
  };
  pokerTableState table;
  table.rebuy_kind = 1;
  table.tourney_flags = 0x08;  // paid in points
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.points);
    ASSERT_TRUE(set_language(c.lang));
    // The one field that changes from row to row; the kind of rebuy and the flag set above hold
    // for the whole loop.
    table.rebuy_price = c.points;
    const auto r = rebuy_result_text(0, 1500, table, 0);
    // Stops here when no text comes back, because the next line dereferences the result.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text.utf8_string(), c.text);
  }
}

// The removal box is translated whole, the name escaped for the mark-up.
TEST_F(CountedSentences, RemovalBoxIsTranslatedWhole)
{
  // The doubled backslashes are C++ escapes: the text itself has one before each bracket. Brackets
  // carry the mark-up, as [b20] does in the buy-in lines further down, so a player's name with
  // brackets must reach the box escaped.
  const struct {
    const char* lang;
    const char* text;
  } cases[] = {
      {"en", "A\\[1\\], you have been removed from the table\nfor sitting out too long."},
      {"ro", "A\\[1\\], ați fost scos de la masă\npentru că ați absentat prea mult."},
      {"hu", "A\\[1\\], eltávolítottuk az asztaltól,\nmert túl sokáig szünetelt."},
      {"de", "A\\[1\\], Sie wurden vom Tisch entfernt,\nweil Sie zu lange ausgesetzt haben."},
      {"bg", "A\\[1\\], бяхте премахнати от масата,\nзащото отсъствахте твърде дълго."},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(set_language(c.lang));
    // A count of 0 gives the removal sentence in place of a countdown; the first test gets "1
    // minute left" from the same function with 1.
    EXPECT_EQ(sitout_timeout_text("A[1]", 0).utf8_string(), c.text) << c.lang;
  }
}

// The buy-in dialog of a play-money table counts each amount of chips in its
// own form: 1, 2, 20 and 101 chips to use and at the table, 20 needed, 2000
// at most. English says "chips" for every count, as it always has.
TEST_F(CountedSentences, BuyInChipsInEveryLanguage)
{
  struct Case {
    const char* lang;
    // Used both as the chips the player can use and as the chips at the table, so a row checks the
    // same count in two sentences.
    money_t n;
    // The mark-up encloses the number alone. The Romanian "de" therefore belongs to the text after
    // the bracket, as in "[b20] de jetoane".
    const char* use;     // the line of the chips the player can use
    const char* seated;  // the line of the chips at the table
  };
  // The form depends on the sentence as well as on the count. Hungarian has the same noun for 1
  // and 20, but "zsetont" in the first line and "zsetonnal" in the second, so every sentence needs
  // a translation of its own and cannot be put together from a shared word for chips.
  const Case cases[] = {
      {"en", 1, "You are able to use [b1] chips.", "You are already seated at this table with [b1] chips."},
      {"en", 20, "You are able to use [b20] chips.", "You are already seated at this table with [b20] chips."},
      {"ro", 1, "Puteți folosi [b1] jeton.", "Sunteți deja așezat la această masă cu [b1] jeton."},
      {"ro", 2, "Puteți folosi [b2] jetoane.", "Sunteți deja așezat la această masă cu [b2] jetoane."},
      {"ro", 20, "Puteți folosi [b20] de jetoane.", "Sunteți deja așezat la această masă cu [b20] de jetoane."},
      {"ro", 101, "Puteți folosi [b101] jetoane.", "Sunteți deja așezat la această masă cu [b101] jetoane."},
      {"hu", 1, "[b1] zsetont használhat fel.", "Már ül ennél az asztalnál [b1] zsetonnal."},
      {"hu", 20, "[b20] zsetont használhat fel.", "Már ül ennél az asztalnál [b20] zsetonnal."},
      {"de", 1, "Sie können [b1] Chip einsetzen.", "Sie sitzen bereits mit [b1] Chip an diesem Tisch."},
      {"de", 2, "Sie können [b2] Chips einsetzen.", "Sie sitzen bereits mit [b2] Chips an diesem Tisch."},
      {"de", 101, "Sie können [b101] Chips einsetzen.", "Sie sitzen bereits mit [b101] Chips an diesem Tisch."},
      {"bg", 1, "Можете да използвате [b1] чип.", "Вече седите на тази маса с [b1] чип."},
      {"bg", 20, "Можете да използвате [b20] чипа.", "Вече седите на тази маса с [b20] чипа."},
  };
  // These lines do not depend on a row's count, so they stand once per language and are matched to
  // the rows by `lang`. Both amounts take the Romanian "de", as they end in 20 and 00.
  const struct {
    const char* lang;
    const char* need;  // 20 chips
    const char* most;  // 2000 chips
    const char* none;  // fixed limit: no maximum
  } bounds[] = {
      {"en", "To play at this table, you need at least [b20] chips.", "The maximum for this table is [b2,000] chips.",
       "There is no maximum for this table."},
      {"ro", "La această masă aveți nevoie de cel puțin [b20] de jetoane.",
       "Maximul pentru această masă este de [b2.000] de jetoane.", "Această masă nu are maxim."},
      {"hu", "Az asztalhoz legalább [b20] zseton kell.", "Az asztal maximuma [b2 000] zseton.",
       "Ennél az asztalnál nincs maximum."},
      {"de", "Für diesen Tisch brauchen Sie mindestens [b20] Chips.", "Das Maximum an diesem Tisch ist [b2.000] Chips.",
       "An diesem Tisch gibt es kein Maximum."},
      {"bg", "За да играете на тази маса, ви трябват поне [b20] чипа.", "Максимумът за тази маса е [b2 000] чипа.",
       "Тази маса няма максимум."},
  };
  pokerTableState table;
  // The two bounds reappear in the expected lines, 20 as the chips needed and 2000 as the maximum,
  // so changing them here means changing the texts in `bounds`.
  table.min_buyin = 20;
  table.max_buyin = 2000;
  table.small_blind = 1;
  table.limit = LIMIT_NO;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.n);
    ASSERT_TRUE(set_language(c.lang));
    // Filled from the entry of the row's language. A language without an entry would leave both
    // empty, and the comparison with the full text would fail.
    const char* need = "";
    const char* most = "";
    // The names are compared through std::string, since `==` on two const char pointers would
    // compare addresses and not letters.
    for (const auto& b : bounds)
      if (std::string(b.lang) == c.lang) need = b.need, most = b.most;
    // Adding chips at the table, with as many in the balance as at the table.
    EXPECT_EQ(make_buyin(table, c.n, 0, c.n).info.utf8_string(),
              std::string("\n") + need + "\n" + c.use + "\n" + most + "\n" + c.seated);
  }
  // A copy that differs only in the kind of limit. max_buyin still holds 2000, so it is
  // LIMIT_FIXED that makes the text speak of no maximum, not an empty field.
  pokerTableState fixed = table;
  fixed.limit = LIMIT_FIXED;
  // One pass for each language is enough, because this sentence contains no count.
  for (const auto& b : bounds) {
    ASSERT_TRUE(set_language(b.lang));
    // With -1 as the second argument no line about chips at the table follows, so the one about
    // the maximum comes last. The newline in front makes the pattern match that line from its
    // start, not just the tail of a longer one.
    EXPECT_TRUE(make_buyin(fixed, -1, 0, 500).info.EndsWith(wxString::FromUTF8("\n") + wxString::FromUTF8(b.none)))
        << b.lang << ": " << make_buyin(fixed, -1, 0, 500).info.utf8_string();
  }
}

}  // namespace
