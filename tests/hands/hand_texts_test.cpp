/*
 * Checks the words a player reads for a hand: full and short descriptions, the low hand, and their
 * translations. A hand is filled with add_all, the describers evaluate it and put rank and suit
 * names into a format, and a format whose translation has unfit placeholders is replaced by the
 * English one. Translations are process-wide state: a wxTranslations object is set, a catalog
 * added, and translate_hand_texts and set_text_language called after that. Tests that change this
 * state put English back at the end, because the other tests expect English texts.
 */
#include "hands/hand_texts.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <cstdlib>
#include <string>

#include "card_text_parse.h"
#include "common/money_text.h"
#include "hands/low_hands.h"
#include "support/temp_dir.h"

namespace {

// Adds own cards to whatever the hand already holds, so each case starts with a new hand.
void add_all(CHand& h, const std::string& text)
{
  for (int c : card_list(text)) h.add_pcard(c);
}

// Gives UTF-8 bytes to compare with the accented literals; comparing a wxString with a narrow
// literal directly would convert the literal by the current locale.
std::string utf8(const wxString& s)
{
  return std::string(s.utf8_str());
}

}  // namespace

TEST(CardToText, RankAndSuitCharacters)
{
  EXPECT_EQ(card_to_text(0), "2c");
  // Code = rank * 4 + suit: 35 is the ten of spades, 33 the ten of diamonds.
  EXPECT_EQ(card_to_text(35), "Ts");
  EXPECT_EQ(card_to_text(33), "Td");
  EXPECT_EQ(card_to_text(51), "As");
  // The codes just below and just above the deck, 0 to 51, give an empty text.
  EXPECT_EQ(card_to_text(-1), "");
  EXPECT_EQ(card_to_text(52), "");
  EXPECT_EQ(card_to_text(253), "");
}

TEST(HandTexts, EnglishAndShortDescriptions)
{
  struct {
    const char* cards;
    const char* english;
    const char* short_text;
  } const table[] = {
      {"Ah Kh Qh Jh Th 2c 3d", "Royal Flush, Hearts", "Royal Flush, H"},
      {"Kh Qh Jh Th 9h 2c", "Straight Flush Nine to King, Hearts", "SF, 9 to K, H"},
      {"5d 4d 3d 2d Ad 9c", "Straight Flush Ace to Five, Diamonds", "SF, A to 5, D"},
      {"7c 7d 7h 7s Kc", "Four of a kind, Sevens", "Four 7s"},
      {"Kc Kd Ks 5c 5h 2d", "Full House, Kings full of Fives", "Full, K and 5"},
      {"2h 5h 7h 9h Jh Kh 3c", "Flush of Hearts", "Flush of Hs"},
      {"Ac 2d 3h 4s 5c Kd", "Straight, Ace to Five", "Straight, A to 5"},
      {"9c 8d 7h 6s 5c 2d", "Straight, Five to Nine", "Straight, 5 to 9"},
      {"8c 8d 8h Ac 3d", "Three of a kind, Eights", "Three 8s"},
      {"Qc Qd 9c 9d Ks", "Two pairs, Queens and Nines", "2P, Qs and 9s"},
      {"9h 9s Ac Kd Qh", "Pair of Nines", "Pair of 9s"},
      {"Ac Jd 7h 4s 2c", "High card Ace", "A high"},
      {"", "error", "error"},  // no cards: no kicker to name
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.cards);
    CHand h;
    add_all(h, row.cards);
    EXPECT_EQ(describe_hand_en(&h), row.english);
    EXPECT_EQ(describe_hand(&h), row.english);  // no catalog loaded
    EXPECT_EQ(describe_hand_short(&h), row.short_text);
  }
}

TEST(HandTexts, CategoryZeroIsAnError)
{
  CHand h;
  h.hi_result.category = 0;
  // Marks the hand-written result as valid. Without this the describers would get a fresh search,
  // which gives category 9 for an empty hand and not the 0 under test.
  h.hi_valid = 1;
  EXPECT_EQ(describe_hand(&h), "error");
  EXPECT_EQ(describe_hand_en(&h), "error");
  EXPECT_EQ(describe_hand_short(&h), "error");
}

TEST(HandTexts, LowHand)
{
  CStudHLHand low;
  add_all(low, "7c 5d 4h 2s Ac Kd Kh");
  EXPECT_EQ(describe_lo_hand(&low), "7, 5, 4, 2, A");
  CStudHLHand none;
  // Only four different ranks are low enough here, ace to four: the second ace adds no rank and
  // the nines are above eight.
  add_all(none, "Ac Ad 2h 3s 4c 9d 9h");
  EXPECT_EQ(describe_lo_hand(&none), "none");
  // These cards would make the best low in Stud Hi/Lo, but a plain CHand has no low hand.
  CHand holdem;
  add_all(holdem, "Ac 2d 3h 4s 5c");
  EXPECT_EQ(describe_lo_hand(&holdem), "none");
}

namespace {

// A small catalog in which two formats do not fit their English text: "Pair of" asks for a number
// with %1$d, and "Two pairs" for a third argument that is not passed. The short formats have no
// entry at all.
const char* const kHungarianCatalog = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: hu\n"

msgid "Five"
msgstr "Ötös"

msgid "Nine"
msgstr "Kilences"

msgid "Nines"
msgstr "Kilencesek"

msgid "Kings"
msgstr "Királyok"

msgid "Fives"
msgstr "Ötösök"

msgid "Straight, %1$s to %2$s"
msgstr "Sor, %1$s %2$s"

msgid "Full House, %1$s full of %2$s"
msgstr "Full, %1$s és %2$s"

msgid "Pair of %1$s"
msgstr "Pár: %1$d"

msgid "Two pairs, %1$s and %2$s"
msgstr "Két pár, %1$s és %3$s"

msgid "none"
msgstr "nincs"
)";

// Compiles the catalog with the msgfmt program, which must be on the path, and makes Hungarian the
// current language for one test. TearDown also runs when an assertion in SetUp fails, so English
// comes back in that case too.
class HungarianCatalog : public ::testing::Test {
protected:
  void SetUp() override
  {
    dir_.write("hu/LC_MESSAGES/morvaskholdem.po", kHungarianCatalog);
    const std::string po = dir_.file("hu/LC_MESSAGES/morvaskholdem.po");
    const std::string mo = dir_.file("hu/LC_MESSAGES/morvaskholdem.mo");
    ASSERT_EQ(std::system(("msgfmt -o '" + mo + "' '" + po + "'").c_str()), 0);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(dir_.path()));
    auto* translations = new wxTranslations;
    translations->SetLanguage("hu");
    // wxTranslations takes ownership of the object, so it is never deleted here; a later Set
    // deletes it.
    wxTranslations::Set(translations);
    ASSERT_TRUE(translations->AddCatalog("morvaskholdem"));
    // Has to come after AddCatalog, since the names and formats are looked up in the catalogs
    // loaded at this moment.
    translate_hand_texts();
    set_text_language("hu");
  }
  void TearDown() override
  {
    // The catalog is dropped first, so that the lookup on the next line finds no translation and
    // goes back to English.
    wxTranslations::Set(nullptr);
    translate_hand_texts();
    set_text_language("en");
  }

  TempDir dir_;
};

}  // namespace

TEST_F(HungarianCatalog, TranslatedNamesWithTheSuffix)
{
  CHand straight;
  add_all(straight, "9c 8d 7h 6s 5c 2d");
  // The catalog holds only the bare names "Ötös" and "Kilences"; the endings for "from" and "to"
  // are added when the hand is described.
  EXPECT_EQ(utf8(describe_hand(&straight)), "Sor, Ötöstől Kilencesig");
  EXPECT_EQ(describe_hand_en(&straight), "Straight, Five to Nine");
  EXPECT_EQ(describe_hand_short(&straight), "Straight, 5 to 9");

  CHand full;
  add_all(full, "Kc Kd Ks 5c 5h 2d");
  EXPECT_EQ(utf8(describe_hand(&full)), "Full, Királyok és Ötösök");
  EXPECT_EQ(describe_hand_en(&full), "Full House, Kings full of Fives");

  CStudHLHand none;
  add_all(none, "Kc Kd 9h");
  EXPECT_EQ(describe_lo_hand(&none), "nincs");
}

TEST_F(HungarianCatalog, BrokenTranslatedFormatsFallBackToEnglish)
{
  CHand pair;
  add_all(pair, "9h 9s Ac Kd Qh");
  // Only the format falls back. The rank name has a good translation and stays Hungarian inside
  // the English sentence.
  EXPECT_EQ(describe_hand(&pair), "Pair of Kilencesek");
  CHand two_pairs;
  add_all(two_pairs, "9h 9s Kc Kd Qh");
  EXPECT_EQ(utf8(describe_hand(&two_pairs)), "Two pairs, Királyok and Kilencesek");
}

TEST_F(HungarianCatalog, SwitchingBackRestoresEnglish)
{
  wxTranslations::Set(nullptr);
  // Resetting the translations alone is not enough: the hand texts must be looked up again.
  // TearDown repeats these three calls, which does no harm.
  translate_hand_texts();
  set_text_language("en");
  CHand straight;
  add_all(straight, "9c 8d 7h 6s 5c 2d");
  EXPECT_EQ(describe_hand(&straight), "Straight, Five to Nine");
}

TEST(HandFormats, UsableTranslations)
{
  EXPECT_TRUE(hand_format_usable("Pair of %1$s", "Par: %1$s"));
  // A translation may change the order of the arguments, as long as each keeps its number and
  // type.
  EXPECT_TRUE(hand_format_usable("Two pairs, %1$s and %2$s", "%2$s, %1$s"));
  EXPECT_TRUE(hand_format_usable("Royal Flush, %s", "100%% %s"));
  EXPECT_TRUE(hand_format_usable("%1$c high", "%1$c"));
  // Refused are another type for the same argument, an argument number the English text lacks, a
  // lone percent sign at the end, and %n.
  EXPECT_FALSE(hand_format_usable("Pair of %1$s", "Pair of %1$d"));
  EXPECT_FALSE(hand_format_usable("Pair of %1$s", "Pair of %2$s"));
  EXPECT_FALSE(hand_format_usable("%1$c high", "%1$s high"));
  EXPECT_FALSE(hand_format_usable("Pair of %1$s", "Pair of %1$s%"));
  EXPECT_FALSE(hand_format_usable("Pair of %1$s", "Pair of %n"));
}

// The shipped catalogs, as the build compiles them: every hand-text format
// is translated into a form the describers accept.
TEST(HandFormats, ShippedCatalogsAreUsable)
{
  const char* const formats[] = {
      "Royal Flush, %s", "Straight Flush %1$s to %2$s, %3$s", "Four of a kind, %1$s",
      "Full House, %1$s full of %2$s", "Flush of %1$s", "Straight, %1$s to %2$s", "Three of a kind, %1$s",
      "Two pairs, %1$s and %2$s", "Pair of %1$s", "High card %1$s", "SF, %1$c to %2$c, %3$c", "Four %1$cs",
      "Full, %1$c and %2$c", "Flush of %1$cs", "Straight, %1$c to %2$c", "Three %1$cs", "2P, %1$cs and %2$cs",
      "Pair of %1$cs", "%1$c high"};
  const wxString dir = wxString::FromUTF8(MORVASK_BINARY_DIR "/locale");
  // The Hungarian file stands for all four languages: if it is there, a failure to load one of the
  // others fails the test and does not skip it.
  if (!wxFileName::FileExists(dir + "/hu/LC_MESSAGES/morvaskholdem.mo")) GTEST_SKIP() << "catalogs not built";
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    auto* translations = new wxTranslations;
    translations->SetLanguage(lang);
    wxTranslations::Set(translations);
    ASSERT_TRUE(translations->AddCatalog("morvaskholdem"));
    for (const char* format : formats) {
      const wxString english = wxString::FromAscii(format);
      const wxString translated = wxGetTranslation(english, "morvaskholdem");
      EXPECT_TRUE(hand_format_usable(english, translated)) << format << " -> " << translated.utf8_str();
    }
    translate_hand_texts();
    CHand straight;
    add_all(straight, "9c 8d 7h 6s 5c 2d");
    // An entry missing from a catalog comes back as the English text and passes the format check
    // above, so this makes sure that a translation really takes effect.
    EXPECT_NE(describe_hand(&straight), describe_hand_en(&straight));
  }
  wxTranslations::Set(nullptr);
  translate_hand_texts();
}

// What a player reads in the shipped Hungarian and Romanian catalogs: the
// straight's two ranks with their case endings written on (no hyphen), and
// plural ranks that are words or figures of the language.
TEST(HandFormats, ShippedCatalogTexts)
{
  const wxString dir = wxString::FromUTF8(MORVASK_BINARY_DIR "/locale");
  if (!wxFileName::FileExists(dir + "/hu/LC_MESSAGES/morvaskholdem.mo")) GTEST_SKIP() << "catalogs not built";
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
  struct Case {
    const char* lang;
    const char* cards;
    const char* text;
  };
  // Hungarian endings follow the vowels of the word: "Ötös" takes -től but "Hatos" takes -tól, and
  // "Dáma" lengthens its last vowel to give "Dámáig".
  const Case cases[] = {
      {"hu", "9c 8d 7h 6s 5c 2d", "Sor, Ötöstől Kilencesig"},
      {"hu", "9c 8c 7c 6c 5c 2d", "Színsor, Ötöstől Kilencesig, Treff"},
      {"hu", "Tc 9d 8h 7s 6c 2d", "Sor, Hatostól Tízesig"},
      {"hu", "Qc Jd Th 9s 8c 2d", "Sor, Nyolcastól Dámáig"},
      {"ro", "5h 5s Ac Kd Qh", "Pereche de 5"},
      {"ro", "Th Ts Tc Td Qh", "Careu de 10"},
      {"ro", "Kc Kd Ks 5c 5h 2d", "Full, Regi cu 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* translations = new wxTranslations;
    translations->SetLanguage(c.lang);
    wxTranslations::Set(translations);
    ASSERT_TRUE(translations->AddCatalog("morvaskholdem"));
    translate_hand_texts();
    // The catalog supplies the words, while this language code selects the case endings, so both
    // have to be switched for each row.
    set_text_language(c.lang);
    CHand hand;
    add_all(hand, c.cards);
    EXPECT_EQ(utf8(describe_hand(&hand)), c.text);
  }
  wxTranslations::Set(nullptr);
  translate_hand_texts();
  set_text_language("en");
}
