/*
 * Checks the rules behind the lobby's menus: reading stored options, enabling items by login
 * state, and turning menu ids and language indexes into a deck, a help page or a language code.
 * The tests use literal ids and texts, so renumbering a menu item means changing them here as
 * well.
 */
#include "lobby/lobby_menus.h"

#include <gtest/gtest.h>

TEST(LobbyOptions, StoredTextGivesDefaultOnlyWhenEmpty)
{
  // Text that is not empty counts as a number, and anything but zero is true. "yes" has no digits
  // and reads as 0, so it gives false even with a default of true.
  struct {
    const char* text;
    bool def;
    bool want;
  } cases[] = {
      {"", true, true}, {"", false, false}, {"0", true, false}, {"1", false, true},
      {"7", false, true}, {"-1", false, true}, {"yes", true, false}, {" 1", false, true},
      {"99999999999999999999", false, true},  // overlong stays non-zero
  };
  for (const auto& c : cases) EXPECT_EQ(option_from_text(c.text, c.def), c.want) << '"' << c.text << '"';
}

TEST(LobbyOptions, FirstStartDefaultsFollowTheMenuOrder)
{
  // One entry per option, at the option's index; a new option needs its entry at the same
  // position, since the loop runs to the size of lobby_options.
  const bool want[10] = {false, false, true, true, true, false, true, true, true, true};
  for (size_t i = 0; i < lobby_options.size(); ++i) {
    EXPECT_EQ(lobby_options[i].id, kFirstOptionId + int(i));
    EXPECT_EQ(option_from_text("", lobby_options[i].def), want[i]) << lobby_options[i].key;
  }
}

TEST(LobbyOptions, DeckTextAndRadioItems)
{
  EXPECT_EQ(deck_from_text("2"), 2);
  EXPECT_EQ(deck_from_text("1"), 1);
  for (const char* other : {"", "0", "5", "-1", "x", "3"}) EXPECT_EQ(deck_from_text(other), 0) << other;
  // The deck is the id's distance from 540; the ids just outside 540 to 542 give -1, which no deck
  // uses.
  EXPECT_EQ(deck_for_menu_id(540), 0);
  EXPECT_EQ(deck_for_menu_id(542), 2);
  EXPECT_EQ(deck_for_menu_id(539), -1);
  EXPECT_EQ(deck_for_menu_id(543), -1);
}

TEST(LobbyMenus, LoginStateEnablesItsItems)
{
  // The second argument is the login state: this group works only when logged out, the next only
  // when logged in, the last in both.
  for (int id : {500, 514, 510, 511, 515}) {
    EXPECT_TRUE(menu_item_enabled(id, false)) << id;
    EXPECT_FALSE(menu_item_enabled(id, true)) << id;
  }
  for (int id : {501, 513, 512}) {
    EXPECT_FALSE(menu_item_enabled(id, false)) << id;
    EXPECT_TRUE(menu_item_enabled(id, true)) << id;
  }
  for (int id : {502, 503, 530, 540, 700, 718}) {
    EXPECT_TRUE(menu_item_enabled(id, false)) << id;
    EXPECT_TRUE(menu_item_enabled(id, true)) << id;
  }
}

TEST(LobbyMenus, HelpPagesPerLanguageWithEnglishFallback)
{
  const wxString base = "https://room.example/";
  EXPECT_EQ(help_url(base, 0, 700), base + "en/interactive-tutorial-13.html");
  EXPECT_EQ(help_url(base, 1, 717), base + "ro/ajutor-43.html");
  EXPECT_EQ(help_url(base, 2, 713), base + "hu/fixed-195.html");
  // German and Bulgarian have no pages of their own.
  EXPECT_EQ(help_url(base, 3, 716), base + "en/security-8.html");
  EXPECT_EQ(help_url(base, 4, 709), base + "en/real-fun-22.html");
  // Betting rules is the site itself in every language.
  for (int lang = 0; lang < 5; ++lang) EXPECT_EQ(help_url(base, lang, 702), base);
  // Ids on either side of 700 to 717 have no page and give an empty address.
  EXPECT_TRUE(help_url(base, 0, 699).empty());
  EXPECT_TRUE(help_url(base, 0, 718).empty());
  // A language index below the range falls back to the English page.
  EXPECT_EQ(help_url(base, -3, 705), base + "en/poker-glossary-16.html");
}

TEST(LobbyLanguages, LabelsSwitchOnlyToAnotherLanguage)
{
  EXPECT_EQ(language_switch_target(1, "en"), "ro");
  EXPECT_EQ(language_switch_target(4, "de"), "bg");
  EXPECT_TRUE(language_switch_target(2, "hu").empty());  // already in use
  EXPECT_TRUE(language_switch_target(5, "en").empty());
  EXPECT_TRUE(language_switch_target(-1, "en").empty());
  EXPECT_EQ(wxString(language_labels[1].name), wxString::FromUTF8("Română"));
}

TEST(LobbyAbout, NamesBuildAndProtocol)
{
  // The build and protocol numbers are spelled out, so raising either one means changing it here
  // too.
  const wxString text = about_text("MorvaskHoldem");
  EXPECT_TRUE(text.StartsWith("/center/[tr150,l5]MorvaskHoldem client software:\n \n"));
  EXPECT_NE(text.find("\tClient build number:\t109\n"), wxString::npos);
  EXPECT_NE(text.find("\tProtocol version:\t1.32\n"), wxString::npos);
  EXPECT_TRUE(text.EndsWith("work of the Independent JPEG Group"));
}
