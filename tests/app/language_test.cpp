/*
 * Checks that a language switch moves everything that depends on it together: the translated
 * texts, the euro byte, the wire codepage and the saved setting. The language is state of the
 * whole process, so the fixture gives each test its own settings file and puts English back
 * afterwards. A rejected code must leave all of this as it was, and hooks run once the switch has
 * taken effect.
 */
#include "app/language.h"
#include "app/settings.h"
#include "common/codepage.h"
#include "common/ini_cache.h"
#include "common/money_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

#include <clocale>
#include <filesystem>

namespace {

class Language : public testing::Test {
protected:
  void SetUp() override
  {
    // The cache is emptied as the path changes, so values read from the previous file cannot
    // answer for the new one.
    ini_cache_clear();
    settings_use_file(dir_.file("settings.ini"));
    add_catalog_dir(TEST_CATALOG_DIR);
  }
  void TearDown() override
  {
    // set_language saves its choice, so English is restored while the settings still point into
    // the temporary folder; after the path change it would write to settings.ini in the working
    // directory.
    set_language("en");
    ini_cache_clear();
    settings_use_file("settings.ini");
  }
  static wxString tr(const char* text) { return wxGetTranslation(wxString::FromUTF8(text), catalog_name); }

  TempDir dir_;
};

TEST_F(Language, TableOfCodes)
{
  struct Case { const char* code; int index; wxFontEncoding encoding; unsigned char euro; };
  const Case cases[] = {
      {"en", 0, wxFONTENCODING_CP1250, 0x80}, {"ro", 1, wxFONTENCODING_CP1250, 0x80},
      {"hu", 2, wxFONTENCODING_CP1250, 0x80}, {"de", 3, wxFONTENCODING_CP1250, 0x80},
      {"bg", 4, wxFONTENCODING_CP1251, 0x88},
  };
  EXPECT_EQ(language_count(), 5);
  EXPECT_EQ(default_language_index(), 0);
  EXPECT_EQ(language_code(5), "");
  EXPECT_EQ(language_code(-1), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(language_code(c.index), c.code);
    EXPECT_EQ(font_encoding_for(c.code), c.encoding);
    ASSERT_TRUE(set_language(c.code));
    EXPECT_EQ(current_language_index(), c.index);
    EXPECT_EQ(current_language_code(), c.code);
    EXPECT_EQ(euro_byte(), c.euro);
    // The literal is split because a hex escape takes in any hex digits that follow, so \x80b
    // would be one escape. Both euro bytes become the current language's: bg gives 0x88 twice, the
    // others 0x80 twice.
    EXPECT_EQ(localize_euro_sign("a\x80" "b\x88" "c"), std::string("a") + char(c.euro) + "b" + char(c.euro) + "c");
    EXPECT_EQ(text_language(), c.code);
    EXPECT_EQ(wire_codepage(), c.euro == 0x88 ? codepage_t::cp1251 : codepage_t::cp1250);
  }
}

TEST_F(Language, SwitchReplacesCatalogsWithoutSystemLocales)
{
  ASSERT_TRUE(set_language("ro"));
  EXPECT_EQ(tr("Fold"), wxString::FromUTF8("Pas"));
  EXPECT_EQ(tr("Only in Romanian"), wxString::FromUTF8("Doar în română"));
  EXPECT_EQ(settings_get("language", "registry"), "ro");

  ASSERT_TRUE(set_language("en"));
  EXPECT_EQ(tr("Fold"), "Fold");
  EXPECT_EQ(tr("Only in Romanian"), "Only in Romanian");

  ASSERT_TRUE(set_language("ro"));
  ASSERT_TRUE(set_language("bg"));
  EXPECT_EQ(tr("Fold"), wxString::FromUTF8("Пас"));
  // Going straight from ro to bg must drop the Romanian catalog, so a text found only there falls
  // back to its source words.
  EXPECT_EQ(tr("Only in Romanian"), "Only in Romanian");

  // No system locale was needed or switched (number formatting stays C).
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5");
}

TEST_F(Language, UnknownCodeChangesNothing)
{
  ASSERT_TRUE(set_language("ro"));
  ini_cache_clear();
  // With the file gone, a rejected code that saved anything would create it again, and the exists
  // check below would show it.
  std::filesystem::remove(dir_.file("settings.ini"));
  int calls = 0;
  int hook = add_texts_changed_hook([&calls] { ++calls; });
  wxTranslations* before = wxTranslations::Get();

  EXPECT_FALSE(set_language("xx"));
  EXPECT_FALSE(set_language(""));
  EXPECT_FALSE(set_language("RO"));
  EXPECT_EQ(current_language_code(), "ro");
  EXPECT_EQ(euro_byte(), 0x80);
  EXPECT_EQ(wxTranslations::Get(), before);
  EXPECT_EQ(tr("Fold"), "Pas");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("settings.ini")));
  EXPECT_EQ(calls, 0);
  remove_texts_changed_hook(hook);
}

TEST_F(Language, HooksRunAfterTheNewCatalogIsActive)
{
  std::vector<wxString> seen;
  int first = add_texts_changed_hook([&seen] { seen.push_back(tr("Fold")); });
  int second = add_texts_changed_hook([&seen] { seen.push_back(current_language_code()); });
  ASSERT_TRUE(set_language("ro"));
  // One switch gives both entries, in the order the hooks were added; "Pas" shows that the new
  // catalog was already answering.
  EXPECT_EQ(seen, (std::vector<wxString>{"Pas", "ro"}));
  remove_texts_changed_hook(first);
  ASSERT_TRUE(set_language("hu"));
  EXPECT_EQ(seen, (std::vector<wxString>{"Pas", "ro", "hu"}));
  remove_texts_changed_hook(second);
}

TEST_F(Language, ShippedCatalogsLoad)
{
  add_catalog_dir(MORVASK_BINARY_DIR "/locale");
  // (Romanian and Bulgarian may come from the test catalogs here.)
  for (const char* code : {"hu", "de"}) {
    ASSERT_TRUE(set_language(code));
    EXPECT_TRUE(wxTranslations::Get()->IsLoaded(catalog_name)) << code;
  }
}

}  // namespace
