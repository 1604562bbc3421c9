/*
 * Builds the program's longer notices and labels from translated templates and the operator's
 * settings. The texts are globals that stay empty until load_notice_texts() runs, which assigns
 * each of them afresh. install_notice_texts() hooks that function to changes of the texts, so the
 * globals can follow the language; a copy taken elsewhere would keep the old wording.
 */
#include "account/notice_texts.h"

#include "app/crash_handler.h"
#include "app/language.h"
#include "room_config.h"

#include <wx/intl.h>

wxString crash_notice;
wxString legal_notice;
wxString support_notice;
wxString billing_notice;
wxString card_rules_notice;
wxString deposit_verification_notice;
wxString withdrawal_verification_notice;
wxString transfer_verification_notice;
wxString brand_deck_label;
wxString points_label;
wxString points_needed_format;
wxString points_unlock_format;
// Comes from the settings without translation, so it is set once and load_notice_texts() leaves it
// alone.
const wxString display_name = wxString::FromUTF8(room::display_name);

namespace {

// Decodes the bytes as UTF-8 explicitly, so the result does not depend on the current locale.
wxString setting(const char* value) { return wxString::FromUTF8(value); }

// An operator value placed into a text that is itself used as a format
// later: its "%" must stay literal.
wxString format_safe(const char* value)
{
  wxString s = setting(value);
  // A value "a%b" is stored as "a%%b", and the later formatting turns it back into "a%b".
  s.Replace("%", "%%");
  return s;
}

wxString verification_notice(const wxString& action)
{
  // The numbered placeholders let a translation put the action, the mail address and the fax
  // number in a different order.
  return wxString::Format(
      _("To maintain a safe game environment for all our players, before you will be able to %1$s, we have to "
        "verify your identity. In this purpose, we kindly ask you to send us a mail to the address %2$s with the "
        "title \"Verify my account\" with the following documents attached:\n \n - photocopy of your ID or "
        "passport\n - photocopy of the front and back of the card you wish to use with the first 12 numbers on "
        "the front covered\n \nAlso you can send copies of the requested documents by fax at the number %3$s.\n"
        "Once we have received this mail, your account will be authorized for real money transactions (deposits, "
        "withdrawals and inter-account transfers). Thank you for your understanding and we assure you that all "
        "our security measures have the main purpose to protect your security.\n \nThank you for your "
        "cooperation."),
      action, setting(room::payment_email), setting(room::payment_fax));
}

}  // namespace

void load_notice_texts()
{
  crash_notice = wxString::Format(_("MorvaskHoldem crashed. Please send the '%1$s' file\nfrom the installation "
                                    "directory to %2$s\nso we can fix the problem. Sorry for the inconvenience!"),
                                  setting(crash_log_name), setting(room::support_email));
  legal_notice = _("Please print all your transactions and rules of the game and keep them at hand.") + "\n" +
                 setting(room::operator_company) + " " + setting(room::operator_address) + ".\n" +
                 wxString::Format(_("%1$s is wholly owned and operated by %2$s"), setting(room::operator_web_domain),
                                  setting(room::operator_company));
  // The "/center/" prefix stays outside the translated text, so a translation cannot lose it.
  support_notice = "/center/" + wxString::Format(_("If you encounter any problems\nemail us at:\n%s\nAll customer "
                                                   "queries will be\nanswered within 48 hours\n"),
                                                 setting(room::support_email));
  billing_notice = wxString::Format(_("Morvask Holdem has designed all services to protect\ncustomer privacy and "
                                      "confidentiality.\nAll transactions are processed in high secured 128 bit\n"
                                      "encryption and the charge will appear on your statement as\n%s"),
                                    setting(room::statement_descriptor));
  // This text is formatted twice. The call here fills in the address and turns "%%d" into "%d",
  // which remains for the number of cards to be filled in later. That second pass is why the
  // address goes through format_safe() and not setting() as in the other notices.
  card_rules_notice =
      "/left/" + wxString::Format(
                     _("Please read CAREFULLY!!\n \n   1. You can deposit with credit/debit cards ONLY if your card "
                       "is\n      registered to your account.\n   2. When you make a deposit with a credit/debit "
                       "card,\n      this card will be automatically registered to your account.\n   3. You "
                       "cannot have more than %%d registered cards.\n   4. If you want to change your registered "
                       "card, please send us\n      a copy of your NEW card to %s.\n      Please make sure your "
                       "NAME and the LAST 4 DIGITS\n      of your card number are visible (you may cover\n      the "
                       "first digits of your card number)"),
                     format_safe(room::support_email));
  // The phrase is translated by itself and then completes "before you will be able to", so a
  // translation has to fit that place in the sentence.
  deposit_verification_notice = verification_notice(_("make a deposit"));
  withdrawal_verification_notice = verification_notice(_("make a withdrawal"));
  transfer_verification_notice = verification_notice(_("make a real money transfer"));
  brand_deck_label = _("Morvask deck");
  points_label = _("Morvask Points");
  // This format and the next are only translated here; their two values are filled in where the
  // text is used.
  points_needed_format = _("%1$s, needed Morvask Points: %2$s");
  points_unlock_format = _("%1$s, %2$s Morvask Points to unlock");
  // Comes after crash_notice has been built and runs on each reload, so the crash handler gets the
  // message in the current language, with translation and formatting already done.
  set_crash_notice(crash_notice.utf8_str(), _("Error").utf8_str());
}

// Registers the loader and passes on the hook function's return value; the texts are filled once
// the hook has run.
int install_notice_texts() { return add_texts_changed_hook(load_notice_texts); }
