/*
 * Checks that the global notice texts carry the operator's values and are rebuilt on each language
 * switch. The fixture installs the notice texts and then selects English, so a test starts from
 * filled globals. One test pins the English wording; the other goes through four languages and
 * back. Expected values are built from the room constants, so changing an operator value needs no
 * edit here, while changing the wording does.
 */
#include "account/notice_texts.h"

#include "app/crash_handler.h"
#include "room_config.h"
#include "support/language_fixture.h"

#include <gtest/gtest.h>

namespace {

class NoticeTexts : public LanguageTest {
protected:
  // The order matters: the texts are installed before the language is chosen, so that the switch
  // to English fills them. The returned id is kept because TearDown needs it to take the hook off
  // again.
  void SetUp() override
  {
    LanguageTest::SetUp();
    hook_ = install_notice_texts();
    set_language("en");
  }
  // The hook is still registered while the base class tears down, and is removed afterwards so
  // that it does not pile up from test to test.
  void TearDown() override
  {
    LanguageTest::TearDown();
    remove_texts_changed_hook(hook_);
  }
  // The room constants are UTF-8 bytes; converting them explicitly keeps the comparisons
  // independent of the locale.
  static wxString s(const char* utf8) { return wxString::FromUTF8(utf8); }

  int hook_ = 0;
};

TEST_F(NoticeTexts, EnglishWordingWithTheOperatorValues)
{
  EXPECT_EQ(crash_notice, wxString::Format("MorvaskHoldem crashed. Please send the '%s' file\nfrom the installation "
                                           "directory to %s\nso we can fix the problem. Sorry for the inconvenience!",
                                           crash_log_name, room::support_email));
  EXPECT_EQ(legal_notice, "Please print all your transactions and rules of the game and keep them at hand.\n" +
                              s(room::operator_company) + " " + s(room::operator_address) + ".\n" +
                              s(room::operator_web_domain) + " is wholly owned and operated by " +
                              s(room::operator_company));
  EXPECT_TRUE(support_notice.StartsWith("/center/If you encounter any problems\nemail us at:\n" +
                                        s(room::support_email) + "\n"));
  EXPECT_TRUE(billing_notice.EndsWith("will appear on your statement as\n" + s(room::statement_descriptor)));
  EXPECT_EQ(brand_deck_label, "Morvask deck");
  EXPECT_EQ(points_label, "Morvask Points");
  // This global stays a format with two string slots after translation, filled by the caller: "10"
  // lands first and "20" last.
  EXPECT_EQ(wxString::Format(points_needed_format, "10", "20"), "10, needed Morvask Points: 20");
  EXPECT_EQ(wxString::Format(points_unlock_format, "10", "20"), "10, 20 Morvask Points to unlock");
  EXPECT_EQ(display_name, s(room::display_name));

  // The card rules are a format for the number of cards.
  wxString rules = wxString::Format(card_rules_notice, 2);
  EXPECT_TRUE(rules.StartsWith("/left/Please read CAREFULLY!!\n"));
  EXPECT_TRUE(rules.Contains("3. You cannot have more than 2 registered cards.")) << rules;
  EXPECT_TRUE(rules.Contains("a copy of your NEW card to " + s(room::support_email) + ".")) << rules;

  for (const wxString* notice : {&deposit_verification_notice, &withdrawal_verification_notice,
                                 &transfer_verification_notice}) {
    EXPECT_TRUE(notice->Contains("the address " + s(room::payment_email) + " with the title")) << *notice;
    EXPECT_TRUE(notice->Contains("fax at the number " + s(room::payment_fax) + ".\n")) << *notice;
    EXPECT_TRUE(notice->EndsWith("Thank you for your cooperation."));
  }
  // The three notices share the contact lines checked in the loop, so these phrases are what tells
  // them apart and would catch two being swapped.
  EXPECT_TRUE(deposit_verification_notice.Contains("before you will be able to make a deposit, we have"));
  EXPECT_TRUE(withdrawal_verification_notice.Contains("able to make a withdrawal, we"));
  EXPECT_TRUE(transfer_verification_notice.Contains("able to make a real money transfer, we"));
}

TEST_F(NoticeTexts, EveryLanguageSwitchTranslatesThemAgain)
{
  // A copy, not a reference: the switches below overwrite the global, and the last check needs the
  // first English text.
  const wxString english_crash = crash_notice;
  for (const char* lang : {"ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    // Stops the test when a language cannot be set, since the checks below would then look at
    // texts of the previous language.
    ASSERT_TRUE(set_language(lang));
    for (const wxString* t : {&crash_notice, &legal_notice, &support_notice, &billing_notice, &card_rules_notice,
                              &deposit_verification_notice, &brand_deck_label, &points_label}) {
      EXPECT_FALSE(t->empty());
    }
    EXPECT_NE(crash_notice, english_crash);
    EXPECT_NE(points_label, "Morvask Points");
    EXPECT_NE(deposit_verification_notice, withdrawal_verification_notice);
    // The operator values stay in their places.
    EXPECT_TRUE(crash_notice.Contains(s(room::support_email)));
    EXPECT_TRUE(crash_notice.Contains(crash_log_name));
    EXPECT_TRUE(legal_notice.Contains(s(room::operator_address)));
    EXPECT_TRUE(legal_notice.Contains(s(room::operator_web_domain)));
    EXPECT_TRUE(billing_notice.Contains(s(room::statement_descriptor)));
    EXPECT_TRUE(deposit_verification_notice.Contains(s(room::payment_email)));
    EXPECT_TRUE(transfer_verification_notice.Contains(s(room::payment_fax)));
    EXPECT_TRUE(wxString::Format(card_rules_notice, 2).Contains("2"));
    EXPECT_TRUE(wxString::Format(card_rules_notice, 2).Contains(s(room::support_email)));
    // Only the second value is looked for, as a translation that lost its second slot would drop
    // it.
    EXPECT_TRUE(wxString::Format(points_needed_format, "A1", "B2").Contains("B2"));
    EXPECT_EQ(display_name, s(room::display_name));  // never translated
  }
  ASSERT_TRUE(set_language("en"));
  EXPECT_EQ(crash_notice, english_crash);
}

}  // namespace
