/*
 * Checks the settings kept in an INI file: defaults, options, per-player sections and the buddy
 * list. Reads go through a cache, and a change is made both there and in the file. A test that
 * wants to know what was really saved therefore reads the file directly or empties the cache
 * first, which stands for a new start of the program. The path and the cache are shared by the
 * whole process, so the fixture sets them before each test and resets them after it.
 */
#include "app/settings.h"
#include "common/ini_cache.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class Settings : public testing::Test {
protected:
  void SetUp() override
  {
    ini_cache_clear();
    settings_use_file(dir_.file("settings.ini"));
  }
  void TearDown() override
  {
    ini_cache_clear();
    settings_use_file("settings.ini");
  }
  // What the next start of the program reads.
  void restart() { ini_cache_clear(); }
  std::string disk() const { return dir_.read("settings.ini"); }

  TempDir dir_;
};

TEST_F(Settings, FirstStartUsesDefaults)
{
  EXPECT_EQ(settings_language(), "en");
  EXPECT_EQ(settings_get("last_loginname", "registry"), "");
  const std::pair<const char*, bool> options[] = {
      {"opt_muck_losing_hands", false}, {"opt_dont_show_winning", false}, {"opt_animation", true},
      {"opt_sound", true},              {"opt_images", true},             {"opt_always_refresh", false},
      {"opt_notify_my_turn", true},     {"opt_show_chip_amount", true},   {"opt_show_strength", true},
      {"opt_show_chat_cards", true},
  };
  for (auto [key, on] : options) EXPECT_EQ(settings_get_option(key), on) << key;
  EXPECT_EQ(settings_deck_id(), 0);
  EXPECT_EQ(settings_dealer_level(), 3);
  EXPECT_EQ(settings_get_int("filter_1_2", 0), 0);
  EXPECT_EQ(settings_get_int("prefseat_3", -1), -1);
  EXPECT_TRUE(settings_buddies().empty());

  ASSERT_TRUE(settings_set("language", "hu", "registry"));
  EXPECT_EQ(disk(), "\n[registry]\nlanguage=hu\n");
  struct stat st {};
  ASSERT_EQ(stat(dir_.file("settings.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  restart();
  EXPECT_EQ(settings_language(), "hu");
}

TEST_F(Settings, OptionsAreWrittenAsZeroOrOne)
{
  ASSERT_TRUE(settings_set_option("opt_animation", false));
  ASSERT_TRUE(settings_set_option("opt_always_refresh", true));
  EXPECT_NE(disk().find("opt_animation=0\n"), std::string::npos);
  EXPECT_NE(disk().find("opt_always_refresh=1\n"), std::string::npos);
  restart();
  EXPECT_FALSE(settings_get_option("opt_animation"));
  EXPECT_TRUE(settings_get_option("opt_always_refresh"));

  // Ids 0 to 2 are accepted; a larger, negative or non-numeric text reads as deck 0.
  const std::pair<const char*, int> decks[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"7", 0}, {"-1", 0}, {"x", 0}};
  for (auto [text, id] : decks) {
    settings_set("opt_deck_id", text, "registry");
    EXPECT_EQ(settings_deck_id(), id) << text;
  }
  // A stored 0 is a real level and must not be taken for a missing one, which reads as 3.
  settings_set_int("dealer_level", 0);
  EXPECT_EQ(settings_dealer_level(), 0);
}

TEST_F(Settings, AnyPlayerNameSurvivesSaveAndReload)
{
  // These names strain the line format: = separates key and value, brackets mark a section, and
  // edge spaces or line breaks could be lost. %41 must come back as typed, not decoded to A.
  const wxString names[] = {"plain",  "John Doe", "a=b",     "[x]",   "100%", "%41",
                            "tab\tx", "new\nline", " edge ", wxString::FromUTF8("Ürgé Ödön")};
  const wxString login = "Log In=1";
  for (const wxString& name : names) {
    ASSERT_TRUE(settings_set(name, "blocked", settings_chat_section(login))) << name;
    // The same names with another value in a second section show that one login's two sections do
    // not mix.
    ASSERT_TRUE(settings_set(name, "on", settings_image_section(login))) << name;
  }
  // Ordinary names stay readable in the file.
  EXPECT_NE(disk().find("\nplain=blocked\n"), std::string::npos);
  EXPECT_NE(disk().find("\nJohn%20Doe=blocked\n"), std::string::npos);

  restart();
  for (const wxString& name : names) {
    EXPECT_EQ(settings_get(name, settings_chat_section(login)), "blocked") << name;
    EXPECT_EQ(settings_get(name, settings_image_section(login)), "on") << name;
  }
  ini_section_t section = settings_get_section(settings_chat_section(login));
  EXPECT_EQ(section.name, "Log In=1_chat");
  std::vector<wxString> keys;
  for (auto* p = section.entries.first(); p; p = p->next) keys.push_back(p->data.key);
  // The keys come back decoded and in the order they were first saved.
  EXPECT_EQ(keys, std::vector<wxString>(std::begin(names), std::end(names)));

  EXPECT_TRUE(settings_delete("John Doe", settings_chat_section(login)));
  EXPECT_FALSE(settings_delete("John Doe", settings_chat_section(login)));
  EXPECT_EQ(settings_get("John Doe", settings_chat_section(login)), "");
  EXPECT_TRUE(settings_get_section("no such section").name.empty());
}

TEST_F(Settings, TenBuddiesOldestEvicted)
{
  // Player i gets the time 1000 + i, so the eleventh add drops player 0 and keeps the times 1001
  // to 1010.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(settings_add_buddy(wxString::Format("player %d", i), 1000 + i));
  std::vector<buddy_t> buddies = settings_buddies();
  ASSERT_EQ(buddies.size(), max_buddies);
  for (const buddy_t& b : buddies) EXPECT_NE(b.name, "player 0");
  EXPECT_EQ(settings_get("player 10", "buddies"), "1010");

  // A known name is refreshed, not added; with ten kept the oldest still
  // goes first, so searching a newer one again leaves nine and the renewed.
  ASSERT_TRUE(settings_add_buddy("player 1", 2000));
  // Player 1 (1001) was itself the oldest, so renewing it leaves the count at ten.
  EXPECT_EQ(settings_buddies().size(), max_buddies);
  // Player 2 (1002) is now the oldest and makes room.
  ASSERT_TRUE(settings_add_buddy("newcomer", 2001));
  EXPECT_EQ(settings_get("player 1", "buddies"), "2000");
  EXPECT_EQ(settings_get("player 2", "buddies"), "");
  // The oldest, player 3 (1003), goes although player 9 is already listed and needs no new place,
  // so nine are left.
  ASSERT_TRUE(settings_add_buddy("player 9", 2002));
  EXPECT_EQ(settings_buddies().size(), max_buddies - 1);
  EXPECT_EQ(settings_get("player 3", "buddies"), "");
  EXPECT_EQ(settings_get("player 9", "buddies"), "2002");

  // A deleted name does not come back with an unrelated change.
  ASSERT_TRUE(settings_delete("player 5", "buddies"));
  // If the cache still held player 5, this save could write it back to the file.
  settings_set_option("opt_sound", false);
  restart();
  EXPECT_EQ(settings_get("player 5", "buddies"), "");
  // Nine without player 5 leaves eight.
  EXPECT_EQ(settings_buddies().size(), max_buddies - 2);
}

TEST_F(Settings, UnwritableFileKeepsTheValueForThisRun)
{
  settings_use_file(dir_.file("missing/dir/settings.ini"));
  // The parent folder does not exist, so the save fails and the call returns false, yet the cache
  // keeps the value until the restart below.
  EXPECT_FALSE(settings_set("language", "de", "registry"));
  EXPECT_EQ(settings_language(), "de");
  restart();
  EXPECT_EQ(settings_language(), "en");
}

}  // namespace
