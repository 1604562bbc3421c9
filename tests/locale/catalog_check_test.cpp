/*
 * Runs the shipped catalogs and small hand-written ones through the reader and the checks. The
 * text goes from read_po or read_po_file into po_entry_t entries, and these into check_catalog,
 * which calls check_translation for each translated form; some tests call check_translation
 * directly with a pair of strings. Planted faults show that a check fires, sound translations that
 * it stays quiet. Non-ASCII literals are UTF-8 and pass through u8 before a check sees them.
 */
#include "catalog_check.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <set>

namespace {

wxString u8(const char* s) { return wxString::FromUTF8(s); }

// Drops order, repeats and details, so that one comparison with a set of a single kind says both
// "this fault was found" and "no other kind was".
std::set<catalog_fault> kinds(const std::vector<catalog_problem_t>& problems)
{
  std::set<catalog_fault> out;
  for (const catalog_problem_t& p : problems) out.insert(p.kind);
  return out;
}

// Every entry of every shipped catalog keeps what its English text needs.
TEST(Catalogs, ShippedCatalogsKeepTheirEnglishStructure)
{
  // The plural rule of each language as gettext writes it: Romanian has a
  // form for 1, one for 0 and 2..19 (also 101..119), and one with "de" for
  // 20 and up; the others have one form for 1 and one for the rest.
  const char* const two_forms = "nplurals=2; plural=(n != 1);";
  // German begins a sentence after a colon with a capital letter.
  const struct {
    const char* lang;
    codepage_t cp;
    const char* plural_forms;
    // Rows that stop before this field keep the small letter; only the German row sets it.
    after_colon sentence = after_colon::lower_case;
  } catalogs[] = {{"ro", codepage_t::cp1250, "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);"},
                  {"hu", codepage_t::cp1250, two_forms},
                  {"de", codepage_t::cp1250, two_forms, after_colon::capital},
                  {"bg", codepage_t::cp1251, two_forms}};
  // Read once, since all languages are measured against the same template; only its number of
  // entries is used.
  const auto pot = read_po_file(MORVASK_SOURCE_DIR "/locale/morvaskholdem.pot");
  for (const auto& c : catalogs) {
    SCOPED_TRACE(c.lang);
    const auto entries = read_po_file(source_path("locale/") + c.lang + ".po");
    // ASSERT, not EXPECT, because entries[0] is read next. A failure here leaves the whole test,
    // so the languages after this one are not looked at in that run.
    ASSERT_FALSE(entries.empty());
    ASSERT_TRUE(entries[0].msgid.empty() && entries[0].msgstr.size() == 1);  // the header
    // The line breaks on both sides make the field match as a whole header line: a longer rule
    // that merely starts the same way fails, and so does a field on the very first line of the
    // header.
    EXPECT_TRUE(entries[0].msgstr[0].Contains(wxString("\nPlural-Forms: ") + c.plural_forms + "\n"))
        << entries[0].msgstr[0].utf8_string();
    // Both counts include the header, and the reader drops "#~" entries, so obsolete translations
    // do not upset the balance. Only the numbers are compared, not the msgids.
    EXPECT_EQ(entries.size(), pot.size());
    size_t plural = 0;
    // Guards the loop below against passing for want of input: with no plural entries read, no
    // plural form would be checked at all.
    for (const po_entry_t& e : entries) plural += e.msgid_plural.empty() ? 0 : 1;
    EXPECT_GT(plural, 0u);
    size_t after_a_colon = 0;
    // The comment is searched with its line breaks still in it, so the phrase counts here only
    // when it stands on one "#." line. check_catalog joins the lines before it looks.
    for (const po_entry_t& e : entries) after_a_colon += e.comments.Contains("sentence of its own") ? 1 : 0;
    EXPECT_GE(after_a_colon, 5u) << "the causes of a failed save";
    // ADD_FAILURE does not stop the test, so one run lists every problem of every catalog that
    // gets this far.
    for (const catalog_problem_t& p : check_catalog(entries, c.cp, c.sentence))
      ADD_FAILURE() << catalog_fault_name(p.kind) << ": " << p.detail.utf8_string();
  }
}

// The reader: contexts, plural forms, flags, comments and continued strings.
TEST(Catalogs, ReaderTakesEntriesApart)
{
  // In a raw string the backslashes stay as in a file, so unquote gets "\n" as two characters. The
  // blank lines matter too: they end the entries.
  const auto entries = read_po(R"(msgid ""
msgstr ""
"Language: ro\n"

#. TRANSLATORS: a button; two lines at most.
#, c-format
msgctxt "time span"
msgid "%d day"
msgid_plural "%d days"
msgstr[0] "%d zi"
msgstr[1] "%d zile"
msgstr[2] "%d de zile"

#~ msgid "old"
#~ msgstr "vechi"

msgid ""
"Line one\n"
"line two"
msgstr "A\tB"
)");
  // The header, the plural entry and the continued one; the "#~" block adds none.
  ASSERT_EQ(entries.size(), 3u);
  const po_entry_t& p = entries[1];
  EXPECT_EQ(p.context, "time span");
  EXPECT_EQ(p.msgid_plural, "%d days");
  ASSERT_EQ(p.msgstr.size(), 3u);
  EXPECT_EQ(p.msgstr[2], "%d de zile");
  EXPECT_TRUE(p.has_flag("c-format"));
  EXPECT_TRUE(p.comments.Contains("two lines"));
  // The empty string after msgid and the two below it are joined with nothing between; the line
  // break comes from the escape alone.
  EXPECT_EQ(entries[2].msgid, "Line one\nline two");
  EXPECT_EQ(entries[2].msgstr[0], "A\tB");
}

// One planted fault of each kind is found, and only that kind; its sound
// translation passes.
TEST(Catalogs, EachPlantedFaultIsFound)
{
  struct Case {
    catalog_fault kind;
    const char* english;
    const char* good;
    const char* bad;
    // A row that ends after `bad` is checked as a printf format, on one line, in cp1250. To change
    // a later field a row must spell out those before it, as the cp1251 row does.
    bool c_format = true;
    bool two_lines = false;
    codepage_t cp = codepage_t::cp1250;
  };
  // Each `bad` may break one thing only, or the comparison of kinds below fails. "Hand Nr. %d%"
  // keeps 1:d but adds the lone "%" under number 0. "[b%s]" turned into "%s" keeps its placeholder
  // and loses the tag and its bracket, both reported as one mark-up fault. A changed href counts
  // as a link target and not as mark-up, because targets are gathered apart from the other
  // attributes.
  const Case cases[] = {
      {catalog_fault::placeholder, "%1$s has %2$d seconds to act...", "%1$s hat %2$d Sekunden Zeit...",
       "%1$s hat %2$s Sekunden Zeit..."},
      {catalog_fault::placeholder, "%s raises from %s to %s", "%s erhöht von %s auf %s", "%s erhöht auf %s"},
      {catalog_fault::placeholder, "Hand #%d", "Hand Nr. %d", "Hand Nr. %d%"},
      {catalog_fault::placeholder, "You have %1$d seconds to rebuy.", "%1$d másodperce van a rebuyra.",
       "%2$d másodperce van a rebuyra."},
      {catalog_fault::markup_tag, "Your account will be credited with [b%s]", "Ihrem Konto werden [b%s] gutgeschrieben",
       "Ihrem Konto werden %s gutgeschrieben"},
      {catalog_fault::markup_tag, "[c#ff0000Warning:] %s", "[c#ff0000Achtung:] %s", "[c#00ff00Achtung:] %s"},
      {catalog_fault::markup_tag, "Starting in [w0025%1$d] minutes", "Beginn in [w0025%1$d] Minuten",
       "Beginn in [w0030%1$d] Minuten"},
      {catalog_fault::markup_tag, "[tl200,l180][bName:]\t[bCity:]", "[tl200,l180][bName:]\t[bStadt:]",
       "[tl180,l180][bName:]\t[bStadt:]"},
      {catalog_fault::markup_tag, "[l|name=%s|href=sbcmd:1|color=%s|underlined=1]",
       "[l|name=%s|href=sbcmd:1|color=%s|underlined=1]", "[l|name=%s|href=sbcmd:1|color=%s]"},
      {catalog_fault::markup_tag, "with [%3$s]", "cu [%3$s]", "cu [%3$s"},
      {catalog_fault::link_target, "Read the [l|name=rules|href=sbcmd:7|bold=1]", "Citiți [l|name=regulile|href=sbcmd:7|bold=1]",
       "Citiți [l|name=regulile|href=sbcmd:8|bold=1]", false},
      {catalog_fault::alignment, "/center/The buyin is %1$s\n \n", "/center/Buy-in-ul este de %1$s\n \n",
       "Buy-in-ul este de %1$s\n \n"},
      {catalog_fault::alignment, "Amount:\n/left/Thanks!", "Sumă:\n/left/Mulțumim!", "Sumă:\n/right/Mulțumim!", false},
      {catalog_fault::newlines, "\nYou are already seated at this table with %1$s.",
       "\nSie sitzen bereits mit %1$s an diesem Tisch.", "Sie sitzen bereits mit %1$s an diesem Tisch."},
      {catalog_fault::newlines, "You have:\n", "Sie haben:\n", "Sie haben:"},
      {catalog_fault::newlines, "Tournament is on break.\nWaiting for other tables to finish.",
       "Das Turnier macht Pause.\nEs wird auf andere Tische gewartet.",
       "Das Turnier macht Pause.\nEs wird auf\nandere Tische gewartet.", false},
      {catalog_fault::newlines, "Rank", "Platz", "Pl\natz", false},
      {catalog_fault::tabs, "[bFirst name:]\t", "[bVorname:]\t", "[bVorname:] ", false},
      {catalog_fault::accelerator, "&Lobby", "&Lobbi", "Lobbi", false},
      {catalog_fault::accelerator, "Fold & show", "Dobás és mutatás", "Dobás &és mutatás", false},
      {catalog_fault::codepage, "Avg Pot", "Mittl. Pot", "Ø Pot", false},
      {catalog_fault::codepage, "%s raises from %s to %s", "%s emel (%s helyett %s)", "%s emel (%s → %s)"},
      {catalog_fault::codepage, "You will receive an email on completion.",
       "Ще получите имейл при приключване на транзакцията.", "Ще получите имейл при приключването ѝ.", false,
       false, codepage_t::cp1251},
      {catalog_fault::codepage, "Table", "Masă", "Маса", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString::Format("%s: %s", catalog_fault_name(c.kind), u8(c.bad)).utf8_string());
    // The English of every row is plain ASCII and goes in as it is. This line shows that the fault
    // found next comes from the change in `bad`, not from the row's flags or code page.
    EXPECT_TRUE(check_translation(c.english, u8(c.good), c.c_format, c.two_lines, c.cp).empty());
    EXPECT_EQ(kinds(check_translation(c.english, u8(c.bad), c.c_format, c.two_lines, c.cp)),
              std::set<catalog_fault>{c.kind});
  }
}

// A small catalog with one bad plural form and one bad mark-up entry among
// sound ones: the check names exactly those two forms, each by its entry.
TEST(Catalogs, PlantedEntriesOfACatalogFail)
{
  // The planted forms are msgstr[1] of the first entry, whose "ѝ" cp1251 does not have, and the
  // msgstr that lost its "[b" and "]". The second entry is a sound plural, and the last one has an
  // empty form, which is skipped.
  const auto entries = read_po(R"(msgid ""
msgstr ""
"Language: bg\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#, c-format
msgid "%1$s, you have %2$d minute left"
msgid_plural "%1$s, you have %2$d minutes left"
msgstr[0] "%1$s, остава ви %2$d минута"
msgstr[1] "%1$s, остават ѝ %2$d минути"

#, c-format
msgid "You have %d second to rebuy."
msgid_plural "You have %d seconds to rebuy."
msgstr[0] "Имате %d секунда за ребай."
msgstr[1] "Имате %d секунди за ребай."

#, c-format
msgid "Your account will be credited with [b%s]"
msgstr "По сметката ви ще бъдат заверени %s"

msgid "Untranslated"
msgstr ""
)");
  const auto problems = check_catalog(entries, codepage_t::cp1251);
  // The count must hold before the two problems are indexed. They come in the order of the
  // entries, and within an entry in the order of its forms.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].kind, catalog_fault::codepage);
  // The detail quotes the singular msgid even for form 1, which is compared with the plural; hence
  // "minute left" beside "[1]".
  EXPECT_TRUE(problems[0].detail.Contains("minute left\"[1]")) << problems[0].detail.utf8_string();
  EXPECT_EQ(problems[1].kind, catalog_fault::markup_tag);
  EXPECT_TRUE(problems[1].detail.Contains("credited with [b%s]\"[0]")) << problems[1].detail.utf8_string();
}

// A piece that stands after another text's colon as a sentence of its own
// (its translators' comment says so) begins with a capital letter in
// German and with a small one in the other languages; an entry without
// that comment may begin as it likes.
TEST(Catalogs, APieceAfterAColonBeginsAsItsLanguageWrites)
{
  // Two entries that differ in their comment: the second has none and serves as the control.
  // Neither has a c-format flag, so a text without "%s", or with it, raises no placeholder fault.
  const auto entries = read_po(R"(msgid ""
msgstr ""

#. TRANSLATORS: the cause of a failed save. It stands after the colon of
#. "Your settings could not be saved: %s." as a sentence of its own.
msgid "the disk is full"
msgstr "%s"

msgid "Full"
msgstr "%s"
)");
  ASSERT_EQ(entries.size(), 3u);
  // "Ü" and "Ă" test letters beyond ASCII, and "%s" starts with no letter, so it passes either
  // way. The Cyrillic rows need cp1251: in cp1250 their letters would be lost and add a code page
  // problem to the count.
  const struct {
    const char* text;
    after_colon sentence;
    bool fails;
    codepage_t cp = codepage_t::cp1250;
  } cases[] = {{"der Datenträger ist voll", after_colon::capital, true},
               {"Der Datenträger ist voll", after_colon::capital, false},
               {"Über den Rand voll", after_colon::capital, false},
               {"über den Rand voll", after_colon::capital, true},
               {"%s", after_colon::capital, false},
               {"discul este plin", after_colon::lower_case, false},
               {"Discul este plin", after_colon::lower_case, true},
               {"Ăsta e plin", after_colon::lower_case, true},
               {"дискът е пълен", after_colon::lower_case, false, codepage_t::cp1251},
               {"Дискът е пълен", after_colon::lower_case, true, codepage_t::cp1251}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<po_entry_t> catalog = entries;
    // Both entries get the same text, in a copy, and the header at index 0 is left alone. One
    // problem, not two, then proves that the entry without the comment is let off.
    for (size_t i = 1; i < 3; ++i) catalog[i].msgstr = {u8(c.text)};
    const auto problems = check_catalog(catalog, c.cp, c.sentence);
    ASSERT_EQ(problems.size(), c.fails ? 1u : 0u);
    if (c.fails) {
      EXPECT_EQ(problems[0].kind, catalog_fault::sentence_start);
      EXPECT_TRUE(problems[0].detail.Contains("the disk is full")) << problems[0].detail.utf8_string();
    }
  }
}

// What the checks let pass: reordered numbered arguments, Romanian letters
// with the comma below (folded at the wire), a second line on a two-line
// button, "&&" as an ampersand, escaped brackets.
TEST(Catalogs, SoundTranslationsPass)
{
  // Numbered arguments are compared by number, so both sides give 1:d and 2:d whatever their order
  // in the text.
  EXPECT_TRUE(check_translation("%1$d of %2$d", u8("%2$d-ből %1$d"), true, false, codepage_t::cp1250).empty());
  EXPECT_TRUE(check_translation("Silent", u8("Fără mesaje în chat, țineți minte"), false, false, codepage_t::cp1250).empty());
  EXPECT_TRUE(check_translation("Show cards", "Karten\nzeigen", false, true, codepage_t::cp1250).empty());
  // The same pair as above without the two-line permission: it is the flag alone that lets the one
  // added break pass.
  EXPECT_FALSE(check_translation("Show cards", "Karten\nzeigen", false, false, codepage_t::cp1250).empty());
  EXPECT_TRUE(check_translation("Salt && pepper", "Sare && piper", false, false, codepage_t::cp1250).empty());
  // The doubled backslash is C++ spelling; the check sees "\[" and "\]" and counts neither a tag
  // nor a closing bracket.
  EXPECT_TRUE(check_translation("%s wins side pot %d \\[%s\\]", "%s gewinnt Nebenpot %d \\[%s\\]", true, false,
                                codepage_t::cp1250).empty());
  EXPECT_TRUE(check_translation("Price: 5 EUR", u8("Цена: 5 €"), false, false, codepage_t::cp1251).empty());
}

}  // namespace
