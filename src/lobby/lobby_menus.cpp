/*
 * Holds the lobby menus' fixed tables and the small conversions around them: option and deck
 * values read from text, login needs and help pages looked up by menu id, language labels and the
 * about text. The functions keep no state; results depend on the arguments, the constants and the
 * current translation. Input outside a table's range gives a fallback, such as an empty string, -1
 * or the English pages, and is not used as an index.
 */
#include "lobby/lobby_menus.h"

#include <wx/intl.h>

// wxTRANSLATE only marks a label for the message catalogue; the array holds the English text,
// which still has to be translated when shown. The array's size is part of its type, so adding a
// row means changing the count in the declaration too.
const std::array<lobby_option_def_t, 10> lobby_options = {{
    {530, wxTRANSLATE("Muck losing hands"), "opt_muck_losing_hands", false},
    {531, wxTRANSLATE("Don't show winning hands"), "opt_dont_show_winning", false},
    {532, wxTRANSLATE("Use Animation"), "opt_animation", true},
    {533, wxTRANSLATE("Enable Sounds"), "opt_sound", true},
    {534, wxTRANSLATE("Enable Player Images"), "opt_images", true},
    {535, wxTRANSLATE("Continuous update of table list"), "opt_always_refresh", false},
    {536, wxTRANSLATE("Notify me when it's my turn"), "opt_notify_my_turn", true},
    {537, wxTRANSLATE("Display amount on chips"), "opt_show_chip_amount", true},
    {538, wxTRANSLATE("Display hand strength"), "opt_show_strength", true},
    {539, wxTRANSLATE("Show cards in chat"), "opt_show_chat_cards", true},
}};

namespace {

// C-style decimal conversion: optional blanks and sign, then digits; text
// that does not start with a number reads 0.
long leading_decimal(const wxString& text)
{
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits beyond this are passed over without being added, so 12345678 reads as 1234567. The
    // value stays below 10 million, and a very long number cannot overflow or wrap to 0.
    if (value < 1000000) value = value * 10 + (text[i] - '0');  // large enough to stay non-zero
  }
  return negative ? -value : value;
}

}  // namespace

bool option_from_text(const wxString& text, bool def)
{
  // Only empty text takes the default. Text such as "yes" reads as 0 and gives false even where
  // def is true, while "2" and "-1" both give true.
  if (text.empty()) return def;
  return leading_decimal(text) != 0;
}

int deck_from_text(const wxString& text)
{
  const long v = leading_decimal(text);
  // Other numbers and text without a number fall back to deck 0; "2x" still reads as 2.
  return v == 1 || v == 2 ? int(v) : 0;
}

// Three consecutive menu ids stand for decks 0 to 2; -1 marks an id that is not a deck item.
int deck_for_menu_id(int id) { return id >= kFirstDeckId && id <= kFirstDeckId + 2 ? id - kFirstDeckId : -1; }

login_need menu_login_need(int id)
{
  switch (id) {
  case 500:
  case 514:
  case 510:
  case 511:
  case 515: return login_need::logged_out;
  case 501:
  case 513:
  case 512: return login_need::logged_in;
  // An id not listed above has no login condition, so a new menu item that depends on the login
  // state needs a case here.
  default: return login_need::always;
  }
}

wxString help_url(const wxString& base, int language_index, int id)
{
  // One row per language (English, Romanian, Hungarian) and one column per id from 700 on: 703 is
  // column 3, the buy-in and rake page. Position is the only link to the id, so a page inserted in
  // the middle would shift the ones after it. The empty column 2 makes id 702 return the base
  // alone.
  static const char* const pages[3][18] = {
      {"en/interactive-tutorial-13.html", "en/poker-rules-14.html", "", "en/buyin-and-rake-15.html",
       "en/games-4.html", "en/poker-glossary-16.html", "en/basic-rules-14.html", "en/lobby-presentation-20.html",
       "en/table-presentation-21.html", "en/real-fun-22.html", "en/texas-holdem-50.html",
       "en/omaha-holdem-51.html", "en/7card-stud-52.html", "en/fixed-limit-54.html", "en/potlimit-55.html",
       "en/nolimit-56.html", "en/security-8.html", "en/support-9.html"},
      {"ro/tutorial-interactiv-101.html", "ro/reguli-poker-97.html", "", "ro/buyin-si-rake-103.html",
       "ro/jocuri-41.html", "ro/glosar-poker-16.html", "ro/reguli-poker-97.html", "ro/prezentare-lobby-106.html",
       "ro/prezentare-masa-107.html", "ro/realfun-108.html", "ro/texas-holdem-115.html",
       "ro/omaha-holdem-116.html", "ro/7card-stud-118.html", "ro/fixed-limit-121.html", "ro/potlimit-122.html",
       "ro/nolimit-123.html", "ro/securitate-36.html", "ro/ajutor-43.html"},
      {"hu/interaktiv-oktato-177.html", "hu/poker-szabalyok-174.html", "", "hu/buyin-es-rake-178.html",
       "hu/jatekok-160.html", "hu/poker-abc-176.html", "hu/poker-szabalyok-174.html", "hu/lobby-bemutato-180.html",
       "hu/tabla-bemutato-181.html", "hu/jatek-tipusok-182.html", "hu/texas-holdem-189.html",
       "hu/omaha-holdem-190.html", "hu/7card-stud-192.html", "hu/fixed-195.html", "hu/potlimit-196.html",
       "hu/nolimit-197.html", "hu/biztonsag-163.html", "hu/ugyfelszolgalat-164.html"},
  };
  if (id < 700 || id > 717) return {};
  // Other language indexes, negative ones included, get the English pages.
  const int table = language_index >= 0 && language_index <= 2 ? language_index : 0;
  return base + pages[table][id - 700];
}

// Each language is named in its own words, so these labels are not marked for translation. The
// position is the index the two functions below take, so reordering changes what a given index
// selects.
const std::array<language_label_t, 5> language_labels = {{
    {"en", wxT("English")},
    {"ro", wxT("Rom\u00e2n\u0103")},
    {"hu", wxT("Magyar")},
    {"de", wxT("Deutsch")},
    {"bg", wxT("\u0411\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0438")},
}};

wxString language_label_code(int index)
{
  if (index < 0 || index >= int(language_labels.size())) return {};
  return language_labels[size_t(index)].code;
}

wxString language_switch_target(int index, const wxString& current)
{
  const wxString code = language_label_code(index);
  // Empty means there is nothing to switch: either the current language was picked, or the index
  // was out of range and its code was already empty.
  return code == current ? wxString() : code;
}

wxString about_text(const wxString& product)
{
  // The labels are the player's language; the library credits stay as their
  // authors wrote them.
  wxString text = "/center/[tr150,l5]" + wxString::Format(_("%s client software:"), product) + "\n \n";
  // Labels are looked up on each call, so the text follows the language in force at that moment.
  text += "/left/\t" + _("Client build number:") + wxString::Format("\t%d\n", kClientBuild);
  text += "\t" + _("Protocol version:") + wxString::Format("\t%d.%d\n", kProtocolMajor, kProtocolMinor);
  text += " \n/center/This product includes cryptographic software\nwritten by the OpenSSL Project\n";
  text += " \n/center/This product is based in part on the\nwork of the Independent JPEG Group";
  return text;
}
